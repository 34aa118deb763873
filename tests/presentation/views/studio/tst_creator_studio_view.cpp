// The creator studio against the fake academy server: sections shown from what the page holds,
// the loads and their rules (the counter, the newest load wins, figures kept during a load and
// after a failure), the create and edit flows through a fake course creator, resubmission, and the
// course cards' buttons and layout.

#include "core/localization/app_localizations.h"
#include "presentation/pages/page_registry.h"
#include "presentation/views/studio/creator_studio_view.h"
#include "presentation/views/studio/studio_course_card.h"
#include "presentation/widgets/fit_text_label.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/modal_progress.h"
#include "presentation/widgets/text_label.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using testsupport::AcademyScenario;

namespace {

// Courses are written as JSON text so that a test can leave a field out or give it an unusual
// form, such as an id of "abc", and see what the page makes of it.
Json course(const char *json)
{
    return Json::parse(json);
}

// The balance is sent as "net_earnings", which the page holds as its wallet balance. The default
// is an empty array, because a default-made Json would be null and not a list without courses.
Json studioData(Json courses = Json::array(), double balance = 0)
{
    return Json{{"courses", std::move(courses)}, {"total_storage_formatted", "0 B"}, {"net_earnings", balance}};
}

// Looks the widget up by object name at any depth and returns null when there is none. Tests
// therefore wait for widgets that appear with a load before they use them.
QWidget *widget(QWidget *root, const QString &key)
{
    return root->findChild<QWidget *>(key);
}

// A missing tile gives a marker text instead of a null access, so a QTRY_COMPARE can go on polling
// until the tile is there.
QString tileValue(QWidget *page, const char *tile)
{
    auto *value = page->findChild<FitTextLabel *>(QString::fromLatin1(tile) + QStringLiteral("_value"));
    return value ? value->text() : QStringLiteral("<no tile>");
}

// QVERIFY2 returns from this helper alone: a missing or hidden button is recorded as a failure,
// but the calling test carries on with its next line.
void click(QWidget *root, const QString &key)
{
    auto *button = root->findChild<QAbstractButton *>(key);
    QVERIFY2(button, qPrintable(key));
    QVERIFY2(button->isVisible(), qPrintable(key));
    QTest::mouseClick(button, Qt::LeftButton);
}

// A progress may be a descendant of the page's window or a window with no tie to it, so both
// places are searched. Visibility decides, since a hidden one may still exist.
bool progressShown(QWidget *page)
{
    for (ModalProgress *progress : page->window()->findChildren<ModalProgress *>()) {
        if (progress->isVisible())
            return true;
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<ModalProgress *>(top) && top->isVisible())
            return true;
    }
    return false;
}

} // namespace

// The tests share the members below, and init() and cleanup() run around each test and each data
// row. A test sets the server's answers, opens the page, then drives it by clicks or by changing
// m_context and passing it on again with setContext().
class TestCreatorStudioView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sectionsShowAtOnceAndTheCounterReloads();
    void figuresStayWhileLoadingAndAfterAFailure();
    void aValueOfTheWrongKindFailsTheLoad();
    void theNewestLoadWins();
    void creatingACourse_data();
    void creatingACourse();
    void aCancelledCreatorChangesNothing();
    void editingACourse_data();
    void editingACourse();
    void anEditLoadFailureShowsItsNotice();
    void resubmitting_data();
    void resubmitting();
    void courseCardsOfferWhatTheirCourseAllows();
    void narrowLayouts();

private:
    CreatorStudioView *open(const QString &mode = QStringLiteral("instructor"), int tab = 0, int width = 1280);
    // A studio load reads this address once, so the count of requests stands for the number of
    // loads started since init().
    int statsReads() const { return int(m_fx.server->requestsTo("GET", "/api/instructor/stats").size()); }
    // A static coroutine that takes the test as a parameter: parameters are kept in the
    // coroutine's frame, whereas captures of a coroutine lambda would die with the lambda object.
    // The request is taken by value for the same reason.
    static QCoro::Task<std::optional<CourseCreatorResult>> fakeCreator(
        TestCreatorStudioView *test, CourseCreatorRequest request);

    testsupport::ApiTestFixture m_fx;
    // Built on the fixture's server, so it has to be gone before the fixture stops.
    std::unique_ptr<AcademyScenario> m_academy;
    // The context holds a plain pointer to this registry, so it must stay in place for as long as
    // a page may use it.
    PageRegistry m_pages;
    PageContext m_context;
    // Does not own the page, which cleanup() deletes. It turns null once the page is gone, and
    // reloadCourses relies on that.
    QPointer<CreatorStudioView> m_page;
    std::vector<CourseCreatorRequest> m_creatorRequests;
    // What the fake creator answers. Empty means the creator was closed without saving.
    std::optional<CourseCreatorResult> m_creatorResult;
    int m_reloadCourses = 0;
    std::vector<bool> m_loadingWhenReported; // was the studio still loading when it asked for the course list
};

QCoro::Task<std::optional<CourseCreatorResult>> TestCreatorStudioView::fakeCreator(
    TestCreatorStudioView *test, CourseCreatorRequest request)
{
    // The request is recorded before the answer is given, so a test that sees it here knows the
    // creator was opened, whatever the outcome.
    test->m_creatorRequests.push_back(std::move(request));
    co_return test->m_creatorResult;
}

// Runs before each test and each data row, so everything a former one left in the members is put
// back here.
void TestCreatorStudioView::init()
{
    // The server has to run before the scenario is built, because the scenario takes a reference
    // to it.
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_context = PageContext();
    m_context.user = m_academy->signedInAs(QStringLiteral("instructor"));
    m_pages = PageRegistry();
    // The lambda itself is no coroutine. It just passes the call on, so nothing depends on its
    // capture once it has returned.
    m_pages.setCourseCreator([this](CourseCreatorRequest request) { return fakeCreator(this, std::move(request)); });
    m_context.pages = &m_pages;
    m_context.reloadCourses = [this] {
        ++m_reloadCourses;
        // The state is noted at the moment of the call, because afterwards a test could no longer
        // tell whether the reload had ended first. m_page is checked because it is null until
        // open() has stored the page.
        m_loadingWhenReported.push_back(m_page && m_page->state().figures.isLoading());
    };
    m_creatorRequests.clear();
    m_creatorResult.reset();
    m_reloadCourses = 0;
    m_loadingWhenReported.clear();
}

void TestCreatorStudioView::cleanup()
{
    // The order matters: the page goes first so that it starts nothing more, then the requests
    // under way end, and only then do the scenario and the server go. Deleting is harmless when a
    // test opened no page.
    delete m_page;
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_academy.reset();
    m_fx.stop();
    // The language is shared by the whole process, so a test that switched to Arabic would
    // otherwise change the texts the next one expects.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

// Opens the page from m_context as it stands, so a test sets up its answers and the creator's
// result beforehand. The page is really shown, because the tests check isVisible() and click with
// the mouse.
CreatorStudioView *TestCreatorStudioView::open(const QString &mode, int tab, int width)
{
    m_context.workspaceMode = mode;
    m_context.tab = tab;
    m_page = new CreatorStudioView(m_context);
    m_page->resize(width, 1000);
    m_page->show();
    return m_page;
}

void TestCreatorStudioView::sectionsShowAtOnceAndTheCounterReloads()
{
    // The course is rejected, which is not a public state, yet its card must show in the studio's
    // list.
    m_academy->studio(studioData(Json::array({course(R"({"id": 7, "title": "Houdini", "status": "rejected"})")})),
        Json{{"total_students", 42}});
    CreatorStudioView *page = open(QStringLiteral("superadmin"));
    QVERIFY(page->isAdmin());
    // Waits for the first load to end, so that the check in the loop below can be meant for a new
    // load only.
    QTRY_VERIFY(page->state().figures.hasLoaded());
    QCOMPARE(statsReads(), 1);
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/instructor/analytics").size(), 1);
    QCOMPARE(tileValue(page, "studio_kpi_students"), QStringLiteral("42"));

    // Another section (and mode) shows at once what the page holds: no load starts.
    const int sections[] = {1, 3, 2, 0, 1, 7};
    // isLoading() is read straight after setContext(), before any events run, so a load started by
    // the change would be caught. The first step also changes the mode from superadmin to
    // instructor.
    for (int tab : sections) {
        m_context.tab = tab;
        m_context.workspaceMode = QStringLiteral("instructor");
        page->setContext(m_context);
        QVERIFY(!page->state().figures.isLoading());
    }
    QCOMPARE(page->section(), InstructorStudioSection::policies); // 7 is held to the last section
    QVERIFY(!page->isAdmin());
    m_context.tab = 1;
    page->setContext(m_context);
    // The card comes from the first load: no further request was needed to fill this section.
    QVERIFY(widget(page, QStringLiteral("studio_course_card_7"))->isVisible());
    QVERIFY(!widget(page, QStringLiteral("studio_create_course_btn"))->isHidden());
    m_context.tab = 3;
    page->setContext(m_context);
    QVERIFY(widget(page, QStringLiteral("instructor_policies_section"))->isVisible());
    // isHidden() asks whether the button itself was hidden, while isVisible() would also be false
    // because of a hidden parent.
    QVERIFY(widget(page, QStringLiteral("studio_create_course_btn"))->isHidden());

    // A new refresh counter loads again.
    m_context.refreshCounter = 1;
    // The change of the counter is what counts, since the tab and the mode stay as they were. The
    // load begins within setContext(), as the next line sees it without waiting.
    page->setContext(m_context);
    QVERIFY(page->state().figures.isLoading());
    QTRY_VERIFY(!page->state().figures.isLoading());
    // One read from opening the page and one from the counter. The section changes in between
    // added none.
    QCOMPARE(statsReads(), 2);

    // So does Refresh, which waits while a load runs.
    m_context.tab = 0;
    page->setContext(m_context);
    click(page, QStringLiteral("studio_refresh_btn"));
    // The button is disabled by the time the click returns, so a second click cannot start another
    // load on top of this one.
    QVERIFY(!qobject_cast<QAbstractButton *>(widget(page, QStringLiteral("studio_refresh_btn")))->isEnabled());
    QTRY_COMPARE(statsReads(), 3);
    QTRY_VERIFY(qobject_cast<QAbstractButton *>(widget(page, QStringLiteral("studio_refresh_btn")))->isEnabled());
}

void TestCreatorStudioView::figuresStayWhileLoadingAndAfterAFailure()
{
    // The first load supplies the figures, 42 students among them, that the later steps expect to
    // find unchanged.
    m_academy->studio(studioData(Json::array({course(R"({"id": 7, "title": "Houdini"})")}), 1250.4),
        Json{{"total_students", 42}});
    CreatorStudioView *page = open();
    QTRY_COMPARE(tileValue(page, "studio_kpi_students"), QStringLiteral("42"));

    // While a load runs the tiles keep their figures and the table shows its placeholder.
    m_fx.server->on("GET", "/api/instructor/stats").reply(200, Json{{"data", studioData()}}).delay(300);
    // The 300 ms delay on the answer keeps the load running while the next lines look at the page.
    click(page, QStringLiteral("studio_refresh_btn"));
    // The tile is read at once, with no waiting, so a tile that was emptied when the load began
    // would be noticed.
    QCOMPARE(tileValue(page, "studio_kpi_students"), QStringLiteral("42"));
    auto *skeleton = page->findChild<LedgerSkeletonList *>();
    QVERIFY(skeleton && skeleton->isVisible());
    QTRY_VERIFY(!page->state().figures.isLoading());
    QVERIFY(!skeleton->isVisible());

    // A refusal: the banner under the header, the figures of the last load, the section still shown.
    m_fx.server->on("GET", "/api/instructor/analytics").reply(200, Json{{"analytics", Json{{"total_students", 9}}}});
    // The analytics answer is good and already says 9 students, but the stats request fails. The
    // tile staying at 42 shows that half a load is not taken over.
    m_fx.server->on("GET", "/api/instructor/stats").reply(500, Json{{"message", "Database offline."}});
    click(page, QStringLiteral("studio_refresh_btn"));
    auto *banner = page->findChild<InlineBanner *>(QStringLiteral("studio_error_banner"));
    QTRY_VERIFY(banner->isVisible());
    // The page's own words come first, followed by the message the server sent with its refusal.
    QCOMPARE(banner->message(), std::optional<QString>(QStringLiteral("Unable to sync studio metrics: Database offline.")));
    QCOMPARE(tileValue(page, "studio_kpi_students"), QStringLiteral("42"));
    QVERIFY(widget(page, QStringLiteral("studio_overview_section"))->isVisible());

    // Its retry loads again; a success takes the banner away.
    m_fx.server->on("GET", "/api/instructor/stats").reply(200, Json{{"data", studioData()}});
    // Both answers are good now, so the 9 that was held back before reaches the tile.
    QTest::mouseClick(banner->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(tileValue(page, "studio_kpi_students"), QStringLiteral("9"));
    QVERIFY(!banner->isVisible());

    // In Arabic.
    m_fx.server->on("GET", "/api/instructor/stats").reply(503, Json{{"message", "Down."}});
    // The language changes while the page is open. The leading words follow it, and the server's
    // message stays as it was sent.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    click(page, QStringLiteral("studio_refresh_btn"));
    QTRY_COMPARE(banner->message(), std::optional<QString>(QStringLiteral("تعذر مزامنة إحصائيات الاستوديو: Down.")));
}

void TestCreatorStudioView::aValueOfTheWrongKindFailsTheLoad()
{
    // These are the figures to compare with later: one course, 42 students and a balance of 500.
    m_academy->studio(studioData(Json::array({course(R"({"id": 7})")}), 500), Json{{"total_students", 42}});
    CreatorStudioView *page = open();
    QTRY_COMPARE(tileValue(page, "studio_kpi_students"), QStringLiteral("42"));
    // Two courses now, then a count sent as text: the courses are taken, the count and what follows are not.
    m_academy->studio(studioData(Json::array({course(R"({"id": 7})"), course(R"({"id": 8})")}), 900),
        Json{{"total_students", "many"}});
    click(page, QStringLiteral("studio_refresh_btn"));
    auto *banner = page->findChild<InlineBanner *>(QStringLiteral("studio_error_banner"));
    QTRY_VERIFY(banner->isVisible());
    // The failure comes from reading the answer, not from the server, and the message names the
    // field that could not be read.
    QCOMPARE(banner->message(),
        std::optional<QString>(QStringLiteral(
            "Unable to sync studio metrics: TypeError: \"total_students\" in the server's answer is not a number.")));
    // Values are taken over one after another and the reading stops at the first bad one. The
    // courses come before the count and are already two; the balance comes after it and stays at
    // 500 instead of 900.
    QCOMPARE(page->state().figures.value().courses().size(), std::size_t(2));
    QCOMPARE(tileValue(page, "studio_kpi_students"), QStringLiteral("42"));
    QCOMPARE(page->state().figures.value().walletBalance(), 500.0);
}

void TestCreatorStudioView::theNewestLoadWins()
{
    m_academy->studio(studioData(), Json{{"total_students", 1}});
    // Two answers are lined up: the first request waits 400 ms for a count of 1, the second gets 2
    // without delay. The older load thus ends after the newer one.
    m_fx.server->on("GET", "/api/instructor/analytics")
        .reply(200, Json{{"analytics", Json{{"total_students", 1}}}})
        .delay(400)
        .reply(200, Json{{"analytics", Json{{"total_students", 2}}}});
    CreatorStudioView *page = open();
    // Waits until both requests of the first load, stats and analytics, have reached the server.
    // Otherwise the newer load might receive the delayed answer.
    QVERIFY(m_fx.server->waitForRequests(2));
    m_context.refreshCounter = 5;
    page->setContext(m_context); // a newer load, answered at once
    QTRY_COMPARE(tileValue(page, "studio_kpi_students"), QStringLiteral("2"));
    QVERIFY(testsupport::waitForRequestsToEnd()); // the first answer arrives late
    // The late answer may have arrived without the page having handled it yet. Running the events
    // gives it the chance to overwrite the 2, which it must not do.
    QCoreApplication::processEvents();
    QCOMPARE(tileValue(page, "studio_kpi_students"), QStringLiteral("2"));
    // The outdated load must not leave the page in its loading state either.
    QVERIFY(!page->state().figures.isLoading());
}

void TestCreatorStudioView::creatingACourse_data()
{
    QTest::addColumn<QString>("mode");
    // An empty optional is a creator that reported no status, which is not the same as an empty
    // text.
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("notice");

    // Expected when the course still has to be approved: the status is "pending_review", or an
    // instructor's result has no status.
    const QString review = QStringLiteral(
        "Course \"Houdini FX\" uploaded and submitted for Auditor review. It is visible now in My Courses and will "
        "appear in the public Catalog once approved.");
    // Expected in the other cases: a status other than "pending_review", or an administrator's
    // result without one.
    const QString live = QStringLiteral("Course \"Houdini FX\" published live and synced across Home & Catalog.");
    QTest::newRow("instructor, no status") << "instructor" << std::optional<QString>() << false << review;
    QTest::newRow("instructor, published") << "instructor" << std::optional<QString>("published") << false << live;
    QTest::newRow("administrator, no status") << "admin" << std::optional<QString>() << false << live;
    // A reported status goes before the mode: an administrator whose course is pending gets the
    // review text.
    QTest::newRow("administrator, pending review")
        << "superadmin" << std::optional<QString>("pending_review") << false << review;
    // "draft" has no wording of its own. Any status here but "pending_review" leads to the live
    // text.
    QTest::newRow("another status") << "instructor" << std::optional<QString>("draft") << false << live;
    QTest::newRow("Arabic") << "instructor" << std::optional<QString>() << true
                            << QStringLiteral("تم رفع الدورة \"Houdini FX\" وإرسالها للمراجعة. تظهر الآن في دوراتي "
                                              "وستظهر في الكتالوج العام فور اعتمادها.");
}

void TestCreatorStudioView::creatingACourse()
{
    QFETCH(QString, mode);
    QFETCH(std::optional<QString>, status);
    QFETCH(bool, arabic);
    QFETCH(QString, notice);
    // Set before the page opens, so that the page is built in Arabic from the start; cleanup()
    // puts English back.
    if (arabic)
        AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    m_academy->studio(studioData());
    // The answer has to be in place before the click, because the fake creator returns it as soon
    // as it is called.
    m_creatorResult = CourseCreatorResult{.title = QStringLiteral("Houdini FX"),
        .price = QStringLiteral("49.00"),
        .hasCertificate = true,
        .examQuestionsCount = 20,
        .totalPoints = 200,
        .programType = QStringLiteral("course"),
        .isEdit = false,
        .status = status};
    CreatorStudioView *page = open(mode);
    QTRY_VERIFY(page->state().figures.hasLoaded());
    click(page, QStringLiteral("studio_create_course_btn"));
    QTRY_COMPARE(m_creatorRequests.size(), std::size_t(1));
    const CourseCreatorRequest &request = m_creatorRequests.front();
    // "admin" and "superadmin" both count as administrators; of the modes used here, just
    // "instructor" does not.
    QCOMPARE(request.isAdmin, mode != QLatin1String("instructor"));
    QVERIFY(!request.isEditMode());
    // A new course has nothing to load, so the creator gets no detail, unlike in editingACourse().
    QVERIFY(!request.courseDetail);
    QCOMPARE(request.page.data(), page);

    // The studio reloads, then asks the gate for its course list once, then shows the notice.
    QTRY_COMPARE(m_reloadCourses, 1);
    // The first load and the one after saving make two.
    QCOMPARE(statsReads(), 2);
    // The single element shows that the course list was asked for once, and its false that the
    // studio's own reload had ended by then.
    QCOMPARE(m_loadingWhenReported, std::vector<bool>{false});
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("studio_course_saved_notice")), notice);
}

// No result is set here, so the empty one from init() is what the creator returns.
void TestCreatorStudioView::aCancelledCreatorChangesNothing()
{
    m_academy->studio(studioData());
    CreatorStudioView *page = open();
    QTRY_VERIFY(page->state().figures.hasLoaded());
    click(page, QStringLiteral("studio_create_course_btn"));
    QTRY_COMPARE(m_creatorRequests.size(), std::size_t(1));
    // The flow has to be over before the checks below mean anything: while it still ran, a reload
    // or a notice could be yet to come.
    QTRY_VERIFY(!page->state().creator.isRunning());
    QVERIFY(!page->state().figures.isLoading());
    QCOMPARE(statsReads(), 1);
    QCOMPARE(m_reloadCourses, 0);
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("studio_course_saved_notice")), QStringLiteral("<no notice>"));
}

void TestCreatorStudioView::editingACourse_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("editKey");
    // The table names its buttons by row and the course list by course id, so both keys lead to
    // course 7.
    QTest::newRow("from the performance table") << 0 << "studio_performance_row_0_edit";
    QTest::newRow("from the course list") << 1 << "studio_edit_course_7";
}

void TestCreatorStudioView::editingACourse()
{
    QFETCH(int, tab);
    QFETCH(QString, editKey);
    m_academy->studio(studioData(Json::array({course(R"({"id": 7, "title": "Houdini"})")})));
    // "min_exam_questions" stands beside "data" and not inside it, and both have to reach the
    // creator. The delay of 200 ms leaves time to see the progress.
    m_fx.server->on("GET", "/api/instructor/courses/7")
        .reply(200, Json{{"min_exam_questions", 20}, {"data", Json{{"title", "Houdini FX"}, {"price", 49}}}})
        .delay(200);
    m_creatorResult = CourseCreatorResult{.title = QStringLiteral("Houdini FX 2"),
        .price = QStringLiteral("59.00"),
        .hasCertificate = false,
        .examQuestionsCount = 0,
        .totalPoints = 0,
        .programType = QStringLiteral("course"),
        .isEdit = true,
        .status = QStringLiteral("pending_review")};
    CreatorStudioView *page = open(QStringLiteral("instructor"), tab);
    // The button exists only once the courses have loaded, so the lookup is tested for null before
    // its visibility is asked for.
    QTRY_VERIFY(widget(page, editKey) && widget(page, editKey)->isVisible());
    click(page, editKey);
    QVERIFY(progressShown(page)); // while the course's editor view loads
    QTRY_COMPARE(m_creatorRequests.size(), std::size_t(1));
    // By the time the creator has been called, the progress must be gone, or it would lie over the
    // creator.
    QVERIFY(!progressShown(page));
    const CourseCreatorRequest &request = m_creatorRequests.front();
    // The id is a number in the course list and is handed on as text.
    QCOMPARE(request.courseId, std::optional<QString>(QStringLiteral("7")));
    QVERIFY(request.isEditMode());
    QVERIFY(request.courseDetail);
    // The list says "Houdini" and the editor's answer "Houdini FX", so this title proves that the
    // creator works from the freshly loaded course.
    QCOMPARE(request.courseDetail->title(), std::optional<QString>(QStringLiteral("Houdini FX")));
    QCOMPARE(request.courseDetail->minExamQuestions(), std::optional<double>(20));

    // Saving an edit ends as creating does: the studio reloads, then the course list is asked for
    // once.
    QTRY_COMPARE(m_reloadCourses, 1);
    QCOMPARE(m_loadingWhenReported, std::vector<bool>{false});
    QCOMPARE(statsReads(), 2);
    // The result carries "pending_review", yet the notice is the one for an update: for an edit
    // the status does not choose the text.
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("studio_course_saved_notice")),
        QStringLiteral("Course \"Houdini FX 2\" updated successfully."));
}

void TestCreatorStudioView::anEditLoadFailureShowsItsNotice()
{
    m_academy->studio(studioData(Json::array({course(R"({"id": 7, "title": "Houdini"})")})));
    m_fx.server->on("GET", "/api/instructor/courses/7").reply(403, Json{{"message", "This course is not yours."}});
    CreatorStudioView *page = open(QStringLiteral("instructor"), 1);
    QTRY_VERIFY(widget(page, QStringLiteral("studio_edit_course_7")));
    click(page, QStringLiteral("studio_edit_course_7"));
    // The notice joins the page's own words with the server's reason.
    QTRY_COMPARE(testsupport::shownNotice(page, QStringLiteral("studio_edit_failed_notice")),
        QStringLiteral("Unable to load course for editing: This course is not yours."));
    QVERIFY(!progressShown(page));
    // Without the course's data the creator is not opened, as an empty form could be saved over
    // the real course.
    QVERIFY(m_creatorRequests.empty());
    // Nothing was changed, so the first load remains the only one.
    QCOMPARE(statsReads(), 1);
}

void TestCreatorStudioView::resubmitting_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("reads"); // studio loads after the answer
    // Two reads: the first load and the reload that follows an accepted resubmission. A refusal
    // changes nothing on the server, so its row stays at 1.
    QTest::newRow("accepted") << 200 << "Course resubmitted to the Auditor review queue." << 2;
    QTest::newRow("refused") << 422 << "Only declined or draft courses are resubmitted." << 1;
}

void TestCreatorStudioView::resubmitting()
{
    QFETCH(int, status);
    QFETCH(QString, notice);
    QFETCH(int, reads);
    m_academy->studio(studioData(Json::array(
        {course(R"({"id": 7, "title": "Lighting", "status": "rejected", "review_notes": "Audio is clipped."})")})));
    // Both rows answer with the same message. The accepted row nevertheless expects other words,
    // so on success the page shows its own text and only a refusal passes the server's on.
    m_fx.server->on("POST", "/api/instructor/courses/7/resubmit")
        .reply(status, Json{{"message", "Only declined or draft courses are resubmitted."}});
    CreatorStudioView *page = open(QStringLiteral("instructor"), 1);
    QTRY_VERIFY(widget(page, QStringLiteral("studio_resubmit_course_7")));
    click(page, QStringLiteral("studio_resubmit_course_7"));
    QVERIFY(widget(page, QStringLiteral("studio_resubmit_course_7"))->isEnabled()); // stays enabled
    QTRY_COMPARE(testsupport::shownNotice(page, QStringLiteral("studio_resubmit_notice")), notice);
    // A reload may still be running when the notice appears, so the count is taken after it has
    // ended.
    QTRY_VERIFY(!page->state().figures.isLoading());
    QCOMPARE(statsReads(), reads);
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/instructor/courses/7/resubmit").size(), 1);
    // Unlike saving a course, resubmitting does not ask for the course list outside the studio to
    // be loaded again.
    QCOMPARE(m_reloadCourses, 0);
}

void TestCreatorStudioView::courseCardsOfferWhatTheirCourseAllows()
{
    // Each course differs in what decides about its buttons: a whole-number id with notes, an id
    // of text, no id at all, a status in another case, and a draft.
    m_academy->studio(studioData(Json::array({
        course(R"({"id": 7, "status": "rejected", "review_notes": "Audio is clipped."})"),
        course(R"({"id": "abc", "status": "rejected", "review_notes": "   "})"),
        course(R"({"status": "rejected"})"),
        course(R"({"id": 9, "status": "Rejected", "review_notes": "Fix it"})"),
        course(R"({"id": 10, "status": "draft"})"),
    })));
    CreatorStudioView *page = open(QStringLiteral("instructor"), 1);
    // The card of the last course is awaited, so that the checks for missing buttons are not
    // passed merely because the list is still being built.
    QTRY_VERIFY(widget(page, QStringLiteral("studio_course_card_10")));
    // False for a widget that does not exist as well as for a hidden one; the tests do not care
    // which way a button is kept away.
    const auto shown = [page](const QString &key) {
        QWidget *found = widget(page, key);
        return found && found->isVisible();
    };
    QVERIFY(shown("studio_edit_course_7"));
    QVERIFY(shown("studio_resubmit_course_7"));
    QVERIFY(shown("studio_course_feedback_7"));
    // A course without an id leaves the end of its object names empty, which is why this key stops
    // at the underscore. The missing title is replaced by a default.
    QCOMPARE(page->findChild<TextLabel *>(QStringLiteral("studio_course_title_"))->text(),
        QStringLiteral("Untitled Course"));
    QVERIFY(shown("studio_edit_course_abc"));
    QVERIFY(!shown("studio_resubmit_course_abc")); // an id that is not an integer
    QVERIFY(!shown("studio_course_feedback_abc")); // notes of spaces only
    QVERIFY(!shown("studio_edit_course_"));         // no id: no buttons
    QVERIFY(!shown("studio_resubmit_course_"));
    QVERIFY(!shown("studio_resubmit_course_9")); // "Rejected" compares exactly
    // The label accepts "Rejected" despite its capital letter and shows the same word as for a
    // declined course, while the resubmit button above does not accept it.
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("studio_course_status_9"))->text(), QStringLiteral("DECLINED"));
    // Drafts may be sent for review too, not just rejected courses.
    QVERIFY(shown("studio_resubmit_course_10"));
    QCOMPARE(page->findChild<TextLabel *>(QStringLiteral("studio_courses_count"))->text(), QStringLiteral("5 Total"));
}

void TestCreatorStudioView::narrowLayouts()
{
    m_academy->studio(studioData(Json::array({course(R"({"id": 7, "title": "Houdini"})")})));
    CreatorStudioView *page = open(QStringLiteral("instructor"), 1, 1280);
    QTRY_VERIFY(page->findChild<StudioCourseCard *>(QStringLiteral("studio_course_card_7")));
    auto *card = page->findChild<StudioCourseCard *>(QStringLiteral("studio_course_card_7"));
    // Button and title may sit in different parents, so their positions are compared after mapTo()
    // has turned both into the page's coordinates.
    QWidget *create = widget(page, QStringLiteral("studio_create_course_btn"));
    QWidget *title = widget(page, QStringLiteral("studio_title"));
    // Wide: the header's buttons beside the texts, the Edit button on the title line.
    QVERIFY(create->mapTo(page, QPoint()).x() > title->mapTo(page, QPoint()).x() + title->width() - 1);
    QVERIFY(!card->editIsUnderTitle());

    page->resize(500, 1000);
    // The card's own width decides on its layout, not the page's, and it changes only when the
    // page's layout has run, hence the waiting.
    QTRY_VERIFY(card->width() < StudioCourseCard::narrowBelow);
    QTRY_VERIFY(card->editIsUnderTitle());
    // y + height - 1 is the title's last row of pixels, so the button has to start below it.
    QTRY_VERIFY(create->mapTo(page, QPoint()).y() > title->mapTo(page, QPoint()).y() + title->height() - 1);
    // The list measured the card as it lays itself out now, the Edit button under its title.
    QTRY_COMPARE(card->height(), card->heightForWidth(card->width()));
}

// As Q_OBJECT stands in a .cpp file, the .moc include has to follow the class for its slots to be
// found and run.
ORVANA_TEST(TestCreatorStudioView)
#include "tst_creator_studio_view.moc"
