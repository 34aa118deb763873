/*
 * Reads a coupon key by key, putting a default in place of each unreadable value.
 */
#include "data/models/accountant_coupon.h"

#include "data/models/json_read.h"

using namespace jsonread;

AccountantCoupon AccountantCoupon::fromJson(const Json &object)
{
    Fields f;
    f.id = wholeNumberValue(pick(object, "id")).value_or(0);
    f.code = pickText(object, {"code"});
    f.value = numberValue(pick(object, "value")).value_or(0.0);
    f.usageCount = scalarText(pick(object, "usage_count")).value_or(QStringLiteral("0"));
    // No fallback here, so a missing limit stays distinct from "0".
    f.usageLimit = scalarText(pick(object, "usage_limit"));
    return AccountantCoupon(std::move(f));
}
