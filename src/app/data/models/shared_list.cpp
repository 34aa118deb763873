#include "data/models/shared_list.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace sharedlist_detail {

namespace {
// Below this many records freeing takes well under a millisecond.
constexpr std::size_t kFreeOnWorkerFrom = 200;
} // namespace

void releaseSoon(std::size_t size, void (*release)(const void *), const void *list)
{
    QCoreApplication *application = QCoreApplication::instance();
    QThreadPool *pool = application ? QThreadPool::globalInstance() : nullptr;
    if (!pool || size < kFreeOnWorkerFrom || QThread::currentThread() != application->thread()) {
        release(list);
        return;
    }
    // The pool finishes its work before the application object goes.
    pool->start([release, list] { release(list); });
}

} // namespace sharedlist_detail
