// End to end: the course creator against the real demo academy process, reached in the whole app
// (AppJourney: the app as the program starts it) with clicks and keys only: the demo instructor
// signs in, presses "Create & Upload Course" in the studio, gets the academy's first category and
// its minimum of exam questions, types the basics, is refused by Continue without a title and then
// moves on; Cancel returns to the studio without a reload.

#include "core/localization/app_localizations.h"
#include "data/services/requests_under_way.h"
#include "presentation/views/studio/course_creator_dialog.h"
#include "presentation/views/studio/creator_studio_view.h"
#include "presentation/widgets/inline_banner.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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

private:
    DemoAcademy m_academy;
};

void TestCourseCreatorEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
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

    // Back, then Cancel: the studio again, not reloaded.
    QVERIFY(app.click(u"course_creator_back_btn"_s));
    QPointer<CourseCreatorDialog> closing(creator);
    QVERIFY(app.click(u"course_creator_cancel_btn"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!closing, limit);
    QCOMPARE(app.find<CreatorStudioView>(u"creator_studio_view"_s), studio);
    QVERIFY(!studio->state().figures.isLoading());
    QCOMPARE(apiRequestsUnderWay(), 0); // no reload went out
}

ORVANA_TEST(TestCourseCreatorEndToEnd)
#include "tst_course_creator_e2e.moc"
