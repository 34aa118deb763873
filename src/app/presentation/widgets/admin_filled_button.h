#pragma once
// The filled action button of the administration console's cards (save a rule, save a profile):
// a BusyButton in the fill colour with text in `textColor`, bold 13, an icon of the icon font
// before the label, faded while disabled. Busy: a ring in place of the icon, disabled.
//
//   auto *save = adminFilledButton(u"admin_save_hls_profile_btn"_s, green, Qt::white, u"save"_s, card);
//   save->setLabel(lang::pick(u"Save HLS Profile"_s, u"حفظ ملف HLS"_s));

#include <QColor>
#include <QString>

class BusyButton;
class QWidget;

BusyButton *adminFilledButton(
    const QString &key, const QColor &fill, const QColor &textColor, const QString &icon, QWidget *parent);
