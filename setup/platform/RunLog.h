#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace corvane {

// The log file of one run of the setup program. While it is open every
// message of the corvane.setup category (information included) and every
// warning of any other category is written to it, each line with its time;
// warnings still reach the usual output. Each line is written through and
// checked; when the file cannot be written any more, one warning on the
// usual output says why and the run goes on without it.
class RunLog
{
public:
    RunLog();
    ~RunLog();
    RunLog(const RunLog &) = delete;
    RunLog &operator=(const RunLog &) = delete;

    // "Corvane_Setup_<yyyyMMdd>_<HHmmss>.log" in folder.
    static QString DefaultPath(const QString &folder, const QDateTime &time);

    // Creates the file (a new one: an existing file of that name is not
    // overwritten, the name gets a number instead) and starts logging to it.
    bool Open(const QString &path, QString &error);
    QString Path() const { return m_path; }

    // The log of this process while one is open, else nullptr.
    static RunLog *Current();
    // A file beside the log for a program's own log, for example
    // "Corvane_Setup_20240501_101500_sqllocaldb.msi.log".
    QString CompanionPath(const QString &name) const;

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
    void Write(QtMsgType type, const char *category, const QString &message);

    QString m_path;
    QFile m_file;
    bool m_failed = false;
    QtMessageHandler m_previous = nullptr;
    bool m_wasInfoEnabled = false;
};

} // namespace corvane
