// An instructor and each staff role start the whole app as the program does, against the demo
// academy process, sign in from the sidebar with clicks and keys, and reach their workspace: the
// landing page of their role, the workspace mode in every request after the sign-in, their own
// token and no other.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;
using Logged = DemoAcademy::LoggedRequest;

class TestStaffJourneys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void signsInAndReachesTheWorkspace_data();
    void signsInAndReachesTheWorkspace();

private:
    DemoAcademy m_academy;
};

void TestStaffJourneys::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestStaffJourneys::cleanupTestCase()
{
    m_academy.stop();
}

void TestStaffJourneys::signsInAndReachesTheWorkspace_data()
{
    QTest::addColumn<QString>("role");      // the demo sign-in
    QTest::addColumn<QString>("workspace"); // the key of the page the role lands on
    QTest::addColumn<QString>("mode");      // the workspace mode its requests carry
    QTest::newRow("instructor") << "instructor" << "creator_studio_view" << "instructor";
    QTest::newRow("administrator") << "administrator" << "admin_command_center_view" << "admin";
    QTest::newRow("super-administrator") << "super-administrator" << "super_admin_command_view" << "superadmin";
    QTest::newRow("auditor") << "auditor" << "auditor_workspace_view" << "auditor";
    QTest::newRow("accountant") << "accountant" << "accountant_workspace_view" << "accountant";
}

void TestStaffJourneys::signsInAndReachesTheWorkspace()
{
    QFETCH(QString, role);
    QFETCH(QString, workspace);
    QFETCH(QString, mode);
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.click(QStringLiteral("sidebar_sign_in_btn")));
    QVERIFY(app.waitFor(QStringLiteral("auth_dialog")));
    QVERIFY(app.type(QStringLiteral("login_email_field"), DemoAcademy::email(role)));
    QVERIFY(app.type(QStringLiteral("login_password_field"), DemoAcademy::password(role)));
    const qsizetype mark = m_academy.requestLog().size();
    QVERIFY(app.click(QStringLiteral("login_submit_btn")));
    QVERIFY2(app.waitFor(workspace), qPrintable(app.describe()));
    QVERIFY(app.waitUntilGone(QStringLiteral("auth_dialog")));
    QVERIFY(app.find(QStringLiteral("sidebar_persona_card")));

    const QList<Logged> log = app.requestsSince(m_academy, mark);
    QString token;
    for (const Logged &request : log) {
        // Pictures (the audit cards' thumbnails) are public files: no session goes with them.
        if (request.path == QStringLiteral("/api/login") || request.path.startsWith(QStringLiteral("/storage/")))
            continue;
        if (token.isEmpty())
            token = request.token;
        QCOMPARE(request.token, token);
        QCOMPARE(request.session, QStringLiteral("valid"));
        // Requests that name a workspace mode name the role's (a few reads send none).
        if (!request.mode.isEmpty())
            QVERIFY2(request.mode == mode, qPrintable(request.path + QStringLiteral(" went as ") + request.mode));
    }
    QVERIFY(!token.isEmpty());
}

ORVANA_TEST(TestStaffJourneys)
#include "tst_staff_journeys_e2e.moc"
