#pragma once
// The seam between the app root and the root navigation gate: the root builds its home page
// through a factory, and hands it what the gate needs of the root.

#include <QWidget>

#include <functional>

class AuthViewModel;

struct RootGateContext {
    // The one shared session holder. It is created, and starts restoring the saved session, at
    // the first call; the gate makes that call in its first build, after it has started loading
    // the course list, so that the first course-list request goes out without a session token.
    std::function<AuthViewModel &()> sessionHolder;
    // Switches the interface language between English and Arabic (the scaffold's language button).
    std::function<void()> onToggleLocale;
};

using RootGateFactory = std::function<QWidget *(RootGateContext context, QWidget *parent)>;

// The root navigation gate, the app's home page.
QWidget *createRootNavigationGate(RootGateContext context, QWidget *parent);
