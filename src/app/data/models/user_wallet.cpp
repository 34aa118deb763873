/*
 * Reads one wallet entry; the fallbacks for id, role and balance repeat the initial values in
 * Fields, so change both together.
 */
#include "data/models/user_wallet.h"

#include "data/models/json_read.h"

using namespace jsonread;

UserWallet UserWallet::fromJson(const Json &object)
{
    Fields f;
    f.userId = wholeNumberValue(pick(object, "user_id")).value_or(0);
    f.name = pickText(object, {"name"});
    f.role = pickText(object, {"role"}, QStringLiteral("student"));
    f.email = pickText(object, {"email"});
    f.balance = numberValue(pick(object, "balance")).value_or(0.0);
    return UserWallet(std::move(f));
}
