#pragma once

#include <QFile>
#include <QString>

namespace corvane {

// A download in progress, kept beside its target as "<target>.part" with
// notes in "<target>.part-info": the path of the URL it came from and the
// validator the server gave it (a strong ETag or a Last-Modified date). A
// later try asks for the rest only when both are known; without a validator
// the bytes cannot be continued safely and are not kept. The file takes the
// target's name only once it is complete and verified (CommitTo).
//
// Every write, the flush and the sync are checked; a failure gives the
// system's reason.
class PartialFile
{
public:
    explicit PartialFile(const QString &target);
    ~PartialFile();
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    QString Path() const { return m_path; }
    QString Target() const { return m_target; }

    // Bytes kept that a request for this URL path may continue, with their
    // validator; 0 when nothing can be continued.
    qint64 ResumableSize(const QString &urlPath, QString &validator);

    // Starts over (0) or continues after the kept bytes (offset = their
    // size) for data of this URL path and validator (may be empty).
    bool Begin(qint64 offset, const QString &urlPath, const QString &validator, QString &error);
    bool Append(QByteArrayView data, QString &error);
    qint64 Size() const { return m_size; }
    // Whether the kept bytes could be continued by a later try.
    bool Resumable() const { return m_resumable; }
    // Flushes, syncs and closes the data.
    bool Finish(QString &error);
    // Removes both files.
    void Discard();
    // Closes the data and leaves it for a later try when it can be
    // continued, else removes it.
    void Keep();
    // Gives the finished file the target's name, replacing an earlier copy.
    bool CommitTo(QString &error);

private:
    bool WriteInfo(const QString &urlPath, const QString &validator, QString &error);
    void Close();

    QString m_target;
    QString m_path;
    QString m_infoPath;
    QFile m_file;
    qint64 m_size = 0;
    bool m_resumable = false;
};

} // namespace corvane
