#pragma once
// One referral commission level: a completed sale pays its percentage to the buyer's referrer
// (level 1), that referrer's referrer (level 2), and so on up the tree.
//
//   "level"                   any JSON number (or a number as text) cut to an integer; none when
//                             missing or unreadable
//   "percentage"              the level's commission in percent; none when missing or not a finite
//                             number
//   "commission_percentage"   read in its place where a level has no "percentage"
//   "is_active"               only the JSON boolean false pauses the level (a text "0" or a number
//                             0 leaves it active)

#include "data/models/json_fwd.h"

#include <QtGlobal>

#include <optional>
#include <utility>

class ReferralLevel {
public:
    struct Fields {
        std::optional<qint64> level;
        std::optional<double> percentage;
        std::optional<double> commissionPercentage;
        bool isActive = true;
        bool operator==(const Fields &) const = default;
    };

    ReferralLevel() = default;
    explicit ReferralLevel(Fields fields) : f_(std::move(fields)) { }

    static ReferralLevel fromJson(const Json &json);

    const std::optional<qint64> &level() const { return f_.level; }
    const std::optional<double> &percentage() const { return f_.percentage; }
    const std::optional<double> &commissionPercentage() const { return f_.commissionPercentage; }
    bool isActive() const { return f_.isActive; }
    // The stored commission: "percentage", else "commission_percentage", else 0.
    double storedPercentage() const { return f_.percentage.value_or(f_.commissionPercentage.value_or(0.0)); }

    bool operator==(const ReferralLevel &) const = default;

private:
    Fields f_;
};
