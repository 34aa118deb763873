#pragma once
// Money as the app shows it: US dollars, "$" and the amount with exactly two decimals, no
// thousands separators; a negative amount keeps its sign after the "$".
//
//   moneyText(1234.5)   → "$1234.50"
//   moneyText(-5)       → "$-5.00"
//   moneyText(1e20)     → "$100000000000000000000.00" (never an exponent)
//   moneyText(qInf(), lang::pick(u"Unavailable"_s, u"غير متاح"_s))   → the text given
//
// An amount that rounds to zero reads "$0.00" whatever its sign. An amount that is not finite has
// no money text: `unavailable` is shown in its place (a dash unless the screen names one).

#include <QString>

QString moneyText(double amount, const QString &unavailable = QStringLiteral("—"));
