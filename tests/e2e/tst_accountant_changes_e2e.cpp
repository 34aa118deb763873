// End to end: the accountant's changes and the auditor's read-only views in the whole app against
// the demo academy process, by clicks and keys. The demo accountant credits the second demo
// student's wallet (her wallet page shows the new balance), has a debit larger than a balance
// refused, creates a coupon that the demo student's enrolment then quotes, saves the tax settings
// (the tab shows the stored values after the reload) and finds the credit and the coupon in the
// change log; the demo auditor searches the certificates and finds the earlier approval in the decision log.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QTest>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

constexpr int kWait = 30000;

// The action pills the change log shows, with their colours.
QList<QPair<QString, QString>> shownActions(const AppJourney &app, const QString &prefix)
{
    QList<QPair<QString, QString>> actions;
    for (const testsupport::ShownWidget &pill : app.findAll(prefix + QStringLiteral("_row_action")))
        actions.append({pill.text, pill.property("accent").toString()});
    return actions;
}

} // namespace

class TestAccountantChangesEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void accountantChangesWalletsCouponsAndTaxes();
    void auditorSearchesCertificatesAndTheLog();

private:
    DemoAcademy m_academy;
};

void TestAccountantChangesEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestAccountantChangesEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestAccountantChangesEndToEnd::accountantChangesWalletsCouponsAndTaxes()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(QStringLiteral("accountant")));
    QVERIFY2(app.waitFor("accountant_workspace_view"), qPrintable(app.describe()));

    // Wallets: a credit of 25 with its reason.
    QVERIFY(app.click("sidebar_nav_32"));
    QVERIFY(app.waitForText("accountant_view_title", "User Wallets & Promo Coupons"));
    QVERIFY(app.type("accountant_wallet_search_field", "Karim"));
    app.press(Qt::Key_Return);
    QVERIFY(app.waitForText("accountant_wallet_balance_8", "$40.00"));
    QVERIFY(app.click("accountant_wallet_adjust_8"));
    QVERIFY(app.waitFor("accountant_wallet_adjust_dialog"));
    QVERIFY(app.type("accountant_adjust_amount_field", "25"));
    QVERIFY(app.type("accountant_adjust_reason_field", "Promotional credit for the survey"));
    QVERIFY(app.click("accountant_adjust_apply_btn"));
    QVERIFY(app.waitUntilGone("accountant_wallet_adjust_dialog"));
    QVERIFY(app.waitForText("staff_notice_text", "Wallet adjusted."));
    QVERIFY(app.waitForText("accountant_wallet_balance_8", "$65.00"));
    QVERIFY(testsupport::waitForRequestsToEnd());

    // A debit larger than the balance: the academy refuses it.
    QVERIFY(app.click("accountant_wallet_adjust_8"));
    QVERIFY(app.waitFor("accountant_wallet_adjust_dialog"));
    QVERIFY(app.choose("accountant_adjust_type_dropdown", "Debit (-) Deduct Funds"));
    QVERIFY(app.type("accountant_adjust_amount_field", "500"));
    QVERIFY(app.type("accountant_adjust_reason_field", "Chargeback"));
    QVERIFY(app.click("accountant_adjust_apply_btn"));
    QVERIFY(app.waitForText("staff_notice_text", "The wallet holds less than this debit."));
    QCOMPARE(app.text("accountant_wallet_balance_8"), QString("$65.00"));
    QVERIFY(testsupport::waitForRequestsToEnd());

    // A coupon of 15 %.
    QVERIFY(app.type("accountant_coupon_code_field", "SAVE15"));
    QVERIFY(app.type("accountant_coupon_percent_field", "15"));
    QVERIFY(app.click("accountant_create_coupon_btn"));
    QVERIFY(app.waitForText("staff_notice_text", "Promo coupon SAVE15 created."));
    const auto couponShown = [&app] {
        for (const testsupport::ShownWidget &chip : app.findAll("accountant_coupon_text_")) {
            if (chip.text == QStringLiteral("SAVE15 • 15% (0/100)"))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(couponShown(), kWait);
    QVERIFY(testsupport::waitForRequestsToEnd());

    // Taxes: 16 % exclusive, stored and shown after the reload.
    QVERIFY(app.click("sidebar_nav_31"));
    QVERIFY(app.waitForText("accountant_view_title", "Taxes, VAT & Invoice Compliance"));
    QVERIFY(app.type("accountant_tax_rate_field", "16"));
    QVERIFY(app.choose("accountant_tax_mode_dropdown", "Tax Exclusive (Added on Top)"));
    QVERIFY(app.waitForText("accountant_tax_preview_text", "Subtotal: $100.00  •  VAT (16.00%): $16.00  •  Total Charged: $116.00"));
    QVERIFY(app.click("accountant_save_tax_btn"));
    QVERIFY(app.waitForText("staff_notice_text", "Tax settings saved."));
    QVERIFY(testsupport::waitForRequestsToEnd());
    QVERIFY(app.waitForText("accountant_tax_rate_field", "16.00"));
    QCOMPARE(app.text("accountant_tax_preview_text"), QString("Subtotal: $100.00  •  VAT (16.00%): $16.00  •  Total Charged: $116.00"));

    // The change log: the credit and the coupon.
    QVERIFY(app.click("sidebar_nav_34"));
    QVERIFY(app.waitForText("accountant_view_title", "Accounting & Finance Change Log"));
    QVERIFY(app.click("accountant_log_chip_all"));
    QVERIFY2(app.scrollToFind("accountant_log_row_action", "accountant_change_log_panel"), qPrintable(app.describe("accountant_change_log_panel")));
    QTRY_VERIFY2_WITH_TIMEOUT(shownActions(app, "accountant_log").size() >= 3, qPrintable(app.describe("accountant_change_log_panel")), kWait);
    const auto actions = shownActions(app, "accountant_log");
    QVERIFY(actions.contains(qMakePair(QString("WALLET CREDITED"), QString("#10b981"))));
    QVERIFY(actions.contains(qMakePair(QString("COUPON CREATED"), QString("#10b981"))));
    QVERIFY(testsupport::waitForRequestsToEnd());
    QVERIFY(app.signOut());

    // The second student's wallet shows the credit.
    QVERIFY(app.signIn(QStringLiteral("second student")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_8")));
    QVERIFY(app.waitForText(QStringLiteral("wallet_balance_text"), QStringLiteral("$65.00 USD")));
    QVERIFY(app.signOut());

    // The demo student's enrolment quotes the new coupon.
    QVERIFY(app.signIn(QStringLiteral("student")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_1")));
    QVERIFY(app.click(QStringLiteral("course_card_inkwell_1")));
    QVERIFY(app.waitForText(QStringLiteral("course_detail_primary_btn"), QStringLiteral("Enroll Now")));
    QVERIFY(app.click(QStringLiteral("course_detail_primary_btn")));
    QVERIFY(app.waitFor(QStringLiteral("enroll_dialog")));
    QVERIFY(app.type(QStringLiteral("enroll_coupon_input"), QStringLiteral("SAVE15")));
    QVERIFY(app.click(QStringLiteral("enroll_coupon_apply_btn")));
    QVERIFY(app.waitForText(QStringLiteral("enroll_status_banner"), QStringLiteral("Coupon SAVE15 applied.")));
    QVERIFY2(app.text("enroll_discount_text").contains(QStringLiteral("14.85")), qPrintable(app.text("enroll_discount_text")));
    // The student leaves without enrolling.
    QVERIFY(app.click(QStringLiteral("enroll_cancel_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("enroll_dialog")));
}

void TestAccountantChangesEndToEnd::auditorSearchesCertificatesAndTheLog()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(QStringLiteral("auditor")));
    QVERIFY2(app.waitFor("auditor_workspace_view"), qPrintable(app.describe()));
    QVERIFY(app.click("sidebar_nav_28"));
    QVERIFY(app.waitForText("auditor_view_title", "Quality & Issued Certificates Audit"));
    QVERIFY(app.type("auditor_certificate_search_field", "VQ-CERT-2025-0001"));
    app.press(Qt::Key_Return);
    QVERIFY(app.waitForText("auditor_certificate_status_0", "VERIFIED"));
    QVERIFY(!app.find("auditor_certificate_status_1"));
    QVERIFY(app.type("auditor_certificate_search_field", "VQ-CERT-2025-0002"));
    QVERIFY(app.click("auditor_certificate_filter_btn"));
    QVERIFY(app.waitForText("auditor_certificate_status_0", "REVOKED"));

    QVERIFY(app.click("sidebar_nav_33"));
    QVERIFY(app.waitForText("auditor_view_title", "Auditor Activity & Decision Log"));
    QVERIFY(app.click("auditor_log_chip_course_approved"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    QTRY_VERIFY_WITH_TIMEOUT(shownActions(app, "auditor_log").size() == 1, kWait);
    QCOMPARE(shownActions(app, "auditor_log").front(), qMakePair(QString("COURSE APPROVED"), QString("#10b981")));
    QCOMPARE(app.text("auditor_log_row_summary"), QString("Approved \"Houdini Dynamics & Simulation\"."));
}

ORVANA_TEST(TestAccountantChangesEndToEnd)
#include "tst_accountant_changes_e2e.moc"
