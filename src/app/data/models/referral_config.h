#pragma once
// The referral configuration answer: the commission levels, the accounts the house fallback code
// may name and the server's current fallback code.
//
//   "configs", else "tiers", else "data"   the level list (the first of these keys that is present
//                                           and not null); entries that are not objects are skipped
//   "admins"                                the accounts; entries that are not objects are skipped
//   "default_referrer_code"                 its text form; empty when missing
//
// A level list or "admins" that is not a list makes the answer unreadable: fromJson throws
// jsonread::JsonTypeError.

#include "data/models/house_account.h"
#include "data/models/json_fwd.h"
#include "data/models/referral_level.h"

#include <QString>

#include <utility>
#include <vector>

class ReferralConfig {
public:
    struct Fields {
        std::vector<ReferralLevel> levels;
        std::vector<HouseAccount> accounts;
        QString defaultReferrerCode;
        bool operator==(const Fields &) const = default;
    };

    ReferralConfig() = default;
    explicit ReferralConfig(Fields fields) : f_(std::move(fields)) { }

    static ReferralConfig fromJson(const Json &answer);

    const std::vector<ReferralLevel> &levels() const { return f_.levels; }
    const std::vector<HouseAccount> &accounts() const { return f_.accounts; }
    const QString &defaultReferrerCode() const { return f_.defaultReferrerCode; }

    bool operator==(const ReferralConfig &) const = default;

private:
    Fields f_;
};
