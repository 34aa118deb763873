// The host's main window on Qt over the real app engine: the native menu and its command ids,
// messages on the two channels (read back at the app's end of the boundary), dropped files, the
// first-frame show, the app's menus beside the host's, and the program's run ending with code 0
// when the window is closed.

#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "core/services/channel_messenger.h"
#include "main/app_engine_impl.h"
#include "platform/qt/qt_host_platform.h"
#include "platform/qt/qt_host_style.h"
#include "platform/qt/qt_main_window.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <memory>
#include <stdexcept>

Q_DECLARE_METATYPE(engine::ChannelValue)

namespace {

const std::string menuChannel = "com.vqgroup.player/system_menu";
const std::string dropChannel = "com.vqgroup.player/file_drop";

struct Received {
    std::string channel;
    engine::MethodCall call;
};

// An app engine with in-memory stores and a quick start-up (no server address to settle, the
// test's own receivers on the channels).
QtMainWindow::EngineFactory testEngines()
{
    return [](engine::EngineProject project) -> std::unique_ptr<engine::AppEngine> {
        AppMainSteps steps;
        AppRoot::Services services{std::make_shared<MemoryPreferenceStore>(), std::make_shared<MemorySecretStore>(),
            [](RootGateContext, QWidget *parent) { return new QLabel(QStringLiteral("gate"), parent); }};
        return std::make_unique<AppEngineImpl>(std::move(project), steps, services);
    };
}

QStringList menuTitles(QMenuBar *bar)
{
    QStringList titles;
    for (QAction *action : bar->actions())
        titles << action->text();
    return titles;
}

bool dragEntered(QWindow *window, QMimeData *mime)
{
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(window, &enter);
    return enter.isAccepted();
}

void drop(QWindow *window, QMimeData *mime)
{
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

class TestHostWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First: it checks what the process has loaded so far.
    void menuBarNeedsNoImagePlugins();
    void createShowsMaximisedAfterTheFirstFrame();
    void nativeMenu();
    void menuCommandsBecomeMessages_data();
    void menuCommandsBecomeMessages();
    void withoutChannels();
    void droppedFiles();
    void exitReleasesTheEngine();
    void programEndsWithCodeZeroWhenTheWindowCloses();
    void programEndsWithCodeTwoWhenTheStartUpFails();
    void programEndsWithCodeOneWhenTheViewCannotBeMade();

private:
    std::unique_ptr<QtMainWindow> createWindow();
    QList<Received> m_received;
};

void TestHostWindow::init()
{
    m_received.clear();
    for (const std::string &channel : {menuChannel, dropChannel}) {
        ChannelMessenger::instance().setMethodCallHandler(channel, [this, channel](const engine::MethodCall &call) {
            m_received.append({channel, call});
        });
    }
}

void TestHostWindow::cleanup()
{
    testsupport::deleteTopLevelWidgets<QMessageBox>();
    ChannelMessenger::instance().setMethodCallHandler(menuChannel, {});
    ChannelMessenger::instance().setMethodCallHandler(dropChannel, {});
}

std::unique_ptr<QtMainWindow> TestHostWindow::createWindow()
{
    auto window = std::make_unique<QtMainWindow>(engine::EngineProject{}, testEngines());
    QSignalSpy shown(window.get(), &QtMainWindow::shownAfterFirstFrame);
    if (!window->Create(u"Orvana", {30, 20, 900, 700}))
        return nullptr;
    if (!shown.wait(10000))
        return nullptr;
    return window;
}

void TestHostWindow::menuBarNeedsNoImagePlugins()
{
    QTemporaryDir folder;
    QtHostPlatform platform(testEngines(), folder.path());
    QVERIFY(qobject_cast<QtHostStyle *>(QApplication::style()));
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QMainWindow window;
        window.setLayoutDirection(direction);
        window.menuBar()->addMenu(QStringLiteral("File"));
        const QIcon arrows =
            window.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &window);
        const QImage picture = arrows.pixmap(QSize(16, 16)).toImage();
        QCOMPARE(picture.size(), QSize(16, 16));
        int inked = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                inked += qAlpha(picture.pixel(x, y)) > 100;
        QVERIFY2(inked > 10, qPrintable(QString::number(inked)));
        // Pointing along the bar: more ink on the side the arrows point to.
        int right = 0;
        for (int y = 0; y < 16; ++y)
            right += qAlpha(picture.pixel(direction == Qt::LeftToRight ? 11 : 4, y)) > 100;
        QVERIFY(right > 0);
    }
#ifdef Q_OS_LINUX
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY2(!maps.readAll().contains("/imageformats/"), "the menu bar loaded the image format plugins");
#endif
    // Any other picture comes from Fusion.
    QVERIFY(!QApplication::style()->standardIcon(QStyle::SP_DialogOkButton).isNull());
}

void TestHostWindow::createShowsMaximisedAfterTheFirstFrame()
{
    QtMainWindow window(engine::EngineProject{}, testEngines());
    QSignalSpy shown(&window, &QtMainWindow::shownAfterFirstFrame);
    QVERIFY(window.Create(u"Orvana", {30, 20, 900, 700}));
    QCOMPARE(window.windowTitle(), QStringLiteral("Orvana"));
    QCOMPARE(window.geometry(), QRect(30, 20, 900, 700)); // the normal placement
    QVERIFY(!window.isVisible());                         // hidden until the app has painted
    QVERIFY(window.channelsOpen());
    QVERIFY(shown.wait(10000));
    QVERIFY(window.isVisible());
    QVERIFY(window.isMaximized());
    QVERIFY(window.centralWidget());
    QCOMPARE(window.centralWidget()->objectName(), QStringLiteral("engine_view"));
}

void TestHostWindow::nativeMenu()
{
    const auto window = createWindow();
    QVERIFY(window);
    // The host's menus only: the app's own, declared once its root is up, lead to the same dialogs
    // and would show every menu twice.
    QCoreApplication::processEvents(); // the first frame is drawn: the root has declared its menus
    QCOMPARE(menuTitles(window->menuBar()), QStringList({"&File", "&Settings", "&Help"}));
    QCOMPARE(window->menuAction(1001)->text(), QStringLiteral("E&xit\tAlt+F4"));
    QCOMPARE(window->menuAction(1004)->text(), QStringLiteral("&Preferences...\tCtrl+,"));
    QCOMPARE(window->menuAction(1002)->text(), QStringLiteral("Check for &Updates..."));
    QCOMPARE(window->menuAction(1003)->text(), QStringLiteral("&About VE Darovudo"));
    QAction *english = window->menuAction(1100);
    QAction *arabic = window->menuAction(1101);
    QCOMPARE(english->text(), QStringLiteral("&English\t(ENG)"));
    QCOMPARE(arabic->text(), QStringLiteral("العربية\t(AR)"));
    QVERIFY(english->isCheckable() && english->isChecked());
    QVERIFY(arabic->isCheckable() && !arabic->isChecked());
    // The hints are text only: no shortcut is registered.
    QVERIFY(window->menuAction(1001)->shortcut().isEmpty());
    QVERIFY(window->menuAction(1004)->shortcut().isEmpty());
}

void TestHostWindow::menuCommandsBecomeMessages_data()
{
    QTest::addColumn<int>("commandId");
    QTest::addColumn<QString>("method");
    QTest::addColumn<engine::ChannelValue>("argument");
    QTest::addColumn<int>("checkedLanguage");

    QTest::newRow("updates") << 1002 << "checkForUpdates" << engine::ChannelValue() << 1100;
    QTest::newRow("about") << 1003 << "showAbout" << engine::ChannelValue() << 1100;
    QTest::newRow("preferences") << 1004 << "openSettings" << engine::ChannelValue() << 1100;
    QTest::newRow("arabic") << 1101 << "setLanguage" << engine::ChannelValue(engine::ChannelMap{{"code", "ar"}})
                            << 1101;
    QTest::newRow("english") << 1100 << "setLanguage" << engine::ChannelValue(engine::ChannelMap{{"code", "en"}})
                             << 1100;
}

void TestHostWindow::menuCommandsBecomeMessages()
{
    QFETCH(int, commandId);
    QFETCH(QString, method);
    QFETCH(engine::ChannelValue, argument);
    QFETCH(int, checkedLanguage);
    const auto window = createWindow();
    QVERIFY(window);

    window->menuAction(commandId)->trigger();
    QTRY_COMPARE(m_received.size(), 1);
    QCOMPARE(m_received.front().channel, menuChannel);
    QCOMPARE(QString::fromStdString(m_received.front().call.method), method);
    QVERIFY(m_received.front().call.argument == argument);
    QVERIFY(window->menuAction(checkedLanguage)->isChecked());
    QCOMPARE(window->menuAction(1100)->isChecked(), checkedLanguage == 1100);
    QCOMPARE(window->menuAction(1101)->isChecked(), checkedLanguage == 1101);

    // The same command again sends the same message again.
    window->menuAction(commandId)->trigger();
    QTRY_COMPARE(m_received.size(), 2);
    QVERIFY(m_received.back().call == m_received.front().call);
}

void TestHostWindow::withoutChannels()
{
    const auto window = createWindow();
    QVERIFY(window);
    window->close(); // releases the channels and the engine; the object stays
    QVERIFY(!window->channelsOpen());
    QVERIFY(!window->engine());

    // The language mark moves even though nothing can be sent.
    window->menuAction(1101)->trigger();
    QVERIFY(window->menuAction(1101)->isChecked());
    QVERIFY(!window->menuAction(1100)->isChecked());
    window->menuAction(1004)->trigger();

    const auto messageBox = [&]() -> QMessageBox * {
        const QList<QMessageBox *> boxes = window->findChildren<QMessageBox *>();
        return boxes.isEmpty() ? nullptr : boxes.last();
    };
    QVERIFY(!messageBox()); // preferences: nothing at all
    window->menuAction(1002)->trigger();
    QVERIFY(messageBox());
    QCOMPARE(messageBox()->windowTitle(), QStringLiteral("Check for Updates"));
    QCOMPARE(messageBox()->text(),
        QStringLiteral("VE Darovudo is up to date.\nVersion 1.0.0 is the latest production release."));
    delete messageBox();
    window->menuAction(1003)->trigger();
    QVERIFY(messageBox());
    QCOMPARE(messageBox()->windowTitle(), QStringLiteral("About VE Darovudo"));
    QVERIFY(messageBox()->text().contains(QStringLiteral("1.0.0")));

    QTest::qWait(20);
    QVERIFY(m_received.isEmpty());
}

void TestHostWindow::droppedFiles()
{
    const auto window = createWindow();
    QVERIFY(window);
    QWindow *native = window->windowHandle();

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/sam/Course/intro lesson.mp4")),
        QUrl(QStringLiteral("https://example.com/not-a-file")),
        QUrl::fromLocalFile(QStringLiteral("/home/sam/Course/ملف")),
        QUrl::fromLocalFile(QStringLiteral("/home/sam/Folder")),
        QUrl::fromLocalFile(QStringLiteral("/home/sam/ blank at both ends.mp4 ")),
        QUrl::fromEncoded("file:///home/sam/latin1-caf%E9.mp4")});
    QVERIFY(dragEntered(native, &files));
    drop(native, &files);
    QTRY_COMPARE(m_received.size(), 1);
    QCOMPARE(m_received.front().channel, dropChannel);
    QCOMPARE(QString::fromStdString(m_received.front().call.method), QStringLiteral("onFilesDropped"));
    QVERIFY(m_received.front().call.argument ==
        engine::ChannelValue(engine::ChannelList{"/home/sam/Course/intro lesson.mp4",
            QStringLiteral("/home/sam/Course/ملف").toStdString(), "/home/sam/Folder",
            "/home/sam/ blank at both ends.mp4 "}));
    // (The name that is not UTF-8 is left out: no text on the channel names that file.)

    // Text, or addresses that are not local files, are left to the app's widgets (none takes them
    // here, so the drag is refused and no drop follows).
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QVERIFY(!dragEntered(native, &text));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.com/a.mp4"))});
    QVERIFY(!dragEntered(native, &remote));

    // After the window has let go of its channels, it takes no drops.
    window->close();
    QVERIFY(!dragEntered(native, &files));
    QTest::qWait(20);
    QCOMPARE(m_received.size(), 1);
}

void TestHostWindow::exitReleasesTheEngine()
{
    const auto window = createWindow();
    QVERIFY(window);
    QPointer<QWidget> view = window->centralWidget();
    window->menuAction(1001)->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(!window->engine());
    QVERIFY(view.isNull());
    QVERIFY(!window->channelsOpen());
}

void TestHostWindow::programEndsWithCodeZeroWhenTheWindowCloses()
{
    QTemporaryDir folder;
    QtHostPlatform platform(testEngines(), folder.path());
    // Once the window is up, the user closes it.
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        if (platform.window() && platform.window()->isVisible())
            platform.window()->close();
    });
    closer.start();
    QCOMPARE(host::runHost(platform), 0);
    // The lock was given back.
    QtSingleInstance next(folder.path());
    QCOMPARE(next.acquire({}), host::SingleInstanceState::Acquired);
}

void TestHostWindow::programEndsWithCodeTwoWhenTheStartUpFails()
{
    QTemporaryDir folder;
    const auto failingEngines = [](engine::EngineProject project) -> std::unique_ptr<engine::AppEngine> {
        AppMainSteps steps;
        steps.initializeFileDrop = [] { throw std::runtime_error("The drop channel is taken."); };
        AppRoot::Services services{std::make_shared<MemoryPreferenceStore>(), std::make_shared<MemorySecretStore>(),
            [](RootGateContext, QWidget *parent) { return new QLabel(QStringLiteral("gate"), parent); }};
        return std::make_unique<AppEngineImpl>(std::move(project), steps, services);
    };
    QtHostPlatform platform(failingEngines, folder.path());
    // The user reads why and closes the message; the window never showed.
    QString shown;
    bool windowShown = false;
    QTimer reader;
    reader.setInterval(20);
    connect(&reader, &QTimer::timeout, this, [&] {
        windowShown = windowShown || (platform.window() && platform.window()->isVisible());
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->objectName() == QStringLiteral("host_startup_failure_box") && box->isVisible()) {
                shown = box->text();
                box->accept();
            }
        }
    });
    reader.start();
    QCOMPARE(host::runHost(platform), int(host::exitStartupFailed));
    QCOMPARE(shown, QStringLiteral("Orvana could not start.\n\nThe drop channel is taken."));
    QVERIFY(!windowShown);
    // The lock was given back: the next start runs.
    QtSingleInstance next(folder.path());
    QCOMPARE(next.acquire({}), host::SingleInstanceState::Acquired);
}

void TestHostWindow::programEndsWithCodeOneWhenTheViewCannotBeMade()
{
    QTemporaryDir folder;
    QtHostPlatform platform([](engine::EngineProject) { return std::unique_ptr<engine::AppEngine>(); }, folder.path());
    QCOMPARE(host::runHost(platform), 1);
}

ORVANA_TEST(TestHostWindow)
#include "tst_host_window.moc"
