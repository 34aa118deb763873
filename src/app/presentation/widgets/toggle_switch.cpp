/*
 * Paints a switch from m_on and turns each click into flipRequested with the opposite value,
 * leaving m_on as it was. The knob moves once the owner answers with setOn, which repaints only on
 * a real change.
 */
#include "presentation/widgets/toggle_switch.h"

#include "core/constants/app_colors.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(const QString &key, QWidget *parent)
    : QAbstractButton(parent), m_active(AppColors::argb(0xFF00D2FF))
{
    setObjectName(key);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // m_on is read at click time, so two clicks before the owner answers ask for the same value.
    connect(this, &QAbstractButton::clicked, this, [this] { emit flipRequested(!m_on); });
}

void ToggleSwitch::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    setAccessibleDescription(on ? QStringLiteral("on") : QStringLiteral("off"));
    update();
}

void ToggleSwitch::setActiveColor(const QColor &color)
{
    m_active = color;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return {40, 22};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    const qreal radius = track.height() / 2;
    QColor fill = m_on ? m_active : AppColors::withOpacity(Qt::white, 0.18);
    if (!isEnabled())
        fill = AppColors::withOpacity(fill, 0.4);
    painter.setPen(hasFocus() ? QPen(Qt::white, 1.5) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = height() - 4;
    // Exactly one of "on" and "right to left" puts the knob at the right. At 40 by 22 the knob is
    // 18 wide and x is 20, or 2 at the left.
    const bool atRight = m_on != isRightToLeft();
    const qreal x = atRight ? width() - knob - 2 : 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? QColor(Qt::white) : AppColors::argb(0xFF8292A8));
    painter.drawEllipse(QRectF(x, 2, knob, knob));
}
