/*
 * Reads one commission level leniently: a value that cannot be used becomes none instead of an
 * error, and a non-object gives the default, active level.
 */
#include "data/models/referral_level.h"

#include "data/models/json_read.h"

#include <cmath>

using namespace jsonread;

namespace {

std::optional<double> levelPercent(const Json &json, const char *key)
{
    const std::optional<double> value = parseNullableDouble(pick(json, key));
    // An infinity or NaN counts as missing, so storedPercentage() can move on to its next source
    // instead of returning it.
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace

ReferralLevel ReferralLevel::fromJson(const Json &json)
{
    Fields f;
    if (!json.is_object())
        return ReferralLevel(f);
    f.level = parseNullableInt(pick(json, "level"));
    f.percentage = levelPercent(json, "percentage");
    f.commissionPercentage = levelPercent(json, "commission_percentage");
    const Json *active = pick(json, "is_active");
    f.isActive = !(active && active->is_boolean() && !active->get<bool>());
    return ReferralLevel(std::move(f));
}
