#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

namespace wordmill {

// How one text property of a kind of component is read and written. A
// client's table of text adapters has one per row; a binding points at it,
// so that a replay reads and writes without any class test.
struct TTextAccess
{
    // The text of the property, or of item Item of an item list (-1 for a
    // property with one text).
    QString (*Read)(QObject *Component, int Item) = nullptr;
    void (*Write)(QObject *Component, int Item, const QString &Text) = nullptr;
    // The number of items of an item list; none for a property with one text.
    int (*Count)(QObject *Component) = nullptr;
};

// What a client's apply pass found out about its components, kept so that
// the next language switch is only lookups and the writes of texts that
// changed: per component, the lines it shows (key and design text) with the
// access (TTextAccess) of each property. Class tests, the Tag rule, owner names
// and keys are worked out once, when the table is built.
//
// The table stands for one collected design structure. It is valid while the
// components are the ones it was built for: the same objects in the same
// order, with the same names and, for lists, the same number of items
// (Matches). Anything else makes the client build it again from a full pass.
class TBindingTable
{
public:
    // One line a component shows. A looked-up text is written only when it
    // is not empty and differs from what the component shows; a property's
    // text is shortened to what a widget can show, an item's is written as
    // it is.
    struct TBinding
    {
        QString LineID;
        QString DesignText;
        const TTextAccess *Access = nullptr;
        // The item of an item list; -1 for a property with one text.
        int Item = -1;
        bool IsItem() const { return Item >= 0; }
    };

    struct TEntry
    {
        QPointer<QObject> Component;
        QString Name;
        // The item list whose number of items the bindings assume, counted
        // again before a switch; none for a component without item lists.
        const TTextAccess *Shape = nullptr;
        qsizetype BuiltShape = -1;
        // The component has texts the table cannot hold (trees, filters,
        // menus of a bar, ...): it takes a full pass on every switch.
        bool Generic = false;
        std::vector<TBinding> Bindings;
    };

    // Changes with every Begin and Clear, so that a pass learns that a write
    // it made rebuilt or cleared the table underneath it.
    quint64 Generation() const { return fGeneration; }
    // Starts a new table; entries are added by the pass that builds it.
    void Begin();
    // The table is complete and may be replayed.
    void Finish() { fValid = true; }
    void Clear();

    TEntry &AddEntry(QObject *Component);
    std::vector<TEntry> &Entries() { return fEntries; }

    // The table was built for exactly these components (see above).
    bool Matches(const QList<QObject *> &Components) const;

    // Takes the entries out for a replay and puts them back afterwards,
    // unless the table was rebuilt or cleared meanwhile.
    std::vector<TEntry> TakeEntries() { return std::move(fEntries); }
    void ReturnEntries(std::vector<TEntry> &&Entries, quint64 Generation);

private:
    std::vector<TEntry> fEntries;
    quint64 fGeneration = 0;
    bool fValid = false;
};

} // namespace wordmill
