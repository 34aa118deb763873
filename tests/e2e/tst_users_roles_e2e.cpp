// End to end: the whole app (the app root as the program starts it) against the demo academy
// process. The demo administrator signs in, opens Users & Roles from the side navigation, filters
// the students, searches "mona", makes her an instructor and finds her under Instructors; suspends
// the demo student, whom the academy then treats as suspended; sees the super-administrator's row with its tag
// and no controls; and creates an accountant, who signs in and lands in the accountant workspace.

#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

constexpr int kWait = 30000;

// A sign-in with typed credentials (an account made during the test), as AppJourney::signIn does.
bool signIn(AppJourney &app, const QString &email, const QString &password)
{
    return app.click(QStringLiteral("sidebar_sign_in_btn")) && app.waitFor(QStringLiteral("auth_dialog")) &&
           app.type(QStringLiteral("login_email_field"), email) &&
           app.type(QStringLiteral("login_password_field"), password) &&
           app.click(QStringLiteral("login_submit_btn")) && app.waitUntilGone(QStringLiteral("auth_dialog"));
}

// The rows of the directory on screen.
int rowsShown(AppJourney &app)
{
    return int(app.findAll(QStringLiteral("admin_user_row_")).size());
}

// Searches as the administrator does: the field, then Enter.
bool search(AppJourney &app, const QString &text)
{
    if (!app.type(QStringLiteral("admin_user_search_field"), text))
        return false;
    app.press(Qt::Key_Return);
    return true;
}

} // namespace

class TestUsersRolesEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void administratorManagesUsersAndStaff();

private:
    DemoAcademy m_academy;
};

void TestUsersRolesEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestUsersRolesEndToEnd::administratorManagesUsersAndStaff()
{
    {
        AppJourney app(m_academy.baseUrl());
        QVERIFY(app.start());
        QVERIFY(app.signIn(QStringLiteral("administrator")));
        QVERIFY(app.waitFor(QStringLiteral("admin_command_center_view")));
        QVERIFY(app.click(QStringLiteral("sidebar_nav_16")));
        QVERIFY(app.waitFor(QStringLiteral("admin_users_section")));
        QVERIFY(app.waitFor(QStringLiteral("admin_user_row_10")));

        // Students, then "mona": her row alone.
        QVERIFY(app.click(QStringLiteral("admin_role_filter_student")));
        QVERIFY(app.waitUntilGone(QStringLiteral("admin_user_row_5"))); // the instructor goes
        QVERIFY(search(app, QStringLiteral("mona")));
        QTRY_COMPARE_WITH_TIMEOUT(rowsShown(app), 1, kWait);
        QCOMPARE(app.text(QStringLiteral("admin_user_name_10")), QStringLiteral("Mona Said"));

        // Her role becomes instructor through the selector's list (the selector keeps showing her
        // old role until the directory is read again, so choose() cannot see the entry taken).
        app.choose(QStringLiteral("admin_user_role_10"), QStringLiteral("INSTRUCTOR"));
        QVERIFY(app.waitForText(QStringLiteral("staff_notice_text"), QStringLiteral("Mona Said is now instructor.")));
        QVERIFY(app.waitUntilGone(QStringLiteral("admin_user_row_10"))); // no longer a student
        QVERIFY(app.click(QStringLiteral("admin_role_filter_instructor")));
        QVERIFY(app.waitFor(QStringLiteral("admin_user_row_10")));
        QCOMPARE(app.text(QStringLiteral("admin_user_role_10")), QStringLiteral("INSTRUCTOR"));

        // The demo student is suspended and can no longer sign in.
        QVERIFY(app.click(QStringLiteral("admin_role_filter_all")));
        QVERIFY(search(app, DemoAcademy::email("student")));
        QVERIFY(app.waitUntilGone(QStringLiteral("admin_user_row_10")));
        QVERIFY(app.click(QStringLiteral("admin_user_suspend_btn_7")));
        QVERIFY(app.waitForText(QStringLiteral("admin_user_name_7"), QStringLiteral("Layla Nasser (SUSPENDED)")));
        // The academy now treats her as suspended (a suspended learner still signs in, with fewer
        // rights, as the seed's suspended student does).
        const DemoAcademy::Session layla = m_academy.signIn("student");
        QVERIFY(!layla.token.isEmpty());
        QCOMPARE(layla.user.value("is_suspended", false), true);

        // The super-administrator's row: the tag and no controls.
        QVERIFY(search(app, QStringLiteral("superadmin")));
        QVERIFY(app.waitFor(QStringLiteral("admin_user_row_1")));
        QVERIFY(!app.find(QStringLiteral("admin_user_role_1")));
        QVERIFY(!app.find(QStringLiteral("admin_user_suspend_btn_1")));

        // A new accountant from the staff dialog.
        QVERIFY(app.click(QStringLiteral("admin_create_staff_btn")));
        QVERIFY(app.type(QStringLiteral("admin_create_user_dialog_name"), QStringLiteral("Salma Idris")));
        QVERIFY(app.type(QStringLiteral("admin_create_user_dialog_email"), QStringLiteral("salma@orvana.test")));
        QVERIFY(app.type(QStringLiteral("admin_create_user_dialog_password"), QStringLiteral("ledger-2026")));
        QVERIFY(app.choose(QStringLiteral("admin_create_user_role_dropdown"),
            QStringLiteral("Accountant (Finance, Taxes & Payouts)")));
        QVERIFY(app.click(QStringLiteral("admin_create_user_dialog_confirm")));
        QVERIFY(app.waitForText(QStringLiteral("staff_notice_text"), QStringLiteral("Account created.")));
    }

    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(signIn(app, QStringLiteral("salma@orvana.test"), QStringLiteral("ledger-2026")));
    QVERIFY(app.waitFor(QStringLiteral("accountant_workspace_view")));
}

ORVANA_TEST(TestUsersRolesEndToEnd)
#include "tst_users_roles_e2e.moc"
