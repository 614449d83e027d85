/*
 * Moves a download through its servers after each failed try. A transient failure repeats on the
 * same server with doubling waits. After TriesPerServer tries, or when Retry-After is too long, it
 * moves to the next server. Any server-unusable outcome moves on at once.
 */
#include "RetrySchedule.h"

namespace corvane {

RetrySchedule::RetrySchedule(std::size_t servers, std::chrono::milliseconds firstDelay)
    : m_servers(servers), m_firstDelay(firstDelay)
{
}

RetrySchedule::Next RetrySchedule::NextServer()
{
    // On the last server it gives up, keeping the server index and try number.
    if (m_server + 1 >= m_servers)
        return {true, m_server, m_try, std::chrono::milliseconds(0)};
    ++m_server;
    m_try = 1;
    return {false, m_server, m_try, std::chrono::milliseconds(0)};
}

RetrySchedule::Next RetrySchedule::AfterFailure(TryOutcome outcome,
                                                std::optional<std::chrono::seconds> retryAfter)
{
    switch (outcome) {
    case TryOutcome::Final:
        return {true, m_server, m_try, std::chrono::milliseconds(0)};
    case TryOutcome::ServerUnusable:
        return NextServer();
    case TryOutcome::Transient:
        break;
    }
    if (m_try >= TriesPerServer || (retryAfter && *retryAfter > LongestWait))
        return NextServer();
    // With a first delay of 2 s: try 1 fails and waits 2 s, try 2 fails and waits 4 s, try 3 fails
    // and the next server is asked.
    std::chrono::milliseconds wait = m_firstDelay * (1 << (m_try - 1));
    if (retryAfter)
        wait = *retryAfter;
    ++m_try;
    return {false, m_server, m_try, wait};
}

} // namespace corvane
