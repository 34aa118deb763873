#include "presentation/widgets/toggle_switch.h"

#include "core/constants/app_colors.h"

#include <QPainter>

namespace {

constexpr int switchWidth = 40;
constexpr int switchHeight = 22;

} // namespace

ToggleSwitch::ToggleSwitch(const QColor &onColor, QWidget *parent) : PaintedButton(parent), m_onColor(onColor)
{
    setSelectable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {switchWidth + 4, switchHeight + 4};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(QPointF(0, 0), QSizeF(switchWidth, switchHeight))
                             .translated((width() - switchWidth) / 2.0, (height() - switchHeight) / 2.0);
    const bool on = isOn();
    QColor fill = on ? m_onColor : AppColors::withOpacity(AppColors::textMuted, 0.45);
    if (!isEnabled())
        fill = AppColors::withOpacity(fill, 0.4);
    painter.setPen(hasFocus() ? QPen(AppColors::highlight, 2) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, switchHeight / 2.0, switchHeight / 2.0);
    // The knob stands at the reading end when on.
    const bool atRight = on != (layoutDirection() == Qt::RightToLeft);
    const qreal knob = switchHeight - 6;
    const qreal x = atRight ? track.right() - 3 - knob : track.left() + 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? AppColors::white : AppColors::withOpacity(AppColors::white, 0.6));
    painter.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
}
