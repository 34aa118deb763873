#include "core/platform/dialog_end.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QObject>

#include <coroutine>
#include <memory>
#include <utility>

namespace {

// What the awaiter and its connections share; it lives until the coroutine has resumed.
struct DialogEndState {
    QPointer<QDialog> dialog;
    QObject context; // the connections' receiver: they go with the state
    QMetaObject::Connection finished;
    QMetaObject::Connection destroyed;
    std::optional<int> result;
    std::coroutine_handle<> handle;
};

// Resumes from the event loop, outside the dialog's signal (the coroutine may delete the dialog).
void endDialogWait(const std::shared_ptr<DialogEndState> &state, std::optional<int> result)
{
    if (!state->handle)
        return;
    state->result = result;
    // By the connections, not through the dialog: from destroyed() it is no longer a QDialog.
    QObject::disconnect(state->finished);
    QObject::disconnect(state->destroyed);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle = std::exchange(state->handle, {})] { handle.resume(); },
        Qt::QueuedConnection);
}

class DialogEndAwaiter {
public:
    explicit DialogEndAwaiter(QPointer<QDialog> dialog) : m_state(std::make_shared<DialogEndState>())
    {
        m_state->dialog = std::move(dialog);
    }

    bool await_ready() const noexcept { return m_state->dialog.isNull(); }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        std::weak_ptr<DialogEndState> weak = m_state;
        m_state->finished =
            QObject::connect(m_state->dialog, &QDialog::finished, &m_state->context, [weak](int result) {
                if (const auto state = weak.lock())
                    endDialogWait(state, result);
            });
        m_state->destroyed = QObject::connect(m_state->dialog, &QObject::destroyed, &m_state->context, [weak] {
            if (const auto state = weak.lock())
                endDialogWait(state, std::nullopt);
        });
    }

    std::optional<int> await_resume() const noexcept { return m_state->result; }

private:
    std::shared_ptr<DialogEndState> m_state;
};

} // namespace

QCoro::Task<std::optional<int>> awaitDialogEnd(QPointer<QDialog> dialog)
{
    DialogEndAwaiter end(std::move(dialog));
    const std::optional<int> result = co_await end;
    co_return result;
}
