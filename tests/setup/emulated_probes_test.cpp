/*
 * Tests the probes of the emulated machine, which answers Windows questions from a profile folder
 * holding machine.ini and a registry tree of folders under registry/HKLM. Table-driven suites feed
 * it ini texts, registry paths and locales and compare what it answers. Other tests check the
 * problems that ReadMachineIni reports, where the profile and download servers come from, and how
 * command-line servers stand above the environment's. Tests that install the machine as the
 * current platform set it back to nullptr before they end.
 */
#include "platform/DownloadBase.h"
#include "platform/EmulatedPlatform.h"

#include "TestPrinters.h"
#include "fce_import_so.h"
#include "platform/LocaleInfo.h"
#include "platform/MachineIni.h"
#include "platform/MachineProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

using namespace Qt::StringLiterals;
using corvane::EmulatedPlatform;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    // Remembers whether the variable was set and its old value before overwriting it.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // Tells a variable that was unset apart from one that was set to an empty value, so each
        // is restored as it was.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Creates any missing parent folders first. The ASSERT only leaves this helper, so the calling
// test goes on after a failed open.
void WriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// An EmulatedPlatform given a folder that does not exist creates a default profile there: Windows
// 7, WOW64, online and none of the three runtime keys.
TEST(EmulatedMachine, NewProfileIsAWindows7MachineWithNothingInstalled)
{
    QTemporaryDir dir;
    const QString profile = dir.filePath(u"machine"_s);
    EmulatedPlatform machine(profile);

    EXPECT_TRUE(QFileInfo(profile + u"/machine.ini"_s).isFile());
    EXPECT_TRUE(QFileInfo(profile + u"/registry/HKLM"_s).isDir());
    EXPECT_EQ(corvane::WindowsName(machine.GetWindowsVersion()), u"Windows 7"_s);
    EXPECT_TRUE(machine.IsWow64());
    EXPECT_TRUE(machine.IsInternetConnected());
    // With no admin entry, the administrator answer follows the process's effective user, so it is
    // true only when run as root.
    EXPECT_EQ(machine.IsAdministrator(), geteuid() == 0);
    EXPECT_FALSE(machine.RegistryKeyExists(corvane::NetFramework4Key.toString()));
    EXPECT_FALSE(machine.RegistryKeyExists(corvane::NativeClientKey.toString()));
    EXPECT_FALSE(machine.RegistryKeyExists(corvane::LocalDbKey.toString()));

    const QString temp = machine.GetTempFolder();
    // The temp folder comes back with a trailing slash, so callers can append a file name
    // directly.
    EXPECT_TRUE(temp.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(temp).isDir());
    EXPECT_EQ(QDir(temp).absolutePath(), QDir(profile + u"/temp"_s).absolutePath());
}

// A default-constructed EmulatedPlatform takes its profile folder from the environment, and the
// global probe functions reach it once it is installed.
TEST(EmulatedMachine, ProfileComesFromTheEnvironmentAndReachesTheProbes)
{
    QTemporaryDir dir;
    const ScopedEnv env(corvane::MachineProfileVariable, dir.path().toUtf8());
    // Platform 2, version 6.2 makes the machine report Windows 8 instead of the default Windows 7.
    WriteFile(dir.filePath(u"machine.ini"_s), "[windows]\nplatform=2\nmajor=6\nminor=2\n");
    QDir().mkpath(dir.filePath(u"registry/HKLM/SOFTWARE/Microsoft/SQLNCLI11"_s));

    corvane::SetPlatform(std::make_unique<EmulatedPlatform>());
    EXPECT_EQ(GetWindowsName(), u"Windows 8"_s);
    EXPECT_TRUE(RegistryKeyExists(corvane::NativeClientKey.toString()));
    EXPECT_TRUE(GetTempFolder().startsWith(QDir(dir.path()).absolutePath() + u'/'));
    // Puts the native backend back so later tests do not see this machine.
    corvane::SetPlatform(nullptr);
}

// One machine.ini text with the Windows name and the three flags the probes must report for it.
struct MachineCase
{
    const char *name;
    const char *ini;
    const char16_t *windowsName;
    bool wow64, administrator, online;
};

// A failing row is printed by its name.
void PrintTo(const MachineCase &c, std::ostream *os)
{
    *os << c.name;
}

class MachineIniTest : public testing::TestWithParam<MachineCase>
{
};

TEST_P(MachineIniTest, ProbesAnswerWhatTheProfileSays)
{
    const MachineCase &c = GetParam();
    QTemporaryDir dir;
    WriteFile(dir.filePath(u"machine.ini"_s), c.ini);
    EmulatedPlatform machine(dir.path());
    EXPECT_EQ(corvane::WindowsName(machine.GetWindowsVersion()), QString::fromUtf16(c.windowsName));
    EXPECT_EQ(machine.IsWow64(), c.wow64);
    EXPECT_EQ(machine.IsAdministrator(), c.administrator);
    EXPECT_EQ(machine.IsInternetConnected(), c.online);
}

// Rows show that a missing key keeps its default (platform 2, version 6.1, WOW64 and online true),
// that 1, yes, on and true in any case and with spaces mean true while 0, no and off mean false,
// and that unreadable values such as maybe or x are ignored.
const MachineCase machineCases[] = {
    {"Windows7x64Admin", "[windows]\nplatform=2\nmajor=6\nminor=1\nwow64=true\nadmin=true\n",
     u"Windows 7", true, true, true},
    {"XpX86OfflineUser",
     "[windows]\nplatform=2\nmajor=5\nminor=1\nwow64=false\nadmin=false\nonline=false\n",
     u"Windows XP", false, false, false},
    {"Windows81IsUnknown", "[windows]\nplatform=2\nmajor=6\nminor=3\nadmin=false\n", u"?", true,
     false, true},
    {"Windows10IsUnknown", "[windows]\nplatform=2\nmajor=10\nminor=0\nadmin=1\n", u"?", true, true,
     true},
    {"Windows98", "[windows]\nplatform=1\nmajor=4\nminor=10\nadmin=true\nwow64=0\n", u"98", false,
     true, true},
    {"NoMeansFalse", "[windows]\nwow64=no\nadmin=No\nonline=NO\n", u"Windows 7", false, false,
     false},
    {"OffMeansFalse", "[windows]\nwow64=off\nadmin=OFF\nonline= Off \n", u"Windows 7", false, false,
     false},
    {"YesAndOnMeanTrue", "[windows]\nwow64=Yes\nadmin=on\nonline=TRUE\n", u"Windows 7", true, true,
     true},
    {"SectionAndKeysInAnyLetterCase", "[Windows]\nMajor=6\nMINOR=0\nWow64=false\nAdmin=1\n",
     u"Windows Vista", false, true, true},
    {"UnknownValuesKeepTheDefaults", "[windows]\nwow64=maybe\nadmin=yes\nonline=perhaps\nminor=x\n",
     u"Windows 7", true, true, true},
};

// The row's name becomes the test name, so every name here has to be a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Profiles, MachineIniTest, testing::ValuesIn(machineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// What the log is told about a machine.ini.
struct IniProblemCase
{
    const char *name;
    const char *ini;
    QStringList problems;
};

// A failing row is printed by its name.
void PrintTo(const IniProblemCase &c, std::ostream *os)
{
    *os << c.name;
}

class MachineIniProblemTest : public testing::TestWithParam<IniProblemCase>
{
};

// ReadMachineIni appends one line per problem to the list, and a file with no problems leaves the
// list empty.
TEST_P(MachineIniProblemTest, EveryValueOrKeyThatIsNotUsedIsReported)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(u"machine.ini"_s), GetParam().ini);
    QStringList problems;
    corvane::ReadMachineIni(dir.filePath(u"machine.ini"_s), problems);
    EXPECT_EQ(problems, GetParam().problems);
}

// The wording differs by key: for admin the default is used, while online names true. Keys outside
// [windows] are reported with their group path, machine/admin before online, which is not the
// order of the file.
const IniProblemCase iniProblemCases[] = {
    {"CleanFile", "; comment\n[windows]\nplatform=2\nmajor=6\nminor=1\nwow64=1\nonline=yes\n", {}},
    {"ValuesThatAreNeitherTrueNorFalse",
     "[windows]\nadmin=maybe\nonline=sometimes\n",
     {u"admin=maybe is neither true nor false; the default is used"_s,
      u"online=sometimes is neither true nor false; true is used"_s}},
    {"NumberThatIsNone", "[windows]\nmajor=six\n", {u"major=six is not a number; 6 is used"_s}},
    {"KeysOutsideTheSection",
     "online=no\n[machine]\nadmin=true\n",
     {u"machine/admin is outside the [windows] section and is ignored"_s,
      u"online is outside the [windows] section and is ignored"_s}},
    {"UnknownKey",
     "[windows]\nonlien=false\n",
     {u"the key windows/onlien is unknown and ignored"_s}},
};

INSTANTIATE_TEST_SUITE_P(Files, MachineIniProblemTest, testing::ValuesIn(iniProblemCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A registry path in backslash form and whether the emulated machine should report it as an
// existing key.
struct KeyCase
{
    const char *name;
    const char16_t *path;
    bool exists;
};

// A failing row is printed by its name.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class RegistryTest : public testing::TestWithParam<KeyCase>
{
};

// The fixture tree has a deep LocalDB key, an empty key, a plain file where a key could be, and a
// folder beside the registry tree that a path must not reach.
TEST_P(RegistryTest, KeyExistsWhenItsFolderExists)
{
    QTemporaryDir dir;
    const QString hklm = dir.filePath(u"registry/HKLM/"_s);
    QDir().mkpath(hklm +
                  u"SOFTWARE/Microsoft/Microsoft SQL Server Local DB/Installed Versions/11.0"_s);
    QDir().mkpath(hklm + u"SOFTWARE/Empty"_s);
    WriteFile(hklm + u"SOFTWARE/NotAKey"_s, "a file, not a key");
    QDir().mkpath(dir.filePath(u"outside"_s));
    EmulatedPlatform machine(dir.path());
    EXPECT_EQ(machine.RegistryKeyExists(QString::fromUtf16(GetParam().path)), GetParam().exists);
}

// Rows show that a parent or empty key exists, that letter case and a trailing backslash are
// ignored, and that a file, a .. path out of the tree or a forward slash never match.
const KeyCase keyCases[] = {
    {"FullPath", u"SOFTWARE\\Microsoft\\Microsoft SQL Server Local DB\\Installed Versions\\11.0",
     true},
    {"ParentKey", u"SOFTWARE\\Microsoft", true},
    {"EmptyKey", u"SOFTWARE\\Empty", true},
    {"LetterCaseIgnored", u"software\\MICROSOFT\\microsoft sql server local db", true},
    {"TrailingBackslash", u"SOFTWARE\\Empty\\", true},
    {"MissingKey", u"SOFTWARE\\Microsoft\\SQLNCLI11", false},
    {"MissingLeaf", u"SOFTWARE\\Empty\\v4", false},
    {"FileIsNoKey", u"SOFTWARE\\NotAKey", false},
    {"NoEscapeFromTheTree", u"..\\..\\outside", false},
    {"SlashIsPartOfAName", u"SOFTWARE/Microsoft", false},
};

INSTANTIATE_TEST_SUITE_P(Keys, RegistryTest, testing::ValuesIn(keyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A locale name, a raw info type number and the bytes LocaleInfo must give for that pair.
struct LocaleCase
{
    const char *name;
    const char16_t *locale;
    int type;
    QByteArray expected;
};

// A failing row is printed by its name.
void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

class LocaleInfoTest : public testing::TestWithParam<LocaleCase>
{
};

TEST_P(LocaleInfoTest, AnswersLikeTheSystemLocale)
{
    const LocaleCase &c = GetParam();
    EXPECT_EQ(corvane::LocaleInfo(QLocale(QString::fromUtf16(c.locale)), c.type), c.expected);
}

// The C locale yields no language, and an info type that LocaleInfo does not handle yields empty
// bytes.
const LocaleCase localeCases[] = {
    {"CzechLanguage", u"cs_CZ", 89, "cs"},  {"EnglishLanguage", u"en_US", 89, "en"},
    {"GermanLanguage", u"de_AT", 89, "de"}, {"CLocaleNamesNoLanguage", u"C", 89, ""},
    {"Country", u"cs_CZ", 90, "CZ"},        {"EnglishLanguageName", u"cs_CZ", 0x1001, "Czech"},
    {"UnknownType", u"cs_CZ", 12345, ""},
};

INSTANTIATE_TEST_SUITE_P(Locales, LocaleInfoTest, testing::ValuesIn(localeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The emulated machine's locale answers come from the process's system locale, not from the
// profile.
TEST(EmulatedMachine, LocaleIsTheProcessLocale)
{
    QTemporaryDir dir;
    EmulatedPlatform machine(dir.path());
    EXPECT_EQ(machine.GetSystemLocaleInfo(89), corvane::LocaleInfo(QLocale::system(), 89));
}

TEST(EmulatedMachine, DownloadBaseIsConfigurable)
{
    QTemporaryDir dir;
    EmulatedPlatform machine(dir.path());
    {
        // A trailing slash on the configured base is dropped.
        const ScopedEnv env("CORVANE_DOWNLOAD_BASE", "http://example.test:9000/");
        EXPECT_EQ(machine.DownloadBase(), u"http://example.test:9000"_s);
    }
    // The variable is set to an empty value rather than removed, and the built-in local address is
    // used all the same.
    const ScopedEnv none("CORVANE_DOWNLOAD_BASE", QByteArray());
    EXPECT_EQ(machine.DownloadBase(), u"http://127.0.0.1:8471"_s);
}

TEST(EmulatedMachine, SeveralDownloadServersAreTriedInTheirOrder)
{
    QTemporaryDir dir;
    EmulatedPlatform machine(dir.path());
    // The variable may hold several servers separated by any whitespace. Each is trimmed and its
    // trailing slashes are dropped, even a double one.
    const ScopedEnv env("CORVANE_DOWNLOAD_BASE", " http://one.test/ \thttp://two.test:81/pub//\n");
    EXPECT_EQ(machine.DownloadBases(),
              (QStringList{u"http://one.test"_s, u"http://two.test:81/pub"_s}));
    // The command line's servers stand above the environment's.
    corvane::SetDownloadBases({u"http://three.test"_s});
    EXPECT_EQ(machine.DownloadBases(), QStringList{u"http://three.test"_s});
    // An empty command-line list brings back the environment's servers, and DownloadBase gives the
    // first of them.
    corvane::SetDownloadBases({});
    EXPECT_EQ(machine.DownloadBase(), u"http://one.test"_s);
}

} // namespace
