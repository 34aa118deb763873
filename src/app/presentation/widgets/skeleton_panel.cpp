/*
 * Paints a filled, bordered rounded rectangle as a backdrop and hides itself from screen readers.
 */
#include "presentation/widgets/skeleton_panel.h"

#include "presentation/widgets/accessibility.h"

#include <QPainter>

SkeletonPanel::SkeletonPanel(qreal radius, const QColor &fill, const QColor &border, QWidget *parent)
    : QWidget(parent), _radius(radius), _fill(fill), _border(border)
{
    accessibility::hideFromScreenReaders(this);
}

void SkeletonPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_border, 1.0));
    painter.setBrush(_fill);
    // A pen 1 pixel wide is centred on its path, so the half-pixel inset keeps the border inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
}
