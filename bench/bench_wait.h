#pragma once
// Waiting in the screenshot benchmarks: let the event loop run for a while, or until something
// holds.

#include <QApplication>
#include <QDeadlineTimer>

#include <functional>

namespace bench {

// Runs the event loop for `ms` milliseconds (layouts, paints, timers).
inline void settle(int ms = 60)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the event loop until `condition` holds or `ms` milliseconds have passed; the condition's
// last value.
inline bool waitFor(const std::function<bool()> &condition, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

} // namespace bench
