/*
 * Turns referral nodes, summaries and coupons into the rows, colours and localized texts that the
 * cards show, and reads typed coupon fields into a draft. The functions keep no state between
 * calls: texts depend on the arguments and the current language, so they have to be asked for
 * again after a language change. The tree comes as a flat list in which a member's subtree follows
 * it directly, so folding means skipping a range of indexes.
 */
#include "presentation/views/admin/referral_tree_rules.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/utils/money_text.h"
#include "presentation/views/admin/economy_rules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace referraltree {

// The rows hold pointers into `nodes`, so that vector must outlive them and stay unchanged
// meanwhile. subtreeEnd() serves as the index just past the subtree: a folded member at 2 with end
// 6 is followed by the member at 6.
std::vector<TreeRow> visibleRows(const std::vector<ReferralNode> &nodes, const std::set<qint64> &collapsed)
{
    std::vector<TreeRow> rows;
    rows.reserve(nodes.size());
    std::size_t i = 0;
    while (i < nodes.size()) {
        const ReferralNode &node = nodes[i];
        // An id in `collapsed` has no effect on a member without children, so a leaf's row is not
        // marked as collapsed.
        const bool folded = node.hasChildren() && collapsed.contains(node.id());
        rows.push_back({&node, folded});
        // A folded member's subtree is skipped at once; the list never goes back.
        i = folded ? std::max<std::size_t>(i + 1, std::size_t(node.subtreeEnd())) : i + 1;
    }
    return rows;
}

int indentLevels(int depth)
{
    // Depth -1 gives 0, 5 gives 5 and 15 gives 12.
    return std::clamp(depth, 0, deepestIndent);
}

QColor depthColor(int depth)
{
    static constexpr QColor palette[4] = {AppColors::argb(0xFFFFB703), AppColors::argb(0xFF00D2FF),
        AppColors::argb(0xFF10B981), AppColors::argb(0xFFA855F7)};
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // modulo to keep the index in 0..3: depth 5 gives 1, depth -1 gives 3.
    return palette[((depth % 4) + 4) % 4];
}

QString depthTag(int depth)
{
    if (depth == 0)
        return lang::pick(u"ROOT"_s, u"الجذر"_s);
    return lang::pick(u"L"_s, u"م"_s) + QString::number(depth);
}

QString roleBadgeLabel(const QString &role)
{
    const QString word = role.toLower();
    if (word == u"admin")
        return lang::pick(u"ADMIN"_s, u"مسؤول"_s);
    if (word == u"superadmin")
        return lang::pick(u"SUPERADMIN"_s, u"المدير الأعلى"_s);
    if (word == u"instructor")
        return lang::pick(u"INSTRUCTOR"_s, u"مدرب"_s);
    if (word == u"auditor")
        return lang::pick(u"AUDITOR"_s, u"مدقق"_s);
    if (word == u"accountant")
        return lang::pick(u"ACCOUNTANT"_s, u"محاسب"_s);
    if (word == u"student")
        return lang::pick(u"STUDENT"_s, u"طالب"_s);
    return role.toUpper();
}

QColor roleBadgeColor(const QString &role)
{
    if (role == u"admin")
        return AppColors::argb(0xFFFFB703);
    if (role == u"instructor")
        return AppColors::argb(0xFF00D2FF);
    if (role == u"auditor")
        return AppColors::argb(0xFFFFC107);
    if (role == u"accountant")
        return AppColors::argb(0xFF10B981);
    // "superadmin" and "student" have no branch of their own and take this colour too, like
    // unknown words.
    return AppColors::argb(0xFFCBD5E1);
}

QString memberName(const ReferralNode &node)
{
    // Only an absent name is replaced; a name that is present but empty stays empty.
    return node.name().value_or(lang::pick(u"User"_s, u"مستخدم"_s));
}

QStringList memberTags(const ReferralNode &node)
{
    QStringList tags;
    if (!node.referralCode().isEmpty())
        tags << lang::pick(u"CODE: "_s, u"الرمز: "_s) + node.referralCode();
    tags << lang::pick(u"Direct: %1 • Network: %2"_s, u"مباشر: %1 • الشبكة: %2"_s)
                .arg(node.directReferrals())
                .arg(node.networkSize());
    tags << lang::pick(u"Wallet: "_s, u"المحفظة: "_s) + moneyText(node.walletBalance());
    tags << lang::pick(u"Earned: "_s, u"المكتسب: "_s) + moneyText(node.commissionsEarned());
    tags << (node.isEligible() ? lang::pick(u"ELIGIBLE"_s, u"مؤهل"_s) : lang::pick(u"INELIGIBLE"_s, u"غير مؤهل"_s));
    return tags;
}

QStringList summaryTags(const ReferralTreeSummary &summary)
{
    QStringList tags;
    tags << lang::pick(u"Referred Users: "_s, u"المستخدمون المُحالون: "_s) + summary.referredUsers();
    tags << lang::pick(u"Active Referrers: "_s, u"المُحيلون النشطون: "_s) + summary.activeReferrers();
    tags << lang::pick(u"Commissions Paid: "_s, u"العمولات المدفوعة: "_s) + moneyText(summary.commissionsPaid());
    // Both values go into one arg() call, which fills the markers in a single pass, so a "%2"
    // inside the house code is not replaced by the name.
    if (!summary.houseCode().isEmpty())
        tags << lang::pick(u"House: %1 (%2)"_s, u"المنصة: %1 (%2)"_s).arg(summary.houseCode(), summary.houseName());
    return tags;
}

QString couponRowText(const AdminPromoCoupon &coupon)
{
    // The percent sign after %2 is literal text: a discount of 15 reads "15% OFF".
    return lang::pick(u"%1 • %2% OFF • Used %3/%4"_s, u"%1 • خصم %2% • استُخدم %3/%4"_s)
        .arg(coupon.code(), coupon.discountPercent(), coupon.usedCount(), coupon.maxUses().value_or(u"∞"_s));
}

CouponDraft couponDraft(const QString &code, const QString &percent, const QString &maxUses)
{
    CouponDraft draft;
    draft.code = code.trimmed();
    // Text that is no whole number becomes 0, which the range check below turns into an invalid
    // draft.
    draft.percent = economyrules::wholeNumber(percent).value_or(0);
    // An unreadable maximum means no maximum and leaves `valid` untouched.
    draft.maxUses = economyrules::wholeNumber(maxUses);
    draft.valid = !draft.code.isEmpty() && draft.percent >= 1 && draft.percent <= 100;
    return draft;
}

} // namespace referraltree
