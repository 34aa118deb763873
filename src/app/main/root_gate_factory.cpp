/*
 * Makes the gate from the context's callbacks; a given parent owns it.
 */
#include "main/root_gate_factory.h"

#include "main/root_navigation_gate.h"

QWidget *createRootNavigationGate(RootGateContext context, QWidget *parent)
{
    return new RootNavigationGate(std::move(context.sessionHolder), std::move(context.onToggleLocale), parent);
}
