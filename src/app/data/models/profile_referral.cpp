/*
 * Reads one referral; every key is a text whose fallback is the initial value of its field in
 * Fields.
 */
#include "data/models/profile_referral.h"

#include "data/models/profile_fields.h"

ProfileReferral ProfileReferral::fromJson(const Json &json)
{
    using namespace profilefields;
    Fields f;
    f.name = text(json, "name", f.name);
    f.role = text(json, "role", f.role);
    f.email = text(json, "email", f.email);
    f.createdAt = text(json, "created_at", f.createdAt);
    return ProfileReferral(std::move(f));
}
