// XLIFF 1.2 and 2.0: a language exported as Qt's lconvert and the
// translate toolkit read it, the toolkit's own XLIFF of the language's
// gettext catalog read alike, and a file edited by a translator read back
// and written again with its ids.

#include "CzechExchange.h"
#include "TestPrinters.h"
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/StringTranslation_p.h>
#include <wordmill/format/PoCatalog_p.h>
#include <wordmill/text/PluralForms.h>

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace wordmill;
using namespace exchange_test;
using namespace Qt::StringLiterals;

namespace {

using XliffExport = CzechExchange;

// A message of a .ts: context, source, disambiguation -> forms and whether
// it is finished.
using TsMessages = std::map<std::tuple<QString, QString, QString>, std::pair<QStringList, bool>>;

TsMessages readTs(const QString &path, const QString &designContext)
{
    TsMessages messages;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name"_s) {
            context = xml.readElementText();
            if (context == designContext)
                context.clear();
        } else if (xml.name() == u"message"_s) {
            QString source, comment;
            QStringList forms;
            bool finished = true;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source"_s) {
                    source = xml.readElementText();
                } else if (xml.name() == u"comment"_s) {
                    comment = xml.readElementText();
                } else if (xml.name() == u"translation"_s) {
                    finished = xml.attributes().value(u"type"_s).isEmpty();
                    QString text;
                    while (xml.readNext() != QXmlStreamReader::EndElement) {
                        if (xml.isCharacters())
                            text += xml.text();
                        else if (xml.isStartElement())
                            forms << xml.readElementText();
                    }
                    if (forms.isEmpty())
                        forms << text;
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages[{context, source, comment}] = {forms, finished};
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return messages;
}

// lconvert turns the XLIFF into a translation source whose messages are the
// ones the language exports as a translation source itself: contexts,
// disambiguations, plural forms, line breaks, finished or not.
TEST_F(XliffExport, LconvertReadsTheLanguagesMessages)
{
    const QString lconvert = u"/usr/lib/qt6/bin/lconvert"_s;
    if (!QFile::exists(lconvert))
        GTEST_SKIP() << "lconvert (Debian package qt6-l10n-tools) is missing";
    const QString xlf = exportCzech(u"cs.xlf"_s);
    const QString source = exportCzech(u"cs.ts"_s);
    const QString converted = dir.filePath(u"converted.ts"_s);
    QString said;
    ASSERT_EQ(run(lconvert, {u"-i"_s, xlf, u"-o"_s, converted}, &said), 0) << qPrintable(said);
    EXPECT_EQ(said, QString());
    // the translation source has the translators' texts by design text too
    const TsMessages expected = readTs(source, u"Wordmill"_s);
    // a design text's forms are its singular and plural there
    TsMessages own;
    for (const auto &[key, message] : expected)
        own[{std::get<0>(key), SplitPluralForms(std::get<1>(key)).constFirst(),
             std::get<2>(key)}] = message;
    // XLIFF marks a translation made for an older design text for review,
    // the translation source has no such state
    own[{QString(), u"Cancel"_s, QString()}].second = false;
    const TsMessages read = readTs(converted, QString());
    EXPECT_EQ(read.size(), 9u);
    for (const auto &[key, message] : read) {
        const auto found = own.find(key);
        ASSERT_NE(found, own.end()) << qPrintable(std::get<1>(key));
        EXPECT_EQ(message, found->second) << qPrintable(std::get<1>(key));
    }
}

// A unit of an XLIFF 1.x file as the tools see it: the source of its first
// form, its targets, whether it is approved.
using XliffUnits = std::map<QString, std::pair<QStringList, bool>>;

XliffUnits readUnits(const QString &path)
{
    XliffUnits units;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    QXmlStreamReader xml(&file);
    QString pluralSource;
    QStringList pluralTargets;
    bool pluralApproved = true, inPlural = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"group"_s && inPlural) {
            units[pluralSource] = {pluralTargets, pluralApproved};
            inPlural = false;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"group"_s &&
            xml.attributes().value(u"restype"_s) == u"x-gettext-plurals"_s) {
            inPlural = true;
            pluralSource.clear();
            pluralTargets.clear();
            pluralApproved = true;
        } else if (xml.name() == u"trans-unit"_s) {
            if (xml.attributes().value(u"restype"_s) == u"x-gettext-domain-header"_s) {
                xml.skipCurrentElement();
                continue;
            }
            const bool approved = xml.attributes().value(u"approved"_s) == u"yes"_s;
            QString source, target;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source"_s)
                    source = xml.readElementText();
                else if (xml.name() == u"target"_s)
                    target = xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
            if (inPlural) {
                if (pluralSource.isEmpty())
                    pluralSource = source;
                pluralTargets << target;
                pluralApproved = pluralApproved && approved;
            } else {
                units[source] = {{target}, approved};
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return units;
}

// The toolkit's converters and the library agree: po2xliff makes of the
// language's gettext catalog the units the library's XLIFF has, and
// xliff2po makes of the library's XLIFF the catalog's entries (both without
// Qt's contexts, which the toolkit does not know).
TEST_F(XliffExport, TranslateToolkitAgreesWithTheLanguagesCatalog)
{
    const QString po2xliff = toolPath(u"po2xliff"_s);
    const QString xliff2po = toolPath(u"xliff2po"_s);
    if (po2xliff.isEmpty() || xliff2po.isEmpty())
        GTEST_SKIP() << "po2xliff or xliff2po (Debian package translate-toolkit) is missing";
    const QString po = exportCzech(u"cs.po"_s);
    const QString xlf = exportCzech(u"cs.xlf"_s);
    const QString toolkitXlf = dir.filePath(u"toolkit.xlf"_s);
    const QString toolkitPo = dir.filePath(u"toolkit.po"_s);
    QString said;
    ASSERT_EQ(run(po2xliff, {po, toolkitXlf}, &said), 0) << qPrintable(said);
    ASSERT_EQ(run(xliff2po, {xlf, toolkitPo}, &said), 0) << qPrintable(said);

    const XliffUnits own = readUnits(xlf);
    EXPECT_EQ(own.size(), 9u);
    EXPECT_EQ(readUnits(toolkitXlf), own);

    const TPoCatalog catalog = readCatalog(po);
    const TPoCatalog converted = readCatalog(toolkitPo);
    int compared = 0;
    for (const TPoEntry &entry : catalog.Entries) {
        if (entry.IsHeader())
            continue;
        const TPoEntry *found = findEntry(converted, entry.Id);
        ASSERT_TRUE(found) << qPrintable(entry.Id);
        EXPECT_EQ(found->IdPlural, entry.IdPlural) << qPrintable(entry.Id);
        EXPECT_EQ(found->Strings, entry.Strings) << qPrintable(entry.Id);
        EXPECT_EQ(found->Fuzzy(), entry.Fuzzy()) << qPrintable(entry.Id);
        EXPECT_EQ(found->ExtractedComments, entry.ExtractedComments) << qPrintable(entry.Id);
        ++compared;
    }
    EXPECT_EQ(compared, 9);
}

// A translator's tool changes the file: a translation, a unit id of its
// own. Read back, the language takes the translation; written again over
// the file, every unit keeps the id it had, in both versions.
class XliffRoundTrip : public CzechExchange, public testing::WithParamInterface<const char *>
{};

TEST_P(XliffRoundTrip, KeepsIdsAndTakesTranslations)
{
    const QString path = exportCzech(u"cs."_s + QString::fromLatin1(GetParam()));
    QString text = readText(path);
    const bool v2 = text.contains(u"document:2.0"_s);
    // Untranslated: translated by the tool, under an id of its own
    const qsizetype at = text.indexOf(u">Untranslated<"_s);
    ASSERT_GE(at, 0);
    const qsizetype idAt = text.lastIndexOf(u" id=\""_s, at) + 5;
    const QString oldId = text.mid(idAt, text.indexOf(u'"', idAt) - idAt);
    text.replace(u"id=\""_s + oldId + u'"', u"id=\"label.untranslated\""_s);
    const qsizetype source = text.indexOf(u"Untranslated</source>"_s) + 21;
    if (v2) {
        text.insert(source, u"<target>Přeloženo</target>"_s);
        const qsizetype state = text.lastIndexOf(u"state=\"initial\""_s, source);
        text.replace(state, 15, u"state=\"translated\""_s);
    } else {
        const QString empty = u"<target xml:space=\"preserve\" state=\"needs-translation\"/>"_s;
        text.replace(text.indexOf(empty, source), empty.size(),
                     u"<target state=\"translated\">Přeloženo</target>"_s);
    }
    ASSERT_TRUE(text.contains(u"Přeloženo"_s)) << qPrintable(text);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    const auto ids = [](const QString &xml) {
        QStringList found;
        QXmlStreamReader reader(xml);
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement &&
                reader.attributes().hasAttribute(u"id"_s))
                found << reader.attributes().value(u"id"_s).toString();
        return found;
    };
    const QStringList before = ids(text);
    ASSERT_TRUE(before.contains(u"label.untranslated"_s));

    engine->Translate(u"cs"_s);
    EXPECT_EQ(engine->ImportFromFile(path, true), 1);
    EXPECT_EQ(FindTranslation(client, u"Label2"_s, u"Form1"_s, QString(), 0), u"Přeloženo"_s);
    engine->ExportToFile(path);
    EXPECT_EQ(ids(readText(path)), before);
}

INSTANTIATE_TEST_SUITE_P(Versions, XliffRoundTrip, testing::Values("xlf", "xliff"),
                         [](const auto &info) { return std::string(info.param); });

// Files from anywhere: entities expand within bounds, external ones are not
// fetched (the unit is empty), and what is not XLIFF is refused with the
// import's number.
struct UnsafeCase
{
    const char *Name;
    QByteArray Bytes;
    int Failure = ifMalformedFile; // 0: read, taking nothing
};

void PrintTo(const UnsafeCase &c, std::ostream *os)
{
    *os << c.Name;
}

class XliffRefuses : public CzechExchange, public testing::WithParamInterface<UnsafeCase>
{};

TEST_P(XliffRefuses, WhatIsUnsafeOrNoXliff)
{
    const QString path = dir.filePath(u"bad.xlf"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().Bytes);
    }
    try {
        EXPECT_EQ(engine->ImportFromFile(path, false), 0);
        EXPECT_EQ(GetParam().Failure, 0) << "imported";
    } catch (const EImportExport &error) {
        EXPECT_EQ(error.Number, GetParam().Failure);
    }
}

QByteArray entityBomb()
{
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [\n<!ENTITY a0 \"lol\">\n";
    for (int i = 1; i < 10; ++i)
        doc += "<!ENTITY a" + QByteArray::number(i) + " \"" +
               QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    return doc + "]>\n<xliff version=\"1.2\"><file target-language=\"cs\"><body><trans-unit "
                 "id=\"1\" approved=\"yes\"><source>Open</source><target>&a9;</target>"
                 "</trans-unit></body></file></xliff>\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XliffRefuses,
    testing::Values(
        UnsafeCase{"EntityExpansion", entityBomb()},
        UnsafeCase{"ExternalEntity",
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [<!ENTITY x SYSTEM "
                   "\"file:///etc/passwd\">]>\n<xliff version=\"1.2\"><file "
                   "target-language=\"cs\"><body><trans-unit id=\"1\" approved=\"yes\">"
                   "<source>Open</source><target>&x;</target></trans-unit></body></file>"
                   "</xliff>\n",
                   0},
        UnsafeCase{"NotWellFormed", "<xliff version=\"1.2\"><file><body><trans-unit>"},
        UnsafeCase{"OtherDocument", "<?xml version=\"1.0\"?>\n<html><body/></html>\n"},
        UnsafeCase{"DeepGroups", "<xliff version=\"1.2\"><file target-language=\"cs\"><body>" +
                                     QByteArray("<group>").repeated(100) +
                                     QByteArray("</group>").repeated(100) +
                                     "</body></file></xliff>"}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
