// The auditor's workspace against the fake academy server: the loads of the views and the tab
// rules, the queue's counts and failure banner, the chips and the search, the decisions in their
// order, refused and cancelled decisions, and the newest queue answer winning.

#include "core/localization/app_localizations.h"
#include "presentation/views/auditor/audit_decision_dialog.h"
#include "presentation/views/auditor/auditor_workspace_view.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using testsupport::AcademyScenario;
using testsupport::ApiTestFixture;
using testsupport::FakeAcademyServer;

namespace {

// Drives a real workspace page against a fake server and checks three things: the requests it
// sends, the state it holds and the widgets it shows. A test usually queues answers on the server,
// builds the page with open(), acts through mouse or keyboard, waits, then compares. The server,
// the signed-in context and the page are shared members that init() and cleanup() renew around
// each test and each data row. Answers for the first load must be queued before open(), because
// the page starts loading there; recorded requests are cleared before an action whose own requests
// are to be counted.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    // The search covers the whole tree below root and also returns hidden widgets; without a match
    // it gives null. Callers use it for widgets that must exist, and use shown() when being
    // visible is the point.
    return root->findChild<T *>(name);
}

// A visible widget with that key in any window (the dialogs are windows of their own).
template <typename T = QWidget>
T *shown(const QString &name)
{
    // The page is a top-level window here too, so this one search finds both its widgets and those
    // of an open dialog. A null result is how the tests check that something is hidden or closed.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (T *candidate : window->findChildren<T *>(name)) {
            // Hidden matches are passed over rather than ending the search, so a closed dialog
            // that is not yet deleted cannot mask a visible widget with the same name.
            if (candidate->isVisible())
                return candidate;
        }
        // findChildren does not return the window itself, so the window is tested separately;
        // without this a dialog could not be found by its own name.
        if (auto *self = qobject_cast<T *>(window); self && window->objectName() == name && window->isVisible())
            return self;
    }
    return nullptr;
}

// One course record in the shape of the server's JSON. Id, title, status and notes vary between
// tests; the other fields are fixed, so a test that depends on one of them has to change it here.
Json course(int id, const char *title, const char *status, const char *notes = "")
{
    return Json{{"id", id}, {"title", title}, {"status", status}, {"instructor_name", "Omar Khalil"},
        {"instructor_email", "omar@orvana.test"}, {"category_name", "AI"}, {"lessons_count", 8},
        {"resources_count", 2}, {"price", 49.0}, {"review_notes", notes}};
}

// The default counts add up to 11 (2 + 5 + 1 + 3) while "total" is 12, so a label of 12 proves
// that the page reads the total and does not add the statuses up. Passing std::nullopt leaves the
// "counts" key out altogether, which is not the same as sending zeros.
Json queue(std::initializer_list<Json> courses, std::optional<Json> counts = Json{{"pending_review", 2},
                                                    {"published", 5}, {"rejected", 1}, {"draft", 3}, {"total", 12}})
{
    Json body{{"success", true}, {"courses", Json::array()}};
    for (const Json &entry : courses)
        body["courses"].push_back(entry);
    if (counts)
        body["counts"] = *counts;
    return body;
}

// What the widget shows, without the direction isolates around the server's values.
QString text(const QString &name)
{
    // The result for a name with no visible button or label. A failed comparison then prints the
    // name that was sought, and an absent widget cannot be confused with one whose text is empty.
    QString shownText = QStringLiteral("<no %1>").arg(name);
    if (auto *button = shown<QAbstractButton>(name))
        shownText = button->text();
    else if (auto *label = shown<QLabel>(name))
        shownText = label->text();
    // Invisible Unicode isolates (left-to-right, first-strong and the closing mark) would make
    // texts that look equal compare as different, so they are taken out before the caller
    // compares.
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        shownText.remove(mark);
    return shownText;
}

} // namespace

// Qt Test calls the private slots by itself: a slot ending in _data fills the table for the slot
// of the same name, which then runs once for each row.
class TestAuditorWorkspaceView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheQueueAndTheViewsLoads_data();
    void startsWithTheQueueAndTheViewsLoads();
    void aNewTabLoadsByItsRule();
    void countsChangeOnlyWithAnAnswerThatCarriesThem();
    void aFailedQueueLoadShowsItsBannerUntilTheNextLoadStarts();
    void chipsAndSearchLoadTheQueue();
    void aSlowOlderQueueAnswerDoesNotReplaceANewerOne();
    void aDecisionRunsInOrder_data();
    void aDecisionRunsInOrder();
    void aRefusedDecisionReloadsNothing();
    void aClosedDialogSendsNothing_data();
    void aClosedDialogSendsNothing();
    void declineFeedbackNeedsFiveCharacters();
    void aCourseWithoutAnIdStartsNothing();

private:
    AuditorWorkspaceView *open(int tab = 0, int width = 1100);
    // Counts the requests recorded since the last clearRequests(), not since the page was opened.
    int requestsTo(const char *method, const QString &path) const;

    // Owns the fake server between start() and stop(); m_fx.server may be used only in that span.
    ApiTestFixture m_fx;
    // The context handed to the next page. It keeps the signed-in user, whose token the decision
    // test compares with the one sent.
    PageContext m_context;
    // How often the page asked its surroundings to reload their courses. A decision that succeeds
    // raises it by one; refused and cancelled ones leave it at 0.
    int m_courseReloads = 0;
    std::unique_ptr<AuditorWorkspaceView> m_page;
};

void TestAuditorWorkspaceView::init()
{
    // The server has to run first, since the scenario and the routes below are set up on it.
    m_fx.start();
    AcademyScenario academy(*m_fx.server);
    m_context = PageContext{};
    m_context.user = academy.signedInAs("auditor");
    m_courseReloads = 0;
    // The callback captures this, so the page that holds the context must not outlive the test
    // object; cleanup() destroys the page after each test.
    m_context.reloadCourses = [this] { ++m_courseReloads; };
    FakeAcademyServer &server = *m_fx.server;
    // The usual queue has one pending course and one declined course with feedback, so both kinds
    // of card are there. A test that needs other data calls on() again for the same route, and
    // later requests get the new answers.
    server.on("GET", "/api/auditor/courses")
        .reply(200, queue({course(6, "DIY Robotics", "pending_review"), course(7, "Cinematic Lighting", "rejected", "Fix the audio.")}));
    server.on("GET", "/api/auditor/certificates")
        .reply(200, Json{{"certificates", Json::array({Json{{"student_name", "Layla"}, {"certificate_code", "C-1"}}})}});
    server.on("GET", "/api/auditor/activity-logs").reply(200, Json{{"logs", Json::array({Json{{"summary", "Approved"}}})}});
    // Whatever was recorded during set-up is dropped, so the counts in a test start from zero.
    server.clearRequests();
}

void TestAuditorWorkspaceView::cleanup()
{
    // The dialogs go before the page they were opened from, and both go before the server stops. A
    // dialog left by one test would otherwise be found by shown() in the next.
    testsupport::deleteTopLevelWidgets<QDialog>();
    m_page.reset();
    // Requests still under way end while the server is running; stopping it earlier would turn
    // them into connection failures that could reach into the next test.
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.stop();
    // The expected texts are English, so a test that changes the language must not pass it on. The
    // events are processed here so that what the switch posted is handled before the next test.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

AuditorWorkspaceView *TestAuditorWorkspaceView::open(int tab, int width)
{
    // The tab is also kept in m_context, from which aNewTabLoadsByItsRule copies its later
    // contexts.
    m_context.tab = tab;
    m_page = std::make_unique<AuditorWorkspaceView>(m_context);
    m_page->resize(width, 900);
    // Showing the page is required, not cosmetic: isVisible() is false for the children of a
    // hidden window, so shown() would find nothing.
    m_page->show();
    // The pointer is borrowed. It is valid until m_page is reset or open() is called again.
    return m_page.get();
}

int TestAuditorWorkspaceView::requestsTo(const char *method, const QString &path) const
{
    // The cast lets QCOMPARE take plain int literals, since it wants both sides to be of the same
    // type.
    return int(m_fx.server->requestsTo(method, path).size());
}

// The queue's request has no column because it is expected once in every row. Tab 7 lies past the
// last view and must end at the log, which is why its row expects one log request and the log's
// title.
void TestAuditorWorkspaceView::startsWithTheQueueAndTheViewsLoads_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("certificates");
    QTest::addColumn<int>("logs");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("refresh");
    QTest::newRow("queue") << 0 << 0 << 0 << "Course Review & Approval Queue" << "Refresh Queue";
    QTest::newRow("certificates") << 1 << 1 << 0 << "Quality & Issued Certificates Audit" << "Refresh Queue";
    QTest::newRow("log (7)") << 7 << 0 << 1 << "Auditor Activity & Decision Log" << "Refresh Log";
}

void TestAuditorWorkspaceView::startsWithTheQueueAndTheViewsLoads()
{
    QFETCH(int, tab);
    auto *page = open(tab);
    // Checked before any event is processed, so the load must have begun by the time open()
    // returns.
    QVERIFY(page->state().isLoadingCourses());
    QVERIFY(testsupport::waitForRequestsToEnd());
    // The end of a request and the page's handling of its answer are separate steps, so the state
    // is polled after the wait.
    QTRY_VERIFY(!page->state().isLoadingCourses());
    QCOMPARE(requestsTo("GET", "/api/auditor/courses"), 1);
    // QTEST compares with the column of that name in the current row, so these columns need no
    // QFETCH.
    QTEST(requestsTo("GET", "/api/auditor/certificates"), "certificates");
    QTEST(requestsTo("GET", "/api/auditor/activity-logs"), "logs");
    QTEST(text("auditor_view_title"), "title");
    QTEST(text("auditor_refresh_btn"), "refresh");
    QCOMPARE(text("auditor_department_badge"), QString("AUDITOR DEPARTMENT — QUALITY ASSURANCE"));
    // The queue's filter goes with its load, the search only when typed.
    const auto sent = m_fx.server->requestsTo("GET", "/api/auditor/courses").front();
    QCOMPARE(sent.query.queryItemValue("status"), QString("pending_review"));
    // The parameter has to be absent, which an empty value would not satisfy.
    QVERIFY(!sent.query.hasQueryItem("search"));

    // Refresh reloads the view shown.
    m_fx.server->clearRequests();
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_refresh_btn"), Qt::LeftButton);
    QVERIFY(testsupport::waitForRequestsToEnd());
    // Turns the raw tab into the view shown, for example 7 into 2. Unlike the start, where the
    // queue loads whatever the view, a refresh sends one request for that view and none for the
    // others.
    const int shownView = AuditorWorkspaceViewState::clampTab(tab);
    QCOMPARE(requestsTo("GET", "/api/auditor/courses"), shownView == 0 ? 1 : 0);
    QCOMPARE(requestsTo("GET", "/api/auditor/certificates"), shownView == 1 ? 1 : 0);
    QCOMPARE(requestsTo("GET", "/api/auditor/activity-logs"), shownView == 2 ? 1 : 0);
}

// The steps build on each other: each move starts from the view the previous one left, and the
// certificates loaded in the first move are what makes the later return to them silent.
void TestAuditorWorkspaceView::aNewTabLoadsByItsRule()
{
    auto *page = open(0);
    QVERIFY(testsupport::waitForRequestsToEnd());
    // Moves the page by giving it a copy of the context with another tab. The result is returned
    // rather than verified inside, because a QVERIFY in the lambda could not end the test
    // function.
    const auto moveTo = [this, page](int tab) {
        m_fx.server->clearRequests();
        PageContext next = m_context;
        next.tab = tab;
        page->setContext(next);
        return testsupport::waitForRequestsToEnd();
    };
    // To the certificates: loaded while there are none.
    QVERIFY(moveTo(1));
    QCOMPARE(requestsTo("GET", "/api/auditor/certificates"), 1);
    // The certificate must have arrived in the state before the page moves on, otherwise the
    // return to this view would rightly load it again.
    QTRY_COMPARE(page->state().certificates.value().size(), std::size_t(1));
    // To the log: every time.
    QVERIFY(moveTo(2));
    QCOMPARE(requestsTo("GET", "/api/auditor/activity-logs"), 1);
    QVERIFY(moveTo(1)); // certificates are there: not again
    QCOMPARE(requestsTo("GET", "/api/auditor/certificates"), 0);
    // 9 is clamped to the log. It loads because the page comes from the certificates, so this is a
    // real change of view.
    QVERIFY(moveTo(9)); // the log again
    QCOMPARE(requestsTo("GET", "/api/auditor/activity-logs"), 1);
    QVERIFY(moveTo(0)); // the queue shows what it has
    // The count covers every route, so a load of any other view would fail here too.
    QCOMPARE(m_fx.server->requests().size(), qsizetype(0));
    // -3 is clamped to 0, the view already shown. The page must compare the clamped tab and not
    // the raw number, or this would count as a change.
    QVERIFY(moveTo(-3)); // still the queue: nothing
    QCOMPARE(m_fx.server->requests().size(), qsizetype(0));
    QCOMPARE(page->state().tab, 0);
}

void TestAuditorWorkspaceView::countsChangeOnlyWithAnAnswerThatCarriesThem()
{
    auto *page = open();
    QTRY_COMPARE(text("auditor_filter_all"), QString("All (12)")); // "total", not the sum
    QCOMPARE(text("auditor_filter_pending_review"), QString("Pending Review (2)"));
    QCOMPARE(text("auditor_filter_rejected"), QString("Declined (1)"));
    // The new answer has one course and no counts. Were absent counts read as zeros, the chip
    // would change from "All (12)" to "All (0)".
    m_fx.server->on("GET", "/api/auditor/courses").reply(200, queue({course(9, "Lone", "draft")}, std::nullopt));
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_filter_draft"), Qt::LeftButton);
    QTRY_VERIFY(!page->state().isLoadingCourses());
    QCOMPARE(page->state().queue.value().courses().size(), std::size_t(1)); // the list is replaced
    QCOMPARE(text("auditor_filter_all"), QString("All (12)"));               // the counts are kept
    QVERIFY(shown("auditor_course_card_9"));
}

void TestAuditorWorkspaceView::aFailedQueueLoadShowsItsBannerUntilTheNextLoadStarts()
{
    auto *page = open();
    QTRY_VERIFY(shown("auditor_course_card_6"));
    // The answers are used in order, one for each request, and delay() belongs to the reply before
    // it: the refresh gets the 500 at once, the next load gets the 200 after 300 ms.
    m_fx.server->on("GET", "/api/auditor/courses")
        .reply(500, Json{{"message", "Review queue is offline."}})
        .reply(200, queue({course(6, "DIY Robotics", "pending_review")}))
        .delay(300);
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_refresh_btn"), Qt::LeftButton);
    // The banner carries the server's own message, not a general text.
    QTRY_COMPARE(text("auditor_queue_error"), QString("Review queue is offline."));
    QVERIFY(!shown("auditor_course_card_6"));                               // hidden behind the banner
    // Two courses, as in the first answer: a failed load leaves the list in the state alone and
    // only its display gives way to the banner.
    QCOMPARE(page->state().queue.value().courses().size(), std::size_t(2)); // though still kept
    // The next load removes the banner as it starts.
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_course_search_btn"), Qt::LeftButton);
    // Neither this check nor the next one waits, so the change must happen within the click. The
    // delay of 300 ms keeps the load under way meanwhile.
    QVERIFY(!shown("auditor_queue_error"));
    QVERIFY(shown("auditor_queue_loading"));
    QTRY_VERIFY(shown("auditor_course_card_6"));
}

void TestAuditorWorkspaceView::chipsAndSearchLoadTheQueue()
{
    auto *page = open();
    QVERIFY(testsupport::waitForRequestsToEnd());
    auto *field = key<QLineEdit>(page, "auditor_course_search_field");
    field->setFocus();
    QTest::keyClicks(field, "  robotics ");
    // A request wrongly started by typing gets its chance to show up here, before the count. The
    // one request expected is the load made by open().
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(requestsTo("GET", "/api/auditor/courses"), 1); // typing loads nothing
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(testsupport::waitForRequestsToEnd());
    // The spaces typed around the word are not sent: "  robotics " goes out as "robotics". The
    // last request is taken, as the first one is from open().
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/auditor/courses").back().query.queryItemValue("search"), QString("robotics"));
    // A chip, the selected one too, loads with the search kept.
    for (const char *chip : {"auditor_filter_rejected", "auditor_filter_rejected", "auditor_filter_all"}) {
        m_fx.server->clearRequests();
        QTest::mouseClick(key<QAbstractButton>(page, chip), Qt::LeftButton);
        QVERIFY(testsupport::waitForRequestsToEnd());
        const auto sent = m_fx.server->requestsTo("GET", "/api/auditor/courses");
        QCOMPARE(sent.size(), qsizetype(1));
        // The chip's name ends in the status it sends: cutting the 15 characters of
        // "auditor_filter_" from "auditor_filter_rejected" leaves "rejected". The chip for all
        // courses sends "all" rather than leaving the filter out.
        QCOMPARE(sent.front().query.queryItemValue("status"), QString(chip).mid(QString("auditor_filter_").size()));
        QCOMPARE(sent.front().query.queryItemValue("search"), QString("robotics"));
    }
    QVERIFY(key<QAbstractButton>(page, "auditor_filter_all")->isChecked());
    QVERIFY(!key<QAbstractButton>(page, "auditor_filter_rejected")->isChecked());
}

void TestAuditorWorkspaceView::aSlowOlderQueueAnswerDoesNotReplaceANewerOne()
{
    auto *page = open();
    QVERIFY(testsupport::waitForRequestsToEnd());
    // The first request gets the declined list after 600 ms and the second the pending list at
    // once, so the answers come in the reverse order of the clicks.
    m_fx.server->on("GET", "/api/auditor/courses")
        .reply(200, queue({course(6, "Declined list", "rejected")}))
        .delay(600)
        .reply(200, queue({course(8, "Pending list", "pending_review")}));
    // There is no wait between the clicks; with one, the first load would have ended before the
    // second began and nothing would overlap.
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_filter_rejected"), Qt::LeftButton);
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_filter_pending_review"), Qt::LeftButton);
    // The wait covers the slow answer too. Checking as soon as course 8 appears would pass even if
    // the older list replaced it later.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QTRY_VERIFY(!page->state().isLoadingCourses());
    QCOMPARE(page->state().queue.value().courses().front().id(), 8);
    QVERIFY(shown("auditor_course_card_8"));
    QVERIFY(!shown("auditor_course_card_6"));
}

// "typed" has spaces around it and "sent" does not, so the rows prove the trimming. "withMessage"
// decides whether the answer carries a text of its own: the notice shows that text if there is
// one, else the page's wording for the action.
void TestAuditorWorkspaceView::aDecisionRunsInOrder_data()
{
    QTest::addColumn<bool>("approve");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("withMessage");
    QTest::addColumn<QString>("notice");
    QTest::newRow("approve with a note") << true << "  Verified.  " << "Verified." << true << "Published by the academy.";
    QTest::newRow("approve without a note") << true << "" << "" << false << "Course approved and published.";
    QTest::newRow("decline") << false << " Audio clips at 04:15 " << "Audio clips at 04:15" << false << "Course declined.";
}

void TestAuditorWorkspaceView::aDecisionRunsInOrder()
{
    QFETCH(bool, approve);
    QFETCH(QString, typed);
    QFETCH(bool, withMessage);
    const QString action = approve ? "approve" : "decline";
    const QString path = "/api/auditor/courses/6/" + action;
    // Queued before the page is opened; the action is both the last part of the route and a part
    // of the widget names used below.
    m_fx.server->on("POST", path)
        .reply(200, withMessage ? Json{{"success", true}, {"message", "Published by the academy."}} : Json{{"success", true}});
    auto *page = open();
    QTRY_VERIFY(shown("auditor_course_card_6"));
    // The first load has to be over before the slow answer is queued, or it could take that answer
    // itself.
    QVERIFY(testsupport::waitForRequestsToEnd());
    // The reload after the decision is slow: the course stays busy until it has ended.
    m_fx.server->on("GET", "/api/auditor/courses")
        .reply(200, queue({course(6, "DIY Robotics", approve ? "published" : "rejected")}))
        .delay(400);
    // From here the GET count covers just the reload that follows the decision.
    m_fx.server->clearRequests();

    QTest::mouseClick(key<QAbstractButton>(page, "auditor_" + action + "_course_6"), Qt::LeftButton);
    auto *field = shown<QPlainTextEdit>("auditor_" + action + "_notes_field");
    QVERIFY(field);
    // The decline field can open with earlier feedback in it, and keyClicks adds to what is there.
    // Clearing it makes the text sent equal to the text typed.
    if (!approve)
        field->clear();
    QTest::keyClicks(field, typed);
    QTest::mouseClick(shown<QAbstractButton>("auditor_confirm_" + action + "_btn"), Qt::LeftButton);
    QTRY_VERIFY(!shown("auditor_" + action + "_dialog"));
    // The dialog is gone but the decision is not finished; the busy mark is what keeps the
    // course's buttons off meanwhile.
    QVERIFY(page->state().isBusy(6));
    QVERIFY(!key<QAbstractButton>(page, "auditor_inspect_course_6")->isEnabled());
    QVERIFY(key<QAbstractButton>(page, "auditor_approve_course_7")->isEnabled()); // other cards stay usable

    // The notice, the gate's reload once, then the queue's reload, and only then the course is free.
    QTRY_COMPARE(requestsTo("GET", "/api/auditor/courses"), 1);
    QFETCH(QString, notice);
    QCOMPARE(testsupport::shownNotice(page, "staff_notice"), notice);
    QCOMPARE(m_courseReloads, 1);
    // The reload's request has reached the server but its answer takes 400 ms, so the course must
    // still be locked. Freeing it after the POST would allow a second decision on an outdated
    // card.
    QVERIFY(page->state().isBusy(6));
    QTRY_VERIFY(!page->state().isBusy(6));
    QVERIFY(key<QAbstractButton>(page, "auditor_inspect_course_6")->isEnabled());
    const auto posted = m_fx.server->requestsTo("POST", path);
    QCOMPARE(posted.size(), qsizetype(1));
    // json() gives the parsed body. A decision without a note must still send "review_notes" as an
    // empty string, since reading an absent key as a string would throw.
    QTEST(QString::fromStdString((*posted.front().json())["review_notes"].get<std::string>()), "sent");
    QCOMPARE(m_fx.server->requestsTo("POST", path).front().header("Authorization"),
        QByteArray("Bearer ") + m_context.user->token().toUtf8());
}

void TestAuditorWorkspaceView::aRefusedDecisionReloadsNothing()
{
    m_fx.server->on("POST", "/api/auditor/courses/6/approve").reply(422, Json{{"message", "Lessons are missing."}});
    auto *page = open();
    QTRY_VERIFY(shown("auditor_course_card_6"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.server->clearRequests();
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_approve_course_6"), Qt::LeftButton);
    auto *field = shown<QPlainTextEdit>("auditor_approve_notes_field");
    QVERIFY(field);
    // Ctrl+Enter presses the dialog's button; Enter alone is a new line.
    QTest::keyClick(field, Qt::Key_Return);
    // The dialog is still open, so the plain key has not confirmed it.
    QVERIFY(shown("auditor_approve_dialog"));
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    // Both conditions are needed: the course is not busy before the request starts either, so the
    // first alone could hold too early.
    QTRY_VERIFY(!page->state().isBusy(6) && requestsTo("POST", "/api/auditor/courses/6/approve") == 1);
    QTRY_COMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Lessons are missing."));
    // A reload wrongly started after the refusal would be seen here, before the counts are taken.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(requestsTo("GET", "/api/auditor/courses"), 0);
    QCOMPARE(m_courseReloads, 0);
    QVERIFY(key<QAbstractButton>(page, "auditor_approve_course_6")->isEnabled());
}

// Two actions times two ways to close give four rows; addRow formats their names like printf, for
// example "approve: Cancel".
void TestAuditorWorkspaceView::aClosedDialogSendsNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("how");
    for (const char *action : {"approve", "decline"}) {
        QTest::addRow("%s: Cancel", action) << action << "cancel";
        QTest::addRow("%s: Escape", action) << action << "escape";
    }
}

void TestAuditorWorkspaceView::aClosedDialogSendsNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, how);
    auto *page = open();
    QTRY_VERIFY(shown("auditor_course_card_6"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.server->clearRequests();
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_" + action + "_course_6"), Qt::LeftButton);
    auto *field = shown<QPlainTextEdit>("auditor_" + action + "_notes_field");
    QVERIFY(field);
    // Well over the five characters a decline needs, so nothing but the closing itself keeps the
    // text from being sent.
    QTest::keyClicks(field, "Enough text to send");
    if (how == "cancel")
        QTest::mouseClick(shown<QAbstractButton>("auditor_decision_cancel_btn"), Qt::LeftButton);
    else
        QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY(!shown("auditor_" + action + "_dialog"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(m_fx.server->requests().size(), qsizetype(0));
    QVERIFY(!page->state().isBusy(6));
    QCOMPARE(m_courseReloads, 0);
    // "<no notice>" is what the helper returns when none is shown: giving up a decision is silent.
    QCOMPARE(testsupport::shownNotice(page, "staff_notice"), QString("<no notice>"));
}

void TestAuditorWorkspaceView::declineFeedbackNeedsFiveCharacters()
{
    m_fx.server->on("POST", "/api/auditor/courses/7/decline").reply(200, Json{{"success", true}});
    auto *page = open();
    QTRY_VERIFY(shown("auditor_course_card_7"));
    // The declined course offers approval, not decline; the pending one both.
    QVERIFY(!shown("auditor_decline_course_7"));
    QVERIFY(shown("auditor_approve_course_7"));
    QVERIFY(shown("auditor_decline_course_6"));
    QVERIFY(shown("auditor_course_feedback_7"));
    // As a draft the same course offers decline, and its notes give the dialog some earlier
    // feedback to begin with.
    m_fx.server->on("GET", "/api/auditor/courses").reply(200, queue({course(7, "Cinematic Lighting", "draft", "Fix it.")}));
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_refresh_btn"), Qt::LeftButton);
    QTRY_VERIFY(shown("auditor_decline_course_7"));
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_fx.server->clearRequests();

    QTest::mouseClick(key<QAbstractButton>(page, "auditor_decline_course_7"), Qt::LeftButton);
    auto *field = shown<QPlainTextEdit>("auditor_decline_notes_field");
    QVERIFY(field);
    QCOMPARE(field->toPlainText(), QString("Fix it.")); // the earlier feedback
    field->clear();
    // Six characters typed but four after trimming, so the limit must be tested on the trimmed
    // text.
    QTest::keyClicks(field, " abcd ");
    // The pointer is used for both clicks, which works because the refused one leaves the dialog
    // open.
    auto *confirm = shown<QAbstractButton>("auditor_confirm_decline_btn");
    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(shown("auditor_decline_dialog"));
    QCOMPARE(text("auditor_decline_notes_error"), QString("Enter at least 5 characters of feedback."));
    QTest::keyClicks(field, "e"); // the error stays while typing
    QVERIFY(shown("auditor_decline_notes_error"));
    QTest::mouseClick(confirm, Qt::LeftButton); // " abcd e": accepted
    QTRY_VERIFY(!shown("auditor_decline_dialog"));
    QTRY_COMPARE(requestsTo("POST", "/api/auditor/courses/7/decline"), 1);
    QCOMPARE(QString::fromStdString(
                 (*m_fx.server->requestsTo("POST", "/api/auditor/courses/7/decline").front().json())["review_notes"].get<std::string>()),
        QString("abcd e"));
    // Opened again: no error at first.
    QTRY_VERIFY(!page->state().isBusy(7));
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_decline_course_7"), Qt::LeftButton);
    QVERIFY(shown("auditor_decline_dialog"));
    QVERIFY(!shown("auditor_decline_notes_error"));
}

void TestAuditorWorkspaceView::aCourseWithoutAnIdStartsNothing()
{
    // The key is removed and not set to 0, so the page has to cope with a record that lacks it.
    // The widgets are then named with 0, as the checks below show.
    Json noId = course(0, "Nameless", "pending_review");
    noId.erase("id");
    m_fx.server->on("GET", "/api/auditor/courses").reply(200, queue({noId}));
    auto *page = open();
    QTRY_VERIFY(shown("auditor_approve_course_0"));
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_approve_course_0"), Qt::LeftButton);
    QTest::mouseClick(key<QAbstractButton>(page, "auditor_decline_course_0"), Qt::LeftButton);
    // No wait is needed: in the other tests a decision dialog is visible as soon as the click
    // returns.
    QVERIFY(!shown("auditor_approve_dialog"));
    QVERIFY(!shown("auditor_decline_dialog"));
}

ORVANA_TEST(TestAuditorWorkspaceView)
#include "tst_auditor_workspace_view.moc"
