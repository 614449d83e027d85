/*
 * Puts the last delivering base first among the URLs and learns that base back from the URL that
 * delivered.
 */
#include "DownloadMirrors.h"

QStringList TDownloadMirrors::Urls(const QStringList &bases, const QString &path) const
{
    QStringList urls;
    if (bases.contains(m_preferred))
        urls.append(m_preferred + path);
    for (const QString &base : bases) {
        if (base != m_preferred)
            urls.append(base + path);
    }
    return urls;
}

void TDownloadMirrors::Remember(const QStringList &bases, const QString &url)
{
    // The longest base that starts the URL: one base may start another.
    QString base;
    for (const QString &candidate : bases) {
        // The longest prefix wins: with bases "a/" and "a/b/", the URL "a/b/x" remembers "a/b/".
        if (url.startsWith(candidate) && candidate.size() > base.size())
            base = candidate;
    }
    if (!base.isEmpty())
        m_preferred = base;
}
