/*
 * Keeps the download server list. An override set through SetDownloadBases wins; otherwise the
 * list is split from CORVANE_DOWNLOAD_BASE on every call, with a single local address as the
 * fallback.
 */
#include "platform/DownloadBase.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// A function-local static shared by SetDownloadBases and ConfiguredDownloadBases.
QStringList &Configured()
{
    static QStringList bases;
    return bases;
}

} // namespace

QStringList SplitDownloadBases(const QString &list)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    QStringList bases = list.split(blanks, Qt::SkipEmptyParts);
    for (QString &base : bases) {
        while (base.endsWith(u'/'))
            base.chop(1);
    }
    bases.removeAll(QString());
    return bases;
}

QStringList ConfiguredDownloadBases()
{
    if (!Configured().isEmpty())
        return Configured();
    QStringList bases = SplitDownloadBases(qEnvironmentVariable("CORVANE_DOWNLOAD_BASE"));
    if (bases.isEmpty())
        bases.append(u"http://127.0.0.1:8471"_s);
    return bases;
}

void SetDownloadBases(const QStringList &bases)
{
    Configured() = bases;
}

} // namespace corvane
