// End to end: the whole app (the app root as the program starts it) against the real demo academy
// process. The demo administrator signs in through the side navigation's sign-in dialog, lands on
// the console, sees the academy's figures and the storage card of the demo server's own data
// folder, refreshes the live data and moves to the system section, where the health checks show
// (the demo's sandbox payment gateway in warning). In team mail the administrator creates a
// mailbox with a generated password and copies it, resets it with a typed one, removes it and
// saves the outbound relay; the demo academy's log holds none of the secrets.

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "core/platform/secret_clipboard.h"
#include "core/services/system_menu_service.h"
#include "core/utils/money_text.h"
#include "main/app_root.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/kpi_card.h"
#include "presentation/widgets/fit_text_label.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStorageInfo>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::DemoAcademy;

namespace {

constexpr int kWait = 30000;

// A widget with that key in the app's windows (the root and the dialogs over it), the shown one
// first (a list measures its rows on a hidden copy that carries the same keys).
template <typename T = QWidget>
T *find(const QString &name)
{
    T *hidden = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QList<T *> found = window->findChildren<T *>(name);
        if (window->objectName() == name && qobject_cast<T *>(window))
            found.prepend(qobject_cast<T *>(window));
        for (T *widget : found) {
            if (widget->isVisible())
                return widget;
            hidden = hidden ? hidden : widget;
        }
    }
    return hidden;
}

QString shown(const QString &name)
{
    auto *label = find<QLabel>(name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

void clickKey(const QString &name)
{
    QAbstractButton *button = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (button = find<QAbstractButton>(name)) && button->isVisible() && button->isEnabled(), kWait);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString dollars(const Json &value)
{
    return moneyText(value.get<double>());
}

} // namespace

class TestAdminConsoleEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void administratorSeesTheConsoleRefreshesAndChecksTheSystem();
    void administratorManagesTeamMail();

private:
    DemoAcademy m_academy;
    void _signInAsAdministrator();

    std::unique_ptr<AppRoot> m_root;
};

void TestAdminConsoleEndToEnd::initTestCase()
{
    SystemMenuService::initialize();
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestAdminConsoleEndToEnd::init()
{
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
}

void TestAdminConsoleEndToEnd::cleanup()
{
    testsupport::deleteTopLevelWidgets<QDialog>();
    m_root.reset();
    QVERIFY(testsupport::waitForRequestsToEnd());
    testsupport::resetClientState();
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestAdminConsoleEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestAdminConsoleEndToEnd::_signInAsAdministrator()
{
    m_root = std::make_unique<AppRoot>(
        AppRoot::Services{std::make_shared<MemoryPreferenceStore>(), std::make_shared<MemorySecretStore>(), {}});
    m_root->resize(1440, 960);
    m_root->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));

    // Sign in as the demo administrator from the side navigation.
    clickKey(QStringLiteral("sidebar_sign_in_btn"));
    QLineEdit *email = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (email = find<QLineEdit>(QStringLiteral("login_email_field"))) && email->isVisible(), kWait);
    QTest::keyClicks(email, DemoAcademy::email("administrator"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("login_password_field")), DemoAcademy::password("administrator"));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("login_password_field")), Qt::Key_Return);
}

void TestAdminConsoleEndToEnd::administratorSeesTheConsoleRefreshesAndChecksTheSystem()
{
    _signInAsAdministrator();

    // The administrator lands on the console's overview.
    AdminCommandCenterView *console = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (console = find<AdminCommandCenterView>(QStringLiteral("admin_command_center_view"))) && console->isVisible(),
        kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!console->state().isRefreshing(), kWait);
    QCOMPARE(console->state().sectionIndex, 0);
    QCOMPARE(console->state().overviewError(), std::nullopt);

    // The figures are the academy's.
    const auto admin = m_academy.signIn("administrator");
    const Json overview = m_academy.get("/api/admin/overview", admin.token).json();
    const Json &stats = overview["stats"];
    auto *revenue = find<KpiCard>(QStringLiteral("admin_kpi_revenue"));
    QCOMPARE(revenue->valueLabel()->text(), dollars(stats["gross_revenue"]));
    QCOMPARE(revenue->content().subLabel,
        QString::number(stats["published_courses"].get<int>()) + QStringLiteral(" published courses"));
    auto *users = find<KpiCard>(QStringLiteral("admin_kpi_users"));
    QCOMPARE(users->valueLabel()->text(), QString::number(stats["total_users"].get<int>()));
    QCOMPARE(users->content().subLabel,
        QStringLiteral("%1 students • %2 instructors")
            .arg(stats["student_count"].get<int>())
            .arg(stats["instructor_count"].get<int>()));
    auto *payouts = find<KpiCard>(QStringLiteral("admin_kpi_payouts"));
    QCOMPARE(payouts->valueLabel()->text(), QStringLiteral("%1 Pending").arg(stats["pending_payouts_count"].get<int>()));
    QCOMPARE(
        payouts->content().subLabel, dollars(stats["pending_payouts_amount"]) + QStringLiteral(" awaiting approval"));

    // The storage card shows the demo server's own data folder.
    const QString mount = QStorageInfo(m_academy.dataDir()).rootPath();
    QCOMPARE(shown(QStringLiteral("admin_storage_title")), QStringLiteral("Server Storage Drive (%1)").arg(mount));
    QVERIFY(find(QStringLiteral("admin_server_storage_drive_card"))->isVisible());
    QVERIFY(find(QStringLiteral("admin_storage_details"))->isVisible());
    QVERIFY(shown(QStringLiteral("admin_storage_capacity")).contains(QStringLiteral(" free of ")));
    QVERIFY(shown(QStringLiteral("admin_storage_percent")).endsWith(QLatin1Char('%')));

    // Refresh Live Data reloads and comes back.
    auto *refresh = find<BusyButton>(QStringLiteral("admin_refresh_live_data_btn"));
    QCOMPARE(refresh->text(), QStringLiteral("Refresh Live Data"));
    clickKey(QStringLiteral("admin_refresh_live_data_btn"));
    QVERIFY(console->state().isRefreshing());
    QCOMPARE(refresh->text(), QStringLiteral("Refreshing..."));
    QTRY_VERIFY_WITH_TIMEOUT(!console->state().isRefreshing(), kWait);
    QCOMPARE(refresh->text(), QStringLiteral("Refresh Live Data"));

    // The system section from the side navigation: the drive card, then the health checks.
    clickKey(QStringLiteral("sidebar_nav_18"));
    QTRY_COMPARE(console->state().sectionIndex, 3);
    QVERIFY(find(QStringLiteral("admin_server_storage_drive_card"))->isVisible());
    QWidget *panel = find(QStringLiteral("admin_system_health_panel"));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(shown(QStringLiteral("admin_health_status_pill")), QStringLiteral("STATUS: WARNING"));
    QVERIFY(!find(QStringLiteral("admin_health_unavailable"))->isVisible());
    QWidget *gateway = find(QStringLiteral("admin_health_check_payment_gateway"));
    QVERIFY(gateway && gateway->isVisible());
    QCOMPARE(shown(QStringLiteral("admin_health_check_payment_gateway_status")), QStringLiteral("WARNING"));
    QWidget *store = find(QStringLiteral("admin_health_check_state_store"));
    QVERIFY(store && store->isVisible());
    QCOMPARE(shown(QStringLiteral("admin_health_check_state_store_status")), QStringLiteral("READY"));
}

void TestAdminConsoleEndToEnd::administratorManagesTeamMail()
{
    _signInAsAdministrator();
    AdminCommandCenterView *console = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (console = find<AdminCommandCenterView>(QStringLiteral("admin_command_center_view"))) && console->isVisible(),
        kWait);
    m_root->resize(1440, 1800); // the whole section in view, as on a tall screen
    clickKey(QStringLiteral("sidebar_nav_25"));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("admin_team_mail_section"))->isVisible(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(shown(QStringLiteral("admin_mail_list_title")), QStringLiteral("Active Mailboxes (3)"), kWait);
    QCOMPARE(shown(QStringLiteral("admin_mail_server_title")), QStringLiteral("Team Mail Server (@orvana.test)"));
    QCOMPARE(shown(QStringLiteral("admin_mail_relay_tag")), QStringLiteral("NOT CONFIGURED"));

    // Create "dunor" with a blank password: the server's generated password shows once.
    auto *user = find<QLineEdit>(QStringLiteral("admin_mail_local_part_input"));
    QTest::mouseClick(user, Qt::LeftButton);
    QTest::keyClicks(user, QStringLiteral("dunor"));
    QTest::keyClick(user, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(shown(QStringLiteral("admin_mail_list_title")), QStringLiteral("Active Mailboxes (4)"), kWait);
    const QString created = shown(QStringLiteral("admin_mail_credentials_text"));
    QVERIFY2(created.startsWith(QStringLiteral("Email: dunor@orvana.test | Password: ")), qPrintable(created));
    const QString generated = created.section(QStringLiteral(" | "), 1, 1).section(QStringLiteral(": "), 1);
    QVERIFY(generated.size() >= 8);
    QStringList copied;
    SecretClipboard::ScopedObserver watch([&copied](const QString &text) { copied << text; });
    clickKey(QStringLiteral("admin_mail_copy_credentials_btn"));
    QCOMPARE(copied, QStringList{created});
    QCOMPARE(QGuiApplication::clipboard()->text(), created);

    // Reset it with a typed password.
    const QString typed = QStringLiteral("typed-Pass-77");
    clickKey(QStringLiteral("admin_mail_reset_dunor"));
    QLineEdit *field = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((field = find<QLineEdit>(QStringLiteral("admin_mail_reset_dialog_field"))) && field->isVisible(), kWait);
    QTest::keyClicks(field, typed);
    clickKey(QStringLiteral("admin_mail_reset_dialog_confirm"));
    QTRY_COMPARE_WITH_TIMEOUT(shown(QStringLiteral("admin_mail_credentials_text")),
        QStringLiteral("Email: dunor@orvana.test | Password: %1 | Webmail: https://mail.orvana.test").arg(typed), kWait);

    // Remove it.
    clickKey(QStringLiteral("admin_mail_delete_dunor"));
    clickKey(QStringLiteral("admin_mail_remove_dialog_confirm"));
    QTRY_COMPARE_WITH_TIMEOUT(shown(QStringLiteral("admin_mail_list_title")), QStringLiteral("Active Mailboxes (3)"), kWait);

    // Save the relay.
    const QString key = QStringLiteral("relay-Secret-42");
    auto *host = find<QLineEdit>(QStringLiteral("admin_mail_relay_host_input"));
    host->selectAll();
    QTest::keyClicks(host, QStringLiteral("smtp.sendgrid.test"));
    auto *port = find<QLineEdit>(QStringLiteral("admin_mail_relay_port_input"));
    port->selectAll();
    QTest::keyClicks(port, QStringLiteral("2525"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("admin_mail_relay_login_input")), QStringLiteral("apikey"));
    auto *relayKey = find<QLineEdit>(QStringLiteral("admin_mail_relay_key_input"));
    QTest::keyClicks(relayKey, key);
    clickKey(QStringLiteral("admin_mail_save_relay_btn"));
    QTRY_COMPARE_WITH_TIMEOUT(
        shown(QStringLiteral("admin_mail_relay_tag")), QStringLiteral("ACTIVE: smtp.sendgrid.test:2525"), kWait);
    QCOMPARE(relayKey->text(), QString());

    // No secret reached the academy's log.
    const QString log = m_academy.output();
    for (const QString &secret : {generated, typed, key})
        QVERIFY2(!log.contains(secret), qPrintable(secret));
}

ORVANA_TEST(TestAdminConsoleEndToEnd)
#include "tst_admin_console_e2e.moc"
