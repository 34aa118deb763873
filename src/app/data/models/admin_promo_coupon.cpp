/*
 * Fills the coupon's fields from an object; any other JSON gives the defaults, with id 0.
 */
#include "data/models/admin_promo_coupon.h"

#include "data/models/json_read.h"

using namespace jsonread;

AdminPromoCoupon AdminPromoCoupon::fromJson(const Json &json)
{
    Fields f;
    if (!json.is_object())
        return AdminPromoCoupon(f);
    f.id = parseNullableInt(pick(json, "id")).value_or(0);
    f.code = pickText(json, {"code"});
    f.discountPercent = pickText(json, {"discount_percent"});
    // The field's own initial "0" is passed as fallback, keeping that default in one place.
    f.usedCount = pickText(json, {"used_count"}, f.usedCount);
    f.maxUses = pickNullableText(json, {"max_uses"});
    return AdminPromoCoupon(std::move(f));
}
