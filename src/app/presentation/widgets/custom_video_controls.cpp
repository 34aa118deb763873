/*
 * Runs the layer of controls over a video, which shows a failure panel, a loading view or a panel
 * of bars that fades away during playback. The page pushes a whole state through setState, which
 * compares it with the last one and refreshes just the mode, the chrome or the timeline. Clicks,
 * keys and taps go the other way, out through the functions in m_actions; nothing here changes
 * playback itself, so the new look arrives with the next state. Whether the panel may hide is
 * decided in one place, _mayHide, from the state, the focus, the speed menu and the accessibility
 * probe. The _apply functions read m_state and the width flags, so both must be up to date before
 * they run.
 */
#include "presentation/widgets/custom_video_controls.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/format_duration.h"
#include "core/utils/timer_countdown.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/lesson_completed_overlay.h"
#include "presentation/widgets/plain_tool_tip.h"
#include "presentation/widgets/playback_time_label.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/timeline_seek_bar.h"

#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The dynamic property in which setGlyph remembers the name of the icon a button now shows.
const char *const glyphProperty = "playerGlyph";

// The icon of a glyph, white, made once per name.
QIcon glyphIcon(const QString &name)
{
    // The name alone is the key, which works because every icon made here is white; a second
    // colour would have to become part of the key.
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(name);
    if (found == icons.constEnd())
        found = icons.insert(name, MaterialIcons::icon(name, AppColors::white));
    return *found;
}

// _applyChrome calls this for the same buttons on each pass, so a name that is already set returns
// early and leaves the icon alone.
void setGlyph(QToolButton *button, const QString &name)
{
    if (button->property(glyphProperty).toString() == name)
        return;
    button->setProperty(glyphProperty, name);
    button->setIcon(glyphIcon(name));
}

// The minimum is a floor and not a fixed size, so the layout may still make the button larger.
void setIconSize(QToolButton *button, int icon, int minimum)
{
    button->setIconSize(QSize(icon, icon));
    button->setMinimumSize(minimum, minimum);
}

// Calls a command through a copy: the call may delete the controls and with them the original.
template <typename... Args, typename... Given>
void callCommand(std::function<void(Args...)> command, Given &&...given)
{
    // A command the page left unset is skipped; calling an empty std::function would throw.
    if (command)
        command(std::forward<Given>(given)...);
}

// Presses on a bar land on the bar, not on the video beneath it.
class PressSink : public QObject {
public:
    using QObject::QObject;

protected:
    // Buttons and sliders take their own presses, so what arrives here comes from the gaps and
    // labels of a bar. Without the filter such a press would travel up to the layer and count as a
    // tap that toggles playback. Moves fall to the default branch and travel on, because they
    // count as user activity.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            event->accept();
            return true;
        default:
            return false;
        }
    }
};

// The state without what the timeline shows, to tell a timeline change from the rest.
PlayerControlsState withoutTimeline(PlayerControlsState state)
{
    // The duration stays in the copy, so a changed duration refreshes the chrome as well as the
    // timeline.
    state.position = {};
    state.bufferProgress = 0;
    return state;
}

} // namespace

// The order of the body matters: _build creates the widgets that the _apply functions write to,
// and the width flags are set before the first sizes and visibilities are worked out from them.
CustomVideoControls::CustomVideoControls(QWidget *parent)
    : QWidget(parent), m_hideCountdown(std::make_unique<TimerCountdown>()),
      m_accessibleNavigation([] { return QAccessible::isActive(); }), m_keyboardScope(this),
      m_timelineFrame(new QTimer(this)), m_tapTimer(new QTimer(this)), m_fade(new QVariantAnimation(this))
{
    setObjectName(u"player_controls"_s);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt does not fill the area of the layer before painting, so what lies beneath can show
    // between the parts.
    setAttribute(Qt::WA_NoSystemBackground);

    connect(m_hideCountdown.get(), &Countdown::expired, this, &CustomVideoControls::_onHideExpired);
    m_timelineFrame->setSingleShot(true);
    m_timelineFrame->setTimerType(Qt::PreciseTimer);
    m_timelineFrame->setInterval(timelineFrameMs);
    // The trailing half of the limit that _timelineChanged begins. Changes that came in during the
    // frame are drawn together from the newest m_state, and the timer starts again; a frame
    // without changes lets it rest.
    connect(m_timelineFrame, &QTimer::timeout, this, [this] {
        if (!m_timelinePending)
            return;
        m_timelinePending = false;
        _applyTimeline();
        m_timelineFrame->start();
    });
    m_tapTimer->setSingleShot(true);
    // The wait is the system's double-click time, so a second press that forms a double click
    // arrives before the single tap acts.
    m_tapTimer->setInterval(QApplication::doubleClickInterval());
    connect(m_tapTimer, &QTimer::timeout, this, [this] {
        if (m_mode != Mode::Ready)
            return;
        _onUserActivity();
        callCommand(m_actions.togglePlayPause);
    });
    m_fade->setDuration(fadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_fadeEffect)
            m_fadeEffect->setOpacity(value.toReal());
    });
    // A fade to clear ends by hiding the panel, a fade to opaque leaves it up. Either way the
    // effect is then removed, which deletes it, and the panel paints directly until the next fade.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_controlsVisible)
            m_panel->hide();
        m_panel->setGraphicsEffect(nullptr);
    });
    // This signal reports each focus change in the application, so _onFocusChanged has to sort out
    // whether the new widget belongs to the panel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { _onFocusChanged(now); });

    _build();
    // Pointer movement anywhere over the layer is activity. Qt drops a move without a pressed
    // button at the first widget that does not track the mouse, so every part tracks it and
    // passes the move on (none of them uses a move without a pressed button).
    for (QWidget *child : findChildren<QWidget *>())
        child->setMouseTracking(true);
    // The layer watches itself for as long as it lives: as the default keyboard scope, and for Tab
    // when the scope is another widget. setKeyboardScope therefore adds and removes the filter on
    // other widgets only.
    installEventFilter(this);
    // resizeEvent applies the sizes again only when one of these flags flips, so both must already
    // match the width before the first pass below.
    m_compact = width() < compactBelow;
    m_veryNarrow = width() < veryNarrowBelow;
    _applySizes();
    _applyChrome();
    _applyMode();
    _applyTimeline();
}

CustomVideoControls::~CustomVideoControls()
{
    // Nothing may reach the widgets from here on: the countdown and the focus watch go first.
    m_hideCountdown.reset();
    disconnect(qApp, nullptr, this, nullptr);
    // The filter comes off while the members it reads still exist, so a key press on the scope
    // cannot enter a half-destroyed layer.
    if (m_keyboardScope && m_keyboardScope != this)
        m_keyboardScope->removeEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// Building

void CustomVideoControls::_build()
{
    // Siblings created later lie on top, so the order of creation is the stacking order: failure
    // at the bottom, then loading, then the panel.
    _buildFailurePanel();
    _buildLoadingView();

    m_panel = new QWidget(this);
    m_panel->setObjectName(u"player_controls_panel"_s);
    m_panel->installEventFilter(this); // paints the shade
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildTopBar());
    column->addWidget(_buildCentre(), 1);
    column->addWidget(_buildBottomBar());

    // The centre gets no sink on purpose of the tap handling: a press there that no child takes
    // has to reach the layer.
    auto *sink = new PressSink(this);
    m_topBar->installEventFilter(sink);
    m_bottomBar->installEventFilter(sink);

    // The buttons are not created in reading order, so the Tab chain is spelled out pair by pair:
    // the layer, the top bar, the centre button, the timeline, then the row. Each call links a
    // widget behind the one before it, so a new control goes into this list at its place.
    QWidget::setTabOrder(this, m_back);
    QWidget *previous = m_back;
    for (QWidget *next : std::initializer_list<QWidget *>{m_chat, m_centrePlay, m_seekBar, m_previous, m_playPause,
             m_next, m_stop, m_rewind, m_forward, m_mute, m_volume, m_speed, m_theater, m_fullscreen}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

// The common base for the tool buttons. The object name also serves style-sheet selectors such as
// #center_play_pause_button, so renaming a button can change its look. Glyph, tool tip and command
// are left to the caller.
QToolButton *CustomVideoControls::_makeButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus); // a click leaves the focus where it is
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

void CustomVideoControls::_buildFailurePanel()
{
    m_failure = new QFrame(this);
    m_failure->setObjectName(u"player_stream_error_overlay"_s);
    m_failure->setAttribute(Qt::WA_StyledBackground);
    // The selector names the frame itself, so the dark background does not spread to the labels
    // and the button inside it.
    m_failure->setStyleSheet(u"#player_stream_error_overlay { background: %1; }"_s.arg(
        AppColors::css(AppColors::withOpacity(AppColors::background, 0.82))));
    auto *outer = new QVBoxLayout(m_failure);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *box = new QWidget(m_failure);
    box->setMaximumWidth(failureMaxWidth);
    auto *column = new QVBoxLayout(box);
    column->setSpacing(12);
    auto *icon = new QLabel(box);
    MaterialIcons::setOn(icon, u"error_outline", 44, AppColors::danger);
    accessibility::hideFromScreenReaders(icon);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_failureMessage = new QLabel(box);
    m_failureMessage->setObjectName(u"player_stream_error_message"_s);
    // Shown literally, so that markup characters in a message are not read as rich text.
    m_failureMessage->setTextFormat(Qt::PlainText);
    m_failureMessage->setWordWrap(true);
    m_failureMessage->setAlignment(Qt::AlignCenter);
    m_failureMessage->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    column->addWidget(m_failureMessage);
    m_retry = new QPushButton(box);
    m_retry->setObjectName(u"player_retry_stream_btn"_s);
    AppTheme::setVariant(m_retry, u"primary"_s);
    m_retry->setIcon(MaterialIcons::icon(u"refresh", AppColors::white));
    m_retry->setCursor(Qt::PointingHandCursor);
    // No call to _onUserActivity here: the panel that it would bring up is hidden while a failure
    // shows.
    connect(m_retry, &QPushButton::clicked, this, [this] { callCommand(m_actions.retryCurrentLesson); });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    outer->addWidget(box, 0, Qt::AlignCenter);
}

void CustomVideoControls::_buildLoadingView()
{
    m_loading = new QWidget(this);
    m_loading->setObjectName(u"player_loading_view"_s);
    // Qt delivers mouse events as if this view and its children were not there, so they go to the
    // layer, which hands them on while the video is loading.
    m_loading->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(m_loading);
    column->setSpacing(12);
    column->addStretch(1);
    m_loadingRing = new ProgressRing(36, AppColors::accent, m_loading);
    column->addWidget(m_loadingRing, 0, Qt::AlignHCenter);
    m_loadingText = new QLabel(m_loading);
    m_loadingText->setTextFormat(Qt::PlainText);
    m_loadingText->setAlignment(Qt::AlignCenter);
    m_loadingText->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textSecondary)));
    column->addWidget(m_loadingText, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QWidget *CustomVideoControls::_buildTopBar()
{
    m_topBar = new QWidget(m_panel);
    m_topBar->setObjectName(u"player_controls_top_bar"_s);
    auto *row = new QHBoxLayout(m_topBar);
    row->setSpacing(6);
    m_back = _makeButton(u"player_back_button"_s, m_topBar);
    connect(m_back, &QToolButton::clicked, this, [this] { callCommand(m_actions.back); });
    row->addWidget(m_back);
    m_title = new ElidingLabel(m_topBar);
    m_title->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    row->addWidget(m_title, 1);
    m_chat = _makeButton(u"player_chat_button"_s, m_topBar);
    connect(m_chat, &QToolButton::clicked, this, [this] { callCommand(m_actions.openCreatorChat); });
    row->addWidget(m_chat);
    return m_topBar;
}

// The three parts share the one grid cell and _applyChrome shows at most one of them: the card
// when the lesson has ended, else the pill while buffering, else the button when nothing plays.
// During plain playback the cell is empty.
QWidget *CustomVideoControls::_buildCentre()
{
    m_centre = new QWidget(m_panel);
    auto *grid = new QGridLayout(m_centre);
    grid->setContentsMargins(8, 4, 8, 4);

    // The card sits in a scroll area so that it stays reachable when the centre is lower than the
    // card; it scrolls up and down only.
    m_cardScroll = new QScrollArea(m_centre);
    m_cardScroll->setFrameShape(QFrame::NoFrame);
    m_cardScroll->setWidgetResizable(true);
    m_cardScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cardScroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    m_cardScroll->viewport()->setAutoFillBackground(false);
    // Made without a parent because setWidget below takes ownership of it.
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_card = new LessonCompletedOverlay(holder);
    holderLayout->addWidget(m_card, 0, Qt::AlignCenter);
    m_cardScroll->setWidget(holder);
    // Activity is reported before the command, here and in the handlers below, because the command
    // may delete the controls and no member may be touched after that.
    connect(m_card, &LessonCompletedOverlay::nextRequested, this, [this] {
        _onUserActivity();
        callCommand(m_actions.selectNextLesson);
    });
    connect(m_card, &LessonCompletedOverlay::previousRequested, this, [this] {
        _onUserActivity();
        callCommand(m_actions.selectPreviousLesson);
    });
    connect(m_card, &LessonCompletedOverlay::replayRequested, this, [this] {
        _onUserActivity();
        callCommand(m_actions.replayCurrentLesson);
    });
    grid->addWidget(m_cardScroll, 0, 0);

    m_bufferingPill = new QFrame(m_centre);
    m_bufferingPill->setObjectName(u"player_buffering_pill"_s);
    m_bufferingPill->setAttribute(Qt::WA_StyledBackground);
    m_bufferingPill->setStyleSheet(u"#player_buffering_pill { background: %1; border-radius: 14px; }"_s.arg(
        AppColors::css(AppColors::withOpacity(AppColors::background, 0.72))));
    auto *pillRow = new QHBoxLayout(m_bufferingPill);
    pillRow->setContentsMargins(12, 6, 14, 6);
    pillRow->setSpacing(8);
    pillRow->addWidget(new ProgressRing(16, AppColors::white, m_bufferingPill));
    m_bufferingText = new QLabel(m_bufferingPill);
    m_bufferingText->setTextFormat(Qt::PlainText);
    m_bufferingText->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    pillRow->addWidget(m_bufferingText);
    grid->addWidget(m_bufferingPill, 0, 0, Qt::AlignCenter);

    m_centrePlay = _makeButton(u"center_play_pause_button"_s, m_centre);
    // Set once and not by the state, since the button is visible only while playback is stopped.
    setGlyph(m_centrePlay, u"play_arrow"_s);
    connect(m_centrePlay, &QToolButton::clicked, this, [this] {
        _onUserActivity();
        callCommand(m_actions.togglePlayPause);
    });
    grid->addWidget(m_centrePlay, 0, 0, Qt::AlignCenter);
    return m_centre;
}

QWidget *CustomVideoControls::_buildBottomBar()
{
    m_bottomBar = new QWidget(m_panel);
    m_bottomBar->setObjectName(u"player_controls_bottom_bar"_s);
    auto *column = new QVBoxLayout(m_bottomBar);
    column->setSpacing(0);

    m_seekBar = new TimelineSeekBar(m_bottomBar);
    m_seekBar->setFormatDuration(&formatDuration);
    // The bar reports a place as a fraction of the whole; _onSeek turns it into a time.
    m_seekBar->setOnSeek([this](double fraction) { _onSeek(fraction); });
    column->addWidget(m_seekBar);

    m_row = new QHBoxLayout;
    m_row->setSpacing(2);
    column->addLayout(m_row);

    // A button of the row: its glyph (empty: set by the state), its command after user activity.
    const auto commandButton = [this](const QString &name, const QString &glyph,
                                   std::function<void()> PlayerControlsActions::*member) {
        QToolButton *button = _makeButton(name, m_bottomBar);
        if (!glyph.isEmpty())
            setGlyph(button, glyph);
        // The pointer to member is resolved at the moment of the click, so setActions can replace
        // the commands long after the buttons were built, with nothing to reconnect.
        connect(button, &QToolButton::clicked, this, [this, member] {
            _onUserActivity();
            callCommand(m_actions.*member);
        });
        return button;
    };
    m_previous =
        commandButton(u"player_prev_lesson_button"_s, u"skip_previous"_s, &PlayerControlsActions::selectPreviousLesson);
    m_playPause = commandButton(u"player_play_pause_button"_s, {}, &PlayerControlsActions::togglePlayPause);
    m_next = commandButton(u"player_next_lesson_button"_s, u"skip_next"_s, &PlayerControlsActions::selectNextLesson);
    m_stop = commandButton(u"player_stop_button"_s, u"stop"_s, &PlayerControlsActions::stop);
    m_rewind = commandButton(u"player_rewind_button"_s, u"replay_10"_s, &PlayerControlsActions::seekBackward);
    m_forward = commandButton(u"player_forward_button"_s, u"forward_10"_s, &PlayerControlsActions::seekForward);
    m_mute = commandButton(u"player_mute_button"_s, {}, &PlayerControlsActions::toggleMute);

    m_volume = new QSlider(Qt::Horizontal, m_bottomBar);
    m_volume->setObjectName(u"player_volume_slider"_s);
    m_volume->setRange(0, 100);
    m_volume->setSingleStep(5);
    m_volume->setPageStep(10);
    m_volume->setFixedWidth(volumeSliderWidth);
    m_volume->setFocusPolicy(Qt::TabFocus);
    m_volume->setCursor(Qt::PointingHandCursor);
    // valueChanged also fires when _applyChrome moves the slider to match the state. The spoken
    // value must follow in both cases, but with m_settingVolume set the handler stops there, so a
    // volume from the page is not sent back or taken for user activity. A user's move to 35 sends
    // 0.35.
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) {
        accessibility::describeValue(m_volume, u"%1%"_s.arg(value));
        if (m_settingVolume)
            return;
        _onUserActivity();
        callCommand(m_actions.setVolume, value / 100.0);
    });

    m_timeLabel = new PlaybackTimeLabel(m_bottomBar);
    m_timeLabel->setObjectName(u"player_time_label"_s);

    m_speed = _makeButton(u"player_speed_button"_s, m_bottomBar);
    m_speed->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The menu opens on the press itself, so the button needs no clicked handler; the choice
    // arrives through its entries.
    m_speed->setPopupMode(QToolButton::InstantPopup);
    m_speedMenu = new QMenu(m_speed);
    m_speedMenu->setObjectName(u"player_speed_menu"_s);
    m_speedGroup = new QActionGroup(m_speedMenu);
    // The optional policy lets no entry be checked, which is the case when the current speed
    // matches none in the list.
    m_speedGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const double speed : speeds) {
        QAction *entry = m_speedMenu->addAction(speedLabel(speed));
        entry->setCheckable(true);
        entry->setData(speed);
        m_speedGroup->addAction(entry);
        // triggered reports a user's choice and not the setChecked calls of _applyChrome, so
        // applying a state does not send the speed back to the page.
        connect(entry, &QAction::triggered, this, [this, speed] {
            _onUserActivity();
            callCommand(m_actions.setPlaybackSpeed, speed);
        });
    }
    // An open menu holds the panel up, through the stopped countdown now and through m_menuOpen if
    // something tries to start it meanwhile. Making the checked entry active lets the arrow keys
    // start from the current speed.
    connect(m_speedMenu, &QMenu::aboutToShow, this, [this] {
        m_menuOpen = true;
        m_hideCountdown->stop();
        for (QAction *entry : m_speedGroup->actions()) {
            if (entry->isChecked())
                m_speedMenu->setActiveAction(entry);
        }
    });
    // The flag has to drop first: _startHideTimer asks _mayHide, which would still refuse while
    // m_menuOpen is set.
    connect(m_speedMenu, &QMenu::aboutToHide, this, [this] {
        m_menuOpen = false;
        _startHideTimer();
    });
    m_speed->setMenu(m_speedMenu);

    m_profilePill = new QFrame(m_bottomBar);
    m_profilePill->setObjectName(u"player_hls_profile_pill"_s);
    m_profilePill->setAttribute(Qt::WA_StyledBackground);
    m_profilePill->setStyleSheet(
        u"#player_hls_profile_pill { background: %1; border: 1px solid %2; border-radius: 9px; }"_s.arg(
            AppColors::css(AppColors::withOpacity(AppColors::success, 0.14)),
            AppColors::css(AppColors::withOpacity(AppColors::success, 0.45))));
    auto *pillRow = new QHBoxLayout(m_profilePill);
    pillRow->setContentsMargins(8, 3, 10, 3);
    pillRow->setSpacing(4);
    m_profileLock = new QLabel(m_profilePill);
    MaterialIcons::setOn(m_profileLock, u"lock", 12, AppColors::success);
    // The icon is decoration; the pill carries an accessible name of its own, set in _applyChrome.
    accessibility::hideFromScreenReaders(m_profileLock);
    pillRow->addWidget(m_profileLock);
    m_profileText = new QLabel(m_profilePill);
    m_profileText->setTextFormat(Qt::PlainText);
    m_profileText->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::success)));
    pillRow->addWidget(m_profileText);

    m_theater = commandButton(u"player_theater_toggle_button"_s, {}, &PlayerControlsActions::toggleDesktopSidebar);
    m_fullscreen = commandButton(u"player_fullscreen_button"_s, {}, &PlayerControlsActions::toggleFullscreen);

    // Hidden widgets take no room in the layout, so the row closes up when _applyChrome hides some
    // of them on a narrow layer. The stretch on the time label takes the spare width and pushes
    // the speed button and what follows to the far end.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_previous, m_playPause, m_next, m_stop, m_rewind, m_forward, m_mute, m_volume})
        m_row->addWidget(widget);
    m_row->addSpacing(6);
    m_row->addWidget(m_timeLabel, 1);
    m_row->addWidget(m_speed, 0, Qt::AlignVCenter);
    m_row->addWidget(m_profilePill, 0, Qt::AlignVCenter);
    m_row->addWidget(m_theater);
    m_row->addWidget(m_fullscreen);
    return m_bottomBar;
}

// ---------------------------------------------------------------------------------------------
// Input from the page

void CustomVideoControls::setActions(PlayerControlsActions actions)
{
    m_actions = std::move(actions);
}

// Safe to call at a high rate: an equal state returns at once, and a change of position that
// leaves ended() as it was goes only to the timeline, which limits its own redraws.
void CustomVideoControls::setState(const PlayerControlsState &state)
{
    if (state == m_state)
        return;
    // m_state is replaced before anything else because the helpers below read it and not the
    // argument. m_mode still holds the old mode until _applyMode runs, which is how a change of
    // mode is noticed.
    const PlayerControlsState previous = std::exchange(m_state, state);

    // The panel stays up while the lesson is ended or paused; playback starting starts the countdown.
    if (m_state.isEnded) {
        // This branch runs for each new state of an ended lesson, not just the first; the repeats
        // are harmless because _setControlsVisible returns when nothing changes.
        m_hideCountdown->stop();
        _setControlsVisible(true);
    } else if (m_state.isPlaying != previous.isPlaying) {
        if (m_state.isPlaying) {
            _startHideTimer();
        } else {
            m_hideCountdown->stop();
            _setControlsVisible(true);
        }
    }

    if (_modeFor(m_state) != m_mode)
        _applyMode();
    // ended() is compared on its own because both copies have their position blanked, so a
    // difference that rests on the position would not show in them.
    if (withoutTimeline(previous) != withoutTimeline(m_state) || previous.ended() != m_state.ended())
        _applyChrome();
    if (previous.position != m_state.position || previous.duration != m_state.duration ||
        previous.bufferProgress != m_state.bufferProgress)
        _timelineChanged();
}

// Null means the layer itself. Qt passes a key press up from the focused widget until one accepts
// it, so a scope higher in the page sees the keys its children leave unused, while a key that a
// focused control uses up does not get there.
void CustomVideoControls::setKeyboardScope(QWidget *scope)
{
    if (!scope)
        scope = this;
    if (m_keyboardScope == scope)
        return;
    if (m_keyboardScope && m_keyboardScope != this)
        m_keyboardScope->removeEventFilter(this);
    m_keyboardScope = scope;
    if (scope != this)
        scope->installEventFilter(this);
}

// Null brings back the standard timer, so m_hideCountdown can be used without a check until the
// destructor. A countdown that was running begins again on the new object with the full delay, not
// with the time that was left. The signal is connected before that start so that no expiry is
// missed.
void CustomVideoControls::setHideCountdown(std::unique_ptr<Countdown> countdown)
{
    if (!countdown)
        countdown = std::make_unique<TimerCountdown>();
    const bool wasActive = m_hideCountdown->isActive();
    m_hideCountdown = std::move(countdown);
    connect(m_hideCountdown.get(), &Countdown::expired, this, &CustomVideoControls::_onHideExpired);
    if (wasActive)
        _startHideTimer();
}

void CustomVideoControls::setAccessibleNavigationProbe(std::function<bool()> probe)
{
    // _mayHide calls the probe without a check, so an empty one is replaced by the default here.
    m_accessibleNavigation = probe ? std::move(probe) : std::function<bool()>([] { return QAccessible::isActive(); });
}

// ---------------------------------------------------------------------------------------------
// Applying the state

CustomVideoControls::Mode CustomVideoControls::_modeFor(const PlayerControlsState &state) const
{
    // An error wins over readiness: a state with both an error message and videoReady set shows
    // the failure panel.
    if (state.errorMessage)
        return Mode::Failure;
    return state.videoReady ? Mode::Ready : Mode::Loading;
}

void CustomVideoControls::_applyMode()
{
    const Mode mode = _modeFor(m_state);
    // Worked out before m_mode is overwritten below; afterwards the two would be equal.
    const bool entering = mode != m_mode;
    QWidget *focused = QApplication::focusWidget();
    const bool focusInside = focused && (focused == this || isAncestorOf(focused));
    // Keep the keyboard on the layer while the part holding it goes away.
    if (focusInside && focused != this)
        setFocus(Qt::OtherFocusReason);
    m_mode = mode;
    m_failure->setVisible(mode == Mode::Failure);
    m_loading->setVisible(mode == Mode::Loading);
    // Leaving Ready has to end what is still under way. A running fade would go on working on a
    // panel that is already hidden, and a waiting tap would toggle playback after the view has
    // changed.
    if (mode != Mode::Ready) {
        m_fade->stop();
        m_panel->setGraphicsEffect(nullptr);
        m_panel->hide();
        m_tapTimer->stop();
    } else {
        // _setControlsVisible keeps m_controlsVisible current in the other modes too, so the panel
        // comes back in the right condition at once, without a fade.
        m_panel->setAttribute(Qt::WA_TransparentForMouseEvents, !m_controlsVisible);
        m_panel->setVisible(m_controlsVisible);
    }
    if (entering && mode == Mode::Ready)
        _takeFocusIfFree();
}

// Asks for the focus widget of this window, which exists even while the window is inactive. Focus
// is taken when nobody has it, when it is already within the layer or when its holder is hidden; a
// visible widget elsewhere, such as a text field being typed in, keeps it.
void CustomVideoControls::_takeFocusIfFree()
{
    QWidget *focused = window()->focusWidget();
    if (!focused || focused == this || isAncestorOf(focused) || !focused->isVisible())
        setFocus(Qt::OtherFocusReason);
}

// Writes the texts, glyphs and visibilities of the chrome from m_state, the width flags and the
// language, without regard to what was shown before. It can therefore run at any time, and
// setState, resizeEvent and changeEvent all rely on that; a visibility set elsewhere would be
// overwritten by the next pass.
void CustomVideoControls::_applyChrome()
{
    const bool ar = lang::isArabic();
    const PlayerControlsState &s = m_state;
    const bool ended = s.ended();
    const auto title = [ar](const std::optional<LessonModel> &lesson) {
        return lesson ? lesson->localizedTitle(ar) : QString();
    };

    // Failure and loading.
    m_failureMessage->setText(s.errorMessage.value_or(QString()));
    m_retry->setText(lang::pick(ar, u"Retry Video"_s, u"إعادة المحاولة"_s));

    // Top bar.
    setGlyph(m_back, layoutDirection() == Qt::RightToLeft ? u"arrow_forward"_s : u"arrow_back"_s);
    m_back->setToolTip(AppLocalizations::text(u"player_back"));
    m_back->setAccessibleName(m_back->toolTip());
    m_title->setText(title(s.currentLesson));
    setGlyph(m_chat, u"forum"_s);
    m_chat->setToolTip(lang::pick(ar, u"Chat with Course Creator"_s, u"محادثة مدرب الدورة"_s));
    m_chat->setAccessibleName(m_chat->toolTip());
    m_chat->setVisible(!m_compact);

    // Centre.
    m_card->setLessons(s.currentLesson, s.previousLesson, s.nextLesson);
    m_cardScroll->setVisible(ended);
    m_bufferingPill->setVisible(!ended && s.isBuffering);
    m_centrePlay->setVisible(!ended && !s.isBuffering && !s.isPlaying);
    m_centrePlay->setToolTip(lang::pick(ar, u"Play (Space)"_s, u"تشغيل (Space)"_s));
    m_centrePlay->setAccessibleName(m_centrePlay->toolTip());

    // Bottom bar.
    m_seekBar->setAccessibleName(lang::pick(ar, u"Video timeline"_s, u"شريط وقت الفيديو"_s));
    const auto tip = [](QToolButton *button, const QString &text) {
        button->setToolTip(text);
        button->setAccessibleName(text);
    };
    // Lesson titles come from the server: shown as plain text.
    const auto titleTip = [](QToolButton *button, const QString &text) {
        setPlainToolTip(button, text);
        button->setAccessibleName(text);
    };
    m_previous->setVisible(s.hasPreviousLesson());
    titleTip(m_previous, lang::pick(ar, u"Previous Lesson: "_s, u"الدرس السابق: "_s) + title(s.previousLesson));
    setGlyph(m_playPause, s.isPlaying ? u"pause"_s : u"play_arrow"_s);
    tip(m_playPause,
        s.isPlaying ? lang::pick(ar, u"Pause (Space)"_s, u"إيقاف مؤقت (Space)"_s)
            : ended ? lang::pick(ar, u"Replay (Space)"_s, u"إعادة التشغيل (Space)"_s)
                    : lang::pick(ar, u"Play (Space)"_s, u"تشغيل (Space)"_s));
    m_next->setVisible(s.hasNextLesson());
    titleTip(m_next, lang::pick(ar, u"Next Lesson: "_s, u"الدرس التالي: "_s) + title(s.nextLesson));
    m_stop->setVisible(!m_compact);
    tip(m_stop, lang::pick(ar, u"Stop & Reset (S)"_s, u"إيقاف وإعادة للبداية (S)"_s));
    m_rewind->setVisible(!m_veryNarrow);
    tip(m_rewind, lang::pick(ar, u"Rewind 10s (Left Arrow)"_s, u"إرجاع 10 ثوانٍ (السهم الأيسر)"_s));
    m_forward->setVisible(!m_veryNarrow);
    tip(m_forward, lang::pick(ar, u"Forward 10s (Right Arrow)"_s, u"تقديم 10 ثوانٍ (السهم الأيمن)"_s));
    // Muted wins over the level. The comparison is strict, so 0.8 gives volume_up while exactly
    // 0.5 gives volume_down, as does a NaN volume.
    setGlyph(m_mute, s.isMuted ? u"volume_off"_s : s.volume > 0.5 ? u"volume_up"_s : u"volume_down"_s);
    tip(m_mute,
        s.isMuted ? lang::pick(ar, u"Unmute (M)"_s, u"إلغاء كتم الصوت (M)"_s)
                  : lang::pick(ar, u"Mute (M)"_s, u"كتم الصوت (M)"_s));

    m_volume->setVisible(!m_compact);
    m_volume->setAccessibleName(AppLocalizations::text(u"player_volume"));
    // NaN is sorted out first because clamp would let it through and lround has no defined result
    // for it. A muted player shows 0 whatever its stored volume; otherwise 0.456 becomes 45.6 and
    // the slider stands at 46.
    const double volume = s.isMuted || std::isnan(s.volume) ? 0.0 : std::clamp(s.volume, 0.0, 1.0);
    // setValue emits valueChanged before it returns, so the flag needs to cover just this one
    // call.
    m_settingVolume = true;
    m_volume->setValue(int(std::lround(volume * 100.0)));
    m_settingVolume = false;
    // Repeated here because setValue emits nothing when the value stays the same, as on a first
    // pass at 0, and the handler would then not have described it.
    accessibility::describeValue(m_volume, u"%1%"_s.arg(m_volume->value()));

    const QString speed = speedLabel(s.playbackSpeed);
    m_speed->setText(speed);
    m_speed->setToolTip(lang::pick(ar, u"Speed"_s, u"سرعة التشغيل"_s));
    m_speed->setAccessibleName(lang::pick(ar, u"Playback speed "_s, u"سرعة التشغيل "_s) + speed);
    // The comparison allows for tiny rounding differences between a listed speed and the one in
    // the state.
    for (QAction *entry : m_speedGroup->actions())
        entry->setChecked(qFuzzyCompare(entry->data().toDouble(), s.playbackSpeed));

    m_profilePill->setVisible(!m_compact);
    m_profileText->setText(AppLocalizations::text(u"player_hls_profile"));
    m_profilePill->setToolTip(AppLocalizations::text(u"player_hls_tooltip"));
    m_profilePill->setAccessibleName(m_profileText->text());

    m_theater->setVisible(s.offersDesktopSidebarToggle && !s.isFullscreen && !m_compact);
    setGlyph(m_theater, s.isDesktopSidebarVisible ? u"view_sidebar"_s : u"crop_16_9"_s);
    tip(m_theater, AppLocalizations::text(s.isDesktopSidebarVisible ? u"player_theater_hide" : u"player_theater_show"));
    setGlyph(m_fullscreen, s.isFullscreen ? u"fullscreen_exit"_s : u"fullscreen"_s);
    tip(m_fullscreen,
        s.isFullscreen ? lang::pick(ar, u"Exit Fullscreen (F)"_s, u"إنهاء ملء الشاشة (F)"_s)
                       : lang::pick(ar, u"Fullscreen (F)"_s, u"ملء الشاشة (F)"_s));
}

// Applies everything that depends on m_compact, and also the fonts, which is why a language change
// calls it as well. m_veryNarrow plays no part here; it only affects which buttons _applyChrome
// shows.
void CustomVideoControls::_applySizes()
{
    const bool compact = m_compact;
    const int button = compact ? 34 : 40;
    const int across = compact ? 8 : 16;
    const int upDown = compact ? 4 : 10;
    m_topBar->layout()->setContentsMargins(across, upDown, across, upDown);
    m_bottomBar->layout()->setContentsMargins(across, 0, across, upDown);
    setIconSize(m_back, compact ? 20 : 24, button);
    setIconSize(m_chat, compact ? 20 : 24, button);
    setIconSize(m_previous, compact ? 20 : 24, button);
    setIconSize(m_next, compact ? 20 : 24, button);
    setIconSize(m_playPause, compact ? 24 : 30, button);
    for (QToolButton *small : {m_rewind, m_forward, m_mute, m_fullscreen})
        setIconSize(small, compact ? 19 : 22, button);
    setIconSize(m_stop, 24, button);
    setIconSize(m_theater, 20, button);
    const int centre = compact ? 42 : 52;
    // The glyph takes three fifths of the disc in whole pixels: 31 of 52, or 25 of 42 when
    // compact.
    m_centrePlay->setIconSize(QSize(centre * 3 / 5, centre * 3 / 5));
    // A fixed square keeps the disc round; the style sheet below uses half of it as the corner
    // radius, 26 or 21.
    m_centrePlay->setFixedSize(centre, centre);
    m_speed->setMinimumSize(compact ? QSize(34, 28) : QSize(38, 32));
    // Fonts of the current theme (its families follow the language).
    const AppTheme &theme = AppTheme::current();
    m_speed->setFont(theme.labelFont(compact ? 11 : 12, 700));
    m_title->setFont(theme.headingFont(compact ? 12.5 : 14, 600));
    m_failureMessage->setFont(theme.bodyFont(14));
    m_loadingText->setFont(theme.bodyFont(13, 500));
    m_bufferingText->setFont(theme.bodyFont(12, 600));
    m_profileText->setFont(theme.labelFont(10.5, 600));
    m_timeLabel->setPixelSize(compact ? 10.5 : 12);
    m_card->setCompact(compact);

    // Buttons: dense when compact; the centre button a filled disc.
    const QString padding = compact ? u"2px"_s : u"5px"_s;
    // The focus border is 2px wide and takes its room from the padding, 5 = 3 + 2 or 2 = 0 + 2, so
    // the icon does not shift when a button gains the focus.
    const QString focusPadding = compact ? u"0px"_s : u"3px"_s;
    // The arguments fill %1 to %8 in order, so a new one must go in at the matching place; %4 is
    // used twice. The sheet reaches the buttons inside the panel only, not the retry button in the
    // failure panel. The rules by object name outrank the general ones, which keeps the centre
    // button filled on hover.
    m_panel->setStyleSheet(
        u"QToolButton { background: transparent; border: none; border-radius: 8px; padding: %1; color: %2; }"
        u"QToolButton:hover { background: %3; }"
        u"QToolButton:focus { border: 2px solid %4; padding: %5; }"
        u"QToolButton::menu-indicator { image: none; width: 0px; }"
        u"#center_play_pause_button { background: %6; border-radius: %7px; }"
        u"#center_play_pause_button:hover { background: %8; }"
        u"#center_play_pause_button:focus { border: 2px solid %4; }"_s.arg(padding, AppColors::css(AppColors::white),
            AppColors::css(AppColors::withOpacity(AppColors::white, 0.14)), AppColors::css(AppColors::highlight),
            focusPadding, AppColors::css(AppColors::withOpacity(AppColors::accent, 0.92)), QString::number(centre / 2),
            AppColors::css(AppColors::accent)));
}

// The first change is drawn at once and opens a frame; later ones only leave a mark until the
// timer fires. Three changes within one frame thus cost two redraws: the first, then one for the
// other two together.
void CustomVideoControls::_timelineChanged()
{
    if (m_timelineFrame->isActive()) {
        m_timelinePending = true;
        return;
    }
    _applyTimeline();
    m_timelineFrame->start();
}

// Also keeps the buffering and loading texts current while their views are hidden, so they are
// right as soon as those views appear.
void CustomVideoControls::_applyTimeline()
{
    const PlayerControlsState &s = m_state;
    const bool ar = lang::isArabic();
    m_seekBar->setDuration(s.duration);
    m_seekBar->setPlayedFraction(s.playedFraction());
    m_seekBar->setBufferedFraction(s.bufferedFraction());
    m_timeLabel->setTimes(s.position, s.duration);

    const int loaded = s.bufferedPercent();
    const QString position = formatDuration(s.position);
    const QString duration = formatDuration(s.duration);
    accessibility::describeValue(m_seekBar,
        ar ? position + u" من "_s + duration + u"، تم تحميل "_s + QString::number(loaded) + u"%"_s
           : position + u" of "_s + duration + u", "_s + QString::number(loaded) + u"% loaded"_s);
    const QString buffering =
        lang::pick(ar, QString::number(loaded) + u"% loaded"_s, u"تم تحميل "_s + QString::number(loaded) + u"%"_s);
    if (m_bufferingText->text() != buffering)
        m_bufferingText->setText(buffering);

    const int percent = s.loadingPercent();
    // At 0 percent there is no text and the label is hidden, leaving just the ring.
    const QString loading = percent > 0
        ? lang::pick(ar, u"Loading video... "_s, u"جاري تحميل الفيديو... "_s) + QString::number(percent) + u"%"_s
        : QString();
    if (m_loadingText->text() != loading)
        m_loadingText->setText(loading);
    m_loadingText->setVisible(!loading.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Auto-hide

void CustomVideoControls::_onUserActivity()
{
    // Each sign of use brings the panel back and grants the full delay again. While the video is
    // paused the second step merely stops the countdown, and the panel stays.
    if (!m_controlsVisible)
        _setControlsVisible(true);
    _startHideTimer();
}

// One false condition is enough to keep the panel up. It is asked when the countdown starts and
// again when it ends, because the answer can change in between.
bool CustomVideoControls::_mayHide() const
{
    return m_state.isPlaying && !m_state.isEnded && !m_controlsHaveFocus && !m_menuOpen && !m_accessibleNavigation();
}

void CustomVideoControls::_startHideTimer()
{
    // Stopping comes first and without a condition, so a call made when hiding is not allowed
    // cancels a countdown that is still running.
    m_hideCountdown->stop();
    if (_mayHide())
        m_hideCountdown->start(autoHideDelay);
}

void CustomVideoControls::_onHideExpired()
{
    if (!isVisible())
        return;
    // The probe sends no signal when its answer changes, so a screen reader started during the
    // delay is noticed only by asking again here.
    if (_mayHide())
        _setControlsVisible(false);
}

void CustomVideoControls::_setControlsVisible(bool visible)
{
    if (visible == m_controlsVisible)
        return;
    // The flag holds the goal and not what is on screen: it flips before the fade begins, and the
    // end of the fade reads it to decide whether to hide the panel.
    m_controlsVisible = visible;
    if (m_mode != Mode::Ready)
        return; // the panel shows as it should when the video is ready
    // Set at the start of a fade-out, so a press on a button that is already disappearing goes to
    // the layer and not to that button.
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    _fadeTo(visible ? 1.0 : 0.0);
}

void CustomVideoControls::_fadeTo(qreal opacity)
{
    // With the layer off screen there is nothing to animate, so the end result is set directly and
    // a fade in progress is dropped.
    if (!isVisible()) {
        m_fade->stop();
        m_panel->setGraphicsEffect(nullptr);
        m_panel->setVisible(opacity > 0);
        return;
    }
    if (!m_fadeEffect) {
        m_fadeEffect = new QGraphicsOpacityEffect(m_panel);
        // The new effect starts from what the panel shows now, so the first frame of the fade does
        // not jump.
        m_fadeEffect->setOpacity(m_panel->isVisible() ? 1.0 : 0.0);
        m_panel->setGraphicsEffect(m_fadeEffect);
    }
    // A fade can turn round midway: if activity comes when the panel has faded to 0.4, the new one
    // runs from 0.4 to 1.0.
    const qreal from = m_fadeEffect->opacity();
    m_panel->show();
    // Stopping midway does not emit finished, so the handler that removes the effect does not run
    // between two fades.
    m_fade->stop();
    m_fade->setStartValue(from);
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void CustomVideoControls::_onFocusChanged(QWidget *now)
{
    // Focus on the layer itself does not count, only focus on a control inside the panel. When the
    // application loses the focus, now is null and the countdown may start.
    const bool inside = now && m_panel->isAncestorOf(now);
    if (inside == m_controlsHaveFocus)
        return;
    m_controlsHaveFocus = inside;
    if (inside)
        m_hideCountdown->stop();
    else
        _startHideTimer();
}

// ---------------------------------------------------------------------------------------------
// Commands

void CustomVideoControls::_onSeek(double fraction)
{
    // The fraction is applied to the duration in milliseconds and rounded: 0.25 of 600000 gives
    // 150000.
    _onUserActivity();
    const auto target = std::chrono::milliseconds(std::llround(double(m_state.duration.count()) * fraction));
    callCommand(m_actions.seekTo, target);
}

// Called from eventFilter, where true ends the key press and false lets it travel on. Key repeats
// are left alone, so holding an arrow key seeks once.
bool CustomVideoControls::_handleKeyPress(QKeyEvent *event)
{
    if (m_mode != Mode::Ready || event->isAutoRepeat())
        return false;
    _onUserActivity();
    // Combinations with these modifiers count as activity but are left for shortcuts elsewhere.
    // Shift is not among them, so Shift+S still stops.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    std::function<void()> PlayerControlsActions::*command = nullptr;
    switch (event->key()) {
    case Qt::Key_Space:
        command = &PlayerControlsActions::togglePlayPause;
        break;
    case Qt::Key_S:
        command = &PlayerControlsActions::stop;
        break;
    case Qt::Key_M:
        command = &PlayerControlsActions::toggleMute;
        break;
    case Qt::Key_F:
        command = &PlayerControlsActions::toggleFullscreen;
        break;
    case Qt::Key_Escape:
        if (!m_state.isFullscreen)
            return false; // for the page
        command = &PlayerControlsActions::toggleFullscreen;
        break;
    case Qt::Key_Left:
        command = &PlayerControlsActions::seekBackward;
        break;
    case Qt::Key_Right:
        command = &PlayerControlsActions::seekForward;
        break;
    default:
        return false;
    }
    callCommand(m_actions.*command);
    return true;
}

// The format drops trailing zeros, so whole numbers get one back: 1 gives "1.0x" and 2 gives
// "2.0x", while 1.25 stays "1.25x". Infinity, NaN and numbers with an exponent are left without
// the suffix.
QString CustomVideoControls::speedLabel(double speed)
{
    QString text = QString::number(speed, 'g', 6);
    if (std::isfinite(speed) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += u".0"_s;
    return text + u"x"_s;
}

QString CustomVideoControls::loadingText() const
{
    // isHidden looks at the label's own flag, so the answer also holds while the layer or a parent
    // is off screen, when isVisible would be false.
    return m_loadingText->isHidden() ? QString() : m_loadingText->text();
}

QString CustomVideoControls::bufferingText() const
{
    // The label always holds some text, so the pill decides whether that text counts as shown.
    return m_bufferingPill->isHidden() ? QString() : m_bufferingText->text();
}

QString CustomVideoControls::speedText() const
{
    return m_speed->text();
}

// ---------------------------------------------------------------------------------------------
// Events

bool CustomVideoControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::Paint) {
        // The shade: dark at the top and bottom edges, clear in the middle.
        QPainter painter(m_panel);
        // The gradient spans the full height although only the damaged area is filled, so partial
        // repaints match their surroundings. With a height of 500 the clear band runs from 120 to
        // 290.
        QLinearGradient shade(0, 0, 0, m_panel->height());
        shade.setColorAt(0.0, AppColors::withOpacity(AppColors::background, 0.72));
        shade.setColorAt(0.24, AppColors::withOpacity(AppColors::background, 0.0));
        shade.setColorAt(0.58, AppColors::withOpacity(AppColors::background, 0.0));
        shade.setColorAt(1.0, AppColors::withOpacity(AppColors::background, 0.86));
        painter.fillRect(static_cast<QPaintEvent *>(event)->rect(), shade);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // With another widget as the scope, the layer looks at Tab and nothing else, and lets each
        // key go on. Handling commands here too could run them twice, once now and once when the
        // key reaches the scope.
        if (watched == this && m_keyboardScope && m_keyboardScope != this) {
            // Tab moves the focus inside the layer and never reaches the scope: still activity,
            // so the panel shows before the focus moves into it.
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !key->isAutoRepeat() &&
                m_mode == Mode::Ready)
                _onUserActivity();
            return false;
        }
        if (watched == m_keyboardScope)
            return _handleKeyPress(key);
    }
    return QWidget::eventFilter(watched, event);
}

void CustomVideoControls::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages these three; each covers the whole layer and has to follow its size here.
    for (QWidget *layer : {static_cast<QWidget *>(m_failure), m_loading, m_panel})
        layer->setGeometry(rect());
    const bool compact = width() < compactBelow;
    const bool veryNarrow = width() < veryNarrowBelow;
    // Dragging the window edge gives many resize events, but sizes and chrome are applied again
    // only when a width limit is crossed.
    if (compact != m_compact || veryNarrow != m_veryNarrow) {
        m_compact = compact;
        m_veryNarrow = veryNarrow;
        _applySizes();
        _applyChrome();
    }
}

void CustomVideoControls::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // Runs once the event loop is reached again, after the show is complete; the layer may have
    // been hidden by then, hence the check. Passing this as the context cancels the call if the
    // layer is deleted first.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            _startHideTimer();
    });
}

void CustomVideoControls::changeEvent(QEvent *event)
{
    // The language decides texts and fonts, the direction decides which way the back arrow points,
    // so all three passes are needed.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        _applySizes();
        _applyChrome();
        _applyTimeline();
    }
    QWidget::changeEvent(event);
}

void CustomVideoControls::mouseMoveEvent(QMouseEvent *event)
{
    // In the other modes the panel is hidden and there is nothing to bring back.
    if (m_mode == Mode::Ready)
        _onUserActivity();
    QWidget::mouseMoveEvent(event);
}

void CustomVideoControls::mousePressEvent(QMouseEvent *event)
{
    if (m_mode != Mode::Ready || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Accepting the press makes Qt send the matching release here as well; m_tapPressed records
    // that the tap began on the layer.
    event->accept();
    m_tapPressed = true;
}

void CustomVideoControls::mouseReleaseEvent(QMouseEvent *event)
{
    // The exchange clears the mark as it reads it, so one press allows one tap. A release whose
    // press came while the video was still loading finds no mark and is passed on.
    if (m_mode != Mode::Ready || event->button() != Qt::LeftButton || !std::exchange(m_tapPressed, false)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (std::exchange(m_swallowRelease, false))
        return; // the release of a double tap
    // A single tap acts once no second tap can follow.
    m_tapTimer->start();
}

// Qt sends press, release, double click, release. The first release starts m_tapTimer, this event
// stops it before it can toggle playback, and m_swallowRelease keeps the last release from
// starting it again.
void CustomVideoControls::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_mode != Mode::Ready || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    m_tapTimer->stop();
    // The double-click event stands in for the second press, so the mark is set by hand; without
    // it the last release would not reach the check that swallows it.
    m_tapPressed = true;
    m_swallowRelease = true;
    _onUserActivity();
    callCommand(m_actions.toggleFullscreen);
}
