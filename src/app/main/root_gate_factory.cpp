#include "main/root_gate_factory.h"

#include "main/root_gate_placeholder.h"

// Until the navigation gate exists, a placeholder stands in its place.
QWidget *createRootNavigationGate(RootGateContext context, QWidget *parent)
{
    return new RootGatePlaceholder(std::move(context), parent);
}
