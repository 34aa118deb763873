/*
 * Builds one wallet movement from its JSON entry, handing the record's own defaults to the text
 * reads as their fallbacks.
 */
#include "data/models/profile_wallet_transaction.h"

#include "data/models/profile_fields.h"

ProfileWalletTransaction ProfileWalletTransaction::fromJson(const Json &json)
{
    using namespace profilefields;
    Fields f;
    f.type = text(json, "type", f.type);
    f.description = text(json, "description", f.description);
    f.amount = money(json, "amount");
    f.createdAt = text(json, "created_at", f.createdAt);
    return ProfileWalletTransaction(std::move(f));
}
