// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. In the economy section the demo administrator searches the
// demo student's referral code and sees that branch, folds a member and refreshes (it stays
// folded); creates "spring26" at 15 % for 2 uses, which the demo student's coupon check at
// checkout then quotes at 15 % as "SPRING26"; deletes it, and the student's check is refused.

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

constexpr int treeWait = 30000;

} // namespace

class TestEconomyTreeCouponsEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void administratorExploresTheTree();
    void administratorCreatesAndDeletesACoupon();

private:
    DemoAcademy::Response studentChecks(const QString &code);

    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
};

void TestEconomyTreeCouponsEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
    QVERIFY(m_app->signIn(QStringLiteral("administrator")));
    QVERIFY(m_app->waitFor(QStringLiteral("admin_command_center_view")));
    QVERIFY(m_app->click(QStringLiteral("sidebar_nav_22")));
    QVERIFY(m_app->waitFor(QStringLiteral("admin_economy_section")));
}

void TestEconomyTreeCouponsEndToEnd::cleanupTestCase()
{
    m_app.reset();
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_academy.stop();
}

DemoAcademy::Response TestEconomyTreeCouponsEndToEnd::studentChecks(const QString &code)
{
    const DemoAcademy::Session student = m_academy.signIn(QStringLiteral("student"));
    return m_academy.post(QStringLiteral("/api/coupons/validate"),
        Json{{"code", code.toStdString()}, {"course_id", 1}}, student.token);
}

void TestEconomyTreeCouponsEndToEnd::administratorExploresTheTree()
{
    AppJourney &app = *m_app;
    // The whole tree, from the house account down.
    QVERIFY(app.scrollToFind(QStringLiteral("admin_tree_toggle_1"), QStringLiteral("admin_economy_section"), treeWait));
    QVERIFY(app.waitForText(QStringLiteral("admin_referral_tree_summary_0"), QStringLiteral("Referred Users: 6")));

    // The student's code: that branch (the house root, the student and her referrals).
    QVERIFY(app.type(QStringLiteral("admin_referral_tree_search"), QStringLiteral("LAYLA07")));
    app.press(Qt::Key_Return);
    QVERIFY(app.waitForText(QStringLiteral("admin_referral_tree_refresh_btn"), QStringLiteral("Refresh Tree")));
    QVERIFY(app.scrollToFind(QStringLiteral("admin_tree_toggle_7"), QStringLiteral("admin_economy_section"), treeWait));
    QVERIFY(app.scrollToFind(QStringLiteral("admin_tree_toggle_8"), QStringLiteral("admin_economy_section"), treeWait));

    // Folded, the student's referrals go; a refresh keeps the fold.
    QVERIFY(app.click(QStringLiteral("admin_tree_toggle_7")));
    QVERIFY(app.waitUntilGone(QStringLiteral("admin_tree_toggle_8")));
    QVERIFY(app.click(QStringLiteral("admin_referral_tree_refresh_btn")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("admin_referral_tree_refresh_btn")) &&
                                 app.find(QStringLiteral("admin_referral_tree_refresh_btn"))->isEnabled(),
        treeWait);
    QVERIFY(app.scrollToFind(QStringLiteral("admin_tree_toggle_7"), QStringLiteral("admin_economy_section"), treeWait));
    QVERIFY(!app.find(QStringLiteral("admin_tree_toggle_8")));
}

void TestEconomyTreeCouponsEndToEnd::administratorCreatesAndDeletesACoupon()
{
    AppJourney &app = *m_app;
    QVERIFY(app.scrollToFind(QStringLiteral("admin_coupon_code_input"), QStringLiteral("admin_economy_section"), treeWait));
    QVERIFY(app.type(QStringLiteral("admin_coupon_code_input"), QStringLiteral("spring26")));
    QVERIFY(app.type(QStringLiteral("admin_coupon_percent_input"), QStringLiteral("15")));
    QVERIFY(app.type(QStringLiteral("admin_coupon_max_uses_input"), QStringLiteral("2")));
    QVERIFY(app.click(QStringLiteral("admin_create_coupon_btn")));
    QVERIFY(app.scrollToFind(QStringLiteral("admin_coupon_row_SPRING26"), QStringLiteral("admin_economy_section"), treeWait));
    QVERIFY(app.waitForText(QStringLiteral("admin_coupon_row_SPRING26_text"), QStringLiteral("SPRING26 • 15% OFF • Used 0/2")));
    QCOMPARE(app.text(QStringLiteral("admin_coupon_code_input")), QString());

    const DemoAcademy::Response quoted = studentChecks(QStringLiteral("SPRING26"));
    QCOMPARE(quoted.status, 200);
    QCOMPARE(quoted.json().value("discount_percent", 0.0), 15.0);
    QCOMPARE(QString::fromStdString(quoted.json().value("code", std::string())), QString("SPRING26"));

    QVERIFY(app.click(QStringLiteral("admin_coupon_delete_SPRING26")));
    QVERIFY(app.waitUntilGone(QStringLiteral("admin_coupon_row_SPRING26"), treeWait));
    QCOMPARE(studentChecks(QStringLiteral("SPRING26")).status, 422);
}

ORVANA_TEST(TestEconomyTreeCouponsEndToEnd)
#include "tst_economy_tree_coupons_e2e.moc"
