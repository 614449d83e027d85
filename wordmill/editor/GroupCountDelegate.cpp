/*
 * Paints an entry of the group box in the standard way and then draws a note, read from the
 * entry's data in fCountRole, right-aligned in the same cell; sizeHint widens the entry by the
 * note's width so the note has room beside the name. Both read the note afresh from the index, and
 * an empty note leaves painting and size as the base delegate makes them.
 */
#include "GroupCountDelegate_p.h"

#include <QPainter>

namespace wordmill {

namespace {

// Space between the name and the note, and after the note.
constexpr int NoteGap = 12;
constexpr int NoteMargin = 4;

} // namespace

TGroupCountDelegate::TGroupCountDelegate(int CountRole, QObject *parent)
    : QStyledItemDelegate(parent), fCountRole(CountRole)
{
}

void TGroupCountDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QString note = index.data(fCountRole).toString();
    if (note.isEmpty())
        return;
    // The pen and font are changed only between save and restore, so items painted after this one
    // with the same painter keep their own.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(
        option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(0, 0, -NoteMargin, 0), Qt::AlignRight | Qt::AlignVCenter,
                      note);
    painter->restore();
}

QSize TGroupCountDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString note = index.data(fCountRole).toString();
    if (!note.isEmpty())
        size.rwidth() += option.fontMetrics.horizontalAdvance(note) + NoteGap + NoteMargin;
    return size;
}

} // namespace wordmill
