#pragma once
// The referral programme's summary in the tree answer ("summary"):
//
//   "referred_users_count", "active_referrers_count"   counts, kept as sent (their text form);
//                                                       "0" when missing
//   "total_commissions_paid"                            dollars; 0 when missing or not a number
//   "house_referrer_code", "house_account_name"         texts; empty when missing

#include "data/models/json_fwd.h"

#include <QString>

#include <utility>

class ReferralTreeSummary {
public:
    struct Fields {
        QString referredUsers = QStringLiteral("0");
        QString activeReferrers = QStringLiteral("0");
        double commissionsPaid = 0.0;
        QString houseCode;
        QString houseName;
        bool operator==(const Fields &) const = default;
    };

    ReferralTreeSummary() = default;
    explicit ReferralTreeSummary(Fields fields) : f_(std::move(fields)) { }

    static ReferralTreeSummary fromJson(const Json &json);

    const QString &referredUsers() const { return f_.referredUsers; }
    const QString &activeReferrers() const { return f_.activeReferrers; }
    double commissionsPaid() const { return f_.commissionsPaid; }
    const QString &houseCode() const { return f_.houseCode; }
    const QString &houseName() const { return f_.houseName; }

    bool operator==(const ReferralTreeSummary &) const = default;

private:
    Fields f_;
};
