// Real gettext catalogs of the programs on this machine, nobody here wrote
// them: turned back into .po files with msgunfmt, imported into a language
// through a resource-string translator, saved, read back by a fresh engine,
// they answer Qt's translate() exactly as gettext answers from the original
// .mo, for every translated message, context and count 0 to 200.

#include "CatalogWorld.h"
#include "TestPrinters.h"
#include <wordmill/format/PoCatalog_p.h>
#include <wordmill/text/PluralForms.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cinttypes>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <libintl.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

struct Catalog
{
    const char *Code;
    const char *Domain;
};

void PrintTo(const Catalog &c, std::ostream *os)
{
    *os << c.Code << '/' << c.Domain;
}

using catalog_world::World;

// A C format's <inttypes.h> macro ("%<PRIdMAX>") as msgfmt leaves it to
// the runtime and gettext resolves it on this machine ("%ld").
QString resolved(QString text)
{
#define WM_PRI(kind) {u"<PRI" #kind ">"_s, QStringLiteral(PRI##kind)}
#define WM_PRI_SIZES(c) WM_PRI(c##8), WM_PRI(c##16), WM_PRI(c##32), WM_PRI(c##64), \
    WM_PRI(c##MAX), WM_PRI(c##PTR), WM_PRI(c##LEAST8), WM_PRI(c##LEAST16), \
    WM_PRI(c##LEAST32), WM_PRI(c##LEAST64), WM_PRI(c##FAST8), WM_PRI(c##FAST16), \
    WM_PRI(c##FAST32), WM_PRI(c##FAST64)
    static const std::pair<QString, QString> macros[] = {
        WM_PRI_SIZES(d), WM_PRI_SIZES(i), WM_PRI_SIZES(o),
        WM_PRI_SIZES(u), WM_PRI_SIZES(x), WM_PRI_SIZES(X)};
#undef WM_PRI_SIZES
#undef WM_PRI
    if (text.contains(u"<PRI"_s))
        for (const auto &[macro, value] : macros)
            text.replace(macro, value);
    return text;
}

QByteArray lookupKey(const TPoEntry &entry)
{
    return resolved((entry.HasContext ? entry.Context + QChar(0x04) : QString()) + entry.Id)
        .toUtf8();
}

class GettextCatalogParity : public testing::TestWithParam<Catalog>
{};

TEST_P(GettextCatalogParity, AnswersAsGettextFromTheMo)
{
    const QString code = QString::fromLatin1(GetParam().Code);
    const QString domain = QString::fromLatin1(GetParam().Domain);
    const QString mo = u"/usr/share/locale/%1/LC_MESSAGES/%2.mo"_s.arg(code, domain);
    const QString msgunfmt = QStandardPaths::findExecutable(u"msgunfmt"_s);
    if (!QFile::exists(mo) || msgunfmt.isEmpty())
        GTEST_SKIP() << qPrintable(mo) << " or msgunfmt (Debian package gettext) is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // gettext reads a copy, bound to a folder of this test's own
    const QString messages = dir.filePath(u"locale/"_s + code + u"/LC_MESSAGES"_s);
    ASSERT_TRUE(QDir().mkpath(messages));
    ASSERT_TRUE(QFile::copy(mo, messages + u'/' + domain + u".mo"_s));
    const QString po = dir.filePath(domain + u".po"_s);
    ASSERT_EQ(QProcess::execute(msgunfmt, {mo, u"-o"_s, po}), 0);
    const QString langsDir = dir.filePath(u"lang"_s) + u'/';
    ASSERT_TRUE(QDir().mkpath(langsDir));

    // Imported, the translator registering the catalog's texts, and saved.
    const catalog_world::Imported imported =
        catalog_world::ImportAndSave(langsDir, u"Programs"_s, po, langsDir + domain + u".lng"_s);
    ASSERT_EQ(imported.Code, code);

    // A fresh engine knows the texts as a program registers them: the
    // singular as the key, the singular and plural as the design forms.
    QFile file(po);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TPoCatalog catalog;
    QString error;
    ASSERT_TRUE(catalog.Read(QString::fromUtf8(file.readAll()), &error)) << qPrintable(error);
    World world(langsDir, u"Programs"_s);
    for (const TPoEntry &entry : std::as_const(catalog.Entries))
        if (!entry.IsHeader())
            world.translator->RegisterResourceString(
                entry.Context, QString(), entry.Id,
                entry.HasPlural ? JoinPluralForms({entry.Id, entry.IdPlural}) : entry.Id);
    ASSERT_EQ(catalog_world::LoadAndSwitch(world, code), imported.Name);

    // gettext itself, in this process, on the copy of the .mo
    ASSERT_NE(setlocale(LC_MESSAGES, "C.UTF-8"), nullptr);
    qputenv("LANGUAGE", code.toLatin1());
    const QByteArray domainName = domain.toUtf8();
    ASSERT_NE(bindtextdomain(domainName.constData(), dir.filePath(u"locale"_s).toUtf8().constData()),
              nullptr);
    bind_textdomain_codeset(domainName.constData(), "UTF-8");

    int compared = 0, plural = 0, systemDependent = 0, lookups = 0, differ = 0;
    for (const TPoEntry &entry : std::as_const(catalog.Entries)) {
        if (entry.IsHeader() || !entry.Translated() || entry.Fuzzy())
            continue;
        ++compared;
        plural += entry.HasPlural;
        const QByteArray key = lookupKey(entry);
        const QByteArray pluralKey = entry.HasPlural ? resolved(entry.IdPlural).toUtf8() : key;
        // the catalog's text, asked for as it stands; its macros compared
        // as gettext resolves them
        systemDependent += entry.Id.contains(u"<PRI"_s);
        const QByteArray context = entry.Context.toUtf8();
        const QByteArray source = entry.Id.toUtf8();
        bool same = true;
        for (int n = 0; n <= 200; ++n) {
            // Qt's translate fills %n of what it found; so is gettext's answer
            QString expected = QString::fromUtf8(dcngettext(
                domainName.constData(), key.constData(), pluralKey.constData(), n, LC_MESSAGES));
            FillCount(expected, n);
            const QString shown = resolved(
                QCoreApplication::translate(context.constData(), source.constData(), nullptr, n));
            ++lookups;
            if (shown != expected) {
                if (same && differ < 5)
                    ADD_FAILURE() << qPrintable(entry.Context) << " / " << qPrintable(entry.Id)
                                  << " n=" << n << ": " << qPrintable(shown) << " instead of "
                                  << qPrintable(expected);
                same = false;
            }
        }
        differ += !same;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GE(imported.Count, compared);
    EXPECT_GT(compared, 100);
    std::cout << code.toStdString() << '/' << domain.toStdString() << ": " << compared
              << " messages compared (" << plural << " with plural forms, " << systemDependent
              << " with <inttypes.h> macros), " << lookups
              << " lookups, " << differ << " differ\n";
}

INSTANTIATE_TEST_SUITE_P(Catalogs, GettextCatalogParity,
                         testing::Values(Catalog{"de", "coreutils"}, Catalog{"cs", "coreutils"},
                                         Catalog{"pl", "coreutils"}, Catalog{"ru", "coreutils"},
                                         Catalog{"ar", "glib20"}, Catalog{"ru", "glib20"},
                                         Catalog{"cs", "systemd"}, Catalog{"pl", "gtk20"},
                                         Catalog{"pl", "git"}, Catalog{"ru", "git"},
                                         Catalog{"cs", "gnupg2"}),
                         [](const auto &info) {
                             return std::string(info.param.Code) + '_' + info.param.Domain;
                         });

} // namespace
