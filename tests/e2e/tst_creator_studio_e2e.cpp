// End to end: the whole app as the program starts it, against the demo academy process, driven
// with clicks and keys only. The demo instructor signs in, lands in the studio's overview with the
// academy's figures and courses, finds the declined course with its auditor feedback, resubmits it
// and sees it pending review after the reload; requests a payout from the earnings destination
// and finds it in the history, and gets the academy's refusal for more than is left. An
// administrator sees every course of the academy in the studio.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

QString textOfJson(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// The studio has loaded (its first load, or the one after an action) and shows it: its refresh
// button is enabled again.
bool studioLoaded(const AppJourney &app)
{
    return QTest::qWaitFor(
        [&app] {
            const testsupport::Shown refresh = app.find(QStringLiteral("studio_refresh_btn"));
            return refresh && refresh->isEnabled();
        },
        30000);
}

// Whether a visible label inside the widget shows exactly `text` (ShownWidget::labels lists them
// as "key=text", buttons as "key=[text]").
bool showsLabel(const testsupport::ShownWidget &widget, const QString &text)
{
    for (const QString &entry : widget.labels.split(QStringLiteral(" | "))) {
        if (entry.mid(entry.indexOf(QLatin1Char('=')) + 1) == text)
            return true;
    }
    return false;
}

} // namespace

class TestCreatorStudioEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void instructorResubmitsTheDeclinedCourse();
    void instructorRequestsAPayout();
    void administratorSeesEveryCourse();

private:
    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
};

void TestCreatorStudioEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
    QVERIFY(m_app->signIn(QStringLiteral("instructor")));
}

void TestCreatorStudioEndToEnd::cleanupTestCase()
{
    m_app.reset();
    m_academy.stop();
}

void TestCreatorStudioEndToEnd::instructorResubmitsTheDeclinedCourse()
{
    AppJourney &app = *m_app;
    const QString token = m_academy.signIn("instructor").token;
    const Json stats = m_academy.get("/api/instructor/stats", token).json()["data"];
    const Json analytics = m_academy.get("/api/instructor/analytics", token).json()["analytics"];

    // An instructor lands in the studio's overview.
    QVERIFY(app.waitFor(QStringLiteral("studio_overview_section")));
    QVERIFY(studioLoaded(app));
    QVERIFY(app.waitForText(
        QStringLiteral("studio_kpi_students_value"), QString::number(analytics["total_students"].get<int>())));
    QVERIFY2(app.text("studio_kpi_satisfaction_sub_label")
                 .startsWith(QString::number(analytics["reviews_count"].get<int>()) + " verified reviews"),
        qPrintable(app.text("studio_kpi_satisfaction_sub_label")));
    QVERIFY(app.find("studio_unanswered_notice"));
    QCOMPARE(app.text("studio_performance_count"), QStringLiteral("%1 Active Courses").arg(stats["courses"].size()));
    // The table's rows are made as they come into view: scrolled to, as a reader does.
    QVERIFY(app.scrollToFind(QStringLiteral("studio_performance_row_0_title"), QStringLiteral("studio_overview_section")));
    QCOMPARE(app.text("studio_performance_row_0_title"), textOfJson(stats["courses"][0]["title"]));

    // The courses destination: the declined course with its feedback.
    QVERIFY(app.click(QStringLiteral("sidebar_nav_13")));
    QVERIFY(app.waitFor(QStringLiteral("studio_course_card_7")));
    QCOMPARE(app.text("studio_course_status_7"), QStringLiteral("DECLINED"));
    const testsupport::Shown feedback = app.find("studio_course_feedback_7");
    QVERIFY(feedback);
    const QString notes = textOfJson(stats["courses"][3]["review_notes"]);
    QVERIFY(!notes.isEmpty());
    QVERIFY2(showsLabel(*feedback, "Auditor Feedback: " + notes), qPrintable(feedback->labels));

    // Resubmitting it: the notice, then the reload shows it pending review.
    QVERIFY(app.click(QStringLiteral("studio_resubmit_course_7")));
    QVERIFY(app.waitForText(QStringLiteral("studio_resubmit_notice_text"),
        QStringLiteral("Course resubmitted to the Auditor review queue.")));
    QVERIFY(app.waitForText(QStringLiteral("studio_course_status_7"), QStringLiteral("PENDING AUDIT")));
    QVERIFY(!app.find("studio_resubmit_course_7"));

    // Refresh reloads; the four destinations switch at once, without a load.
    qsizetype mark = m_academy.requestLog().size();
    QVERIFY(app.click(QStringLiteral("studio_refresh_btn")));
    QVERIFY(studioLoaded(app));
    const auto studioReads = [this](qsizetype from) {
        int reads = 0;
        for (const DemoAcademy::LoggedRequest &request : m_app->requestsSince(m_academy, from))
            reads += request.path.startsWith(QStringLiteral("/api/instructor/")) ? 1 : 0;
        return reads;
    };
    QVERIFY(studioReads(mark) > 0);
    mark = m_academy.requestLog().size();
    for (const char *destination : {"sidebar_nav_15", "sidebar_nav_35", "sidebar_nav_10", "sidebar_nav_13"}) {
        QVERIFY(app.click(QString::fromLatin1(destination)));
        const testsupport::Shown refresh = app.find(QStringLiteral("studio_refresh_btn"));
        QVERIFY(refresh && refresh->isEnabled());
    }
    QVERIFY(app.find("studio_courses_section"));
    QCOMPARE(studioReads(mark), 0);
}

void TestCreatorStudioEndToEnd::instructorRequestsAPayout()
{
    AppJourney &app = *m_app;
    QVERIFY(studioLoaded(app));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_15")));
    QVERIFY(app.waitFor(QStringLiteral("studio_earnings_section")));
    // The academy's balance less the request that waits: $740.50, so $700.00 may be asked for.
    QCOMPARE(app.text("studio_kpi_available_balance_value"), QStringLiteral("$740.50"));
    QCOMPARE(app.text("studio_request_payout_btn"), QStringLiteral("Request Payout ($700.00)"));
    QCOMPARE(app.text("studio_payout_history_count"), QStringLiteral("3 Requests"));
    QVERIFY(app.scrollToFind(QStringLiteral("studio_payout_row_2_status"), QStringLiteral("studio_payout_history_card")));
    QVERIFY(app.waitForText(QStringLiteral("studio_payout_row_2_status"), QStringLiteral("REJECTED")));
    QCOMPARE(app.text("studio_payout_row_2_amount"), QStringLiteral("$200.00 USD · Wire"));

    // The eligible amount, as the dialog starts.
    QVERIFY(app.click(QStringLiteral("studio_request_payout_btn")));
    QVERIFY(app.waitFor(QStringLiteral("studio_payout_dialog")));
    QCOMPARE(app.text("studio_payout_amount_field"), QStringLiteral("700"));
    QVERIFY(app.type(QStringLiteral("studio_payout_details_field"), QStringLiteral("JO71 CBJO 0000 1234")));
    app.press(Qt::Key_Return);
    QVERIFY(app.waitForText(
        QStringLiteral("studio_payout_notice_text"), QStringLiteral("Payout request submitted for admin approval.")));
    QVERIFY(!app.find("studio_payout_dialog"));
    QVERIFY(app.waitForText(QStringLiteral("studio_payout_history_count"), QStringLiteral("4 Requests")));
    QVERIFY(app.scrollToFind(QStringLiteral("studio_payout_row_3_status"), QStringLiteral("studio_payout_history_card")));
    QVERIFY(app.waitForText(QStringLiteral("studio_payout_row_3_status"), QStringLiteral("PENDING")));
    QCOMPARE(app.text("studio_payout_row_3_amount"), QStringLiteral("$700.00 USD · Bank Wire (IBAN)"));
    QCOMPARE(app.text("studio_kpi_available_balance_value"), QStringLiteral("$40.50"));

    // More than is left: the academy's refusal in the dialog, the fields as typed.
    QVERIFY(app.click(QStringLiteral("studio_request_payout_btn")));
    QVERIFY(app.waitFor(QStringLiteral("studio_payout_dialog")));
    QCOMPARE(app.text("studio_payout_amount_field"), QStringLiteral("100"));
    QVERIFY(app.type(QStringLiteral("studio_payout_details_field"), QStringLiteral("omar@paypal.test")));
    QVERIFY(app.click(QStringLiteral("studio_payout_submit_btn")));
    QVERIFY(app.waitForText(QStringLiteral("studio_payout_error_text"),
        QStringLiteral("The amount exceeds your available balance of $40.50.")));
    QCOMPARE(app.text("studio_payout_details_field"), QStringLiteral("omar@paypal.test"));
    QVERIFY(app.click(QStringLiteral("studio_payout_cancel_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("studio_payout_dialog")));
}

void TestCreatorStudioEndToEnd::administratorSeesEveryCourse()
{
    AppJourney &app = *m_app;
    const std::size_t everyCourse = DemoAcademy::seed()["courses"].size();
    QVERIFY(app.signOut());
    QVERIFY(app.signIn(QStringLiteral("administrator")));
    // The administration console first; the account menu switches to the instructor workspace.
    QVERIFY(app.waitFor(QStringLiteral("admin_command_center_view")));
    QVERIFY(app.click(QStringLiteral("desktop_profile_menu_btn")));
    QVERIFY(app.click(QStringLiteral("desktop_menu_switch_mode_instructor")));
    QVERIFY(app.waitFor(QStringLiteral("studio_overview_section")));
    QVERIFY(studioLoaded(app));
    QVERIFY(app.waitForText(
        QStringLiteral("studio_performance_count"), QStringLiteral("%1 Active Courses").arg(everyCourse)));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_13")));
    QVERIFY(app.waitFor(QStringLiteral("studio_course_card_3"))); // another instructor's course
}

ORVANA_TEST(TestCreatorStudioEndToEnd)
#include "tst_creator_studio_e2e.moc"
