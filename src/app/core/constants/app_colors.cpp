/*
 * Derives colours and texts from a given colour without keeping state; the readable text colour
 * comes from its luminance, compared with one threshold.
 */
#include "core/constants/app_colors.h"

#include <algorithm>
#include <cmath>

QColor AppColors::withOpacity(const QColor &color, qreal opacity)
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return c;
}

qreal AppColors::relativeLuminance(const QColor &color)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        // Channels up to 10 take the linear branch, since 10 / 255 is about 0.039.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

QColor AppColors::accessibleForegroundFor(const QColor &color)
{
    return foregroundForLuminance(relativeLuminance(color));
}

QColor AppColors::foregroundForLuminance(qreal luminance)
{
    return luminance > 0.32 ? background : white;
}

QString AppColors::css(const QColor &color)
{
    const QColor c = color.toRgb();
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    // Alpha is written as 0 to 255, so the hairline colour gives "rgba(255, 255, 255, 40)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}
