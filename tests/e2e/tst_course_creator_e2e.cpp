// End to end: the course creator against the real demo academy process, reached in the whole app
// (the app root as the program starts it) with clicks and keys only: the demo instructor signs in,
// presses "Create & Upload Course" in the studio, gets the academy's first category and its
// minimum of exam questions, types the basics, is refused by Continue without a title and then
// moves on; Cancel returns to the studio without a reload.

#include "core/constants/api_constants.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "main/app_root.h"
#include "data/services/requests_under_way.h"
#include "presentation/views/studio/course_creator_dialog.h"
#include "presentation/views/studio/creator_studio_view.h"
#include "presentation/widgets/inline_banner.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::await;
using testsupport::DemoAcademy;

namespace {

constexpr int limit = 30000;

template <typename T = QWidget>
T *visibleKey(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (T *found : top->findChildren<T *>(name)) {
            if (found->isVisible())
                return found;
        }
    }
    return nullptr;
}

void clickKey(const QString &name)
{
    QAbstractButton *button = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((button = visibleKey<QAbstractButton>(name)) && button->isEnabled(), limit);
    QTest::mouseClick(button, Qt::LeftButton);
}

CourseCreatorDialog *shownCreator()
{
    return visibleKey<CourseCreatorDialog>(u"course_creator_dialog"_s);
}

} // namespace

class TestCourseCreatorEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void instructorOpensTheCreatorFromTheStudio();

private:
    void startAppAndSignIn(const QString &role);

    DemoAcademy m_academy;
    std::unique_ptr<AppRoot> m_root;
};

void TestCourseCreatorEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestCourseCreatorEndToEnd::init()
{
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
}

void TestCourseCreatorEndToEnd::cleanup()
{
    m_root.reset();
    QVERIFY(testsupport::waitForRequestsToEnd());
    testsupport::resetClientState();
}

void TestCourseCreatorEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestCourseCreatorEndToEnd::startAppAndSignIn(const QString &role)
{
    m_root = std::make_unique<AppRoot>(AppRoot::Services{
        std::make_shared<MemoryPreferenceStore>(), std::make_shared<MemorySecretStore>(), {}});
    m_root->resize(1400, 960);
    m_root->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
    clickKey(u"sidebar_sign_in_btn"_s);
    QLineEdit *email = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((email = visibleKey<QLineEdit>(u"login_email_field"_s)), limit);
    QTest::keyClicks(email, DemoAcademy::email(role));
    QTest::keyClicks(visibleKey<QLineEdit>(u"login_password_field"_s), DemoAcademy::password(role));
    clickKey(u"login_submit_btn"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!visibleKey(u"login_email_field"_s), limit);
}

void TestCourseCreatorEndToEnd::instructorOpensTheCreatorFromTheStudio()
{
    startAppAndSignIn(u"instructor"_s);
    // The instructor lands in the studio.
    QTRY_VERIFY_WITH_TIMEOUT(visibleKey(u"creator_studio_view"_s), limit);
    auto *studio = visibleKey<CreatorStudioView>(u"creator_studio_view"_s);
    QTRY_VERIFY_WITH_TIMEOUT(studio->state().figures.hasLoaded() && !studio->state().figures.isLoading(), limit);
    QTRY_COMPARE_WITH_TIMEOUT(apiRequestsUnderWay(), 0, limit);
    clickKey(u"studio_create_course_btn"_s);

    CourseCreatorDialog *creator = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((creator = shownCreator()), limit);
    QCOMPARE(creator->state().programType, u"course"_s);
    // The academy's categories, its first one chosen; its minimum of questions (seeded as 5).
    auto *category = visibleKey<QComboBox>(u"course_category_dropdown"_s);
    QTRY_COMPARE_WITH_TIMEOUT(category->currentText(), u"Artificial Intelligence & Agents"_s, limit);
    QCOMPARE(category->itemText(0), u"+ Custom Category..."_s);
    QCOMPARE(category->count(), 9);
    QTRY_COMPARE_WITH_TIMEOUT(creator->state().minExamQuestions, qint64(5), limit);
    QCOMPARE(creator->state().examQuestions.size(), size_t(20)); // none removed

    // Continue without a title is refused; the title field gets the focus.
    QTest::keyClicks(visibleKey<QLineEdit>(u"course_price_field"_s), u"49.99"_s);
    QTest::keyClick(category, Qt::Key_Down); // the second academy category
    QCOMPARE(category->currentText(), u"Financial Markets & Trading"_s);
    clickKey(u"course_creator_primary_action_btn"_s);
    auto *banner = visibleKey<InlineBanner>(u"course_creator_inline_error_banner"_s);
    QVERIFY(banner);
    QCOMPARE(banner->message(), std::optional(u"Please fix the highlighted fields above before continuing."_s));
    auto *title = visibleKey<QLineEdit>(u"course_title_field"_s);
    QCOMPARE(creator->window()->focusWidget(), title);
    QTest::keyClicks(title, u"Trading Desk Fundamentals"_s);
    QVERIFY(!banner->isVisible());
    QTest::keyClick(title, Qt::Key_Return);
    QTRY_COMPARE(creator->state().currentStep, 1);
    QCOMPARE(creator->state().selectedCategoryId, std::optional(u"2"_s));
    QVERIFY(visibleKey(u"course_creator_step_content_1"_s));

    // Back, then Cancel: the studio again, not reloaded.
    clickKey(u"course_creator_back_btn"_s);
    QPointer<CourseCreatorDialog> closing(creator);
    clickKey(u"course_creator_cancel_btn"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!closing, limit);
    QCOMPARE(visibleKey<CreatorStudioView>(u"creator_studio_view"_s), studio);
    QVERIFY(!studio->state().figures.isLoading());
    QCOMPARE(apiRequestsUnderWay(), 0); // no reload went out
}

ORVANA_TEST(TestCourseCreatorEndToEnd)
#include "tst_course_creator_e2e.moc"
