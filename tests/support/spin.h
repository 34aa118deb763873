#pragma once
// Spinning the event loop in programs that run without QTest (benchmarks, galleries).
//
//   testsupport::waitFor([&] { return frames > 0; }, 10000);   // until it holds, at most 10 s
//   testsupport::settle(300);                                   // layouts, fades, first paints

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

namespace testsupport {

// Runs the event loop until `condition` holds or `ms` milliseconds pass; returns the condition.
// `step` is the longest wait for an event between two looks at the condition.
inline bool waitFor(const std::function<bool()> &condition, int ms, int step = 10)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, step);
    return condition();
}

// Runs the event loop for `ms` milliseconds.
inline void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace testsupport
