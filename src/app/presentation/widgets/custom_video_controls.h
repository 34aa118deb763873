#pragma once
// CustomVideoControls: the layer over the player's video (VideoSurfaceWidget and the watermark),
// in every layout of the player page. It shows what the player is doing (loading, failed,
// buffering, paused, ended), turns pointer, keyboard and button input into commands, and hides
// its panel while a lesson plays and nobody touches it.
//
//   auto *controls = new CustomVideoControls(videoArea);   // stacked over the video, same size
//   controls->setActions({.togglePlayPause = [vm] { vm->togglePlayPause(); }, ...});
//   controls->setKeyboardScope(playerPage);                // player keys anywhere in the page
//   // after every notification of the view model and every change of the page's flags:
//   controls->setState(stateFrom(*vm));                    // see PlayerControlsState
//
// What it shows, the first that applies: the failure panel ("player_stream_error_overlay", with
// "player_retry_stream_btn") while the state has an error message; a spinner with "Loading
// video... N%" while the video is not ready; otherwise the control panel: a top bar (back, lesson
// title, chat), a centre (the lesson-completed card when ended, a "% loaded" pill while
// buffering, nothing while playing, else a large play button "center_play_pause_button") and a
// bottom bar (the TimelineSeekBar "timeline_video_progress_bar" over one row of buttons).
//
// Width classes, from the layer's own width: compact below 620 (no chat, stop, volume slider,
// stream pill or course panel toggle), very narrow below 460 (no rewind or forward either).
//
// Auto-hide: 3.5 s after the last user activity the panel fades out, but only while the lesson
// plays, has not ended, the keyboard focus is not in the panel and no assistive technology drives
// the app. Activity is pointer movement over the layer, a key-down, a tap, and every command but
// back and chat.
//
// Keys (key-down only; held-key repeats and releases are passed on), with the focus anywhere in
// the keyboard scope (the layer itself unless set): Space play/pause, S stop, M mute, F full
// screen, Escape leaves full screen (passed on otherwise), Left/Right ten seconds back/forward.
// Keys with Ctrl, Alt or Meta are passed on. A focused control takes its own keys first (Space
// presses a focused button, arrows move the volume slider).
//
// Painting: a new position repaints only the seek bar's moving parts and the clock, at most 30
// times a second.

#include "core/utils/countdown.h"
#include "presentation/widgets/player_controls_actions.h"
#include "presentation/widgets/player_controls_state.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class ElidingLabel;
class LessonCompletedOverlay;
class PlaybackTimeLabel;
class ProgressRing;
class QAction;
class QActionGroup;
class QFrame;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;
class QTimer;
class QToolButton;
class QVariantAnimation;
class TimelineSeekBar;

class CustomVideoControls : public QWidget {
    Q_OBJECT
public:
    static constexpr int compactBelow = 620;
    static constexpr int veryNarrowBelow = 460;
    static constexpr std::chrono::milliseconds autoHideDelay{3500};
    static constexpr int fadeMs = 200;
    static constexpr int timelineFrameMs = 33; // at most 30 timeline repaints a second
    static constexpr int volumeSliderWidth = 84;
    static constexpr int failureMaxWidth = 440;
    // The speeds of the speed menu, in order.
    static constexpr double speeds[] = {0.75, 1.0, 1.25, 1.5, 2.0};

    enum class Mode { Failure, Loading, Ready };

    explicit CustomVideoControls(QWidget *parent = nullptr);
    ~CustomVideoControls() override;

    void setActions(PlayerControlsActions actions);
    // Shows `state`. Handing the same state again changes nothing; a state that differs only in
    // position or buffered part updates the seek bar and the clock alone.
    void setState(const PlayerControlsState &state);
    const PlayerControlsState &state() const { return m_state; }

    // Where the player keys are heard: key-downs that no focused widget inside `scope` took.
    // The layer itself by default; the player page hands its own root.
    void setKeyboardScope(QWidget *scope);

    // The auto-hide countdown (a TimerCountdown unless replaced; tests hand in a manual one).
    void setHideCountdown(std::unique_ptr<Countdown> countdown);
    Countdown *hideCountdown() const { return m_hideCountdown.get(); }
    // Whether an assistive technology drives the app (QAccessible::isActive unless replaced).
    void setAccessibleNavigationProbe(std::function<bool()> probe);

    Mode mode() const { return m_mode; }
    // The panel is meant to be shown (it may still be fading).
    bool controlsVisible() const { return m_controlsVisible; }
    bool controlsHaveFocus() const { return m_controlsHaveFocus; }
    bool isCompact() const { return m_compact; }
    bool isVeryNarrow() const { return m_veryNarrow; }
    QWidget *panel() const { return m_panel; }
    TimelineSeekBar *seekBar() const { return m_seekBar; }
    PlaybackTimeLabel *timeLabel() const { return m_timeLabel; }
    LessonCompletedOverlay *completedCard() const { return m_card; }
    QToolButton *speedButton() const { return m_speed; }
    QMenu *speedMenu() const { return m_speedMenu; }
    // The texts as shown (for tests and automation).
    QString loadingText() const;
    QString bufferingText() const;
    QString speedText() const;

    // The speed as its button shows it: at least one digit after the point ("1.0x", "1.25x").
    static QString speedLabel(double speed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void _build();
    QWidget *_buildTopBar();
    QWidget *_buildCentre();
    QWidget *_buildBottomBar();
    void _buildFailurePanel();
    void _buildLoadingView();
    QToolButton *_makeButton(const QString &name, QWidget *parent);

    Mode _modeFor(const PlayerControlsState &state) const;
    void _applyMode();
    // Everything but the timeline: visibility by state and width, icons, tooltips, texts.
    void _applyChrome();
    void _applySizes();
    // The seek bar, the clock and the percentages, at most once a timeline frame.
    void _timelineChanged();
    void _applyTimeline();

    void _onUserActivity();
    void _startHideTimer();
    bool _mayHide() const;
    void _onHideExpired();
    void _setControlsVisible(bool visible);
    void _fadeTo(qreal opacity);
    void _onFocusChanged(QWidget *now);

    bool _handleKeyPress(QKeyEvent *event);
    void _onSeek(double fraction);
    // User activity, then `action` (when set). Nothing may touch `this` after the action.
    void _act(const std::function<void()> &action);
    void _call(const std::function<void()> &action);
    void _takeFocusIfFree();

    PlayerControlsActions m_actions;
    PlayerControlsState m_state;
    Mode m_mode = Mode::Loading;
    bool m_compact = false;
    bool m_veryNarrow = false;
    bool m_sized = false;
    bool m_controlsVisible = true;
    bool m_controlsHaveFocus = false;
    bool m_menuOpen = false;
    bool m_firstShown = false;
    bool m_timelinePending = false;
    bool m_settingVolume = false;
    bool m_tapPressed = false;     // the layer itself took the press of a tap
    bool m_swallowRelease = false; // the next release ends a double tap

    std::unique_ptr<Countdown> m_hideCountdown;
    std::function<bool()> m_accessibleNavigation;
    QPointer<QWidget> m_keyboardScope;
    QTimer *m_timelineFrame;
    QTimer *m_tapTimer;
    QVariantAnimation *m_fade;
    QPointer<QGraphicsOpacityEffect> m_fadeEffect;

    // Failure and loading.
    QFrame *m_failure = nullptr;
    QLabel *m_failureMessage = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_loading = nullptr;
    ProgressRing *m_loadingRing = nullptr;
    QLabel *m_loadingText = nullptr;

    // The panel.
    QWidget *m_panel = nullptr;
    QWidget *m_topBar = nullptr;
    QToolButton *m_back = nullptr;
    ElidingLabel *m_title = nullptr;
    QToolButton *m_chat = nullptr;
    QWidget *m_centre = nullptr;
    QScrollArea *m_cardScroll = nullptr;
    LessonCompletedOverlay *m_card = nullptr;
    QFrame *m_bufferingPill = nullptr;
    QLabel *m_bufferingText = nullptr;
    QToolButton *m_centrePlay = nullptr;
    QWidget *m_bottomBar = nullptr;
    TimelineSeekBar *m_seekBar = nullptr;
    QHBoxLayout *m_row = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_playPause = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_stop = nullptr;
    QToolButton *m_rewind = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_mute = nullptr;
    QSlider *m_volume = nullptr;
    PlaybackTimeLabel *m_timeLabel = nullptr;
    QToolButton *m_speed = nullptr;
    QMenu *m_speedMenu = nullptr;
    QActionGroup *m_speedGroup = nullptr;
    QFrame *m_profilePill = nullptr;
    QLabel *m_profileLock = nullptr;
    QLabel *m_profileText = nullptr;
    QToolButton *m_theater = nullptr;
    QToolButton *m_fullscreen = nullptr;
};
