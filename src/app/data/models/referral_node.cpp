/*
 * Reads one member's own values and combines them with the tree position supplied by the caller.
 * The end of the subtree is not known yet at this point and is set later through setSubtreeEnd().
 */
#include "data/models/referral_node.h"

#include "data/models/json_read.h"

using namespace jsonread;

ReferralNode ReferralNode::fromJson(const Json &json, int depth, int childCount)
{
    Fields f;
    // Set before the object check, so even an unreadable member keeps its depth and child count.
    f.depth = depth;
    f.childCount = childCount;
    f.directReferrals = childCount;
    f.networkSize = childCount;
    if (!json.is_object())
        return ReferralNode(std::move(f));
    f.id = parseNullableInt(pick(json, "id")).value_or(0);
    f.name = pickNullableText(json, {"name"});
    f.email = pickText(json, {"email"});
    f.role = pickText(json, {"role"}, f.role);
    f.referralCode = pickText(json, {"referral_code"});
    // A sent count wins over the number of children present: 5 sent with 2 children listed gives
    // 5.
    f.directReferrals = parseNullableInt(pick(json, "direct_referrals_count")).value_or(childCount);
    f.networkSize = parseNullableInt(pick(json, "network_size")).value_or(childCount);
    f.walletBalance = numberValue(pick(json, "wallet_balance")).value_or(0.0);
    f.commissionsEarned = numberValue(pick(json, "commissions_earned")).value_or(0.0);
    const Json *eligible = pick(json, "is_eligible");
    f.isEligible = eligible && eligible->is_boolean() && eligible->get<bool>();
    return ReferralNode(std::move(f));
}
