#pragma once
// testsupport::await for benchmarks: the same, but the event loop is blocked between events
// instead of polled. A loop of processEvents with a time limit returns at once when no event is
// pending, so it keeps a core busy and takes it from the threads and processes being measured.
//
//   const QUrl local = testsupport::awaitBlocked(proxy->start());

#include "support/await.h"
#include "support/spin.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

namespace testsupport {

// Waits for the task; throws AwaitTimeout when it has not finished within the limit.
template <typename T>
T awaitBlocked(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    auto state = std::make_shared<detail::AwaitState<T>>();
    auto runner = detail::drive<T>(std::move(task), state);
    // The task ends inside an event (a reply, a timer, a queued call): waiting for the next event
    // is enough; the one wake-up without an event is the limit.
    const int ms = int(std::min<std::chrono::milliseconds::rep>(limit.count(), std::numeric_limits<int>::max()));
    waitFor([&state] { return state->done; }, ms, ms);
    if (!state->done)
        throw AwaitTimeout();
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

} // namespace testsupport
