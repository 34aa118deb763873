#pragma once
// One member of the referral tree, as ReferralTree keeps it: the member's own values and where it
// stands in the tree (its depth, how many children it has and where its subtree ends in the
// tree's list). The children themselves are the following entries of that list.
//
//   "id"                       cut to an integer; 0 when missing or unreadable (all such members
//                              share id 0)
//   "name"                     none when missing (shown as "User")
//   "email", "referral_code"   texts; empty when missing
//   "role"                     the role word as sent; "student" when missing
//   "direct_referrals_count",  whole numbers; the number of children when missing
//   "network_size"
//   "wallet_balance",          dollars; 0 when missing or not a number
//   "commissions_earned"
//   "is_eligible"              only the JSON boolean true is eligible

#include "data/models/json_fwd.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

class ReferralNode {
public:
    struct Fields {
        qint64 id = 0;
        std::optional<QString> name;
        QString email;
        QString role = QStringLiteral("student");
        QString referralCode;
        qint64 directReferrals = 0;
        qint64 networkSize = 0;
        double walletBalance = 0.0;
        double commissionsEarned = 0.0;
        bool isEligible = false;
        // Place in the tree.
        int depth = 0;
        int childCount = 0;
        int subtreeEnd = 0; // the index in the tree's list just past this member's last descendant
        bool operator==(const Fields &) const = default;
    };

    ReferralNode() = default;
    explicit ReferralNode(Fields fields) : f_(std::move(fields)) { }

    // The member's own values; `childCount` is the number of its children that are objects.
    static ReferralNode fromJson(const Json &json, int depth, int childCount);

    qint64 id() const { return f_.id; }
    const std::optional<QString> &name() const { return f_.name; }
    const QString &email() const { return f_.email; }
    const QString &role() const { return f_.role; }
    const QString &referralCode() const { return f_.referralCode; }
    qint64 directReferrals() const { return f_.directReferrals; }
    qint64 networkSize() const { return f_.networkSize; }
    double walletBalance() const { return f_.walletBalance; }
    double commissionsEarned() const { return f_.commissionsEarned; }
    bool isEligible() const { return f_.isEligible; }
    int depth() const { return f_.depth; }
    int childCount() const { return f_.childCount; }
    bool hasChildren() const { return f_.childCount > 0; }
    int subtreeEnd() const { return f_.subtreeEnd; }

    void setSubtreeEnd(int end) { f_.subtreeEnd = end; }

    bool operator==(const ReferralNode &) const = default;

private:
    Fields f_;
};
