/*
 * Paints a rounded track with a coloured share over it; setFill stores the share and colour, and
 * paintEvent draws them through fillRect.
 */
#include "presentation/views/admin/storage_usage_bar.h"

#include "core/constants/app_colors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

StorageUsageBar::StorageUsageBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StorageUsageBar::setFill(double fraction, const QColor &color)
{
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // Compared after clamping, so 1.5 followed by 2.0 is no change and causes no repaint.
    if (clamped == m_fraction && color == m_color)
        return;
    m_fraction = clamped;
    m_color = color;
    update();
}

QRectF StorageUsageBar::fillRect() const
{
    const double span = width() * m_fraction;
    // With a width of 200 and a fraction of 0.25 the span is 50, and left is 150 in right-to-left
    // layouts.
    const double left = layoutDirection() == Qt::RightToLeft ? width() - span : 0.0;
    return {left, 0.0, span, double(height())};
}

void StorageUsageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(track, AppColors::withOpacity(AppColors::white, 0.08));
    if (m_fraction <= 0.0)
        return;
    // A very narrow fill would stick out past the track's round end, so it is clipped to the
    // track.
    painter.setClipPath(track);
    QPainterPath fill;
    fill.addRoundedRect(fillRect(), radius, radius);
    painter.fillPath(fill, m_color);
}
