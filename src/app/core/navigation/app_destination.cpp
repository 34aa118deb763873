/*
 * Maps navigation indices to destinations, page-stack slots, console tabs and required rights, and
 * works out which workspace mode a user gets. One constant table ties each destination to its
 * index, name and title key, while small index-group tests are shared by the slot mapping and the
 * access gate so that both agree on the groups. A mode leads to a landing index through
 * defaultLandingIndexForMode(); that index then goes through accessFor() for permission,
 * stackSlotForIndex() for the page and a tab function for the place inside it. These functions
 * change no state and don't call one another in that order themselves.
 */
#include "core/navigation/app_destination.h"

namespace {

// Rows are found by member position, not by navigation index, so a new member needs its row at the
// same place and a higher count. Surplus rows don't compile, but too few do, leaving zeroed
// entries with index 0 and null texts at the end.
struct DestinationRow {
    int navigationIndex;
    const char *name;
    const char *titleKey;
};

// In declaration order of AppDestination::Member.
constexpr std::array<DestinationRow, AppDestination::count> rows{{
    {0, "home", "section_studio_workspace"},
    {1, "catalog", "section_catalog"},
    {2, "exams", "section_exams"},
    {3, "about", "section_about"},
    {4, "support", "section_support"},
    {5, "myCourses", "section_my_courses"},
    {6, "assets", "section_assets"},
    {7, "mentorChat", "section_mentor"},
    {8, "wallet", "section_wallet"},
    {9, "account", "section_account_page"},
    {10, "creatorStudio", "section_creator"},
    {13, "instructorCourses", "section_inst_courses"},
    {14, "instructorCommunication", "section_inst_qa"},
    {15, "instructorEarnings", "section_inst_earnings"},
    {35, "instructorPolicies", "section_inst_policies"},
    {11, "adminCommand", "section_executive"},
    {16, "adminUsers", "section_admin_users"},
    {17, "adminPolicies", "section_admin_policies"},
    {18, "adminSystem", "section_admin_system"},
    {19, "adminCuration", "section_admin_curation"},
    {26, "adminCertsInquiries", "section_admin_certs_inquiries"},
    {25, "adminMail", "section_admin_mail"},
    {12, "adminWebsiteSettings", "section_admin_website"},
    {20, "adminDivisionCms", "section_sa_cms"},
    {22, "adminEconomy", "section_sa_economy"},
    {24, "superAdminSecurity", "section_sa_security"},
    {27, "auditorQueue", "section_auditor_queue"},
    {28, "auditorCertificates", "section_auditor_certs"},
    {33, "auditorActivityLog", "section_auditor_log"},
    {29, "accountantOverview", "section_accountant_overview"},
    {30, "accountantPayouts", "section_accountant_payouts"},
    {31, "accountantTaxes", "section_accountant_taxes"},
    {32, "accountantWallets", "section_accountant_wallets"},
    {34, "accountantChangeLog", "section_accountant_log"},
}};

const DestinationRow &rowOf(AppDestination destination)
{
    // The position differs from the index for many members: instructorPolicies is at position 14
    // but has navigation index 35.
    return rows[static_cast<std::size_t>(destination.member())];
}

// Index 24 is left out on purpose of the grouping: it has its own slot, 12, and demands the
// super-admin right instead of the admin right.
bool isAdminIndex(int index)
{
    switch (index) {
    case 11:
    case 12:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 22:
    case 25:
    case 26:
        return true;
    default:
        return false;
    }
}
bool isAuditorIndex(int index)
{
    return index == 27 || index == 28 || index == 33;
}
bool isAccountantIndex(int index)
{
    return (index >= 29 && index <= 32) || index == 34;
}
// Index 14 is absent because it has its own page slot, 13; accessFor() adds it back, since it
// demands the same right as the studio.
bool isStudioIndex(int index)
{
    return index == 10 || index == 13 || index == 15 || index == 35;
}

} // namespace

const std::array<AppDestination, AppDestination::count> &AppDestination::values()
{
    static const std::array<AppDestination, count> all = [] {
        std::array<AppDestination, count> list{};
        for (int i = 0; i < count; ++i)
            list[static_cast<std::size_t>(i)] = AppDestination(static_cast<Member>(i));
        return list;
    }();
    return all;
}

AppDestination AppDestination::fromIndex(int index)
{
    // Searches by index because the table isn't sorted by it. Index 35 finds instructorPolicies;
    // 21 matches nothing and falls through to home.
    for (const AppDestination destination : values()) {
        if (destination.navigationIndex() == index)
            return destination;
    }
    return home;
}

int AppDestination::navigationIndex() const
{
    return rowOf(*this).navigationIndex;
}
QString AppDestination::titleKey() const
{
    return QString::fromLatin1(rowOf(*this).titleKey);
}
QString AppDestination::name() const
{
    return QString::fromLatin1(rowOf(*this).name);
}
QString AppDestination::toString() const
{
    return QStringLiteral("AppDestination.") + name();
}

namespace navigation {

// Staff modes are judged by access flags, not by the role text. Unknown text returns false as
// well, so a false result alone doesn't prove that the mode exists.
bool staffModeRefused(const RoleFacts &user, const QString &mode)
{
    if (mode == WorkspaceMode::superadmin)
        return !user.isSuperAdminUser;
    if (mode == WorkspaceMode::admin)
        return !user.canAccessAdmin;
    if (mode == WorkspaceMode::auditor)
        return !user.canAccessAuditor;
    if (mode == WorkspaceMode::accountant)
        return !user.canAccessAccountant;
    return false;
}

QString resolveWorkspaceMode(const std::optional<RoleFacts> &user, const QString &modeOverride)
{
    if (!user)
        return WorkspaceMode::guest;
    // This list is needed because staffModeRefused() also lets unknown text through; without it,
    // any string could be returned as a mode. "guest" isn't listed, so a signed-in user can't be
    // switched to it and gets the mode of their rights and role.
    const bool holdableMode = modeOverride == WorkspaceMode::superadmin || modeOverride == WorkspaceMode::admin ||
        modeOverride == WorkspaceMode::auditor || modeOverride == WorkspaceMode::accountant ||
        modeOverride == WorkspaceMode::instructor || modeOverride == WorkspaceMode::student;
    if (holdableMode && !staffModeRefused(*user, modeOverride))
        return modeOverride;
    // The first match wins, so a super admin who also has admin access gets "superadmin". Auditor
    // and accountant are chosen by role text here, but by access flag for an override: a user with
    // role "student" and canAccessAuditor gets "student" by default and "auditor" only when asking
    // for it.
    if (user->isSuperAdminUser)
        return WorkspaceMode::superadmin;
    if (user->canAccessAdmin)
        return WorkspaceMode::admin;
    if (user->role == WorkspaceMode::auditor)
        return WorkspaceMode::auditor;
    if (user->role == WorkspaceMode::accountant)
        return WorkspaceMode::accountant;
    if (user->role == WorkspaceMode::instructor)
        return WorkspaceMode::instructor;
    return WorkspaceMode::student;
}

QString resolveWorkspaceMode(const UserModel *user, const QString &modeOverride)
{
    return resolveWorkspaceMode(roleFactsOf(user), modeOverride);
}

// Returns navigation indices, not slots: "auditor" gives 27, which stackSlotForIndex() turns into
// slot 14. Guest, student and unknown modes land on 0.
int defaultLandingIndexForMode(const QString &mode)
{
    if (mode == WorkspaceMode::superadmin)
        return 24;
    if (mode == WorkspaceMode::admin)
        return 11;
    if (mode == WorkspaceMode::auditor)
        return 27;
    if (mode == WorkspaceMode::accountant)
        return 29;
    if (mode == WorkspaceMode::instructor)
        return 10;
    return 0;
}

// Several indices share one console page, and the tab functions below tell them apart. Index 17
// gives slot 11 with admin tab 2, and index 15 gives slot 10 with studio section 2. Results must
// stay below stackSlotCount.
int stackSlotForIndex(int index)
{
    if (index >= 0 && index <= 9)
        return index;
    if (isStudioIndex(index))
        return 10;
    if (isAdminIndex(index))
        return 11;
    if (index == 24)
        return 12;
    if (index == 14)
        return 13;
    if (isAuditorIndex(index))
        return 14;
    if (isAccountantIndex(index))
        return 15;
    return 0;
}

Access accessFor(const std::optional<RoleFacts> &user, int index)
{
    // Has to come first, because the checks below dereference user. It covers every index from 5
    // up, so a guest asking for the unused 21 gets needsSignIn.
    if (!user)
        return index >= 5 ? Access::needsSignIn : Access::allowed;
    if (index == 24)
        return user->isSuperAdminUser ? Access::allowed : Access::needsSuperAdmin;
    if (isAdminIndex(index))
        return user->canAccessAdmin ? Access::allowed : Access::needsAdmin;
    if (isAuditorIndex(index))
        return user->canAccessAuditor ? Access::allowed : Access::needsAuditor;
    if (isAccountantIndex(index))
        return user->canAccessAccountant ? Access::allowed : Access::needsAccountant;
    if (isStudioIndex(index) || index == 14)
        return user->canAccessInstructorStudio ? Access::allowed : Access::needsInstructorStudio;
    // Reached by indices without a role demand, such as 0 to 9, and by unused ones; a signed-in
    // user asking for 21 is allowed and gets slot 0, the home page.
    return Access::allowed;
}

Access accessFor(const UserModel *user, int index)
{
    return accessFor(roleFactsOf(user), index);
}

// Index 10 takes the default, section 0. Index 14 also gives 0, but its page is in slot 13, not in
// the studio's slot.
int studioSectionForIndex(int index)
{
    switch (index) {
    case 13:
        return 1;
    case 15:
        return 2;
    case 35:
        return 3;
    default:
        return 0;
    }
}

// Tab numbers follow the console's own order, not the index order: 26 is tab 5, ahead of 25 at tab
// 6 and 12 at tab 7. Index 11 opens tab 0 through the default.
int adminTabForIndex(int index)
{
    switch (index) {
    case 16:
        return 1;
    case 17:
        return 2;
    case 18:
        return 3;
    case 19:
        return 4;
    case 26:
        return 5;
    case 25:
        return 6;
    case 12:
        return 7;
    case 20:
        return 8;
    case 22:
        return 9;
    default:
        return 0;
    }
}

// Index 27, the auditor landing, takes the default 0, as does an index outside the group, so the
// slot should be settled before the tab is used.
int auditorTabForIndex(int index)
{
    switch (index) {
    case 28:
        return 1;
    case 33:
        return 2;
    default:
        return 0;
    }
}

// Index 29 is tab 0 through the default. The group isn't contiguous: 33 belongs to the auditor, so
// tab 4 is index 34.
int accountantTabForIndex(int index)
{
    switch (index) {
    case 30:
        return 1;
    case 31:
        return 2;
    case 32:
        return 3;
    case 34:
        return 4;
    default:
        return 0;
    }
}

} // namespace navigation
