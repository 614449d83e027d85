// The installer pins against a server that tries to slip a swapped file
// past them: dot segments (plain and percent-encoded) and repeated slashes
// in the address, redirects to and from pinned paths. The download really
// asks the loopback server, and the pins must be looked up by what it asked.

#include "Download.h"
#include "platform/EmulatedPlatform.h"
#include "platform/InstallerPins.h"

#include "TestHttpServer.h"
#include "TestPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Genuine = "#!/bin/sh\necho the genuine installer\n";
const QByteArray Swapped = "#!/bin/sh\necho a swapped installer\n";
const QByteArray PinnedPath = "/data/crv/crvsetup.exe";

struct BypassCase
{
    const char *name;
    // appended to the server's address; the download asks for it
    const char16_t *url;
    // the installer's own path, when the download knows it
    const char16_t *pinPath;
    // routes of the server: path, and what it answers there
    QList<QPair<QByteArray, Route>> routes;
    // the path the server must have been asked for first
    QByteArray requested;
    bool trusted;
    friend void PrintTo(const BypassCase &c, std::ostream *os) { *os << c.name; }
};

class PinBypassTest : public testing::TestWithParam<BypassCase>
{
protected:
    void SetUp() override
    {
        corvane::SetPlatform(
            std::make_unique<corvane::EmulatedPlatform>(dir.filePath(u"machine"_s)));
        pinFile = dir.filePath(u"installers.sha256"_s);
        QFile pins(pinFile);
        ASSERT_TRUE(pins.open(QIODevice::WriteOnly));
        pins.write(QCryptographicHash::hash(Genuine, QCryptographicHash::Sha256).toHex() + "  " +
                   PinnedPath + '\n');
        pins.close();
        corvane::SetInstallerPinFile(pinFile);
    }
    void TearDown() override
    {
        corvane::SetInstallerPinFile(QString());
        corvane::SetPlatform(nullptr);
    }

    QuickRetries quick;
    QTemporaryDir dir;
    QString pinFile;
    TestHttpServer server;
};

TEST_P(PinBypassTest, NoAddressReachesThePinnedFileWithoutItsPin)
{
    const BypassCase &c = GetParam();
    for (const auto &[path, route] : c.routes)
        server.Add(path, route);
    const QString target = dir.filePath(u"crvsetup.exe"_s);
    corvane::TDownload download;
    download.SetUrl(server.Base() + QString::fromUtf16(c.url));
    download.SetFileName(target);
    download.SetPinPath(QString::fromUtf16(c.pinPath));

    QString refusal;
    try {
        download.Execute();
    } catch (const corvane::Exception &error) {
        refusal = error.Message();
    }

    ASSERT_FALSE(server.Requests().isEmpty());
    EXPECT_EQ(server.Requests().first().path, c.requested);
    if (c.trusted) {
        EXPECT_EQ(refusal, QString());
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), Genuine);
    } else {
        EXPECT_TRUE(refusal.startsWith(u"The downloaded file "_s + target +
                                       u" is not trusted: its SHA-256 checksum "_s))
            << qPrintable(refusal);
        EXPECT_FALSE(QFile::exists(target));
    }
    EXPECT_FALSE(QFile::exists(target + u".part"_s));
}

const BypassCase bypassCases[] = {
    {"GenuineFileIsTrusted",
     u"/data/crv/crvsetup.exe",
     u"",
     {{PinnedPath, {.body = Genuine}}},
     PinnedPath,
     true},
    {"DotSegmentsInTheBase",
     u"/x/../data/crv/crvsetup.exe",
     u"",
     {{PinnedPath, {.body = Swapped}}},
     PinnedPath,
     false},
    {"PercentEncodedDotSegments",
     u"/x/%2e%2e/data/crv/crvsetup.exe",
     u"",
     {{PinnedPath, {.body = Swapped}}},
     PinnedPath,
     false},
    {"MixedEncodedDotSegments",
     u"/x/y/.%2E/%2E%2e/data/./crv/crvsetup.exe",
     u"",
     {{PinnedPath, {.body = Swapped}}},
     PinnedPath,
     false},
    {"RepeatedSlashes",
     u"/data//crv///crvsetup.exe",
     u"",
     {{"/data//crv///crvsetup.exe", {.body = Swapped}}},
     "/data//crv///crvsetup.exe",
     false},
    {"RedirectFromThePinnedPathElsewhere",
     u"/data/crv/crvsetup.exe",
     u"/data/crv/crvsetup.exe",
     {{PinnedPath, {.status = 302, .location = "/elsewhere/setup.exe"}},
      {"/elsewhere/setup.exe", {.body = Swapped}}},
     PinnedPath,
     false},
    {"RedirectFromAnUnpinnedPathToThePinnedOne",
     u"/innocent/setup.exe",
     u"/innocent/setup.exe",
     {{"/innocent/setup.exe", {.status = 301, .location = "/x/../data/crv/crvsetup.exe"}},
      {PinnedPath, {.body = Swapped}}},
     "/innocent/setup.exe",
     false},
    {"MirrorWithAPathPrefixKeepsThePinOfTheInstaller",
     u"/mirror/data/crv/crvsetup.exe",
     u"/data/crv/crvsetup.exe",
     {{"/mirror/data/crv/crvsetup.exe", {.body = Swapped}}},
     "/mirror/data/crv/crvsetup.exe",
     false},
};

INSTANTIATE_TEST_SUITE_P(Addresses, PinBypassTest, testing::ValuesIn(bypassCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Paths that servers read in different ways are not asked for at all.
TEST(AmbiguousAddress, IsRefusedWithoutARequest)
{
    QuickRetries quick;
    TestHttpServer server;
    QTemporaryDir dir;
    for (const char16_t *path : {u"/x/..%2fdata/crv/crvsetup.exe", u"/x/..%5cdata/crv/crvsetup.exe",
                                 u"/data/crv/crvsetup.exe%00.txt"}) {
        const QString url = server.Base() + QString::fromUtf16(path);
        EXPECT_THROW(corvane::HttpDownloadToFile(url, dir.filePath(u"x"_s), {}, nullptr),
                     corvane::Exception)
            << qPrintable(url);
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

} // namespace
