/*
 * Builds a button with a fixed icon whose text, accessible name and style are supplied later
 * through setPill. Each of the three is applied only when it differs from what the button has, so
 * repeated calls with the same values change nothing. The font is read from the current theme
 * during the call, so another theme font shows only after the next one.
 */
#include "presentation/widgets/wallet_pill.h"

#include "core/constants/app_colors.h"
#include "core/navigation/workspace_mode_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"

WalletPill::WalletPill(const QString &key, QWidget *parent) : QPushButton(parent)
{
    setObjectName(key);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setIcon(MaterialIcons::icon(u"account_balance_wallet", hexColor::hex10B981));
    setIconSize(QSize(16, 16));
}

void WalletPill::setPill(const QString &text, const QString &accessibleLabel)
{
    // Compared in the converted form, because that is the form the button stores.
    if (buttonText(text) != QPushButton::text())
        setText(buttonText(text));
    if (accessibleLabel != accessibleName())
        setAccessibleName(accessibleLabel);
    // A bold monospace face of the current language.
    const QColor green = hexColor::hex10B981;
    // The focus border is one pixel wider and its padding one pixel smaller (1 + 5 = 2 + 4, 1 + 12
    // = 2 + 11), so the pill keeps its size when focused.
    const QString css =
        QStringLiteral("QPushButton { %6 background: %1; color: %2; border: 1px solid %3; border-radius: 15px;"
                       " padding: 5px 12px; min-height: 20px; }"
                       "QPushButton:hover { background: %4; }"
                       "QPushButton:focus { border: 2px solid %5; padding: 4px 11px; }")
            .arg(AppColors::css(AppColors::withOpacity(green, 0.12)), AppColors::css(AppColors::textPrimary),
                AppColors::css(AppColors::withOpacity(green, 0.40)),
                AppColors::css(AppColors::withOpacity(green, 0.22)), AppColors::css(AppColors::highlight),
                cssFont(AppTheme::current().labelFont(12, 700)));
    if (css != styleSheet())
        setStyleSheet(css);
}
