/*
 * Wraps a QTableView around a rows model and a status-marker delegate so that only the text column
 * is ever current or edited. Cursor moves, current changes and edit are overridden to force column
 * 1. Presses on the label column become LabelPressed signals instead of selections. Key presses
 * reach OnKeyDown first, both in the view and in the in-place editor through an event filter
 * installed when the editor opens. Row keys from the editor are passed on to the view. Scrolling,
 * wheel turns and the pointer leaving emit HintInvalidated, and model changes that touch column 1
 * become one RowTextChanged per row.
 */
#include "EditorGrid_p.h"

#include <wordmill/editor/EditorRowsModel_p.h>
#include <wordmill/editor/StatusMarkerDelegate_p.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace wordmill {

TEditorGrid::TEditorGrid(int Scale100, QWidget *parent)
    : QTableView(parent), fRows(new TEditorRowsModel(this)),
      fDelegate(new TStatusMarkerDelegate(Scale100, this))
{
    setModel(fRows);
    setItemDelegate(fDelegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing start an edit on the current text cell.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // There is no horizontal bar because the text column stretches to fill the width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    viewport()->setMouseTracking(true);
    // Only ranges that include column 1 report text changes, so a mark change on column 0 alone
    // emits nothing. Example: dataChanged over rows 2 to 4 in column 1 emits RowTextChanged for 2,
    // 3 and 4.
    connect(fRows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &TopLeft, const QModelIndex &BottomRight) {
                if (TopLeft.column() <= 1 && BottomRight.column() >= 1)
                    for (int row = TopLeft.row(); row <= BottomRight.row(); ++row)
                        emit RowTextChanged(row);
            });
}

void TEditorGrid::SetTitles(const QStringList &Titles, const QString &LabelHint)
{
    fRows->SetTitles(Titles, LabelHint);
}

void TEditorGrid::BeginPage()
{
    // The open editor is committed and closed before the model resets, so no editor is left on a
    // row that disappears.
    CloseEditor();
    fRows->BeginPage();
}

void TEditorGrid::EndPage()
{
    fRows->EndPage();
}

int TEditorGrid::RowCount() const
{
    return fRows->RowCount();
}

QString TEditorGrid::RowLabel(int Row) const
{
    return fRows->Label(Row);
}

void TEditorGrid::AddRow(const QString &Label, const QString &Text, const QString &Form)
{
    fRows->AddRow(Label, Text, Form);
}

QString TEditorGrid::RowText(int Row) const
{
    return fRows->Text(Row);
}

void TEditorGrid::SetRowText(int Row, const QString &Text)
{
    fRows->SetText(Row, Text);
}

void TEditorGrid::RemoveAllRows()
{
    CloseEditor();
    fRows->Clear();
}

int TEditorGrid::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    // Gives -1 when nothing is current, as after a reset.
    return current.isValid() ? current.row() : -1;
}

void TEditorGrid::SetCurrentRow(int Row)
{
    // Rows out of range are ignored. Column 1 is used because the label column never becomes
    // current.
    if (Row >= 0 && Row < RowCount())
        setCurrentIndex(model()->index(Row, 1));
}

bool TEditorGrid::IsEditorOpen() const
{
    // The editing state alone is not enough: the current cell must also have an editor widget.
    return state() == QAbstractItemView::EditingState && Editor() != nullptr;
}

QWidget *TEditorGrid::Editor() const
{
    const QModelIndex current = currentIndex();
    // indexWidget gives the editor open on the current cell, or null when there is none.
    return current.isValid() ? indexWidget(current) : nullptr;
}

void TEditorGrid::OpenEditor()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && !IsEditorOpen())
        edit(current, QAbstractItemView::AllEditTriggers, nullptr);
}

void TEditorGrid::CloseEditor()
{
    if (QWidget *editor = Editor()) {
        // commitData writes the editor's text to the model before closeEditor removes the widget.
        // NoHint leaves the current cell where it is.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QRect TEditorGrid::LabelRect(int Row) const
{
    if (Row < 0 || Row >= RowCount())
        return QRect();
    // Clipped to the viewport, so a row scrolled away gives an empty rectangle and a partly
    // visible row gives only its visible part.
    return visualRect(model()->index(Row, 0)).intersected(viewport()->rect());
}

QRect TEditorGrid::MarkerRect(int Row) const
{
    const QRect cell = LabelRect(Row);
    // The marker is placed within the unclipped cell; the clipped one only decides whether
    // anything is visible.
    return cell.isEmpty() ? QRect() : fDelegate->MarkerRect(visualRect(model()->index(Row, 0)));
}

bool TEditorGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Every path into editing passes through here, so the label column and rows refused by
    // CanEditRow never get an editor.
    if (!index.isValid() || index.column() != 1)
        return false;
    if (CanEditRow && !CanEditRow(index.row()))
        return false;
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened) {
        if (QWidget *editor = indexWidget(index))
            editor->installEventFilter(this); // after the delegate's: runs first
    }
    return opened;
}

QModelIndex TEditorGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // The text column is the only one that becomes current: Tab and
    // Backtab go to the next and the previous row.
    const int row = CurrentRow();
    // At the last row MoveNext, and at the first row MovePrevious, return the current index
    // unchanged.
    if (cursorAction == MoveNext && row + 1 < RowCount())
        return model()->index(row + 1, 1);
    if (cursorAction == MovePrevious && row > 0)
        return model()->index(row - 1, 1);
    if (cursorAction == MoveNext || cursorAction == MovePrevious)
        return currentIndex();
    const QModelIndex moved = QTableView::moveCursor(cursorAction, modifiers);
    // Other moves, such as arrows, Page keys and Home, keep the row they reach but land on the
    // text column.
    return moved.isValid() ? model()->index(moved.row(), 1) : moved;
}

void TEditorGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // A label cell that became current, by click or by code, is redirected to the text cell of the
    // same row.
    if (current.isValid() && current.column() != 1) {
        setCurrentIndex(model()->index(current.row(), 1));
        return;
    }
    // Emits only when the row changes or nothing was current before, so moving within a row stays
    // silent.
    if (current.row() != previous.row() || !previous.isValid())
        emit CurrentRowChanged(current.isValid() ? current.row() : -1);
}

void TEditorGrid::keyPressEvent(QKeyEvent *event)
{
    // OnKeyDown sees the key before the view, so the window can take shortcuts; a taken key is
    // accepted and goes no further.
    if (OnKeyDown && OnKeyDown(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TEditorGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses aimed at the open editor are handled; edit installed this filter on it.
    if (event->type() == QEvent::KeyPress && watched == Editor()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (OnKeyDown && OnKeyDown(key))
            return true;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Moving between rows from inside the editor, like in the grid.
            QTableView::keyPressEvent(key);
            // Returning true keeps the editor itself from also handling the key.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The editor stays open: the text is written as it is typed.
            return true;
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TEditorGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Any button on a label is reported and consumed, so the mouse never selects or focuses the
    // label column.
    if (index.isValid() && index.column() == 0) {
        if (fStatusColumnClick && event->button() == Qt::LeftButton) {
            // The delegate draws the pressed look, but only for the left button and only while
            // StatusColumnClick is on.
            fDelegate->SetPressedRow(index.row());
            viewport()->update(visualRect(index));
        }
        emit LabelPressed(index.row(), event->button(), event->modifiers());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TEditorGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Every release clears the pressed look. The whole viewport is repainted because this method
    // does not track which row was pressed.
    fDelegate->SetPressedRow(-1);
    viewport()->update();
    QTableView::mouseReleaseEvent(event);
}

void TEditorGrid::mouseMoveEvent(QMouseEvent *event)
{
    emit PointerMoved(event->position().toPoint(), event->buttons(), event->modifiers());
    QTableView::mouseMoveEvent(event);
}

void TEditorGrid::wheelEvent(QWheelEvent *event)
{
    // The wheel, scrolling and leaving all invalidate the hint, since the cell under the pointer
    // may no longer be the one it described.
    emit HintInvalidated();
    QTableView::wheelEvent(event);
}

bool TEditorGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        emit HintInvalidated();
    return QTableView::viewportEvent(event);
}

void TEditorGrid::scrollContentsBy(int dx, int dy)
{
    emit HintInvalidated();
    QTableView::scrollContentsBy(dx, dy);
}

} // namespace wordmill
