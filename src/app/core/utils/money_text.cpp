/*
 * Formats the amount as fixed-point text first, then corrects the sign on that text.
 */
#include "core/utils/money_text.h"

#include <cmath>

QString moneyText(double amount, const QString &unavailable)
{
    if (!std::isfinite(amount))
        return unavailable;
    QString digits = QString::number(amount, 'f', 2);
    // "-0.00" has 5 characters, 3 of them zeros.
    if (digits.startsWith(u'-') && digits.count(u'0') == digits.size() - 2)
        digits.remove(0, 1); // "-0.00": nothing is owed
    return QStringLiteral("$") + digits;
}
