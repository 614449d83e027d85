#pragma once

#include <QStyledItemDelegate>

namespace wordmill {

// Paints an entry of the editor's group box with a note on its right, the
// entry's data in CountRole (the group's count of untranslated texts), in
// the grey of disabled text.
class TGroupCountDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TGroupCountDelegate(int CountRole, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int fCountRole;
};

} // namespace wordmill
