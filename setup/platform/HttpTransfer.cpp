/*
 * Runs one try of an HTTP GET into a PartialFile, following redirects by hand. Run loops over
 * hops; each Exchange sends one request, with Range and If-Range when kept bytes can be resumed,
 * and serves a local event loop until the reply ends. Accept judges the status and headers once
 * per exchange, setting m_answer and preparing the file, Write appends body data under a size
 * limit and notifies, and Classify turns the end state into a Result with its TryOutcome. The
 * members for the current exchange are reset at the start of Exchange, and Run reads m_answer
 * after each one to resume, restart or follow a redirect.
 */
#include "platform/HttpTransfer.h"

#include "platform/PartialFile.h"
#include "platform/Platform.h"
#include "platform/UrlPath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Counted in hops: the tenth redirect answer in one Run fails, so at most nine are followed.
constexpr int MaxRedirects = 10;

QString Tr(const char *text)
{
    return QCoreApplication::translate("corvane::HttpTransfer", text);
}

QString Size(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes, 1);
}

// "Retry-After: 120" or "Retry-After: Wed, 21 Oct 2015 07:28:00 GMT".
std::optional<std::chrono::seconds> RetryAfter(const QNetworkReply *reply)
{
    // A number is taken as seconds, negatives as 0; otherwise an HTTP date read in the C locale as
    // UTC, a past date giving 0. Anything else gives no value.
    const QByteArray value = reply->rawHeader("Retry-After").trimmed();
    if (value.isEmpty())
        return std::nullopt;
    bool number = false;
    const qint64 seconds = value.toLongLong(&number);
    if (number)
        return std::chrono::seconds(qMax<qint64>(0, seconds));
    QString date = QString::fromLatin1(value);
    date.remove(u" GMT"_s);
    const QDateTime when = QLocale::c().toDateTime(date, u"ddd, dd MMM yyyy HH:mm:ss"_s);
    if (!when.isValid())
        return std::nullopt;
    QDateTime utc = when;
    utc.setTimeSpec(Qt::UTC);
    return std::chrono::seconds(qMax<qint64>(0, QDateTime::currentDateTimeUtc().secsTo(utc)));
}

// The validator a later Range request may name in If-Range: a strong ETag,
// else the Last-Modified date (a weak ETag may not stand there).
QString Validator(const QNetworkReply *reply)
{
    // The ETag is kept as sent, quotes included; with neither header the result is empty.
    const QByteArray etag = reply->rawHeader("ETag").trimmed();
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return QString::fromLatin1(etag);
    return QString::fromLatin1(reply->rawHeader("Last-Modified").trimmed());
}

// "bytes <first>-<last>/<total or *>".
bool ParseContentRange(const QByteArray &header, qint64 &first, qint64 &total)
{
    // "bytes 500-999/1000" gives first 500 and total 1000; a "*" total gives 0. The last byte is
    // not checked.
    static const QRegularExpression range(u"^bytes (\\d+)-(\\d+)/(\\d+|\\*)$"_s);
    const QRegularExpressionMatch match = range.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch())
        return false;
    first = match.captured(1).toLongLong();
    total = match.captured(3) == u"*"_s ? 0 : match.captured(3).toLongLong();
    return true;
}

} // namespace

HttpTransfer::HttpTransfer(QNetworkAccessManager &manager, PartialFile &file,
                           const Settings &settings, Notify notify)
    : m_manager(manager), m_file(file), m_settings(settings), m_notify(std::move(notify))
{
}

HttpTransfer::Result HttpTransfer::Run(const QUrl &start)
{
    // mayResume starts true and turns false for the rest of this Run after a 416, also across
    // later redirects.
    m_requested.clear();
    m_resumedFrom = 0;
    QUrl url = start;
    bool mayResume = true;
    for (int hop = 0;; ++hop) {
        QString why;
        const QUrl request = NormalizedRequestUrl(url, &why);
        if (!request.isValid()) {
            Result result;
            result.failure = TryOutcome::ServerUnusable;
            result.reason = why + u": "_s + url.toString();
            return result;
        }
        // Every hop's URL is recorded; the download report joins them with " -> ".
        m_requested.append(request.toString(QUrl::FullyEncoded));
        QUrl redirect;
        const Result result = Exchange(request, mayResume, redirect);
        // The same URL is asked again for the whole file; this uses up a hop too.
        if (m_answer == Answer::RangeRefused) {
            // The kept bytes do not fit the file as it is now: the whole file.
            m_file.Discard();
            mayResume = false;
            url = request;
            continue;
        }
        if (m_answer != Answer::Redirect)
            return result;
        Result failure;
        failure.failure = TryOutcome::ServerUnusable;
        if (hop + 1 >= MaxRedirects) {
            failure.reason = u"more than %1 redirects"_s.arg(MaxRedirects);
            return failure;
        }
        // A redirect from https to any other scheme ends the try as unusable.
        if (request.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0 &&
            redirect.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0) {
            failure.reason = u"redirected from https to %1"_s.arg(redirect.toString());
            return failure;
        }
        url = redirect;
    }
}

HttpTransfer::Result HttpTransfer::Exchange(const QUrl &url, bool mayResume, QUrl &redirect)
{
    m_answer = Answer::Pending;
    m_total = 0;
    m_limit = 0;
    m_cancelled = false;
    m_rangeMismatch = false;
    m_localFailure.clear();
    m_urlPath = url.path(QUrl::FullyDecoded);
    // How many kept bytes can be resumed for this URL path; zero means a whole-file request and no
    // validator.
    m_offset = mayResume ? m_file.ResumableSize(m_urlPath, m_validator) : 0;
    if (m_offset == 0)
        m_validator.clear();

    QNetworkRequest request(url);
    // Manual, so Run can count hops and refuse a redirect away from https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // A reply silent for this long ends with OperationCanceledError, which Classify reports as a
    // stall.
    request.setTransferTimeout(m_settings.stallTimeoutMs);
    // The file is stored as the server holds it, and the sizes stay comparable.
    request.setRawHeader("Accept-Encoding", "identity");
    if (m_offset > 0) {
        // With a matching If-Range validator the server may answer 206 from this byte; otherwise
        // 200 with the whole file, which Accept takes as a fresh start.
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_offset) + '-');
        request.setRawHeader("If-Range", m_validator.toUtf8());
    }
    QNetworkReply *reply = m_manager.get(request);
    // Disconnecting first keeps the reply's signals from reaching the loop and timers that end
    // with this call.
    const auto release = qScopeGuard([reply] {
        reply->disconnect();
        reply->deleteLater();
    });

    QEventLoop loop;
    QTimer idle;
    // Restarted on each chunk, so it fires only while no data comes; the handler still hears
    // progress and may cancel.
    idle.setInterval(m_settings.idleNotifyMs);
    QObject::connect(&idle, &QTimer::timeout, &loop, [this, reply] {
        if (m_notify(m_file.Size(), m_total, dsDownloadingData))
            Cancel(reply);
    });
    // Headers are judged as soon as they arrive, before any body data is written.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop,
                     [this, reply] { Accept(reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [this, reply, &idle] {
        Write(reply);
        idle.start();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start();
    // The first word goes out before anything arrives: the resume offset, total 0, connecting.
    if (m_notify(m_offset, 0, dsConnecting))
        Cancel(reply);
    // An abort from that cancel can finish the reply already; then there is no loop to serve.
    if (!reply->isFinished())
        loop.exec();
    idle.stop();
    // Catches headers and data the loop did not hand over; Accept does nothing once the answer is
    // decided.
    Accept(reply);
    Write(reply);
    return Classify(reply, url, redirect);
}

void HttpTransfer::Accept(QNetworkReply *reply)
{
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Decides only once per exchange, needs a status, and does nothing after a cancel.
    if (m_answer != Answer::Pending || !statusAttribute.isValid() || m_cancelled)
        return;
    const int status = statusAttribute.toInt();
    // A 3xx without Location falls through to Refused.
    if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) {
        m_answer = Answer::Redirect;
        return;
    }
    // 416 counts as a refused range only when a range was asked for; otherwise it is a plain
    // refusal.
    if (status == 416 && m_offset > 0) {
        m_answer = Answer::RangeRefused;
        return;
    }
    if (status != 200 && status != 206) {
        m_answer = Answer::Refused;
        return;
    }
    const QVariant lengthHeader = reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 length = lengthHeader.isValid() ? lengthHeader.toLongLong() : -1;
    qint64 start = 0;
    if (status == 206) {
        qint64 first = 0, total = 0;
        // Taken only when a range was asked for and the part starts at that offset. Example:
        // offset 500 and "bytes 500-999/1000" give start 500, total 1000; with "*" and
        // Content-Length 500 the total is 500 + 500 = 1000.
        if (m_offset == 0 || !ParseContentRange(reply->rawHeader("Content-Range"), first, total) ||
            first != m_offset) {
            // Not the part asked for: the kept bytes go, the next try takes
            // the whole file.
            m_rangeMismatch = true;
            m_answer = Answer::Refused;
            return;
        }
        start = m_offset;
        m_total = total > 0 ? total : (length >= 0 ? m_offset + length : 0);
    } else {
        // A 200 with no Content-Length has total 0, unknown.
        m_total = qMax<qint64>(length, 0);
    }

    // A new file replaces the kept bytes, whose space it may count on.
    const qint64 reclaimable = start == 0 ? QFileInfo(m_file.Path()).size() : 0;
    const QString folder = QFileInfo(m_file.Target()).absolutePath();
    QStorageInfo storage(folder);
    const bool spaceKnown = storage.isValid() && storage.isReady();
    const qint64 available = spaceKnown ? storage.bytesAvailable() + reclaimable : -1;
    // For a 206 the length is only the rest of the file, and that is what must fit with the
    // margin.
    if (length >= 0) {
        if (spaceKnown && length + m_settings.spaceMargin > available) {
            FailLocally(reply, Tr("there is not enough free space in %1: the download needs %2, "
                                  "%3 are free")
                                   .arg(QDir::toNativeSeparators(folder),
                                        Size(length + m_settings.spaceMargin), Size(available)));
            return;
        }
        m_limit = length;
        m_limitIsSpace = false;
    } else {
        // Example: with an unannounced limit of 1 GB, 300 MB free and a 50 MB margin, the limit
        // drops to 250 MB and the space message is used.
        m_limit = m_settings.unannouncedLimit;
        m_limitIsSpace = false;
        if (spaceKnown && available - m_settings.spaceMargin < m_limit) {
            m_limit = qMax<qint64>(0, available - m_settings.spaceMargin);
            m_limitIsSpace = true;
        }
    }

    const QString validator = Validator(reply);
    QString error;
    // A resumed 206 without its own validator carries on the one of the kept bytes.
    if (!m_file.Begin(start, m_urlPath, validator.isEmpty() && start > 0 ? m_validator : validator,
                      error)) {
        FailLocally(reply,
                    Tr("cannot write %1: %2").arg(QDir::toNativeSeparators(m_file.Path()), error));
        return;
    }
    // Set only when a body is accepted, so a refused or redirected exchange leaves it 0.
    m_resumedFrom = start;
    m_answer = Answer::Body;
}

void HttpTransfer::Write(QNetworkReply *reply)
{
    // Data can arrive before its headers were judged.
    if (m_answer == Answer::Pending)
        Accept(reply);
    // Always drained, so bodies of redirects and refusals are read and dropped.
    const QByteArray data = reply->readAll();
    if (m_answer != Answer::Body || !m_localFailure.isEmpty() || m_cancelled || data.isEmpty())
        return;
    // Counts only this body's bytes: with a limit of 1000, 900 written and a 200-byte chunk, the
    // write fails.
    if (m_file.Size() - m_resumedFrom + data.size() > m_limit) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(m_file.Target()).absolutePath());
        // With the space limit, limit plus margin is the free space that was found.
        FailLocally(reply, m_limitIsSpace
                               ? Tr("there is not enough free space in %1 for a download of "
                                    "unannounced size: %2 are free")
                                     .arg(folder, Size(m_limit + m_settings.spaceMargin))
                               : Tr("the server sent more than %1 without announcing the size")
                                     .arg(Size(m_limit)));
        return;
    }
    QString error;
    if (!m_file.Append(data, error)) {
        FailLocally(reply,
                    Tr("cannot write %1: %2").arg(QDir::toNativeSeparators(m_file.Path()), error));
        return;
    }
    // Notified after each chunk; a cancel aborts the reply, which ends the loop.
    if (m_notify(m_file.Size(), m_total, dsDownloadingData))
        Cancel(reply);
}

void HttpTransfer::FailLocally(QNetworkReply *reply, const QString &message)
{
    // The first failure message stays; the abort finishes the reply and so quits the loop.
    if (m_localFailure.isEmpty())
        m_localFailure = message;
    if (reply->isRunning())
        reply->abort();
}

void HttpTransfer::Cancel(QNetworkReply *reply)
{
    m_cancelled = true;
    if (reply->isRunning())
        reply->abort();
}

HttpTransfer::Result HttpTransfer::Classify(QNetworkReply *reply, const QUrl &url, QUrl &redirect)
{
    Result result;
    // A cancel wins over a local failure, and both win over the answer.
    if (m_cancelled) {
        result.failure = TryOutcome::Final;
        result.cancelled = true;
        result.reason = u"cancelled"_s;
        return result;
    }
    if (!m_localFailure.isEmpty()) {
        result.failure = TryOutcome::Final;
        result.reason = result.message = m_localFailure;
        return result;
    }
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    switch (m_answer) {
    case Answer::Redirect:
        // Resolved against the URL asked for, so a relative Location works.
        redirect = url.resolved(QUrl::fromEncoded(reply->rawHeader("Location").trimmed()));
        return result;
    // Nothing to report: Run asks again for the whole file.
    case Answer::RangeRefused:
        return result;
    case Answer::Body:
        if (reply->error() == QNetworkReply::NoError) {
            // With a known total, a short body fails with the kind of failure left as Result's
            // default; an unknown total accepts any size.
            if (m_total > 0 && m_file.Size() != m_total) {
                result.reason =
                    u"the body ended after %1 of %2 bytes"_s.arg(m_file.Size()).arg(m_total);
                return result;
            }
            result.ok = true;
            return result;
        }
        // A body cut off by a network error is classified by that error below.
        break;
    case Answer::Refused:
        // Kept for the schedule, as a 503 or 429 may say when to come back.
        result.retryAfter = RetryAfter(reply);
        result.reason = u"HTTP status %1"_s.arg(status);
        // The kept bytes went wrong with the part; discarding them lets the next try fetch the
        // whole file, and the failure kind is not made Final.
        if (m_rangeMismatch) {
            m_file.Discard();
            result.reason = u"the server answered a range that was not asked for"_s;
        } else if (status >= 400 && status < 500 && status != 408 && status != 429) {
            // The server understood and refuses: asking again will not help.
            result.failure = TryOutcome::Final;
        }
        return result;
    case Answer::Pending:
        break;
    }
    result.reason = reply->errorString();
    switch (reply->error()) {
    // A cancel or local failure was handled above, so only the stall timeout ends a reply this
    // way; 30000 ms reads "no data for 30 s".
    case QNetworkReply::OperationCanceledError:
        // Not cancelled here: the transfer time-out ended it.
        result.reason = u"no data for %1 s"_s.arg(m_settings.stallTimeoutMs / 1000);
        break;
    // TLS and protocol errors mark the server itself as unusable.
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InsecureRedirectError:
        result.failure = TryOutcome::ServerUnusable;
        break;
    default:
        break;
    }
    return result;
}

} // namespace corvane
