#pragma once

#include <wordmill/format/LanguageFile.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace wordmill {

// What a language file (or a lexicon file, its exchange form) holds for the
// language it names first, text by text with the line each was read from:
// the view of a language that tools check, count and compare. The texts and
// the layout are read by the library's own reader (LanguageFile.h), so the
// catalog sees a file exactly as the engine does; on top of that, the lines
// the reader passes over are reported as problems, with their numbers.
class TLanguageCatalog
{
public:
    // The kinds of text, as the engine's stores keep them.
    enum TKind {
        kComponent,    // a property value of a component
        kLexiconItem,  // an item of a lexicon
        kGlobalString, // a global string: an original and its translation
        kSmartString,  // a pair of a smart lexicon (a translator's resource string)
    };

    struct TEntry
    {
        TKind Kind = kComponent;
        // Identifies the text within a language: the same text of another
        // language of the application has the same key.
        QString Key;
        // The original of a pair (global or smart string); empty otherwise.
        QString Original;
        // The translation (one-line form); empty for a line marked
        // "%NOTRANS".
        QString Text;
        // The 1-based line the text (for a pair: its translation) is on.
        int Line = 0;
        bool Translatable = true;
        // "%OLD": the design text changed since it was translated.
        bool Old = false;
        // Where the text goes: the component's owner and name, its property
        // number and item address; the lexicon (or smart lexicon) and the
        // item number. A global string has no group.
        QString Group;
        QString Name;
        int Number = 0;
        QString Item;
        bool FormLexicon = false;

        // What the key stands for, for a reader ("Form1.Button1, property 0").
        QString Place() const;
    };

    // A line the engine skips or reads otherwise than it appears to mean.
    struct TProblem
    {
        int Line = 0;
        QString Kind; // "malformed" or "duplicate"
        QString Message;
    };

    // Reads FileName; false when it cannot be read or is no language file,
    // with the reason in Error (the catalog is then empty).
    bool Read(const QString &FileName, QString *Error = nullptr);
    // Reads a file's decoded text.
    bool ReadText(QStringView Text, QString *Error = nullptr);

    const QString &FileName() const { return fFileName; }
    // The header naming the language, and its line (0 without one).
    const TLangFileHeader &Header() const { return fHeader; }
    int HeaderLine() const { return fHeaderLine; }
    // A lexicon file names the language its texts are translated from.
    const QString &ReferenceLanguage() const { return fReference; }
    bool IsLexiconFile() const { return fLexiconFile; }

    const QList<TEntry> &Entries() const { return fEntries; }
    // The entry of Key, or null. A key read twice gives its last entry, as
    // the engine takes the later line.
    const TEntry *Find(const QString &Key) const;
    const QList<TProblem> &Problems() const { return fProblems; }

    // The language file of the catalog's texts, in file order, as
    // WriteLanguageText writes it.
    TLanguageFileData ToFileData() const;
    // The file's first line and encoding, which Write keeps.
    const QString &Signature() const { return fSignature; }
    QStringConverter::Encoding Encoding() const { return fEncoding; }
    void SetSignature(const QString &Signature) { fSignature = Signature; }
    void SetEncoding(QStringConverter::Encoding Encoding) { fEncoding = Encoding; }
    // Writes the catalog as a language file; written beside the target and
    // renamed over it, so a failure leaves a previous file intact. False
    // with the reason in Error.
    bool Write(const QString &FileName, QString *Error = nullptr) const;

    // Replaces the catalog's header or entries (a tool making a language
    // of another).
    void SetHeader(const TLangFileHeader &Header) { fHeader = Header; }
    void SetEntries(QList<TEntry> Entries);
    // Names the file the texts came from when they were read from another
    // (an import's result): their lines are then unknown (0).
    void SetOrigin(const QString &FileName);

    // Keys, for entries made elsewhere.
    static QString ComponentKey(const QString &Owner, const QString &Component, int Property,
                                const QString &Item);
    static QString ItemKey(const QString &Lexicon, int Number);
    static QString PairKey(const QString &Lexicon, const QString &Original);

private:
    void Clear();
    void Add(TEntry Entry);
    void CheckLines(const QList<QStringView> &Lines, const QSet<int> &Used);

    QString fFileName;
    TLangFileHeader fHeader;
    int fHeaderLine = 0;
    QString fReference;
    bool fLexiconFile = false;
    QString fSignature = QStringLiteral("[LANGUAGE_FILE]");
    QStringConverter::Encoding fEncoding = QStringConverter::Utf16LE;
    QList<TEntry> fEntries;
    QHash<QString, qsizetype> fIndex;
    QList<TProblem> fProblems;
    // The flag picture, kept for writing the file again.
    QByteArray fFlag;
};

} // namespace wordmill
