#include "FileReader_p.h"

#include "LanguageCacheHash_p.h"

#include <algorithm>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#else
#include <QFile>
#endif

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// What one read takes: small enough that the caller can start early, large
// enough that the calls do not show.
constexpr qsizetype ReadChunk = qsizetype(256) << 10;

} // namespace

void TFileReader::Start(Handle File, char *Into, qsizetype Size, qsizetype HashFrom)
{
    Stop();
    fFile = File;
    fInto = Into;
    fSize = Size;
    fStop.store(false, std::memory_order_relaxed);
    fAvailable.store(0, std::memory_order_relaxed);
    fProblem.clear();
    fContentHash = 0;
    // A file that one read takes gains nothing from a thread.
    if (Size > ReadChunk) {
        try {
            fThread = std::thread([this, HashFrom] { ReadAll(HashFrom); });
            return;
        } catch (const std::system_error &) {
            // No thread to be had: read here.
        }
    }
    ReadAll(HashFrom);
}

void TFileReader::SetIn(qsizetype Size)
{
    Stop();
    fFile = {};
    fInto = nullptr;
    fSize = Size;
    fProblem.clear();
    fContentHash = 0;
    fAvailable.store(Size, std::memory_order_release);
}

void TFileReader::Stop()
{
    if (fThread.joinable()) {
        fStop.store(true, std::memory_order_relaxed);
        fThread.join();
    }
}

qsizetype TFileReader::WaitFor(qsizetype End) const
{
    qsizetype in = fAvailable.load(std::memory_order_acquire);
    // Without a reading thread, what is in is all there will be.
    while (fThread.joinable() && in != Failed && in < End && in < fSize) {
        fAvailable.wait(in, std::memory_order_acquire);
        in = fAvailable.load(std::memory_order_acquire);
    }
    return in == Failed || in < End ? Failed : in;
}

bool TFileReader::Finish(QString *Problem)
{
    if (fThread.joinable())
        fThread.join();
    if (fAvailable.load(std::memory_order_acquire) == fSize)
        return true;
    if (Problem)
        *Problem = Failure().isEmpty() ? u"not read"_s : Failure();
    return false;
}

QString TFileReader::Failure() const
{
    // Written before the failure was published.
    return fAvailable.load(std::memory_order_acquire) == Failed ? fProblem : QString();
}

void TFileReader::ReadAll(qsizetype HashFrom)
{
    const auto publish = [this](qsizetype in) {
        fAvailable.store(in, std::memory_order_release);
        fAvailable.notify_all();
    };
    const auto fail = [&](const QString &reason) {
        fProblem = reason;
        publish(Failed);
    };
    TLanguageCacheHasher hasher;
    qsizetype hashed = HashFrom < 0 ? fSize : std::min(HashFrom, fSize);
    qsizetype done = 0;
    while (done < fSize) {
        if (fStop.load(std::memory_order_relaxed))
            return fail(u"stopped"_s);
        const qsizetype want = std::min(ReadChunk, fSize - done);
#ifdef Q_OS_UNIX
        const ssize_t got = ::read(fFile, fInto + done, size_t(want));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return fail(got < 0 ? qt_error_string(errno) : u"cut short while read"_s);
#else
        const qint64 got = fFile->read(fInto + done, want);
        if (got <= 0)
            return fail(got < 0 ? fFile->errorString() : u"cut short while read"_s);
#endif
        done += got;
        publish(done);
        // Hashed while it is still in the processor's cache.
        while (hashed < done && (done - hashed >= LanguageCacheHashBlock || done == fSize)) {
            const qsizetype block = std::min(LanguageCacheHashBlock, done - hashed);
            hasher.AddBlock(QByteArrayView(fInto + hashed, block));
            hashed += block;
        }
    }
    fContentHash = hasher.Value();
    publish(fSize);
}

} // namespace wordmill
