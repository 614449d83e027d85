#pragma once

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// The bundled demo download server on a free loopback port, for the suites
// that install over real HTTP. Start() points CORVANE_DOWNLOAD_BASE at it
// and makes the demo installers skip their pauses; faults are the server's
// options (--drop-at, --fail-once...).
class DemoServer
{
public:
    static QString RepoRoot()
    {
        return QDir::cleanPath(QStringLiteral(WORDMILL_TEST_DATA "/../.."));
    }

    void Start(const QStringList &faults = {})
    {
        m_process.setProgram(QStringLiteral("python3"));
        m_process.setArguments(QStringList{RepoRoot() + QStringLiteral("/scripts/demo_server.py"),
                                           QStringLiteral("--port"), QStringLiteral("0"),
                                           QStringLiteral("--root"),
                                           RepoRoot() + QStringLiteral("/setup/demo/www")} +
                               faults);
        m_process.start();
        QByteArray banner;
        while (!banner.contains('\n') && m_process.waitForReadyRead(10000))
            banner += m_process.readAllStandardOutput();
        const auto match = QRegularExpression(QStringLiteral("http://127\\.0\\.0\\.1:\\d+"))
                               .match(QString::fromUtf8(banner));
        if (match.hasMatch()) {
            m_base = match.captured();
            qputenv("CORVANE_DOWNLOAD_BASE", m_base.toUtf8());
        }
        qputenv("CORVANE_DEMO_STEP_SECONDS", "0");
    }

    void Stop()
    {
        m_process.kill();
        m_process.waitForFinished();
        qunsetenv("CORVANE_DOWNLOAD_BASE");
        qunsetenv("CORVANE_DEMO_STEP_SECONDS");
    }

    QProcess &Process() { return m_process; }
    // Its address, empty when it did not start.
    const QString &Base() const { return m_base; }

private:
    QProcess m_process;
    QString m_base;
};
