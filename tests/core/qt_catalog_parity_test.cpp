// Qt's own catalogs, nobody here wrote them: turned into translation
// sources with lconvert, imported into a language through a resource-string
// translator, saved, read back by a fresh engine, they answer Qt's
// translate() exactly as QTranslator answers from the original .qm, for
// every message, context, disambiguation and count.

#include "CatalogWorld.h"
#include "TestPrinters.h"
#include <wordmill/format/TsReader.h>
#include <wordmill/text/PluralForms.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <iostream>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// One message of a .ts catalog, held as the byte keys QTranslator::translate takes. Numerus marks
// a message with plural forms, which is looked up over a range of counts.
struct CatalogMessage
{
    QByteArray Context, Source, Disambiguation;
    bool Numerus = false;
};

// Returns every message with its context, or an empty list if the file cannot be opened; the
// caller's size check then fails.
QList<CatalogMessage> readMessages(const QString &tsFile)
{
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<CatalogMessage> messages;
    QByteArray context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A context's name element sets the context for every message read after it, until the
        // next name.
        if (xml.name() == u"name"_s) {
            context = xml.readElementText().toUtf8();
        } else if (xml.name() == u"message"_s) {
            // The numerus attribute must be exactly yes. Only source and comment are kept as keys;
            // translation, location and other children are skipped whole, so the inner loop ends
            // at the message's end tag.
            CatalogMessage message{context, {}, {}, xml.attributes().value(u"numerus"_s) == u"yes"_s};
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source"_s)
                    message.Source = xml.readElementText().toUtf8();
                else if (xml.name() == u"comment"_s)
                    message.Disambiguation = xml.readElementText().toUtf8();
                else
                    xml.skipCurrentElement();
            }
            messages << message;
        }
    }
    return messages;
}

using catalog_world::World;

class QtCatalogParity : public testing::TestWithParam<const char *>
{};

TEST_P(QtCatalogParity, AnswersAsQTranslatorFromTheQm)
{
    const QString catalog = QString::fromLatin1(GetParam());
    // The compiled .qm comes from Qt's translations directory and lconvert from Qt's binaries.
    // lconvert turns the .qm back into a .ts, which feeds both the import and the list of messages
    // checked.
    const QString qm =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u'/' + catalog + u".qm"_s;
    const QString lconvert = QLibraryInfo::path(QLibraryInfo::BinariesPath) + u"/lconvert"_s;
    ASSERT_TRUE(QFile::exists(qm)) << qPrintable(qm) << " (Debian package qt6-translations-l10n)";
    ASSERT_TRUE(QFile::exists(lconvert)) << qPrintable(lconvert);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ts = dir.filePath(catalog + u".ts"_s);
    ASSERT_EQ(QProcess::execute(lconvert, {u"-i"_s, qm, u"-o"_s, ts}), 0);
    const QString langsDir = dir.filePath(u"lang"_s) + u'/';
    ASSERT_TRUE(QDir().mkpath(langsDir));

    // Imported, the translator registering the catalog's texts, and saved.
    const QString exported = dir.filePath(u"exported.ts"_s);
    const QString exportedQm = dir.filePath(u"exported.qm"_s);
    // Imports the .ts into a language file under langsDir. The result carries that language's
    // code, its name and how many texts were taken.
    const catalog_world::Imported imported =
        catalog_world::ImportAndSave(langsDir, u"QtTexts"_s, ts, langsDir + catalog + u".lng"_s);

    // A fresh engine knows the texts as a program registers them.
    World world(langsDir, u"QtTexts"_s);
    QString error;
    // The fresh world's translator gets the same list and units from the .ts before the saved
    // language is loaded.
    ASSERT_TRUE(ReadTsFile(ts, world.translator->List, world.translator->UnitList, &error))
        << qPrintable(error);
    // Loading the saved file and switching to it must report the same language name the import
    // gave.
    ASSERT_EQ(catalog_world::LoadAndSwitch(world, imported.Code), imported.Name);

    // The export is read back by lconvert and compiled by lrelease below, and the compiled .qm is
    // then compared with the original.
    world.engine->ExportToFile(exported);

    // Qt's own tools read the exported source and compile it without a word.
    const QString lrelease = QLibraryInfo::path(QLibraryInfo::BinariesPath) + u"/lrelease"_s;
    // Each tool gets up to a minute. Any exit code other than zero, or any text on standard error,
    // fails the test.
    for (const QStringList &command :
         {QStringList{lconvert, u"-i"_s, exported, u"-o"_s, dir.filePath(u"again.ts"_s)},
          QStringList{lrelease, u"-silent"_s, exported, u"-qm"_s, exportedQm}}) {
        QProcess tool;
        tool.start(command.first(), command.mid(1));
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << qPrintable(command.first());
        EXPECT_EQ(tool.readAllStandardError(), QByteArray()) << qPrintable(command.first());
    }
    QTranslator compiled;
    ASSERT_TRUE(compiled.load(exportedQm));

    QTranslator qt;
    ASSERT_TRUE(qt.load(qm));
    const QList<CatalogMessage> messages = readMessages(ts);
    // Requiring more than 50 messages guards against a .ts that was read as nearly empty.
    ASSERT_GT(messages.size(), 50);
    // every message with a translation of its own is taken
    EXPECT_GE(imported.Count, messages.size() * 9 / 10);
    int lookups = 0, plural = 0, differ = 0;
    for (const CatalogMessage &message : messages) {
        plural += message.Numerus;
        // A plural message is tried for every count from 0 to 200. A plain message is tried once,
        // with n = -1, the count translate() takes for no count.
        for (int n = message.Numerus ? 0 : -1; n <= (message.Numerus ? 200 : -1); ++n) {
            QString expected = qt.translate(message.Context.constData(), message.Source.constData(),
                                            message.Disambiguation.constData(), n);
            // A null answer means the .qm has no translation, and Qt would then show the source,
            // so the source becomes the expected text.
            if (expected.isNull())
                expected = QString::fromUtf8(message.Source);
            // FillCount is applied with the same n to both QTranslator answers.
            // QCoreApplication::translate already fills %n itself, so all three texts compare in
            // the same state.
            FillCount(expected, n);
            const QString shown = QCoreApplication::translate(
                message.Context.constData(), message.Source.constData(),
                message.Disambiguation.isEmpty() ? nullptr : message.Disambiguation.constData(), n);
            // the export, compiled by Qt's tools, answers alike
            QString recompiled =
                compiled.translate(message.Context.constData(), message.Source.constData(),
                                   message.Disambiguation.constData(), n);
            if (recompiled.isNull())
                recompiled = QString::fromUtf8(message.Source);
            FillCount(recompiled, n);
            ++lookups;
            // Only the first five differences are reported in detail; differ keeps counting, so
            // the final check sees all of them.
            if ((shown != expected || recompiled != expected) && ++differ <= 5)
                ADD_FAILURE() << message.Context.constData() << " / "
                              << message.Source.constData() << " n=" << n << ": "
                              << qPrintable(shown) << " and " << qPrintable(recompiled)
                              << " instead of " << qPrintable(expected);
        }
    }
    EXPECT_EQ(differ, 0);
    std::cout << qPrintable(catalog) << ": " << messages.size() << " messages (" << plural
              << " with plural forms), " << lookups << " lookups, " << differ << " differ\n";
}

// The catalogs come from three Qt modules, in languages with different plural rules. Each
// parameter is the .qm file name without its extension and is also the test's name.
INSTANTIATE_TEST_SUITE_P(Catalogs, QtCatalogParity,
                         testing::Values("qtbase_de", "qtbase_ru", "qtbase_pl", "qtbase_ar",
                                         "qtbase_cs", "designer_ru", "designer_ar", "linguist_cs"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
