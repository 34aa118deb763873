/*
 * Reads loosely typed switch values by testing null, then boolean, then text.
 */
#include "core/utils/staff_rules.h"

#include "data/models/json_read.h"

namespace staffrules {

bool isTruthy(const Json *value, bool fallback)
{
    // Must come before the text comparison, which would turn a true fallback into false.
    if (!value || value->is_null())
        return fallback;
    if (value->is_boolean())
        return value->get<bool>();
    const QString text = jsonread::textForm(*value).trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes");
}

} // namespace staffrules
