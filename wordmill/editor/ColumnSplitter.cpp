/*
 * Builds a two-part horizontal splitter whose left panel gives the label column's width. Its
 * handle draws the column-sizing sign pixel by pixel. The handle computes the sign's metrics from
 * its size in device pixels and the screen's dpi, and caches them until either changes. Painting
 * and the public Arrow accessor read that same cache. SetSplitPanelWidth moves the handle by
 * giving the splitter sizes for both parts at once.
 */
#include "ColumnSplitter_p.h"

#include <QImage>
#include <QPainter>
#include <QSplitterHandle>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

class TSizingArrowHandle : public QSplitterHandle
{
public:
    TSizingArrowHandle(Qt::Orientation orientation, QSplitter *parent)
        : QSplitterHandle(orientation, parent)
    {
        setObjectName(u"Splitter"_s);
        setCursor(Qt::SizeHorCursor);
    }

    const TColSizingArrow &Arrow()
    {
        // Device pixels, so that the sign stays one pixel sharp at any ratio.
        const qreal ratio = devicePixelRatioF();
        const QSize device = size() * ratio;
        const int dpi = qRound(logicalDpiX() * ratio);
        // Recomputes only when the device size or the dpi changed, so repeated paints reuse the
        // metrics.
        if (device != fDeviceSize || dpi != fArrow.Dpi) {
            fDeviceSize = device;
            fArrow = ComputeSizingArrow(device.width(), device.height(), dpi);
        }
        return fArrow;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const TColSizingArrow &arrow = Arrow();
        // The image is the handle's size in device pixels. Setting its ratio below makes drawImage
        // map it back onto logical pixels one to one.
        QImage sign(fDeviceSize, QImage::Format_ARGB32_Premultiplied);
        sign.fill(Qt::transparent);
        const QRgb grey = palette().color(QPalette::Disabled, QPalette::WindowText).rgba();
        const QRect bounds = sign.rect();
        // Pixels outside the image are skipped, so a sign larger than the handle is clipped.
        for (const QPoint &pixel : SizingArrowPixels(arrow))
            if (bounds.contains(pixel))
                sign.setPixel(pixel, grey);
        sign.setDevicePixelRatio(devicePixelRatioF());
        QPainter painter(this);
        painter.drawImage(0, 0, sign);
    }

private:
    QSize fDeviceSize;
    TColSizingArrow fArrow;
};

} // namespace

TColumnSplitter::TColumnSplitter(int HandleWidth, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), fSplitPanel(new QWidget(this))
{
    fSplitPanel->setObjectName(u"SplitPanel"_s);
    // One pixel is the smallest panel width, the same floor SetSplitPanelWidth applies.
    fSplitPanel->setMinimumWidth(1);
    addWidget(fSplitPanel);
    auto *rest = new QWidget(this);
    rest->setMinimumWidth(0);
    addWidget(rest);
    setHandleWidth(HandleWidth);
    setOpaqueResize(true);
    setChildrenCollapsible(false);
    // With stretch factors 0 and 1, the right part absorbs any resize and the panel keeps its
    // width.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
}

QSplitterHandle *TColumnSplitter::createHandle()
{
    return new TSizingArrowHandle(orientation(), this);
}

void TColumnSplitter::SetSplitPanelWidth(int Width)
{
    // Example: a splitter 300 wide with a 6-pixel handle and Width 120 gets sizes 120 and 174. A
    // Width of 0 is raised to 1.
    const int total = width() - handleWidth();
    const int left = qMax(1, Width);
    setSizes({left, qMax(0, total - left)});
}

int TColumnSplitter::SplitPanelWidth() const
{
    return fSplitPanel->width();
}

const TColSizingArrow &TColumnSplitter::Arrow() const
{
    // handle(1) is the handle between the two parts. createHandle made it, so the cast matches its
    // real type.
    return static_cast<TSizingArrowHandle *>(handle(1))->Arrow();
}

} // namespace wordmill
