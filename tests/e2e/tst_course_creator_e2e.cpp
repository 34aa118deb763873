// End to end: the course creator against the real demo academy process, reached in the whole app
// (AppJourney: the app as the program starts it) with clicks and keys only. The demo instructor
// presses "Create & Upload Course" in the studio, gets the academy's first category and its minimum
// of exam questions, types the basics, is refused by Continue without a title and then moves on,
// through the curriculum to the certificate and exam step, chooses the certificate by keys, adds a
// question and reaches the preview; Cancel returns to the studio without a reload. Edit on the
// declined course opens the creator filled with the stored course.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/sample_media.h"
#include "support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

constexpr int limit = 30000;

} // namespace

class TestCourseCreatorEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void instructorOpensTheCreatorFromTheStudio();
    void instructorEditsTheDeclinedCourse();

private:
    DemoAcademy m_academy;
};

void TestCourseCreatorEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start({}, testsupport::sampleMediaDir()), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(u"en"_s);
}

void TestCourseCreatorEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestCourseCreatorEndToEnd::instructorOpensTheCreatorFromTheStudio()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(u"instructor"_s));
    // The instructor lands in the studio; its figures come.
    QVERIFY2(app.waitFor(u"creator_studio_view"_s), qPrintable(app.describe()));
    app.requestsSince(m_academy, 0);
    QVERIFY(app.click(u"studio_create_course_btn"_s));

    QVERIFY(app.waitFor(u"course_creator_dialog"_s));
    QCOMPARE(app.text(u"course_program_type_dropdown"_s), u"Course (Public Creator Track)"_s);
    // The academy's categories, its first one chosen; its minimum of questions (seeded as 5) and
    // the twenty questions the exam starts with (none removed).
    QTRY_COMPARE_WITH_TIMEOUT(app.text(u"course_category_dropdown"_s), u"Artificial Intelligence & Agents"_s, limit);
    const testsupport::Shown category = app.find(u"course_category_dropdown"_s);
    QVERIFY(category);
    QCOMPARE(category->items.value(0), u"+ Custom Category..."_s);
    QCOMPARE(category->items.size(), 9);
    app.requestsSince(m_academy, 0);

    // Continue without a title is refused; the title field gets the focus.
    QVERIFY(app.type(u"course_price_field"_s, u"49.99"_s));
    QVERIFY(app.click(u"course_category_dropdown"_s)); // the list opens
    app.press(Qt::Key_Down);                           // the second academy category
    app.press(Qt::Key_Return);
    QTRY_COMPARE(app.text(u"course_category_dropdown"_s), u"Financial Markets & Trading"_s);
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    QCOMPARE(app.text(u"course_creator_inline_error_banner"_s), u"Please fix the highlighted fields above before continuing."_s);
    QTRY_VERIFY(app.find(u"course_title_field"_s)->focused);
    app.typeHere(u"Trading Desk Fundamentals"_s);
    QCOMPARE(app.text(u"course_title_field"_s), u"Trading Desk Fundamentals"_s);
    QVERIFY(!app.find(u"course_creator_inline_error_banner"_s));
    app.press(Qt::Key_Return);
    QVERIFY(app.waitFor(u"course_creator_step_content_1"_s));
    QVERIFY(!app.find(u"course_creator_step_content_0"_s));

    // The curriculum, then the certificate and exam step: the certificate chosen with the keyboard.
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    QVERIFY(app.waitFor(u"course_creator_step_content_2"_s));
    QVERIFY(app.find(u"course_creator_no_certificate_panel"_s));
    // Back-tab from the "no" card to the "yes" card before it, then Space.
    QVERIFY(app.click(u"course_creator_certificate_no_card"_s));
    QTRY_VERIFY(app.find(u"course_creator_certificate_no_card"_s)->focused);
    app.press(Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(app.find(u"course_creator_certificate_yes_card"_s)->focused);
    app.press(Qt::Key_Space);
    QVERIFY(app.waitFor(u"course_creator_exam_section"_s));
    QCOMPARE(app.text(u"course_creator_exam_policy_counter"_s), u"20 / 5 Questions (OK)"_s);
    QVERIFY(app.click(u"course_creator_exam_add_question_btn"_s));
    QVERIFY(app.scrollToFind(u"course_creator_question_field_21"_s, u"course_creator_dialog"_s));
    QCOMPARE(app.text(u"course_creator_question_field_21"_s), u"Question 21: Enter your technical assessment prompt..."_s);
    QCOMPARE(app.text(u"course_creator_exam_total_points"_s), u"105 Total Pts"_s);
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    QVERIFY(app.waitFor(u"course_creator_step_content_3"_s));
    QCOMPARE(app.text(u"course_creator_step_label_2"_s), u"3. Certificate & Exam (21 Qs)"_s);

    // Back to the start, then Cancel: the studio again, not reloaded.
    for (int step = 3; step > 1; --step)
        QVERIFY(app.click(u"course_creator_back_btn"_s));
    QVERIFY(app.click(u"course_creator_back_btn"_s));
    const qsizetype mark = m_academy.requestLog().size();
    QVERIFY(app.click(u"course_creator_cancel_btn"_s));
    QVERIFY(app.waitUntilGone(u"course_creator_dialog"_s));
    QVERIFY(app.find(u"creator_studio_view"_s));
    QVERIFY(app.requestsSince(m_academy, mark).isEmpty()); // no reload went out
}

void TestCourseCreatorEndToEnd::instructorEditsTheDeclinedCourse()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(u"instructor"_s));
    QVERIFY(app.waitFor(u"creator_studio_view"_s));
    app.requestsSince(m_academy, 0);
    QVERIFY(app.click(u"sidebar_nav_13"_s)); // the studio's courses
    QVERIFY(app.click(u"studio_edit_course_7"_s));

    QVERIFY2(app.waitFor(u"course_creator_dialog"_s), qPrintable(app.describe()));
    QCOMPARE(app.text(u"course_creator_title"_s), u"Masterclass Studio: Edit Course & Videos"_s);
    QTRY_COMPARE(app.text(u"course_title_field"_s), u"Cinematic Lighting in 3D"_s);
    QCOMPARE(app.text(u"course_price_field"_s), u"69.00"_s);
    QCOMPARE(app.text(u"course_program_type_dropdown"_s), u"Masterclass (Admin Only)"_s);
    // The stored module's two lessons and its project file.
    QCOMPARE(app.text(u"course_creator_step_label_1"_s), u"2. Curriculum & Resources (2 Lessons • 1 Files)"_s);

    // The exam, read although the course issues no certificate: its pass mark of 65 and the points
    // of 7 snapped to the editor's sets. The certificate chosen shows its two questions.
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    QVERIFY(app.waitFor(u"course_creator_step_content_2"_s));
    QVERIFY(app.find(u"course_creator_no_certificate_panel"_s));
    QVERIFY(app.click(u"course_creator_certificate_yes_card"_s));
    QVERIFY(app.waitFor(u"course_creator_question_field_2"_s));
    QCOMPARE(app.text(u"course_creator_question_field_1"_s), u"Which light sets the mood of a shot?"_s);
    QCOMPARE(app.text(u"course_creator_exam_title_field"_s), u"Lighting Check"_s);
    QVERIFY2(app.text(u"course_creator_exam_pass_grade_dropdown"_s).contains(u"80"_s),
        qPrintable(app.text(u"course_creator_exam_pass_grade_dropdown"_s)));
    QCOMPARE(app.text(u"course_creator_exam_total_points"_s), u"15 Total Pts"_s);
    QCOMPARE(app.text(u"course_creator_question_2_option_3"_s), u"Option 3"_s);
    QCOMPARE(app.text(u"course_creator_exam_policy_counter"_s), u"2 / 5 Questions (Required)"_s);

    QVERIFY(app.click(u"course_creator_close_btn"_s));
    QVERIFY(app.waitUntilGone(u"course_creator_dialog"_s));
}

ORVANA_TEST(TestCourseCreatorEndToEnd)
#include "tst_course_creator_e2e.moc"
