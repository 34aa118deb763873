/*
 * Builds the profile's user from either of two sources: the full "user" object, or a directory row
 * that knows only a few of the fields.
 */
#include "data/models/profile_user.h"

#include "data/models/json_read.h"
#include "data/models/profile_fields.h"

ProfileUser ProfileUser::fromJson(const Json &json)
{
    using namespace profilefields;
    Fields f;
    // No value_or here: a missing id stays none instead of becoming 0.
    f.id = jsonread::wholeNumberValue(jsonread::pick(json, "id"));
    f.name = optionalText(json, "name");
    f.email = text(json, "email");
    f.role = text(json, "role", f.role);
    f.isSuspended = flag(json, "is_suspended");
    f.isVerifiedInstructor = flag(json, "is_verified_instructor");
    f.emailVerified = flag(json, "email_verified");
    f.referralCode = text(json, "referral_code");
    f.createdAt = text(json, "created_at");
    f.bio = text(json, "bio");
    // A referrer object with neither key still counts as a referrer, with both texts empty.
    if (const Json *by = jsonread::objectValue(json, "referred_by"))
        f.referredBy = Referrer{text(*by, "name"), text(*by, "email")};
    return ProfileUser(std::move(f));
}

ProfileUser ProfileUser::fromDirectoryRow(const DirectoryUser &row)
{
    Fields f;
    // Row id 0 stands for no id and leaves the field none; 42 is stored as 42.
    if (row.id() != 0)
        f.id = row.id();
    f.name = row.name();
    f.email = row.email();
    f.role = row.role();
    // Fields not set from the row keep their defaults, so emailVerified is false here whatever the
    // account's real state.
    f.isSuspended = row.isSuspended();
    return ProfileUser(std::move(f));
}
