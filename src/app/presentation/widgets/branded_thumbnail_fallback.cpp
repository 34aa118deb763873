/*
 * Paints a gradient panel and, over it, either an icon alone or an icon with the brand label. The
 * form is chosen from the current size on each paint and is not stored, so a resize needs no
 * handling beyond its repaint. The corner radii are the only state a caller sets.
 */
#include "presentation/widgets/branded_thumbnail_fallback.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"

#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr int smallIcon = 18;
constexpr int largeIcon = 32;
constexpr int labelGap = 6;
constexpr qreal labelPixels = 10;
constexpr qreal labelSpacing = 1.4;

QFont labelFont()
{
    QFont font = AppTheme::current().labelFont(labelPixels, 700);
    // AbsoluteSpacing adds a fixed number of pixels between letters, where the percentage mode
    // would scale with their width.
    font.setLetterSpacing(QFont::AbsoluteSpacing, labelSpacing);
    return font;
}

} // namespace

BrandedThumbnailFallback::BrandedThumbnailFallback(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"course_thumbnail_branded_fallback"_s);
    // Rounded corners leave parts of the rectangle unpainted, so Qt must still draw what lies
    // behind the widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    accessibility::hideFromScreenReaders(this);
}

void BrandedThumbnailFallback::setCornerRadii(SkeletonBox::Radii radii)
{
    m_radii = radii;
    update();
}

bool BrandedThumbnailFallback::isSmallFor(const QSize &size)
{
    // A side of 0 does not count as small, so a widget without a size yet is not small. 200 by 63
    // is small, while 90 by 64 is not, as both limits are exclusive.
    const bool lowHeight = size.height() > 0 && size.height() < smallHeightBelow;
    const bool narrowWidth = size.width() > 0 && size.width() < smallWidthBelow;
    return lowHeight || narrowWidth;
}

QString BrandedThumbnailFallback::brandLabel()
{
    return u"VA VEDORUZ"_s;
}

QSize BrandedThumbnailFallback::sizeHint() const
{
    return {160, 90};
}

void BrandedThumbnailFallback::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0.0, AppColors::argb(0xFF0E1729));
    fill.setColorAt(0.5, AppColors::argb(0xFF1A1025));
    fill.setColorAt(1.0, AppColors::argb(0xFF0A0E17));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    if (m_radii.isZero())
        painter.drawRect(box);
    else
        painter.drawPath(m_radii.path(box));

    const QColor iconColor = AppColors::withOpacity(AppColors::argb(0xFFFF4D6D), 0.85);
    const QString icon = MaterialIcons::glyph(u"play_circle_outline");
    painter.setPen(iconColor);
    // The small form ends here, before the label is measured.
    if (isSmall()) {
        painter.setFont(MaterialIcons::font(smallIcon));
        painter.drawText(box, Qt::AlignCenter, icon);
        return;
    }
    const QFont label = labelFont();
    const QFontMetricsF metrics(label);
    // Icon, gap and label are centred as one block. With a label 12 high the total is 50, so in a
    // panel 90 high the icon starts at 45 - 25 = 20 and the label at 20 + 32 + 6 = 58.
    const qreal total = largeIcon + labelGap + metrics.height();
    const qreal top = box.center().y() - total / 2;
    painter.setFont(MaterialIcons::font(largeIcon));
    painter.drawText(QRectF(box.left(), top, box.width(), largeIcon), Qt::AlignCenter, icon);
    painter.setFont(label);
    painter.setPen(AppColors::textMuted);
    painter.drawText(
        QRectF(box.left(), top + largeIcon + labelGap, box.width(), metrics.height()), Qt::AlignCenter, brandLabel());
}
