#include "presentation/widgets/progress_ring.h"

#include <QPainter>
#include <QPen>
#include <QTimer>

ProgressRing::ProgressRing(int diameter, const QColor &color, qreal thickness, QWidget *parent)
    : QWidget(parent), m_diameter(diameter), m_color(color), m_thickness(thickness), m_spin(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(diameter, diameter);
    m_spin->setInterval(33);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void ProgressRing::setDiameter(int diameter)
{
    if (diameter == m_diameter)
        return;
    m_diameter = diameter;
    setFixedSize(diameter, diameter);
}

bool ProgressRing::isSpinning() const
{
    return m_spin->isActive();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_thickness, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const qreal inset = m_thickness / 2 + 0.5;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
}

void ProgressRing::showEvent(QShowEvent *event)
{
    m_spin->start();
    QWidget::showEvent(event);
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}
