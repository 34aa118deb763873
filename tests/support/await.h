#pragma once
// Runs a coroutine to completion from a test, spinning the event loop, and hands back its
// result. Unlike QCoro::waitFor, an exception thrown by the task is rethrown here.

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace testsupport {

class AwaitTimeout : public std::runtime_error {
public:
    AwaitTimeout() : std::runtime_error("the awaited task did not finish in time") { }
};

namespace detail {
template <typename T>
struct AwaitState {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};
template <>
struct AwaitState<void> {
    std::exception_ptr error;
    bool done = false;
};

// The state is a parameter (copied into the coroutine frame), so a task that outlives a
// timed-out wait writes into memory that is still alive.
template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<AwaitState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            state->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
}
} // namespace detail

// Waits for the task; throws AwaitTimeout when it has not finished within the limit.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    auto state = std::make_shared<detail::AwaitState<T>>();
    auto runner = detail::drive<T>(std::move(task), state);
    QDeadlineTimer deadline(limit);
    while (!state->done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (!state->done)
        throw AwaitTimeout();
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

// Runs the task and returns the exception it threw, or nullptr when it succeeded.
template <typename T>
std::exception_ptr awaitError(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    try {
        await(std::move(task), limit);
    } catch (const AwaitTimeout &) {
        throw;
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace testsupport
