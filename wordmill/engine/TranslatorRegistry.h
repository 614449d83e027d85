#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class QTranslator;

namespace wordmill {

class TPluralRules;

// What a lookup shows for one text: the text, or its plural forms (see
// PluralForms.h) with the rules of the language they are in.
struct TResourceText
{
    QString Shown;
    const TPluralRules *Rules = nullptr;
};

// Keys as Qt's translation lookup receives them (UTF-8; see
// TResourcesList::ComposeKey for texts with a context) to what to show,
// found by a std::string_view of the key without copying it.
struct TResourceTextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept
    {
        return std::hash<std::string_view>()(text);
    }
};
using TResourceTexts =
    std::unordered_map<std::string, TResourceText, TResourceTextHash, std::equal_to<>>;

// What the registry needs of a translator: the texts it answers and a way to
// make them anew once a batch of changes ended. A source leaves the registry
// (Remove) before it is destroyed.
class TResourceTextSource
{
public:
    // The texts this source answers, as lookups see them now.
    virtual const TResourceTexts &Texts() const = 0;
    // Makes Texts anew from the source's list and the current language.
    virtual void RebuildTexts() = 0;

protected:
    ~TResourceTextSource() = default;
};

// The process-wide list of resource-string translators in creation order,
// and the one QTranslator through which they take part in every
// QCoreApplication::translate of the application: the first translator
// created installs it on the application; it stays installed until the
// library ends, whether or not translators remain.
//
// The translators, and the list, are used on the user-interface thread
// only. Qt may translate from any thread, so lookups never touch a
// translator: they read a table of every known text, guarded by a
// read-write lock, that the user-interface thread brings up to date after
// each change. A language switch builds the new table aside and swaps it in
// whole, so that no lookup sees half of a switch.
class TTranslatorRegistry
{
public:
    TTranslatorRegistry();
    ~TTranslatorRegistry();
    TTranslatorRegistry(const TTranslatorRegistry &) = delete;
    TTranslatorRegistry &operator=(const TTranslatorRegistry &) = delete;

    int Count() const { return int(fTranslators.size()); }

    void Add(TResourceTextSource *Translator);
    void Remove(TResourceTextSource *Translator);

    // Rebuilds the lookup table from every translator's texts; the first
    // translator (in creation order) that knows a text answers it.
    void Publish();
    // One text of one translator was added or changed: the table follows
    // without a rebuild.
    void PublishText(const TResourceTextSource *Translator, const std::string &Text,
                     const TResourceText &Shown);

    // While a batch is open, translators that change are only noted; when
    // the outermost batch ends they are brought up to date and the table is
    // rebuilt once. A bulk change (an import) so costs one rebuild, and
    // lookups see it whole.
    class TBatch
    {
    public:
        TBatch();
        ~TBatch();
        TBatch(const TBatch &) = delete;
        TBatch &operator=(const TBatch &) = delete;
    };
    bool InBatch() const { return fBatchDepth > 0; }
    void NoteChanged(TResourceTextSource *Translator);

    // Lets the application's widgets retranslate: QEvent::LanguageChange is
    // posted to the application, which hands it to every window.
    void AnnounceLanguageChange();

    // The text to show for SourceText, or a null string when no translator
    // knows it. Safe from any thread.
    QString Lookup(std::string_view SourceText) const;
    // The same for a text of a context with a disambiguation, as Qt asks:
    // (context, disambiguation, text), then (context, text), then the text
    // alone. Of a text with plural forms, the form for Count (the first
    // for a negative count); "%n" stays for Qt to fill.
    QString Lookup(std::string_view Context, std::string_view SourceText,
                   std::string_view Disambiguation, int Count) const;
    // Whether the translator is installed on the current application.
    bool IsInstalled() const;

    // Qt's own texts (dialog buttons, context menus, file dialogs) in the
    // language of ISO code Code: Qt's catalog "qtbase_<Code>.qm" from Qt's
    // translations folder, installed behind the registry's translator, so
    // that a language's own text for any of them still wins. The catalog of
    // the previous language is removed; an empty code, or one Qt has no
    // catalog for, leaves Qt's untranslated texts. Returns whether a catalog
    // is installed.
    bool UseQtTranslations(const QString &Code);
    // The code whose catalog is installed; empty when none is.
    QString QtTranslationsCode() const { return fQtCatalogCode; }

private:
    struct Entry
    {
        TResourceText Text;
        int Order; // position of the translator that answers
    };
    // The entry of a key; null when none. Called under the lock.
    const Entry *Find(std::string_view Key) const;
    using Table = std::unordered_map<std::string, Entry, TResourceTextHash, std::equal_to<>>;

    void Install();
    void EndBatch();

    QList<TResourceTextSource *> fTranslators;
    std::unique_ptr<QTranslator> fQtTranslator;
    // Qt's own catalog of the current language, and its code.
    std::unique_ptr<QTranslator> fQtCatalog;
    QString fQtCatalogCode;
    QPointer<QCoreApplication> fInstalledOn;
    int fBatchDepth = 0;
    bool fPublishPending = false;
    QList<TResourceTextSource *> fChanged;
    mutable std::shared_mutex fLock;
    Table fTable; // guarded by fLock
};

// The process-wide registry.
TTranslatorRegistry &TranslatorRegistry();

} // namespace wordmill
