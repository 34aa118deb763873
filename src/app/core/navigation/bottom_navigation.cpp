/*
 * Builds the bar of a workspace mode as a plain value and answers two questions about it: which
 * text an entry shows and which place in the bar a selected index has. An entry's navigation index
 * is separate from its place, so the two must go through the lookup here. Two small builders make
 * the entries and differ in where the label comes from. The bars are rebuilt on each call and
 * share no state.
 */
#include "core/navigation/bottom_navigation.h"

#include "core/navigation/app_destination.h"

using namespace Qt::StringLiterals;

namespace {

MaterialGlyph outlined(const QString &name)
{
    return MaterialGlyph{name, true};
}

MaterialGlyph filled(const QString &name)
{
    return MaterialGlyph{name, false};
}

// An entry whose idle glyph is the outlined variant of its selected glyph, labelled by the table.
BottomNavigationEntry keyed(int index, const QString &glyph, const QColor &color, const QString &labelKey)
{
    // The two empty values leave the inline pair blank; the non-empty key is what sends label() to
    // the text table.
    return BottomNavigationEntry{index, outlined(glyph), filled(glyph), color, labelKey, {}, {}};
}

// The same, labelled by an inline English / Arabic pair.
BottomNavigationEntry inlined(
    int index, const QString &glyph, const QColor &color, const QString &en, const QString &ar)
{
    // The key has to stay empty, since label() prefers a key and would then ignore the inline
    // pair.
    return BottomNavigationEntry{index, outlined(glyph), filled(glyph), color, {}, en, ar};
}

} // namespace

QString BottomNavigationEntry::label(const modeRules::TextLookup &translate, bool isAr) const
{
    // A key wins over the inline pair, so isAr matters only when the key is empty.
    if (!labelKey.isEmpty())
        return translate(labelKey);
    return isAr ? labelAr : labelEn;
}

int BottomNavigation::selectedPosition(int selectedIndex) const
{
    // Compares navigation indexes, not places: in the accountant bar 31 gives 2, while 34, which
    // that bar lacks, gives 0. An empty bar gives 0 too, so the result does not prove that an
    // entry is there.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).navigationIndex == selectedIndex)
            return i;
    }
    return 0;
}

namespace modeRules {

BottomNavigation bottomNavigationForMode(const QString &mode)
{
    const QColor red = hexColor::hexFF2A4B;
    const QColor cyan = hexColor::hex00D2FF;
    const QColor green = hexColor::hex10B981;
    const QColor amber = hexColor::hexFFC107;

    if (mode == WorkspaceMode::guest) {
        BottomNavigationEntry about = keyed(3, u"info"_s, cyan, u"nav_about"_s);
        // Replaces the outlined "info" set by keyed() with a glyph of another name, taken from the
        // filled font.
        about.idleGlyph = filled(u"info_outline"_s);
        return {red,
            {keyed(0, u"home"_s, red, u"nav_home"_s), keyed(1, u"explore"_s, red, u"nav_catalog"_s),
                keyed(2, u"workspace_premium"_s, green, u"nav_certs"_s), about}};
    }
    if (mode == WorkspaceMode::superadmin) {
        // Index 9 looks different from bar to bar, "key" here and "manage_accounts" for auditors
        // and instructors, so an index alone does not fix the glyph.
        return {red,
            {inlined(24, u"security"_s, red, u"Security & Admins"_s, u"الأمان والمدراء"_s),
                inlined(9, u"key"_s, cyan, u"Account"_s, u"الحساب"_s)}};
    }
    if (mode == WorkspaceMode::auditor) {
        return {amber,
            {inlined(27, u"fact_check"_s, amber, u"Review"_s, u"المراجعة"_s),
                inlined(28, u"workspace_premium"_s, amber, u"Certs"_s, u"الشهادات"_s),
                inlined(9, u"manage_accounts"_s, amber, u"Account"_s, u"الحساب"_s)}};
    }
    if (mode == WorkspaceMode::accountant) {
        return {green,
            {inlined(29, u"account_balance"_s, green, u"Ledger"_s, u"الملخص"_s),
                inlined(30, u"payments"_s, green, u"Payouts"_s, u"المدفوعات"_s),
                inlined(31, u"receipt_long"_s, amber, u"Taxes"_s, u"الضرائب"_s),
                inlined(32, u"account_balance_wallet"_s, cyan, u"Wallets"_s, u"المحافظ"_s)}};
    }
    if (mode == WorkspaceMode::admin) {
        return {red,
            {inlined(11, u"dashboard"_s, red, u"Overview"_s, u"نظرة عامة"_s),
                inlined(16, u"groups"_s, red, u"Users"_s, u"المستخدمون"_s),
                inlined(17, u"verified_user"_s, red, u"Policies"_s, u"السياسات"_s),
                inlined(18, u"monitor_heart"_s, cyan, u"System"_s, u"النظام"_s),
                inlined(26, u"assignment_turned_in"_s, red, u"Inquiries"_s, u"الاستفسارات"_s)}};
    }
    if (mode == WorkspaceMode::instructor) {
        return {cyan,
            {inlined(10, u"analytics"_s, cyan, u"Overview"_s, u"نظرة عامة"_s),
                inlined(13, u"video_collection"_s, cyan, u"Courses"_s, u"دوراتي"_s),
                inlined(14, u"forum"_s, cyan, u"Q&A"_s, u"الأسئلة"_s),
                inlined(15, u"payments"_s, green, u"Earnings"_s, u"الأرباح"_s),
                inlined(9, u"manage_accounts"_s, green, u"Account"_s, u"الحساب"_s)}};
    }
    BottomNavigationEntry assets = keyed(6, u"download_for_offline"_s, cyan, u"nav_assets"_s);
    // Only the selected glyph is replaced; the idle one stays the outlined "download_for_offline"
    // from keyed().
    assets.selectedGlyph = filled(u"download_done"_s);
    // Places and indexes part after the second entry: index 5 is at place 2 and index 8 at place
    // 4.
    return {red,
        {keyed(0, u"home"_s, red, u"nav_home"_s), keyed(1, u"explore"_s, red, u"nav_catalog"_s),
            keyed(5, u"play_lesson"_s, red, u"nav_my_courses"_s), assets,
            keyed(8, u"account_balance_wallet"_s, green, u"wallet"_s)}};
}

} // namespace modeRules
