/*
 * Reads one user entry into a DirectoryUser, starting from the defaults in Fields so that a
 * missing or null text keeps its default.
 */
#include "data/models/directory_user.h"

#include "data/models/json_read.h"

using namespace jsonread;

namespace {

bool onlyTrue(const Json *value)
{
    return value && value->is_boolean() && value->get<bool>();
}

} // namespace

DirectoryUser DirectoryUser::fromJson(const Json &json)
{
    Fields f;
    if (!json.is_object())
        return DirectoryUser(std::move(f));
    // An id or a balance of another kind reads as absent: the row still shows.
    f.id = wholeNumberValue(pick(json, "id")).value_or(0);
    if (const Json *name = pick(json, "name"); name && !name->is_null())
        f.name = textForm(*name);
    if (const Json *email = pick(json, "email"); email && !email->is_null())
        f.email = textForm(*email);
    if (const Json *role = pick(json, "role"); role && !role->is_null())
        f.role = textForm(*role);
    f.walletBalance = numberValue(pick(json, "wallet_balance")).value_or(0.0);
    f.canManage = onlyTrue(pick(json, "can_manage"));
    f.isSuspended = onlyTrue(pick(json, "is_suspended"));
    return DirectoryUser(std::move(f));
}
