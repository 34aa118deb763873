// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. The demo student opens the discounted course from the
// catalogue and enrols from its page through the enrolment dialog, paying from the wallet with a
// coupon (an expired one refused first): the page follows at once ("Enroll Now" gone, the lessons
// unlocked) and so does the balance. Then the student opens the course from My Courses, takes its
// exam from the player's lesson list, passes it and opens the certificate it issues.

#include "core/localization/app_localizations.h"
#include "core/platform/url_opener.h"
#include "data/models/json_read.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

constexpr int kWait = 30000;
constexpr int discountedCourse = 1; // "Building Autonomous AI Agents": $99.00, the coupon AGENTS30 takes 30 %

// How many of the course page's lessons show a lock, and how many can be played.
QPair<int, int> lockedAndPlayable(const AppJourney &app)
{
    int locked = 0;
    int playable = 0;
    for (const testsupport::ShownWidget &widget : app.findAll(QStringLiteral("course_detail_lesson_"))) {
        locked += widget.key.endsWith(QStringLiteral("_locked")) ? 1 : 0;
        playable += widget.key.endsWith(QStringLiteral("_play")) ? 1 : 0;
    }
    return {locked, playable};
}

// What the command bar's wallet pill says.
QString walletPill(const AppJourney &app)
{
    const testsupport::Shown pill = app.find(QStringLiteral("desktop_command_bar_wallet_pill"));
    return pill ? pill->accessibleName : QStringLiteral("<no wallet pill>");
}

// The seed's right answers of a course's exam: option keys of the exam page.
QStringList rightOptionKeys(int courseId)
{
    QStringList keys;
    const Json seed = DemoAcademy::seed(); // kept: the loop reads into it
    for (const Json &course : seed["courses"]) {
        if (course.value("id", 0) != courseId)
            continue;
        for (const Json &question : course["exam"]["questions"])
            keys << QStringLiteral("course_exam_option_%1_%2")
                        .arg(jsonread::textForm(question["id"]))
                        .arg(question["correct_option_index"].get<int>());
    }
    return keys;
}

} // namespace

class TestEnrollmentExamEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void studentEnrolsFromTheCoursePageWithTheWalletAndACoupon();
    void studentPassesTheCourseExamAndSeesTheCertificate();

private:
    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
    DemoAcademy::Session m_session; // the student's own session with the academy, for its records
};

void TestEnrollmentExamEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_session = m_academy.signIn(QStringLiteral("student"));
    QVERIFY(!m_session.token.isEmpty());
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
    QVERIFY(m_app->signIn(QStringLiteral("student")));
}

void TestEnrollmentExamEndToEnd::cleanupTestCase()
{
    m_app.reset();
    m_academy.stop();
}

void TestEnrollmentExamEndToEnd::studentEnrolsFromTheCoursePageWithTheWalletAndACoupon()
{
    AppJourney &app = *m_app;
    UrlOpener::ScopedHandler noBrowser([](const QUrl &) { return false; });
    QTRY_VERIFY2_WITH_TIMEOUT(walletPill(app).contains(QStringLiteral("$250.00")), qPrintable(walletPill(app)), kWait);

    // The course page, before: "Enroll Now" and locked lessons.
    QVERIFY(app.click(QStringLiteral("sidebar_nav_1")));
    QVERIFY(app.click(QStringLiteral("course_card_inkwell_%1").arg(discountedCourse)));
    QVERIFY(app.waitFor(QStringLiteral("course_detail_view")));
    QVERIFY(app.waitForText(QStringLiteral("course_detail_primary_btn"), QStringLiteral("Enroll Now")));
    const QPair<int, int> before = lockedAndPlayable(app);
    QVERIFY2(before.first > 0, qPrintable(app.describe(QStringLiteral("course_detail_view"))));

    // The enrolment dialog: an expired coupon is refused, AGENTS30 takes 30 % of $99.00.
    QVERIFY(app.click(QStringLiteral("course_detail_primary_btn")));
    QVERIFY(app.waitFor(QStringLiteral("enroll_dialog")));
    QVERIFY2(app.text("enroll_price_text").contains(QStringLiteral("$99.00 USD")), qPrintable(app.text("enroll_price_text")));
    QVERIFY(app.type(QStringLiteral("enroll_coupon_input"), QStringLiteral("SUMMER15")));
    QVERIFY(app.click(QStringLiteral("enroll_coupon_apply_btn")));
    QVERIFY(app.waitForText(QStringLiteral("enroll_status_banner"), QStringLiteral("This coupon has expired.")));
    QVERIFY(!app.find(QStringLiteral("enroll_discount_row")));
    QVERIFY(app.type(QStringLiteral("enroll_coupon_input"), QStringLiteral("agents30")));
    QVERIFY(app.click(QStringLiteral("enroll_coupon_apply_btn")));
    QVERIFY(app.waitFor(QStringLiteral("enroll_discount_row")));
    QVERIFY(app.waitForText(QStringLiteral("enroll_status_banner"), QStringLiteral("Coupon AGENTS30 applied.")));
    // (Amounts sit in a left-to-right isolate.)
    QVERIFY2(app.text("enroll_price_text").contains(QStringLiteral("$69.30 USD")), qPrintable(app.text("enroll_price_text")));
    QVERIFY2(app.text("enroll_discount_text").contains(QStringLiteral("29.70")), qPrintable(app.text("enroll_discount_text")));

    // Paid from the wallet: the dialog goes, the page follows.
    QVERIFY(app.click(QStringLiteral("enroll_wallet_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("enroll_dialog")));
    QVERIFY(app.waitFor(QStringLiteral("course_detail_enrolled_notice")));
    QTRY_VERIFY_WITH_TIMEOUT(app.text("course_detail_primary_btn") != QStringLiteral("Enroll Now") &&
            app.find(QStringLiteral("course_detail_primary_btn")),
        kWait);
    QTRY_COMPARE_WITH_TIMEOUT(lockedAndPlayable(app), qMakePair(0, before.first + before.second), kWait);

    // Back from the course page, the balance shows the payment: 250.00 - 69.30.
    QVERIFY(app.click(QStringLiteral("course_detail_back_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("course_detail_view")));
    QTRY_VERIFY2_WITH_TIMEOUT(walletPill(app).contains(QStringLiteral("$180.70")), qPrintable(walletPill(app)), kWait);

    // The academy has the enrolment, and the wallet paid for it.
    const Json enrolled = m_academy.get("/api/student/enrolled", m_session.token).json();
    bool found = false;
    for (const Json &entry : enrolled["data"])
        found = found || jsonread::textForm(entry.value("id", Json())) == QString::number(discountedCourse);
    QVERIFY2(found, enrolled.dump().c_str());
    const Json wallet = m_academy.get("/api/student/wallet", m_session.token).json();
    QCOMPARE(wallet.value("balance", wallet.value("wallet_balance", Json(0.0))).get<double>(), 180.7);
}

void TestEnrollmentExamEndToEnd::studentPassesTheCourseExamAndSeesTheCertificate()
{
    AppJourney &app = *m_app;
    // My Courses: the new course opens in the player, whose lesson list offers the exam.
    QVERIFY(app.click(QStringLiteral("sidebar_nav_5")));
    QVERIFY(app.click(QStringLiteral("course_card_inkwell_%1").arg(discountedCourse)));
    QVERIFY(app.waitFor(QStringLiteral("secure_player_view")));
    QVERIFY(app.click(QStringLiteral("player_curriculum_take_exam_btn")));
    QVERIFY(app.waitFor(QStringLiteral("course_exam_view")));

    const QStringList answers = rightOptionKeys(discountedCourse);
    QVERIFY(!answers.isEmpty());
    for (const QString &option : answers) {
        const testsupport::Shown radio = app.waitFor(option);
        QVERIFY2(radio, qPrintable(option));
        QVERIFY(app.click(option, QPoint(4, radio->height() / 2)));
    }
    QVERIFY(app.type(QStringLiteral("course_exam_university_input"), QStringLiteral("Amman Creative Institute")));
    QVERIFY(app.click(QStringLiteral("course_exam_submit_btn")));
    QVERIFY(app.waitFor(QStringLiteral("course_exam_result")));
    QVERIFY2(app.text("course_exam_score_text").contains(QStringLiteral("100")), qPrintable(app.text("course_exam_score_text")));
    QVERIFY(app.find(QStringLiteral("exam_result_open_diploma_btn")));
    QVERIFY(!app.find(QStringLiteral("course_exam_retake_btn")));

    // The certificate: the student's name and the institute typed.
    QVERIFY(app.click(QStringLiteral("exam_result_open_diploma_btn")));
    QVERIFY(app.waitFor(QStringLiteral("official_certificate_dialog")));
    QCOMPARE(app.text("certificate_student_name"), QStringLiteral("Layla Nasser"));
    QCOMPARE(app.text("certificate_university"), QStringLiteral("Amman Creative Institute"));
    const QString code = app.text("certificate_code_value");

    // The academy lists it among the student's certificates.
    const Json mine = m_academy.get("/api/user/certificates", m_session.token).json();
    bool listed = false;
    for (const Json &certificate : mine["certificates"])
        listed = listed || jsonread::textForm(certificate["certificate_code"]) == code;
    QVERIFY2(listed, qPrintable(code));
    QVERIFY(app.click(QStringLiteral("certificate_dialog_close_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("official_certificate_dialog")));
}

ORVANA_TEST(TestEnrollmentExamEndToEnd)
#include "tst_enrollment_exam_e2e.moc"
