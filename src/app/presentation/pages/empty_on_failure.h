#pragma once
// A request whose failure a page shows as an empty value: a load made of several requests in a
// row, where a refused part leaves its list empty and the load goes on.
//
//   auto conversations = emptyOnFailure(api->getChatConversations());
//   inbox.conversations = co_await std::move(conversations);    // empty when the read failed
//
// The helper ends with the task's value, or a value-initialised T (an empty list, a null JSON
// value) when the task failed in any way. It never fails itself. Use it inside a load that a page
// runs through track(): the page still writes no try/catch of its own.

#include <QCoroTask>

template <typename T>
QCoro::Task<T> emptyOnFailure(QCoro::Task<T> task)
{
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (...) {
    }
    co_return T{};
}
