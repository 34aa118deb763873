#pragma once
// Requests that run together: each is awaited through settled(), which keeps the first failure to
// arrive, so that a load can fail with it once all have answered.
//
//   std::exception_ptr failure;
//   auto a = settled(api->opA(), &failure);       // both requests are on their way
//   auto b = settled(api->opB(), &failure);
//   std::optional<A> va = co_await std::move(a);  // none when it failed
//   std::optional<B> vb = co_await std::move(b);
//   if (failure) std::rethrow_exception(failure);

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

// The task's value, or none when it failed; the first failure of those sharing `failure` is kept
// there (the task runs from this call on, so the first to fail is the first to arrive).
template <typename T>
QCoro::Task<std::optional<T>> settled(QCoro::Task<T> task, std::exception_ptr *failure)
{
    try {
        T value = co_await std::move(task);
        co_return std::optional<T>(std::move(value));
    } catch (...) {
        if (!*failure)
            *failure = std::current_exception();
    }
    co_return std::nullopt;
}
