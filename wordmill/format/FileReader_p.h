#pragma once

#include <QString>

#include <atomic>
#include <thread>

#ifndef Q_OS_UNIX
class QFile;
#endif

namespace wordmill {

// Reads a file that is open into memory the caller owns, on a thread of its
// own where the file is larger than one read, while the caller takes what
// has come in: most of reading a large file into fresh memory is the system
// making that memory, which then runs beside the caller's work instead of
// ahead of it.
class TFileReader
{
public:
    TFileReader() = default;
    TFileReader(const TFileReader &) = delete;
    TFileReader &operator=(const TFileReader &) = delete;
    // Stops and waits for a read still running.
    ~TFileReader() { Stop(); }

#ifdef Q_OS_UNIX
    using Handle = int;
#else
    using Handle = QFile *;
#endif

    // Reads Size bytes of File from its current position into Into. From
    // HashFrom on (none when negative) the bytes are hashed as they come in
    // (LanguageCacheHash). Into and File stay with the caller and must
    // outlive the read (Finish or Stop).
    void Start(Handle File, char *Into, qsizetype Size, qsizetype HashFrom = -1);
    // Counts Size bytes as in that came from elsewhere: no read.
    void SetIn(qsizetype Size);
    // Waits until the first End bytes are in: the number of bytes in then
    // (at least End), or -1 when the read failed first or no read runs that
    // could bring them.
    qsizetype WaitFor(qsizetype End) const;
    // Waits for the whole read: false, with the reason in Problem, when it
    // failed.
    bool Finish(QString *Problem);
    // Why the read failed, once WaitFor or Finish told that it did; empty
    // before.
    QString Failure() const;
    // The hash Start was asked for, once Finish succeeded.
    quint64 ContentHash() const { return fContentHash; }
    // Ends a read still running and waits for it; a read ended so counts as
    // failed ("stopped").
    void Stop();

private:
    static constexpr qsizetype Failed = -1;

    void ReadAll(qsizetype HashFrom);

    Handle fFile{};
    char *fInto = nullptr;
    qsizetype fSize = 0;
    std::thread fThread;
    std::atomic<qsizetype> fAvailable{0};
    std::atomic<bool> fStop{false};
    // Written by the reading thread before it publishes Failed or the end.
    QString fProblem;
    quint64 fContentHash = 0;
};

} // namespace wordmill
