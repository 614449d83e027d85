/*
 * Holds the editor page's rows as a two-column table model; each row has a label, a text, an
 * optional form and a warning mark. Rows added between BeginPage and EndPage go in quietly inside
 * one model reset, and the model reports zero rows meanwhile. Outside a page, each AddRow is an
 * ordinary insert. Only column 1 is editable. Column 0 shows the label with its form appended and,
 * when a row is marked, a warning icon with the mark as its tooltip.
 */
#include "EditorRowsModel_p.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace wordmill {

TEditorRowsModel::TEditorRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

void TEditorRowsModel::SetTitles(const QStringList &Titles, const QString &LabelHint)
{
    fTitles = Titles;
    fLabelHint = LabelHint;
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

void TEditorRowsModel::BeginPage()
{
    // A second BeginPage while building is ignored, so reset begin and end calls stay paired.
    if (fBuilding)
        return;
    beginResetModel();
    fBuilding = true;
    fRows.clear();
}

void TEditorRowsModel::AddRow(const QString &Label, const QString &Text, const QString &Form)
{
    if (fBuilding) {
        // Inside a page the pending reset covers the new row, so no insert signal is sent.
        fRows.append({Label, Text, Form});
        return;
    }
    const int row = RowCount();
    beginInsertRows(QModelIndex(), row, row);
    fRows.append({Label, Text, Form});
    endInsertRows();
}

void TEditorRowsModel::EndPage()
{
    if (!fBuilding)
        return;
    fBuilding = false;
    endResetModel();
}

void TEditorRowsModel::Clear()
{
    // Outside a page this is one reset that leaves no rows.
    BeginPage();
    EndPage();
}

QString TEditorRowsModel::Label(int Row) const
{
    if (!InRange(Row))
        return QString();
    const TRow &row = fRows.at(Row);
    // Example: the label "Caption" with form "Form1" reads "Caption Form1"; without a form, the
    // label alone.
    return row.Form.isEmpty() ? row.Label : row.Label + u' ' + row.Form;
}

QString TEditorRowsModel::Text(int Row) const
{
    return InRange(Row) ? fRows.at(Row).Text : QString();
}

void TEditorRowsModel::SetText(int Row, const QString &Text)
{
    // Goes through setData so the change emits dataChanged like a typed edit. An out-of-range Row
    // gives an invalid index, which setData refuses.
    setData(index(Row, 1), Text, Qt::EditRole);
}

int TEditorRowsModel::rowCount(const QModelIndex &parent) const
{
    // While building, zero rows are reported, so views never read the half-built list before the
    // reset ends.
    return parent.isValid() || fBuilding ? 0 : RowCount();
}

int TEditorRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TEditorRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !InRange(index.row()))
        return QVariant();
    const TRow &row = fRows.at(index.row());
    // A mark adds an icon and a tooltip only to the label column; other roles still fall through
    // to the label text.
    if (index.column() == 0 && !row.Mark.isEmpty()) {
        if (role == Qt::ToolTipRole)
            return row.Mark;
        if (role == Qt::DecorationRole)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return index.column() == 0 ? Label(index.row()) : row.Text;
}

void TEditorRowsModel::MarkRow(int Row, const QString &Hint)
{
    // Setting the same mark again does nothing, and an empty Hint removes the icon.
    if (!InRange(Row) || fRows.at(Row).Mark == Hint)
        return;
    fRows[Row].Mark = Hint;
    // While building, the pending reset will show the mark, so no signal is needed.
    if (!fBuilding)
        emit dataChanged(index(Row, 0), index(Row, 0), {Qt::DecorationRole, Qt::ToolTipRole});
}

QString TEditorRowsModel::RowMark(int Row) const
{
    return InRange(Row) ? fRows.at(Row).Mark : QString();
}

bool TEditorRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 1 || !InRange(index.row()))
        return false;
    QString &text = fRows[index.row()].Text;
    const QString changed = value.toString();
    // An unchanged text still counts as accepted but emits nothing, so listeners hear only real
    // changes.
    if (text == changed)
        return true;
    text = changed;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TEditorRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only the texts are edited; the labels are a fixed column.
    if (index.column() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TEditorRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the two horizontal sections have headers; the vertical header gets nothing.
    if (orientation != Qt::Horizontal || section < 0 || section > 1)
        return QVariant();
    if (role == Qt::DisplayRole)
        return fTitles.value(section);
    if (role == Qt::ToolTipRole && section == 0 && !fLabelHint.isEmpty())
        return fLabelHint;
    return QVariant();
}

} // namespace wordmill
