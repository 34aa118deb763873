#pragma once
// Deletes the application's top-level widgets of one kind (dialogs, message boxes) that a test left
// open. A window stacked on another goes with it, so all are held weakly before any is deleted.

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace testsupport {

template <typename T>
void deleteTopLevelWidgets()
{
    QList<QPointer<T>> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *match = qobject_cast<T *>(widget))
            found.append(match);
    }
    for (const QPointer<T> &widget : std::as_const(found))
        delete widget.data();
}

} // namespace testsupport
