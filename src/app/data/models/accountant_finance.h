#pragma once
// Everything the accountant's workspace loads at once: the period's key figures and the tax
// configuration of the summary answer, the ledger, the payout requests, the wallets, the coupons
// and the change log.

#include "data/models/accountant_coupon.h"
#include "data/models/activity_log_entry.h"
#include "data/models/finance_summary.h"
#include "data/models/json_fwd.h"
#include "data/models/ledger_entry.h"
#include "data/models/payout_request.h"
#include "data/models/tax_config.h"
#include "data/models/user_wallet.h"

#include <optional>
#include <vector>

struct AccountantFinance {
    FinanceSummary summary;
    std::optional<TaxConfig> taxConfig; // only from a "tax_config" object with members
    std::vector<LedgerEntry> ledger;
    std::vector<PayoutRequest> payouts;
    std::vector<UserWallet> wallets;
    std::vector<AccountantCoupon> coupons;
    std::vector<ActivityLogEntry> changeLog;

    // The summary answer's two parts: "summary" (an object, else every figure 0) and "tax_config"
    // (none unless an object with members). JsonTypeError when the answer is not an object.
    void takeSummaryAnswer(const Json &answer);

    bool operator==(const AccountantFinance &) const = default;
};
