/*
 * Reads one payout request without raising wrong-kind errors, keeping a missing method or status
 * distinct from an empty text, while a missing date or note becomes empty.
 */
#include "data/models/studio_payout_request.h"

#include "data/models/json_read.h"
#include "data/models/studio_json_kinds.h"

StudioPayoutRequest StudioPayoutRequest::fromJson(const Json &request)
{
    Fields f;
    // An unreadable amount becomes 0.0, so it cannot be told from a real zero afterwards.
    f.amount = jsonread::parseNullableDouble(jsonread::pick(request, "amount")).value_or(0.0);
    f.payoutMethod = studiojson::text(request, "payout_method");
    f.status = studiojson::text(request, "status");
    f.createdAt = studiojson::text(request, "created_at").value_or(QString());
    f.adminNotes = studiojson::text(request, "admin_notes").value_or(QString());
    return StudioPayoutRequest(std::move(f));
}
