/*
 * Keeps a list of registered resource texts and a map, fTexts, of what each one shows now, and
 * hands changes to the translator registry. Registration goes through Register, which publishes a
 * single entry. List, language and engine changes go through Refresh, which rebuilds every text
 * and publishes, or only notes the translator as changed while a registry batch is open. A shown
 * text comes from the bound engine through GetItem, or is the decoded design form when there is no
 * engine. Its plural rules are the design language's unless the text is really translated. A watch
 * on the engine refreshes the texts when that engine is destroyed.
 */
#include "ResourcesTranslator.h"

#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralRules.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

const QString UnitsList = u"Units"_s;
const QString ResourcesList = u"Resources"_s;

} // namespace

TCustomResourcesTranslator::TCustomResourcesTranslator(QObject *owner) : TWordmillList(owner)
{
    // The constructor adds the translator to the registry and the destructor removes it, so the
    // registry holds only translators that are alive.
    TranslatorRegistry().Add(this);
}

TCustomResourcesTranslator::~TCustomResourcesTranslator()
{
    // It is marked as destroying before the engine connection is cut, so the engine-gone handler,
    // which checks IsDestroying, does not refresh a half-destroyed object.
    MarkComponentDestroying(this);
    QObject::disconnect(fEngineGone);
    TranslatorRegistry().Remove(this);
}

void TCustomResourcesTranslator::RegisterResourceString(const QString &Resource,
                                                        const QString &InDesignLanguage)
{
    // An empty design form defaults to Resource itself, so the key and the design form are then
    // the same text.
    Register(Resource, InDesignLanguage.isEmpty() ? Resource : InDesignLanguage);
}

void TCustomResourcesTranslator::RegisterResourceString(const QString &Context,
                                                        const QString &Disambiguation,
                                                        const QString &Resource,
                                                        const QString &InDesignLanguage)
{
    // In this overload an empty Resource registers nothing, whatever its context.
    if (Resource.isEmpty())
        return;
    Register(TResourcesList::ComposeKey(Context, Disambiguation, Resource),
             InDesignLanguage.isEmpty() ? Resource : InDesignLanguage);
}

void TCustomResourcesTranslator::Register(const QString &Key, const QString &InDesignLanguage)
{
    QString design = InDesignLanguage;
    // Design forms are stored with control characters encoded; GetItem and CurrentText decode them
    // again before anything is shown or compared.
    EncodeControlChars(design);
    const int index = List.RegisterCustom(Key, design, QString(), 0);
    // A negative index means nothing was registered. While loading, publishing is skipped because
    // Loaded calls Refresh once at the end.
    if (index < 0 || IsLoading())
        return;
    TTranslatorRegistry &registry = TranslatorRegistry();
    // Inside a batch the translator is only noted as changed, and the rebuild is left to the
    // batch.
    if (registry.InBatch()) {
        registry.NoteChanged(this);
        return;
    }
    // One entry changed: registering many strings one by one stays linear.
    const TResourceText shown = CurrentText(index);
    // The entry is keyed by the UTF-8 std::string form of its key, just as RebuildTexts keys by
    // the list's strings.
    std::string text = Key.toStdString();
    fTexts.insert_or_assign(text, shown);
    registry.PublishText(this, text, shown);
}

QString TCustomResourcesTranslator::SmartKey(int Index) const
{
    if (!IsDefined(Index))
        return QString();
    const QString &key = List.Strings(Index);
    // The last separator marks where the text itself starts. For a key "Ctx<sep>Dis<sep>Open"
    // whose design form is "Open file", the result is "Ctx<sep>Dis<sep>Open file".
    const qsizetype text = key.lastIndexOf(TResourcesList::KeySeparator);
    // There is no context here: the smart key is simply the stored design form.
    if (text < 0)
        return List.DesignStrings(Index);
    // the context and disambiguation with their separators, then the design form
    QString prefix = key.left(text + 1);
    // The prefix is encoded to match the design form, which is stored encoded, so the whole key is
    // in the stored form.
    EncodeControlChars(prefix);
    return prefix + List.DesignStrings(Index);
}

QString TCustomResourcesTranslator::GetItem(int ItemNr)
{
    if (!IsDefined(ItemNr))
        return QString();
    const QString design = List.DesignStrings(ItemNr);
    if (fWordmillEngine) {
        // A text of a context takes the translation of its context, else the
        // one of the text alone.
        const QString key = SmartKey(ItemNr);
        // The key equals the design form only when there is no context, and then one lookup is
        // enough.
        if (key != design) {
            QString untranslated = key;
            DecodeControlChars(untranslated);
            const QString text = fWordmillEngine->TranslateString(key, this, -1);
            // TranslateString hands back the decoded input when it finds nothing, so a difference
            // here means the context key has its own translation.
            if (text != untranslated)
                return text;
        }
        return fWordmillEngine->TranslateString(design, this, -1);
    }
    // With no engine the decoded design form is shown.
    QString text = design;
    DecodeControlChars(text);
    return text;
}

TResourceText TCustomResourcesTranslator::CurrentText(int Index)
{
    QString design = List.DesignStrings(Index);
    DecodeControlChars(design);
    // An engine that has not started yet shows the design language, which
    // has no translations: asking it would start it from a table rebuild.
    if (!fWordmillEngine || !fWordmillEngine->IsInitialized() || !fWordmillEngine->LData())
        return {design, &TWordmillCore::DesignPluralRules(fWordmillEngine.data())};
    // Comparing the result with the decoded design form tells whether the text was translated.
    // That choice decides which language's plural rules apply to it.
    QString text = GetItem(Index);
    const bool translated = text != design;
    return {std::move(text), translated ? &fWordmillEngine->CurrentPluralRules()
                                        : &TWordmillCore::DesignPluralRules(fWordmillEngine.data())};
}

void TCustomResourcesTranslator::RebuildTexts()
{
    TResourceTexts texts;
    // The map is built aside and moved in whole, so fTexts never holds a half-rebuilt set. Entries
    // that show an empty text are left out.
    texts.reserve(std::size_t(List.Count()));
    for (int i = 0; i < List.Count(); ++i) {
        TResourceText text = CurrentText(i);
        if (!text.Shown.isEmpty())
            texts.emplace(List.Strings(i).toStdString(), std::move(text));
    }
    fTexts = std::move(texts);
}

void TCustomResourcesTranslator::Refresh()
{
    TTranslatorRegistry &registry = TranslatorRegistry();
    if (registry.InBatch()) {
        registry.NoteChanged(this);
        return;
    }
    RebuildTexts();
    registry.Publish();
}

void TCustomResourcesTranslator::ListChanged()
{
    // Changes made during loading are not published one by one; Loaded refreshes once when loading
    // ends.
    if (!IsLoading())
        Refresh();
}

void TCustomResourcesTranslator::LanguageChanged(QObject *Sender)
{
    // The engine may have changed since the last call, so it is watched again before refreshing;
    // otherwise a new engine's destruction would go unnoticed.
    WatchEngine();
    Refresh();
    // The base handler runs last, after this translator's texts and the registry already reflect
    // the new language.
    TranslatorRegistry().AnnounceLanguageChange();
    TWordmillList::LanguageChanged(Sender);
}

void TCustomResourcesTranslator::Loaded()
{
    // This refreshes once after loading, covering whatever ListChanged and Register skipped while
    // IsLoading was true.
    TWordmillList::Loaded();
    WatchEngine();
    Refresh();
}

void TCustomResourcesTranslator::WatchEngine()
{
    // If the engine is unchanged the existing connection is kept, so the handler is never
    // connected twice.
    if (fWatchedEngine == fWordmillEngine.data())
        return;
    QObject::disconnect(fEngineGone);
    fWatchedEngine = fWordmillEngine.data();
    if (!fWatchedEngine)
        return;
    // Without its engine the translator shows the design forms again.
    fEngineGone = connect(fWatchedEngine, &QObject::destroyed, this, [this] {
        // The stale pointer is cleared, so the next WatchEngine does not compare against a
        // destroyed engine.
        fWatchedEngine = nullptr;
        if (!IsDestroying())
            Refresh();
    });
}

QStringList TCustomResourcesTranslator::StoredListNames() const
{
    return {UnitsList, ResourcesList};
}

bool TCustomResourcesTranslator::ReadStoredList(const QString &Name, const QVariantList &Values,
                                                QString &Error)
{
    // The stored units replace the whole unit list, each value converted with toString.
    if (Name == UnitsList) {
        UnitList.Strings.clear();
        for (const QVariant &value : Values)
            UnitList.Strings.append(value.toString());
        return true;
    }
    if (Name != ResourcesList) {
        Error = objectName() + u": no stored list "_s + Name;
        return false;
    }
    try {
        List.ReadList(Values);
    } catch (const EResourcesListError &error) {
        // After a failed read the texts are still refreshed, so lookups reflect whatever List
        // holds afterwards.
        Error = error.Message;
        ListChanged();
        return false;
    }
    ListChanged();
    return true;
}

QList<TStoredList> TCustomResourcesTranslator::WriteStoredLists(const QObject *Ancestor) const
{
    bool write = false;
    // Without an ancestor, the lists are written only when there are entries. With an ancestor
    // that is not a translator of this exact class, they are always written; otherwise only when
    // the list or the units differ.
    if (!Ancestor) {
        write = List.Count() > 0;
    } else {
        const auto *ancestor = qobject_cast<const TCustomResourcesTranslator *>(Ancestor);
        write = !ancestor || ancestor->metaObject() != metaObject() ||
                !List.Equal(ancestor->List) || UnitList.Strings != ancestor->UnitList.Strings;
    }
    if (!write)
        return {};
    QVariantList units;
    units.reserve(UnitList.Count());
    for (const QString &unit : UnitList.Strings)
        units.append(unit);
    return {{UnitsList, units}, {ResourcesList, List.WriteList()}};
}

} // namespace wordmill
