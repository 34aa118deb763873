// The app's start-up and its side of the engine boundary: the start-up order (the server address
// settled before the first request, which carries no token), the engine's view, first frame,
// menus and message delivery.

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "core/services/channel_messenger.h"
#include "core/services/first_frame_gate.h"
#include "core/services/system_menu_service.h"
#include "data/models/json_read.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/api_timeouts.h"
#include "main/app_engine_impl.h"
#include "main/app_main.h"
#include "main/engine_view.h"
#include "main/app_root_state.h"
#include "presentation/pages/first_frame_build.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "support/api_test_fixture.h"
#include "support/test_main.h"

#include <QApplication>
#include <QCoroTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

using testsupport::await;

namespace {

const std::string menuChannel = "com.vqgroup.player/system_menu";

// A step that takes a while, recording its start and its end.
QCoro::Task<void> slowStep(QStringList *log)
{
    // The entries before and after the wait bracket a 50 ms timer. A caller that does not wait for
    // this task gets control back between them, so whatever it logs too early lands between the
    // two lines.
    log->append(QStringLiteral("base address started"));
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(50);
    co_await timer;
    log->append(QStringLiteral("base address settled"));
}

// The steps keep the raw pointer, so the list must outlive the start-up that runs them, also one
// that is still suspended in slowStep(). engineGoneBeforeTheStartUpEnds() depends on this.
AppMainSteps recordingSteps(QStringList *log)
{
    AppMainSteps steps;
    steps.initializeBinding = [log] { log->append(QStringLiteral("binding")); };
    steps.initializeBaseAddress = [log] { return slowStep(log); };
    steps.registerVideoComponent = [log] { log->append(QStringLiteral("video")); };
    steps.initializeSystemMenu = [log] { log->append(QStringLiteral("system menu")); };
    steps.initializeFileDrop = [log] { log->append(QStringLiteral("file drop")); };
    return steps;
}

QWidget *plainGate(RootGateContext, QWidget *parent)
{
    return new QLabel(QStringLiteral("gate"), parent);
}

} // namespace

// Covers two ways into the start-up: appMain() called directly, with a callback that receives the
// finished root, and AppEngineImpl, which puts the root into its own view. The API overrides, the
// message handlers and the current language belong to the process, so a test that changes them can
// affect the next one unless they are put back.
class TestAppMain : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startupOrder();
    void failingStepIsReportedAndNoRootIsMade_data();
    void failingStepIsReportedAndNoRootIsMade();
    void baseAddressIsSettledBeforeTheFirstRequest();

    void engineShowsTheRootAndReportsTheFirstFrame();
    void workWaitsForTheFirstFrame_data();
    void workWaitsForTheFirstFrame();
    void engineDeliversMessagesInOrderFromTheEventLoop();
    void engineDropsMessagesAfterItIsGone();
    void engineGoneBeforeTheStartUpEnds();
    void engineDeclaresTheAppMenus();
    void languageCommandThroughTheEngine();

private:
    // The preference store is shared with the test, which can then read what the app stored, while
    // each call makes a new, empty secret store, so these roots start with no stored token. init()
    // must have run first, as it makes m_preferences.
    AppRoot::Services services(RootGateFactory gate = &plainGate)
    {
        return {m_preferences, std::make_shared<MemorySecretStore>(), std::move(gate)};
    }

    testsupport::ApiTestFixture m_api;
    std::shared_ptr<MemoryPreferenceStore> m_preferences;
    QStringList m_steps; // steps of engines whose order no test reads
};

void TestAppMain::init()
{
    m_api.start();
    m_preferences = std::make_shared<MemoryPreferenceStore>();
    m_steps.clear();
}

void TestAppMain::cleanup()
{
    // An empty optional takes the override away. Left in place, the next start-up would look into
    // a folder that is already deleted and probe a server that is stopped.
    ApiConstants::setSidecarFoldersForTesting(std::nullopt);
    ApiConstants::setLoopbackProbeUrlForTesting(std::nullopt);
    SystemMenuService::onLanguageSelected = {};
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    m_api.stop();
}

void TestAppMain::startupOrder()
{
    QStringList log;
    RunApp runApp = [&log](std::unique_ptr<AppRoot> root) {
        log.append(QStringLiteral("root"));
        QVERIFY(root);
    };
    auto starting = appMain(recordingSteps(&log), services(), runApp);
    await(std::move(starting));
    // The two base address entries stand side by side although 50 ms pass between them. A start-up
    // that went on without waiting would log "video" before "base address settled".
    QCOMPARE(log,
        QStringList(
            {"binding", "base address started", "base address settled", "video", "system menu", "file drop", "root"}));
}

void TestAppMain::failingStepIsReportedAndNoRootIsMade_data()
{
    QTest::addColumn<QString>("failing"); // the step that throws
    QTest::addColumn<QString>("reason");
    // The rows throw at the first step, after the suspended wait of the second, and at the last
    // step before the root is made, so failures before and after a wait are both covered.
    QTest::newRow("binding") << "binding" << "The fonts are missing.";
    QTest::newRow("base address, after its wait") << "base address" << "The configuration file is unreadable.";
    QTest::newRow("file drop") << "file drop" << "The channel is taken.";
}

void TestAppMain::failingStepIsReportedAndNoRootIsMade()
{
    QFETCH(QString, failing);
    QFETCH(QString, reason);
    QStringList log;
    AppMainSteps steps = recordingSteps(&log);
    // Fits the steps that return nothing. The base-address step has to return a task, so its
    // failure is written as a coroutine below. The text is captured by value, which keeps it valid
    // wherever the steps are copied.
    const auto fail = [reason] { throw std::runtime_error(reason.toStdString()); };
    if (failing == "binding")
        steps.initializeBinding = fail;
    else if (failing == "file drop")
        steps.initializeFileDrop = fail;
    else
        steps.initializeBaseAddress = [&log, reason]() -> QCoro::Task<void> {
            // This lambda is a coroutine, and its captures live in the closure, not in the
            // coroutine frame. The closure must stay alive while the step is suspended, or log and
            // reason would dangle.
            auto waiting = slowStep(&log);
            co_await std::move(waiting);
            throw std::runtime_error(reason.toStdString());
        };
    bool rootMade = false;
    QStringList reported;
    auto starting = appMain(
        steps, services(), [&](std::unique_ptr<AppRoot>) { rootMade = true; }, {},
        [&](const QString &text) { reported << text; });
    await(std::move(starting));
    QCOMPARE(reported, QStringList{reason});
    QVERIFY(!rootMade);
}

void TestAppMain::baseAddressIsSettledBeforeTheFirstRequest()
{
    // The configuration file names a tunnel, so the start-up first probes the loopback server; the
    // probe answers late. Until the probe ends, the base address is the tunnel's.
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("server_config.json")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(R"({"api_base_url": "https://orvana-offline.trycloudflare.com"})");
    config.close();
    ApiConstants::resetForTesting();
    // The store, the folder and the probe address are set before appMain() runs, since its
    // base-address step works from them. The probe is pointed at the test server, which makes the
    // server's address the one that should win.
    ApiConstants::setPreferenceStore(m_preferences);
    ApiConstants::setSidecarFoldersForTesting(QStringList{folder.path()});
    ApiConstants::setLoopbackProbeUrlForTesting(m_api.server->baseUrl());
    m_api.server->on("GET", "/up").reply(200, Json::object()).delay(300);
    ApiTimeouts::setScale(10.0); // the probe's own limits stay far above the delay on a loaded machine
    m_api.server->on("GET", "/api/courses").reply(200, Json::array());
    m_api.server->on("GET", "/api/user").reply(401, Json{{"message", "expired"}});

    // A session is stored: its restore must not put its token on the first course-list request.
    auto secrets = std::make_shared<MemorySecretStore>();
    secrets->setEntry(AuthViewModel::tokenEntryName, QStringLiteral("stored-token"));

    // Like the gate: start loading the course list, then read the session holder in the first build.
    std::shared_ptr<ApiService> api = std::make_shared<ApiService>();
    QString addressAtFirstRequest;
    RootGateFactory gate = [&](RootGateContext context, QWidget *parent) -> QWidget * {
        addressAtFirstRequest = ApiConstants::defaultBaseUrl();
        auto loading = api->getEnrolledCourses();
        Q_UNUSED(loading);
        // The first read creates the holder, which starts restoring the stored session. Reading it
        // before the course list was requested could let the token get onto that request.
        context.sessionHolder();
        return new QLabel(QStringLiteral("gate"), parent);
    };
    std::unique_ptr<AppRoot> root;
    RunApp runApp = [&root](std::unique_ptr<AppRoot> r) { root = std::move(r); };
    auto starting = appMain(AppMainSteps::standard(), {m_preferences, secrets, gate}, runApp);
    await(std::move(starting));
    QVERIFY(root);

    // Had the gate been built during the 300 ms of the probe, the tunnel's address from the file
    // would stand here.
    QCOMPARE(addressAtFirstRequest, m_api.server->baseUrl());
    QVERIFY(m_api.server->waitForRequests(3));
    // The probe ended before anything else went out; the two requests after it travel side by side.
    QCOMPARE(m_api.server->requests().at(0).path, QStringLiteral("/up"));
    const QList<testsupport::RecordedRequest> courses = m_api.server->requestsTo("GET", "/api/courses");
    QCOMPARE(courses.size(), 1);
    QVERIFY(!courses.front().hasHeader("Authorization"));
    const QList<testsupport::RecordedRequest> session = m_api.server->requestsTo("GET", "/api/user");
    QCOMPARE(session.size(), 1);
    QCOMPARE(session.front().header("Authorization"), QByteArray("Bearer stored-token"));
}

void TestAppMain::engineShowsTheRootAndReportsTheFirstFrame()
{
    QStringList log;
    AppEngineImpl engine({"data", "", {"--flag"}}, recordingSteps(&log), services());
    QCOMPARE(engine.project().entrypointArguments, std::vector<std::string>{"--flag"});
    QWidget *view = engine.createView(640, 400);
    QVERIFY(view);
    QVERIFY(!engine.createView(640, 400)); // one view per engine
    QCOMPARE(view->size(), QSize(640, 400));

    int frames = 0;
    bool rootPresentAtFrame = false;
    engine.runAfterNextFrame([&] {
        ++frames;
        rootPresentAtFrame = engine.root() != nullptr;
    });
    engine.scheduleFrame(); // asked for before the app has a root: the frame waits for it
    QTest::qWait(20);
    QCOMPARE(frames, 0);

    engine.run();
    engine.run(); // once only
    QTRY_COMPARE(frames, 1);
    QVERIFY(rootPresentAtFrame);
    QCOMPARE(engine.root()->parentWidget(), view);
    QCOMPARE(log.count(QStringLiteral("root")), 0); // the engine's own hand-over
    QCOMPARE(log.count(QStringLiteral("binding")), 1);

    // A callback runs once; a later frame needs a new one.
    engine.scheduleFrame();
    QTRY_COMPARE(engine.view()->framesPainted(), 2);
    QCOMPARE(frames, 1);
}

void TestAppMain::workWaitsForTheFirstFrame_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("on screen: after its first paint") << true;
    QTest::newRow("no window shows the view: after the first frame") << false;
}

void TestAppMain::workWaitsForTheFirstFrame()
{
    QFETCH(bool, shown);
    // The gate builds a part of its page after the first frame, and the page sends a request.
    m_api.server->on("GET", "/api/courses").reply(200, Json::array());
    QStringList order;
    auto api = std::make_shared<ApiService>();
    RootGateFactory gate = [&order, api](RootGateContext, QWidget *parent) -> QWidget * {
        auto *page = new QLabel(QStringLiteral("gate"), parent);
        buildAfterFirstFrame(page, [&order] { order << QStringLiteral("built"); });
        auto loading = api->getEnrolledCourses();
        Q_UNUSED(loading);
        return page;
    };
    AppEngineImpl engine({}, AppMainSteps{}, services(gate));
    EngineView *view = static_cast<EngineView *>(engine.createView(320, 200));
    int requestsAtFrame = -1;
    engine.runAfterNextFrame([&] {
        order << QStringLiteral("frame");
        requestsAtFrame = int(m_api.server->requests().size());
    });
    // A widget that is not shown gets no paint event, so the second row must reach its first frame
    // without one. Both rows expect the same order.
    if (shown)
        view->show();
    engine.run();
    QTRY_COMPARE(order, (QStringList{"frame", "built"}));
    // The gate asked for the course list while it was built, yet nothing had reached the server by
    // the frame: the request was held back until then.
    QCOMPARE(requestsAtFrame, 0);
    QVERIFY(m_api.server->waitForRequests(1)); // it went out afterwards
    // This instance is shared by the process. Once it is open, buildAfterFirstFrame() runs the
    // work inside the call, which the check right after the call below relies on.
    QVERIFY(FirstFrameGate::instance().isOpen());

    // A page made later builds at once.
    QLabel later;
    buildAfterFirstFrame(&later, [&order] { order << QStringLiteral("later"); });
    QCOMPARE(order.last(), QStringLiteral("later"));
}

void TestAppMain::engineDeliversMessagesInOrderFromTheEventLoop()
{
    AppEngineImpl engine({}, recordingSteps(&m_steps), services());
    QStringList seen;
    ChannelMessenger::instance().setMethodCallHandler(
        "test/channel", [&](const engine::MethodCall &call) { seen << QString::fromStdString(call.method); });
    QList<bool> replies;
    for (const char *method : {"first", "second", "third"}) {
        engine.sendMessage("test/channel", *engine::encodeMethodCall({method, {}}),
            [&](const engine::Bytes &reply) { replies << engine::isEmptySuccess(reply); });
    }
    // This byte never reaches the handler as a call, but its sender is answered as well: four
    // replies against three names in seen.
    engine.sendMessage("test/channel", engine::Bytes{0xFF},
        [&](const engine::Bytes &reply) { replies << engine::isEmptySuccess(reply); });
    QVERIFY(seen.isEmpty()); // never inside the sender's call
    QTRY_COMPARE(replies.size(), 4);
    QCOMPARE(seen, QStringList({"first", "second", "third"}));
    QCOMPARE(replies, QList<bool>({true, true, true, true}));
    // The handler refers to this test's local list, so it is taken out before the list goes.
    ChannelMessenger::instance().setMethodCallHandler("test/channel", {});
}

void TestAppMain::engineDropsMessagesAfterItIsGone()
{
    QStringList seen;
    ChannelMessenger::instance().setMethodCallHandler(
        "test/channel", [&](const engine::MethodCall &call) { seen << QString::fromStdString(call.method); });
    {
        AppEngineImpl engine({}, recordingSteps(&m_steps), services());
        // Still queued when the block ends, as messages are delivered from the event loop and it
        // has not run since the call.
        engine.sendMessage("test/channel", *engine::encodeMethodCall({"late", {}}));
    }
    // The handler is still registered during this wait, so an empty list means that the message
    // was dropped with the engine and not that nobody listened.
    QTest::qWait(20);
    QVERIFY(seen.isEmpty());
    ChannelMessenger::instance().setMethodCallHandler("test/channel", {});
}

void TestAppMain::engineGoneBeforeTheStartUpEnds()
{
    QStringList log;
    // Turns null when the view is deleted, which shows that the engine took its view along.
    QPointer<QWidget> view;
    {
        AppEngineImpl engine({}, recordingSteps(&log), services());
        view = engine.createView(100, 100);
        engine.run(); // waits in the slow base-address step
    }
    QVERIFY(view.isNull());
    // The start-up runs on without its engine: the steps after the wait still write to log, which
    // is why log is declared outside the block.
    QTRY_VERIFY(log.contains(QStringLiteral("file drop")));
    QTest::qWait(20); // the root made at the end is dropped with nothing to show it
}

void TestAppMain::engineDeclaresTheAppMenus()
{
    QStringList log;
    AppEngineImpl engine({}, recordingSteps(&log), services());
    QList<QList<QMenu *>> declared;
    engine.setPlatformMenuHandler([&](const QList<QMenu *> &menus) { declared << menus; });
    engine.createView(100, 100);
    engine.run();
    QTRY_COMPARE(declared.size(), 1);
    QCOMPARE(declared.front(), engine.root()->menus());
    QCOMPARE(declared.front().size(), 3);
    // A handler set later gets the menus at once.
    QList<QMenu *> later;
    engine.setPlatformMenuHandler([&](const QList<QMenu *> &menus) { later = menus; });
    QCOMPARE(later, engine.root()->menus());
}

void TestAppMain::languageCommandThroughTheEngine()
{
    // The recording steps only log the system-menu step, so the service that handles the menu
    // channel is started by hand.
    SystemMenuService::initialize();
    AppEngineImpl engine({}, recordingSteps(&m_steps), services());
    engine.createView(100, 100);
    engine.run();
    // The command takes effect through the hook that the root sets, so it is sent only once there
    // is a root.
    QTRY_VERIFY(engine.root());
    engine.sendMessage(menuChannel, *engine::encodeMethodCall({"setLanguage", engine::ChannelMap{{"code", "ar"}}}));
    QTRY_COMPARE(engine.root()->state().locale(), QStringLiteral("ar"));
    QCOMPARE(m_preferences->readString(QStringLiteral("vq_app_locale")), std::optional<QString>("ar"));
}

ORVANA_TEST(TestAppMain)
#include "tst_app_main.moc"
