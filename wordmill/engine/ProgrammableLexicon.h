#pragma once

#include <wordmill/engine/FormLexiconTables.h>
#include <wordmill/engine/FormTexts.h>
#include <wordmill/engine/Lexicon.h>
#include <wordmill/stores/IndexedItems.h>
#include <wordmill/stores/LangIDs.h>
#include <wordmill/text/LanguageNames.h>

namespace wordmill {

// A lexicon whose items are defined by code, by number (0 to 65535),
// normally from its OnInitialization handler.
class TCustomProgrammableLexicon : public TLexicon
{
    Q_OBJECT
public:
    explicit TCustomProgrammableLexicon(QObject *owner = nullptr);

    // Escapes Text and stores it as item ItemNr; an empty Text changes nothing.
    void DefineItem(quint16 ItemNr, const QString &Text);

    const TNotifyEvent &OnInitialization() const { return fOnInitialization; }
    // Stores the handler and runs it at once when one is given.
    void SetOnInitialization(const TNotifyEvent &handler);

    QString GetItem(int Index) override;
    int MaxIndex() const override;
    bool IsDefined(int Index) const override;
    bool IsDefined(const QString &LocStr) const override;
    QString GetLocStr(int Index) const override;

    bool SetEventHandler(const QString &event, const TNotifyEvent &handler) override;

protected:
    TIndexedItems fIndexedItems;
    TNotifyEvent fOnInitialization;
};

// The library's own texts (language menu entries, editor, import and
// export) in four built-in languages.
class TLangFormLexicon : public TCustomProgrammableLexicon, public TFormTexts
{
    Q_OBJECT
public:
    // Loads the English table and binds the owning engine.
    explicit TLangFormLexicon(TWordmillCore *owner);

    void LoadLang(const TInternalLangDefs &StringArray) override;
    // Whether Lang or Code names a built-in language; loads its table when
    // LoadDefs is true.
    bool InternalLanguages(const QString &Lang, const QString &Code, bool LoadDefs) override;
    const TLangIDs &InternalLanguage() const override { return fIntLang; }
    QString StoredName() const override;

    QString GetItem(int Index) override;
    // A built-in text has the forms of its table's language, a translation
    // the current language's; "%s" is filled with Count too.
    QString ItemN(int Index, int Count) override;

private:
    TLangIDs fIntLang;
};

} // namespace wordmill
