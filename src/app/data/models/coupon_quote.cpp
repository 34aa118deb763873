/*
 * Reads a coupon answer; an invalid amount throws before a quote is built.
 */
#include "data/models/coupon_quote.h"

#include "data/models/json_read.h"

using namespace jsonread;

CouponQuote CouponQuote::fromJson(const Json &json, const QString &typedCode)
{
    Fields f;
    f.code = pickNullableText(json, {"code"}).value_or(typedCode);
    f.discountAmount =
        finiteNumber(json, "discount_amount", "The academy sent a coupon discount that is not a valid amount.")
            .value_or(0.0);
    // Left as none when absent, because 0.0 is a price of its own.
    f.finalPrice = finiteNumber(json, "final_price", "The academy sent a coupon price that is not a valid amount.");
    return CouponQuote(std::move(f));
}
