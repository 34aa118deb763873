// End to end: the whole app as the program starts it, against the demo academy process. The demo
// super-administrator signs in from the sidebar and governs the administrators: appoints one, who
// then signs in to the administration console; suspends that account (its sign-in is refused),
// reinstates it and demotes it (it signs in as a student). Then the emergency lockdown: switched
// on after its confirmation, the demo administrator's console (the program started again on the
// administrator's saved session) shows the academy's refusal in its telemetry notice; switched off,
// the console loads again. Everything is done with clicks and keys.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

const QString appointeeName = QStringLiteral("Rana Adel");
const QString appointeeEmail = QStringLiteral("rana.adel@orvana.test");
const QString appointeePassword = QStringLiteral("rana-pass-2026");

// A label (of QLabel's kind: it has QLabel's own properties), not a field or a button.
bool isLabel(const testsupport::ShownWidget &widget)
{
    return widget.properties.contains(QStringLiteral("indent")) &&
        widget.properties.contains(QStringLiteral("openExternalLinks"));
}

// What the label with that key shows ("<no key>" without one, or when it is no label).
QString labelText(const AppJourney &app, const QString &key)
{
    const testsupport::Shown label = app.find(key);
    return label && isLabel(*label) ? label->text : QStringLiteral("<no %1>").arg(key);
}

bool waitForText(const AppJourney &app, const QString &key, const QString &text, int ms = 30000)
{
    return QTest::qWaitFor([&] { return labelText(app, key) == text; }, ms);
}

// Signs in from the sidebar's sign-in dialog.
bool signIn(AppJourney &app, const QString &email, const QString &password)
{
    return app.click(QStringLiteral("sidebar_sign_in_btn")) && app.waitFor(QStringLiteral("auth_dialog")) &&
           app.type(QStringLiteral("login_email_field"), email) &&
           app.type(QStringLiteral("login_password_field"), password) && app.click(QStringLiteral("login_submit_btn"));
}

// The console, loaded (the lockdown card replaces the placeholder).
bool consoleShown(AppJourney &app)
{
    return app.waitFor(QStringLiteral("super_admin_command_view")) &&
           app.waitFor(QStringLiteral("sa_emergency_lockdown_card"));
}

// The roster's key suffix (the account id) of the row that shows `name`.
QString rowIdOf(const AppJourney &app, const QString &name)
{
    QString id;
    QTest::qWaitFor(
        [&] {
            for (const testsupport::ShownWidget &widget : app.findAll(QStringLiteral("sa_admin_name_"))) {
                if (isLabel(widget) && widget.text == name)
                    id = widget.key.mid(QStringLiteral("sa_admin_name_").size());
            }
            return !id.isEmpty();
        },
        30000);
    return id;
}

} // namespace

class TestSuperAdminConsoleEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void superAdministratorAppointsSuspendsReinstatesAndDemotes();
    void lockdownIsSeenFromTheAdministratorsConsole();

private:
    DemoAcademy m_academy;
};

void TestSuperAdminConsoleEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestSuperAdminConsoleEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestSuperAdminConsoleEndToEnd::superAdministratorAppointsSuspendsReinstatesAndDemotes()
{
    AppJourney chief(m_academy.baseUrl());
    QVERIFY(chief.start());
    QVERIFY(signIn(chief, DemoAcademy::email("super-administrator"), DemoAcademy::password("super-administrator")));
    QVERIFY2(consoleShown(chief), qPrintable(chief.describe()));

    // Appoint: the three fields, then the button.
    QVERIFY(chief.type(QStringLiteral("sa_admin_name_input"), appointeeName));
    QVERIFY(chief.type(QStringLiteral("sa_admin_email_input"), appointeeEmail));
    QVERIFY(chief.type(QStringLiteral("sa_admin_password_input"), appointeePassword));
    QVERIFY(chief.click(QStringLiteral("sa_appoint_admin_btn")));
    QVERIFY2(waitForText(chief, QStringLiteral("staff_notice_text"), QStringLiteral("Administrator created.")),
        qPrintable(labelText(chief, QStringLiteral("staff_notice_text"))));
    const QString id = rowIdOf(chief, appointeeName);
    QVERIFY(!id.isEmpty());
    QCOMPARE(labelText(chief, QStringLiteral("sa_admin_email_") + id), appointeeEmail);
    // The form is emptied after the appointment, the password with it.
    const testsupport::Shown password = chief.find(QStringLiteral("sa_admin_password_input"));
    QVERIFY(password);
    QVERIFY(password->text.isEmpty());
    chief.stop();

    // The new administrator signs in and lands on the administration console.
    AppJourney appointee(m_academy.baseUrl());
    QVERIFY(appointee.start());
    QVERIFY(signIn(appointee, appointeeEmail, appointeePassword));
    QVERIFY2(appointee.waitFor(QStringLiteral("admin_command_center_view")),
        qPrintable(appointee.describe()));
    QVERIFY(appointee.signOut());
    appointee.stop();

    // Suspended: the sign-in is refused with the academy's reason.
    QVERIFY(chief.start());
    QVERIFY(consoleShown(chief)); // the saved session
    QVERIFY(chief.click(QStringLiteral("sa_suspend_admin_") + id));
    QVERIFY(waitForText(chief, QStringLiteral("staff_notice_text"), QStringLiteral("Administrator suspended.")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const testsupport::Shown button = chief.find(QStringLiteral("sa_suspend_admin_") + id);
            return button && button->text == QStringLiteral("Unsuspend") && button->isEnabled();
        },
        30000));
    chief.stop();
    QVERIFY(appointee.start());
    QVERIFY(signIn(appointee, appointeeEmail, appointeePassword));
    QVERIFY(waitForText(appointee, QStringLiteral("login_error_text"), QStringLiteral("This account is suspended.")));
    appointee.stop();

    // Reinstated, then demoted: the account signs in as a student.
    QVERIFY(chief.start());
    QVERIFY(consoleShown(chief));
    QVERIFY(chief.click(QStringLiteral("sa_suspend_admin_") + id));
    QVERIFY(waitForText(chief, QStringLiteral("staff_notice_text"), QStringLiteral("Administrator reinstated.")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const testsupport::Shown button = chief.find(QStringLiteral("sa_suspend_admin_") + id);
            return button && button->text == QStringLiteral("Suspend") && button->isEnabled();
        },
        30000));
    QVERIFY(chief.click(QStringLiteral("sa_demote_admin_") + id));
    QVERIFY(waitForText(chief, QStringLiteral("staff_notice_text"), appointeeName + QStringLiteral(" is now a student.")));
    QVERIFY(chief.waitUntilGone(QStringLiteral("sa_admin_row_") + id));
    chief.stop();
    QVERIFY(appointee.start());
    QVERIFY(signIn(appointee, appointeeEmail, appointeePassword));
    QVERIFY2(appointee.waitFor(QStringLiteral("academy_home_view")), qPrintable(appointee.describe()));
    QVERIFY(!appointee.find(QStringLiteral("admin_command_center_view")));
}

void TestSuperAdminConsoleEndToEnd::lockdownIsSeenFromTheAdministratorsConsole()
{
    const QString telemetry = QStringLiteral("admin_live_telemetry_notice_text");
    AppJourney admin(m_academy.baseUrl());
    QVERIFY(admin.start());
    QVERIFY(signIn(admin, DemoAcademy::email("administrator"), DemoAcademy::password("administrator")));
    QVERIFY(admin.waitFor(QStringLiteral("admin_command_center_view")));
    QVERIFY(admin.waitFor(QStringLiteral("admin_kpi_grid")));
    QVERIFY(!admin.find(telemetry));
    admin.stop();

    // On: the confirmation, the red notice, the card in its lockdown state.
    AppJourney chief(m_academy.baseUrl());
    QVERIFY(chief.start());
    QVERIFY(signIn(chief, DemoAcademy::email("super-administrator"), DemoAcademy::password("super-administrator")));
    QVERIFY(consoleShown(chief));
    QCOMPARE(labelText(chief, QStringLiteral("sa_lockdown_heading")), QStringLiteral("NORMAL OPERATIONS — ADMINS & STAFF ACTIVE"));
    QVERIFY(chief.click(QStringLiteral("sa_emergency_lockdown_btn")));
    QVERIFY(chief.waitFor(QStringLiteral("sa_lockdown_confirm_dialog")));
    QCOMPARE(labelText(chief, QStringLiteral("sa_lockdown_confirm_dialog_title")), QStringLiteral("Activate Emergency Lockdown?"));
    QVERIFY(chief.click(QStringLiteral("sa_lockdown_confirm_dialog_confirm")));
    QVERIFY(waitForText(chief, QStringLiteral("staff_notice_text"), QStringLiteral("Emergency lockdown engaged.")));
    QVERIFY(waitForText(chief, QStringLiteral("sa_lockdown_heading"),
        QStringLiteral("EMERGENCY LOCKDOWN ACTIVE — ALL STAFF SEVERED")));
    chief.stop();

    // The administrator's console, started again on the saved session, is refused.
    QVERIFY(admin.start());
    QVERIFY(admin.waitFor(QStringLiteral("admin_command_center_view")));
    QVERIFY2(waitForText(admin, telemetry, QStringLiteral("Live telemetry notice: Emergency lockdown is active.")),
        qPrintable(admin.describe()));
    admin.stop();

    // Off: the access comes back.
    QVERIFY(chief.start());
    QVERIFY(consoleShown(chief));
    QVERIFY(chief.click(QStringLiteral("sa_emergency_lockdown_btn")));
    QVERIFY(chief.waitFor(QStringLiteral("sa_lockdown_confirm_dialog")));
    QCOMPARE(labelText(chief, QStringLiteral("sa_lockdown_confirm_dialog_title")), QStringLiteral("Deactivate Emergency Lockdown?"));
    QVERIFY(chief.click(QStringLiteral("sa_lockdown_confirm_dialog_confirm")));
    QVERIFY(waitForText(chief, QStringLiteral("staff_notice_text"), QStringLiteral("Emergency lockdown lifted.")));
    QVERIFY(waitForText(chief, QStringLiteral("sa_lockdown_heading"), QStringLiteral("NORMAL OPERATIONS — ADMINS & STAFF ACTIVE")));
    chief.stop();

    QVERIFY(admin.start());
    QVERIFY(admin.waitFor(QStringLiteral("admin_command_center_view")));
    QVERIFY(admin.waitFor(QStringLiteral("admin_kpi_grid")));
    admin.requestsSince(m_academy, m_academy.requestLog().size()); // every answer taken in
    QVERIFY(!admin.find(telemetry));
}

ORVANA_TEST(TestSuperAdminConsoleEndToEnd)
#include "tst_super_admin_console_e2e.moc"
