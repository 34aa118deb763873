#include "presentation/pages/dialog_outcome.h"

#include <QMetaObject>
#include <QPointer>

#include <coroutine>

namespace {

// Suspends until the object is destroyed. The wake-up is queued to a waker object of the awaiter's
// own, which lives until the awaiting coroutine has resumed.
struct DestroyedAwaiter {
    QPointer<QObject> object;
    QObject *waker = nullptr;

    bool await_ready() const noexcept { return object.isNull(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        waker = new QObject;
        QObject *const w = waker;
        // Direct: `destroyed` is emitted inside the object's destructor; the resumption itself
        // waits for the event loop, outside any destructor.
        QObject::connect(
            object.data(), &QObject::destroyed, w,
            [w, awaiting] { QMetaObject::invokeMethod(w, [awaiting] { awaiting.resume(); }, Qt::QueuedConnection); },
            Qt::DirectConnection);
    }

    void await_resume() noexcept
    {
        if (waker)
            waker->deleteLater(); // it is delivering this very resumption
        waker = nullptr;
    }
};

} // namespace

QCoro::Task<void> untilDestroyed(QObject *object)
{
    DestroyedAwaiter gone{QPointer<QObject>(object)};
    co_await gone;
}
