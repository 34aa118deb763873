// The host's platform-independent rules: window geometry, UTF-16 to UTF-8 conversion of the
// arguments and dropped paths, the native menu table and its command dispatch, and the run of the
// program with its exit codes (over a recording platform).

#include "engine_codec.h"
#include "host_channel.h"
#include "host_geometry.h"
#include "host_menu.h"
#include "host_program.h"
#include "host_text.h"
#include "support/test_main.h"

#include <QTest>

#include <string>
#include <vector>

using namespace host;

// Checks the host's plain logic by calling its free functions directly and by running the whole
// program over a fake platform. Table-driven slots take their rows from the matching _data slot,
// and the metatype declarations let those rows carry the host's own types. For the run,
// RecordingPlatform hands out prepared answers and writes each noted call into one shared list of
// steps, which its window also appends to. runHost drives that platform, and the test then
// compares the exit code, the steps and the project and geometry left behind in the platform.
Q_DECLARE_METATYPE(host::MenuCommandOutcome::Action)
Q_DECLARE_METATYPE(host::WorkArea)
Q_DECLARE_METATYPE(host::WindowGeometry)
Q_DECLARE_METATYPE(host::SingleInstanceState)
Q_DECLARE_METATYPE(std::u16string)

namespace {

// The length is passed on, so a zero byte inside the text does not cut it short. Bytes that are
// not UTF-8 turn into replacement characters, so this form is for readable comparisons, not for
// checking exact bytes.
QString show(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Empty entries are kept as empty strings, so a comparison can tell an argument that became empty
// from one that went missing.
QStringList show(const std::vector<std::string> &list)
{
    QStringList out;
    for (const std::string &s : list)
        out << show(s);
    return out;
}

std::u16string units(std::initializer_list<char16_t> list)
{
    return std::u16string(list);
}

// A platform that records what the program's run asks of it.
class RecordingPlatform : public HostPlatform {
public:
    // Stands in for the real main window and reports to the platform that made it. It holds a
    // reference, and its destructor still writes through it, so the platform must outlive the
    // window.
    class Window : public HostMainWindow {
    public:
        Window(RecordingPlatform &platform, engine::EngineProject project) : m_platform(platform)
        {
            // The project is moved into the platform rather than kept here, because the window is
            // already destroyed when runHost returns and the test wants to look at it afterwards.
            m_platform.project = std::move(project);
        }
        // Logging the destruction makes the end of the window's life part of the expected order,
        // so a change in who owns the window, or for how long, shows up in the step lists.
        ~Window() override { m_platform.steps << QStringLiteral("window destroyed"); }
        bool Create(const std::u16string &title, const WindowGeometry &geometry) override
        {
            // The step and the geometry are recorded before the result is given, so a refused
            // creation still leaves "create" in the list.
            m_platform.steps << QStringLiteral("create ") + QString::fromStdU16String(title);
            m_platform.geometry = geometry;
            return m_platform.windowCreates;
        }
        void SetQuitOnClose(bool quit) override { m_platform.steps << (quit ? "quit on close" : "stay on close"); }

    private:
        RecordingPlatform &m_platform;
    };

    // The defaults describe an ordinary successful start: the lock is acquired, the window is
    // created and the command line holds just the program path. A test changes only the answers it
    // is about.
    SingleInstanceState instance = SingleInstanceState::Acquired;
    bool windowCreates = true;
    std::optional<std::vector<std::u16string>> arguments = std::vector<std::u16string>{u"Orvana.exe"};
    QStringList steps;
    engine::EngineProject project;
    WindowGeometry geometry;

    SingleInstanceState acquireSingleInstance() override
    {
        steps << "lock";
        return instance;
    }
    void raiseRunningInstance() override { steps << "raise"; }
    void releaseSingleInstance() override { steps << "release"; }
    void attachConsole() override { steps << "console"; }
    void initializeCom() override { steps << "com"; }
    void uninitializeCom() override { steps << "uncom"; }
    // This call, like the work area, DPI and window factory calls below, leaves no step, so the
    // expected lists do not fix when the run asks for them.
    std::optional<std::vector<std::u16string>> commandLine() override { return arguments; }
    // Together with 96 DPI this is the first row of the geometry table, so a run must give the
    // window 96, 52, 1728 x 936.
    WorkArea primaryWorkArea() override { return {0, 0, 1920, 1040}; }
    unsigned primaryMonitorDpi() override { return 96; }
    std::unique_ptr<HostMainWindow> createMainWindow(engine::EngineProject p) override
    {
        return std::make_unique<Window>(*this, std::move(p));
    }
    int loopCode = 0; // what the loop ends with
    int runMessageLoop() override
    {
        steps << "loop";
        return loopCode;
    }
};

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for the slot of the same name. The class has no fields, so no test depends on what another one
// left behind.
class TestHostLogic : public QObject {
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();

    void argumentConversion_data();
    void argumentConversion();
    void unsplittableCommandLineGivesNoArguments();
    void droppedPathsConversion();

    void menuTable();
    void menuDispatch_data();
    void menuDispatch();
    void languageMessagesAreEncodedForTheApp();

    void runOrderAndExitCodes_data();
    void runOrderAndExitCodes();
    void runHandsTheProjectAndGeometryOn();
};

void TestHostLogic::geometry_data()
{
    QTest::addColumn<WorkArea>("area");
    QTest::addColumn<unsigned>("dpi");
    QTest::addColumn<WindowGeometry>("expected");

    // The window takes nine tenths of the work area and is centred: 1920 * 0.9 = 1728 and 1040 *
    // 0.9 = 936, which leaves (1920 - 1728) / 2 = 96 and (1040 - 936) / 2 = 52 for the origin.
    QTest::newRow("1920x1040 at 96") << WorkArea{0, 0, 1920, 1040} << 96u << WindowGeometry{96, 52, 1728, 936};
    // Nine tenths would be about 1229 x 655, below the minimum of 1280 x 720, so the minimum is
    // used and centred: (1366 - 1280) / 2 = 43 and (728 - 720) / 2 = 4.
    QTest::newRow("1366x728: the minimum") << WorkArea{0, 0, 1366, 728} << 96u << WindowGeometry{43, 4, 1280, 720};
    QTest::newRow("1024x728: narrower than the minimum")
        << WorkArea{0, 0, 1024, 728} << 96u << WindowGeometry{0, 4, 1024, 720};
    // The result is in units of 96 DPI, so at 144 everything is divided by 1.5: 2304 / 1.5 = 1536
    // and 1260 / 1.5 = 840. The margins of 128 and 70 become 85.3 and 46.7 and are cut to 85 and
    // 46, not rounded.
    QTest::newRow("2560x1400 at 144") << WorkArea{0, 0, 2560, 1400} << 144u << WindowGeometry{85, 46, 1536, 840};
    // The work area is 1280 x 693 after scaling, so a height of 720 would centre at a negative y;
    // the origin stays at 0 instead.
    QTest::newRow("1920x1040 at 144: taller than the work area, clamped origin")
        << WorkArea{0, 0, 1920, 1040} << 144u << WindowGeometry{0, 0, 1280, 720};
    QTest::newRow("small screen both ways") << WorkArea{0, 0, 800, 600} << 96u << WindowGeometry{0, 0, 800, 600};
    QTest::newRow("small screen at 144") << WorkArea{0, 0, 1000, 700} << 144u << WindowGeometry{0, 0, 666, 466};
    // The work area's own origin is added after centring: 40 + 52 = 92.
    QTest::newRow("work area offset by a task bar")
        << WorkArea{0, 40, 1920, 1040} << 96u << WindowGeometry{96, 92, 1728, 936};
    QTest::newRow("DPI 0 counts as 96") << WorkArea{0, 0, 1920, 1040} << 0u << WindowGeometry{96, 52, 1728, 936};
    // The scale is 1.25, and each value is cut down by itself: 1382.4 to 1382, 748.8 to 748, 76.8
    // to 76 and 41.6 to 41.
    QTest::newRow("DPI 120") << WorkArea{0, 0, 1920, 1040} << 120u << WindowGeometry{76, 41, 1382, 748};
}

void TestHostLogic::geometry()
{
    QFETCH(WorkArea, area);
    QFETCH(unsigned, dpi);
    QFETCH(WindowGeometry, expected);
    const WindowGeometry actual = initialWindowGeometry(area, dpi);
    QCOMPARE(QList<int>({actual.x, actual.y, actual.width, actual.height}),
        QList<int>({expected.x, expected.y, expected.width, expected.height}));
}

void TestHostLogic::argumentConversion_data()
{
    QTest::addColumn<std::u16string>("argument");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ascii") << std::u16string(u"--flag") << "--flag";
    QTest::newRow("empty") << std::u16string() << "";
    QTest::newRow("arabic") << std::u16string(u"ملف") << QStringLiteral("ملف");
    QTest::newRow("accents") << std::u16string(u"Café") << QStringLiteral("Café");
    // The two units join into one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    QTest::newRow("surrogate pair") << units({u'a', 0xD83D, 0xDE00}) << QStringLiteral("a\U0001F600");
    // One unpaired surrogate empties the whole text; the valid letters around it are not kept.
    QTest::newRow("lone high surrogate") << units({u'a', 0xD83D, u'b'}) << "";
    QTest::newRow("lone low surrogate") << units({0xDE00}) << "";
    QTest::newRow("high surrogate at the end") << units({u'x', 0xD800}) << "";
    QTest::newRow("ends at a zero unit") << units({u'a', u'b', 0, u'c'}) << "ab";
}

void TestHostLogic::argumentConversion()
{
    QFETCH(std::u16string, argument);
    QFETCH(QString, expected);
    QCOMPARE(show(ToUtf8(argument)), expected);

    // In a command line: the program path is skipped, every argument keeps its place.
    const std::vector<std::string> arguments =
        CommandLineArgumentsUtf8(std::vector<std::u16string>{u"C:\\Orvana.exe", u"first", argument, u"last"});
    // The neighbours "first" and "last" show that an argument converted to nothing still holds its
    // place as an empty string, so later arguments do not move up.
    QCOMPARE(show(arguments), QStringList({"first", expected, "last"}));
}

void TestHostLogic::unsplittableCommandLineGivesNoArguments()
{
    // Three ways to have no arguments: a command line that could not be split, one with just the
    // program path, and an empty list, where there is not even a path to skip.
    QVERIFY(CommandLineArgumentsUtf8(std::nullopt).empty());
    QVERIFY(CommandLineArgumentsUtf8(std::vector<std::u16string>{u"Orvana.exe"}).empty());
    QVERIFY(CommandLineArgumentsUtf8(std::vector<std::u16string>{}).empty());
}

// Unlike a command line argument, a dropped name that cannot be converted is removed rather than
// kept as an empty entry.
void TestHostLogic::droppedPathsConversion()
{
    // In the order of the drop, exactly (blanks at either end too); empty items left out, and a
    // name without a UTF-8 form (a lone surrogate) as well: no other name takes its place.
    const std::vector<std::u16string> items = {
        u"C:\\Courses\\intro.mp4",
        u"",
        u"C:\\Cours\u00E9s\\\u0645\u0644\u0641",
        units({u'C', u':', 0xD800, u'x'}),
        u" C:\\Folder ",
    };
    QCOMPARE(show(collectDroppedPaths(items)),
        QStringList({"C:\\Courses\\intro.mp4", QStringLiteral("C:\\Coursés\\ملف"), " C:\\Folder "}));
    QVERIFY(collectDroppedPaths({u"", u""}).empty());

    // Linux names are bytes: kept byte for byte; one that is not UTF-8 is left out.
    const std::vector<std::string> native = collectNativeDroppedPaths(
        {"/home/u/ a.mp4", "", "/home/u/caf\xC3\xA9\tb", "/home/u/a\xFF\xFE.mp4", "/home/u/b.mp4 "});
    // Compared as raw bytes, since show would replace invalid ones and hide a difference.
    QCOMPARE(native, (std::vector<std::string>{"/home/u/ a.mp4", "/home/u/caf\xC3\xA9\tb", "/home/u/b.mp4 "}));
}

// The command ids fixed here are the ones the dispatch table below answers to, so an id has to
// change in both places. In the labels, & marks the access key and the text after the tab is the
// shortcut shown beside the item.
void TestHostLogic::menuTable()
{
    const std::vector<MenuDefinition> bar = nativeMenuBar();
    // A failed QCOMPARE leaves the test function, so this size check also guards the plain
    // indexing of bar below; the submenu's size check does the same for its two entries.
    QCOMPARE(bar.size(), std::size_t(3));
    QCOMPARE(QString::fromStdU16String(bar[0].title), "&File");
    QCOMPARE(QString::fromStdU16String(bar[1].title), "&Settings");
    QCOMPARE(QString::fromStdU16String(bar[2].title), "&Help");

    QCOMPARE(QString::fromStdU16String(bar[0].items.at(0).label), "E&xit\tAlt+F4");
    QCOMPARE(bar[0].items.at(0).commandId, 1001);

    const MenuItemDefinition &language = bar[1].items.at(0);
    QCOMPARE(language.kind, MenuItemDefinition::Kind::Submenu);
    QCOMPARE(QString::fromStdU16String(language.label), "&Language");
    QCOMPARE(language.submenu.size(), std::size_t(2));
    QCOMPARE(QString::fromStdU16String(language.submenu[0].label), "&English\t(ENG)");
    QCOMPARE(language.submenu[0].commandId, 1100);
    QVERIFY(language.submenu[0].checked);
    QCOMPARE(QString::fromStdU16String(language.submenu[1].label), QStringLiteral("العربية\t(AR)"));
    QCOMPARE(language.submenu[1].commandId, 1101);
    QVERIFY(!language.submenu[1].checked);
    QCOMPARE(bar[1].items.at(1).kind, MenuItemDefinition::Kind::Separator);
    QCOMPARE(QString::fromStdU16String(bar[1].items.at(2).label), "&Preferences...\tCtrl+,");
    QCOMPARE(bar[1].items.at(2).commandId, 1004);

    QCOMPARE(QString::fromStdU16String(bar[2].items.at(0).label), "Check for &Updates...");
    QCOMPARE(bar[2].items.at(0).commandId, 1002);
    QCOMPARE(bar[2].items.at(1).kind, MenuItemDefinition::Kind::Separator);
    QCOMPARE(QString::fromStdU16String(bar[2].items.at(2).label), "&About VE Darovudo");
    QCOMPARE(bar[2].items.at(2).commandId, 1003);
}

// An empty method means no message is named, an empty code means the argument must be null, and a
// radioMark of 0 means no language mark moves.
void TestHostLogic::menuDispatch_data()
{
    using Action = MenuCommandOutcome::Action;
    QTest::addColumn<int>("commandId");
    QTest::addColumn<bool>("channelOpen");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("radioMark");

    QTest::newRow("exit") << 1001 << true << Action::Exit << ""
                          << "" << 0;
    QTest::newRow("exit without channel") << 1001 << false << Action::Exit << ""
                                          << "" << 0;
    QTest::newRow("updates") << 1002 << true << Action::SendSystemMenu << "checkForUpdates"
                             << "" << 0;
    QTest::newRow("updates without channel") << 1002 << false << Action::ShowUpdateMessageBox << ""
                                             << "" << 0;
    QTest::newRow("about") << 1003 << true << Action::SendSystemMenu << "showAbout"
                           << "" << 0;
    QTest::newRow("about without channel") << 1003 << false << Action::ShowAboutMessageBox << ""
                                           << "" << 0;
    QTest::newRow("preferences") << 1004 << true << Action::SendSystemMenu << "openSettings"
                                 << "" << 0;
    QTest::newRow("preferences without channel") << 1004 << false << Action::Nothing << ""
                                                 << "" << 0;
    QTest::newRow("english") << 1100 << true << Action::SendSystemMenu << "setLanguage"
                             << "en" << 1100;
    QTest::newRow("arabic") << 1101 << true << Action::SendSystemMenu << "setLanguage"
                            << "ar" << 1101;
    // The mark follows the choice even when no message can be sent.
    QTest::newRow("arabic without channel: the mark still moves") << 1101 << false << Action::Nothing << ""
                                                                  << "" << 1101;
    QTest::newRow("another id goes on") << 1005 << true << Action::NotAMenuCommand << ""
                                        << "" << 0;
    QTest::newRow("zero goes on") << 0 << true << Action::NotAMenuCommand << ""
                                  << "" << 0;
}

void TestHostLogic::menuDispatch()
{
    using Action = MenuCommandOutcome::Action;
    QFETCH(int, commandId);
    QFETCH(bool, channelOpen);
    QFETCH(Action, action);
    QFETCH(QString, method);
    QFETCH(QString, code);
    QFETCH(int, radioMark);

    const MenuCommandOutcome outcome = dispatchMenuCommand(commandId, channelOpen);
    QCOMPARE(outcome.action, action);
    QCOMPARE(show(outcome.method), method);
    QCOMPARE(outcome.checkLanguageCommand, radioMark);
    if (code.isEmpty()) {
        QVERIFY(outcome.argument.isNull());
    } else {
        // Always the map form with the one entry "code".
        const engine::ChannelMap *map = outcome.argument.mapValue();
        // The pointer is null when the argument is not a map, so it is checked before use, and the
        // size is checked before front is taken.
        QVERIFY(map);
        QCOMPARE(map->size(), std::size_t(1));
        QCOMPARE(show(map->front().key), "code");
        QCOMPARE(show(*map->front().value.textValue()), code);
    }
}

// Takes the path from menu choice to bytes: the outcome of the dispatch goes into the channel, the
// lambda catches the encoded message, and decoding it must give the method and argument back.
void TestHostLogic::languageMessagesAreEncodedForTheApp()
{
    std::vector<std::pair<std::string, engine::Bytes>> sent;
    HostChannel channel(systemMenuChannelName,
        [&](const std::string &name, engine::Bytes message) { sent.emplace_back(name, std::move(message)); });
    const MenuCommandOutcome outcome = dispatchMenuCommand(1101, true);
    channel.invokeMethod(outcome.method, outcome.argument);
    channel.invokeMethod(outcome.method, outcome.argument); // choosing it again sends it again
    QCOMPARE(sent.size(), std::size_t(2));
    QCOMPARE(show(sent[0].first), "com.vqgroup.player/system_menu");
    // Decodes the second message, which shows that a repeated choice is sent complete and not
    // shortened or dropped.
    const std::optional<engine::MethodCall> call = engine::decodeMethodCall(sent[1].second);
    QVERIFY(call);
    QCOMPARE(show(call->method), "setLanguage");
    QVERIFY(call->argument == engine::ChannelValue(engine::ChannelMap{{"code", "ar"}}));

    HostChannel drops(fileDropChannelName,
        [&](const std::string &name, engine::Bytes message) { sent.emplace_back(name, std::move(message)); });
    drops.sendDroppedPaths({"/a", "/b c"});
    // The list still holds the two menu messages, so the drop is the last entry.
    QCOMPARE(show(sent.back().first), "com.vqgroup.player/file_drop");
    const std::optional<engine::MethodCall> drop = engine::decodeMethodCall(sent.back().second);
    QVERIFY(drop);
    QCOMPARE(show(drop->method), "onFilesDropped");
    QVERIFY(drop->argument == engine::ChannelValue(engine::ChannelList{"/a", "/b c"}));
}

// Each row gives the platform's answers and then the exit code and the full list of steps expected
// from them; a step that is extra, missing or out of order fails the row.
void TestHostLogic::runOrderAndExitCodes_data()
{
    QTest::addColumn<SingleInstanceState>("instance");
    QTest::addColumn<bool>("windowCreates");
    QTest::addColumn<int>("loopCode");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("steps");

    // The window goes last, after COM is closed and the lock is given back, so it lives until
    // runHost itself ends.
    QTest::newRow("first instance") << SingleInstanceState::Acquired << true << 0 << 0
                                    << QStringList{"lock", "console", "com", "create Orvana", "quit on close", "loop",
                                           "uncom", "release", "window destroyed"};
    // A second start raises the running window, gives back its own hold on the lock and ends with
    // 0, without reaching the console, COM or a window.
    QTest::newRow("another instance runs")
        << SingleInstanceState::AlreadyRunning << true << 0 << 0 << QStringList{"lock", "raise", "release"};
    QTest::newRow("no lock: runs unguarded, releases nothing")
        << SingleInstanceState::Unavailable << true << 0 << 0
        << QStringList{"lock", "console", "com", "create Orvana", "quit on close", "loop", "uncom", "window destroyed"};
    // COM stays initialised and the lock stays for the system to release.
    QTest::newRow("window fails") << SingleInstanceState::Acquired << false << 0 << 1
                                  << QStringList{"lock", "console", "com", "create Orvana", "window destroyed"};
    // The app's start-up failed: the window told the user and ended the loop; the lock is given
    // back and the program ends with the failure's code.
    QTest::newRow("start-up failed")
        << SingleInstanceState::Acquired << true << int(exitStartupFailed) << int(exitStartupFailed)
        << QStringList{"lock", "console", "com", "create Orvana", "quit on close", "loop", "uncom", "release",
               "window destroyed"};
}

void TestHostLogic::runOrderAndExitCodes()
{
    QFETCH(SingleInstanceState, instance);
    QFETCH(bool, windowCreates);
    QFETCH(int, loopCode);
    QFETCH(int, exitCode);
    QFETCH(QStringList, steps);

    RecordingPlatform platform;
    platform.instance = instance;
    platform.windowCreates = windowCreates;
    platform.loopCode = loopCode;
    QCOMPARE(runHost(platform), exitCode);
    // The steps are read after runHost has returned, so the window's destruction is already among
    // them.
    QCOMPARE(platform.steps, steps);
}

void TestHostLogic::runHandsTheProjectAndGeometryOn()
{
    RecordingPlatform platform;
    // The lone surrogate sits between two good arguments, so the project must receive three
    // entries with an empty one in the middle, and not the program path.
    platform.arguments = std::vector<std::u16string>{u"Orvana.exe", u"--open", units({0xDC00}), u"ملف"};
    QCOMPARE(runHost(platform), 0);
    QCOMPARE(show(platform.project.dataFolder), "data");
    QVERIFY(platform.project.entrypoint.empty());
    QCOMPARE(show(platform.project.entrypointArguments), QStringList({"--open", "", QStringLiteral("ملف")}));
    QCOMPARE(platform.geometry, (WindowGeometry{96, 52, 1728, 936}));
}

ORVANA_GUILESS_TEST(TestHostLogic)
#include "tst_host_logic.moc"
