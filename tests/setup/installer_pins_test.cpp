/*
 * Checks whether a downloaded installer may run against a pin file of SHA-256 lines. Each test
 * writes a throwaway installer into a temporary folder, usually with a pin file beside it, and
 * asks CheckInstaller for a verdict: an empty string lets the installer run, and any other text is
 * the refusal shown to the user. The parameter tables cover how pins match, malformed lines that
 * refuse every installer and are logged, pin files that are not small regular files, and how
 * download addresses are reduced to the pinned path. Two plain tests call InstallerPins::Load
 * directly.
 */
#include "platform/InstallerPins.h"

#include "FakePlatform.h"
#include "LogCapture.h"
#include "TestPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// The installer's bytes. Good is their digest, so a pin of %good matches it and a pin of %other
// never does.
const QByteArray Installer = "#!/bin/sh\necho the installer\n";
// The path of this address, /data/crv/crvsetup.exe, is the name the pin rows use, so the rows can
// only match through that path.
const QString Url = u"http://127.0.0.1:8471/data/crv/crvsetup.exe"_s;

QByteArray Sha256(const QByteArray &data)
{
    // Gives lowercase hex, 64 digits. That is the form a pin line carries, though UpperCaseDigits
    // shows that upper-case digits match too.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

const QByteArray Good = Sha256(Installer);
const QByteArray Other = Sha256("something else");

// A pin file (none when null), the platform's own verdict, and the reason
// expected, with %file, %pins, %actual and %expected standing for the
// installer's path, the pin file's path and the two checksums.
struct PinCase
{
    const char *name;
    const char *pins;
    // When non-null, FakePlatform refuses the installer with this text.
    const char16_t *platformRefusal;
    // An empty expectation means the installer may run.
    const char16_t *expected;
};

// A failing row is printed by its name.
void PrintTo(const PinCase &c, std::ostream *os)
{
    *os << c.name;
}

// Gives each test its own temporary folder and pin file name. SetUp registers the name before the
// test body runs, so a test may write the file later or never write it (NoPinFile).
class PinFileFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        pinFile = dir.filePath(u"installers.sha256"_s);
        corvane::SetInstallerPinFile(pinFile);
    }
    // Clears the setting so that no later test reads a pin path inside a folder that QTemporaryDir
    // is about to delete.
    void TearDown() override { corvane::SetInstallerPinFile(QString()); }

    QTemporaryDir dir;
    QString pinFile;
};

class PinTest : public PinFileFixture, public testing::WithParamInterface<PinCase>
{
};

// Each placeholder becomes a 64-digit checksum, so "%good  /x" turns into Good followed by two
// spaces and /x. The replacements are case sensitive, so %good and %GOOD never clash.
QByteArray Substituted(QByteArray text)
{
    return text.replace("%good", Good).replace("%GOOD", Good.toUpper()).replace("%other", Other);
}

TEST_P(PinTest, DecidesWhetherTheInstallerMayRun)
{
    const PinCase &c = GetParam();
    // A null pins field leaves no pin file at all under the registered name.
    if (c.pins) {
        QFile file(pinFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Substituted(c.pins));
    }
    const QString installer = dir.filePath(u"crvsetup.exe"_s);
    // The installer is closed before the check so that its digest covers every byte written.
    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Installer);
    file.close();
    corvane::FakePlatform platform;
    if (c.platformRefusal)
        platform.SetInstallerRefusal(installer, QString::fromUtf16(c.platformRefusal));

    QString expected = QString::fromUtf16(c.expected);
    // %file uses native separators because the verdict does. %actual is always Good, since the
    // installer never changes, and %expected is Other, the only wrong pin the rows use.
    expected.replace(u"%file"_s, QDir::toNativeSeparators(installer))
        .replace(u"%pins"_s, pinFile)
        .replace(u"%actual"_s, QString::fromLatin1(Good))
        .replace(u"%expected"_s, QString::fromLatin1(Other));
    EXPECT_EQ(corvane::CheckInstaller(platform, {Url}, installer), expected);
}

// Across the rows, CRLF endings, comment and blank lines, the "*" marker and a "./" or missing
// leading slash all still match. A pin naming another path, or the same path in another case,
// leaves the installer unpinned and allowed. When both the pin and the platform refuse, the pin's
// reason is the one reported.
const PinCase pinCases[] = {
    {"NoPinFile", nullptr, nullptr, u""},
    {"MatchingPin", "%good  /data/crv/crvsetup.exe\n", nullptr, u""},
    {"MatchingPinInAnotherSpelling",
     "# demo installers\r\n\r\n%other  data/sqllocaldb/32bit/sqllocaldb.msi\r\n"
     "%good *./data/crv/crvsetup.exe\r\n",
     nullptr, u""},
    {"UpperCaseDigits", "%GOOD  /data/crv/crvsetup.exe\n", nullptr, u""},
    {"DifferentPin", "%other  /data/crv/crvsetup.exe\n", nullptr,
     u"The downloaded file %file is not trusted: its SHA-256 checksum %actual differs from "
     u"%expected, the one %pins names for /data/crv/crvsetup.exe"},
    {"FileNotNamed", "%other  /data/crv/other.exe\n", nullptr, u""},
    {"PathsAreCaseSensitive", "%other  /data/CRV/crvsetup.exe\n", nullptr, u""},
    {"MalformedLine", "%good  /data/crv/crvsetup.exe\nnot a checksum\n", nullptr,
     u"The downloaded file %file is not trusted: line 2 of the pin file %pins is not a SHA-256 "
     u"checksum line"},
    {"ShortDigest", "abc123  /data/crv/crvsetup.exe\n", nullptr,
     u"The downloaded file %file is not trusted: line 1 of the pin file %pins is not a SHA-256 "
     u"checksum line"},
    {"PlatformRefuses", nullptr, u"it carries no valid signature",
     u"The downloaded file %file is not trusted: it carries no valid signature"},
    {"PinIsAskedBeforeThePlatform", "%other  /data/crv/crvsetup.exe\n", u"unsigned",
     u"The downloaded file %file is not trusted: its SHA-256 checksum %actual differs from "
     u"%expected, the one %pins names for /data/crv/crvsetup.exe"},
};

// The generator uses each row's name as the test name, so every name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(PinFiles, PinTest, testing::ValuesIn(pinCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A line that is almost a checksum line pins nothing as it stands: the whole
// file is refused, and the log shows the line as it is.
struct MalformedCase
{
    const char *name;
    QByteArray line; // %good, %other: checksums
    // This text must appear in the captured log once %good and %other are substituted. The rows
    // show bytes such as tab, NUL and CR written as \x09, \x00 and \x0d.
    const char *shown;
    friend void PrintTo(const MalformedCase &c, std::ostream *os) { *os << c.name; }
};

class MalformedLineTest : public PinFileFixture, public testing::WithParamInterface<MalformedCase>
{
};

TEST_P(MalformedLineTest, RefusesEveryInstallerAndNamesTheLine)
{
    const MalformedCase &c = GetParam();
    QFile file(pinFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Substituted("%good  /data/crv/crvsetup.exe\n" + c.line + "\n"));
    file.close();
    const QString installer = dir.filePath(u"crvsetup.exe"_s);
    QFile written(installer);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(Installer);
    written.close();
    corvane::FakePlatform platform;

    // Capture starts before the call so that the warning naming the line is collected.
    LogCapture log;
    EXPECT_EQ(corvane::CheckInstaller(platform, {Url}, installer),
              u"The downloaded file "_s + QDir::toNativeSeparators(installer) +
                  u" is not trusted: line 2 of the pin file "_s + pinFile +
                  u" is not a SHA-256 checksum line"_s);
    EXPECT_TRUE(log.Contains(QString::fromLatin1(Substituted(c.shown))))
        << qPrintable(log.Warnings().join(u'\n'));
}

// NulAfterTheName passes an explicit length so the embedded NUL stays in the bytes.
// SameNameTwoChecksums gives the first line's path a second checksum; the missing leading slash
// still names the same path, as MatchingPinInAnotherSpelling shows.
const MalformedCase malformedCases[] = {
    {"TrailingSpace", "%other  /data/other.exe ", "\"%other  /data/other.exe \""},
    {"TrailingTab", "%other  /data/other.exe\t", "\"%other  /data/other.exe\\x09\""},
    {"NulAfterTheName",
     QByteArray("%other  /data/other.exe\0.txt", sizeof("%other  /data/other.exe\0.txt") - 1),
     "\"%other  /data/other.exe\\x00.txt\""},
    {"CarriageReturnInside", "%other  /data/other\r.exe", "/data/other\\x0d.exe"},
    {"LeadingSpace", " %other  /data/other.exe", "\" %other"},
    {"DotSegment", "%other  /data/../data/other.exe", "/data/../data/other.exe"},
    {"EmptySegment", "%other  /data//other.exe", "/data//other.exe"},
    {"NameNotUtf8", "%other  /data/\xff.exe", "/data/\\xff.exe"},
    {"NoName", "%other  ", "\"%other  \""},
    {"OneSpaceOnly", "%other /data/other.exe", "\"%other /data/other.exe\""},
    {"SameNameTwoChecksums", "%other  data/crv/crvsetup.exe", "data/crv/crvsetup.exe"},
};

INSTANTIATE_TEST_SUITE_P(Lines, MalformedLineTest, testing::ValuesIn(malformedCases),
                         [](const auto &info) { return std::string(info.param.name); });

#ifdef Q_OS_UNIX
// What stands under the pin file's name when it is not a small regular file.
struct FileKindCase
{
    const char *name;
    // Creates the object at the given path. A false return fails the test before the check runs.
    std::function<bool(const QString &path)> make;
    const char16_t *reason;
    friend void PrintTo(const FileKindCase &c, std::ostream *os) { *os << c.name; }
};

class PinFileKindTest : public PinFileFixture, public testing::WithParamInterface<FileKindCase>
{
};

TEST_P(PinFileKindTest, IsRefusedWithoutHanging)
{
    const FileKindCase &c = GetParam();
    ASSERT_TRUE(c.make(pinFile));
    const QString installer = dir.filePath(u"crvsetup.exe"_s);
    QFile written(installer);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(Installer);
    written.close();
    corvane::FakePlatform platform;
    // A FIFO with no writer blocks on open, and /dev/zero never ends. Staying under 2000 ms shows
    // the file kind is refused without reading either one.
    QElapsedTimer clock;
    clock.start();

    const QString verdict = corvane::CheckInstaller(platform, {Url}, installer);

    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(verdict, u"The downloaded file "_s + QDir::toNativeSeparators(installer) +
                           u" is not trusted: the pin file "_s + pinFile + u" cannot be read: "_s +
                           QString::fromUtf16(c.reason));
}

// A link to a device counts as not a regular file. TooLarge writes MaxFileSize bytes plus a
// newline, one byte past the limit.
const FileKindCase fileKindCases[] = {
    {"Fifo",
     [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
     u"it is not a regular file"},
    {"LinkToDevZero", [](const QString &path) { return QFile::link(u"/dev/zero"_s, path); },
     u"it is not a regular file"},
    {"Folder", [](const QString &path) { return QDir().mkdir(path); }, u"it is not a regular file"},
    {"TooLarge",
     [](const QString &path) {
         QFile file(path);
         return file.open(QIODevice::WriteOnly) &&
                file.write(QByteArray(corvane::InstallerPins::MaxFileSize, '#')) ==
                    corvane::InstallerPins::MaxFileSize &&
                file.write("\n") == 1;
     },
     u"it is larger than 1048576 bytes"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PinFileKindTest, testing::ValuesIn(fileKindCases),
                         [](const auto &info) { return std::string(info.param.name); });
#endif

// Load reads through a symbolic link to a regular file. An empty Error means the file loaded, and
// Pin returns the checksum named for a path.
TEST(InstallerPins, ALinkToAPinFileIsFollowed)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"pins"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Good + "  /data/crv/crvsetup.exe\n");
    file.close();
    ASSERT_TRUE(QFile::link(file.fileName(), dir.filePath(u"link"_s)));
    const corvane::InstallerPins pins = corvane::InstallerPins::Load(dir.filePath(u"link"_s));
    EXPECT_EQ(pins.Error(), QString());
    EXPECT_EQ(pins.Pin(u"/data/crv/crvsetup.exe"_s), Good);
}

// The addresses a download asked (redirects included) and the installer's
// own path: every one the pin file names must match.
struct SourceCase
{
    const char *name;
    QStringList sources;
    friend void PrintTo(const SourceCase &c, std::ostream *os) { *os << c.name; }
};

class PinSourceTest : public PinFileFixture, public testing::WithParamInterface<SourceCase>
{
};

// The pin is Other, so any source that reaches /data/crv/crvsetup.exe ends in a checksum mismatch.
// A verdict starting that way proves the path was reached. The fourth argument is the name the
// verdict shows in place of download.part.
TEST_P(PinSourceTest, ReachesThePinOfThePath)
{
    QFile file(pinFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Other + "  /data/crv/crvsetup.exe\n");
    file.close();
    const QString installer = dir.filePath(u"download.part"_s);
    QFile written(installer);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(Installer);
    written.close();
    corvane::FakePlatform platform;

    const QString verdict = corvane::CheckInstaller(platform, GetParam().sources, installer,
                                                    dir.filePath(u"crvsetup.exe"_s));
    EXPECT_TRUE(verdict.startsWith(u"The downloaded file "_s + dir.filePath(u"crvsetup.exe"_s) +
                                   u" is not trusted: its SHA-256 checksum"_s))
        << qPrintable(verdict);
}

// Percent-encoded dots and letters are decoded, dot segments resolved and repeated slashes
// collapsed before matching. The redirect rows show that every source is checked, a plain path
// among them included, and not just the first.
const SourceCase sourceCases[] = {
    {"DotSegments", {u"http://h/x/../data/crv/crvsetup.exe"_s}},
    {"PercentEncodedDotSegments", {u"http://h/x/%2E%2e/data/crv/crvsetup.exe"_s}},
    {"PercentEncodedLetters", {u"http://h/data/crv/crvsetup%2Eexe"_s}},
    {"RepeatedSlashes", {u"http://h//data///crv/crvsetup.exe"_s}},
    {"RedirectTarget", {u"http://h/innocent.exe"_s, u"http://h/data/crv/crvsetup.exe"_s}},
    {"InstallerPathBeforeARedirect", {u"/data/crv/crvsetup.exe"_s, u"http://h/cdn/1234"_s}},
};

INSTANTIATE_TEST_SUITE_P(Sources, PinSourceTest, testing::ValuesIn(sourceCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(InstallerPins, EscapedNamesAreReadAsSha256sumWritesThem)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"pins"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A leading backslash marks the name as escaped, as sha256sum writes it. The two backslashes
    // in the file then read back as one, so the pin is found under /data/back\slash.exe.
    file.write("\\" + Good + "  /data/back\\\\slash.exe\n");
    file.close();
    const corvane::InstallerPins pins = corvane::InstallerPins::Load(file.fileName());
    EXPECT_EQ(pins.Error(), QString());
    EXPECT_EQ(pins.Pin(u"/data/back\\slash.exe"_s), Good);
}

} // namespace
