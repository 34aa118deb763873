/*
 * Implements Countdown with one QTimer child, whose timeout is passed on as expired.
 */
#include "core/utils/timer_countdown.h"

#include <QTimer>

TimerCountdown::TimerCountdown(QObject *parent) : Countdown(parent), m_timer(new QTimer(this))
{
    // A repeating timer would report expiry again after every interval.
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Countdown::expired);
}

void TimerCountdown::start(std::chrono::milliseconds duration)
{
    // Starting while active restarts the full duration.
    m_timer->start(duration);
}

void TimerCountdown::stop()
{
    m_timer->stop();
}

bool TimerCountdown::isActive() const
{
    return m_timer->isActive();
}
