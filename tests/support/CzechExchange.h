#pragma once

// A language exported to the files of translators' tools and read back:
// the tools run as processes, the files read with the library's readers.

#include "LanguageFiles.h"
#include "TestEngine.h"
#include <wordmill/WordmillCore.h>
#include <wordmill/WordmillSys.h>
#include <wordmill/format/PoCatalog_p.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace exchange_test {

using namespace wordmill;
using namespace Qt::StringLiterals;

class TextClient : public TWordmillCPC
{
public:
    using TWordmillCPC::TWordmillCPC;
    void ProcessAll(bool) override {}
};

// A tool found on the path; empty when it is not installed.
inline QString toolPath(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Runs a tool; its exit code, and what it said.
inline int run(const QString &tool, const QStringList &arguments, QString *said = nullptr)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (said)
        *said = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

inline QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline TPoCatalog readCatalog(const QString &path)
{
    TPoCatalog catalog;
    QString error;
    EXPECT_TRUE(catalog.Read(readText(path), &error)) << qPrintable(error);
    return catalog;
}

inline const TPoEntry *findEntry(const TPoCatalog &catalog, const QString &id, bool obsolete = false)
{
    for (const TPoEntry &entry : catalog.Entries)
        if (entry.Id == id && entry.Obsolete == obsolete)
            return &entry;
    return nullptr;
}

// A form with a client (a button whose translation is marked as made for
// an older design text, a label with line breaks, quotes and a tab), a
// lexicon with a text of plural forms, a translator with a context, a
// disambiguation and a counted text; English designed, Czech translated.
class CzechExchange : public testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.setObjectName(u"Form1"_s);
        SetComponentLoading(&form, true);
        engine = new TestEngine(&form, std::make_unique<TestLangData>());
        engine->setObjectName(u"Engine1"_s);
        engine->langsDir = dir.path() + u'/';
        engine->SetDesignLangISOCode(u"en"_s);
        engine->SetDesignLanguageName(u"English"_s);
        engine->SetDefaultLanguage(u"English"_s);
        client = new TextClient(&form);
        client->setObjectName(u"Client1"_s);
        client->DesignStruct.AddTextProperty(u"Button1"_s, u"Form1"_s, 0, u"Cancel"_s, {});
        client->DesignStruct.AddTextProperty(u"Label1"_s, u"Form1"_s, 0,
                                             u"Line one'#10'Say \"hi\"'#9'now"_s, {});
        client->DesignStruct.AddTextProperty(u"Label2"_s, u"Form1"_s, 0, u"Untranslated"_s, {});
        client->DesignStruct.AddTextProperty(u"Label3"_s, u"Form1"_s, 0, u"Later"_s, {});
        client->SetWordmillEngine(engine);
        lexicon = new TDesignedLexicon(&form);
        lexicon->setObjectName(u"Lexicon1"_s);
        lexicon->SetItems({u"Open"_s, u"%n file'#30'%n files"_s});
        lexicon->SetWordmillEngine(engine);
        translator = new TCustomResourcesTranslator(&form);
        translator->setObjectName(u"Translator1"_s);
        translator->RegisterResourceString(u"QDialog"_s, u"verb"_s, u"Close"_s, {});
        translator->RegisterResourceString(u"QDialog"_s, QString(), u"%n item(s)"_s, {});
        translator->RegisterResourceString(u"QDialog"_s, QString(), u"%n folder(s)"_s, {});
        translator->SetWordmillEngine(engine);
        EXPECT_TRUE(WriteLanguageFile(
            dir.filePath(u"cs.lng"_s),
            {u"[LANGUAGE_FILE]"_s, LanguageHeader(u"Čeština"_s, u"\t%CODE=cs;"_s),
             u"0\t\"Zrušit\"\t%COMPONENT=Button1;\t%OWNER=Form1;\t%OLD"_s,
             u"0\t\"Řádek jedna'#10'Řekni \"ahoj\"'#9'teď\"\t%COMPONENT=Label1;\t%OWNER=Form1;"_s,
             u"0\t%LEXICON_STRINGS"_s, u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
             u"0\t\"Otevřít\"\t"_s, u"1\t\"%n soubor'#30'%n soubory'#30'%n souborů\""_s,
             u"0\t%SMART_STRINGS"_s, u"0\t%LEXICON_NAME=Form1.Translator1;"_s,
             u"0\t\"QDialog'#4'verb'#4'Close\""_s, u"0\t\"Zavřít\""_s,
             u"1\t\"QDialog'#4''#4'%n item(s)\""_s,
             u"1\t\"%n položka'#30'%n položky'#30'%n položek\""_s}));
        SetComponentLoading(&form, false);
        engine->Loaded();
        translator->Loaded();
    }

    // Exports Czech, then forgets the language.
    QString exportCzech(const QString &name)
    {
        engine->Translate(u"cs"_s);
        const QString path = dir.filePath(name);
        engine->ExportToFile(path);
        engine->Translate(u"English"_s);
        return path;
    }

    QTemporaryDir dir;
    TDataModule form;
    TestEngine *engine = nullptr;
    TextClient *client = nullptr;
    TDesignedLexicon *lexicon = nullptr;
    TCustomResourcesTranslator *translator = nullptr;
};


} // namespace exchange_test
