/*
 * Reads one payout request of the profile, with the defaults held in Fields.
 */
#include "data/models/profile_payout_request.h"

#include "data/models/profile_fields.h"

ProfilePayoutRequest ProfilePayoutRequest::fromJson(const Json &json)
{
    using namespace profilefields;
    Fields f;
    f.amount = money(json, "amount");
    f.payoutMethod = text(json, "payout_method", f.payoutMethod);
    f.status = text(json, "status", f.status);
    f.createdAt = text(json, "created_at", f.createdAt);
    // Read without a fallback, so a missing time stays none and is not confused with an empty
    // text.
    f.processedAt = optionalText(json, "processed_at");
    return ProfilePayoutRequest(std::move(f));
}
