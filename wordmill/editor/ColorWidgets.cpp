/*
 * Paints two small editor widgets by hand: a panel filled with one fixed colour, and an outlined
 * dot whose fill can be changed.
 */
#include "ColorWidgets_p.h"

#include <QPainter>

namespace wordmill {

TFixedColorPanel::TFixedColorPanel(const QColor &Colour, QWidget *parent)
    : QWidget(parent), fColour(Colour)
{
    // The fill covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFixedColorPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), fColour);
    Q_UNUSED(event);
}

TColorDot::TColorDot(QWidget *parent) : QWidget(parent) {}

void TColorDot::SetFillColor(const QColor &Colour)
{
    fFill = Colour;
    // Schedules a repaint so the new fill shows.
    update();
}

void TColorDot::paintEvent(QPaintEvent *event)
{
    // A circle as wide as the shape, in its middle.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen width is taken off the side so that the centred outline stays inside the widget. A
    // 20 x 14 widget gets a 13-pixel circle at (3.5, 0.5).
    const qreal side = qMin(width(), height()) - PenWidth();
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(QPen(palette().color(QPalette::WindowText), PenWidth()));
    painter.setBrush(fFill);
    painter.drawEllipse(circle);
    Q_UNUSED(event);
}

} // namespace wordmill
