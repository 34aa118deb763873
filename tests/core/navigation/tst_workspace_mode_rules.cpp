// The scaffold's workspace-mode rules: effective mode, search, mode presentation, switch targets
// and the navigation list of every mode.

#include "core/localization/app_localizations.h"
#include "core/navigation/workspace_mode_rules.h"
#include "support/test_main.h"
#include "test_users.h"

#include <QTest>

using namespace testusers;

namespace {

// Checks the rules in modeRules that turn a user and a requested workspace mode into the mode
// shown, its labels, colours and glyphs, the modes to switch to, and the navigation groups. Most
// checks are data driven: a _data slot fills a table of literal expectations and the slot of the
// same name compares one row with the rules. Users come from testusers as names that are turned
// into facts, and the effective mode worked out from those facts is the input to the later calls.
// Labels are checked once with this bracketing lookup, which shows which key was asked for, and
// once against the real text table.
QString bracketKey(const QString &key)
{
    return QLatin1Char('<') + key + QLatin1Char('>');
}

// Gives six upper-case digits without the leading #, so an expected colour reads as FF2A4B. HexRgb
// leaves the alpha out, so two colours that differ only in opacity give the same text;
// presentation() therefore checks alpha separately.
QString hex(const QColor &color)
{
    return color.name(QColor::HexRgb).mid(1).toUpper();
}

// "label>index glyph#COLOUR" per item, items joined by ", ", a group as "header: items", groups
// joined by " | ".
QString describe(const QList<NavigationGroup> &groups)
{
    QStringList parts;
    for (const NavigationGroup &group : groups) {
        QStringList items;
        for (const NavigationItem &item : group.items) {
            QString text = item.labelKey + QLatin1Char('>') + QString::number(item.navigationIndex) + QLatin1Char(' ') +
                item.selectedGlyph.name;
            // The badge colour is optional and must be tested before it is dereferenced. An item
            // without one ends at its glyph name, so an unexpected badge shows up as a difference
            // in the text.
            if (item.badgeColor)
                text += QLatin1Char('#') + hex(*item.badgeColor);
            items << text;
        }
        parts << group.headerKey + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" | "));
}

// Besides the named modes this holds one unknown text and a null string, so the loops over it also
// walk the fallback lists. A new mode has to be added here to be covered by
// labelsFromTheTextTable() and navigationGlyphsAndIndices().
const QStringList allModes = {QStringLiteral("guest"), QStringLiteral("student"), QStringLiteral("instructor"),
    QStringLiteral("auditor"), QStringLiteral("accountant"), QStringLiteral("admin"), QStringLiteral("superadmin"),
    QStringLiteral("other"), QString()};

} // namespace

// Qt Test runs the private slots as test functions. For a slot with a _data partner it runs the
// partner first and then calls the slot once per row, so each row passes or fails under its own
// name.
class WorkspaceModeRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is a user, the mode asked for, the mode that must result, and whether catalogue
    // search shows in it. The values of a row must be streamed in the order in which the columns
    // are added, with matching types; plain literals are stored as QString.
    void effectiveMode_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("workspaceMode");
        QTest::addColumn<QString>("effective");
        QTest::addColumn<bool>("search");
        QTest::newRow("guest") << guest << ""
                               << "guest" << true;
        // A guest stays a guest whatever is asked for, and the reverse holds two rows down: a
        // signed-in student handed "guest" stays a student.
        QTest::newRow("guest handed student") << guest << "student"
                                              << "guest" << true;
        QTest::newRow("student") << student << "student"
                                 << "student" << true;
        // A mode the user may not enter is dropped in favour of the user's own mode instead of
        // giving an error: student handed "admin" gives "student", just as an auditor handed
        // "accountant" stays "auditor".
        QTest::newRow("student handed admin") << student << "admin"
                                              << "student" << true;
        QTest::newRow("student handed guest") << student << "guest"
                                              << "student" << true;
        // A student may enter the instructor mode. Search follows the resulting mode and not the
        // user, so it goes off here, while an auditor working as a student has it on.
        QTest::newRow("student handed instructor") << student << "instructor"
                                                   << "instructor" << false;
        QTest::newRow("instructor") << instructor << "instructor"
                                    << "instructor" << false;
        QTest::newRow("instructor empty") << instructor << ""
                                          << "instructor" << false;
        QTest::newRow("auditor as student") << auditor << "student"
                                            << "student" << true;
        QTest::newRow("auditor handed accountant") << auditor << "accountant"
                                                   << "auditor" << false;
        QTest::newRow("accountant") << accountant << ""
                                    << "accountant" << false;
        QTest::newRow("admin empty") << admin << ""
                                     << "admin" << false;
        QTest::newRow("admin handed superadmin") << admin << "superadmin"
                                                 << "admin" << false;
        QTest::newRow("superadmin as auditor") << superadminRole << "auditor"
                                               << "auditor" << false;
        QTest::newRow("superadmin flag empty") << superadminFlag << ""
                                               << "superadmin" << false;
        QTest::newRow("superadmin as student") << superadminFlag << "student"
                                               << "student" << true;
        // Suspension takes the admin mode away, and asking for "admin" by name in the next row
        // does not bring it back. The auditor, accountant and superadmin rows below keep their
        // modes although suspended, so the fallback to student must not be applied to every
        // suspended user.
        QTest::newRow("suspended admin") << suspendedAdmin << ""
                                         << "student" << true;
        QTest::newRow("suspended admin handed admin") << suspendedAdmin << "admin"
                                                      << "student" << true;
        QTest::newRow("suspended auditor") << suspendedAuditor << "auditor"
                                           << "auditor" << false;
        QTest::newRow("suspended accountant") << suspendedAccountant << ""
                                              << "accountant" << false;
        QTest::newRow("suspended superadmin") << suspendedSuperadminFlag << "admin"
                                              << "admin" << false;
        // The expected mode is student and not admin, so a role in another letter case must not be
        // accepted as the admin role.
        QTest::newRow("capitalised role") << capitalisedAdmin << ""
                                          << "student" << true;
    }
    void effectiveMode()
    {
        QFETCH(QString, user);
        QFETCH(QString, workspaceMode);
        QFETCH(QString, effective);
        QFETCH(bool, search);
        // The qualification is needed: QFETCH has just declared a local named user, which hides
        // the function of the same name brought in by the using directive.
        const auto facts = testusers::user(user);
        const QString mode = modeRules::effectiveMode(facts, workspaceMode);
        QCOMPARE(mode, effective);
        QCOMPARE(modeRules::showsCatalogSearch(mode), search);
        // The scaffold agrees with the gate for the mode the gate hands over.
        QCOMPARE(modeRules::effectiveMode(facts, navigation::resolveWorkspaceMode(facts, workspaceMode)), mode);
    }

    // Angle brackets around an expected label mean it came through the key lookup; text without
    // them is built into the rules. Two colour columns are needed because modeColor takes an
    // optional second argument that changes the result for some modes.
    void presentation_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("badgeEn");
        QTest::addColumn<QString>("badgeAr");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("surfaceColour");
        QTest::addColumn<QString>("switchLabel");
        QTest::addColumn<QString>("switchColour");
        QTest::addColumn<QString>("switchGlyph");
        // The superadmin badge is the one label here that bypasses the lookup, so it is plain text
        // and differs between the two language columns. Superadmin and admin share three distinct
        // reds: FF2A4B for the mode, D41838 for the second form of modeColor, and FF4D6D for the
        // switch target.
        QTest::newRow("superadmin") << "superadmin"
                                    << "SUPERADMIN"
                                    << "السيادة"
                                    << "FF2A4B"
                                    << "D41838"
                                    << "<switch_to_superadmin_mode>"
                                    << "FF4D6D"
                                    << "shield";
        QTest::newRow("admin") << "admin"
                               << "<role_admin>"
                               << "<role_admin>"
                               << "FF2A4B"
                               << "D41838"
                               << "<switch_to_admin_mode>"
                               << "FF4D6D"
                               << "admin_panel_settings";
        QTest::newRow("auditor") << "auditor"
                                 << "<role_auditor>"
                                 << "<role_auditor>"
                                 << "FFC107"
                                 << "FFC107"
                                 << "<switch_to_auditor_mode>"
                                 << "FFC107"
                                 << "fact_check";
        QTest::newRow("accountant") << "accountant"
                                    << "<role_accountant>"
                                    << "<role_accountant>"
                                    << "10B981"
                                    << "10B981"
                                    << "<switch_to_accountant_mode>"
                                    << "10B981"
                                    << "account_balance";
        QTest::newRow("instructor") << "instructor"
                                    << "<role_instructor>"
                                    << "<role_instructor>"
                                    << "00D2FF"
                                    << "00D2FF"
                                    << "<switch_to_instructor_mode>"
                                    << "00D2FF"
                                    << "movie_creation";
        // A guest has a badge of its own, but as a switch target it is presented exactly like
        // student, with the same label key, colour and glyph.
        QTest::newRow("guest") << "guest"
                               << "<role_guest>"
                               << "<role_guest>"
                               << "10B981"
                               << "10B981"
                               << "<switch_to_student_mode>"
                               << "10B981"
                               << "school";
        QTest::newRow("student") << "student"
                                 << "<role_student>"
                                 << "<role_student>"
                                 << "10B981"
                                 << "10B981"
                                 << "<switch_to_student_mode>"
                                 << "10B981"
                                 << "school";
        // Mode names are matched with regard to case: "SuperAdmin" is not "superadmin" and gets
        // the student presentation, as does the empty mode in the next row.
        QTest::newRow("other") << "SuperAdmin"
                               << "<role_student>"
                               << "<role_student>"
                               << "10B981"
                               << "10B981"
                               << "<switch_to_student_mode>"
                               << "10B981"
                               << "school";
        QTest::newRow("empty") << ""
                               << "<role_student>"
                               << "<role_student>"
                               << "10B981"
                               << "10B981"
                               << "<switch_to_student_mode>"
                               << "10B981"
                               << "school";
    }
    void presentation()
    {
        QFETCH(QString, mode);
        QFETCH(QString, badgeEn);
        QFETCH(QString, badgeAr);
        QFETCH(QString, colour);
        QFETCH(QString, surfaceColour);
        QFETCH(QString, switchLabel);
        QFETCH(QString, switchColour);
        QFETCH(QString, switchGlyph);
        // The last argument picks the language for the badge text that does not come from the
        // lookup: false is matched with the English column, true with the Arabic one. For modes
        // with a key both calls must give the same bracketed text.
        QCOMPARE(modeRules::modeBadgeLabel(mode, bracketKey, false), badgeEn);
        QCOMPARE(modeRules::modeBadgeLabel(mode, bracketKey, true), badgeAr);
        QCOMPARE(hex(modeRules::modeColor(mode)), colour);
        QCOMPARE(hex(modeRules::modeColor(mode, true)), surfaceColour);
        // hex() drops the alpha channel, so the two comparisons above would also accept a
        // translucent colour. This makes sure the mode colour is fully opaque.
        QCOMPARE(modeRules::modeColor(mode).alpha(), 255);
        QCOMPARE(modeRules::switchTargetLabel(mode, bracketKey), switchLabel);
        QCOMPARE(hex(modeRules::switchTargetColor(mode)), switchColour);
        // The extra parentheses keep the comma inside the braces from being read by the
        // preprocessor as another macro argument. The glyph is compared whole, so the true flag
        // must match as well as the name.
        QCOMPARE(modeRules::switchTargetIcon(mode), (MaterialGlyph{switchGlyph, true}));
    }

    // Uses the overloads that take the text table itself. No language flag is passed here, so the
    // Arabic or English superadmin badge has to follow from the table that is handed in.
    void labelsFromTheTextTable()
    {
        const AppLocalizations english(u"en");
        const AppLocalizations arabic(u"ar");
        QCOMPARE(modeRules::modeBadgeLabel(QStringLiteral("superadmin"), arabic), QStringLiteral("السيادة"));
        QCOMPARE(modeRules::modeBadgeLabel(QStringLiteral("superadmin"), english), QStringLiteral("SUPERADMIN"));
        QCOMPARE(modeRules::modeBadgeLabel(QStringLiteral("admin"), arabic), arabic.translate(u"role_admin"));
        QCOMPARE(modeRules::switchTargetLabel(QStringLiteral("auditor"), english),
            english.translate(u"switch_to_auditor_mode"));

        // Every key the rules name is in the table (a missing key would show as itself).
        QStringList keys;
        for (const QString &mode : allModes) {
            // A mode can have no badge key, as its badge may be built-in text. The empty key must
            // be skipped, since it would be looked up below like any other and is no label.
            if (!modeRules::modeBadgeLabelKey(mode).isEmpty())
                keys << modeRules::modeBadgeLabelKey(mode);
            keys << modeRules::switchTargetLabelKey(mode);
            for (const NavigationGroup &group : modeRules::navigationGroupsForMode(mode)) {
                keys << group.headerKey;
                for (const NavigationItem &item : group.items)
                    keys << item.labelKey;
            }
        }
        // Destination titles are added from the full list of destinations, so a title is checked
        // even when no navigation list leads to it.
        for (const AppDestination destination : AppDestination::values())
            keys << destination.titleKey();
        const QStringList known = AppLocalizations::keys();
        // Keys may occur several times, for instance because unknown and empty modes share the
        // student list; they are merely checked again. The key is given as the message, so a
        // failure says which one is absent.
        for (const QString &key : keys)
            QVERIFY2(known.contains(key), qPrintable(key));
    }

    // The last three columns are comma-joined lists, so the order of the modes counts as well as
    // their presence. An empty text stands for an empty list.
    void switchTargets_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("workspaceMode");
        QTest::addColumn<QString>("drawer");
        QTest::addColumn<QString>("accountMenu");
        QTest::addColumn<QString>("persona");
        QTest::newRow("guest") << guest << ""
                               << ""
                               << ""
                               << "";
        // The drawer keeps one fixed order and leaves out the current mode: as superadmin the list
        // starts at admin, and in the next row, as auditor, superadmin comes first and auditor is
        // gone. The account menu offers the same modes, and the persona list is empty.
        QTest::newRow("superadmin") << superadminRole << ""
                                    << "admin,auditor,accountant,instructor,student"
                                    << "admin,auditor,accountant,instructor,student"
                                    << "";
        QTest::newRow("superadmin as auditor") << superadminFlag << "auditor"
                                               << "superadmin,admin,accountant,instructor,student"
                                               << "superadmin,admin,accountant,instructor,student"
                                               << "";
        QTest::newRow("suspended superadmin as student") << suspendedSuperadminFlag << "student"
                                                         << "superadmin,admin,auditor,accountant,instructor"
                                                         << "superadmin,admin,auditor,accountant,instructor"
                                                         << "";
        // An admin is offered the same order without superadmin. Once working as instructor, admin
        // itself appears in the list as the way back.
        QTest::newRow("admin") << admin << ""
                               << "auditor,accountant,instructor,student"
                               << "auditor,accountant,instructor,student"
                               << "";
        QTest::newRow("admin as instructor") << admin << "instructor"
                                             << "admin,auditor,accountant,student"
                                             << "admin,auditor,accountant,student"
                                             << "";
        // Users below admin have an empty account menu and a persona list instead. That list keeps
        // the current mode and does not change with it, while the drawer is the same list without
        // the current mode: "student,instructor,auditor" becomes "student,instructor" here and
        // "instructor,auditor" when working as student.
        QTest::newRow("auditor") << auditor << ""
                                 << "student,instructor"
                                 << ""
                                 << "student,instructor,auditor";
        QTest::newRow("auditor as student") << auditor << "student"
                                            << "instructor,auditor"
                                            << ""
                                            << "student,instructor,auditor";
        QTest::newRow("suspended auditor") << suspendedAuditor << ""
                                           << "student,instructor"
                                           << ""
                                           << "student,instructor,auditor";
        QTest::newRow("accountant as instructor") << accountant << "instructor"
                                                  << "student,accountant"
                                                  << ""
                                                  << "student,instructor,accountant";
        QTest::newRow("suspended accountant") << suspendedAccountant << ""
                                              << "student,instructor"
                                              << ""
                                              << "student,instructor,accountant";
        QTest::newRow("instructor") << instructor << "instructor"
                                    << "student"
                                    << ""
                                    << "student,instructor";
        QTest::newRow("instructor as student") << instructor << "student"
                                               << "instructor"
                                               << ""
                                               << "student,instructor";
        QTest::newRow("student") << student << ""
                                 << "instructor"
                                 << ""
                                 << "student,instructor";
        QTest::newRow("student as instructor") << student << "instructor"
                                               << "student"
                                               << ""
                                               << "student,instructor";
        // With the admin mode lost through suspension, the user is offered what a student is
        // offered, and admin does not appear as a target. The unknown role at the end gives the
        // same lists.
        QTest::newRow("suspended admin") << suspendedAdmin << ""
                                         << "instructor"
                                         << ""
                                         << "student,instructor";
        QTest::newRow("suspended instructor") << suspendedInstructor << ""
                                              << "student"
                                              << ""
                                              << "student,instructor";
        QTest::newRow("unknown role") << unknownRole << ""
                                      << "instructor"
                                      << ""
                                      << "student,instructor";
    }
    void switchTargets()
    {
        QFETCH(QString, user);
        QFETCH(QString, workspaceMode);
        QFETCH(QString, drawer);
        QFETCH(QString, accountMenu);
        QFETCH(QString, persona);
        const auto facts = testusers::user(user);
        // The target functions take the effective mode, not the requested one, so it must be
        // worked out first. With the empty request of the auditor row, only the resolved "auditor"
        // can be left out of the drawer list.
        const QString mode = modeRules::effectiveMode(facts, workspaceMode);
        const QString comma = QStringLiteral(",");
        QCOMPARE(modeRules::availableSwitchTargets(facts, mode).join(comma), drawer);
        QCOMPARE(modeRules::userMenuSwitchTargets(facts, mode).join(comma), accountMenu);
        QCOMPARE(modeRules::sidebarPersonaModes(facts).join(comma), persona);

        const auto model = testusers::record(user);
        // The pointer refers into model, which must therefore live until the last call below. When
        // there is no record the pointer is null, and the overloads taking it must still give the
        // values of the row.
        const UserModel *record = model ? &*model : nullptr;
        // From here the same expectations are run through the overloads that take a user record,
        // so both ways of describing a user must lead to the same modes and the same order.
        QCOMPARE(modeRules::effectiveMode(record, workspaceMode), mode);
        QCOMPARE(modeRules::availableSwitchTargets(record, mode).join(comma), drawer);
        QCOMPARE(modeRules::userMenuSwitchTargets(record, mode).join(comma), accountMenu);
        QCOMPARE(modeRules::sidebarPersonaModes(record).join(comma), persona);
    }

    // The expected texts use the format of describe(). The number after > is the destination's
    // index and not its place in the list, so the numbers need not rise or be adjacent.
    void navigationLists_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("list");
        const QString discovery =
            QStringLiteral("cat_discovery: nav_home>0 home, nav_catalog>1 explore, nav_certs>2 workspace_premium, "
                           "nav_about>3 info, nav_support>4 support_agent");
        // Student gets the guest list plus one more group, so a change to the discovery group
        // reaches the expectations of both. The local name hides the test user called student for
        // the rest of this function.
        const QString student = discovery +
            QStringLiteral(" | cat_student: nav_my_courses>5 play_lesson, nav_assets>6 download_for_offline, "
                           "nav_mentor>7 forum, nav_wallet>8 account_balance_wallet, nav_account_security>9 manage_accounts");
        QTest::newRow("guest") << "guest" << discovery;
        QTest::newRow("student") << "student" << student;
        // "Admin" with a capital is an unknown mode and must give the student list, not the admin
        // one.
        QTest::newRow("other text") << "Admin" << student;
        QTest::newRow("empty") << "" << student;
        // Colours belong to the item and not to the mode: earnings and policies differ from the
        // other instructor entries. Support appears again with index 4, because this list has no
        // discovery group to hold it.
        QTest::newRow("instructor")
            << "instructor"
            << "cat_instructor: nav_inst_overview>10 analytics#00D2FF, nav_inst_courses>13 video_collection#00D2FF, "
               "nav_inst_qa>14 forum#00D2FF, nav_inst_earnings>15 payments#10B981, nav_inst_policies>35 gavel#FFC107"
               " | cat_account_help: nav_account_security>9 manage_accounts, nav_support>4 support_agent";
        QTest::newRow("auditor")
            << "auditor"
            << "cat_auditor: nav_auditor_queue>27 fact_check#FFC107, nav_auditor_certs>28 workspace_premium#FFC107, "
               "nav_auditor_log>33 history#FFC107 | cat_account_help: nav_account_security>9 manage_accounts";
        QTest::newRow("accountant")
            << "accountant"
            << "cat_accountant: nav_accountant_overview>29 account_balance#10B981, "
               "nav_accountant_payouts>30 payments#10B981, nav_accountant_taxes>31 receipt_long#FFC107, "
               "nav_accountant_wallets>32 account_balance_wallet#00D2FF, nav_accountant_log>34 history#10B981"
               " | cat_account_help: nav_account_security>9 manage_accounts";
        QTest::newRow("admin")
            << "admin"
            << "cat_executive: admin_tab_overview>11 dashboard#FF2A4B, nav_admin_users>16 groups#FF2A4B, "
               "admin_tab_policies>17 verified_user#FF2A4B, admin_tab_system>18 monitor_heart#FF2A4B, "
               "admin_tab_curation>19 view_carousel#FF2A4B, nav_admin_certs_inquiries>26 assignment_turned_in#FF2A4B, "
               "nav_admin_mail>25 mail#00D2FF, nav_sa_website>12 public#FF2A4B, nav_sa_cms>20 web#FF2A4B, "
               "nav_sa_economy>22 account_tree#10B981 | cat_account_help: nav_account_security>9 manage_accounts";
        // The superadmin list is short and repeats none of the admin entries. Account security
        // keeps its index 9 but has the glyph "key" here, where the other lists that contain it
        // use "manage_accounts".
        QTest::newRow("superadmin") << "superadmin"
                                    << "section_superadmin: nav_sa_security>24 security#FF2A4B"
                                       " | cat_account_help: nav_account_security>9 key";
    }
    void navigationLists()
    {
        QFETCH(QString, mode);
        QFETCH(QString, list);
        QCOMPARE(describe(modeRules::navigationGroupsForMode(mode)), list);
    }

    void navigationGlyphsAndIndices()
    {
        // Idle glyphs are the outlined variant of the selected glyph, but for the two items that
        // name a glyph of their own; every item names a real destination.
        for (const QString &mode : allModes) {
            for (const NavigationGroup &group : modeRules::navigationGroupsForMode(mode)) {
                for (const NavigationItem &item : group.items) {
                    QVERIFY(!item.selectedGlyph.outlined);
                    // The two named items have idle glyphs whose names already carry the outline,
                    // so their flag is false. For all others the idle glyph is the selected name
                    // with the flag set: "home" selected gives "home" with true when idle.
                    // QCOMPARE expands to a single statement, which is what lets this chain do
                    // without braces.
                    if (item.labelKey == QLatin1String("nav_about"))
                        QCOMPARE(item.idleGlyph, (MaterialGlyph{QStringLiteral("info_outline"), false}));
                    else if (item.labelKey == QLatin1String("nav_admin_mail"))
                        QCOMPARE(item.idleGlyph, (MaterialGlyph{QStringLiteral("mail_outline"), false}));
                    else
                        QCOMPARE(item.idleGlyph, (MaterialGlyph{item.selectedGlyph.name, true}));
                    // The index goes to a destination and back and must return unchanged. An index
                    // that fromIndex answered with some other destination would come back as a
                    // different number.
                    QCOMPARE(AppDestination::fromIndex(item.navigationIndex).navigationIndex(), item.navigationIndex);
                }
            }
        }
    }

    void ownModeListIsOpenToItsUser_data()
    {
        QTest::addColumn<QString>("user");
        for (const QString &u : {student, instructor, auditor, accountant, admin, superadminRole})
            QTest::newRow(qPrintable(u)) << u;
    }
    void ownModeListIsOpenToItsUser()
    {
        // Every item of a user's own mode list is open to that user (the lists hide nothing).
        QFETCH(QString, user);
        const auto facts = testusers::user(user);
        // The empty request selects the user's own mode, so each row reads the list the user gets
        // without having switched.
        const QString mode = modeRules::effectiveMode(facts, QString());
        for (const NavigationGroup &group : modeRules::navigationGroupsForMode(mode)) {
            // Ties the lists to the access check: an entry added to a mode's list also has to be
            // allowed by accessFor for that mode's own user, or it would lead to a page that user
            // cannot open.
            for (const NavigationItem &item : group.items)
                QCOMPARE(navigation::accessFor(facts, item.navigationIndex), navigation::Access::allowed);
        }
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated .moc file has to be included after
// the class definition for its meta-object code to be compiled.
ORVANA_GUILESS_TEST(WorkspaceModeRulesTest)
#include "tst_workspace_mode_rules.moc"
