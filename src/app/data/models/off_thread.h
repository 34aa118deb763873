#pragma once
// Work that would hold the UI thread (decoding a large answer into records) run on a worker thread,
// its result handed back to the awaiting thread by moving, never copying. An exception thrown by
// the work is thrown again on the awaiting thread.
//
//   auto decoding = offThreadIfLarge(body.size(), [body = std::move(body)] { return decode(body); });
//   std::vector<Record> records = co_await std::move(decoding);
//
// Build the work into a named local before the co_await (g++ 12 and coroutine temporaries).

#include <QCoroTask>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Answers up to this size are decoded on the calling thread: the hop to a worker costs more.
inline constexpr qsizetype kOffThreadDecodeFrom = 256 * 1024;

namespace offthread_detail {

struct OutcomeBase {
    std::exception_ptr error;
};

template <class R>
struct Outcome : OutcomeBase {
    std::optional<R> value;
};

// Runs `work` on the global thread pool and resumes the awaiting coroutine when it has ended.
QCoro::Task<void> runOnWorker(std::function<void()> work);

// The job a worker runs: the work's value or exception into `outcome`. Made outside the coroutine
// (g++ 12 releases a lambda's init-captures written in a coroutine body twice).
template <class F, class R>
std::function<void()> makeJob(std::shared_ptr<Outcome<R>> outcome, F work)
{
    auto task = std::make_shared<F>(std::move(work));
    return [outcome, task]() mutable {
        try {
            outcome->value.emplace((*task)());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        task.reset(); // what the work holds is freed on the worker too
    };
}

} // namespace offthread_detail

// Runs `work` on a worker thread; its value comes back moved.
template <class F, class R = std::invoke_result_t<F &>>
QCoro::Task<R> offThread(F work)
{
    auto outcome = std::make_shared<offthread_detail::Outcome<R>>();
    std::function<void()> job = offthread_detail::makeJob<F, R>(outcome, std::move(work));
    auto running = offthread_detail::runOnWorker(std::move(job));
    co_await std::move(running);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

// Runs `work` inline when `size` is at most `inlineUpTo`, on a worker thread otherwise.
template <class F, class R = std::invoke_result_t<F &>>
QCoro::Task<R> offThreadIfLarge(qsizetype size, F work, qsizetype inlineUpTo = kOffThreadDecodeFrom)
{
    if (size <= inlineUpTo)
        co_return work();
    auto running = offThread(std::move(work));
    co_return co_await std::move(running);
}
