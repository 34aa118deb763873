#pragma once
// A request whose failure a page shows as an empty value: a load made of several requests in a
// row, where a refused part leaves its value empty and the load goes on.
//
//   auto conversations = emptyOnFailure(api->getChatConversations());
//   inbox.conversations = co_await std::move(conversations);    // empty when the read failed
//
// The helper ends with the task's value, or a value-initialised T (an empty list, an empty
// record) when the task failed in any way; it never fails itself. Use it inside a load that a page
// runs through track(): the page still writes no try/catch of its own.

#include "presentation/pages/settled.h"

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

template <typename T>
QCoro::Task<T> emptyOnFailure(QCoro::Task<T> task)
{
    std::exception_ptr dropped; // the failure is the empty value
    auto settling = settled(std::move(task), &dropped);
    std::optional<T> value = co_await std::move(settling);
    co_return value ? std::move(*value) : T{};
}
