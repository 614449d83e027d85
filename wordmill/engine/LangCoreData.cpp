/*
 * Answers lookups over the engine's language list by name, code, index and flag, and forwards
 * clearing and inheritance steps to the three translation stores. Every read goes through
 * LanguageEntries, which first lets the list host relist the languages when a setting changed, so
 * LanguageList is refreshed before each use. Name and code lookups ignore letter case and give -1
 * when nothing matches. Index-based getters check the range and give an empty string or nullptr
 * instead of failing.
 */
#include "LangCoreData.h"

#include <wordmill/engine/LanguageListHost.h>

using namespace Qt::StringLiterals;

namespace wordmill {

TLangCoreData::TLangCoreData(TWordmillCore *OwnedEngine) : Engine(OwnedEngine) {}

TLangCoreData::~TLangCoreData() = default;

const QList<TLanguageEntry> &TLangCoreData::LanguageEntries() const
{
    // With no host set, as after construction before SetListHost, the stored list is returned as
    // it stands and nothing relists it.
    if (fHost)
        fHost->ListLanguagesIfStale();
    return LanguageList;
}

namespace {

// Pulls one member from each entry through a pointer to member, keeping list order, so value i of
// Languages, LangCodes or FileNames belongs to the language at index i.
template <typename Field> QStringList column(const QList<TLanguageEntry> &entries, Field field)
{
    QStringList values;
    values.reserve(entries.size());
    for (const TLanguageEntry &entry : entries)
        values.append(entry.*field);
    return values;
}

} // namespace

QStringList TLangCoreData::Languages() const
{
    return column(LanguageEntries(), &TLanguageEntry::Name);
}

QStringList TLangCoreData::LangCodes() const
{
    return column(LanguageEntries(), &TLanguageEntry::Code);
}

QStringList TLangCoreData::FileNames() const
{
    return column(LanguageEntries(), &TLanguageEntry::Source);
}

QStringList TLangCoreData::EditableLangs() const
{
    QStringList names;
    for (const TLanguageEntry &entry : LanguageEntries())
        if (entry.Editable)
            names.append(entry.Name);
    return names;
}

int TLangCoreData::IndexOfLanguage(const QString &Name) const
{
    const QList<TLanguageEntry> &entries = LanguageEntries();
    // The earliest match wins, so a name shared by the design language's entry and its own file
    // gives index 0.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).Name.compare(Name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// For "de" matching the code of entry 2 and the name of entry 5, the result is 2, because the code
// loop runs first.
int TLangCoreData::IndexOfLanguageOrCode(const QString &ISOorLangName) const
{
    // Codes first: a language named like another one's code loses.
    if (!ISOorLangName.isEmpty()) {
        const QList<TLanguageEntry> &entries = LanguageEntries();
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries.at(i).Code.compare(ISOorLangName, Qt::CaseInsensitive) == 0)
                return int(i);
    }
    // An empty argument skips the code loop, so only an entry with an empty name can match it.
    return IndexOfLanguage(ISOorLangName);
}

QString TLangCoreData::GetFile(const QString &ISOorLangName) const
{
    return GetFile(IndexOfLanguageOrCode(ISOorLangName));
}

QString TLangCoreData::GetFile(int LanguageIndex) const
{
    const QList<TLanguageEntry> &entries = LanguageEntries();
    // Negative indexes, including the -1 from a failed lookup, fall to the empty string here.
    return LanguageIndex >= 0 && LanguageIndex < entries.size() ? entries.at(LanguageIndex).Source
                                                                : QString();
}

QString TLangCoreData::GetCode(const QString &LanguageName) const
{
    return GetCode(IndexOfLanguage(LanguageName));
}

QString TLangCoreData::GetCode(int LanguageIndex) const
{
    const QList<TLanguageEntry> &entries = LanguageEntries();
    return LanguageIndex >= 0 && LanguageIndex < entries.size() ? entries.at(LanguageIndex).Code
                                                                : QString();
}

bool TLangCoreData::Exists(const QString &ISOorLangName) const
{
    return IndexOfLanguageOrCode(ISOorLangName) >= 0;
}

QBuffer *TLangCoreData::Flag(const QString &ISOorLangName)
{
    const int index = IndexOfLanguageOrCode(ISOorLangName);
    return index >= 0 ? Flag(index) : nullptr;
}

QBuffer *TLangCoreData::Flag(int LanguageIndex)
{
    // The index is checked against the flag count rather than the list size, so it is refreshed
    // first.
    LanguageEntries(); // the flags are made with the list
    return LanguageIndex >= 0 && LanguageIndex < Flags.Count() ? Flags.GetFlagStream(LanguageIndex)
                                                               : nullptr;
}

QString TLangCoreData::LangsDir() const
{
    return fHost ? fHost->GetLangsDir() : QString();
}

void TLangCoreData::SourceLanguageLoaded()
{
    // Outside an editor run no session is set, and the call does nothing.
    if (fEditorSession)
        fEditorSession->CompleteSourceData();
}

void TLangCoreData::NewLanguage()
{
    // The same three stores, in the same order, as Clear below.
    DataStruct.NewLanguage();
    DataLexicon.NewLanguage();
    SmartLexicon.NewLanguage();
}

void TLangCoreData::Clear()
{
    DataStruct.Clear();
    DataLexicon.Clear();
    SmartLexicon.Clear();
    // The superior language goes back to a default TLangIDs, so a later load does not inherit the
    // previous chain.
    CurrentSuperiorLang = TLangIDs();
}

} // namespace wordmill
