// The users and roles section's rules: role labels, chip labels from the counts, the role
// selector's entries, the tag of an account only the super-administrator manages, the staff
// dialog's check and first role, and how a directory row and answer are read.

#include "data/models/json_read.h"
#include "data/models/user_directory.h"
#include "presentation/views/admin/admin_user_rules.h"
#include "support/test_main.h"

#include <QTest>

using namespace adminusers;

// Each slot with a `_data` twin runs once per row of that table, and the row's name appears in a
// failure. The rules are plain functions of their arguments, with the language passed as a flag
// (true for Arabic), so there is no state to set up or restore between tests.
class TestAdminUserRules : public QObject {
    Q_OBJECT

private slots:
    void shortLabels_data();
    void shortLabels();
    void displayLabels_data();
    void displayLabels();
    void chipLabelsFromCounts_data();
    void chipLabelsFromCounts();
    void selectorListsTheOptionsThenTheRowsRole();
    void managerOnlyTagInBothLanguages_data();
    void managerOnlyTagInBothLanguages();
    void staffEntries_data();
    void staffEntries();
    void firstStaffRole_data();
    void firstStaffRole();
    void rowsReadLeniently();
    void answersOfAnotherShapeAreUnreadable_data();
    void answersOfAnotherShapeAreUnreadable();
};

// The key is matched without regard to case: "Accountant" and "INSTRUCTOR" find their labels in
// both languages. A key without a label is shown upper-cased in both, so a role the client does
// not know stays recognisable, and an empty key gives an empty label.
void TestAdminUserRules::shortLabels_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::newRow("auditor") << "auditor" << "AUDITOR" << QString::fromUtf8("مدقق");
    QTest::newRow("Accountant") << "Accountant" << "ACCOUNTANT" << QString::fromUtf8("محاسب");
    QTest::newRow("INSTRUCTOR") << "INSTRUCTOR" << "INSTRUCTOR" << QString::fromUtf8("مدرب");
    QTest::newRow("admin") << "admin" << "ADMIN" << QString::fromUtf8("مسؤول");
    QTest::newRow("SuperAdmin") << "SuperAdmin" << "SUPERADMIN" << QString::fromUtf8("المدير الأعلى");
    QTest::newRow("student") << "student" << "STUDENT" << QString::fromUtf8("طالب");
    QTest::newRow("unknown key, upper-cased in both") << "partner" << "PARTNER" << "PARTNER";
    QTest::newRow("empty") << "" << "" << "";
}

void TestAdminUserRules::shortLabels()
{
    QFETCH(QString, role);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    QCOMPARE(roleShortLabel(role, false), english);
    QCOMPARE(roleShortLabel(role, true), arabic);
}

// Unlike the short label, the long one needs the exact key, and whatever it does not name reads as
// "Student". So "Auditor" is AUDITOR as a short label but "Student" here, and "superadmin" has a
// short label but no long one. Lower-casing the key in one of the two functions would break its
// table.
void TestAdminUserRules::displayLabels_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("label");
    QTest::newRow("auditor") << "auditor" << "Auditor (Course QA & Approval)";
    QTest::newRow("accountant") << "accountant" << "Accountant (Finance, Taxes & Payouts)";
    QTest::newRow("instructor") << "instructor" << "Instructor (Course Creator)";
    QTest::newRow("admin") << "admin" << "Admin";
    QTest::newRow("superadmin is no named key") << "superadmin" << "Student";
    QTest::newRow("exact keys only") << "PARTNER" << "Student";
    QTest::newRow("Auditor in capitals") << "Auditor" << "Student";
}

void TestAdminUserRules::displayLabels()
{
    QFETCH(QString, role);
    QFETCH(QString, label);
    QCOMPARE(roleDisplayLabel(role, false), label);
}

// Covers where each number on a chip comes from. A count that was sent wins over the number of
// rows: one row with "all": 12 gives "All (12)". A count sent as text is accepted, "7" becoming 7,
// and a role without a count shows 0.
void TestAdminUserRules::chipLabelsFromCounts_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("counts as sent") << R"({"users": [{"id": 1}], "counts": {"all": 12, "auditor": 2, "student": "7"}})"
                                    << QStringList{"All (12)", "Auditors (2)", "Accountants (0)", "Instructors (0)",
                                           "Students (7)", "Admins (0)"};
    QTest::newRow("no counts: All is the number of rows")
        << R"({"users": [{"id": 1}, {"id": 2}, {"id": 3}]})"
        << QStringList{"All (3)", "Auditors (0)", "Accountants (0)", "Instructors (0)", "Students (0)", "Admins (0)"};
    // A list in place of the object is treated like no counts at all: the answer stays readable
    // and All is the number of rows, here 0.
    QTest::newRow("counts not an object") << R"({"users": [], "counts": [4]})"
                                          << QStringList{"All (0)", "Auditors (0)", "Accountants (0)",
                                                 "Instructors (0)", "Students (0)", "Admins (0)"};
}

void TestAdminUserRules::chipLabelsFromCounts()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, labels);
    // The parse result is dereferenced without a check, so the table's texts have to be valid
    // JSON; a typing error in one would not show up as an ordinary failed comparison.
    const std::optional<UserDirectory> directory = UserDirectory::fromJson(*jsonread::parse(answer.toUtf8()));
    QVERIFY(directory);
    QStringList shown;
    // The labels are gathered in the order of chipKeys(), so the comparison fixes the order of the
    // chips as well as their texts.
    for (const QString &key : chipKeys())
        shown << chipLabel(key, *directory, false);
    QCOMPARE(shown, labels);
    // Just the first word is compared in Arabic, which leaves the count after it to the English
    // comparison above.
    QCOMPARE(chipLabel(QStringLiteral("all"), *directory, true).section(u' ', 0, 0), QString::fromUtf8("الكل"));
}

// A role among the options leaves the list as it is, without a duplicate. Any other role is added
// at the end, so the selector can show what the account has now even when that role cannot be
// assigned: "admin" makes the four options five.
void TestAdminUserRules::selectorListsTheOptionsThenTheRowsRole()
{
    const QStringList options{"student", "instructor", "auditor", "accountant"};
    QCOMPARE(selectorRoles(options, "auditor"), options);
    QCOMPARE(selectorRoles(options, "admin"), options + QStringList{"admin"});
    // The added role is the last entry, which is why last() finds it, and its label follows the
    // rule for unknown keys.
    QCOMPARE(roleShortLabel(selectorRoles(options, "partner").last(), false), QString("PARTNER"));
}

// The tag is the short label followed by the note in the chosen language. An unknown role
// therefore keeps its Latin capitals in the Arabic tag, with the Arabic note after it.
void TestAdminUserRules::managerOnlyTagInBothLanguages_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::newRow("admin") << "admin" << "ADMIN (SUPERADMIN ONLY)"
                           << QString::fromUtf8("مسؤول (للمدير الأعلى فقط)");
    QTest::newRow("unknown key") << "partner" << "PARTNER (SUPERADMIN ONLY)"
                                 << QString::fromUtf8("PARTNER (للمدير الأعلى فقط)");
}

void TestAdminUserRules::managerOnlyTagInBothLanguages()
{
    QFETCH(QString, role);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    QCOMPARE(managerOnlyTag(role, false), english);
    QCOMPARE(managerOnlyTag(role, true), arabic);
}

// Name and e-mail count as empty when they hold nothing but spaces, while the password is taken
// exactly as typed: 7 characters fail and 8 spaces pass. Trimming the password before the check
// would refuse one that the length rule allows.
void TestAdminUserRules::staffEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::newRow("all there") << "Ann" << "ann@x.test" << "secret12" << true;
    QTest::newRow("blank name") << "   " << "ann@x.test" << "secret12" << false;
    QTest::newRow("empty e-mail") << "Ann" << "" << "secret12" << false;
    QTest::newRow("blank e-mail") << "Ann" << "  " << "secret12" << false;
    QTest::newRow("7 characters") << "Ann" << "ann@x.test" << "secret1" << false;
    QTest::newRow("8 spaces") << "Ann" << "ann@x.test" << "        " << true;
    QTest::newRow("the form of the e-mail is the server's") << "Ann" << "not-an-address" << "secret12" << true;
}

void TestAdminUserRules::staffEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(bool, valid);
    QCOMPARE(staffEntriesValid(name, email, password), valid);
}

// "auditor" is chosen wherever it stands in the options, here in third place. When it is not
// offered, the first option is taken, so the dialog starts on a role that can be assigned.
void TestAdminUserRules::firstStaffRole_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("role");
    QTest::newRow("auditor offered") << QStringList{"student", "instructor", "auditor"} << "auditor";
    QTest::newRow("no auditor: the first") << QStringList{"student", "instructor"} << "student";
}

void TestAdminUserRules::firstStaffRole()
{
    QFETCH(QStringList, options);
    QFETCH(QString, role);
    QCOMPARE(defaultStaffRole(options), role);
}

// One badly typed field must not cost the administrator the whole directory, so each field falls
// back on its own. The three rows are one well-formed record, one with values of the wrong kind
// and one with no fields.
void TestAdminUserRules::rowsReadLeniently()
{
    const std::optional<UserDirectory> directory = UserDirectory::fromJson(*jsonread::parse(R"({"users": [
        {"id": 12.9, "name": "Ann", "email": "ann@x.test", "role": "auditor", "wallet_balance": 3.5,
         "can_manage": true, "is_suspended": true},
        {"id": "12", "wallet_balance": "9", "can_manage": "true", "is_suspended": 1},
        {}
    ], "assignable_roles": []})"));
    QVERIFY(directory);
    const std::vector<DirectoryUser> &rows = *directory->rows();
    QCOMPARE(rows.size(), std::size_t(3));
    // A fractional id is cut, 12.9 to 12, not rounded to 13.
    QCOMPARE(rows[0].id(), qint64(12));
    QCOMPARE(rows[0].walletBalance(), 3.5);
    QVERIFY(rows[0].canManage() && rows[0].isSuspended());
    // Values of another kind read as absent; the row still shows.
    QCOMPARE(rows[1].id(), qint64(0));
    QCOMPARE(rows[1].walletBalance(), 0.0);
    // The text "true" and the number 1 are not taken as booleans. Both flags then read as false,
    // so a malformed row is never offered as manageable.
    QVERIFY(!rows[1].canManage() && !rows[1].isSuspended());
    // An empty record still has something to show: the name "User" and the role "student".
    QCOMPARE(rows[2].name(), QString("User"));
    QCOMPARE(rows[2].role(), QString("student"));
    QCOMPARE(walletLine(rows[0].email(), rows[0].walletBalance(), false), QString("ann@x.test  •  Wallet: $3.50"));
    // An empty list of roles leaves the console's as they are; none at all gives the usual four.
    QVERIFY(directory->assignableRoles().isEmpty());
    // The two cases are told apart by the list itself: empty when the server sent an empty one,
    // the default roles when the field is absent. Giving the defaults in both cases would take
    // that difference from the caller.
    QCOMPARE(UserDirectory::fromJson(*jsonread::parse(R"({"users": []})"))->assignableRoles(),
        UserDirectory::defaultRoles());
}

// This is where leniency ends. A wrong field inside an entry is read as absent, but an entry that
// is no object, or "users" that is no list, makes the whole answer unreadable. The valid first
// entry does not save the answer.
void TestAdminUserRules::answersOfAnotherShapeAreUnreadable_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("an entry that is not an object") << R"({"users": [{"id": 1}, 7]})";
    QTest::newRow("users not a list") << R"({"users": {"id": 1}})";
}

void TestAdminUserRules::answersOfAnotherShapeAreUnreadable()
{
    QFETCH(QString, answer);
    // The text itself parses, so the refusal tested here is that of fromJson(), which gives no
    // directory instead of a partial one.
    QVERIFY(!UserDirectory::fromJson(*jsonread::parse(answer.toUtf8())));
}

ORVANA_GUILESS_TEST(TestAdminUserRules)
#include "tst_admin_user_rules.moc"
