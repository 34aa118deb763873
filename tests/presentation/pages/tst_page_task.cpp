// track() and trackAction(): the one way pages run requests. Driven with small timed coroutines, so
// that the order of answers is exact; the page table test runs the same helpers against the fake
// academy server.

#include "core/localization/app_localizations.h"
#include "data/services/api_errors.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/page_task.h"
#include "presentation/pages/refreshable.h"
#include "support/api_test_fixture.h"
#include "support/test_main.h"

#include <QCoroTimer>
#include <QObject>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

// Lets data rows carry an exception through addColumn and QFETCH. The tests here feed coroutines
// that answer or fail after a set wait into the page helpers, then watch the state, the callbacks
// and the error text. Many of them change something during the wait, such as a newer load, a reset
// state or a deleted page, and check that the late answer is dropped. The last two cover
// PageContext: what counts as a change, and whose token its client sends.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// The wait runs on a timer, so the answer comes only while an event loop turns, as in QTRY_VERIFY,
// qWait or await. Until then the caller can check the state that the start left behind.
QCoro::Task<int> answerAfter(std::chrono::milliseconds wait, int value)
{
    co_await QCoro::sleepFor(wait);
    co_return value;
}

// Throws after the wait, so the failure reaches the helper from the event loop and not during the
// call. The error must not be null: rethrowing a null exception pointer is undefined, which is why
// callers choose answerAfter when they have no error.
QCoro::Task<int> failAfter(std::chrono::milliseconds wait, std::exception_ptr error)
{
    co_await QCoro::sleepFor(wait);
    std::rethrow_exception(error);
}

QCoro::Task<void> finishAfter(std::chrono::milliseconds wait)
{
    co_await QCoro::sleepFor(wait);
}

// A page in miniature: its state and how often it applied it.
struct Page : QObject {
    Loadable<int> value;
    ActionState save;
    int applied = 0;
    // The callback holds a plain pointer to the page, so it must not run once the page is gone.
    // The tests that delete a page count in a local variable or rely on the helper to skip the
    // call.
    std::function<void()> apply()
    {
        return [this] { ++applied; };
    }
};

} // namespace

class TestPageTask : public QObject {
    Q_OBJECT

private slots:
    void loadGoesThroughLoadingToReady();
    void failureKeepsTheDisplayText_data();
    void failureKeepsTheDisplayText();
    void newerLoadWins();
    void resetStateDropsTheRunningLoad();
    void answerForAGonePageIsDropped();
    void awaitedLoadSaysWhetherThePageTookIt_data();
    void awaitedLoadSaysWhetherThePageTookIt();
    void actionReportsItsResult();
    void actionThatClosesThePageSkipsApply();
    void actionForAGonePageIsDropped();
    void throwingCallbackStaysInside();
    void resultOfGivesTheValueOrTheTextToShow_data();
    void resultOfGivesTheValueOrTheTextToShow();
    void resultWhileAliveIsEmptyOnceTheOwnerIsGone();
    void contextChangesAreTheObjectsThatDiffer();
    void contextClientActsForItsUser();
};

void TestPageTask::resultOfGivesTheValueOrTheTextToShow_data()
{
    QTest::addColumn<std::exception_ptr>("error"); // none: the task answers 7
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("expected"); // "ok 7" or the text
    // One error with two texts, used by two rows below, so the language alone decides which text
    // is expected.
    const auto bilingual = std::make_exception_ptr(ApiFileError(QStringLiteral("Disk full."), QStringLiteral("القرص ممتلئ.")));
    QTest::newRow("value") << std::exception_ptr() << false << QStringLiteral("ok 7");
    QTest::newRow("refusal, prefix removed")
        << std::make_exception_ptr(ApiException(QStringLiteral("Enrol first."))) << false << QStringLiteral("Enrol first.");
    QTest::newRow("English text in English") << bilingual << false << QStringLiteral("Disk full.");
    QTest::newRow("Arabic text in Arabic") << bilingual << true << QStringLiteral("القرص ممتلئ.");
    QTest::newRow("English only in Arabic")
        << std::make_exception_ptr(ApiException(QStringLiteral("Enrol first."))) << true << QStringLiteral("Enrol first.");
    QTest::newRow("not an API error")
        << std::make_exception_ptr(std::runtime_error("broken")) << false << QStringLiteral("broken");
}

void TestPageTask::resultOfGivesTheValueOrTheTextToShow()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, arabic);
    QFETCH(QString, expected);
    AppLocalizations::setCurrentLanguage(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    // Restores English even when a failed check returns early, so a row run in Arabic does not
    // affect the tests after it.
    const auto back = qScopeGuard([] { AppLocalizations::setCurrentLanguage(QStringLiteral("en")); });
    // Folds both outcomes into one string, so a single expected column serves value and failure: 7
    // becomes "ok 7", a failure becomes its text.
    const auto shown = [](const Result<int> &result) {
        return result.ok() ? QStringLiteral("ok ") + QString::number(result.value()) : result.error();
    };
    // A task, and a call, that answer or throw.
    const Result<int> awaited = testsupport::await(resultOf(error ? failAfter(5ms, error) : answerAfter(5ms, 7)));
    QCOMPARE(shown(awaited), expected);
    // The same outcome from a plain call: the function throws or returns directly, with no
    // coroutine and no wait, and must give the same text as the awaited task.
    const Result<int> called = resultOfCall([error]() -> int {
        if (error)
            std::rethrow_exception(error);
        return 7;
    });
    QCOMPARE(shown(called), expected);

    // A page's load, action and refresh show the same text for a failure.
    if (!error)
        return;
    Page page;
    track(&page, page.value, failAfter(5ms, error), [] {});
    QTRY_VERIFY(page.value.isFailed());
    QCOMPARE(page.value.error(), expected);
    QString actionError;
    trackAction(&page, page.save, failAfter(5ms, error), [&](const Result<int> &result) { actionError = result.error(); });
    QTRY_VERIFY(!page.save.isRunning());
    QCOMPARE(actionError, expected);
    // Starts with a figure already in hand, unlike the Loadable above. Its error is an optional,
    // so the expected text is wrapped before comparing.
    Refreshable<int> figures(1);
    track(&page, figures, failAfter(5ms, error), [] {});
    QTRY_VERIFY(!figures.isLoading());
    QCOMPARE(figures.error(), std::optional(expected));
}

void TestPageTask::resultWhileAliveIsEmptyOnceTheOwnerIsGone()
{
    Page alive;
    // Two layers: the optional is empty when the owner has gone, and the Result inside tells an
    // answer from a failure.
    const std::optional<Result<int>> kept = testsupport::await(resultWhileAlive(&alive, answerAfter(5ms, 7)));
    QVERIFY(kept && kept->ok());
    QCOMPARE(kept->value(), 7);

    // The owner goes while the task runs (a controller deleted with its page): the flow learns it
    // and touches nothing of it.
    auto gone = std::make_unique<Page>();
    // The owner goes at about 5 ms and the answer 8 is due at 40 ms, so the task is still running
    // when the page is deleted. The await below turns the event loop that fires this timer.
    QTimer::singleShot(5ms, [&gone] { gone.reset(); });
    const std::optional<Result<int>> dropped = testsupport::await(resultWhileAlive(gone.get(), answerAfter(40ms, 8)));
    QVERIFY(!gone);
    QVERIFY(!dropped);
}

void TestPageTask::loadGoesThroughLoadingToReady()
{
    Page page;
    QVERIFY(page.value.isIdle());
    track(&page, page.value, answerAfter(20ms, 7), page.apply());
    // Checked before any event loop turn, so track() itself must have set the loading state.
    QVERIFY(page.value.isLoading());
    QCOMPARE(page.applied, 1); // applied at once, so the page shows its placeholder
    QCOMPARE(page.value.valueIfReady(), nullptr);
    QTRY_VERIFY(page.value.isReady());
    QCOMPARE(page.value.value(), 7);
    // One call for the start and one for the answer.
    QCOMPARE(page.applied, 2);
    QCOMPARE(page.value.error(), QString());
}

void TestPageTask::failureKeepsTheDisplayText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("server refusal: first \"Exception: \" removed") << 0 << "Course not found.";
    QTest::newRow("transport error: its own text") << 1 << "Cannot connect to server.";
    QTest::newRow("any other failure: its text") << 2 << "disk full";
}

void TestPageTask::failureKeepsTheDisplayText()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    Page page;
    // The exception is built here from the row's number: 0 is an API refusal, 1 a transport error,
    // and 2 an ordinary runtime error.
    const std::exception_ptr error = kind == 0
        ? std::make_exception_ptr(ApiException(QStringLiteral("Course not found.")))
        : kind == 1 ? std::make_exception_ptr(ApiTransportError(
                          ApiTransportError::Kind::ConnectionRefused, QStringLiteral("Cannot connect to server.")))
                    : std::make_exception_ptr(std::runtime_error("disk full"));
    QCoro::Task<int> failing = failAfter(10ms, error);
    track(&page, page.value, std::move(failing), page.apply());
    QTRY_VERIFY(page.value.isFailed());
    QCOMPARE(page.value.error(), shown);
    QCOMPARE(page.applied, 2);
}

void TestPageTask::newerLoadWins()
{
    Page page;
    track(&page, page.value, answerAfter(150ms, 1), page.apply()); // slow, superseded
    track(&page, page.value, answerAfter(10ms, 2), page.apply());
    QTRY_VERIFY(page.value.isReady());
    QCOMPARE(page.value.value(), 2);
    QTest::qWait(250); // the first answer arrives and is dropped
    QCOMPARE(page.value.value(), 2);
    QCOMPARE(page.applied, 3); // two starts and one answer

    // The other way round: a slow newer load is not overtaken by a fast older one.
    track(&page, page.value, answerAfter(10ms, 3), page.apply());
    track(&page, page.value, answerAfter(80ms, 4), page.apply());
    // 40 ms lies between the two answers: 3 has come at about 10 ms and 4 is due at 80 ms. The
    // state must still be loading, so the older answer neither set a value nor ended the newer
    // load.
    QTest::qWait(40);
    QVERIFY(page.value.isLoading());
    QTRY_VERIFY(page.value.isReady());
    QCOMPARE(page.value.value(), 4);
}

void TestPageTask::resetStateDropsTheRunningLoad()
{
    Page page;
    track(&page, page.value, answerAfter(30ms, 5), page.apply());
    // The page lives on and the state keeps its address, so neither is enough to accept an answer.
    // The load has to be recognised as no longer the current one, or 5 would appear in the fresh
    // state.
    page.value = Loadable<int>(); // the page started over (another user)
    QTest::qWait(100);
    QVERIFY(page.value.isIdle());
    QCOMPARE(page.applied, 1);
}

void TestPageTask::answerForAGonePageIsDropped()
{
    auto page = std::make_unique<Page>();
    // Kept outside the page so that it can still be read after the page is deleted.
    int appliedAfterDeath = 0;
    track(page.get(), page->value, answerAfter(30ms, 9), [&appliedAfterDeath] { ++appliedAfterDeath; });
    QCOMPARE(appliedAfterDeath, 1);
    page.reset(); // the page closes while its request runs
    QTest::qWait(100);
    QCOMPARE(appliedAfterDeath, 1); // nothing touched the page's memory (the sanitizer run checks)
}

void TestPageTask::awaitedLoadSaysWhetherThePageTookIt_data()
{
    // The column "meanwhile" names what happens between start and answer, and "taken" is what the
    // awaited load should return. It says whether the page accepted the outcome, not whether the
    // request succeeded, so a failure with nothing in between gives true.
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("taken");
    QTest::newRow("answer") << false << "" << true;
    QTest::newRow("failure is taken too") << true << "" << true;
    QTest::newRow("state reset") << false << "reset" << false;
    QTest::newRow("newer load") << false << "reload" << false;
    QTest::newRow("page gone") << false << "close" << false;
}

void TestPageTask::awaitedLoadSaysWhetherThePageTookIt()
{
    QFETCH(bool, fails);
    QFETCH(QString, meanwhile);
    QFETCH(bool, taken);
    auto page = std::make_unique<Page>();
    // Still points at the old address after page.reset(), so in the "close" row neither the test
    // nor the callback may use it from then on.
    Page *const raw = page.get();
    auto task =
        fails ? failAfter(30ms, std::make_exception_ptr(std::runtime_error("Exception: down"))) : answerAfter(30ms, 3);
    // The load has started and applied once by the time this returns, so the step below happens
    // while it waits.
    auto loading = trackAwaited(raw, raw->value, std::move(task), [raw] { ++raw->applied; });
    if (meanwhile == "reset")
        page->value.reset();
    else if (meanwhile == "reload")
        track(raw, raw->value, answerAfter(500ms, 4), raw->apply());
    else if (meanwhile == "close")
        page.reset();
    // Ends with the first load's own answer, at about 30 ms. In the "reload" row the newer load,
    // due at 500 ms, is still running then.
    QCOMPARE(testsupport::await(std::move(loading)), taken);
    if (!page)
        return; // nothing touched the page's memory (the sanitizer run checks)
    QCOMPARE(page->value.isReady(), taken && !fails);
    QCOMPARE(page->value.isFailed(), taken && fails);
    // A taken load applies at its start and at its end, giving 2. With "reload" the 2 are two
    // starts, as the newer answer has not come yet; with "reset" only the one start counts.
    QCOMPARE(page->applied, taken ? 2 : meanwhile == "reload" ? 2 : 1);
    if (meanwhile == "reload") // the newer load ends before the test does (nothing left running at exit)
        QTRY_VERIFY_WITH_TIMEOUT(!page->value.isLoading(), 10000);
}

void TestPageTask::actionReportsItsResult()
{
    Page page;
    std::optional<Result<void>> result;
    // With no value to carry, Result<void> tells only success or failure. The last argument is
    // optional: here it applies at the start and the end, and the failing action below goes
    // without it.
    trackAction<void>(
        &page, page.save, finishAfter(20ms), [&result](const Result<void> &r) { result = r; }, page.apply());
    QVERIFY(page.save.isRunning());
    QCOMPARE(page.applied, 1);
    QTRY_VERIFY(result.has_value());
    QVERIFY(result->ok());
    QVERIFY(!page.save.isRunning());
    QCOMPARE(page.applied, 2);

    std::optional<Result<int>> failed;
    trackAction(&page, page.save,
        failAfter(10ms, std::make_exception_ptr(ApiException(QStringLiteral("Payout refused.")))),
        [&failed](const Result<int> &r) { failed = r; });
    QTRY_VERIFY(failed.has_value());
    QVERIFY(!failed->ok());
    QCOMPARE(failed->error(), QStringLiteral("Payout refused."));
}

void TestPageTask::actionThatClosesThePageSkipsApply()
{
    // Made with new because the result callback deletes it. The QPointer turns null at that
    // moment, which gives the test something to wait for.
    auto *page = new Page;
    QPointer<QObject> alive(page);
    int appliedAfter = 0;
    // The result callback runs before the closing apply. Once it has deleted the page, the helper
    // must look again whether the page lives before it touches the state or applies.
    trackAction(
        page, page->save, answerAfter(10ms, 1), [page](const Result<int> &) { delete page; },
        [&appliedAfter] { ++appliedAfter; });
    QTRY_VERIFY(!alive);
    QTest::qWait(20);
    QCOMPARE(appliedAfter, 1); // only the start
}

void TestPageTask::actionForAGonePageIsDropped()
{
    auto page = std::make_unique<Page>();
    // Outlives the page and the wait, so a late call to the callback would show here.
    bool called = false;
    trackAction(page.get(), page->save, answerAfter(30ms, 1), [&called](const Result<int> &) { called = true; });
    page.reset();
    QTest::qWait(100);
    QVERIFY(!called);
}

void TestPageTask::throwingCallbackStaysInside()
{
    Page page;
    // track() applies at once, so this throws during the call below as well as when the answer
    // comes. Neither may escape: the first would end the test here, the second would surface in
    // the event loop.
    track(&page, page.value, answerAfter(10ms, 1), [] { throw std::logic_error("page bug"); });
    QTRY_VERIFY(page.value.isReady()); // the event loop lives on
}

void TestPageTask::contextChangesAreTheObjectsThatDiffer()
{
    PageContext before;
    before.user = std::make_shared<const UserModel>();
    PageContext same = before;
    // The copy shares the same user object, so there is nothing to report.
    QVERIFY(!before.changesTo(same).any());

    // Another account acting (another id, token or role; signed out) is another user: pages
    // reload. The same account's record read again (a confirmed restore, a new wallet balance
    // after a payment) is only a new profile: pages show it and reload nothing.
    const UserModel ada = UserModel::fromJson(
        Json{{"id", "7"}, {"name", "Ada"}, {"role", "student"}, {"wallet_balance", 250.0}}).copyWith(QStringLiteral("t1"));
    before.user = std::make_shared<const UserModel>(ada);
    PageContext next = before;
    // Equal content in a separate object: the account is the same, so user stays unset, yet the
    // new object alone counts as a new profile.
    next.user = std::make_shared<const UserModel>(ada);
    QVERIFY(!before.changesTo(next).user);
    QVERIFY(before.changesTo(next).profile);
    next.user = std::make_shared<const UserModel>(UserModel::fromJson(
        Json{{"id", "7"}, {"name", "Ada"}, {"role", "student"}, {"wallet_balance", 180.7}}).copyWith(QStringLiteral("t1")));
    QVERIFY(!before.changesTo(next).user);
    QVERIFY(before.changesTo(next).profile);
    // Three other accounts, differing from ada in token, in role and in id. Each must set user and
    // leave profile unset, so a page never gets both for one change.
    for (const UserModel &other : {ada.copyWith(QStringLiteral("t2")),
             UserModel::fromJson(Json{{"id", "7"}, {"name", "Ada"}, {"role", "instructor"}}).copyWith(QStringLiteral("t1")),
             UserModel::fromJson(Json{{"id", "8"}, {"name", "Ada"}, {"role", "student"}}).copyWith(QStringLiteral("t1"))}) {
        next.user = std::make_shared<const UserModel>(other);
        QVERIFY(before.changesTo(next).user);
        QVERIFY(!before.changesTo(next).profile);
    }
    // Starts from the original again, since next still holds the last account of the loop.
    next = before;
    next.user.reset(); // signed out
    QVERIFY(before.changesTo(next).user);

    next = before;
    // An empty list still differs from having no list, so courses is reported.
    next.courses = std::make_shared<const CourseList>();
    next.search = QStringLiteral("light");
    next.refreshCounter = 1;
    next.tab = 2;
    const PageContext::Changes changes = before.changesTo(next);
    QVERIFY(!changes.user && !changes.profile);
    QVERIFY(changes.courses && changes.search && changes.refresh && changes.tab);
}

void TestPageTask::contextClientActsForItsUser()
{
    testsupport::ApiTestFixture fx;
    fx.start();
    ApiService::setSessionToken(QStringLiteral("session"));
    fx.server->on("GET", "/api/student/wallet").reply(200, Json::object());
    PageContext context;
    context.user = testsupport::userWithToken(QStringLiteral("ada"));
    // The context's user has a token of its own, which must win over the session token set above.
    testsupport::await(context.makeClient()->getWallet());
    QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer ada"));
    context.user.reset(); // a guest's page acts for the session
    testsupport::await(context.makeClient()->getWallet());
    // With no user in the context, a client made from it falls back to the session token. The
    // client is made anew for this call, after the user was cleared.
    QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer session"));
    fx.stop();
}

ORVANA_TEST(TestPageTask)
#include "tst_page_task.moc"
