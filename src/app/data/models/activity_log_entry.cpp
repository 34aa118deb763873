/*
 * Copies a log entry's texts out of its JSON object.
 */
#include "data/models/activity_log_entry.h"

#include "data/models/json_read.h"

using namespace jsonread;

ActivityLogEntry ActivityLogEntry::fromJson(const Json &object)
{
    Fields f;
    f.action = pickText(object, {"action"});
    // Actor name and role stay optional, so a missing one differs from an empty text.
    f.actorName = pickNullableText(object, {"actor_name"});
    f.actorRole = pickNullableText(object, {"actor_role"});
    f.createdAt = pickText(object, {"created_at"});
    f.summary = pickText(object, {"summary"});
    return ActivityLogEntry(std::move(f));
}
