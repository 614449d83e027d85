/*
 * Implements a lexicon over a list of escaped design-language lines. CreateItem appends an item,
 * and GetItem returns its translation through the bound engine or, without an engine, the decoded
 * design text. The remaining methods answer index and text queries against the stored lines.
 */
#include "DesignedLexicon.h"

#include <wordmill/WordmillSys.h>
#include <wordmill/engine/WordmillEngineCore.h>

namespace wordmill {

TCustomDesignedLexicon::TCustomDesignedLexicon(QObject *owner) : TLexicon(owner) {}

int TCustomDesignedLexicon::CreateItem(const QString &Text)
{
    QString escaped = Text;
    EncodeControlChars(escaped);
    fItems.append(escaped);
    return int(fItems.size()) - 1;
}

QString TCustomDesignedLexicon::GetItem(int Index)
{
    if (!IsDefined(Index))
        return QString();
    // The escaped line, the lexicon and the index go to the engine, which chooses the translation;
    // without an engine the line is only decoded.
    if (fWordmillEngine)
        return fWordmillEngine->TranslateString(fItems.at(Index), this, Index);
    QString text = fItems.at(Index);
    DecodeControlChars(text);
    return text;
}

int TCustomDesignedLexicon::MaxIndex() const
{
    return int(fItems.size()) - 1;
}

// An empty line counts as undefined, as does any index at or past the end.
bool TCustomDesignedLexicon::IsDefined(int Index) const
{
    // A negative number is no item: it is reported as undefined rather than
    // reaching past the start of the list.
    return Index >= 0 && Index < fItems.size() && !fItems.at(Index).isEmpty();
}

bool TCustomDesignedLexicon::IsDefined(const QString &LocStr) const
{
    // The search is case-insensitive against the escaped lines, so LocStr must be in escaped form
    // to match.
    for (const QString &line : fItems)
        if (line.compare(LocStr, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TCustomDesignedLexicon::GetLocStr(int Index) const
{
    // Returns the stored escaped line, with no translation and no decoding.
    return Index >= 0 && Index < fItems.size() ? fItems.at(Index) : QString();
}

} // namespace wordmill
