#include "core/utils/staff_rules.h"

#include "data/models/json_read.h"

#include <cmath>

namespace staffrules {

QString money(double amount)
{
    if (!std::isfinite(amount))
        amount = 0.0;
    QString digits = QString::number(amount, 'f', 2);
    if (digits == QLatin1String("-0.00"))
        digits = QStringLiteral("0.00");
    return QLatin1Char('$') + digits;
}

bool isTruthy(const Json *value, bool fallback)
{
    if (!value || value->is_null())
        return fallback;
    if (value->is_boolean())
        return value->get<bool>();
    const QString text = jsonread::textForm(*value).trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes");
}

} // namespace staffrules
