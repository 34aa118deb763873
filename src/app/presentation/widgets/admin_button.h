#pragma once
// The filled button of the administration's platform panels: the fill and text colours of the
// caller's choice, an optional icon of the icon font before the label, corners of radius 8, bold
// 13; disabled, the fill fades to 35 %. Its objectName is `key`.
//
//   auto *save = adminFilledButton(u"admin_save_btn"_s, AppColors::successDeep, AppColors::white, u"save"_s, this);
//   save->setText(lang::pick(u"Save"_s, u"حفظ"_s));

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

QPushButton *adminFilledButton(
    const QString &key, const QColor &fill, const QColor &text, const QString &icon, QWidget *parent);
