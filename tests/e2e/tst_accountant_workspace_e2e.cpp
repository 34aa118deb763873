// End to end: the accountant's workspace in the whole app against the demo academy process. The
// demo accountant signs in through the side bar with clicks and keys, marks the demo
// instructor's pending payout paid (the instructor's wallet page then shows the debit and the
// lower balance), moves the overview to "This Month" and exports the CSV report: the notice counts
// the rows of the academy's report (the program's clipboard lies outside the test's reach; the
// page's own test checks what it holds).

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

} // namespace

class TestAccountantWorkspaceEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void accountantPaysAPayoutAndExportsTheMonth();

private:
    DemoAcademy m_academy;
};

void TestAccountantWorkspaceEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestAccountantWorkspaceEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestAccountantWorkspaceEndToEnd::accountantPaysAPayoutAndExportsTheMonth()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(QStringLiteral("accountant")));
    QVERIFY2(app.waitFor("accountant_workspace_view"), qPrintable(app.describe()));
    QVERIFY(app.waitForText("accountant_view_title", "Financial Overview & Transaction Ledger"));
    QVERIFY(app.waitForText("accountant_kpi_pending_payouts_sub_label", "2 requests"));

    // The payouts: the instructor's pending request, marked paid.
    QVERIFY(app.click("sidebar_nav_30"));
    QVERIFY(app.waitForText("accountant_view_title", "Instructor Payouts Queue"));
    QVERIFY(app.scrollToFind("accountant_payout_status_2"));
    QCOMPARE(app.text("accountant_payout_status_2"), QString("PENDING"));
    QCOMPARE(app.text("accountant_payout_title_2"), QString("Omar Khalil — $500.00"));
    QVERIFY(app.find("accountant_payout_approve_2"));
    QVERIFY(app.click("accountant_payout_paid_2"));
    QVERIFY(app.waitForText("staff_notice_text", "Payout request paid."));
    QVERIFY(app.waitForText("accountant_payout_status_2", "PAID"));
    QVERIFY(!app.find("accountant_payout_paid_2"));
    QVERIFY2(app.text("accountant_payout_processed_2").startsWith("Processed by Yousef Amin (ACCOUNTANT) • "),
        qPrintable(app.text("accountant_payout_processed_2")));

    // The overview of this month, and its report on the clipboard.
    QVERIFY(app.click("sidebar_nav_29"));
    QVERIFY(app.waitForText("accountant_view_title", "Financial Overview & Transaction Ledger"));
    QVERIFY(app.waitForText("accountant_kpi_pending_payouts_sub_label", "1 requests"));
    QVERIFY(app.click("accountant_period_month"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    QVERIFY(app.click("accountant_export_csv_btn"));
    QTRY_VERIFY_WITH_TIMEOUT(app.text("staff_notice_text").startsWith("Accounting & Tax CSV report ("), kWait);
    QVERIFY(testsupport::waitForRequestsToEnd());
    const auto accountant = m_academy.signIn(QStringLiteral("accountant"));
    const QString report = QString::fromUtf8(m_academy.get("/api/accountant/export-csv?period=month", accountant.token).body);
    QVERIFY(report.startsWith("reference,date,course,student"));
    const qsizetype rows = report.count(u'\n') - 1; // the demo's report quotes no line feed
    QCOMPARE(app.text("staff_notice_text"), QString("Accounting & Tax CSV report (%1 rows) copied to clipboard.").arg(rows));
    QVERIFY(app.signOut());

    // The instructor's wallet (the student workspace's page, through the persona switch): the
    // payout paid, the balance lower by its amount.
    QVERIFY(app.signIn(QStringLiteral("instructor")));
    QVERIFY(app.waitFor(QStringLiteral("creator_studio_view")));
    QVERIFY(app.click(QStringLiteral("sidebar_persona_btn_student")));
    QVERIFY(app.waitFor(QStringLiteral("academy_home_view")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_8")));
    QVERIFY2(app.waitFor(QStringLiteral("wallet_view")), qPrintable(app.shownKeys()));
    QVERIFY(app.waitForText(QStringLiteral("wallet_balance_text"), QStringLiteral("$740.50 USD")));
    const auto paidRow = [&app]() -> int {
        for (int row = 0; app.find(QStringLiteral("wallet_ledger_row_%1").arg(row)); ++row) {
            if (app.text(QStringLiteral("wallet_ledger_row_%1_title").arg(row)).contains(QStringLiteral("Payout paid")))
                return row;
        }
        return -1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(paidRow() >= 0, kWait);
    QCOMPARE(app.text(QStringLiteral("wallet_ledger_row_%1_amount").arg(paidRow())), QStringLiteral("-$500.00"));
}

ORVANA_TEST(TestAccountantWorkspaceEndToEnd)
#include "tst_accountant_workspace_e2e.moc"
