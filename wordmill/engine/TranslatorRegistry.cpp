#include "TranslatorRegistry.h"

#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PluralRules.h>

#include <wordmill/diagnostics/Logging.h>

#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>
#include <mutex>
#include <utility>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The one translator Qt asks: it answers the texts some resource-string
// translator knows and says "not mine" (a null string) for every other, so
// that Qt's own chain goes on.
class ResourceStringTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        if (!sourceText)
            return QString();
        const auto view = [](const char *text) {
            return text ? std::string_view(text, std::strlen(text)) : std::string_view();
        };
        return TranslatorRegistry().Lookup(view(context), view(sourceText), view(disambiguation),
                                           n);
    }

    // Its texts come and go with the translators: never report it empty,
    // which would make Qt skip the language-change notice when installing.
    bool isEmpty() const override { return false; }
};

} // namespace

TTranslatorRegistry::TTranslatorRegistry() = default;

TTranslatorRegistry::~TTranslatorRegistry()
{
    if (fQtCatalog && QCoreApplication::instance())
        QCoreApplication::removeTranslator(fQtCatalog.get());
    if (fQtTranslator && fInstalledOn)
        QCoreApplication::removeTranslator(fQtTranslator.get());
}

TTranslatorRegistry &TranslatorRegistry()
{
    static TTranslatorRegistry registry;
    return registry;
}

void TTranslatorRegistry::Install()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || fInstalledOn == application)
        return;
    if (!fQtTranslator)
        fQtTranslator = std::make_unique<ResourceStringTranslator>();
    QCoreApplication::installTranslator(fQtTranslator.get());
    fInstalledOn = application;
}

bool TTranslatorRegistry::UseQtTranslations(const QString &Code)
{
    const QString code = Code.toLower();
    if (code == fQtCatalogCode && (fQtCatalog != nullptr) == !code.isEmpty())
        return fQtCatalog != nullptr;
    if (fQtCatalog) {
        QCoreApplication::removeTranslator(fQtCatalog.get());
        fQtCatalog.reset();
    }
    fQtCatalogCode.clear();
    if (code.isEmpty() || !QCoreApplication::instance())
        return false;
    auto catalog = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString name = u"qtbase_"_s + code;
    if (!catalog->load(name, folder)) {
        // Not every language has one; the texts stay Qt's own.
        qCInfo(lcWordmill).noquote()
            << "Qt has no catalog" << name << "in" << folder << "- its own texts stay untranslated";
        return false;
    }
    // Qt asks the translator installed last first: the registry's goes in
    // again after the catalog, so that a language file can override Qt.
    QCoreApplication::installTranslator(catalog.get());
    if (IsInstalled()) {
        QCoreApplication::removeTranslator(fQtTranslator.get());
        QCoreApplication::installTranslator(fQtTranslator.get());
    }
    fQtCatalog = std::move(catalog);
    fQtCatalogCode = code;
    return true;
}

bool TTranslatorRegistry::IsInstalled() const
{
    return fInstalledOn && fInstalledOn == QCoreApplication::instance();
}

void TTranslatorRegistry::Add(TResourceTextSource *Translator)
{
    if (!Translator || fTranslators.contains(Translator))
        return;
    fTranslators.append(Translator);
    Install();
}

void TTranslatorRegistry::Remove(TResourceTextSource *Translator)
{
    fChanged.removeAll(Translator);
    if (fTranslators.removeAll(Translator) > 0)
        Publish();
}

void TTranslatorRegistry::Publish()
{
    if (InBatch()) {
        fPublishPending = true; // the batch's end publishes
        return;
    }
    fPublishPending = false;
    // An application created after the first translator gets the hook now.
    Install();
    Table table;
    std::size_t total = 0;
    for (const TResourceTextSource *translator : std::as_const(fTranslators))
        total += translator->Texts().size();
    table.reserve(total);
    for (int order = 0; order < fTranslators.size(); ++order)
        for (const auto &[text, shown] : fTranslators.at(order)->Texts())
            table.try_emplace(text, Entry{shown, order}); // the first translator keeps a text
    {
        std::unique_lock locker(fLock);
        fTable.swap(table);
    }
    // the previous table is freed here, outside the lock
}

void TTranslatorRegistry::PublishText(const TResourceTextSource *Translator,
                                      const std::string &Text, const TResourceText &Shown)
{
    const int order = int(fTranslators.indexOf(Translator));
    if (order < 0)
        return;
    if (InBatch()) {
        fPublishPending = true;
        return;
    }
    Install();
    std::unique_lock locker(fLock);
    const auto found = fTable.find(Text);
    if (found == fTable.end())
        fTable.emplace(Text, Entry{Shown, order});
    else if (found->second.Order >= order)
        found->second = Entry{Shown, order};
}

TTranslatorRegistry::TBatch::TBatch()
{
    ++TranslatorRegistry().fBatchDepth;
}

TTranslatorRegistry::TBatch::~TBatch()
{
    TTranslatorRegistry &registry = TranslatorRegistry();
    if (--registry.fBatchDepth == 0)
        registry.EndBatch();
}

void TTranslatorRegistry::NoteChanged(TResourceTextSource *Translator)
{
    if (!fChanged.contains(Translator))
        fChanged.append(Translator);
}

void TTranslatorRegistry::EndBatch()
{
    const QList<TResourceTextSource *> changed = std::exchange(fChanged, {});
    for (TResourceTextSource *translator : changed)
        translator->RebuildTexts();
    if (!changed.isEmpty() || fPublishPending)
        Publish();
}

void TTranslatorRegistry::AnnounceLanguageChange()
{
    // Posted, so that a switch that notifies several translators reaches
    // the windows once (a widget application folds pending language
    // changes of one receiver).
    if (QCoreApplication *application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(QEvent::LanguageChange));
}

const TTranslatorRegistry::Entry *TTranslatorRegistry::Find(std::string_view Key) const
{
    const auto found = fTable.find(Key);
    return found != fTable.end() ? &found->second : nullptr;
}

QString TTranslatorRegistry::Lookup(std::string_view SourceText) const
{
    return Lookup({}, SourceText, {}, -1);
}

QString TTranslatorRegistry::Lookup(std::string_view Context, std::string_view SourceText,
                                    std::string_view Disambiguation, int Count) const
{
    // The keys of TResourcesList::ComposeKey, made in one buffer per thread.
    thread_local std::string key;
    const auto compose = [&](std::string_view disambiguation) -> std::string_view {
        key.assign(Context);
        key += '\x04';
        key += disambiguation;
        key += '\x04';
        key += SourceText;
        return key;
    };
    std::shared_lock locker(fLock);
    const Entry *entry = nullptr;
    if (!Disambiguation.empty())
        entry = Find(compose(Disambiguation));
    if (!entry && !Context.empty())
        entry = Find(compose({}));
    if (!entry)
        entry = Find(SourceText);
    if (!entry)
        return QString();
    const TResourceText &text = entry->Text;
    if (!HasPluralForms(text.Shown))
        return text.Shown;
    return PluralForm(text.Shown, text.Rules ? text.Rules->FormIndex(Count) : 0);
}

} // namespace wordmill
