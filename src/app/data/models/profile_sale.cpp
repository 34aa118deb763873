/*
 * Reads one sale; a missing text keeps its field's initial value, which is empty for all but the
 * status.
 */
#include "data/models/profile_sale.h"

#include "data/models/profile_fields.h"

ProfileSale ProfileSale::fromJson(const Json &json)
{
    using namespace profilefields;
    Fields f;
    f.courseTitle = text(json, "course_title", f.courseTitle);
    f.buyerName = text(json, "buyer_name", f.buyerName);
    f.buyerEmail = text(json, "buyer_email", f.buyerEmail);
    f.paymentProvider = text(json, "payment_provider", f.paymentProvider);
    f.purchasedAt = text(json, "purchased_at", f.purchasedAt);
    // An unusable amount reads as 0, so it can't be told apart from a sale at no charge.
    f.amountPaid = money(json, "amount_paid");
    f.status = text(json, "status", f.status);
    return ProfileSale(std::move(f));
}
