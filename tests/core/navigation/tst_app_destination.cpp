// Destinations, workspace-mode resolution, landing destinations, stack slots and access rules.

#include "core/navigation/app_destination.h"
#include "support/test_main.h"
#include "test_users.h"

#include <QSet>
#include <QTest>

using navigation::Access;
using namespace testusers;

// Lets Access be the type of a data column, which addColumn() and QFETCH handle through Qt's
// meta-type system. The macro specialises a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(Access)

namespace {
// Goes through the destination to its name, so a failed comparison prints two readable names
// instead of numbers.
QString memberName(int index)
{
    return AppDestination::fromIndex(index).name();
}
} // namespace

// Pins down the navigation numbers and the rules built on them. A slot ending in _data fills the
// rows, and Qt Test runs the slot of the same name once for each row. The tests begin with the
// table of destinations and the numbers that have none, then follow a user to a workspace mode,
// from the mode to a landing index, and from there to the access check. The tab mappings of the
// consoles come last.
class AppDestinationTest : public QObject {
    Q_OBJECT
private slots:
    // Rows stand in the order of the enum, which is not the order of the navigation indices:
    // "adminCommand" is at position 15 but has index 11. Index and slot are separate numbers too.
    // Index 13 shares slot 10 with the creator studio, while slot 13 belongs to index 14.
    void members_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<int>("slot");
        const struct {
            const char *name;
            int index;
            const char *titleKey;
            int slot;
        } rows[] = {
            {"home", 0, "section_studio_workspace", 0},
            {"catalog", 1, "section_catalog", 1},
            {"exams", 2, "section_exams", 2},
            {"about", 3, "section_about", 3},
            {"support", 4, "section_support", 4},
            {"myCourses", 5, "section_my_courses", 5},
            {"assets", 6, "section_assets", 6},
            {"mentorChat", 7, "section_mentor", 7},
            {"wallet", 8, "section_wallet", 8},
            {"account", 9, "section_account_page", 9},
            {"creatorStudio", 10, "section_creator", 10},
            {"instructorCourses", 13, "section_inst_courses", 10},
            {"instructorCommunication", 14, "section_inst_qa", 13},
            {"instructorEarnings", 15, "section_inst_earnings", 10},
            {"instructorPolicies", 35, "section_inst_policies", 10},
            {"adminCommand", 11, "section_executive", 11},
            {"adminUsers", 16, "section_admin_users", 11},
            {"adminPolicies", 17, "section_admin_policies", 11},
            {"adminSystem", 18, "section_admin_system", 11},
            {"adminCuration", 19, "section_admin_curation", 11},
            {"adminCertsInquiries", 26, "section_admin_certs_inquiries", 11},
            {"adminMail", 25, "section_admin_mail", 11},
            {"adminWebsiteSettings", 12, "section_admin_website", 11},
            {"adminDivisionCms", 20, "section_sa_cms", 11},
            {"adminEconomy", 22, "section_sa_economy", 11},
            {"superAdminSecurity", 24, "section_sa_security", 12},
            {"auditorQueue", 27, "section_auditor_queue", 14},
            {"auditorCertificates", 28, "section_auditor_certs", 14},
            {"auditorActivityLog", 33, "section_auditor_log", 14},
            {"accountantOverview", 29, "section_accountant_overview", 15},
            {"accountantPayouts", 30, "section_accountant_payouts", 15},
            {"accountantTaxes", 31, "section_accountant_taxes", 15},
            {"accountantWallets", 32, "section_accountant_wallets", 15},
            {"accountantChangeLog", 34, "section_accountant_log", 15},
        };
        // A member added without a row, or a row without a member, fails here. The two counts must
        // agree because members() uses the row's position to look into values().
        QCOMPARE(int(std::size(rows)), AppDestination::count);
        int position = 0;
        for (const auto &row : rows) {
            QTest::newRow(row.name) << position++ << QString::fromLatin1(row.name) << row.index
                                    << QString::fromLatin1(row.titleKey) << row.slot;
        }
    }
    void members()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, titleKey);
        QFETCH(int, slot);
        const AppDestination destination = AppDestination::values().at(static_cast<std::size_t>(position));
        // Ties the enum value to the place in values(), so reordering one without the other fails.
        QCOMPARE(int(destination.member()), position);
        QCOMPARE(destination.name(), name);
        QCOMPARE(destination.toString(), QStringLiteral("AppDestination.") + name);
        QCOMPARE(destination.navigationIndex(), index);
        QCOMPARE(destination.titleKey(), titleKey);
        QCOMPARE(navigation::stackSlotForIndex(index), slot);
        // Closes the circle: the index a destination reports must lead back to that same
        // destination.
        QVERIFY(AppDestination::fromIndex(index) == destination);
    }

    void indicesCoverZeroToThirtyFiveButTwentyOneAndTwentyThree()
    {
        QSet<int> indices;
        for (const AppDestination destination : AppDestination::values())
            indices.insert(destination.navigationIndex());
        // A set drops duplicates, so a size equal to the member count proves that no two
        // destinations share an index.
        QCOMPARE(indices.size(), AppDestination::count);
        // The range 0 to 35 holds 36 numbers, and without 21 and 23 that leaves 34, the number of
        // destinations. Together with the size check above, this also rules out an index outside
        // the range.
        for (int index = 0; index <= 35; ++index)
            QCOMPARE(indices.contains(index), index != 21 && index != 23);
    }

    void fromIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("13 courses") << 13 << "instructorCourses";
        QTest::newRow("11 admin") << 11 << "adminCommand";
        QTest::newRow("35 policies") << 35 << "instructorPolicies";
        QTest::newRow("12 website") << 12 << "adminWebsiteSettings";
        // Numbers without a destination lead to home instead of failing: the two gaps, the
        // neighbours of the range on both sides, and the largest int.
        QTest::newRow("21 nothing") << 21 << "home";
        QTest::newRow("23 nothing") << 23 << "home";
        QTest::newRow("-1") << -1 << "home";
        QTest::newRow("36") << 36 << "home";
        QTest::newRow("int max") << std::numeric_limits<int>::max() << "home";
    }
    void fromIndex()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QCOMPARE(memberName(index), name);
    }

    // The same gaps and out-of-range numbers as for fromIndex(), this time expecting slot 0. That
    // is the slot of home, so both functions agree on where a stray index ends up.
    void stackSlotsOfIndicesWithoutDestination_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("slot");
        QTest::newRow("21") << 21 << 0;
        QTest::newRow("23") << 23 << 0;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("36") << 36 << 0;
        QTest::newRow("int min") << std::numeric_limits<int>::min() << 0;
    }
    void stackSlotsOfIndicesWithoutDestination()
    {
        QFETCH(int, index);
        QFETCH(int, slot);
        QCOMPARE(navigation::stackSlotForIndex(index), slot);
    }

    // An empty modeOverride means that no other mode was asked for. The landing column depends on
    // the mode alone, so rows with the same mode repeat the same number, such as 27 for "auditor"
    // whoever is in it.
    void resolveWorkspaceMode_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("modeOverride");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("landing");

        // By role alone.
        QTest::newRow("guest") << guest << ""
                               << "guest" << 0;
        QTest::newRow("student") << student << ""
                                 << "student" << 0;
        QTest::newRow("instructor") << instructor << ""
                                    << "instructor" << 10;
        QTest::newRow("auditor") << auditor << ""
                                 << "auditor" << 27;
        QTest::newRow("accountant") << accountant << ""
                                    << "accountant" << 29;
        QTest::newRow("admin") << admin << ""
                               << "admin" << 11;
        QTest::newRow("superadmin role") << superadminRole << ""
                                         << "superadmin" << 24;
        QTest::newRow("superadmin flag") << superadminFlag << ""
                                         << "superadmin" << 24;
        // The role is compared exactly, so "Admin" is not an administrator and falls to student,
        // just like the unknown role below.
        QTest::newRow("capitalised role") << capitalisedAdmin << ""
                                          << "student" << 0;
        QTest::newRow("unknown role") << unknownRole << ""
                                      << "student" << 0;
        // Suspended users.
        QTest::newRow("suspended student") << suspendedStudent << ""
                                           << "student" << 0;
        QTest::newRow("suspended instructor") << suspendedInstructor << ""
                                              << "instructor" << 10;
        QTest::newRow("suspended auditor") << suspendedAuditor << ""
                                           << "auditor" << 27;
        QTest::newRow("suspended accountant") << suspendedAccountant << ""
                                              << "accountant" << 29;
        // Of the suspended users here, the plain admin alone loses the mode of the role. The
        // instructor, auditor and accountant keep theirs, and so do both kinds of
        // super-administrator.
        QTest::newRow("suspended admin") << suspendedAdmin << ""
                                         << "student" << 0;
        QTest::newRow("suspended superadmin role") << suspendedSuperadmin << ""
                                                   << "superadmin" << 24;
        QTest::newRow("suspended superadmin flag") << suspendedSuperadminFlag << ""
                                                   << "superadmin" << 24;
        // Overrides.
        QTest::newRow("guest ignores override") << guest << "admin"
                                                << "guest" << 0;
        // A super-administrator may take on each of the lower modes tried here, and the landing
        // follows the chosen mode instead of the role.
        QTest::newRow("superadmin as auditor") << superadminRole << "auditor"
                                               << "auditor" << 27;
        QTest::newRow("superadmin as accountant") << superadminFlag << "accountant"
                                                  << "accountant" << 29;
        QTest::newRow("superadmin as admin") << superadminFlag << "admin"
                                             << "admin" << 11;
        QTest::newRow("superadmin as student") << superadminRole << "student"
                                               << "student" << 0;
        // An admin can step down to auditor or instructor but not up to superadmin. A refused
        // override is dropped, and the mode of the user's own role applies.
        QTest::newRow("admin as superadmin") << admin << "superadmin"
                                             << "admin" << 11;
        QTest::newRow("admin as auditor") << admin << "auditor"
                                          << "auditor" << 27;
        QTest::newRow("admin as instructor") << admin << "instructor"
                                             << "instructor" << 10;
        QTest::newRow("student as admin") << student << "admin"
                                          << "student" << 0;
        // Mode and access are decided separately. This student gets the instructor mode and
        // landing 10, while the access table answers needsInstructorStudio for a student at index
        // 10.
        QTest::newRow("student as instructor") << student << "instructor"
                                               << "instructor" << 10;
        QTest::newRow("instructor as student") << instructor << "student"
                                               << "student" << 0;
        // The staff modes are not open sideways: an auditor stays auditor and an accountant stays
        // accountant.
        QTest::newRow("auditor as accountant") << auditor << "accountant"
                                               << "auditor" << 27;
        QTest::newRow("accountant as auditor") << accountant << "auditor"
                                               << "accountant" << 29;
        // An override cannot bring back the mode that suspension took away.
        QTest::newRow("suspended admin as admin") << suspendedAdmin << "admin"
                                                  << "student" << 0;
        QTest::newRow("suspended auditor as auditor") << suspendedAuditor << "auditor"
                                                      << "auditor" << 27;
        QTest::newRow("suspended auditor as student") << suspendedAuditor << "student"
                                                      << "student" << 0;
        // "guest" is not a mode a signed-in user can choose. Like the unknown "teacher" and the
        // wrongly cased "Auditor" below, it is ignored, and the role decides.
        QTest::newRow("override guest") << admin << "guest"
                                        << "admin" << 11;
        QTest::newRow("override unknown") << instructor << "teacher"
                                          << "instructor" << 10;
        QTest::newRow("override wrong case") << superadminRole << "Auditor"
                                             << "superadmin" << 24;
    }
    void resolveWorkspaceMode()
    {
        QFETCH(QString, user);
        QFETCH(QString, modeOverride);
        QFETCH(QString, mode);
        QFETCH(int, landing);
        // The fetched variable user hides the function of the same name, so the call has to be
        // qualified.
        QCOMPARE(navigation::resolveWorkspaceMode(testusers::user(user), modeOverride), mode);
        const auto model = testusers::record(user);
        // The same question through the overload that takes a pointer, with null for a guest. The
        // record is held in a local because the pointer refers into it and must stay valid during
        // the call.
        QCOMPARE(navigation::resolveWorkspaceMode(model ? &*model : nullptr, modeOverride), mode);
        QCOMPARE(navigation::defaultLandingIndexForMode(mode), landing);
    }

    // A mode without a landing of its own, an empty text and a wrongly cased one all lead to index
    // 0, so a mode text must match exactly to reach its console.
    void landingOfOtherTexts()
    {
        QCOMPARE(navigation::defaultLandingIndexForMode(QStringLiteral("guest")), 0);
        QCOMPARE(navigation::defaultLandingIndexForMode(QStringLiteral("")), 0);
        QCOMPARE(navigation::defaultLandingIndexForMode(QStringLiteral("Admin")), 0);
    }

    void access_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("index");
        QTest::addColumn<Access>("access");

        // Indices 0 to 4 are open without signing in. The number itself is judged here, not the
        // destination it falls back to: -1 and 36 both resolve to home, yet a guest may open -1
        // and must sign in for 36.
        for (int index : {0, 1, 2, 3, 4, -1})
            QTest::addRow("guest %d", index) << guest << index << Access::allowed;
        // A guest is asked to sign in before any role is considered, so index 24 gives needsSignIn
        // here and not needsSuperAdmin.
        for (int index : {5, 7, 8, 9, 10, 21, 23, 24, 36})
            QTest::addRow("guest %d", index) << guest << index << Access::needsSignIn;

        // For a signed-in user the numbers without a destination, 21, 23, 36 and -1, are allowed,
        // so no role is asked for.
        for (int index : {0, 5, 6, 7, 8, 9, 21, 23, 36, -1})
            QTest::addRow("student %d", index) << student << index << Access::allowed;
        QTest::newRow("student 24") << student << 24 << Access::needsSuperAdmin;
        // From here the refusal names the right that the index calls for. Index 24 stands apart
        // from this group, because being an admin is not enough for it.
        for (int index : {11, 12, 16, 17, 18, 19, 20, 22, 25, 26})
            QTest::addRow("student %d", index) << student << index << Access::needsAdmin;
        for (int index : {27, 28, 33})
            QTest::addRow("student %d", index) << student << index << Access::needsAuditor;
        for (int index : {29, 30, 31, 32, 34})
            QTest::addRow("student %d", index) << student << index << Access::needsAccountant;
        // The five studio indices cover two stack slots: 14 has slot 13 and the others have slot
        // 10. One access rule holds for both.
        for (int index : {10, 13, 14, 15, 35})
            QTest::addRow("student %d", index) << student << index << Access::needsInstructorStudio;

        for (int index : {10, 13, 14, 15, 35})
            QTest::addRow("instructor %d", index) << instructor << index << Access::allowed;
        QTest::newRow("instructor 11") << instructor << 11 << Access::needsAdmin;
        // Suspension does not close the studio to an instructor, unlike the suspended admin and
        // auditor further down.
        QTest::newRow("suspended instructor 10") << suspendedInstructor << 10 << Access::allowed;

        QTest::newRow("auditor 27") << auditor << 27 << Access::allowed;
        QTest::newRow("auditor 33") << auditor << 33 << Access::allowed;
        // Auditors and accountants may enter the studio as well, but not each other's console: 29
        // is refused to the auditor and 27 to the accountant.
        QTest::newRow("auditor 10") << auditor << 10 << Access::allowed;
        QTest::newRow("auditor 29") << auditor << 29 << Access::needsAccountant;
        QTest::newRow("accountant 34") << accountant << 34 << Access::allowed;
        QTest::newRow("accountant 27") << accountant << 27 << Access::needsAuditor;
        QTest::newRow("accountant 14") << accountant << 14 << Access::allowed;

        QTest::newRow("admin 24") << admin << 24 << Access::needsSuperAdmin;
        // An admin passes the checks of the auditor and accountant consoles and of the studio.
        // Index 24 is the one refused in these rows.
        for (int index : {11, 25, 26, 27, 29, 34, 10, 35})
            QTest::addRow("admin %d", index) << admin << index << Access::allowed;
        for (int index : {24, 11, 27, 29, 10, 9})
            QTest::addRow("superadmin flag %d", index) << superadminFlag << index << Access::allowed;

        // Suspension takes the staff rights away, but never a super-administrator's.
        QTest::newRow("suspended admin 11") << suspendedAdmin << 11 << Access::needsAdmin;
        QTest::newRow("suspended admin 27") << suspendedAdmin << 27 << Access::needsAuditor;
        QTest::newRow("suspended admin 29") << suspendedAdmin << 29 << Access::needsAccountant;
        // The admin's way into the studio was part of the staff rights, so it goes with them,
        // while the account page at index 9 stays open as for any signed-in user.
        QTest::newRow("suspended admin 10") << suspendedAdmin << 10 << Access::needsInstructorStudio;
        QTest::newRow("suspended admin 9") << suspendedAdmin << 9 << Access::allowed;
        // The mode table still gives this user the auditor mode with landing 27, so the refusal
        // comes from the access check and not from the mode.
        QTest::newRow("suspended auditor 27") << suspendedAuditor << 27 << Access::needsAuditor;
        QTest::newRow("suspended auditor 10") << suspendedAuditor << 10 << Access::needsInstructorStudio;
        QTest::newRow("suspended accountant 29") << suspendedAccountant << 29 << Access::needsAccountant;
        for (int index : {24, 11, 27, 29, 10})
            QTest::addRow("suspended superadmin %d", index) << suspendedSuperadminFlag << index << Access::allowed;
    }
    void access()
    {
        QFETCH(QString, user);
        QFETCH(int, index);
        QFETCH(Access, access);
        QCOMPARE(navigation::accessFor(testusers::user(user), index), access);
        const auto model = testusers::record(user);
        // Both overloads must give the same answer for a user, whether asked with the role facts
        // or with the record.
        QCOMPARE(navigation::accessFor(model ? &*model : nullptr, index), access);
    }

    void landingIsAlwaysOpenToItsUser_data()
    {
        QTest::addColumn<QString>("user");
        for (const QString &u : {student, instructor, auditor, accountant, admin, superadminRole, superadminFlag,
                 suspendedStudent, suspendedInstructor, suspendedAdmin, suspendedSuperadminFlag})
            QTest::newRow(qPrintable(u)) << u;
    }
    void landingIsAlwaysOpenToItsUser()
    {
        // Except a suspended auditor or accountant, whose landing is refused (checked above).
        QFETCH(QString, user);
        const auto facts = testusers::user(user);
        // Follows the whole chain without an override. For the admin it runs from mode "admin" to
        // index 11, and for the suspended admin from "student" to index 0, and both must be
        // allowed.
        const int landing = navigation::defaultLandingIndexForMode(navigation::resolveWorkspaceMode(facts));
        QCOMPARE(navigation::accessFor(facts, landing), Access::allowed);
    }

    // Each column is the tab an index selects in one console. An index of another console gives 0,
    // the same as the first tab, so 0 alone does not show that the index belongs there: 13 is
    // studio tab 1 and 0 in the other three.
    void consoleTabs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("studio");
        QTest::addColumn<int>("admin");
        QTest::addColumn<int>("auditor");
        QTest::addColumn<int>("accountant");
        QTest::newRow("0") << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("10") << 10 << 0 << 0 << 0 << 0;
        QTest::newRow("13") << 13 << 1 << 0 << 0 << 0;
        QTest::newRow("15") << 15 << 2 << 0 << 0 << 0;
        QTest::newRow("35") << 35 << 3 << 0 << 0 << 0;
        QTest::newRow("11") << 11 << 0 << 0 << 0 << 0;
        QTest::newRow("16") << 16 << 0 << 1 << 0 << 0;
        QTest::newRow("17") << 17 << 0 << 2 << 0 << 0;
        QTest::newRow("18") << 18 << 0 << 3 << 0 << 0;
        QTest::newRow("19") << 19 << 0 << 4 << 0 << 0;
        // Tabs follow the order of the destinations and not of their indices, so 26 comes before
        // 25, and 12 comes after both as tab 7.
        QTest::newRow("26") << 26 << 0 << 5 << 0 << 0;
        QTest::newRow("25") << 25 << 0 << 6 << 0 << 0;
        QTest::newRow("12") << 12 << 0 << 7 << 0 << 0;
        QTest::newRow("20") << 20 << 0 << 8 << 0 << 0;
        QTest::newRow("22") << 22 << 0 << 9 << 0 << 0;
        QTest::newRow("27") << 27 << 0 << 0 << 0 << 0;
        QTest::newRow("28") << 28 << 0 << 0 << 1 << 0;
        QTest::newRow("33") << 33 << 0 << 0 << 2 << 0;
        QTest::newRow("29") << 29 << 0 << 0 << 0 << 0;
        QTest::newRow("30") << 30 << 0 << 0 << 0 << 1;
        QTest::newRow("31") << 31 << 0 << 0 << 0 << 2;
        QTest::newRow("32") << 32 << 0 << 0 << 0 << 3;
        QTest::newRow("34") << 34 << 0 << 0 << 0 << 4;
    }
    void consoleTabs()
    {
        QFETCH(int, index);
        QFETCH(int, studio);
        QFETCH(int, admin);
        QFETCH(int, auditor);
        QFETCH(int, accountant);
        // All four mappings are asked about every row, so an index that starts to select a tab in
        // a second console fails too.
        QCOMPARE(navigation::studioSectionForIndex(index), studio);
        QCOMPARE(navigation::adminTabForIndex(index), admin);
        QCOMPARE(navigation::auditorTabForIndex(index), auditor);
        QCOMPARE(navigation::accountantTabForIndex(index), accountant);
    }
};

ORVANA_GUILESS_TEST(AppDestinationTest)
#include "tst_app_destination.moc"
