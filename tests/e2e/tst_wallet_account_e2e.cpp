// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. An instructor switches to the student workspace and opens the
// wallet; an administrator, whose wallet the accountant credited, asks for a payout there and finds
// it in the ledger; a student changes the password on the account page, is
// refused with the old one and signs in with the new one.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

class TestWalletAccountEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void instructorRequestsAPayoutAndSeesItInTheLedger();
    void studentChangesThePasswordAndSignsInWithIt();

private:
    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
};

void TestWalletAccountEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
}

void TestWalletAccountEndToEnd::cleanupTestCase()
{
    m_app.reset();
    m_academy.stop();
}

void TestWalletAccountEndToEnd::instructorRequestsAPayoutAndSeesItInTheLedger()
{
    AppJourney &app = *m_app;
    // An instructor's wallet is the student workspace's page: the sidebar's persona switch leads
    // there. The switch makes the account a student's on the academy, so the payout request stays
    // in the studio.
    QVERIFY(app.signIn(QStringLiteral("instructor")));
    QVERIFY(app.waitFor(QStringLiteral("creator_studio_view")));
    QVERIFY(app.click(QStringLiteral("sidebar_persona_btn_student")));
    QVERIFY(app.waitFor(QStringLiteral("academy_home_view")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_8")));
    QVERIFY(app.waitFor(QStringLiteral("wallet_view")));
    QVERIFY(app.waitForText(QStringLiteral("wallet_balance_text"), QStringLiteral("$1240.50 USD")));
    QCOMPARE(app.text("wallet_referral_code_text"), QStringLiteral("CODE: OMAR05"));
    QVERIFY(!app.find(QStringLiteral("wallet_request_payout_btn")));
    QVERIFY(app.signOut());

    // The administrator keeps the studio's rights in the student workspace. The accountant has
    // credited the administrator's wallet meanwhile.
    const QString accountant = m_academy.signIn(QStringLiteral("accountant")).token;
    const qint64 administrator = m_academy.signIn(QStringLiteral("administrator")).user["id"].get<qint64>();
    Json credit = Json::object();
    credit["type"] = "credit";
    credit["amount"] = 1240.5;
    credit["reason"] = "Revenue share";
    QCOMPARE(m_academy.post(QStringLiteral("/api/accountant/wallets/%1/adjust").arg(administrator), credit, accountant).status, 200);
    QVERIFY(app.signIn(QStringLiteral("administrator")));
    QVERIFY(app.waitFor(QStringLiteral("admin_command_center_view")));
    QVERIFY(app.click(QStringLiteral("desktop_profile_menu_btn")));
    QVERIFY(app.click(QStringLiteral("desktop_menu_switch_mode_student")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_8")));
    QVERIFY(app.waitFor(QStringLiteral("wallet_view")));
    QVERIFY(app.waitForText(QStringLiteral("wallet_balance_text"), QStringLiteral("$1240.50 USD")));

    QVERIFY(app.click(QStringLiteral("wallet_request_payout_btn")));
    QVERIFY(app.waitFor(QStringLiteral("wallet_payout_dialog")));
    QCOMPARE(app.text("payout_amount_field"), QStringLiteral("1200"));
    QVERIFY(app.type(QStringLiteral("payout_amount_field"), QStringLiteral("300")));
    QVERIFY(app.choose(QStringLiteral("payout_method_dropdown"), QStringLiteral("PayPal")));
    QVERIFY(app.type(QStringLiteral("payout_details_field"), QStringLiteral("nadia.payouts@orvana.test")));
    QVERIFY(app.click(QStringLiteral("payout_submit_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("wallet_payout_dialog")));
    QVERIFY(app.waitForText(QStringLiteral("app_notice_text"), QStringLiteral("Payout request submitted for admin approval.")));

    // The new request is in the ledger as an outflow (beside the credit of the same moment); the
    // balance waits for the accountant.
    const auto payoutRow = [&app]() -> int {
        for (int row = 0; app.find(QStringLiteral("wallet_ledger_row_%1").arg(row)); ++row) {
            if (app.text(QStringLiteral("wallet_ledger_row_%1_amount").arg(row)) == QStringLiteral("-$300.00"))
                return row;
        }
        return -1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(payoutRow() >= 0, 30000);
    const QString row = QStringLiteral("wallet_ledger_row_%1").arg(payoutRow());
    const QString title = app.text(row + "_title");
    QVERIFY2(title.startsWith("Payout request #"), qPrintable(title));
    QVERIFY(title.contains("PayPal"));
    const QString meta = app.text(row + "_meta"); // its id and date
    QCOMPARE(app.text("wallet_balance_text"), QStringLiteral("$1240.50 USD"));
    // The outflows alone: it heads them.
    QVERIFY(app.click(QStringLiteral("wallet_filter_outflow_pill")));
    QVERIFY(app.waitForText(QStringLiteral("wallet_ledger_row_0_meta"), meta));
    QVERIFY(!app.find(QStringLiteral("wallet_ledger_row_1")));
}

void TestWalletAccountEndToEnd::studentChangesThePasswordAndSignsInWithIt()
{
    AppJourney &app = *m_app;
    const QString email = DemoAcademy::email("second student");
    const QString oldPassword = DemoAcademy::password("second student");
    const QString newPassword = QStringLiteral("a fresh passphrase");
    QVERIFY(app.signOut());
    QVERIFY(app.signIn(QStringLiteral("second student")));
    QVERIFY(app.click(QStringLiteral("desktop_profile_menu_btn")));
    QVERIFY(app.click(QStringLiteral("desktop_menu_account")));
    QVERIFY(app.waitFor(QStringLiteral("account_view")));
    QVERIFY(app.type(QStringLiteral("change_pw_current_field"), oldPassword));
    QVERIFY(app.type(QStringLiteral("change_pw_new_field"), newPassword));
    QVERIFY(app.type(QStringLiteral("change_pw_confirm_field"), newPassword));
    QVERIFY(app.click(QStringLiteral("change_pw_submit_btn")));
    QVERIFY(app.waitForText(QStringLiteral("account_password_success_notice_text"),
        QStringLiteral("Password updated. Your other sessions were signed out.")));
    QCOMPARE(app.text("change_pw_new_field"), QString());

    // Signed out, the old password is refused and the new one lets the student in.
    QVERIFY(app.signOut());
    QVERIFY(app.click(QStringLiteral("sidebar_sign_in_btn")));
    QVERIFY(app.type(QStringLiteral("login_email_field"), email));
    QVERIFY(app.type(QStringLiteral("login_password_field"), oldPassword));
    QVERIFY(app.click(QStringLiteral("login_submit_btn")));
    QTRY_VERIFY2_WITH_TIMEOUT(app.text("login_error_text").contains("Invalid email or password."),
        qPrintable(app.text("login_error_text")), 30000);
    QVERIFY(app.find(QStringLiteral("auth_dialog")));
    QVERIFY(app.type(QStringLiteral("login_password_field"), newPassword));
    QVERIFY(app.click(QStringLiteral("login_submit_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("auth_dialog")));
    QVERIFY(app.waitFor(QStringLiteral("sidebar_persona_card")));
}

ORVANA_TEST(TestWalletAccountEndToEnd)
#include "tst_wallet_account_e2e.moc"
