// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. The demo administrator signs in through the side navigation's
// sign-in dialog, lands on the console, sees the academy's figures and the storage card of the demo
// server's own data folder, refreshes the live data and moves to the system section, where the
// health checks show (the demo's sandbox payment gateway in warning). In team mail the
// administrator creates a mailbox with a generated password and copies it, resets it with a typed
// one, removes it and saves the outbound relay; the demo academy's log holds none of the secrets.

#include "core/localization/app_localizations.h"
#include "core/utils/money_text.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QStorageInfo>
#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

constexpr int kWait = 30000;

QString dollars(const Json &value)
{
    return moneyText(value.get<double>());
}

} // namespace

class TestAdminConsoleEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void administratorSeesTheConsoleRefreshesAndChecksTheSystem();
    void administratorManagesTeamMail();

private:
    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
};

void TestAdminConsoleEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
    QVERIFY(m_app->signIn(QStringLiteral("administrator")));
}

void TestAdminConsoleEndToEnd::cleanupTestCase()
{
    m_app.reset();
    m_academy.stop();
}

void TestAdminConsoleEndToEnd::administratorSeesTheConsoleRefreshesAndChecksTheSystem()
{
    AppJourney &app = *m_app;
    // The administrator lands on the console's overview, loaded without a telemetry notice.
    QVERIFY(app.waitFor(QStringLiteral("admin_command_center_view")));
    QVERIFY(app.waitForText(QStringLiteral("admin_refresh_live_data_btn"), QStringLiteral("Refresh Live Data")));
    QVERIFY(app.find(QStringLiteral("admin_kpi_grid")));
    QVERIFY(!app.find(QStringLiteral("admin_system_health_panel")));
    QVERIFY(!app.find(QStringLiteral("admin_live_telemetry_notice")));

    // The figures are the academy's.
    const auto admin = m_academy.signIn("administrator");
    const Json overview = m_academy.get("/api/admin/overview", admin.token).json();
    const Json &stats = overview["stats"];
    QVERIFY(app.waitForText(QStringLiteral("admin_kpi_revenue_value"), dollars(stats["gross_revenue"])));
    QCOMPARE(app.text("admin_kpi_revenue_sub_label"),
        QString::number(stats["published_courses"].get<int>()) + QStringLiteral(" published courses"));
    QCOMPARE(app.text("admin_kpi_users_value"), QString::number(stats["total_users"].get<int>()));
    QCOMPARE(app.text("admin_kpi_users_sub_label"),
        QStringLiteral("%1 students • %2 instructors")
            .arg(stats["student_count"].get<int>())
            .arg(stats["instructor_count"].get<int>()));
    QCOMPARE(app.text("admin_kpi_payouts_value"), QStringLiteral("%1 Pending").arg(stats["pending_payouts_count"].get<int>()));
    QCOMPARE(app.text("admin_kpi_payouts_sub_label"),
        dollars(stats["pending_payouts_amount"]) + QStringLiteral(" awaiting approval"));

    // The storage card shows the demo server's own data folder.
    const QString mount = QStorageInfo(m_academy.dataDir()).rootPath();
    QVERIFY(app.waitForText(QStringLiteral("admin_storage_title"), QStringLiteral("Server Storage Drive (%1)").arg(mount)));
    QVERIFY(app.find(QStringLiteral("admin_server_storage_drive_card")));
    QVERIFY(app.find(QStringLiteral("admin_storage_details")));
    QVERIFY(app.text("admin_storage_capacity").contains(QStringLiteral(" free of ")));
    QVERIFY(app.text("admin_storage_percent").endsWith(QLatin1Char('%')));

    // Refresh Live Data reloads and comes back (the academy holds its answers meanwhile, so the
    // label is read before they can come).
    const qsizetype mark = m_academy.requestLog().size();
    m_academy.holdAnswers();
    QVERIFY(app.click(QStringLiteral("admin_refresh_live_data_btn")));
    const bool refreshing = app.waitForText(QStringLiteral("admin_refresh_live_data_btn"), QStringLiteral("Refreshing..."));
    m_academy.answerAgain();
    QVERIFY(refreshing);
    QVERIFY(app.waitForText(QStringLiteral("admin_refresh_live_data_btn"), QStringLiteral("Refresh Live Data")));
    int overviewReads = 0;
    QStringList asked;
    for (const DemoAcademy::LoggedRequest &request : app.requestsSince(m_academy, mark)) {
        overviewReads += request.path == QStringLiteral("/api/admin/overview") ? 1 : 0;
        asked << request.path;
    }
    QVERIFY2(overviewReads == 1, qPrintable(asked.join(u' ')));

    // The system section from the side navigation: the drive card, then the health checks.
    QVERIFY(app.click(QStringLiteral("sidebar_nav_18")));
    QVERIFY(app.waitFor(QStringLiteral("admin_system_health_panel")));
    QVERIFY(!app.find(QStringLiteral("admin_kpi_grid")));
    QVERIFY(app.find(QStringLiteral("admin_server_storage_drive_card")));
    QVERIFY(app.waitForText(QStringLiteral("admin_health_status_pill"), QStringLiteral("STATUS: WARNING")));
    QVERIFY(!app.find(QStringLiteral("admin_health_unavailable")));
    QVERIFY(app.find(QStringLiteral("admin_health_check_payment_gateway")));
    QCOMPARE(app.text("admin_health_check_payment_gateway_status"), QStringLiteral("WARNING"));
    QVERIFY(app.find(QStringLiteral("admin_health_check_state_store")));
    QCOMPARE(app.text("admin_health_check_state_store_status"), QStringLiteral("READY"));
}

void TestAdminConsoleEndToEnd::administratorManagesTeamMail()
{
    AppJourney &app = *m_app;
    QVERIFY(app.click(QStringLiteral("sidebar_nav_25")));
    QVERIFY(app.waitFor(QStringLiteral("admin_team_mail_section")));
    QVERIFY(app.waitForText(QStringLiteral("admin_mail_list_title"), QStringLiteral("Active Mailboxes (3)"), kWait));
    QCOMPARE(app.text("admin_mail_server_title"), QStringLiteral("Team Mail Server (@orvana.test)"));
    QCOMPARE(app.text("admin_mail_relay_tag"), QStringLiteral("NOT CONFIGURED"));

    // Create "dunor" with a blank password: the server's generated password shows once.
    QVERIFY(app.type(QStringLiteral("admin_mail_local_part_input"), QStringLiteral("dunor")));
    app.press(Qt::Key_Return);
    QVERIFY(app.waitForText(QStringLiteral("admin_mail_list_title"), QStringLiteral("Active Mailboxes (4)"), kWait));
    const QString created = app.text("admin_mail_credentials_text");
    QVERIFY2(created.startsWith(QStringLiteral("Email: dunor@orvana.test | Password: ")), qPrintable(created));
    const QString generated = created.section(QStringLiteral(" | "), 1, 1).section(QStringLiteral(": "), 1);
    QVERIFY(generated.size() >= 8);
    // Copied as a secret: the text, marked for clipboard managers to keep out of their history.
    QVERIFY(app.click(QStringLiteral("admin_mail_copy_credentials_btn")));
    const testsupport::Shown window = app.window();
    QVERIFY(window);
    QCOMPARE(window->property("clipboardText").toString(), created);
    QVERIFY2(window->property("clipboardFormats").toStringList().contains(QStringLiteral("x-kde-passwordManagerHint")),
        qPrintable(window->property("clipboardFormats").toStringList().join(u' ')));

    // Reset it with a typed password (its row found down the mailbox list).
    const QString typed = QStringLiteral("typed-Pass-77");
    QVERIFY(app.scrollToFind(QStringLiteral("admin_mail_reset_dunor"), QStringLiteral("admin_team_mail_section")));
    QVERIFY(app.click(QStringLiteral("admin_mail_reset_dunor")));
    QVERIFY(app.type(QStringLiteral("admin_mail_reset_dialog_field"), typed));
    QVERIFY(app.click(QStringLiteral("admin_mail_reset_dialog_confirm")));
    QVERIFY(app.waitForText(QStringLiteral("admin_mail_credentials_text"),
        QStringLiteral("Email: dunor@orvana.test | Password: %1 | Webmail: https://mail.orvana.test").arg(typed), kWait));

    // Remove it.
    QVERIFY(app.scrollToFind(QStringLiteral("admin_mail_delete_dunor"), QStringLiteral("admin_team_mail_section")));
    QVERIFY(app.click(QStringLiteral("admin_mail_delete_dunor")));
    QVERIFY(app.click(QStringLiteral("admin_mail_remove_dialog_confirm")));
    QVERIFY(app.waitForText(QStringLiteral("admin_mail_list_title"), QStringLiteral("Active Mailboxes (3)"), kWait));
    QVERIFY(!app.find(QStringLiteral("admin_mail_delete_dunor")));

    // Save the relay.
    const QString key = QStringLiteral("relay-Secret-42");
    QVERIFY(app.type(QStringLiteral("admin_mail_relay_host_input"), QStringLiteral("smtp.sendgrid.test")));
    QVERIFY(app.type(QStringLiteral("admin_mail_relay_port_input"), QStringLiteral("2525")));
    QVERIFY(app.type(QStringLiteral("admin_mail_relay_login_input"), QStringLiteral("apikey")));
    QVERIFY(app.type(QStringLiteral("admin_mail_relay_key_input"), key));
    QVERIFY(app.click(QStringLiteral("admin_mail_save_relay_btn")));
    QVERIFY(app.waitForText(
        QStringLiteral("admin_mail_relay_tag"), QStringLiteral("ACTIVE: smtp.sendgrid.test:2525"), kWait));
    QCOMPARE(app.text("admin_mail_relay_key_input"), QString());

    // No secret reached the academy's log.
    const QString log = m_academy.output();
    for (const QString &secret : {generated, typed, key})
        QVERIFY2(!log.contains(secret), qPrintable(secret));
}

ORVANA_TEST(TestAdminConsoleEndToEnd)
#include "tst_admin_console_e2e.moc"
