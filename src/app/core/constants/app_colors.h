#pragma once

#include <QColor>
#include <QString>

namespace appcolors_detail {
// 0xAARRGGBB to a constant QColor (QColor(QRgb) would drop the alpha).
constexpr QColor argb(quint32 v)
{
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int((v >> 24) & 0xFF));
}
} // namespace appcolors_detail

// The app's palette: named colours with fixed values, and the readable text colour for a fill.
class AppColors {
public:
    AppColors() = delete;

    static constexpr QColor background =
        appcolors_detail::argb(0xFF050608); // page background; dark text on light fills
    static constexpr QColor dialogSurface = appcolors_detail::argb(0xFF090B10); // dialogs, app bars
    static constexpr QColor sunkenSurface = appcolors_detail::argb(0xFF0F131A); // input fill, inner panels, tab strips
    static constexpr QColor surface = appcolors_detail::argb(0xFF131824);       // cards, notices, placeholder base
    static constexpr QColor hoverSurface = appcolors_detail::argb(0xFF1A2234);  // hover highlight (used at 65 %)
    static constexpr QColor shimmerHighlight = appcolors_detail::argb(0xFF1F2B3E); // moving band of the placeholders
    static constexpr QColor primary = appcolors_detail::argb(0xFFD41838);          // filled buttons
    static constexpr QColor accent = appcolors_detail::argb(0xFFFF2A4B); // selected tab underline, sliders, logo, glows
    static constexpr QColor highlight =
        appcolors_detail::argb(0xFF00D2FF); // cyan: focus rings, links, secondary actions
    static constexpr QColor success = appcolors_detail::argb(0xFF10B981);
    static constexpr QColor successDeep = appcolors_detail::argb(0xFF047857);
    static constexpr QColor warning = appcolors_detail::argb(0xFFFFB703); // amber: attention and pending states
    static constexpr QColor gold = appcolors_detail::argb(0xFFD4AF37);    // certificates and seals
    static constexpr QColor danger = appcolors_detail::argb(0xFFFF4D6D);  // error texts and error borders
    static constexpr QColor error = appcolors_detail::argb(0xFFDC2626);   // error colour of the colour scheme
    static constexpr QColor textPrimary = appcolors_detail::argb(0xFFF8FAFC);
    static constexpr QColor textSecondary = appcolors_detail::argb(0xFFCBD5E1);
    static constexpr QColor textMuted = appcolors_detail::argb(0xFF94A3B8);
    static constexpr QColor textSubtle = appcolors_detail::argb(0xFF8292A8);
    static constexpr QColor outline = appcolors_detail::argb(0xFF64748B);
    static constexpr QColor hairline = appcolors_detail::argb(0x28FFFFFF); // thin light border of cards and dialogs
    static constexpr QColor white = appcolors_detail::argb(0xFFFFFFFF);

    // A colour written 0xAARRGGBB (opacity first).
    static constexpr QColor argb(quint32 value) { return appcolors_detail::argb(value); }

    // `color` at `opacity` (0..1) of its own alpha.
    static QColor withOpacity(const QColor &color, qreal opacity);

    // WCAG relative luminance of the colour (sRGB channels linearised, alpha ignored).
    static qreal relativeLuminance(const QColor &color);

    // `background` on fills whose luminance is strictly above 0.32, white otherwise.
    static QColor accessibleForegroundFor(const QColor &color);
    static QColor foregroundForLuminance(qreal luminance);

    // The colour as a style-sheet value: "#rrggbb" when opaque, else "rgba(r, g, b, a)".
    static QString css(const QColor &color);
};
