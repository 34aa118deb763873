/*
 * Paints a filled circle with a centred letter, either as a widget of fixed size or, through the
 * static paint, into a painter the caller already has. The widget stores the fill and letter and
 * hands them to that same function, so both routes look alike.
 */
#include "presentation/widgets/avatar_badge.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"

#include <QPainter>

AvatarBadge::AvatarBadge(int diameter, QWidget *parent) : QWidget(parent)
{
    setFixedSize(diameter, diameter);
    accessibility::hideFromScreenReaders(this);
}

void AvatarBadge::setAvatar(const QColor &fill, const QString &letter)
{
    if (fill == m_fill && letter == m_letter)
        return;
    m_fill = fill;
    m_letter = letter;
    update();
}

void AvatarBadge::paint(QPainter &painter, const QRectF &area, const QColor &fill, const QString &letter)
{
    // save and restore give the caller's painter back with its own font, pen, brush and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(area);
    // The letter grows with the circle: an area 40 high gives a font size of 19.2.
    QFont font = AppTheme::current().headingFont(area.height() * 0.48, 700);
    painter.setFont(font);
    painter.setPen(AppColors::accessibleForegroundFor(fill));
    painter.drawText(area, Qt::AlignCenter, letter);
    painter.restore();
}

void AvatarBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_fill, m_letter);
}
