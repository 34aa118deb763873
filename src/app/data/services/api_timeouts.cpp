/*
 * Keeps one scale factor and one wait observer for the whole process; a pause reports its nominal
 * length to the observer, then sleeps for the scaled length.
 */
#include "data/services/api_timeouts.h"

#include <QCoroTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ApiTimeouts {

namespace {
double g_scale = 1.0;
std::function<void(ms)> g_waitObserver;
} // namespace

double scale()
{
    return g_scale;
}

void setScale(double factor)
{
    // Zero, negative, infinite and NaN factors fall back to 1.0.
    g_scale = (std::isfinite(factor) && factor > 0.0) ? factor : 1.0;
}

ms scaled(ms nominal)
{
    // Rounds up, so 250 ms at a scale of 0.01 gives 2.5 and is armed as 3 ms.
    const double value = std::ceil(double(nominal.count()) * g_scale);
    return ms(std::max<long long>(1, (long long)value));
}

QCoro::Task<void> wait(ms nominal)
{
    if (g_waitObserver)
        g_waitObserver(nominal);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(scaled(nominal));
    co_await timer;
}

void setWaitObserver(std::function<void(ms nominal)> observer)
{
    g_waitObserver = std::move(observer);
}

} // namespace ApiTimeouts
