#pragma once
// The app's screen as a user meets it, inside the program: widgets found by their keys
// (objectName) among the visible widgets of every window, the newest window first (a dialog over
// the page, a menu over the bar), and acted on with clicks, keys and scrolling only. The journey
// driver runs these for the end-to-end tests (app_journey.h describes each).

#include "support/journey/shown_widget.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

namespace testsupport::screen {

QWidget *find(const QString &key);
QList<QWidget *> findAll(const QString &prefix);
QWidget *waitFor(const QString &key, int ms);
bool waitUntilGone(const QString &key, int ms);

QString text(const QString &key);
bool waitForText(const QString &key, const QString &expected, int ms);

bool click(const QString &key, QPoint at, int ms);
bool type(const QString &key, const QString &text, int ms);
void press(Qt::Key key, Qt::KeyboardModifiers modifiers);
void typeHere(const QString &text);
bool choose(const QString &key, const QString &entry, int ms);
QWidget *scrollToFind(const QString &key, const QString &within, int ms);

// The app's main window once it has shown itself (null after `ms`).
QWidget *waitForMainWindow(int ms);
// Closes every window, as the user quitting the app.
void closeWindows();
// True once the app has no server request, no picture download and no secret-store job (a
// session being saved) under way.
bool waitForRequestsToEnd(int ms);

ShownWidget read(QWidget *widget);
// What the texts of the visible labels and buttons under the widget say, for messages.
QString describe(QWidget *widget);
// The keys of the shown buttons and fields of every window, for messages.
QString shownKeys();

} // namespace testsupport::screen
