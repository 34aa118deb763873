#pragma once
// The referral tree card's and the coupon card's own rules, apart from their widgets. Texts follow
// the current language.

#include "data/models/admin_promo_coupon.h"
#include "data/models/referral_node.h"
#include "data/models/referral_tree_summary.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <set>
#include <vector>

namespace referraltree {

// One row of the tree as it is shown: a member and whether its subtree is folded away. The member
// lives in the tree's shared list, which the card holds as long as it shows these rows.
struct TreeRow {
    const ReferralNode *node = nullptr;
    bool collapsed = false;
};

// The visible rows in tree order: every member, except the subtrees of members whose id is in
// `collapsed` (members without an id share id 0). Walks the list, never recursing.
std::vector<TreeRow> visibleRows(const std::vector<ReferralNode> &nodes, const std::set<qint64> &collapsed);

// Rows are indented for at most this many levels; deeper rows keep that indentation (their tag
// shows their true depth).
inline constexpr int deepestIndent = 12;
int indentLevels(int depth);

// The depth palette (depth modulo 4) and the depth tag: "ROOT" at 0, else "L<d>" ("م<d>").
QColor depthColor(int depth);
QString depthTag(int depth);

// The role badge: the label compares the word in lower case (other words in upper case, in both
// languages); the colour compares the word exactly as sent.
QString roleBadgeLabel(const QString &role);
QColor roleBadgeColor(const QString &role);

// The member's name, "User" when it has none.
QString memberName(const ReferralNode &node);
// The tags of a member's second line: "CODE: …" (only with a code), "Direct: d • Network: s",
// "Wallet: $w", "Earned: $e", "ELIGIBLE" or "INELIGIBLE".
QStringList memberTags(const ReferralNode &node);

// The summary tags: referred users, active referrers, commissions paid and, only with a house
// code, the house.
QStringList summaryTags(const ReferralTreeSummary &summary);

// "{code} • {percent}% OFF • Used {used}/{max}" ("∞" without a maximum).
QString couponRowText(const AdminPromoCoupon &coupon);

// A new coupon as typed: the trimmed code, the discount as a whole number (0 when not one) and
// the maximum uses (none when not a whole number). `valid` when the code is not empty and the
// discount lies within 1..100.
struct CouponDraft {
    QString code;
    qint64 percent = 0;
    std::optional<qint64> maxUses;
    bool valid = false;
};
CouponDraft couponDraft(const QString &code, const QString &percent, const QString &maxUses);

} // namespace referraltree
