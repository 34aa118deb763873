#pragma once
// Running the event loop in programs that run without QTest (benchmarks, galleries).
//
//   testsupport::waitFor([&] { return frames > 0; }, 10000);   // until it holds, at most 10 s
//   testsupport::settle(300);                                   // layouts, fades, first paints

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace testsupport {

// Runs the event loop until `condition` holds or `ms` milliseconds pass; returns the condition.
// Waits for events without spinning (processEvents with a time limit returns at once when no event
// is pending, so a loop of it keeps a core busy and takes it from the threads being measured). The
// condition is looked at after every event, and at least every `step` milliseconds for a change
// that comes without one.
inline bool waitFor(const std::function<bool()> &condition, int ms, int step = 10)
{
    QDeadlineTimer deadline(ms);
    QTimer tick; // wakes the wait
    tick.start(std::max(1, std::min(step, ms)));
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return condition();
}

// Runs the event loop for `ms` milliseconds, waiting for events without spinning.
inline void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace testsupport
