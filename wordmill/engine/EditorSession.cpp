// The translation editor's session: opening and saving the edited language,
// the source data, the groups and the working copy of the global strings.

#include "EditorSession_p.h"

#include <QFileInfo>
#include <wordmill/components/ComponentNames.h>
#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/FormLexiconTables.h>
#include <wordmill/engine/LanguageLoader.h>
#include <wordmill/engine/Lexicon.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/WordmillCPC.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/text/LanguageNames.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Shown at the bottom of the editor window.
const QString AboutLine = u"Wordmill localization library, version 1.0"_s;

// Number of the library's own texts the editor uses: all of them.
int EditorLexCount()
{
    return int(EnglishDefs().size()) - FirstInternalItemAt;
}

// The global translation of Designed closer than Descent (bit 8 set), or
// nothing: then Text and Descent stay.
void takeCloserGlobal(const TSmartLexiconData &Smart, const QString &Designed, QString &Text,
                      quint16 &Descent)
{
    const int global = Smart.FindTranslate(Designed, Descent);
    if (global < 0)
        return;
    quint16 globalDescent = DescentNone;
    Text = Smart.ReadItem(global, globalDescent);
    Descent = globalDescent | DescentGlobal;
}

} // namespace

TEditorSession::TEditorSession(TLangCoreData &Data)
    : WorkLexicon(u"Temp lexicon"_s), WorkSmartLexicon(u"Smart"_s), d(Data)
{
    d.SetEditorSession(this);
}

TEditorSession::~TEditorSession()
{
    d.SetEditorSession(nullptr);
}

QObject *TEditorSession::Group(int Index) const
{
    return Index >= 0 && Index < ClientGroups.size() ? ClientGroups.at(Index).data() : nullptr;
}

TCustomResourcesTranslator *TEditorSession::SelectedTranslator() const
{
    return qobject_cast<TCustomResourcesTranslator *>(Group(SelectedClient));
}

int TEditorSession::ResourceUnit(const QString &ObjectName) const
{
    const TCustomResourcesTranslator *translator = SelectedTranslator();
    if (!translator)
        return -1;
    const int unit = translator->UnitList.IndexOfName(ObjectName);
    // Strings of no unit have a page even when the unit list has no entry
    // for them; it has no name.
    if (unit < 0 && ObjectName.isEmpty() && translator->List.UnsortedItemsExists() &&
        translator->UnitList.Count() == 0)
        return 0;
    return unit;
}

QString TEditorSession::ClientName(int ClientIndex) const
{
    return TSpans::SpanNameOf(Group(ClientIndex < 0 ? SelectedClient : ClientIndex));
}

bool TEditorSession::AllowedGlobals() const
{
    const auto *group = qobject_cast<const TWordmillComponent *>(Group(SelectedClient));
    return group && group->GlobalLexicon();
}

bool TEditorSession::EditorAction(TEditorActions act, const QString &Param)
{
    switch (act) {
    case eaLoadLangForEdit: {
        // An embedded language is edited in a copy in the language folder.
        const int index = d.IndexOfLanguage(Param);
        if (index < 0) {
            qCWarning(lcWordmillEditor) << "cannot edit" << Param << ": no such language";
        } else if (!QFileInfo(d.GetFile(index)).isFile() &&
                   !d.Engine->ExtractResourceLanguage(index)) {
            qCWarning(lcWordmillEditor)
                << "cannot edit" << Param << ": its file" << d.GetFile(index)
                << "is missing and cannot be copied from the program";
            return false;
        }
        return d.Engine->LoadLanguage(Param, llAddLines | llMarkOld | llReadFlag, QString());
    }
    case eaLoadLangForCreate:
        if (d.IndexOfLanguage(Param) < 0)
            qCWarning(lcWordmillEditor)
                << "cannot create a language from" << Param << ": no such language";
        return d.Engine->LoadLanguage(Param, llAsSuperior, QString());
    case eaCreateLang: {
        // The new language is named current; there is nothing to switch to
        // yet.
        QString code = EditorISO;
        NormalizeISOCode(code);
        d.Engine->NameCurrentLanguage(EditorLang, code);
        return true;
    }
    case eaSaveLang:
        // A language without a name or a file throws: a save that did not
        // happen must not look like one.
        d.Engine->SaveLanguageFile(EditorLang, d.CurrentSuperiorLang.Name, EditorISO, Param);
        // The switch to the saved language follows at once; its cache can
        // wait for the event loop.
        d.Engine->Loader().DeferCacheOfNextLoad(EditorLang);
        return true;
    }
    return false;
}

QString TEditorSession::PrepareForEditor()
{
    ClearWorkData();
    EditorMode = emIndexedLexicon;
    // The editor speaks the library's interface language of this moment:
    // loading the edited language must not change its texts.
    if (d.LangFormLexicon)
        for (int i = 0; i < EditorLexCount(); ++i)
            EditorLex.append(d.LangFormLexicon->GetItem(i));
    return AboutLine;
}

void TEditorSession::ClearWorkData()
{
    EditorLex.clear();
    SelectedClient = -1;
    PageFromClient = -1;
    ClientGroups.clear();
    LastSearch.clear();
    WorkIndexes.Clear();
    SourceIndexes.Clear();
    DesignedList.Clear();
    WorkStruct.Clear();
    SourceStruct.Clear();
    WorkLexicon.Clear();
    SourceLexicon.Clear();
    WorkGlobalLexicon.Clear();
    WorkSmartLexicon.Clear();
    SourceSmartLexicon.Clear();
}

void TEditorSession::CompleteSourceData()
{
    SourceStruct.Clear();
    SourceLexicon.Clear();
    SourceSmartLexicon.Clear();

    for (int i = 0; i <= d.SmartLexicon.MaxItemNr(); ++i) {
        quint16 descent = DescentNone;
        const QString text = d.SmartLexicon.ReadItem(i, descent);
        SourceSmartLexicon.WriteItem(d.SmartLexicon.GetLocStr(i), text, descent);
    }

    for (QObject *client : d.SpanClients.Components()) {
        if (auto *cpc = qobject_cast<TWordmillCPC *>(client)) {
            const TComponentStructure &design = cpc->DesignStruct;
            for (int l = 0; l < design.Count(); ++l) {
                TSimpleStructLine line = design.GetSimple(l);
                const int found = d.DataStruct.Find(line.LineID);
                if (found >= 0) {
                    quint16 descent = d.DataStruct.Descent(found) & 0xFF;
                    QString text = d.DataStruct.Translation(found);
                    if (descent != DescentOwn && cpc->GlobalLexicon())
                        takeCloserGlobal(d.SmartLexicon, line.Translation, text, descent);
                    line.Changeable = d.DataStruct.Changeable(found) & quint16(~ChangeableOld);
                    line.Descent = descent;
                    if (!text.isEmpty())
                        line.Translation = text;
                } else if (cpc->GlobalLexicon()) {
                    // A line the source does not translate shows a global
                    // string there, as it does for lexicon items.
                    QString text;
                    quint16 descent = DescentNone;
                    takeCloserGlobal(d.SmartLexicon, line.Translation, text, descent);
                    if (!text.isEmpty()) {
                        line.Translation = text;
                        line.Descent = descent;
                    }
                }
                SourceStruct.AddLine(line);
            }
        } else if (auto *translator = qobject_cast<TCustomResourcesTranslator *>(client)) {
            // A translator's strings are smart strings of its own name.
            const QString name = QualifiedName(translator);
            SourceSmartLexicon.NewLexicon(name);
            for (int n = 0; n <= translator->MaxIndex(); ++n) {
                const QString designed = translator->GetLocStr(n);
                quint16 descent = DescentNone;
                QString text = d.SmartLexicon.ReadItem(name, designed, descent);
                if (descent != DescentOwn && translator->GlobalLexicon())
                    takeCloserGlobal(d.SmartLexicon, designed, text, descent);
                if (text.isEmpty())
                    SourceSmartLexicon.WriteItem(name, designed, designed, DescentNone);
                else
                    SourceSmartLexicon.WriteItem(name, designed, text, descent);
            }
        } else if (auto *list = qobject_cast<TWordmillList *>(client)) {
            const QString name = QualifiedName(list);
            SourceLexicon.NewLexicon(name);
            for (int n = 0; n <= list->MaxIndex(); ++n) {
                if (!list->IsDefined(n))
                    continue;
                const QString designed = list->GetLocStr(n);
                QString text = designed;
                quint16 descent = DescentNone;
                if (d.DataLexicon.IsIncluded(name, n))
                    text = d.DataLexicon.ReadItem(name, n, descent);
                if (descent != DescentOwn && list->GlobalLexicon())
                    takeCloserGlobal(d.SmartLexicon, designed, text, descent);
                SourceLexicon.WriteItem(name, n, text, descent);
            }
        }
    }

    d.DataStruct.Clear();
    d.DataLexicon.Clear();
    d.SmartLexicon.Clear();
}

bool TEditorSession::LoadGroups(QStringList &List)
{
    ClientGroups.clear();
    List.clear();
    const auto addGroup = [&](QObject *client) {
        const QString name = TSpans::SpanNameOf(client);
        if (List.contains(name, Qt::CaseInsensitive))
            return; // a second client of that name is not a group of its own
        List.append(name);
        ClientGroups.append(client);
    };
    for (QObject *client : d.SpanClients.Components()) {
        if (client == d.LangFormLexicon)
            continue;
        if (qobject_cast<TWordmillCPC *>(client) || qobject_cast<TWordmillList *>(client))
            addGroup(client);
    }
    // The library's own texts, unless it speaks the edited language itself.
    if (d.LangFormLexicon && d.Engine && d.Engine->TranslateWordmill() &&
        !d.LangFormLexicon->InternalLanguages(EditorLang, EditorISO, false))
        addGroup(d.LangFormLexicon);
    return true;
}

namespace {

// Descents of the working global strings.
constexpr quint16 LoadedGlobal = 0; // the edited language's own, as loaded
constexpr quint16 SavedGlobal = 1;  // its own, or set to be saved while editing

} // namespace

void TEditorSession::LoadNewWorkGlobals()
{
    const TNamedItems &globals = d.SmartLexicon.GlobalLexicon();
    for (int i = 0; i <= globals.MaxIndex(); ++i) {
        if ((globals.LangDescent(i) & 0xFF) != DescentOwn)
            continue;
        const QString designed = globals.GetLocStr(i);
        if (!WorkGlobalLexicon.IsIncluded(designed))
            WorkGlobalLexicon.Write(designed, globals.Get(i), SavedGlobal);
    }
}

void TEditorSession::StoreNewGlobals()
{
    d.SmartLexicon.ClearGlobals();
    const auto keep = [this](const QString &designed) {
        quint16 descent = DescentNone;
        const QString text = WorkGlobalLexicon.Get(designed, descent);
        if (descent == SavedGlobal && !text.isEmpty())
            d.SmartLexicon.WriteItem(designed, text, DescentOwn);
    };

    // A global string set to be saved is kept while some text without a
    // translation of its own still uses it.
    for (const QPointer<QObject> &group : std::as_const(ClientGroups)) {
        if (auto *cpc = qobject_cast<TWordmillCPC *>(group.data())) {
            const TComponentStructure &design = cpc->DesignStruct;
            for (int l = 0; l < design.Count(); ++l)
                if (d.DataStruct.Find(design.LineID(l)) < 0)
                    keep(design.Translation(l));
        } else if (auto *translator = qobject_cast<TCustomResourcesTranslator *>(group.data())) {
            const QString name = QualifiedName(translator);
            for (int n = 0; n <= translator->MaxIndex(); ++n) {
                const QString designed = translator->GetLocStr(n);
                if (!d.SmartLexicon.IsIncluded(name, designed))
                    keep(designed);
            }
        } else if (auto *list = qobject_cast<TWordmillList *>(group.data())) {
            const QString name = QualifiedName(list);
            for (int n = 0; n <= list->MaxIndex(); ++n)
                if (list->IsDefined(n) && !d.DataLexicon.IsIncluded(name, n))
                    keep(list->GetLocStr(n));
        }
    }

    // The language's own global strings as loaded are kept whatever uses
    // them: they may serve forms that are not open now.
    for (int i = 0; i <= WorkGlobalLexicon.MaxIndex(); ++i) {
        const QString text = WorkGlobalLexicon.Get(i);
        if (WorkGlobalLexicon.LangDescent(i) == LoadedGlobal && !text.isEmpty())
            d.SmartLexicon.WriteItem(WorkGlobalLexicon.GetLocStr(i), text, DescentOwn);
    }
}

QString TEditorSession::GetGlobalSource(const QString &LocStr) const
{
    return SourceSmartLexicon.ReadItem(LocStr);
}

QString TEditorSession::GetGlobalTranslate(const QString &LocStr) const
{
    if (WorkGlobalLexicon.IsIncluded(LocStr))
        return WorkGlobalLexicon.Get(LocStr);
    return GetGlobalSource(LocStr);
}

bool TEditorSession::EditorItemIsGlobal(int Row, int &WorkIndex)
{
    if (EditorMode == emSmartLexicon) {
        WorkIndex = Row;
        return WorkSmartLexicon.IsGlobal(Row);
    }
    WorkIndex = WorkKey(Row);
    switch (EditorMode) {
    case emClient:
        return WorkStruct.IsGlobal(WorkIndex) && WorkStruct.ValidItem(WorkIndex);
    case emIndexedLexicon:
        return WorkIndex >= 0 && WorkLexicon.IsGlobal(WorkIndex);
    case emResources:
        return WorkSmartLexicon.IsGlobal(WorkIndex);
    case emSmartLexicon:
        break;
    }
    return false;
}

} // namespace wordmill
