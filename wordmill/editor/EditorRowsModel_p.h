#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace wordmill {

// The rows of the editor's page behind its grid: a label and a text per
// row, made as the page is built and handed to the view on demand, so a
// page of tens of thousands of rows costs one vector, not a cell object per
// text. A row may carry a form label of its own (for example "one: 1"), shown
// after the item's label, so that one item can take several rows.
class TEditorRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TEditorRowsModel(QObject *parent = nullptr);

    // The titles of the two columns, and the hint of the label column's.
    void SetTitles(const QStringList &Titles, const QString &LabelHint);

    // A page is built between BeginPage and EndPage: the view sees it once,
    // whole. A row added outside is inserted at once.
    void BeginPage();
    void AddRow(const QString &Label, const QString &Text, const QString &Form = QString());
    void EndPage();
    void Clear();

    int RowCount() const { return int(fRows.size()); }
    QString Label(int Row) const;
    QString Text(int Row) const;
    // Marks a row whose text the window shows cut off: its label cell shows
    // a warning sign and Hint as its tool tip.
    void MarkRow(int Row, const QString &Hint);
    QString RowMark(int Row) const;
    // Sets a row's text as the user would (the view and its watchers hear).
    void SetText(int Row, const QString &Text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct TRow
    {
        QString Label;
        QString Text;
        QString Form;
        QString Mark;
    };
    bool InRange(int Row) const { return Row >= 0 && Row < fRows.size(); }

    QList<TRow> fRows;
    QStringList fTitles;
    QString fLabelHint;
    bool fBuilding = false;
};

} // namespace wordmill
