/*
 * Reads the programme's totals and house account from the summary object; anything that is not an
 * object gives the default summary.
 */
#include "data/models/referral_tree_summary.h"

#include "data/models/json_read.h"

using namespace jsonread;

ReferralTreeSummary ReferralTreeSummary::fromJson(const Json &json)
{
    Fields f;
    if (!json.is_object())
        return ReferralTreeSummary(f);
    // Kept as text and not parsed, so these counts are for display and not for arithmetic.
    f.referredUsers = pickText(json, {"referred_users_count"}, f.referredUsers);
    f.activeReferrers = pickText(json, {"active_referrers_count"}, f.activeReferrers);
    f.commissionsPaid = numberValue(pick(json, "total_commissions_paid")).value_or(0.0);
    f.houseCode = pickText(json, {"house_referrer_code"});
    f.houseName = pickText(json, {"house_account_name"});
    return ReferralTreeSummary(std::move(f));
}
