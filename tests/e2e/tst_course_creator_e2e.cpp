// End to end: the course creator against the real demo academy process, reached in the whole app
// (AppJourney: the app as the program starts it) with clicks and keys only. The demo instructor
// presses "Create & Upload Course" in the studio, gets the academy's first category and its minimum
// of exam questions, types the basics, is refused by Continue without a title and then moves on,
// through the curriculum to the certificate and exam step, chooses the certificate by keys, adds a
// question and reaches the preview; Cancel returns to the studio without a reload. Edit on the
// declined course opens the creator filled with the stored course.

#include "core/localization/app_localizations.h"
#include "data/services/requests_under_way.h"
#include "presentation/views/studio/course_creator_dialog.h"
#include "presentation/views/studio/creator_studio_view.h"
#include "presentation/widgets/inline_banner.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/sample_media.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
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
    // The instructor lands in the studio.
    auto *studio = qobject_cast<CreatorStudioView *>(app.waitFor(u"creator_studio_view"_s));
    QVERIFY2(studio, qPrintable(AppJourney::describe(app.window())));
    QTRY_VERIFY_WITH_TIMEOUT(studio->state().figures.hasLoaded() && !studio->state().figures.isLoading(), limit);
    QVERIFY(testsupport::waitForRequestsToEnd());
    QVERIFY(app.click(u"studio_create_course_btn"_s));

    auto *creator = qobject_cast<CourseCreatorDialog *>(app.waitFor(u"course_creator_dialog"_s));
    QVERIFY(creator);
    QCOMPARE(creator->state().programType, u"course"_s);
    // The academy's categories, its first one chosen; its minimum of questions (seeded as 5).
    auto *category = app.find<QComboBox>(u"course_category_dropdown"_s);
    QVERIFY(category);
    QTRY_COMPARE_WITH_TIMEOUT(category->currentText(), u"Artificial Intelligence & Agents"_s, limit);
    QCOMPARE(category->itemText(0), u"+ Custom Category..."_s);
    QCOMPARE(category->count(), 9);
    QTRY_COMPARE_WITH_TIMEOUT(creator->state().minExamQuestions, qint64(5), limit);
    QCOMPARE(creator->state().examQuestions.size(), size_t(20)); // none removed

    // Continue without a title is refused; the title field gets the focus.
    QVERIFY(app.type(u"course_price_field"_s, u"49.99"_s));
    QTest::keyClick(category, Qt::Key_Down); // the second academy category
    QCOMPARE(category->currentText(), u"Financial Markets & Trading"_s);
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    auto *banner = app.find<InlineBanner>(u"course_creator_inline_error_banner"_s);
    QVERIFY(banner);
    QCOMPARE(banner->message(), std::optional(u"Please fix the highlighted fields above before continuing."_s));
    auto *title = app.find<QLineEdit>(u"course_title_field"_s);
    QCOMPARE(QApplication::focusWidget(), title);
    QTest::keyClicks(title, u"Trading Desk Fundamentals"_s);
    QVERIFY(!banner->isVisible());
    app.press(Qt::Key_Return);
    QTRY_COMPARE(creator->state().currentStep, 1);
    QCOMPARE(creator->state().selectedCategoryId, std::optional(u"2"_s));
    QVERIFY(app.find(u"course_creator_step_content_1"_s));

    // The curriculum, then the certificate and exam step: the certificate chosen with the keyboard.
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    QTRY_COMPARE(creator->state().currentStep, 2);
    QVERIFY(app.find(u"course_creator_no_certificate_panel"_s));
    QWidget *yes = app.find(u"course_creator_certificate_yes_card"_s);
    QVERIFY(yes);
    yes->setFocus(Qt::TabFocusReason);
    app.press(Qt::Key_Space);
    QVERIFY(app.waitFor(u"course_creator_exam_section"_s));
    QCOMPARE(app.text(u"course_creator_exam_policy_counter"_s), u"20 / 5 Questions (OK)"_s);
    QVERIFY(app.click(u"course_creator_exam_add_question_btn"_s));
    QVERIFY(app.scrollToFind(u"course_creator_question_field_21"_s, u"course_creator_dialog"_s));
    QCOMPARE(app.find<QPlainTextEdit>(u"course_creator_question_field_21"_s)->toPlainText(),
        u"Question 21: Enter your technical assessment prompt..."_s);
    QCOMPARE(app.text(u"course_creator_exam_total_points"_s), u"105 Total Pts"_s);
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    QTRY_COMPARE(creator->state().currentStep, 3);
    QCOMPARE(app.text(u"course_creator_step_label_2"_s), u"3. Certificate & Exam (21 Qs)"_s);

    // Back to the start, then Cancel: the studio again, not reloaded.
    for (int step = 3; step > 1; --step)
        QVERIFY(app.click(u"course_creator_back_btn"_s));
    QVERIFY(app.click(u"course_creator_back_btn"_s));
    QPointer<CourseCreatorDialog> closing(creator);
    QVERIFY(app.click(u"course_creator_cancel_btn"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!closing, limit);
    QCOMPARE(app.find<CreatorStudioView>(u"creator_studio_view"_s), studio);
    QVERIFY(!studio->state().figures.isLoading());
    QCOMPARE(apiRequestsUnderWay(), 0); // no reload went out
}

void TestCourseCreatorEndToEnd::instructorEditsTheDeclinedCourse()
{
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn(u"instructor"_s));
    QVERIFY(app.waitFor(u"creator_studio_view"_s));
    QVERIFY(testsupport::waitForRequestsToEnd());
    QVERIFY(app.click(u"sidebar_nav_13"_s)); // the studio's courses
    QVERIFY(app.click(u"studio_edit_course_7"_s));

    auto *creator = app.waitFor<CourseCreatorDialog>(u"course_creator_dialog"_s);
    QVERIFY2(creator, qPrintable(AppJourney::describe(app.window())));
    QCOMPARE(app.text(u"course_creator_title"_s), u"Masterclass Studio: Edit Course & Videos"_s);
    QCOMPARE(app.find<QLineEdit>(u"course_title_field"_s)->text(), u"Cinematic Lighting in 3D"_s);
    QCOMPARE(app.find<QLineEdit>(u"course_price_field"_s)->text(), u"69.00"_s);
    const CourseCreatorState &state = creator->state();
    QCOMPARE(state.programType, u"masterclass"_s);
    QCOMPARE(state.modules.size(), size_t(1));
    QCOMPARE(state.modules[0]->title, u"Three-point lighting"_s);
    QCOMPARE(state.modules[0]->lessons.size(), size_t(2));
    const LessonDraft &fill = *state.modules[0]->lessons[1];
    QCOMPARE(fill.title, u"Fill and rim"_s);
    QVERIFY(fill.videoSizeBytes > 0);
    QVERIFY(!fill.videoSizeFormatted.isEmpty());
    QCOMPARE(fill.processingStatus, u"processing"_s);
    QCOMPARE(state.projectAssets.size(), size_t(1));
    QCOMPARE(state.projectAssets[0]->fileType, u"blender"_s);
    QCOMPARE(app.text(u"course_creator_step_label_1"_s), u"2. Curriculum & Resources (2 Lessons • 1 Files)"_s);

    // The exam, read although the course issues no certificate: its pass mark of 65 and the points
    // of 7 snapped to the editor's sets. The certificate chosen shows its two questions.
    QVERIFY(!state.hasCertificate);
    QCOMPARE(state.passingPercentage, qint64(80));
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    QVERIFY(app.click(u"course_creator_primary_action_btn"_s));
    QTRY_COMPARE(state.currentStep, 2);
    QVERIFY(app.click(u"course_creator_certificate_yes_card"_s));
    QVERIFY(app.waitFor(u"course_creator_question_field_2"_s));
    QCOMPARE(app.find<QPlainTextEdit>(u"course_creator_question_field_1"_s)->toPlainText(),
        u"Which light sets the mood of a shot?"_s);
    QCOMPARE(app.find<QLineEdit>(u"course_creator_exam_title_field"_s)->text(), u"Lighting Check"_s);
    QCOMPARE(app.text(u"course_creator_exam_total_points"_s), u"15 Total Pts"_s);
    QCOMPARE(app.find<QLineEdit>(u"course_creator_question_2_option_3"_s)->text(), u"Option 3"_s);
    QCOMPARE(app.text(u"course_creator_exam_policy_counter"_s), u"2 / 5 Questions (Required)"_s);

    QVERIFY(app.click(u"course_creator_close_btn"_s));
    QVERIFY(app.waitUntilGone(u"course_creator_dialog"_s));
}

ORVANA_TEST(TestCourseCreatorEndToEnd)
#include "tst_course_creator_e2e.moc"
