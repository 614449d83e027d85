#pragma once

#include <QStringList>

// The download servers of one run: each download asks them in order,
// starting with the one that delivered last, so a dead first mirror costs
// its time once only. Nothing is remembered between runs.
class TDownloadMirrors
{
public:
    // The URLs of path on every base, the base that delivered last first.
    QStringList Urls(const QStringList &bases, const QString &path) const;
    // The base of url (one of those Urls returned) delivered.
    void Remember(const QStringList &bases, const QString &url);

private:
    QString m_preferred;
};
