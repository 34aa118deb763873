/*
 * Paints the picture loaded in the constructor, or a tinted tile with letters when loading left a
 * null pixmap. Both forms are worked out from the widget's size at paint time.
 */
#include "presentation/widgets/brand_logo.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QString logoPath = QStringLiteral(":/assets/images/logo.png");
} // namespace

BrandLogo::BrandLogo(int box, QWidget *parent) : QWidget(parent), m_picture(logoPath)
{
    setFixedSize(box, box);
    accessibility::hideFromScreenReaders(this);
}

void BrandLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull()) {
        // The whole picture is kept and centred: one of 200 by 100 in a box of 48 becomes 48 by
        // 24, with 12 free above and below.
        const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawPixmap(target, m_picture);
        return;
    }
    QPainterPath tile;
    // Corners and letters scale with the box: 48 gives a radius of 12.48 and a font size of 19.2.
    tile.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), width() * 0.26, height() * 0.26);
    painter.fillPath(tile, AppColors::withOpacity(AppColors::accent, 0.16));
    painter.setPen(QPen(AppColors::withOpacity(AppColors::accent, 0.55), 1));
    painter.drawPath(tile);
    painter.setFont(AppTheme::current().headingFont(height() * 0.40, 800));
    painter.setPen(AppColors::accent);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("VQ"));
}
