/*
 * Runs a build step at once when the first-frame gate is open, otherwise when its signal arrives.
 */
#include "presentation/pages/first_frame_build.h"

#include "core/services/first_frame_gate.h"

#include <QWidget>

void buildAfterFirstFrame(QWidget *page, std::function<void()> build)
{
    if (!page || !build)
        return;
    FirstFrameGate &gate = FirstFrameGate::instance();
    if (gate.isOpen()) {
        build();
        return;
    }
    // Single-shot, so a repeated signal cannot build the parts twice; the page as context cancels
    // it on destruction.
    QObject::connect(&gate, &FirstFrameGate::opened, page, std::move(build), Qt::SingleShotConnection);
}
