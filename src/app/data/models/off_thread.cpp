#include "data/models/off_thread.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace offthread_detail {

namespace {

// Kept out of the coroutine: g++ 12 mishandles a moving lambda capture written inside a coroutine
// body (the moved-from value is released twice).
QFuture<void> startOnWorker(std::function<void()> work)
{
    return QtConcurrent::run(std::move(work));
}

} // namespace

QCoro::Task<void> runOnWorker(std::function<void()> work)
{
    QFuture<void> running = startOnWorker(std::move(work));
    co_await running;
}

} // namespace offthread_detail
