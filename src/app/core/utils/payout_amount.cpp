/*
 * Works on doubles throughout, so truncation and remainder replace integer division.
 */
#include "core/utils/payout_amount.h"

#include <cmath>

namespace payout {

double maxEligiblePayout(double balance)
{
    if (!std::isfinite(balance))
        return 0.0;
    // 1250.40 / 100 = 12.504, cut to 12, gives 1200.
    return std::trunc(balance / 100.0) * 100.0;
}

QString wholeDollars(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("0");
    QString digits = QString::number(std::trunc(amount), 'f', 0);
    // Truncating -0.5 yields negative zero, which prints as "-0".
    if (digits == QLatin1String("-0"))
        digits = QStringLiteral("0");
    return digits;
}

double payoutAmount(const QString &text)
{
    bool ok = false;
    const double amount = text.trimmed().toDouble(&ok);
    return ok ? amount : 0.0;
}

bool isValidPayoutAmount(double amount)
{
    // 250 leaves a remainder of 50 and is refused.
    return std::isfinite(amount) && amount >= 100.0 && std::fmod(amount, 100.0) == 0.0;
}

} // namespace payout
