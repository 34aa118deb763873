#pragma once
// The app's side of the engine interface: the host creates the app's root widget through it.

#include <QStringList>

class QWidget;

namespace orvana {

// Prepares the app (base address, fonts, theme) and creates its root widget. The host owns the
// returned widget. `arguments` are the host's command-line arguments; the app does not use them.
QWidget *createAppRoot(const QStringList &arguments, QWidget *parent = nullptr);

} // namespace orvana
