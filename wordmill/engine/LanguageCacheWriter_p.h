#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace wordmill {

// The thread that writes compiled language caches and tidies their folders,
// off the thread of the user interface: a switch hands over what it loaded
// and goes on. One thread for the process, its jobs run in order. When the
// application object goes away, the jobs already handed over are finished;
// a process that ends otherwise stops the running job, whose unfinished
// file never appears.
class TLanguageCacheWriter
{
public:
    using TJob = std::function<void(std::stop_token)>;

    static TLanguageCacheWriter &Instance();

    TLanguageCacheWriter(const TLanguageCacheWriter &) = delete;
    TLanguageCacheWriter &operator=(const TLanguageCacheWriter &) = delete;
    ~TLanguageCacheWriter();

    // Runs Job after the jobs before it; Job polls its stop token.
    void Post(TJob Job);
    // Waits until every job posted so far has run.
    void Wait();

private:
    TLanguageCacheWriter() = default;
    void Run(std::stop_token Stop);
    // Asks the running job to stop, drops the waiting ones and ends the
    // thread; a later Post starts a new one.
    void Stop();

    std::mutex fLock;
    std::condition_variable_any fChanged;
    std::deque<TJob> fJobs;
    bool fBusy = false;
    std::jthread fThread;
};

} // namespace wordmill
