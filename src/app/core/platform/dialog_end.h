#pragma once
// Awaits the end of a dialog that was opened with open():
//
//   dialog->open();
//   const std::optional<int> result = co_await awaitDialogEnd(dialog);   // none: it was destroyed
//
// Completes with the dialog's result when it finishes, or with none when it is destroyed first (its
// window went). The dialog must outlive its finished() signal by one turn of the event loop (do not
// give it Qt::WA_DeleteOnClose; delete it later yourself): the awaiting coroutine resumes from the
// event loop, never inside the dialog's own signal.

#include <QDialog>
#include <QPointer>

#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

QCoro::Task<std::optional<int>> awaitDialogEnd(QPointer<QDialog> dialog);
