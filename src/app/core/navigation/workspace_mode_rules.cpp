/*
 * Turns a mode text and a user's role facts into what is shown for them: badge, colours, switch
 * targets and navigation groups. The functions keep no state. effectiveMode comes first, as its
 * result is the mode the other rules expect; they compare the text exactly. Lookups of labels,
 * colours, icons and groups end in the student values, so an unknown text still gets an answer.
 * Overloads that take a user record or the localizations object only convert their argument and
 * use the same rules.
 */
#include "core/navigation/workspace_mode_rules.h"

#include "core/localization/app_localizations.h"

namespace modeRules {

namespace {

// Shared by modeColor and switchTargetColor, so the two staff modes get the same colour as each
// other in both.
bool isStaffRedMode(const QString &mode)
{
    return mode == WorkspaceMode::superadmin || mode == WorkspaceMode::admin;
}

// A list of modes with `mode` removed, the rest in order.
QStringList without(QStringList modes, const QString &mode)
{
    // Changes this function's own copy, as the list is taken by value. A mode that is not in the
    // list removes nothing, and the full list comes back.
    modes.removeAll(mode);
    return modes;
}

// Serves the account menu and the staff branch of availableSwitchTargets. The wider right is
// tested first, so a superadmin who can also access admin gets the longer list. An admin in
// instructor mode gets admin, auditor, accountant and student.
QStringList staffSwitchTargets(const std::optional<RoleFacts> &user, const QString &effectiveMode)
{
    if (!user)
        return {};
    if (user->isSuperAdminUser) {
        return without({WorkspaceMode::superadmin, WorkspaceMode::admin, WorkspaceMode::auditor,
                           WorkspaceMode::accountant, WorkspaceMode::instructor, WorkspaceMode::student},
            effectiveMode);
    }
    if (user->canAccessAdmin) {
        return without({WorkspaceMode::admin, WorkspaceMode::auditor, WorkspaceMode::accountant,
                           WorkspaceMode::instructor, WorkspaceMode::student},
            effectiveMode);
    }
    // Without a staff right there is nothing to offer here; availableSwitchTargets goes on to the
    // role text for such users, while the account menu stays empty.
    return {};
}

// An item whose idle glyph is the outlined variant of its selected glyph.
NavigationItem item(const char *labelKey, int index, const char *glyph, std::optional<QColor> badge = std::nullopt)
{
    // Latin-1 is enough because the keys and glyph names passed in are ASCII; text beyond Latin-1
    // would come out wrong.
    const QString name = QString::fromLatin1(glyph);
    return NavigationItem{
        QString::fromLatin1(labelKey), index, MaterialGlyph{name, true}, MaterialGlyph{name, false}, badge};
}

// An item whose idle glyph is a glyph of its own.
NavigationItem itemWithIdle(const char *labelKey, int index, const char *idleGlyph, const char *selectedGlyph,
    std::optional<QColor> badge = std::nullopt)
{
    // Neither glyph asks for the outlined font, because the two states differ by name, as with
    // "info_outline" and "info".
    return NavigationItem{QString::fromLatin1(labelKey), index, MaterialGlyph{QString::fromLatin1(idleGlyph), false},
        MaterialGlyph{QString::fromLatin1(selectedGlyph), false}, badge};
}

// Used by both the guest and the student list, so a change here shows in both.
QList<NavigationItem> discoveryItems()
{
    return {
        item("nav_home", 0, "home"),
        item("nav_catalog", 1, "explore"),
        item("nav_certs", 2, "workspace_premium"),
        itemWithIdle("nav_about", 3, "info_outline", "info"),
        item("nav_support", 4, "support_agent"),
    };
}

// Gives the instructor and staff lists a last group with one common header. The list is taken by
// value and moved on, which saves a second copy.
NavigationGroup accountHelp(QList<NavigationItem> items)
{
    return NavigationGroup{QStringLiteral("cat_account_help"), std::move(items)};
}

} // namespace

QString effectiveMode(const std::optional<RoleFacts> &user, const QString &workspaceMode)
{
    // The gate's resolution: a mode the user may hold is kept, anything else ("guest", a staff
    // mode without the right, an unknown text) falls through to the user's rights and role.
    return navigation::resolveWorkspaceMode(user, workspaceMode);
}

QString effectiveMode(const UserModel *user, const QString &workspaceMode)
{
    // roleFactsOf turns a null record into no facts, so neither this overload nor the ones further
    // down need a null check of their own.
    return effectiveMode(roleFactsOf(user), workspaceMode);
}

bool showsCatalogSearch(const QString &effectiveMode)
{
    // An unknown text gives false, unlike the label and colour lookups, which treat it as student.
    return effectiveMode == WorkspaceMode::guest || effectiveMode == WorkspaceMode::student;
}

QString modeBadgeLabelKey(const QString &mode)
{
    if (mode == WorkspaceMode::superadmin)
        return {};
    if (mode == WorkspaceMode::admin)
        return QStringLiteral("role_admin");
    if (mode == WorkspaceMode::auditor)
        return QStringLiteral("role_auditor");
    if (mode == WorkspaceMode::accountant)
        return QStringLiteral("role_accountant");
    if (mode == WorkspaceMode::instructor)
        return QStringLiteral("role_instructor");
    if (mode == WorkspaceMode::guest)
        return QStringLiteral("role_guest");
    return QStringLiteral("role_student");
}

QString modeBadgeLabel(const QString &mode, const TextLookup &translate, bool isAr)
{
    // Has to come before the lookup, because modeBadgeLabelKey gives an empty key for this mode
    // and translate would be called with it.
    if (mode == WorkspaceMode::superadmin)
        return isAr ? QStringLiteral("السيادة") : QStringLiteral("SUPERADMIN");
    return translate(modeBadgeLabelKey(mode));
}

QString modeBadgeLabel(const QString &mode, const AppLocalizations &texts)
{
    // The lambda refers to texts and must not outlive this call; the overload above calls it at
    // once and does not store it.
    return modeBadgeLabel(
        mode, [&texts](const QString &key) { return texts.translate(key); }, texts.isAr());
}

QColor modeColor(const QString &mode, bool surface)
{
    // The surface flag changes the staff red alone: admin gives D41838 with it and FF2A4B without,
    // while auditor gives FFC107 either way.
    if (isStaffRedMode(mode))
        return surface ? hexColor::hexD41838 : hexColor::hexFF2A4B;
    if (mode == WorkspaceMode::auditor)
        return hexColor::hexFFC107;
    if (mode == WorkspaceMode::instructor)
        return hexColor::hex00D2FF;
    return hexColor::hex10B981; // accountant, guest, student and anything else
}

QString switchTargetLabelKey(const QString &mode)
{
    if (mode == WorkspaceMode::superadmin)
        return QStringLiteral("switch_to_superadmin_mode");
    if (mode == WorkspaceMode::admin)
        return QStringLiteral("switch_to_admin_mode");
    if (mode == WorkspaceMode::auditor)
        return QStringLiteral("switch_to_auditor_mode");
    if (mode == WorkspaceMode::accountant)
        return QStringLiteral("switch_to_accountant_mode");
    if (mode == WorkspaceMode::instructor)
        return QStringLiteral("switch_to_instructor_mode");
    // No target list in these rules contains guest, so guest has no key of its own and would get
    // this one.
    return QStringLiteral("switch_to_student_mode");
}

QString switchTargetLabel(const QString &mode, const TextLookup &translate)
{
    return translate(switchTargetLabelKey(mode));
}

QString switchTargetLabel(const QString &mode, const AppLocalizations &texts)
{
    return texts.translate(switchTargetLabelKey(mode));
}

QColor switchTargetColor(const QString &mode)
{
    // A third red, different from both shades that modeColor gives for the same modes.
    if (isStaffRedMode(mode))
        return hexColor::hexFF4D6D;
    if (mode == WorkspaceMode::auditor)
        return hexColor::hexFFC107;
    if (mode == WorkspaceMode::instructor)
        return hexColor::hex00D2FF;
    return hexColor::hex10B981;
}

MaterialGlyph switchTargetIcon(const QString &mode)
{
    // The student glyph is the starting value, so student, guest and unknown texts leave the chain
    // with it. The pointer refers to string literals, which live for the whole run.
    const char *name = "school";
    if (mode == WorkspaceMode::superadmin)
        name = "shield";
    else if (mode == WorkspaceMode::admin)
        name = "admin_panel_settings";
    else if (mode == WorkspaceMode::auditor)
        name = "fact_check";
    else if (mode == WorkspaceMode::accountant)
        name = "account_balance";
    else if (mode == WorkspaceMode::instructor)
        name = "movie_creation";
    return MaterialGlyph{QString::fromLatin1(name), true};
}

// The order of tests matters: staff rights, then the role text, then the current mode. An auditor
// by role in student mode gets instructor and auditor; a user with none of these rights or roles
// gets instructor alone.
QStringList availableSwitchTargets(const std::optional<RoleFacts> &user, const QString &effectiveMode)
{
    if (!user)
        return {};
    if (user->isSuperAdminUser || user->canAccessAdmin)
        return staffSwitchTargets(user, effectiveMode);
    // Tests the role text and not canAccessAuditor, so holding that right under another role does
    // not lead into this branch.
    if (user->role == WorkspaceMode::auditor)
        return without({WorkspaceMode::student, WorkspaceMode::instructor, WorkspaceMode::auditor}, effectiveMode);
    if (user->role == WorkspaceMode::accountant)
        return without({WorkspaceMode::student, WorkspaceMode::instructor, WorkspaceMode::accountant}, effectiveMode);
    // The remaining users go back and forth between two modes: instructor offers student, and any
    // other mode offers instructor.
    if (effectiveMode == WorkspaceMode::instructor)
        return {WorkspaceMode::student};
    return {WorkspaceMode::instructor};
}

QStringList userMenuSwitchTargets(const std::optional<RoleFacts> &user, const QString &effectiveMode)
{
    // Offers targets to staff only. An auditor by role without admin access gets none here,
    // although availableSwitchTargets gives student and instructor in auditor mode.
    return staffSwitchTargets(user, effectiveMode);
}

// Keeps the current mode in the list, unlike the switch targets, and so needs no mode argument.
// Staff get an empty list here; their modes come from staffSwitchTargets.
QStringList sidebarPersonaModes(const std::optional<RoleFacts> &user)
{
    if (!user || user->isSuperAdminUser || user->canAccessAdmin)
        return {};
    if (user->role == WorkspaceMode::auditor)
        return {WorkspaceMode::student, WorkspaceMode::instructor, WorkspaceMode::auditor};
    if (user->role == WorkspaceMode::accountant)
        return {WorkspaceMode::student, WorkspaceMode::instructor, WorkspaceMode::accountant};
    return {WorkspaceMode::student, WorkspaceMode::instructor};
}

QStringList availableSwitchTargets(const UserModel *user, const QString &effectiveMode)
{
    return availableSwitchTargets(roleFactsOf(user), effectiveMode);
}

QStringList userMenuSwitchTargets(const UserModel *user, const QString &effectiveMode)
{
    return userMenuSwitchTargets(roleFactsOf(user), effectiveMode);
}

QStringList sidebarPersonaModes(const UserModel *user)
{
    return sidebarPersonaModes(roleFactsOf(user));
}

QList<NavigationGroup> navigationGroupsForMode(const QString &mode)
{
    const QColor red = hexColor::hexFF2A4B;
    const QColor cyan = hexColor::hex00D2FF;
    const QColor green = hexColor::hex10B981;
    const QColor amber = hexColor::hexFFC107;

    if (mode == WorkspaceMode::guest)
        return {NavigationGroup{QStringLiteral("cat_discovery"), discoveryItems()}};
    // Instructors have the support entry, index 4, in their help group. Guests and students find
    // it under discovery, and the staff lists leave it out.
    if (mode == WorkspaceMode::instructor) {
        return {
            NavigationGroup{QStringLiteral("cat_instructor"),
                {
                    item("nav_inst_overview", 10, "analytics", cyan),
                    item("nav_inst_courses", 13, "video_collection", cyan),
                    item("nav_inst_qa", 14, "forum", cyan),
                    item("nav_inst_earnings", 15, "payments", green),
                    item("nav_inst_policies", 35, "gavel", amber),
                }},
            accountHelp({item("nav_account_security", 9, "manage_accounts"), item("nav_support", 4, "support_agent")}),
        };
    }
    // These lists hold more than the bottom bars. The log, index 33, is not in the auditor bar, so
    // selectedPosition gives 0 for it.
    if (mode == WorkspaceMode::auditor) {
        return {
            NavigationGroup{QStringLiteral("cat_auditor"),
                {
                    item("nav_auditor_queue", 27, "fact_check", amber),
                    item("nav_auditor_certs", 28, "workspace_premium", amber),
                    item("nav_auditor_log", 33, "history", amber),
                }},
            accountHelp({item("nav_account_security", 9, "manage_accounts")}),
        };
    }
    if (mode == WorkspaceMode::accountant) {
        return {
            NavigationGroup{QStringLiteral("cat_accountant"),
                {
                    item("nav_accountant_overview", 29, "account_balance", green),
                    item("nav_accountant_payouts", 30, "payments", green),
                    item("nav_accountant_taxes", 31, "receipt_long", amber),
                    item("nav_accountant_wallets", 32, "account_balance_wallet", cyan),
                    item("nav_accountant_log", 34, "history", green),
                }},
            accountHelp({item("nav_account_security", 9, "manage_accounts")}),
        };
    }
    // Items stand in display order, not index order: 26 and 25 come before 12. Moving an item is
    // therefore free, but changing its number changes the destination it selects.
    if (mode == WorkspaceMode::admin) {
        return {
            NavigationGroup{QStringLiteral("cat_executive"),
                {
                    item("admin_tab_overview", 11, "dashboard", red),
                    item("nav_admin_users", 16, "groups", red),
                    item("admin_tab_policies", 17, "verified_user", red),
                    item("admin_tab_system", 18, "monitor_heart", red),
                    item("admin_tab_curation", 19, "view_carousel", red),
                    item("nav_admin_certs_inquiries", 26, "assignment_turned_in", red),
                    itemWithIdle("nav_admin_mail", 25, "mail_outline", "mail", cyan),
                    item("nav_sa_website", 12, "public", red),
                    item("nav_sa_cms", 20, "web", red),
                    item("nav_sa_economy", 22, "account_tree", green),
                }},
            accountHelp({item("nav_account_security", 9, "manage_accounts")}),
        };
    }
    // The account entry uses "key" instead of "manage_accounts", matching the bar that
    // bottomNavigationForMode builds for this mode.
    if (mode == WorkspaceMode::superadmin) {
        return {
            NavigationGroup{QStringLiteral("section_superadmin"), {item("nav_sa_security", 24, "security", red)}},
            accountHelp({item("nav_account_security", 9, "key")}),
        };
    }
    // Reached by student and by unknown texts. Account security sits inside the student group, so
    // this list has no separate help group.
    return {
        NavigationGroup{QStringLiteral("cat_discovery"), discoveryItems()},
        NavigationGroup{QStringLiteral("cat_student"),
            {
                item("nav_my_courses", 5, "play_lesson"),
                item("nav_assets", 6, "download_for_offline"),
                // The lecture forum and instructor chat: without this entry no user could open it.
                item("nav_mentor", 7, "forum"),
                item("nav_wallet", 8, "account_balance_wallet"),
                item("nav_account_security", 9, "manage_accounts"),
            }},
    };
}

} // namespace modeRules
