/*
 * Makes a QPushButton per call and returns it without a label, so the caller sets the text. The
 * colours and the font are written into the style sheet at that moment; a button already made
 * keeps them when the theme changes later.
 */
#include "presentation/widgets/admin_button.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/css_font.h"

#include <QPushButton>

QPushButton *adminFilledButton(
    const QString &key, const QColor &fill, const QColor &text, const QString &icon, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(key);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in a field
    // could then press it.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty()) {
        // The style sheet's colour reaches only the label, so the icon is drawn in the text colour
        // here.
        button->setIcon(MaterialIcons::icon(icon, text));
        button->setIconSize(QSize(18, 18));
    }
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                                         " padding: 9px 16px; %3 }"
                                         "QPushButton:disabled { background: %4; color: %5; }"
                                         "QPushButton:focus { border: 2px solid %6; }")
                              .arg(AppColors::css(fill), AppColors::css(text), cssFont(AppTheme::current().bodyFont(13, 700)),
                                  AppColors::css(AppColors::withOpacity(fill, 0.35)),
                                  AppColors::css(AppColors::withOpacity(text, 0.6)), AppColors::css(AppColors::white)));
    return button;
}
