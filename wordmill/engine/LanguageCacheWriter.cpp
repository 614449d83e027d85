#include "LanguageCacheWriter_p.h"

#include <wordmill/diagnostics/Logging.h>

#include <QCoreApplication>

namespace wordmill {

namespace {

// Finishes the jobs handed over while the application still exists.
void finishWrites()
{
    TLanguageCacheWriter::Instance().Wait();
}

} // namespace

TLanguageCacheWriter &TLanguageCacheWriter::Instance()
{
    // The jobs log: the category is made first, so that it is destroyed
    // after the writer whose thread may still use it.
    (void)lcWordmillCache();
    static TLanguageCacheWriter writer;
    return writer;
}

TLanguageCacheWriter::~TLanguageCacheWriter()
{
    Stop();
}

void TLanguageCacheWriter::Post(TJob Job)
{
    std::unique_lock lock(fLock);
    if (!fThread.joinable()) {
        fThread = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
        if (QCoreApplication::instance())
            qAddPostRoutine(finishWrites);
    }
    fJobs.push_back(std::move(Job));
    fChanged.notify_all();
}

void TLanguageCacheWriter::Wait()
{
    std::unique_lock lock(fLock);
    fChanged.wait(lock, [this] { return (fJobs.empty() && !fBusy) || !fThread.joinable(); });
}

void TLanguageCacheWriter::Stop()
{
    std::jthread thread;
    {
        std::unique_lock lock(fLock);
        fJobs.clear();
        thread = std::move(fThread);
    }
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
    fChanged.notify_all();
}

void TLanguageCacheWriter::Run(std::stop_token Stop)
{
    std::unique_lock lock(fLock);
    while (!Stop.stop_requested()) {
        if (!fChanged.wait(lock, Stop, [this] { return !fJobs.empty(); }))
            break;
        TJob job = std::move(fJobs.front());
        fJobs.pop_front();
        fBusy = true;
        lock.unlock();
        job(Stop);
        job = nullptr;
        lock.lock();
        fBusy = false;
        fChanged.notify_all();
    }
    fBusy = false;
    fChanged.notify_all();
}

} // namespace wordmill
