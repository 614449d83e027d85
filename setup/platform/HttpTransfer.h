#pragma once

#include "platform/RetrySchedule.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace corvane {

class PartialFile;

// One try of a download from one server: a GET of the URL, redirects
// followed by hand (each hop normalised like the first, never from https to
// http), the body written into the partial file. Kept bytes with a
// validator are continued with Range and If-Range: a 206 appends, a 200
// starts the file again, a 416 drops the kept bytes and asks once more for
// the whole file. Before the first byte is written the announced size is
// checked against the free space of the target's folder; a body without a
// length stops at a bound.
class HttpTransfer
{
public:
    struct Settings
    {
        // a server that sends nothing for this long fails the try
        int stallTimeoutMs = 60000;
        // while nothing arrives the progress still hears from the try this
        // often, so a cancel does not wait for data
        int idleNotifyMs = 200;
        // the most a body without Content-Length may bring
        qint64 unannouncedLimit = qint64(4) << 30;
        // space left free beyond the file itself
        qint64 spaceMargin = qint64(1) << 20;
    };

    // Told of progress: bytes of the file so far, its size (0 while
    // unknown) and a status code (DownloadStatus); returns true to cancel.
    using Notify = std::function<bool(qint64 received, qint64 total, quint32 status)>;

    struct Result
    {
        bool ok = false;
        TryOutcome failure = TryOutcome::Transient;
        bool cancelled = false;
        std::optional<std::chrono::seconds> retryAfter;
        // why the try failed, for the log
        QString reason;
        // a failure the user must read (disk space, a write error); empty
        // when the usual download error says enough
        QString message;
    };

    HttpTransfer(QNetworkAccessManager &manager, PartialFile &file, const Settings &settings,
                 Notify notify);

    Result Run(const QUrl &url);

    // Every URL this try asked, redirects included, as sent.
    const QStringList &Requested() const { return m_requested; }
    // Bytes kept from an earlier try that the server continued.
    qint64 ResumedFrom() const { return m_resumedFrom; }

private:
    enum class Answer { Pending, Body, Redirect, RangeRefused, Refused };

    Result Exchange(const QUrl &url, bool mayResume, QUrl &redirect);
    // Decides on the answer once its head is in: redirect, refusal, or a
    // body that is written (after the space check).
    void Accept(QNetworkReply *reply);
    void Write(QNetworkReply *reply);
    void FailLocally(QNetworkReply *reply, const QString &message);
    void Cancel(QNetworkReply *reply);
    Result Classify(QNetworkReply *reply, const QUrl &url, QUrl &redirect);

    QNetworkAccessManager &m_manager;
    PartialFile &m_file;
    Settings m_settings;
    Notify m_notify;
    QStringList m_requested;
    qint64 m_resumedFrom = 0;

    // state of the exchange under way
    Answer m_answer = Answer::Pending;
    QString m_urlPath;
    qint64 m_offset = 0;
    QString m_validator;
    qint64 m_total = 0;
    qint64 m_limit = 0;
    bool m_limitIsSpace = false;
    bool m_cancelled = false;
    bool m_rangeMismatch = false;
    QString m_localFailure;
};

} // namespace corvane
