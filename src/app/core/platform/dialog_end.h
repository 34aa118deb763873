#pragma once
// Awaits the end of a dialog that was opened with open():
//
//   dialog->open();
//   const std::optional<int> result = co_await awaitDialogEnd(dialog);   // none: it was destroyed
//
// Completes with the dialog's result when it finishes, or with none when it is destroyed first (its
// window went). The result is taken when the dialog emits it, and the awaiting coroutine resumes
// later from the event loop, never inside the dialog's own signal: a dialog with
// Qt::WA_DeleteOnClose may be gone by then (read what you need from it in a slot, or keep it).
// (A QCoro signal wait on such a dialog never resumes: its queued resumption goes with the dialog.)

#include <QDialog>
#include <QPointer>

#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

QCoro::Task<std::optional<int>> awaitDialogEnd(QPointer<QDialog> dialog);
