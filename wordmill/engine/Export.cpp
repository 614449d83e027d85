// Export of a language for a translator: the exchange format the file name
// asks for writes the lines, which are saved in the language files'
// encoding.

#include <wordmill/engine/LangCoreData.h>

#include <wordmill/engine/ExchangeFormat_p.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/LanguageExport_p.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/SaveFile.h>

#include <QBuffer>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Each Unicode encoding writes its byte-order mark, so a reader can tell UTF-16 little-endian,
// big-endian and UTF-8 apart. ANSI breaks out of the switch and uses the system code page, which
// writes no mark.
QByteArray encodeText(const QString &text, TLFEncoding encoding)
{
    switch (encoding) {
    case TLFEncoding::Unicode:
        return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text);
    case TLFEncoding::BigEndianUnicode:
        return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)(text);
    case TLFEncoding::UTF8:
        return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom)(text);
    case TLFEncoding::ANSI:
        break;
    }
    return QStringEncoder(QStringConverter::System)(text);
}

} // namespace

void TLangCoreData::ExportLanguage(const QString &FileName, const QString &LangName,
                                   const QString &LangISO)
{
    WriteExportFile(FileName, LangName, LangISO);
}

void TLangCoreData::WriteExportFile(const QString &FileName, const QString &LangName,
                                    const QString &Code)
{
    // An empty file name, an empty language name or a missing engine makes the export do nothing
    // and report nothing.
    if (FileName.isEmpty() || LangName.isEmpty() || !Engine)
        return;
    const TExchangeFormat &format = ExportFormatFor(FileName);
    const QStringList lines = format.Write(TLanguageExport(*this, *Engine, LangName, Code, FileName));
    // XML formats get LF endings and plain UTF-8, and the others get CRLF in the engine's
    // language-file encoding. Both add a line break after the last line, so three lines give three
    // line ends.
    const QByteArray bytes = format.PlainUtf8
                                 ? (lines.join(u'\n') + u'\n').toUtf8()
                                 : encodeText(lines.join(u"\r\n"_s) + u"\r\n"_s,
                                              Engine->LangFileEncoding());
    // Written beside the target and renamed over it: a failed export leaves
    // any previous file intact.
    const QString failure = SaveFileContents(FileName, bytes);
    // A save failure becomes an EWordmillFileError that starts with the file name, so the caller
    // sees the path along with the reason.
    if (!failure.isEmpty())
        throw EWordmillFileError(FileName + u": "_s + failure);
}

void TWordmillCore::ExportToFile(const QString &FileName)
{
    TLangCoreData &d = *LData();
    const int index = d.IndexOfLanguage(fCurrentLanguage);
    // An index of 0 or below stops the export. Index 0 is the design language, which has its own
    // message.
    if (index <= 0)
        throw EImportExport(FormLexicon()->GetItem(FormLexiconItem::DesignLanguageNotExported), 0);
    // The shared flag buffer holds this language's flag while the file is written. It is closed
    // first because QBuffer ignores setData on an open buffer, and reopening it ReadWrite starts
    // it at position 0. A language without a flag leaves the buffer empty.
    QBuffer &flag = FlagIconBuffer();
    flag.close();
    const QBuffer *own = d.Flag(index);
    flag.setData(own ? own->data() : QByteArray());
    flag.open(QIODevice::ReadWrite);
    d.WriteExportFile(FileName, fCurrentLanguage, fCurrentLangISO);
}

} // namespace wordmill
