#include "platform/InstallerPins.h"

#include "platform/BoundedFile.h"
#include "platform/Platform.h"
#include "platform/SetupLog.h"
#include "platform/UrlPath.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

constexpr qsizetype DigestDigits = 64;

QString &ConfiguredPinFile()
{
    static QString path;
    return path;
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("corvane::InstallerPins", text);
}

bool IsHexDigest(QByteArrayView digits)
{
    if (digits.size() != DigestDigits)
        return false;
    for (const char c : digits) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// The name as the URL path without its leading "/" or "./", so both
// spellings of a line match.
QString NameKey(QString name)
{
    if (name.startsWith(u"./"_s))
        name.remove(0, 2);
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    return name;
}

// sha256sum escapes a name holding a backslash or a line break and marks
// the line with a leading backslash.
bool Unescape(QByteArray &name)
{
    QByteArray plain;
    plain.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) != '\\') {
            plain.append(name.at(i));
            continue;
        }
        if (++i >= name.size())
            return false;
        if (name.at(i) == 'n')
            plain.append('\n');
        else if (name.at(i) == '\\')
            plain.append('\\');
        else
            return false;
    }
    name = plain;
    return true;
}

bool HasControlByte(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            return true;
    }
    return false;
}

// A name as a URL path can hold it and a download can ask for it: no blank
// at either end, no empty, "." or ".." segment. Anything else would pin a
// path that no request reaches, and so pin nothing.
bool IsPlainPath(const QString &key)
{
    if (key.isEmpty() || key != key.trimmed())
        return false;
    const QStringList segments = key.split(u'/');
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == u"."_s || segment == u".."_s)
            return false;
    }
    return true;
}

// "<digest>  <name>" or "<digest> *<name>", optionally behind a backslash,
// and nothing else.
bool ParseLine(QByteArray line, QByteArray &digest, QString &name)
{
    const bool escaped = line.startsWith('\\');
    if (escaped)
        line.remove(0, 1);
    if (line.size() < DigestDigits + 3 || line.at(DigestDigits) != ' ')
        return false;
    const char mode = line.at(DigestDigits + 1);
    if (mode != ' ' && mode != '*')
        return false;
    digest = line.left(DigestDigits);
    QByteArray file = line.mid(DigestDigits + 2);
    // Control characters are refused before unescaping: an escaped line
    // break is the only one a name may carry, and no URL path has one.
    if (!IsHexDigest(digest) || file.isEmpty() || HasControlByte(file) ||
        (escaped && !Unescape(file)) || HasControlByte(file))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    name = utf8.decode(file);
    if (utf8.hasError() || !IsPlainPath(NameKey(name)))
        return false;
    digest = digest.toLower();
    return true;
}

// A line as the log shows it, in quotes: printable ASCII as it is, every
// other byte as \xNN, so a NUL or a trailing blank can be seen.
QString Visible(QByteArrayView line)
{
    QString text(u'"');
    for (const char c : line) {
        if (uchar(c) >= 0x20 && uchar(c) < 0x7f)
            text.append(QChar::fromLatin1(c));
        else
            text.append(u"\\x%1"_s.arg(uint(uchar(c)), 2, 16, QChar(u'0')));
    }
    return text + u'"';
}

// The SHA-256 of the file as lower-case hex digits; empty with the reason in
// error when it cannot be read.
QByteArray FileDigest(const QString &path, QString &error)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        error = file.errorString();
        return QByteArray();
    }
    return hash.result().toHex();
}

} // namespace

InstallerPins InstallerPins::Load(const QString &path)
{
    InstallerPins pins;
    QByteArray content;
    QString error;
    switch (BoundedFile::ReadRegularFile(path, MaxFileSize, content, error)) {
    case BoundedFile::Missing:
        return pins;
    case BoundedFile::Refused:
        pins.m_error = Tr("the pin file %1 cannot be read: %2").arg(path, error);
        qCWarning(lcSetup, "%ls", qUtf16Printable(pins.m_error));
        return pins;
    case BoundedFile::Read:
        break;
    }
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        QByteArray digest;
        QString name;
        bool parsed = ParseLine(line, digest, name);
        const QString key = parsed ? NameKey(name) : QString();
        if (parsed && pins.m_pins.contains(key) && pins.m_pins.value(key) != digest)
            parsed = false;
        if (!parsed) {
            pins.m_error = Tr("line %1 of the pin file %2 is not a SHA-256 checksum line")
                               .arg(QString::number(i + 1), path);
            qCWarning(lcSetup, "%ls: %ls", qUtf16Printable(pins.m_error),
                      qUtf16Printable(Visible(lines.at(i))));
            pins.m_pins.clear();
            return pins;
        }
        pins.m_pins.insert(key, digest);
    }
    return pins;
}

QByteArray InstallerPins::Pin(const QString &urlPath) const
{
    return m_pins.value(NameKey(urlPath));
}

QString InstallerPinFile()
{
    const QString &configured = ConfiguredPinFile();
    if (!configured.isEmpty())
        return configured;
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"installers.sha256"_s);
}

void SetInstallerPinFile(const QString &path)
{
    ConfiguredPinFile() = path;
}

QString CheckInstaller(Platform &platform, const QStringList &sources, const QString &path,
                       const QString &shownPath)
{
    const QString pinFile = InstallerPinFile();
    const InstallerPins pins = InstallerPins::Load(pinFile);
    QString error;
    const QByteArray actual = FileDigest(path, error);

    QStringList keys;
    for (const QString &source : sources) {
        for (const QString &key : PinKeys(QUrl(source))) {
            if (!keys.contains(key))
                keys.append(key);
        }
    }
    QString reason = pins.Error();
    QStringList matched;
    for (const QString &key : std::as_const(keys)) {
        const QByteArray expected = pins.Pin(key);
        if (!reason.isEmpty() || expected.isEmpty())
            continue;
        if (actual.isEmpty())
            reason = Tr("it cannot be read: %1").arg(error);
        else if (actual != expected)
            reason =
                Tr("its SHA-256 checksum %1 differs from %2, the one %3 names for %4")
                    .arg(QString::fromLatin1(actual), QString::fromLatin1(expected), pinFile, key);
        else
            matched.append(key);
    }
    if (reason.isEmpty())
        reason = platform.VerifyInstaller(path);

    const QString verdict = !reason.isEmpty()   ? u"refused: "_s + reason
                            : matched.isEmpty() ? u"not pinned"_s
                                                : u"matches the pin of "_s + matched.join(u", "_s);
    qCInfo(lcSetup, "Checked %ls: SHA-256 %s, fetched as %ls; %ls", qUtf16Printable(path),
           actual.isEmpty() ? "(unreadable)" : actual.constData(),
           qUtf16Printable(keys.join(u", "_s)), qUtf16Printable(verdict));
    if (reason.isEmpty())
        return QString();
    return Tr("The downloaded file %1 is not trusted: %2")
        .arg(QDir::toNativeSeparators(shownPath.isEmpty() ? path : shownPath), reason);
}

} // namespace corvane
