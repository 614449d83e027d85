#pragma once

// Plain C++ (no Qt): the Win32 backend, which is built without Qt, follows
// the same schedule as the Qt one.

#include <chrono>
#include <cstddef>
#include <optional>

namespace corvane {

// How one try of a download ended.
enum class TryOutcome {
    // Worth another try on the same server: refused or reset connection,
    // time-out, 5xx, 408, 429, a body cut short.
    Transient,
    // This server will not do, another may: an address or a TLS
    // certificate it cannot serve, a file that failed its verification.
    ServerUnusable,
    // No server will do better: a 4xx answer, a local failure (disk full,
    // write error), a cancel.
    Final,
};

// Which server a download asks next and how long it waits first. Each
// server gets at most TriesPerServer tries, with waits that double from the
// first delay (or the server's Retry-After, when it names one that is not
// too long); then the next server in the list is asked, and after the last
// one the download gives up.
class RetrySchedule
{
public:
    static constexpr int TriesPerServer = 3;
    // A Retry-After longer than this is not waited for: the next server is.
    static constexpr std::chrono::seconds LongestWait{60};

    struct Next
    {
        bool giveUp = false;
        std::size_t server = 0;
        // 1 for the first try on a server
        int tryNumber = 1;
        std::chrono::milliseconds wait{0};
    };

    RetrySchedule(std::size_t servers, std::chrono::milliseconds firstDelay);

    std::size_t Server() const { return m_server; }
    int TryNumber() const { return m_try; }

    // Moves on after a failed try and says what to do next.
    Next AfterFailure(TryOutcome outcome, std::optional<std::chrono::seconds> retryAfter);

private:
    Next NextServer();

    std::size_t m_servers;
    std::chrono::milliseconds m_firstDelay;
    std::size_t m_server = 0;
    int m_try = 1;
};

} // namespace corvane
