/*
 * Checks that a download address is an unambiguous http or https address and normalises its dot
 * segments. Also derives the path names a pin file may use for it.
 */
#include "platform/UrlPath.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

bool HasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        // Rejects the C0 controls and DEL; characters above 0x7f pass.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

QUrl NormalizedRequestUrl(const QUrl &url, QString *reason)
{
    const auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return QUrl();
    };
    const QString scheme = url.scheme().toLower();
    // The scheme is compared lower-cased, so "HTTPS" is accepted.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return refuse(u"not an http or https address"_s);
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    const QString path = url.path(QUrl::FullyDecoded);
    // Checked before normalising. An encoded slash can only be seen in the encoded path, because
    // decoding turns it into a real separator.
    if (encodedPath.contains(u"%2f"_s, Qt::CaseInsensitive) || path.contains(u'\\') ||
        HasControlCharacter(path))
        return refuse(u"the address's path is ambiguous"_s);
    QUrl normalized = url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment);
    if (normalized.path().isEmpty())
        normalized.setPath(u"/"_s);
    return normalized;
}

QStringList PinKeys(const QUrl &url)
{
    // For "/a//b" the keys are "/a//b" and "/a/b"; for "/a/b" the only key is "/a/b".
    const QString path = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyDecoded);
    QStringList keys{path};
    static const QRegularExpression repeatedSlashes(u"/{2,}"_s);
    QString folded = path;
    folded.replace(repeatedSlashes, u"/"_s);
    if (folded != path)
        keys.append(folded);
    return keys;
}

} // namespace corvane
