/*
 * Writes one run's log file and routes the process's Qt messages into it. Open creates a new file,
 * switches on info messages of the setup category and installs Handle as the message handler,
 * keeping the previous handler. The destructor undoes those steps, but only for the log that is
 * installed. Handle sends messages of the setup category, and warnings of any category, to Write.
 * It passes warnings and worse on to the previous handler. Write stamps each line with the time
 * and writes it through; after the first failure it reports once on stderr and writes nothing
 * more.
 */
#include "platform/RunLog.h"

#include "platform/SetupLog.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The one installed log, shared by Open, Current, Handle and the destructor through a
// function-local static; nullptr while none is open.
RunLog *&Installed()
{
    static RunLog *log = nullptr;
    return log;
}

const char *LevelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

} // namespace

RunLog::RunLog() = default;

RunLog::~RunLog()
{
    // A log that never opened, or whose Open failed, is not the installed one and leaves the
    // handler and category untouched.
    if (Installed() == this) {
        qInstallMessageHandler(m_previous);
        // lcSetup hands out a const reference, so const_cast is needed to put back the info switch
        // that Open saved.
        const_cast<QLoggingCategory &>(lcSetup()).setEnabled(QtInfoMsg, m_wasInfoEnabled);
        Installed() = nullptr;
    }
}

QString RunLog::DefaultPath(const QString &folder, const QDateTime &time)
{
    return QDir(folder).filePath(
        u"Corvane_Setup_%1.log"_s.arg(time.toString(u"yyyyMMdd_HHmmss"_s)));
}

bool RunLog::Open(const QString &path, QString &error)
{
    QString candidate = path;
    const QFileInfo info(path);
    // number names the next alternate to try. For "Log.log" taken, the loop tries "Log_2.log",
    // "Log_3.log" and so on up to "Log_99.log"; when that one also fails, number is 100 and the
    // loop gives up.
    for (int number = 2;; ++number) {
        m_file.setFileName(candidate);
        // A new file each run: a log of an earlier run is never appended to
        // or overwritten.
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text |
                        QIODevice::Unbuffered))
            break;
        // Only a failure caused by an existing file of that name moves on to the next number; any
        // other open error ends Open at once with its text.
        if (m_file.error() != QFileDevice::OpenError || !QFileInfo::exists(candidate) ||
            number > 99) {
            error = m_file.errorString();
            return false;
        }
        // completeBaseName and suffix split at the last dot, so "a.b.log" becomes "a.b_2.log".
        candidate = info.dir().filePath(
            u"%1_%2.%3"_s.arg(info.completeBaseName()).arg(number).arg(info.suffix()));
    }
    // Keeps the name actually created, number included, for Path and CompanionPath.
    m_path = QFileInfo(candidate).absoluteFilePath();
    // Saved for the destructor. Info is then switched on so that qCInfo messages of the category
    // reach Handle at all.
    m_wasInfoEnabled = lcSetup().isInfoEnabled();
    const_cast<QLoggingCategory &>(lcSetup()).setEnabled(QtInfoMsg, true);
    // Set before the handler is installed, so the first message Handle receives already finds this
    // log.
    Installed() = this;
    m_previous = qInstallMessageHandler(&RunLog::Handle);
    return true;
}

RunLog *RunLog::Current()
{
    return Installed();
}

// With the log ".../Corvane_Setup_X.log" and name "sqllocaldb.msi" this gives
// ".../Corvane_Setup_X_sqllocaldb.msi.log", in the same folder.
QString RunLog::CompanionPath(const QString &name) const
{
    const QFileInfo info(m_path);
    return info.dir().filePath(info.completeBaseName() + u'_' + name + u".log"_s);
}

void RunLog::Handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    RunLog *log = Installed();
    // Messages logged without a category are filed under "default".
    const char *category = context.category ? context.category : "default";
    const bool ours = qstrcmp(category, lcSetup().categoryName()) == 0;
    // The file takes every message of our category at any level, plus warning, critical and fatal
    // from any category. The previous handler gets everything except info and debug, whatever its
    // category.
    const bool warning = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (log && (ours || warning))
        log->Write(type, category, message);
    // The usual output keeps what it showed before: no chatter of ours.
    if (log && log->m_previous && type != QtInfoMsg && type != QtDebugMsg)
        log->m_previous(type, context, message);
}

void RunLog::Write(QtMsgType type, const char *category, const QString &message)
{
    // After the first failed write every later message is dropped, so stderr gets a single notice.
    if (m_failed)
        return;
    const QByteArray line = (QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s) +
                             u' ' + QString::fromLatin1(LevelName(type)) + u' ' +
                             QString::fromLatin1(category) + u": "_s + message + u'\n')
                                .toUtf8();
    // The file is opened Unbuffered, so each line goes straight to the file. A short write or a
    // failed flush counts as the failure.
    if (m_file.write(line) != line.size() || !m_file.flush()) {
        m_failed = true;
        std::fprintf(stderr, "corvane-setup: the log %s cannot be written: %s\n",
                     qPrintable(QDir::toNativeSeparators(m_path)),
                     qPrintable(m_file.errorString()));
    }
}

} // namespace corvane
