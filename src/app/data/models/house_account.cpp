/*
 * Reads an account's two texts from JSON; a non-object gives an empty account.
 */
#include "data/models/house_account.h"

#include "data/models/json_read.h"

HouseAccount HouseAccount::fromJson(const Json &json)
{
    if (!json.is_object())
        return {};
    return HouseAccount(jsonread::pickText(json, {"name"}), jsonread::pickText(json, {"referral_code"}));
}
