/*
 * Reads one account, starting from defaults that stand when the JSON is no object.
 */
#include "data/models/admin_account.h"

#include "data/models/json_read.h"

using namespace jsonread;

AdminAccount AdminAccount::fromJson(const Json &json)
{
    Fields f;
    if (!json.is_object())
        return AdminAccount(std::move(f));
    f.id = parseNullableInt(pick(json, "id")).value_or(0);
    f.name = scalarText(pick(json, "name"));
    f.email = scalarText(pick(json, "email")).value_or(QString());
    const Json *suspended = pick(json, "is_suspended");
    // The pointer and type tests run first, so get<bool>() is reached only for a real boolean.
    f.isSuspended = suspended && suspended->is_boolean() && suspended->get<bool>();
    return AdminAccount(std::move(f));
}
