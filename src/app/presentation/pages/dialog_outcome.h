#pragma once
// Awaiting a dialog that a page runs as one of its actions. The dialog writes its outcome into a
// DialogOutcome while it is open; the page's action awaits the outcome until the dialog is gone:
//
//   DialogOutcome<EnrolmentOutcome> outcome(EnrolmentOutcome::closed);    // what a cancel leaves
//   request.succeeded = outcome.recorder();                                // the dialog records
//   auto *dialog = EnrollmentDialog::open(page, std::move(request));       // deleted when closed
//   auto closed = outcome.once(dialog);
//   co_return co_await std::move(closed);                                  // the dialog is gone
//
// The wake-up cannot be lost: it does not ride on a connection whose context is the dialog
// (`qCoro(dialog, &QObject::destroyed)` is queued to the dialog and dropped with it, and the page's
// action would stay running for ever), it is posted from the event loop once the dialog is gone,
// whatever destroyed it (its own close, its window, the page). A dialog that is already gone
// completes at once.

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <utility>

// Completes from the event loop once `object` has been destroyed (at once when it is null).
QCoro::Task<void> untilDestroyed(QObject *object);

template <typename T>
class DialogOutcome {
public:
    explicit DialogOutcome(T initial) : m_value(std::make_shared<T>(std::move(initial))) {}

    // For the dialog: records the outcome (the last one recorded wins). Safe to call after the
    // awaiting side has gone.
    std::function<void(T)> recorder() const
    {
        return [value = m_value](T outcome) { *value = std::move(outcome); };
    }

    // Completes with the recorded outcome once `dialog` is gone.
    QCoro::Task<T> once(QObject *dialog) const
    {
        const std::shared_ptr<T> value = m_value;
        auto closed = untilDestroyed(dialog);
        co_await std::move(closed);
        co_return *value;
    }

private:
    std::shared_ptr<T> m_value;
};
