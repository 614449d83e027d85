#pragma once

#include <QList>
#include <QString>

namespace wordmill {
class TLanguageCatalog;
}

// What a new version of an application's design texts does to the old one,
// text by text (by key): texts added, texts whose design text changed and
// texts dropped. Design texts are read as a language file of the design
// language (or of any language the others translate from).
struct TDesignChange
{
    enum TKind { dcAdded, dcChanged, dcDropped };
    TKind Kind = dcAdded;
    QString Key;
    QString Place;
    QString OldText; // one-line form; empty for an added text
    QString NewText; // one-line form; empty for a dropped text
};

// The changes from Old to New, in New's order, the dropped ones last in
// Old's order.
QList<TDesignChange> DesignChanges(const wordmill::TLanguageCatalog &Old,
                                   const wordmill::TLanguageCatalog &New);

// The word for a kind ("added", "changed", "dropped").
QString DesignChangeName(TDesignChange::TKind Kind);
