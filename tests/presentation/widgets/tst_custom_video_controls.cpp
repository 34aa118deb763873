// The player controls over the video, fed with states read from a fake video component and
// driven with QTest: the width classes, the auto-hide with a manual countdown and every condition
// that keeps the panel up, the player keys (key-down acts, repeats and releases do not) heard
// anywhere in the page, seeking by click and drag, the buffered rule, the loading and failure
// views, the lesson-completed card, taps, the speed and volume controls, repaints that stay
// within the timeline, and the timeline running left to right in Arabic.

#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/custom_video_controls.h"
#include "presentation/widgets/lesson_completed_overlay.h"
#include "presentation/widgets/plain_tool_tip.h"
#include "presentation/widgets/playback_time_label.h"
#include "presentation/widgets/timeline_seek_bar.h"
#include "support/await.h"
#include "support/fake_video_component.h"
#include "support/manual_countdown.h"
#include "support/test_main.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;
using testsupport::FakeVideoComponent;
using testsupport::ManualCountdown;

namespace {

// Only the id and the titles are set; the other fields keep their defaults. An Arabic title left
// out stays empty.
LessonModel lesson(const QString &id, const QString &en, const QString &ar = {})
{
    LessonModel::Fields fields;
    fields.id = id;
    fields.titleEn = en;
    fields.titleAr = ar;
    return LessonModel(fields);
}

// The window that stands for the player page: it records the keys that reach it unhandled.
class PageWindow : public QWidget {
public:
    // Key codes in order of arrival. A test that sends several keys clears the list between
    // rounds.
    QList<int> unhandledKeys;

protected:
    // A key gets here only when the focused widget and its parents up to the window have let it
    // pass. The base class is not called, so the key ends here.
    void keyPressEvent(QKeyEvent *event) override { unhandledKeys << event->key(); }
};

// Counts paints of a widget and collects their regions.
class PaintWatch : public QObject {
public:
    // The union of the painted areas, in the watched widget's own coordinates; rectangles compared
    // with it must be mapped to that widget first.
    QRegion painted;
    int paints = 0;

protected:
    // Returning false lets the watched widget handle the event as usual, so watching changes
    // nothing. The cast depends on the type check before it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// A player page stand-in: a window holding a "side panel" input and the video area, with the
// controls over the video area; a ready fake video; every command recorded.
struct Player {
    // Owns the whole widget tree: page is its child, and notes, sideButton, video and controls are
    // children of page. The pointers below are for access only and must not be deleted.
    PageWindow window;
    QWidget *page;
    QLineEdit *notes;
    QWidget *sideButton;
    QWidget *video; // stands for the video surface beneath the controls
    CustomVideoControls *controls;
    // Not owned: the controls hold the countdown after setHideCountdown(), and the tests use this
    // pointer to run it out and to read how often it was started.
    ManualCountdown *hide;
    FakeVideoComponent component{VideoSource::file(QStringLiteral("/lesson.mp4"))};
    // Kept between calls, so a test changes just the fields it is about and hands everything over
    // again with apply() or controls->setState().
    PlayerControlsState state;
    // The commands in the order the controls gave them, with any argument as text, for example
    // "seekTo 15000". Comparing the whole list also catches a command given twice.
    QStringList calls;
    // Read by the probe whenever the controls ask. Changing it notifies nobody, so a test can
    // switch it while the countdown is already running.
    bool accessibleNavigation = false;

    // The size is that of the video area. The window is 220 pixels wider, which leaves room for
    // the 200-pixel input with 10 pixels on each side.
    explicit Player(int width = 900, int height = 506)
    {
        page = new QWidget(&window);
        notes = new QLineEdit(page);
        notes->setGeometry(width + 10, 10, 200, 30);
        sideButton = new QWidget(page);
        // A plain QWidget accepts no focus by Tab or click; with this policy it stands for an
        // ordinary focusable control outside the player layer.
        sideButton->setFocusPolicy(Qt::StrongFocus);
        sideButton->setGeometry(width + 10, 50, 40, 40);
        video = new QWidget(page);
        video->setGeometry(0, 0, width, height);
        // Created after the video widget, because later siblings are stacked on top: pointer
        // events over the video area then land on the controls.
        controls = new CustomVideoControls(page);
        controls->setGeometry(0, 0, width, height);
        auto countdown = std::make_unique<ManualCountdown>();
        // The raw pointer must be taken before the move, since the unique_ptr is null afterwards.
        hide = countdown.get();
        controls->setHideCountdown(std::move(countdown));
        controls->setAccessibleNavigationProbe([this] { return accessibleNavigation; });
        // The scope is the whole page and not just the controls, so that player keys are also
        // heard while the side button has the focus.
        controls->setKeyboardScope(page);
        controls->setActions(recordingActions());
        page->setGeometry(0, 0, width + 220, height);
        window.resize(width + 220, height);

        // The 60-second length is what the tests calculate with: position 18 s is 30 %, and a seek
        // to the middle is 30000 ms.
        component.setReadyValues(60s, QSize(640, 360));
        // The initialization has to finish before readVideo(), or the first state would be read
        // from a video that is not ready yet.
        testsupport::await(component.initialize(1s));
        state.readVideo(&component);
        // With a ready, playing video the first setState() already starts the hide countdown, so
        // tests begin with a visible panel and an active countdown.
        state.isPlaying = true;
        // All three lessons carry an Arabic title as well, because the language tests expect the
        // titles to change with the language.
        state.currentLesson = lesson("2", "Second lesson", "الدرس الثاني");
        state.previousLesson = lesson("1", "First lesson", "الدرس الأول");
        state.nextLesson = lesson("3", "Third lesson", "الدرس الثالث");
        state.offersDesktopSidebarToggle = true;
        state.isDesktopSidebarVisible = true;
        controls->setState(state);
        // Not waited for here. Tests that depend on focus or on real pointer positions first call
        // qWaitForWindowExposed() themselves.
        window.show();
    }

    // Each callback writes to calls and does nothing else: no command changes the state. A test
    // that wants the effect of a command sets the state itself, as the page would.
    PlayerControlsActions recordingActions()
    {
        // The inner lambda keeps only the pointer to the name, which works because the names are
        // string literals and live as long as the program. It also keeps this, so the Player must
        // stay where it was created.
        const auto record = [this](const char *name) { return [this, name] { calls << QString::fromLatin1(name); }; };
        PlayerControlsActions a;
        a.togglePlayPause = record("togglePlayPause");
        a.stop = record("stop");
        a.toggleMute = record("toggleMute");
        a.seekForward = record("seekForward");
        a.seekBackward = record("seekBackward");
        // Recorded in whole milliseconds, so a test has to round its expected position the same
        // way.
        a.seekTo = [this](std::chrono::milliseconds at) { calls << QStringLiteral("seekTo %1").arg(at.count()); };
        // arg() writes a double in its short form, so 0.5 is recorded as "setVolume 0.5" without
        // trailing zeros.
        a.setVolume = [this](double v) { calls << QStringLiteral("setVolume %1").arg(v); };
        a.setPlaybackSpeed = [this](double v) { calls << QStringLiteral("setPlaybackSpeed %1").arg(v); };
        a.selectNextLesson = record("selectNextLesson");
        a.selectPreviousLesson = record("selectPreviousLesson");
        a.replayCurrentLesson = record("replayCurrentLesson");
        a.retryCurrentLesson = record("retryCurrentLesson");
        a.back = record("back");
        a.toggleFullscreen = record("toggleFullscreen");
        a.openCreatorChat = record("openCreatorChat");
        a.toggleDesktopSidebar = record("toggleDesktopSidebar");
        return a;
    }

    // Reads the fake video again and hands the state over, as the page does on a notification.
    void apply()
    {
        // A position set on the fake reaches the controls only through this step. Tests that set
        // videoReady or errorMessage by hand call controls->setState() directly, so that the fake,
        // which is still ready, is not read again.
        state.readVideo(&component);
        controls->setState(state);
    }

    template <typename T = QWidget>
    T *find(const char *name) const
    {
        // Searches the whole tree below the controls, not just direct children, and gives null
        // when no object has both the name and the type.
        return controls->findChild<T *>(QString::fromLatin1(name));
    }
    // Asks whether the widget would show if the controls did, so the answer does not depend on the
    // window being exposed. A widget inside a hidden panel counts as not shown, and so does a name
    // that is not found.
    bool shown(const char *name) const
    {
        QWidget *widget = find(name);
        return widget && widget->isVisibleTo(controls);
    }
    // In the bar's own coordinates and rounded to whole pixels, so the time under the point
    // differs a little from the plain fraction. On a bar 850 wide, 0.25 gives 212.5, rounded to x
    // = 213, which is 15035 ms of 60 s and not 15000.
    QPoint onSeekBar(qreal fraction) const
    {
        TimelineSeekBar *bar = controls->seekBar();
        return QPointF(bar->width() * fraction, bar->boxRect().center().y()).toPoint();
    }
    // Moves the pointer over the window; a move to where it already is would be dropped, so it
    // lands a pixel beside then.
    void movePointer(QPoint at)
    {
        // Static because the pointer itself outlives each Player: the first move in one test may
        // land where the last move of an earlier test ended. The start value lies outside any
        // window area the tests use.
        static QPoint last(-1, -1);
        if (at == last)
            at += QPoint(1, 0);
        last = at;
        QTest::mouseMove(window.windowHandle(), at);
    }
    // Needs a running countdown, so the video must be playing, the speed menu closed and the focus
    // outside the panel. A failed check returns from this helper only; the calling test is marked
    // as failed but goes on.
    void hidePanel()
    {
        QVERIFY(hide->isActive());
        hide->runOut();
        // The flag changes at once, while the panel widget disappears a little later, which is why
        // the next check waits and this one does not.
        QVERIFY(!controls->controlsVisible());
        QTRY_VERIFY(!controls->panel()->isVisible());
    }
};

} // namespace

// Qt Test runs the private slots in this order and repeats a test for each row of its _data slot.
// Every test builds its own Player, so only the application-wide language and theme and the last
// pointer position carry over, and cleanup() puts the first two back.
class CustomVideoControlsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void widthClasses_data();
    void widthClasses();
    void panelHidesAfterTheCountdown();
    void panelStaysUp_data();
    void panelStaysUp();
    void activityShowsThePanelAndRestartsTheCountdown();
    void playbackStartingAndStopping();
    void keys_data();
    void keys();
    void keyRepeatsAndReleasesDoNothing();
    void keysWhileTypingOrNotReady();
    void tabShowsTheHiddenPanel();
    void seekByClickAndDrag();
    void bufferedPartNeverBehindPlayed();
    void loadingText_data();
    void loadingText();
    void failurePanelRetries();
    void endedCountsFromHalfASecond_data();
    void endedCountsFromHalfASecond();
    void completedCardActions();
    void completedCardAtTheEnds();
    void tapTogglesAndDoubleTapGoesFullscreen();
    void speedMenu();
    void speedLabel_data();
    void speedLabel();
    void volumeSlider();
    void theaterToggleAndTooltips();
    void positionRepaintsOnlyTheTimeline();
    void timelineRunsLeftToRightInArabic();
    void textsFollowALanguageSwitch();
};

// A failure here makes Qt Test skip all the tests, so missing fonts give one clear message and not
// a series of unrelated failures.
void CustomVideoControlsTest::initTestCase()
{
    QVERIFY2(AppFonts::ensureLoaded(), "bundled fonts missing: run scripts/install-deps and rebuild");
    AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
}

// Runs after every test and data row, also after a failed one, so an Arabic test that stops
// halfway does not leave the later English comparisons in Arabic. The Player of the test is
// already destroyed by then.
void CustomVideoControlsTest::cleanup()
{
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
        // Lets events queued by the switch be handled now and not in the middle of the next test.
        QCoreApplication::processEvents();
    }
}

// One pixel on either side of both borders: 620 is the first width that is not compact, 460 the
// first that is not very narrow. Very narrow is a step within compact, so 459 is both.
void CustomVideoControlsTest::widthClasses_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("veryNarrow");
    QTest::newRow("621") << 621 << false << false;
    QTest::newRow("620") << 620 << false << false;
    QTest::newRow("619") << 619 << true << false;
    QTest::newRow("461") << 461 << true << false;
    QTest::newRow("460") << 460 << true << false;
    QTest::newRow("459") << 459 << true << true;
}

void CustomVideoControlsTest::widthClasses()
{
    QFETCH(int, width);
    QFETCH(bool, compact);
    QFETCH(bool, veryNarrow);
    // A 16:9 video area in whole pixels: 459 wide gives 4131 / 16, cut to 258.
    Player p(width, width * 9 / 16);
    QCOMPARE(p.controls->isCompact(), compact);
    QCOMPARE(p.controls->isVeryNarrow(), veryNarrow);
    // These give way first, as soon as the layout is compact.
    for (const char *name : {"player_chat_button", "player_stop_button", "player_volume_slider",
             "player_hls_profile_pill", "player_theater_toggle_button"})
        QVERIFY2(p.shown(name) == !compact, name);
    // The seek buttons survive the compact layout and go only below 460, so at 461 they are still
    // there while the volume slider is not.
    for (const char *name : {"player_rewind_button", "player_forward_button"})
        QVERIFY2(p.shown(name) == !veryNarrow, name);
    // These must remain at every width, including the narrowest row.
    for (const char *name : {"player_prev_lesson_button", "player_play_pause_button", "player_next_lesson_button",
             "player_mute_button", "player_time_label", "player_speed_button", "player_fullscreen_button",
             "timeline_video_progress_bar", "player_back_button"})
        QVERIFY2(p.shown(name), name);
    // The bar buttons are compared by their minimum width, the centre button by its actual width;
    // both shrink with compact and do not shrink again below 460.
    const int minimum = compact ? 34 : 40;
    QCOMPARE(p.find<QToolButton>("player_play_pause_button")->minimumWidth(), minimum);
    QCOMPARE(p.find<QToolButton>("center_play_pause_button")->width(), compact ? 42 : 52);
}

void CustomVideoControlsTest::panelHidesAfterTheCountdown()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QVERIFY(p.controls->controlsVisible());
    // Nothing has touched the player yet: handing over a playing state is enough to start the
    // countdown.
    QVERIFY(p.hide->isActive());
    QCOMPARE(p.hide->duration(), CustomVideoControls::autoHideDelay);
    p.hidePanel();
    // While hidden the panel takes no pointer input and its controls no focus.
    QVERIFY(!p.find("player_play_pause_button")->isVisible());
}

// The condition string picks the branch in the test; "accessible" is the one that falls through to
// the last else.
void CustomVideoControlsTest::panelStaysUp_data()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("paused") << "paused";
    QTest::newRow("ended") << "ended";
    QTest::newRow("focus in the panel") << "focus";
    QTest::newRow("speed menu open") << "menu";
    QTest::newRow("assistive technology") << "accessible";
}

void CustomVideoControlsTest::panelStaysUp()
{
    QFETCH(QString, condition);
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    // Makes sure the countdown was running, so that finding it stopped below is the work of the
    // condition.
    QVERIFY(p.hide->isActive());
    if (condition == "paused") {
        p.state.isPlaying = false;
        p.apply();
    } else if (condition == "ended") {
        // isPlaying is left true on purpose, which shows that the end alone is enough to keep the
        // panel up.
        p.state.isEnded = true;
        p.apply();
    } else if (condition == "focus") {
        p.find("player_mute_button")->setFocus(Qt::TabFocusReason);
        QVERIFY(p.controls->controlsHaveFocus());
    } else if (condition == "menu") {
        // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
        p.controls->speedMenu()->popup(p.controls->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(p.controls->speedMenu()->isVisible());
    } else {
        p.accessibleNavigation = true; // the platform says nothing when it starts
    }
    // In the accessible case the controls have not been told anything, so the countdown is still
    // active here. The probe matters only when it runs out or when the next activity comes.
    if (condition != "accessible")
        QVERIFY(!p.hide->isActive());
    // In the accessible case this ends a running countdown, and the panel must stay because the
    // probe now says yes.
    p.hide->runOut();
    QVERIFY(p.controls->controlsVisible());
    QVERIFY(p.controls->panel()->isVisible());

    // Any activity under the condition leaves the countdown off.
    p.movePointer(QPoint(300, 200));
    QVERIFY(!p.hide->isActive());
    if (condition == "menu") {
        p.controls->speedMenu()->close();
        // Checked without waiting, so closing the menu has to start the countdown within the same
        // call.
        QVERIFY(p.hide->isActive()); // the menu closing starts it again
    }
}

void CustomVideoControlsTest::activityShowsThePanelAndRestartsTheCountdown()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    p.hidePanel();
    // Setup has already started the countdown, so the test counts from here. Each move below must
    // add exactly one start, neither none nor two.
    const int starts = p.hide->starts();
    p.movePointer(QPoint(300, 200));
    QVERIFY(p.controls->controlsVisible());
    QTRY_VERIFY(p.controls->panel()->isVisible());
    QCOMPARE(p.hide->starts(), starts + 1);
    QVERIFY(p.hide->isActive());
    // Moving over a control counts too (the move passes on from the control to the layer).
    p.movePointer(p.find("player_mute_button")->mapTo(&p.window, QPoint(5, 5)));
    QCOMPARE(p.hide->starts(), starts + 2);
    // onSeekBar() answers in the bar's coordinates, while movePointer() wants those of the window,
    // hence the mapping.
    p.movePointer(p.controls->seekBar()->mapTo(&p.window, p.onSeekBar(0.5)));
    QCOMPARE(p.hide->starts(), starts + 3);
    QVERIFY(p.controls->seekBar()->isHovering());
}

void CustomVideoControlsTest::playbackStartingAndStopping()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    // Hidden first, so that the panel being visible after the pause is a real change.
    p.hidePanel();
    // Pausing (from anywhere, e.g. the view model) brings the panel back and stops the countdown.
    p.state.isPlaying = false;
    p.apply();
    QVERIFY(p.controls->controlsVisible());
    QVERIFY(!p.hide->isActive());
    QVERIFY(p.shown("center_play_pause_button"));
    // Playing again starts the countdown; nothing else needed.
    p.state.isPlaying = true;
    p.apply();
    QVERIFY(p.hide->isActive());
    QVERIFY(!p.shown("center_play_pause_button"));
    // Ending shows the panel and keeps it up.
    p.hidePanel();
    // The fake is moved to its end as well, because apply() reads it again and the state would
    // otherwise hold an old position.
    p.component.reachEnd();
    p.state.isPlaying = false;
    p.state.isEnded = true;
    p.apply();
    QVERIFY(p.controls->controlsVisible());
    QVERIFY(!p.hide->isActive());
    QVERIFY(p.shown("lesson_completed_overlay"));
}

// An empty call means that the key is not the player's and must travel on to the window. Escape
// has two rows because it belongs to the player only in full screen.
void CustomVideoControlsTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<QString>("call");
    QTest::newRow("space") << int(Qt::Key_Space) << false << "togglePlayPause";
    QTest::newRow("S") << int(Qt::Key_S) << false << "stop";
    QTest::newRow("M") << int(Qt::Key_M) << false << "toggleMute";
    QTest::newRow("F") << int(Qt::Key_F) << false << "toggleFullscreen";
    QTest::newRow("escape in full screen") << int(Qt::Key_Escape) << true << "toggleFullscreen";
    QTest::newRow("escape otherwise") << int(Qt::Key_Escape) << false << "";
    QTest::newRow("left") << int(Qt::Key_Left) << false << "seekBackward";
    QTest::newRow("right") << int(Qt::Key_Right) << false << "seekForward";
    QTest::newRow("other key") << int(Qt::Key_X) << false << "";
}

void CustomVideoControlsTest::keys()
{
    QFETCH(int, key);
    QFETCH(bool, fullscreen);
    QFETCH(QString, call);
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    p.state.isFullscreen = fullscreen;
    p.apply();
    // The keys work with the focus on the layer, on a control of the panel (the timeline), and
    // elsewhere in the page; the panel may be hidden unless the focus is in it.
    QWidget *const targets[] = {p.controls, p.controls->seekBar(), p.sideButton};
    // The order of the targets matters: the timeline can take the focus in the second round
    // because the key of the first round has brought the panel back.
    for (QWidget *target : targets) {
        p.calls.clear();
        p.window.unhandledKeys.clear();
        // Skipped for the timeline, because hiding would make the widget about to be focused
        // invisible.
        if (!p.controls->panel()->isAncestorOf(target))
            p.hidePanel();
        target->setFocus(Qt::TabFocusReason);
        // Confirms that the focus really arrived, or the key would test another target than the
        // one meant.
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key(key));
        // Compared between press and release, which proves that the key-down acts; the size check
        // after the release proves that the key-up adds nothing.
        QCOMPARE(p.calls, call.isEmpty() ? QStringList() : QStringList{call});
        // Unhandled keys go on to the page's window.
        QCOMPARE(p.window.unhandledKeys, call.isEmpty() ? QList<int>{key} : QList<int>{});
        QVERIFY(p.controls->controlsVisible()); // every key-down is activity
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(p.calls.size(), call.isEmpty() ? 0 : 1);
        // For the timeline this takes the focus out of the panel and starts the countdown again,
        // which hidePanel() needs in the next round.
        target->clearFocus();
    }
}

void CustomVideoControlsTest::keyRepeatsAndReleasesDoNothing()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    p.controls->setFocus();
    QTest::keyPress(p.controls, Qt::Key_Space);
    QCOMPARE(p.calls, QStringList{"togglePlayPause"});
    p.hidePanel();
    // Holding the key down: the system repeats the key-down; the player acts once.
    for (int i = 0; i < 3; ++i) {
        // Built by hand because the QTest key functions cannot mark an event as a repeat; the last
        // argument does that.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(p.controls, &repeat);
    }
    QTest::keyRelease(p.controls, Qt::Key_Space);
    QCOMPARE(p.calls, QStringList{"togglePlayPause"});
    QVERIFY(!p.controls->controlsVisible()); // repeats and releases are no activity either
}

void CustomVideoControlsTest::keysWhileTypingOrNotReady()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    // Typing a note: the input takes its keys.
    p.notes->setFocus();
    // The text contains a space on purpose: heard by the player, it would toggle playback. In the
    // same way the Left key below would seek backward.
    QTest::keyClicks(p.notes, "a b");
    QTest::keyClick(p.notes, Qt::Key_Left);
    QCOMPARE(p.notes->text(), QStringLiteral("a b"));
    QVERIFY(p.calls.isEmpty());
    // Ctrl+S belongs to the application, not to the player.
    p.sideButton->setFocus();
    // S alone is the stop key, so this shows that the modifier makes the difference.
    QTest::keyClick(p.sideButton, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(p.calls.isEmpty());

    // While loading and after a failure the layer handles no key.
    p.state.videoReady = false;
    p.controls->setState(p.state);
    QCOMPARE(p.controls->mode(), CustomVideoControls::Mode::Loading);
    QTest::keyClick(p.sideButton, Qt::Key_Space);
    // videoReady is still false here, so the message decides between the two views: with one the
    // mode is Failure, without one Loading.
    p.state.errorMessage = QStringLiteral("Could not load");
    p.controls->setState(p.state);
    QCOMPARE(p.controls->mode(), CustomVideoControls::Mode::Failure);
    QTest::keyClick(p.sideButton, Qt::Key_Space);
    QVERIFY(p.calls.isEmpty());
}

void CustomVideoControlsTest::tabShowsTheHiddenPanel()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    // The layer itself lies outside the panel, so its focus does not hold the countdown and the
    // panel can be hidden.
    p.controls->setFocus();
    p.hidePanel();
    // One Tab does two things: it shows the panel and puts the focus on its first control. Showing
    // comes first, since a hidden button cannot take the focus.
    QTest::keyClick(p.controls, Qt::Key_Tab);
    QVERIFY(p.controls->controlsVisible());
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused && p.controls->panel()->isAncestorOf(focused));
    QCOMPARE(focused->objectName(), QStringLiteral("player_back_button"));
    QVERIFY(p.controls->controlsHaveFocus());
    QVERIFY(!p.hide->isActive());
    // Enter on a focused button presses it.
    for (int i = 0; i < 5 && QApplication::focusWidget()->objectName() != "player_play_pause_button"; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("player_play_pause_button"));
    // Space is both the press of the focused button and a player key. The list must hold exactly
    // one toggle: two would start and stop playback at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(p.calls, QStringList{"togglePlayPause"});
    // Focus leaving the panel starts the countdown again.
    p.notes->setFocus();
    QVERIFY(!p.controls->controlsHaveFocus());
    QVERIFY(p.hide->isActive());
}

void CustomVideoControlsTest::seekByClickAndDrag()
{
    Player p; // 60 s
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    TimelineSeekBar *bar = p.controls->seekBar();
    QCOMPARE(bar->objectName(), QStringLiteral("timeline_video_progress_bar"));
    p.hidePanel();
    // The panel is hidden: the first move shows it, then a click seeks.
    p.movePointer(bar->mapTo(&p.window, p.onSeekBar(0.25)));
    QTRY_VERIFY(bar->isVisible());
    QWindow *window = p.window.windowHandle();
    // Press and release on the same spot must give a single seek.
    QTest::mouseClick(window, Qt::LeftButton, {}, bar->mapTo(&p.window, p.onSeekBar(0.25)));
    // The expected time is worked out from the rounded pixel and not from 0.25 itself, matching
    // the rounding in onSeekBar().
    QCOMPARE(p.calls,
        QStringList{QStringLiteral("seekTo %1")
                        .arg(std::llround(60000 * (qRound(bar->width() * 0.25) / double(bar->width()))))});

    p.calls.clear();
    const int starts = p.hide->starts();
    // The press already seeks, before any movement, which is why the expected list starts with one
    // entry.
    QTest::mousePress(window, Qt::LeftButton, {}, bar->mapTo(&p.window, p.onSeekBar(0.5)));
    QStringList expected{
        QStringLiteral("seekTo %1").arg(std::llround(60000 * (p.onSeekBar(0.5).x() / double(bar->width()))))};
    // Every move must give its seek at once: the list is compared after each step. The points all
    // differ, so no move is dropped.
    for (const double fraction : {0.55, 0.6, 0.7, 0.9}) {
        const QPoint at = p.onSeekBar(fraction);
        QTest::mouseMove(window, bar->mapTo(&p.window, at));
        expected << QStringLiteral("seekTo %1").arg(std::llround(60000 * (at.x() / double(bar->width()))));
        QCOMPARE(p.calls, expected);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, bar->mapTo(&p.window, p.onSeekBar(0.9)));
    // The release adds no seek, since the last move has already sent the final position.
    QCOMPARE(p.calls, expected);
    QVERIFY(p.hide->starts() > starts); // seeking is activity
    QVERIFY(p.controls->controlsVisible());
}

void CustomVideoControlsTest::bufferedPartNeverBehindPlayed()
{
    Player p;
    p.component.setPosition(18s); // 30 % of 60 s
    p.state.bufferProgress = 0.1;
    p.state.isBuffering = true;
    p.apply();
    // Checks the rule in the state itself before the widgets: the larger of played and buffered
    // counts, here 18 / 60 = 0.3 against 0.1.
    QCOMPARE(p.state.bufferedFraction(), 0.3);
    // The bar follows the state a little later, so the first comparison after a change waits.
    QTRY_COMPARE(p.controls->seekBar()->bufferedFraction(), 0.3);
    QCOMPARE(p.controls->bufferingText(), QStringLiteral("30% loaded"));
    QCOMPARE(accessibility::describedValue(p.controls->seekBar()), QStringLiteral("00:18 of 01:00, 30% loaded"));
    // Now the buffered part is ahead, so it is shown as it is, and the played fraction stays at
    // 0.3.
    p.state.bufferProgress = 0.5;
    p.apply();
    QTRY_COMPARE(p.controls->bufferingText(), QStringLiteral("50% loaded"));
    QCOMPARE(p.controls->seekBar()->bufferedFraction(), 0.5);
    QCOMPARE(p.controls->seekBar()->playedFraction(), 0.3);
    // A NaN from the proxy counts as nothing buffered.
    p.state.bufferProgress = std::nan("");
    p.apply();
    QTRY_COMPARE(p.controls->bufferingText(), QStringLiteral("30% loaded"));
}

// The percentage is rounded before it is judged: 0.004 is 0.4 %, rounds to 0 and shows no text,
// while 0.006 is 0.6 % and shows 1%. A text with 0% does not appear.
void CustomVideoControlsTest::loadingText_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing yet") << 0.0 << "";
    QTest::newRow("rounds to 0") << 0.004 << "";
    QTest::newRow("rounds to 1") << 0.006 << "Loading video... 1%";
    QTest::newRow("all") << 1.0 << "Loading video... 100%";
}

void CustomVideoControlsTest::loadingText()
{
    QFETCH(double, progress);
    QFETCH(QString, text);
    Player p;
    // An empty state has no ready video and no message, which is what Loading means. The fake is
    // not read again, since it would report a ready video.
    p.state = {};
    p.state.bufferProgress = progress;
    p.controls->setState(p.state);
    QCOMPARE(p.controls->mode(), CustomVideoControls::Mode::Loading);
    QVERIFY(p.shown("player_loading_view"));
    QVERIFY(!p.controls->panel()->isVisible());
    QTRY_COMPARE(p.controls->loadingText(), text);
}

void CustomVideoControlsTest::failurePanelRetries()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    // The tags must appear as typed: the label has to use plain text, or the title would be shown
    // in bold and its tags would vanish.
    const QString message = QStringLiteral("Could not load \"<b>Second</b>\". Video unavailable (HTTP 404).");
    p.state.errorMessage = message;
    p.state.videoReady = false;
    p.controls->setState(p.state);
    QVERIFY(p.shown("player_stream_error_overlay"));
    QVERIFY(!p.shown("player_loading_view"));
    auto *text = p.find<QLabel>("player_stream_error_message");
    QVERIFY(text);
    QCOMPARE(text->text(), message);
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QTest::mouseClick(p.find<QPushButton>("player_retry_stream_btn"), Qt::LeftButton);
    QCOMPARE(p.calls, QStringList{"retryCurrentLesson"});
    // The retry clears the message, the new video becomes ready, the panel comes back.
    p.state.errorMessage.reset();
    p.controls->setState(p.state);
    QCOMPARE(p.controls->mode(), CustomVideoControls::Mode::Loading);
    p.state.videoReady = true;
    p.controls->setState(p.state);
    QCOMPARE(p.controls->mode(), CustomVideoControls::Mode::Ready);
    QVERIFY(p.controls->panel()->isVisible());
    QVERIFY(!p.shown("player_stream_error_overlay"));
}

// The two rows lie on either side of 500 ms. The test does not set isEnded, so the position alone
// has to decide.
void CustomVideoControlsTest::endedCountsFromHalfASecond_data()
{
    QTest::addColumn<int>("beforeEnd");
    QTest::addColumn<bool>("ended");
    QTest::newRow("0.4 s before the end") << 400 << true;
    QTest::newRow("0.6 s before the end") << 600 << false;
}

void CustomVideoControlsTest::endedCountsFromHalfASecond()
{
    QFETCH(int, beforeEnd);
    QFETCH(bool, ended);
    Player p;
    p.component.pause();
    // Gives 59600 ms for the first row and 59400 ms for the second.
    p.component.setPosition(60s - std::chrono::milliseconds(beforeEnd));
    p.state.isPlaying = false;
    p.apply();
    // The card and the centre button exclude each other: a paused video shows one or the other,
    // never both.
    QCOMPARE(p.shown("lesson_completed_overlay"), ended);
    QCOMPARE(p.shown("center_play_pause_button"), !ended);
    QCOMPARE(p.find<QToolButton>("player_play_pause_button")->toolTip(),
        ended ? QStringLiteral("Replay (Space)") : QStringLiteral("Play (Space)"));
}

void CustomVideoControlsTest::completedCardActions()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    p.component.reachEnd();
    p.state.isPlaying = false;
    p.state.isEnded = true;
    p.apply();
    LessonCompletedOverlay *card = p.controls->completedCard();
    QVERIFY(card->isVisible());
    QCOMPARE(card->titleText(), QStringLiteral("Second lesson"));
    QCOMPARE(card->messageText(), QStringLiteral("Would you like to watch the next lesson?"));
    QCOMPARE(card->nextTitleText(), QStringLiteral("Third lesson"));
    QCOMPARE(card->previousLineText(), QStringLiteral("Previous: First lesson"));
    // Pairs each button of the card with the command it must give; the loop clears the record
    // first, so that one click is answered by exactly one command.
    const struct {
        const char *button;
        const char *call;
    } actions[] = {{"end_overlay_next_lesson_btn", "selectNextLesson"},
        {"end_overlay_prev_lesson_btn", "selectPreviousLesson"}, {"end_overlay_replay_btn", "replayCurrentLesson"}};
    for (const auto &action : actions) {
        p.calls.clear();
        const int starts = p.hide->starts();
        auto *button = card->findChild<QPushButton *>(QString::fromLatin1(action.button));
        QVERIFY2(button && button->isVisible(), action.button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(p.calls, QStringList{QString::fromLatin1(action.call)});
        QCOMPARE(p.hide->starts(), starts); // activity, but an ended lesson never starts the countdown
        QVERIFY(!p.hide->isActive());
    }
    // A click on the card is not a tap on the video.
    p.calls.clear();
    // Near the corner of the card, away from its buttons.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(6, 6));
    // A single tap is acted on only after the time for a second click has passed, so the record is
    // checked after that.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY2(p.calls.isEmpty(), qPrintable(p.calls.join(',')));
}

void CustomVideoControlsTest::completedCardAtTheEnds()
{
    Player p;
    p.state.isEnded = true;
    // Without a next lesson the card changes its message, drops the button and the title, and the
    // bar loses its next button too.
    p.state.nextLesson.reset();
    p.apply();
    LessonCompletedOverlay *card = p.controls->completedCard();
    QCOMPARE(card->messageText(), QStringLiteral("You have completed the final lesson in this course."));
    QVERIFY(!card->findChild<QWidget *>(QStringLiteral("end_overlay_next_lesson_btn"))->isVisibleTo(card));
    QCOMPARE(card->nextTitleText(), QString());
    QVERIFY(!p.shown("player_next_lesson_button"));

    // Back to having a next lesson, so the previous one can be taken away alone; replay must
    // remain in any case.
    p.state.nextLesson = lesson("2b", "Next");
    p.state.previousLesson.reset();
    p.apply();
    QVERIFY(!card->findChild<QWidget *>(QStringLiteral("end_overlay_prev_lesson_btn"))->isVisibleTo(card));
    QVERIFY(card->findChild<QWidget *>(QStringLiteral("end_overlay_replay_btn"))->isVisibleTo(card));
    QCOMPARE(card->previousLineText(), QString());
    QVERIFY(!p.shown("player_prev_lesson_button"));

    // A previous lesson without a title: the button, but no "Previous: " line.
    p.state.previousLesson = lesson("0", "");
    p.apply();
    QVERIFY(card->findChild<QWidget *>(QStringLiteral("end_overlay_prev_lesson_btn"))->isVisibleTo(card));
    QCOMPARE(card->previousLineText(), QString());
    // The narrow card.
    p.controls->resize(459, 258);
    QCOMPARE(card->maximumWidth(), LessonCompletedOverlay::compactMaxWidth);
}

void CustomVideoControlsTest::tapTogglesAndDoubleTapGoesFullscreen()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    p.hidePanel();
    QWindow *window = p.window.windowHandle();
    const QPoint middle(450, 250);
    QTest::mouseClick(window, Qt::LeftButton, {}, middle);
    // Waits because the tap is held back until it is clear that no second click follows.
    QTRY_COMPARE(p.calls, QStringList{"togglePlayPause"});
    QVERIFY(p.controls->controlsVisible());

    p.calls.clear();
    QTest::qWait(QApplication::doubleClickInterval() + 50); // the next click is a new tap
    // Sends both clicks of the pair. The first of them must not be taken for a tap as well, so the
    // record may hold only the full-screen command.
    QTest::mouseDClick(window, Qt::LeftButton, {}, middle);
    QCOMPARE(p.calls, QStringList{"toggleFullscreen"});
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QCOMPARE(p.calls, QStringList{"toggleFullscreen"}); // and no single tap after it

    // A click between the buttons of the bottom bar is not a tap on the video.
    p.calls.clear();
    QWidget *bottom = p.find("player_controls_bottom_bar");
    // Two pixels below the top edge of the bar and halfway across, where the click falls on the
    // bar and not on the bare video.
    QTest::mouseClick(window, Qt::LeftButton, {}, bottom->mapTo(&p.window, QPoint(bottom->width() / 2, 2)));
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(p.calls.isEmpty());
}

void CustomVideoControlsTest::speedMenu()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QCOMPARE(p.controls->speedText(), QStringLiteral("1.0x"));
    QCOMPARE(p.controls->speedButton()->accessibleName(), QStringLiteral("Playback speed 1.0x"));
    QCOMPARE(p.controls->speedButton()->toolTip(), QStringLiteral("Speed"));
    QMenu *menu = p.controls->speedMenu();
    QStringList entries;
    QStringList checked;
    for (QAction *entry : menu->actions()) {
        entries << entry->text();
        if (entry->isChecked())
            checked << entry->text();
    }
    QCOMPARE(entries, (QStringList{"0.75x", "1.0x", "1.25x", "1.5x", "2.0x"}));
    QCOMPARE(checked, QStringList{"1.0x"});
    menu->popup(p.controls->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    // The menu opens with the current speed as the active entry, so the arrow keys start from
    // there.
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("1.0x"));
    // Entry 3 is 1.5x. The controls send the number, not the label.
    menu->actions().at(3)->trigger();
    QCOMPARE(p.calls, QStringList{"setPlaybackSpeed 1.5"});
    menu->close();

    // The label and the check mark follow the state that comes back, not the click: 1.25 is entry
    // 2, and the mark on entry 1 has to go.
    p.state.playbackSpeed = 1.25;
    p.apply();
    QCOMPARE(p.controls->speedText(), QStringLiteral("1.25x"));
    QVERIFY(menu->actions().at(2)->isChecked());
    QVERIFY(!menu->actions().at(1)->isChecked());
}

void CustomVideoControlsTest::speedLabel_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("label");
    QTest::newRow("1") << 1.0 << "1.0x";
    QTest::newRow("2") << 2.0 << "2.0x";
    QTest::newRow("0.75") << 0.75 << "0.75x";
    QTest::newRow("1.25") << 1.25 << "1.25x";
    QTest::newRow("1.5") << 1.5 << "1.5x";
}

void CustomVideoControlsTest::speedLabel()
{
    QFETCH(double, speed);
    QFETCH(QString, label);
    QCOMPARE(CustomVideoControls::speedLabel(speed), label);
}

void CustomVideoControlsTest::volumeSlider()
{
    Player p;
    auto *slider = p.find<QSlider>("player_volume_slider");
    QCOMPARE(slider->width(), CustomVideoControls::volumeSliderWidth);
    // The slider works in whole percent while the state and the command use a fraction: 0.4 is
    // shown as 40, and 50 is sent as 0.5.
    QCOMPARE(slider->value(), 100);
    QCOMPARE(slider->accessibleName(), QStringLiteral("Volume"));
    QCOMPARE(accessibility::describedValue(slider), QStringLiteral("100%"));
    p.state.volume = 0.4;
    p.apply();
    QCOMPARE(slider->value(), 40);
    QCOMPARE(p.find("player_mute_button")->property("playerGlyph").toString(), QStringLiteral("volume_down"));
    // Setting the slider from the state must not send setVolume back, or every state handed over
    // would be answered by a command.
    QVERIFY(p.calls.isEmpty()); // showing the state is no command
    p.state.isMuted = true;
    p.apply();
    QCOMPARE(slider->value(), 0); // muted shows 0; the volume is kept
    QCOMPARE(p.find("player_mute_button")->toolTip(), QStringLiteral("Unmute (M)"));
    QCOMPARE(p.find("player_mute_button")->property("playerGlyph").toString(), QStringLiteral("volume_off"));
    p.state.isMuted = false;
    p.apply();
    // One page step adds 10 to the 40 that came back after unmuting, giving 50.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd); // as a click on the groove or Page Up does
    QCOMPARE(p.calls, QStringList{"setVolume 0.5"});
}

void CustomVideoControlsTest::theaterToggleAndTooltips()
{
    Player p;
    auto *theater = p.find<QToolButton>("player_theater_toggle_button");
    QCOMPARE(theater->toolTip(), QStringLiteral("Theater Mode (Hide Panel)"));
    QTest::mouseClick(theater, Qt::LeftButton);
    QCOMPARE(p.calls, QStringList{"toggleDesktopSidebar"});
    p.state.isDesktopSidebarVisible = false;
    p.apply();
    QCOMPARE(theater->toolTip(), QStringLiteral("Show Course Panel"));
    // Full screen alone hides the button here, since offersDesktopSidebarToggle is still true.
    p.state.isFullscreen = true;
    p.apply();
    QVERIFY(!p.shown("player_theater_toggle_button"));
    QCOMPARE(p.find("player_fullscreen_button")->toolTip(), QStringLiteral("Exit Fullscreen (F)"));
    // Full screen is taken back first, so that the missing offer is the only reason left for
    // hiding the button.
    p.state.isFullscreen = false;
    p.state.offersDesktopSidebarToggle = false; // the narrow layout gives no toggle
    p.apply();
    QVERIFY(!p.shown("player_theater_toggle_button"));

    // Lesson titles come from the server: their tooltips are plain text.
    QCOMPARE(p.find("player_prev_lesson_button")->toolTip(), plainToolTip(QStringLiteral("Previous Lesson: First lesson")));
    QCOMPARE(p.find("player_next_lesson_button")->toolTip(), plainToolTip(QStringLiteral("Next Lesson: Third lesson")));
    QCOMPARE(p.find("player_play_pause_button")->toolTip(), QStringLiteral("Pause (Space)"));
    QCOMPARE(p.find("player_hls_profile_pill")->toolTip(),
        QStringLiteral("Encrypted single-rendition HLS stream (managed by studio profile)"));
    // Neither back nor chat is activity.
    const int starts = p.hide->starts();
    QTest::mouseClick(p.find<QToolButton>("player_back_button"), Qt::LeftButton);
    QTest::mouseClick(p.find<QToolButton>("player_chat_button"), Qt::LeftButton);
    QCOMPARE(p.hide->starts(), starts);
    // The first entry is the theater toggle from the start of the test, so it is skipped.
    QCOMPARE(p.calls.mid(1), (QStringList{"back", "openCreatorChat"}));
}

void CustomVideoControlsTest::positionRepaintsOnlyTheTimeline()
{
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    // Pausing also keeps the fade and the countdown out of the measurement: from here on only the
    // position changes.
    p.state.isPlaying = false; // the panel stays up
    p.apply();
    QTest::qWait(300); // first paints and the fade are over
    // One watch per widget, because each widget gets its own paint events and a repaint of the
    // button should be told apart from one of the panel.
    PaintWatch panel, video, controls, playButton;
    p.controls->panel()->installEventFilter(&panel);
    p.video->installEventFilter(&video);
    p.controls->installEventFilter(&controls);
    p.find("player_play_pause_button")->installEventFilter(&playButton);

    // Each second changes the clock, and the wait makes sure that it was really updated before the
    // next step. Starting at 11 keeps two digits, so the text needs no padding.
    for (int second = 11; second <= 14; ++second) {
        p.component.setPosition(std::chrono::seconds(second));
        p.apply();
        QTRY_COMPARE(p.controls->timeLabel()->text(), QStringLiteral("00:%1 / 01:00").arg(second));
    }
    // Without at least one paint an empty region would satisfy the checks below and prove nothing.
    QTRY_VERIFY(panel.paints > 0);
    // Mapped to the panel, because the region the watch collected is in the panel's coordinates.
    const QRect seekBar(p.controls->seekBar()->mapTo(p.controls->panel(), QPoint()), p.controls->seekBar()->size());
    const QRect clock(p.controls->timeLabel()->mapTo(p.controls->panel(), QPoint()), p.controls->timeLabel()->size());
    const QRegion allowed = QRegion(seekBar) + QRegion(clock);
    QVERIFY2(allowed.contains(panel.painted.boundingRect()) || (panel.painted - allowed).isEmpty(),
        qPrintable(QStringLiteral("panel painted outside the timeline: %1,%2 %3x%4")
                       .arg(panel.painted.boundingRect().x())
                       .arg(panel.painted.boundingRect().y())
                       .arg(panel.painted.boundingRect().width())
                       .arg(panel.painted.boundingRect().height())));
    // The difference is what was painted outside the two rectangles. They are in the panel's
    // coordinates and the video's region is in its own, so both widgets need the same top left
    // corner for this comparison.
    QVERIFY((video.painted - allowed).isEmpty()); // the video beneath: same rectangles only
    QCOMPARE(playButton.paints, 0);
}

void CustomVideoControlsTest::timelineRunsLeftToRightInArabic()
{
    // Switched before the Player exists, so the widgets are built in Arabic from the start; the
    // switch under a living Player has its own test below.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    AppTheme::apply(*qApp, QLocale(QStringLiteral("ar")));
    QCoreApplication::processEvents();
    Player p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QCOMPARE(p.controls->layoutDirection(), Qt::RightToLeft);
    TimelineSeekBar *bar = p.controls->seekBar();
    QCOMPARE(bar->layoutDirection(), Qt::LeftToRight);
    p.component.setPosition(15s);
    p.apply();
    // 15 of 60 seconds. The played bar must begin at the left edge, x = 0, although the layer
    // around it runs right to left.
    QTRY_COMPARE(bar->playedFraction(), 0.25);
    auto *played = bar->findChild<QWidget *>(QStringLiteral("timeline_played_bar"));
    QCOMPARE(played->x(), 0);
    QCOMPARE(played->width(), qRound(bar->width() * 0.25));
    // The row mirrors: play/pause sits right of next lesson... but the timeline does not.
    QVERIFY(p.find("player_play_pause_button")->x() > p.find("player_next_lesson_button")->x());
    // Two percent from the left is about 1200 ms. A mirrored timeline would read the same spot as
    // about 58800 ms, far above the limit of 2000.
    QTest::mouseClick(p.window.windowHandle(), Qt::LeftButton, {}, bar->mapTo(&p.window, p.onSeekBar(0.02)));
    QCOMPARE(p.calls.size(), 1);
    QVERIFY(p.calls.first().startsWith("seekTo "));
    // Skips the seven characters of "seekTo " to get the number.
    QVERIFY(p.calls.first().mid(7).toLongLong() < 2000);
    // Texts follow the language.
    QCOMPARE(p.find("player_play_pause_button")->toolTip(), QStringLiteral("إيقاف مؤقت (Space)"));
    QCOMPARE(bar->accessibleName(), QStringLiteral("شريط وقت الفيديو"));
    QCOMPARE(accessibility::describedValue(bar), QStringLiteral("00:15 من 01:00، تم تحميل 25%"));
}

void CustomVideoControlsTest::textsFollowALanguageSwitch()
{
    Player p;
    // Ended, so that the card with its titles is up when the language changes.
    p.state.isEnded = true;
    p.apply();
    QCOMPARE(p.find("player_fullscreen_button")->toolTip(), QStringLiteral("Fullscreen (F)"));
    // No state is handed over after this. The controls must write their texts again from the state
    // they hold, and choose the lesson titles in the new language.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    AppTheme::apply(*qApp, QLocale(QStringLiteral("ar")));
    // Waits because the switch reaches the widgets through the event loop.
    QTRY_COMPARE(p.controls->completedCard()->titleText(), QStringLiteral("الدرس الثاني"));
    QTRY_COMPARE(p.find("player_fullscreen_button")->toolTip(), QStringLiteral("ملء الشاشة (F)"));
    QCOMPARE(p.controls->completedCard()->previousLineText(), QStringLiteral("السابق: الدرس الأول"));
    // The back arrow has to point the other way in a right-to-left layout, so its glyph changes
    // with the language, while the timeline below keeps its direction.
    QCOMPARE(p.find("player_back_button")->property("playerGlyph").toString(), QStringLiteral("arrow_forward"));
    QCOMPARE(p.controls->seekBar()->layoutDirection(), Qt::LeftToRight);
}

ORVANA_TEST(CustomVideoControlsTest)
#include "tst_custom_video_controls.moc"
