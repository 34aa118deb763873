// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. The demo administrator opens the economy section from the side
// navigation, adds a fourth referral level at 1.5 %, pauses it (it leaves the split), deletes it
// (its card goes), sets the instructor share to 75 and saves; the section opened anew shows 75.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

constexpr int economyWait = 30000;

} // namespace

class TestEconomyPanelEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void administratorChangesLevelsAndTheInstructorShare();

private:
    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
};

void TestEconomyPanelEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
    QVERIFY(m_app->signIn(QStringLiteral("administrator")));
    QVERIFY(m_app->waitFor(QStringLiteral("admin_command_center_view")));
}

void TestEconomyPanelEndToEnd::cleanupTestCase()
{
    m_app.reset();
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_academy.stop();
}

void TestEconomyPanelEndToEnd::administratorChangesLevelsAndTheInstructorShare()
{
    AppJourney &app = *m_app;
    QVERIFY(app.click(QStringLiteral("sidebar_nav_22")));
    QVERIFY(app.waitFor(QStringLiteral("admin_economy_section")));
    // The academy's three levels (15, 5 and 2 %) and its share.
    QVERIFY(app.waitFor(QStringLiteral("admin_referral_level_3"), economyWait));
    QVERIFY(app.waitForText(QStringLiteral("admin_split_pool_tag"), QStringLiteral("MLM Referral Pool: 22.0% ($22.00)")));
    QCOMPARE(app.text(QStringLiteral("admin_add_referral_tier_btn")), QStringLiteral("Add Level 4"));

    // Level 4 at 1.5 %.
    QVERIFY(app.type(QStringLiteral("admin_new_referral_tier_input"), QStringLiteral("1.5")));
    QVERIFY(app.click(QStringLiteral("admin_add_referral_tier_btn")));
    QVERIFY(app.waitFor(QStringLiteral("admin_referral_level_4"), economyWait));
    QVERIFY(app.waitForText(QStringLiteral("admin_split_pool_tag"), QStringLiteral("MLM Referral Pool: 23.5% ($23.50)")));
    QCOMPARE(app.text(QStringLiteral("admin_referral_level_4_input")), QStringLiteral("1.5"));
    QVERIFY(!app.find(QStringLiteral("admin_referral_level_3_delete"))); // only the highest can go

    // Paused, it leaves the split.
    QVERIFY(app.click(QStringLiteral("admin_referral_level_4_switch")));
    QVERIFY(app.waitForText(QStringLiteral("admin_referral_level_4_status"), QStringLiteral("Paused"), economyWait));
    QVERIFY(app.waitForText(QStringLiteral("admin_split_pool_tag"), QStringLiteral("MLM Referral Pool: 22.0% ($22.00)")));

    // Deleted, its card goes.
    QVERIFY(app.click(QStringLiteral("admin_referral_level_4_delete")));
    QVERIFY(app.waitUntilGone(QStringLiteral("admin_referral_level_4"), economyWait));
    QVERIFY(app.waitForText(QStringLiteral("admin_add_referral_tier_btn"), QStringLiteral("Add Level 4")));

    // The instructor share at 75, saved.
    QVERIFY(app.type(QStringLiteral("admin_instructor_share_input"), QStringLiteral("75")));
    QCOMPARE(app.text(QStringLiteral("admin_split_instructor_tag")), QStringLiteral("Instructor: 75.0% ($75.00)"));
    const qsizetype mark = m_academy.requestLog().size();
    QVERIFY(app.click(QStringLiteral("admin_save_economy_rules_btn")));
    QVERIFY(app.waitFor(QStringLiteral("admin_save_economy_rules_btn")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("admin_save_economy_rules_btn")) &&
                                 app.find(QStringLiteral("admin_save_economy_rules_btn"))->isEnabled(),
        economyWait);
    QVERIFY(testsupport::waitForRequestsToEnd());
    bool saved = false;
    for (const DemoAcademy::LoggedRequest &request : app.requestsSince(m_academy, mark))
        saved = saved || (request.method == "PUT" && request.path == QStringLiteral("/api/admin/site-settings"));
    QVERIFY(saved);

    // Opened anew, the section shows what the academy keeps.
    QVERIFY(app.click(QStringLiteral("sidebar_nav_11")));
    QVERIFY(app.waitUntilGone(QStringLiteral("admin_economy_section")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_22")));
    QVERIFY(app.waitForText(QStringLiteral("admin_instructor_share_input"), QStringLiteral("75"), economyWait));
    QVERIFY(app.waitForText(QStringLiteral("admin_split_instructor_tag"), QStringLiteral("Instructor: 75.0% ($75.00)")));
}

ORVANA_TEST(TestEconomyPanelEndToEnd)
#include "tst_economy_panel_e2e.moc"
