/*
 * Makes a BusyButton per call, with its idle look set up and its label left to the caller. Font
 * and colours are fixed when it is made and do not follow a later change of theme.
 */
#include "presentation/widgets/admin_filled_button.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/css_font.h"

using namespace Qt::StringLiterals;

BusyButton *adminFilledButton(
    const QString &key, const QColor &fill, const QColor &textColor, const QString &icon, QWidget *parent)
{
    // The ring gets the text colour, so it matches the label and the icon it replaces.
    auto *button = new BusyButton(BusyButton::RingPlace::Icon, textColor, parent);
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setIdleIcon(MaterialIcons::icon(icon, textColor));
    // The disabled rule also covers the busy state: the fill drops to 35 % opacity and the text to
    // 60 %.
    button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                          u" padding: 9px 18px; %3 }"
                          u"QPushButton:disabled { background: %4; color: %5; }"
                          u"QPushButton:focus { border: 2px solid %6; }"_s.arg(AppColors::css(fill),
                              AppColors::css(textColor), cssFont(AppTheme::current().bodyFont(13, 700)),
                              AppColors::css(AppColors::withOpacity(fill, 0.35)),
                              AppColors::css(AppColors::withOpacity(textColor, 0.6)), AppColors::css(AppColors::white)));
    return button;
}
