#pragma once
// Spinning the event loop from programs that drive widgets without QTest (the screen benches).
//
//   settle();                                   // let layouts, paints and timers run for a moment
//   waitFor([&] { return page.isReady(); });    // until the condition holds or the time is up

#include <QApplication>
#include <QDeadlineTimer>

#include <functional>

namespace testsupport {

// Runs the event loop for `ms` milliseconds.
inline void settle(int ms = 80)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the event loop until `condition` holds or `ms` milliseconds have passed; the condition's
// last value.
inline bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

} // namespace testsupport
