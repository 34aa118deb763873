/*
 * Reads one payout entry key by key; each unusable value takes its own fallback, so one bad key
 * does not cost the rest of the entry.
 */
#include "data/models/payout_request.h"

#include "data/models/json_read.h"

using namespace jsonread;

PayoutRequest PayoutRequest::fromJson(const Json &object)
{
    Fields f;
    f.id = wholeNumberValue(pick(object, "id")).value_or(0);
    // The fallbacks "pending", "bank" and "staff" here repeat the initialisers in Fields; change
    // both together, or a default-built request will differ from a parsed one.
    f.status = pickText(object, {"status"}, QStringLiteral("pending"));
    f.instructorName = pickNullableText(object, {"instructor_name"});
    f.amount = numberValue(pick(object, "amount")).value_or(0.0);
    f.instructorEmail = pickText(object, {"instructor_email"});
    f.method = pickText(object, {"payout_method"}, QStringLiteral("bank"));
    f.createdAt = pickText(object, {"created_at"});
    f.processedByName = pickNullableText(object, {"processed_by_name"});
    f.processedByRole = pickText(object, {"processed_by_role"}, QStringLiteral("staff"));
    f.processedAt = pickNullableText(object, {"processed_at"});
    return PayoutRequest(std::move(f));
}
