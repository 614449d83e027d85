#pragma once

#include "platform/HttpDownload.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// What the test server answers for one path.
struct Route
{
    int status = 200;
    QByteArray body{};
    bool sendLength = true;
    qint64 announcedLength = -1; // Content-Length when it differs from the body
    QByteArray location{};       // redirect target
    int chunkSize = 0;           // 0: the whole body at once
    int chunkDelayMs = 0;
    bool stall = false; // headers only, then silence
    // validators; a Range request is answered with 206 when the validator
    // of If-Range (if any) is the current one
    QByteArray etag{};
    QByteArray lastModified{};
    bool ignoreRange = false;
    // the first answers that cut the body off after this many bytes
    qint64 dropAfter = -1;
    int dropTimes = 1;
    // the first answers that carry this status (and Retry-After) instead
    int failStatus = 0;
    int failTimes = 1;
    QByteArray retryAfter{};
};

// A request as the server saw it.
struct SeenRequest
{
    QByteArray target; // as in the request line: a path, or a whole URL through a proxy
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

// A small HTTP/1.1 server inside the test process, which also answers as an
// HTTP proxy (a request line with a whole URL is served by its path). It
// works because the download runs a local event loop on this thread.
class TestHttpServer : public QObject
{
public:
    TestHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::Accept);
        m_server.listen(QHostAddress::LocalHost);
    }

    void Add(const QByteArray &path, const Route &route) { m_routes.insert(path, {route, 0}); }
    QString Base() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    QString Url(const QByteArray &path) const { return Base() + QString::fromLatin1(path); }
    quint16 Port() const { return m_server.serverPort(); }
    const QList<SeenRequest> &Requests() const { return m_seen; }

private:
    struct Served
    {
        Route route;
        int answered;
    };

    void Accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        }
    }

    void Read(QTcpSocket *socket)
    {
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = request.left(end).split('\n');
        request.remove(0, end + 4);
        SeenRequest seen;
        seen.target = lines.value(0).split(' ').value(1);
        seen.path = seen.target;
        if (seen.path.startsWith("http://")) {
            const qsizetype slash = seen.path.indexOf('/', 7);
            seen.path = slash < 0 ? QByteArray("/") : seen.path.mid(slash);
        }
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                seen.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
        }
        m_seen.append(seen);
        const auto it = m_routes.find(seen.path);
        if (it == m_routes.end()) {
            Respond(socket, Route{.status = 404, .body = "no such file"}, seen, 0);
            return;
        }
        Respond(socket, it->route, seen, it->answered++);
    }

    void Respond(QTcpSocket *socket, const Route &route, const SeenRequest &request, int answered)
    {
        int status = route.status;
        QByteArray body = route.body;
        QByteArray head;
        if (route.failStatus && answered < route.failTimes) {
            status = route.failStatus;
            body = "try again";
            if (!route.retryAfter.isEmpty())
                head += "Retry-After: " + route.retryAfter + "\r\n";
        } else if (status == 200) {
            if (!route.etag.isEmpty())
                head += "ETag: " + route.etag + "\r\n";
            if (!route.lastModified.isEmpty())
                head += "Last-Modified: " + route.lastModified + "\r\n";
            const QByteArray range = request.headers.value("range");
            const QByteArray ifRange = request.headers.value("if-range");
            const bool current =
                ifRange.isEmpty() || ifRange == route.etag || ifRange == route.lastModified;
            if (range.startsWith("bytes=") && range.endsWith('-') && !route.ignoreRange &&
                current) {
                const qint64 first = range.mid(6, range.size() - 7).toLongLong();
                if (first >= route.body.size()) {
                    status = 416;
                    body.clear();
                    head +=
                        "Content-Range: bytes */" + QByteArray::number(route.body.size()) + "\r\n";
                } else {
                    status = 206;
                    body = route.body.mid(first);
                    head += "Content-Range: bytes " + QByteArray::number(first) + '-' +
                            QByteArray::number(route.body.size() - 1) + '/' +
                            QByteArray::number(route.body.size()) + "\r\n";
                }
            }
        }
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + head;
        if (route.sendLength) {
            const qint64 length = route.announcedLength >= 0 && status == route.status
                                      ? route.announcedLength
                                      : body.size();
            response += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        if (!route.location.isEmpty())
            response += "Location: " + route.location + "\r\n";
        response += "Connection: close\r\n\r\n";
        socket->write(response);
        if (route.stall)
            return;
        if (route.dropAfter >= 0 && answered < route.dropTimes && status == 200 &&
            !(route.failStatus && answered < route.failTimes))
            body.truncate(route.dropAfter);
        if (route.chunkSize <= 0) {
            socket->write(body);
            socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QPointer<QTcpSocket> guarded(socket);
        const int chunkSize = route.chunkSize;
        connect(timer, &QTimer::timeout, socket, [timer, guarded, sent, body, chunkSize] {
            guarded->write(body.mid(*sent, chunkSize));
            *sent += chunkSize;
            if (*sent >= body.size()) {
                timer->stop();
                guarded->disconnectFromHost();
            }
        });
        timer->start(route.chunkDelayMs);
    }

    QTcpServer m_server;
    QHash<QByteArray, Served> m_routes;
    QHash<QTcpSocket *, QByteArray> m_requests;
    QList<SeenRequest> m_seen;
};

// Short pauses between tries, and no proxy from the environment, while it
// lives.
class QuickRetries
{
public:
    QuickRetries()
    {
        corvane::HttpDownloadSettings settings;
        settings.firstRetryDelay = std::chrono::milliseconds(10);
        corvane::SetHttpDownloadSettings(settings);
        for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
            qunsetenv(name);
    }
    ~QuickRetries() { corvane::ResetHttpDownloadSettings(); }
    QuickRetries(const QuickRetries &) = delete;
    QuickRetries &operator=(const QuickRetries &) = delete;
};

// Bytes that tell their position: byte i is 'a' + (i * 7) % 26.
inline QByteArray Payload(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char('a' + i * 7 % 26);
    return data;
}
