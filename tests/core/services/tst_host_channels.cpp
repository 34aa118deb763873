// The app's receivers of the host's two channels, fed with encoded messages as the engine hands
// them over: every method and argument form of the menu channel, the file-drop channel's cleaning
// of paths, and the drop subscriptions.

#include "core/services/channel_messenger.h"
#include "core/services/native_drop_service.h"
#include "core/services/system_menu_service.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace engine;

// Lets a call travel inside a QVariant, which the data columns and QFETCH rely on. The macro has
// to stand outside every namespace.
Q_DECLARE_METATYPE(engine::MethodCall)

namespace {

const std::string menuChannel = "com.vqgroup.player/system_menu";
const std::string dropChannel = "com.vqgroup.player/file_drop";

// The encoder's result is dereferenced at once, so a call given here must be one that can be
// encoded.
Bytes encode(const MethodCall &call)
{
    return *encodeMethodCall(call);
}

// Sends one message the way the engine does and checks the reply.
void deliver(const std::string &channel, const Bytes &message)
{
    // A failed check in this helper marks the test as failed but returns only from the helper; the
    // calling test runs on. Ignored and malformed messages have to get the same empty success as
    // handled ones.
    const Bytes reply = ChannelMessenger::instance().handleMessage(channel, message);
    QVERIFY(isEmptySuccess(reply));
}

void deliver(const std::string &channel, const MethodCall &call)
{
    deliver(channel, encode(call));
}

// Direct children only: a dialog stacked on another one belongs to that dialog, so each level of a
// stack can be looked at by itself.
QList<QDialog *> dialogsAbove(QWidget *context)
{
    return context->findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
}

// What kind of dialog the action opened above `context`: its class and key.
QString kindOpenedBy(QWidget *context, const std::function<void()> &action)
{
    // The dialogs already open are noted first, so that only a new one is reported. The action has
    // to return while its dialog is still open. If nothing opened, the result is empty.
    const QList<QDialog *> before = dialogsAbove(context);
    action();
    QString kind;
    for (QDialog *dialog : dialogsAbove(context)) {
        if (!before.contains(dialog))
            kind = QString::fromLatin1(dialog->metaObject()->className()) + u'#' + dialog->objectName();
    }
    return kind;
}

void closeAllDialogs()
{
    testsupport::deleteTopLevelWidgets<QDialog>();
}

} // namespace

// The two services live as long as the process and are installed once, before the first test. What
// a test changes in them, the frame, the language hook and the handlers, must therefore be put
// back, or the next test starts from it. Most tests send an encoded message, which is answered at
// once, and then run the event loop, because drops reach their listeners only from there.
class TestHostChannels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void setLanguageForms_data();
    void setLanguageForms();
    void setLanguageBeforeTheHookIsFilled();
    void dialogCommandsOpenTheirDialog();
    void dialogCommandsWithoutAFrameDoNothing();
    void dialogsStack();
    void unknownAndMalformedMessagesAreIgnored_data();
    void unknownAndMalformedMessagesAreIgnored();
    void initializeInstallsOnce();

    void dropsAreCleaned_data();
    void dropsAreCleaned();
    void dropsArriveFromTheEventLoop();
    void onlyListenersAtTheTimeOfTheDropGetIt();
    void cancelledListenersGetNothing();
    void subscriptionHandles();

private:
    // A member, so that cleanup can release the frame even when a failed check leaves a test
    // early.
    std::unique_ptr<QWidget> m_frame;
    // Filled by the language hook, which the tests set to a lambda holding this object.
    QStringList m_codes;
};

void TestHostChannels::initTestCase()
{
    SystemMenuService::initialize();
    NativeDropService::instance().initialize();
    QVERIFY(SystemMenuService::isInitialized());
    QVERIFY(NativeDropService::instance().isInitialized());
}

// The dialogs go before the frame they are parented to. Emptying the hook matters as much as the
// rest: the test for a hook that is not filled yet sets nothing itself and relies on this.
void TestHostChannels::cleanup()
{
    closeAllDialogs();
    m_frame.reset();
    SystemMenuService::navigatorKey.attach(nullptr);
    SystemMenuService::onLanguageSelected = {};
    m_codes.clear();
}

// A map is searched for "code" first and for "language" second, and a plain text is taken as the
// code itself. An empty list of codes means that the hook must not be called at all, not that it
// gets an empty text.
void TestHostChannels::setLanguageForms_data()
{
    QTest::addColumn<MethodCall>("call");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("map with code") << MethodCall{"setLanguage", ChannelMap{{"code", "ar"}}} << QStringList{"ar"};
    QTest::newRow("map with language") << MethodCall{"setLanguage", ChannelMap{{"language", "en"}}}
                                       << QStringList{"en"};
    QTest::newRow("plain text") << MethodCall{"setLanguage", "ar"} << QStringList{"ar"};
    // A null counts as a missing entry, so the search goes on to the second key.
    QTest::newRow("code null, language given")
        << MethodCall{"setLanguage", ChannelMap{{"code", nullptr}, {"language", "ar"}}} << QStringList{"ar"};
    QTest::newRow("code wins over language")
        << MethodCall{"setLanguage", ChannelMap{{"language", "ar"}, {"code", "en"}}} << QStringList{"en"};
    QTest::newRow("neither trimmed nor checked: capitals")
        << MethodCall{"setLanguage", ChannelMap{{"code", "AR"}}} << QStringList{"AR"};
    QTest::newRow("neither trimmed nor checked: blanks")
        << MethodCall{"setLanguage", ChannelMap{{"code", " fr "}}} << QStringList{" fr "};
    // Inside the map a number is turned into text, while a bare number as the whole argument is
    // ignored, as a row further down shows.
    QTest::newRow("a number in its text form")
        << MethodCall{"setLanguage", ChannelMap{{"code", 7}}} << QStringList{"7"};
    QTest::newRow("empty map") << MethodCall{"setLanguage", ChannelMap{}} << QStringList{};
    QTest::newRow("both null") << MethodCall{"setLanguage", ChannelMap{{"code", nullptr}, {"language", nullptr}}}
                               << QStringList{};
    QTest::newRow("list") << MethodCall{"setLanguage", ChannelList{"ar"}} << QStringList{};
    QTest::newRow("number") << MethodCall{"setLanguage", 1} << QStringList{};
    QTest::newRow("nothing") << MethodCall{"setLanguage", {}} << QStringList{};
}

void TestHostChannels::setLanguageForms()
{
    QFETCH(MethodCall, call);
    QFETCH(QStringList, codes);
    // The codes are compared right after the delivery without running the event loop, so the hook
    // has to be called inside the handler.
    SystemMenuService::onLanguageSelected = [this](const QString &code) { m_codes << code; };
    deliver(menuChannel, call);
    QCOMPARE(m_codes, codes);
}

void TestHostChannels::setLanguageBeforeTheHookIsFilled()
{
    // The hook is empty at this point. The message must still be answered with success and its
    // code is lost.
    deliver(menuChannel, MethodCall{"setLanguage", ChannelMap{{"code", "ar"}}});
    // Not queued for later either.
    SystemMenuService::onLanguageSelected = [this](const QString &code) { m_codes << code; };
    // Gives a call that was put off a chance to run, so that the empty list below really rules it
    // out.
    QCoreApplication::processEvents();
    QVERIFY(m_codes.isEmpty());
}

void TestHostChannels::dialogCommandsOpenTheirDialog()
{
    m_frame = std::make_unique<QWidget>();
    m_frame->show();
    SystemMenuService::navigatorKey.attach(m_frame.get());
    QWidget *frame = m_frame.get();
    // Sends a command without arguments through the channel and tells which dialog it opened above
    // the frame.
    const auto viaChannel = [&](const char *method) {
        return kindOpenedBy(frame, [&] { deliver(menuChannel, MethodCall{method, {}}); });
    };

    // The direct calls supply the reference kinds, so the test does not depend on the class names
    // or keys of the dialogs.
    const QString about = kindOpenedBy(frame, [&] { SystemMenuService::showAboutDialog(frame); });
    const QString update = kindOpenedBy(frame, [&] { SystemMenuService::showUpdateDialog(frame); });
    const QString settings = kindOpenedBy(frame, [&] { SystemMenuService::showSettingsDialog(frame); });
    // Open dialogs have to go before a command is sent: it would open its dialog above the topmost
    // one, and the search among the frame's children would find nothing.
    closeAllDialogs();
    QVERIFY(!about.isEmpty() && !update.isEmpty() && !settings.isEmpty());
    // Three different kinds are needed for the comparisons below to mean anything; if two were
    // alike, a command opening the wrong one would pass.
    QCOMPARE(QSet<QString>({about, update, settings}).size(), 3);

    QCOMPARE(viaChannel("showAbout"), about);
    closeAllDialogs();
    QCOMPARE(viaChannel("checkForUpdates"), update);
    closeAllDialogs();
    QCOMPARE(viaChannel("openSettings"), settings);
    closeAllDialogs();
    // Two command names lead to the settings dialog.
    QCOMPARE(viaChannel("showSettings"), settings);
}

void TestHostChannels::dialogCommandsWithoutAFrameDoNothing()
{
    // No frame is attached here, so the commands have nothing to open a dialog above and must
    // still be answered.
    for (const char *method : {"showAbout", "checkForUpdates", "openSettings", "showSettings"})
        deliver(menuChannel, MethodCall{method, {}});
    // A frame that is gone counts as none.
    m_frame = std::make_unique<QWidget>();
    // The frame is destroyed while it is still attached. The key has to notice this by itself,
    // since nobody detaches it before the next command.
    SystemMenuService::navigatorKey.attach(m_frame.get());
    m_frame.reset();
    deliver(menuChannel, MethodCall{"showAbout", {}});
    // With no frame to search below, the top-level widgets of the application are gone through,
    // and the message names a dialog that should not be there.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<QDialog *>(widget), qPrintable(widget->objectName()));
}

// Sending the same command twice must open a second dialog of the same kind whose parent is the
// first one. The open dialog is neither reused nor replaced, and the frame gets no second direct
// child.
void TestHostChannels::dialogsStack()
{
    m_frame = std::make_unique<QWidget>();
    m_frame->show();
    SystemMenuService::navigatorKey.attach(m_frame.get());
    deliver(menuChannel, MethodCall{"showAbout", {}});
    const QList<QDialog *> first = dialogsAbove(m_frame.get());
    QCOMPARE(first.size(), 1);
    deliver(menuChannel, MethodCall{"showAbout", {}});
    const QList<QDialog *> second = dialogsAbove(first.front());
    QCOMPARE(second.size(), 1);
    QCOMPARE(second.front()->objectName(), first.front()->objectName());
}

// The rows cover unknown methods, messages that cannot be decoded and a channel nobody listens on.
// The channel name is held as a QByteArray and becomes a std::string only when it is delivered.
void TestHostChannels::unknownAndMalformedMessagesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<Bytes>("message");
    QTest::newRow("unknown menu method") << QByteArray(menuChannel.c_str()) << encode({"reboot", "now"});
    QTest::newRow("unknown drop method") << QByteArray(dropChannel.c_str())
                                         << encode({"onFilesMoved", ChannelList{"/a"}});
    QTest::newRow("garbage on the menu channel") << QByteArray(menuChannel.c_str()) << Bytes{0xFF, 0x01, 0x02};
    QTest::newRow("cut message") << QByteArray(menuChannel.c_str()) << Bytes{11, 0, 0, 0, 's', 'e', 't'};
    QTest::newRow("garbage on the drop channel") << QByteArray(dropChannel.c_str()) << Bytes{0x06};
    QTest::newRow("empty message") << QByteArray(dropChannel.c_str()) << Bytes{};
    // The method is one the menu channel knows, so it is the channel name alone that makes this
    // message go unheard.
    QTest::newRow("unknown channel") << QByteArray("com.vqgroup.player/other") << encode({"showAbout", {}});
}

// Everything that could react is made ready first: a frame for dialogs, the language hook and a
// drop listener. Otherwise silence would prove nothing.
void TestHostChannels::unknownAndMalformedMessagesAreIgnored()
{
    QFETCH(QByteArray, channel);
    QFETCH(Bytes, message);
    m_frame = std::make_unique<QWidget>();
    SystemMenuService::navigatorKey.attach(m_frame.get());
    SystemMenuService::onLanguageSelected = [this](const QString &code) { m_codes << code; };
    QStringList dropped;
    // The handle has to be kept in a variable, because a listener is cancelled when its handle is
    // destroyed.
    DropSubscription subscription =
        NativeDropService::instance().onFilesDropped([&](const QStringList &paths) { dropped << paths; });

    deliver(channel.toStdString(), message);
    QCoreApplication::processEvents();
    QVERIFY(m_codes.isEmpty());
    QVERIFY(dropped.isEmpty());
    QVERIFY(dialogsAbove(m_frame.get()).isEmpty());
}

// Both handlers are swapped for probes before initialize is called a second time. Had that call
// installed the services' handlers again, the probes would be gone and the list of seen methods
// would stay empty.
void TestHostChannels::initializeInstallsOnce()
{
    QStringList seen;
    ChannelMessenger::instance().setMethodCallHandler(
        menuChannel, [&](const MethodCall &call) { seen << QString::fromStdString(call.method); });
    ChannelMessenger::instance().setMethodCallHandler(
        dropChannel, [&](const MethodCall &call) { seen << QString::fromStdString(call.method); });
    SystemMenuService::initialize();
    NativeDropService::instance().initialize();
    deliver(menuChannel, MethodCall{"showAbout", {}});
    deliver(dropChannel, MethodCall{"onFilesDropped", ChannelList{"/a"}});
    QCOMPARE(seen, QStringList({"showAbout", "onFilesDropped"}));

    // The real handlers are put back by hand, since initialize does nothing the second time.
    // Without this the drop tests that follow would reach the probes, which refer to a local list
    // that no longer exists.
    ChannelMessenger::instance().setMethodCallHandler(menuChannel, &SystemMenuService::handleMethodCall);
    ChannelMessenger::instance().setMethodCallHandler(
        dropChannel, [](const MethodCall &call) { NativeDropService::instance().handleMethodCall(call); });
}

// One inner list stands for one call of the listener. An empty outer list means no call: a drop
// with no usable path is not announced as an empty one.
void TestHostChannels::dropsAreCleaned_data()
{
    QTest::addColumn<MethodCall>("call");
    QTest::addColumn<QList<QStringList>>("events");

    // A path is taken exactly as the host sends it: only empty entries are dropped.
    QTest::newRow("blanks around kept, empty dropped")
        << MethodCall{"onFilesDropped", ChannelList{"  /home/sam/intro.mp4  ", "", " a.mp4"}}
        << QList<QStringList>{{"  /home/sam/intro.mp4  ", " a.mp4"}};
    // The Arabic name goes out as UTF-8 and has to come back as the same QString.
    QTest::newRow("order kept, tabs and new lines kept")
        << MethodCall{"onFilesDropped", ChannelList{"/b", "\t/a\n", QStringLiteral("/ملف").toStdString()}}
        << QList<QStringList>{{"/b", "\t/a\n", QStringLiteral("/ملف")}};
    // Nested lists and maps are not searched for paths, and numbers are not turned into text here
    // as the language code is. One good entry is enough for the drop to be announced.
    QTest::newRow("entries that are not texts ignored")
        << MethodCall{"onFilesDropped", ChannelList{5, true, nullptr, ChannelList{"/x"}, ChannelMap{{"p", "/y"}}, "/z"}}
        << QList<QStringList>{{"/z"}};
    QTest::newRow("only entries that are not texts")
        << MethodCall{"onFilesDropped", ChannelList{5, ChannelList{"/x"}}} << QList<QStringList>{};
    QTest::newRow("empty list") << MethodCall{"onFilesDropped", ChannelList{}} << QList<QStringList>{};
    QTest::newRow("empty only") << MethodCall{"onFilesDropped", ChannelList{"", ""}} << QList<QStringList>{};
    QTest::newRow("a text instead of a list") << MethodCall{"onFilesDropped", "/a"} << QList<QStringList>{};
    QTest::newRow("a map instead of a list")
        << MethodCall{"onFilesDropped", ChannelMap{{"path", "/a"}}} << QList<QStringList>{};
    QTest::newRow("nothing") << MethodCall{"onFilesDropped", {}} << QList<QStringList>{};
}

void TestHostChannels::dropsAreCleaned()
{
    QFETCH(MethodCall, call);
    QFETCH(QList<QStringList>, events);
    QList<QStringList> received;
    DropSubscription subscription =
        NativeDropService::instance().onFilesDropped([&](const QStringList &paths) { received << paths; });
    deliver(dropChannel, call);
    QCoreApplication::processEvents();
    QCOMPARE(received, events);
}

// The message is answered first and the listener runs later, so a slow listener cannot hold up the
// reply. The last round of the event loop shows that the drop is not handed out twice.
void TestHostChannels::dropsArriveFromTheEventLoop()
{
    int calls = 0;
    DropSubscription subscription = NativeDropService::instance().onFilesDropped([&](const QStringList &) { ++calls; });
    deliver(dropChannel, MethodCall{"onFilesDropped", ChannelList{"/a"}});
    QCOMPARE(calls, 0); // not inside the receiver
    QTRY_COMPARE(calls, 1);
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
}

// The second listener joins after the first message was received but before the event loop has
// run. It must miss that drop, so the receivers are settled when the message arrives, not when it
// is handed out.
void TestHostChannels::onlyListenersAtTheTimeOfTheDropGetIt()
{
    QStringList early;
    QStringList late;
    DropSubscription first = NativeDropService::instance().onFilesDropped([&](const QStringList &p) { early << p; });
    deliver(dropChannel, MethodCall{"onFilesDropped", ChannelList{"/one"}});
    DropSubscription second = NativeDropService::instance().onFilesDropped([&](const QStringList &p) { late << p; });
    QCoreApplication::processEvents();
    QCOMPARE(early, QStringList({"/one"}));
    QVERIFY(late.isEmpty()); // nothing is buffered for later listeners

    deliver(dropChannel, MethodCall{"onFilesDropped", ChannelList{"/two"}});
    QCoreApplication::processEvents();
    QCOMPARE(early, QStringList({"/one", "/two"}));
    QCOMPARE(late, QStringList({"/two"}));
}

void TestHostChannels::cancelledListenersGetNothing()
{
    QStringList received;
    {
        DropSubscription subscription =
            NativeDropService::instance().onFilesDropped([&](const QStringList &p) { received << p; });
        // The drop is already on its way when the handle goes out of scope. A listener therefore
        // has to be subscribed when the message arrives and still be active when the event loop
        // hands it out.
        deliver(dropChannel, MethodCall{"onFilesDropped", ChannelList{"/in-flight"}});
    } // gone before the drop reaches it
    QCoreApplication::processEvents();
    QVERIFY(received.isEmpty());

    DropSubscription subscription =
        NativeDropService::instance().onFilesDropped([&](const QStringList &p) { received << p; });
    // Cancelling by hand ends the subscription although the handle itself lives on.
    subscription.cancel();
    QVERIFY(!subscription.isActive());
    deliver(dropChannel, MethodCall{"onFilesDropped", ChannelList{"/after"}});
    QCoreApplication::processEvents();
    QVERIFY(received.isEmpty());
}

void TestHostChannels::subscriptionHandles()
{
    QStringList received;
    // An empty handle is allowed; it holds no subscription until one is moved into it.
    DropSubscription moved;
    {
        DropSubscription original =
            NativeDropService::instance().onFilesDropped([&](const QStringList &p) { received << p; });
        QVERIFY(original.isActive());
        // The move takes the subscription along, so the end of the old handle's scope must not
        // cancel it. The drop received further down proves that it survived.
        moved = std::move(original);
        QVERIFY(!original.isActive()); // NOLINT(bugprone-use-after-move): a moved-from handle is inert
    }
    QVERIFY(moved.isActive());
    // A listener may cancel itself while it runs; the others still get the drop.
    QStringList others;
    DropSubscription other = NativeDropService::instance().onFilesDropped([&](const QStringList &p) { others << p; });
    // Declared first and filled afterwards, so that the listener can refer to the very handle that
    // owns it.
    DropSubscription selfCancelling;
    selfCancelling =
        NativeDropService::instance().onFilesDropped([&](const QStringList &) { selfCancelling.cancel(); });
    // One listener leaves while this drop is being handed out. The other two must still get it
    // once each.
    deliver(dropChannel, MethodCall{"onFilesDropped", ChannelList{"/kept"}});
    QCoreApplication::processEvents();
    QCOMPARE(received, QStringList({"/kept"}));
    QCOMPARE(others, QStringList({"/kept"}));
    QVERIFY(!selfCancelling.isActive());
}

ORVANA_TEST(TestHostChannels)
#include "tst_host_channels.moc"
