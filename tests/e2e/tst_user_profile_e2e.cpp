// End to end: the whole app (the app root as the program starts it) against the demo academy
// process. The demo administrator opens Users & Roles, the demo instructor's profile from his row
// (the authored courses, their sales and the payout requests of the seed), closes it, and opens
// the suspended student's profile: the red avatar and "SUSPENDED".

#include "core/localization/app_localizations.h"
#include "core/services/system_menu_service.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QColor>
#include <QImage>
#include <QTest>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

// How much redder than blue a picture is on average (negative: bluer).
double redOverBlue(const QImage &picture)
{
    double red = 0;
    double blue = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            red += pixel.redF();
            blue += pixel.blueF();
        }
    }
    return picture.isNull() ? 0 : red - blue;
}

} // namespace

class TestUserProfileEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void administratorReadsProfiles();

private:
    DemoAcademy m_academy;
};

void TestUserProfileEndToEnd::initTestCase()
{
    SystemMenuService::initialize();
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestUserProfileEndToEnd::cleanup()
{
    QVERIFY(testsupport::waitForRequestsToEnd());
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TestUserProfileEndToEnd::administratorReadsProfiles()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(QStringLiteral("administrator")));
    QVERIFY(app.waitFor(QStringLiteral("admin_command_center_view")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_16")));
    QVERIFY(app.waitFor(QStringLiteral("admin_user_row_5")));

    // The instructor: authored courses, their sales, the payout requests.
    QVERIFY(app.click(QStringLiteral("admin_user_profile_btn_5")));
    QVERIFY(app.waitFor(QStringLiteral("admin_user_profile_content")));
    QCOMPARE(app.text(QStringLiteral("admin_user_profile_name")), QStringLiteral("Omar Khalil"));
    QCOMPARE(app.text(QStringLiteral("admin_user_profile_verified_pill")), QStringLiteral("VERIFIED INSTRUCTOR"));
    QVERIFY(app.click(QStringLiteral("admin_user_profile_tab_authored")));
    QVERIFY(app.waitFor(QStringLiteral("admin_user_profile_authored_row_0")));
    QVERIFY(app.waitFor(QStringLiteral("admin_user_profile_sales_row_0")));
    QVERIFY(app.text(QStringLiteral("admin_user_profile_authored_card_title")).startsWith(QStringLiteral("Authored Courses (")));
    QVERIFY(app.click(QStringLiteral("admin_user_profile_tab_wallet")));
    QVERIFY(app.waitFor(QStringLiteral("admin_user_profile_payouts_row_2")));
    QCOMPARE(app.text(QStringLiteral("admin_user_profile_payouts_card_title")),
        QStringLiteral("Payout Requests (3) • Paid: $300.00"));
    QVERIFY(app.click(QStringLiteral("admin_user_profile_close_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("admin_user_profile_dialog")));

    // The suspended student: found by the search, then the red avatar and the pill.
    QVERIFY(app.type(QStringLiteral("admin_user_search_field"), QStringLiteral("suspended@")));
    app.press(Qt::Key_Return);
    QVERIFY(app.waitUntilGone(QStringLiteral("admin_user_row_5")));
    QVERIFY(app.click(QStringLiteral("admin_user_row_9")));
    QVERIFY(app.waitFor(QStringLiteral("admin_user_profile_content")));
    QCOMPARE(app.text(QStringLiteral("admin_user_profile_status_pill")), QStringLiteral("SUSPENDED"));
    QCOMPARE(app.text(QStringLiteral("admin_user_profile_avatar")), QStringLiteral("RA"));
    // The avatar is red, not cyan: its picture leans to red.
    QVERIFY(redOverBlue(app.picture(QStringLiteral("admin_user_profile_avatar"))) > 0);
    app.press(Qt::Key_Escape);
    QVERIFY(app.waitUntilGone(QStringLiteral("admin_user_profile_dialog")));
}

ORVANA_TEST(TestUserProfileEndToEnd)
#include "tst_user_profile_e2e.moc"
