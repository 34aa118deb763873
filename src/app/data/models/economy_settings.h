#pragma once
// The platform's economy settings, five keys of the site settings object ("settings" of the site
// settings answer), each present or absent, kept as its text form (a number 80 reads "80"):
//
//   "welcome_bonus_enabled"              the welcome bonus switch (read as a server switch value)
//   "welcome_bonus_amount"               the welcome bonus in dollars
//   "default_referrer_code"              the house fallback referrer code
//   "instructor_revenue_share_percent"   the instructors' share of a sale, in percent
//   "min_payout_multiple"                the minimum payout multiple in dollars
//
// A null value counts as absent. `hasAnyKey` tells whether the settings object held any key at all
// (of these or others): an empty object changes nothing on screen. A "settings" value that is not
// an object makes the answer unreadable: fromAnswer throws jsonread::JsonTypeError.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>
#include <utility>

class EconomySettings {
public:
    struct Fields {
        std::optional<QString> welcomeBonusEnabled;
        std::optional<QString> welcomeBonusAmount;
        std::optional<QString> defaultReferrerCode;
        std::optional<QString> instructorSharePercent;
        std::optional<QString> minPayoutMultiple;
        bool hasAnyKey = false;
        bool operator==(const Fields &) const = default;
    };

    // What the panel shows for a key that is absent.
    static const QString &defaultWelcomeBonusAmount();  // "50.00"
    static const QString &defaultReferrerCode();        // the house account's code
    static const QString &defaultInstructorShare();     // "80"
    static const QString &defaultMinPayoutMultiple();   // "100"

    EconomySettings() = default;
    explicit EconomySettings(Fields fields) : f_(std::move(fields)) { }

    // From the whole site settings answer ({"settings": {...}, ...}); a missing or null
    // "settings" is an empty object.
    static EconomySettings fromAnswer(const Json &answer);
    // From the settings object itself.
    static EconomySettings fromSettings(const Json &settings);

    const Fields &fields() const { return f_; }
    bool hasAnyKey() const { return f_.hasAnyKey; }
    // The switch: absent is off; else true exactly for the texts "1", "true" and "yes" (trimmed,
    // any letter case).
    bool welcomeBonusEnabled() const;
    // The four texts as the fields show them: the value, else the default.
    QString welcomeBonusAmount() const { return f_.welcomeBonusAmount.value_or(defaultWelcomeBonusAmount()); }
    QString referrerCode() const { return f_.defaultReferrerCode.value_or(defaultReferrerCode()); }
    QString instructorShare() const { return f_.instructorSharePercent.value_or(defaultInstructorShare()); }
    QString minPayoutMultiple() const { return f_.minPayoutMultiple.value_or(defaultMinPayoutMultiple()); }

    bool operator==(const EconomySettings &) const = default;

private:
    Fields f_;
};
