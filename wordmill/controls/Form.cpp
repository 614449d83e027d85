/*
 * The top-level widget form of the component model. SetAlign records each widget with its edge in
 * fAligned, and LayoutAligned places them again whenever the form is resized or an alignment
 * changes.
 */
#include "Form.h"

#include <QResizeEvent>

namespace wordmill {

TForm::TForm(QWidget *parent) : QWidget(parent) {}

TForm::~TForm()
{
    // Marked first, so owned components already report destroying while the QWidget base deletes
    // the children.
    MarkComponentDestroying(this);
}

void TForm::SetAlign(QWidget *widget, Align align)
{
    // Setting an alignment again moves the widget to the end of the order; None only removes it.
    fAligned.removeIf([widget](const auto &entry) { return entry.first == widget; });
    if (align != Align::None)
        fAligned.append({widget, align});
    LayoutAligned();
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutAligned();
}

// Each visible aligned widget takes a strip off the remaining rectangle, in list order. Client
// gets what is left after all edges, wherever it sits in the list. For a 400 x 300 form with a
// 30-high Top toolbar, then a 100-wide Left panel, then a Client: the toolbar gets (0,0,400,30),
// the panel (0,30,100,270) and the client (100,30,300,270).
void TForm::LayoutAligned()
{
    QRect free = rect();
    QWidget *client = nullptr;
    for (const auto &[widget, align] : std::as_const(fAligned)) {
        // Destroyed and hidden widgets take no space.
        if (!widget || !widget->isVisibleTo(this))
            continue;
        switch (align) {
        case Align::Top:
            widget->setGeometry(free.left(), free.top(), free.width(), widget->height());
            free.setTop(free.top() + widget->height());
            break;
        case Align::Bottom:
            // QRect::bottom() is one less than top plus height, hence the + 1.
            widget->setGeometry(free.left(), free.bottom() + 1 - widget->height(), free.width(),
                                widget->height());
            free.setBottom(free.bottom() - widget->height());
            break;
        case Align::Left:
            widget->setGeometry(free.left(), free.top(), widget->width(), free.height());
            free.setLeft(free.left() + widget->width());
            break;
        case Align::Right:
            widget->setGeometry(free.right() + 1 - widget->width(), free.top(), widget->width(),
                                free.height());
            free.setRight(free.right() - widget->width());
            break;
        case Align::Client:
            // With several Client widgets, only the last one is placed.
            client = widget;
            break;
        case Align::None:
            break;
        }
    }
    if (client)
        client->setGeometry(free);
}

} // namespace wordmill
