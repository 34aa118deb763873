/*
 * Draws a ring at an angle that a timer moves on, one repaint per tick. The show and hide events
 * start and stop that timer, so a hidden ring costs no ticks.
 */
#include "presentation/widgets/progress_ring.h"

#include "presentation/widgets/busy_button.h"

#include <QPainter>
#include <QTimer>

ProgressRing::ProgressRing(int diameter, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color), m_timer(new QTimer(this))
{
    setFixedSize(diameter, diameter);
    setAccessibleName(QStringLiteral("progress"));
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Eight degrees every 16 ms make a full turn in 45 ticks, about 0.72 s.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

bool ProgressRing::isSpinning() const
{
    return m_timer->isActive();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, BusyButton::ringPixmap(width(), m_color, m_angle, devicePixelRatioF()));
}

void ProgressRing::showEvent(QShowEvent *event)
{
    m_timer->start();
    QWidget::showEvent(event);
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}
