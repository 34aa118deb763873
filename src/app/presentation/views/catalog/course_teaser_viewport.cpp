/*
 * Shows the teaser as a 16:9 box that switches between an idle poster with a start button and a
 * playing view with controls over the video. Both views are built once and stacked; setContent()
 * stores the course data and calls apply(), which reads the controller, picks the view, binds the
 * component to the surface and refreshes the texts. Handlers call the controller for play, reset,
 * mute and seek, and the onStart, onClose and onFullPlayer callbacks for the rest. The
 * controller's changed signal is not connected here, so whoever listens to it has to call apply().
 */
#include "presentation/views/catalog/course_teaser_viewport.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/services/network_image_loader.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/catalog/course_curriculum.h"
#include "presentation/views/catalog/course_teaser_controller.h"
#include "presentation/views/catalog/course_teaser_source.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/video_surface_widget.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QStackedLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Width over height. The size hints, heightForWidth() and the minimum height set in resizeEvent()
// all follow from this one value.
constexpr double aspect = 16.0 / 9.0;

QToolButton *controlButton(QWidget *parent, const QString &key)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    // The adjacent literals join into one string before arg() runs, so the %1 in the last piece is
    // filled as well.
    button->setStyleSheet(u"QToolButton { background: transparent; border: none; padding: 4px; border-radius: 6px; }"
                          "QToolButton:hover { background: rgba(255, 255, 255, 0.12); }"
                          "QToolButton:focus { border: 2px solid %1; }"_s.arg(AppColors::css(AppColors::highlight)));
    return button;
}

// These buttons show an icon and no text, so the tip doubles as the name a screen reader
// announces. It is set again by _applyTexts() because it depends on the language and, for some
// buttons, on the state.
void setTip(QToolButton *button, const QString &tip)
{
    button->setToolTip(tip);
    button->setAccessibleName(tip);
}

QLabel *plainLabel(QWidget *parent, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(parent);
    // Plain text keeps Qt from reading a title that contains angle brackets as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(cssFont(font) + u" color: %1; background: transparent;"_s.arg(AppColors::css(color)));
    // The label lies on top of the start button in one of its uses; without this it would take the
    // hover and the click meant for the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

CourseTeaserViewport::CourseTeaserViewport(CourseTeaserController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(u"course_teaser_viewport"_s);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _build();
}

CourseTeaserViewport::~CourseTeaserViewport() = default;

int CourseTeaserViewport::heightForWidth(int width) const
{
    // Adding 0.5 before the cut rounds to the nearest pixel: a width of 250 gives 140.625 and so
    // 141, where a bare conversion would give 140.
    return int(width / aspect + 0.5);
}

QSize CourseTeaserViewport::sizeHint() const
{
    // Gives 480 by 270; the minimum below gives 240 by 135.
    return {480, heightForWidth(480)};
}

QSize CourseTeaserViewport::minimumSizeHint() const
{
    return {240, heightForWidth(240)};
}

void CourseTeaserViewport::_build()
{
    // The stack shows one view at a time. The idle view is given no background, so the poster that
    // paintEvent() draws on this widget shows through behind its chips and button.
    m_views = new QStackedLayout(this);
    m_views->setContentsMargins(0, 0, 0, 0);
    m_idle = _buildIdleView();
    m_playing = _buildPlayingView();
    m_views->addWidget(m_idle);
    m_views->addWidget(m_playing);
}

QWidget *CourseTeaserViewport::_buildIdleView()
{
    auto *view = new QWidget(this);
    view->setObjectName(u"course_teaser_idle"_s);
    view->installEventFilter(this); // a tap on the poster starts the teaser
    view->setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(14, 14, 14, 14);
    auto *top = new QHBoxLayout;
    m_idleChip = new TagLabel(view);
    m_idleChip->setObjectName(u"course_teaser_chip"_s);
    m_durationChip = new TagLabel(view);
    m_durationChip->setObjectName(u"course_teaser_duration"_s);
    top->addWidget(m_idleChip);
    top->addStretch(1);
    top->addWidget(m_durationChip);
    column->addLayout(top);
    column->addStretch(1);

    m_startButton = new QPushButton(view);
    m_startButton->setObjectName(u"course_teaser_start_btn"_s);
    m_startButton->setCursor(Qt::PointingHandCursor);
    m_startButton->setStyleSheet(
        u"QPushButton#course_teaser_start_btn { background: rgba(5, 6, 8, 0.78); border: 1px solid rgba(255, 255, "
        "255, 0.16); border-radius: 30px; padding: 0; }"
        "QPushButton#course_teaser_start_btn:hover { border-color: %1; }"
        "QPushButton#course_teaser_start_btn:focus { border: 2px solid %2; }"_s.arg(
            AppColors::css(AppColors::accent), AppColors::css(AppColors::highlight)));
    auto *pill = new QHBoxLayout(m_startButton);
    pill->setContentsMargins(10, 8, 22, 8);
    pill->setSpacing(12);
    // The disc and the ring share the first place in the pill. _applyTexts() shows exactly one of
    // them: the ring while a start is loading, the disc otherwise.
    m_startDisc = new QLabel(m_startButton);
    m_startDisc->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_startDisc->setAlignment(Qt::AlignCenter);
    m_startRing = new ProgressRing(26, AppColors::accent, m_startButton);
    m_startRing->setObjectName(u"course_teaser_spinner"_s);
    m_startRing->hide();
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const AppTheme &theme = AppTheme::current();
    m_startTitle = plainLabel(m_startButton, theme.headingFont(13, 800, 0.6), AppColors::white);
    m_startSubtitle = new ElidingLabel(m_startButton);
    m_startSubtitle->setObjectName(u"course_teaser_start_subtitle"_s);
    m_startSubtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_startSubtitle->setStyleSheet(cssFont(theme.bodyFont(11.5)) +
        u" color: %1; background: transparent;"_s.arg(AppColors::css(AppColors::textSecondary)));
    texts->addWidget(m_startTitle);
    texts->addWidget(m_startSubtitle);
    pill->addWidget(m_startDisc);
    pill->addWidget(m_startRing);
    pill->addLayout(texts, 1);
    // The callback is tested at the moment of the click, so it may be set after construction,
    // replaced later or left empty.
    connect(m_startButton, &QPushButton::clicked, this, [this] {
        if (onStart)
            onStart();
    });
    column->addWidget(m_startButton, 0, Qt::AlignCenter);
    column->addStretch(1);
    return view;
}

QWidget *CourseTeaserViewport::_buildPlayingView()
{
    auto *view = new QWidget(this);
    view->setObjectName(u"course_teaser_playing"_s);
    auto *grid = new QGridLayout(view);
    grid->setContentsMargins(0, 0, 0, 0);
    m_surface = new VideoSurfaceWidget(view);
    m_surface->setObjectName(u"course_teaser_video"_s);
    m_surface->installEventFilter(this); // a tap plays or pauses
    // The surface and the overlay go into the same grid cell. The overlay is created later under
    // the same parent and therefore lies above the video.
    grid->addWidget(m_surface, 0, 0);

    auto *overlay = new QWidget(view);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    overlay->setStyleSheet(u"background: transparent;"_s);
    auto *column = new QVBoxLayout(overlay);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const AppTheme &theme = AppTheme::current();
    auto *topBar = new QWidget(overlay);
    topBar->setObjectName(u"course_teaser_top_bar"_s);
    // Makes the bare widget paint the background of its style sheet. The rule names the object, so
    // the dark fill is not repeated on the labels and buttons inside the bar.
    topBar->setAttribute(Qt::WA_StyledBackground);
    topBar->setStyleSheet(u"QWidget#course_teaser_top_bar { background: rgba(0, 0, 0, 0.55); }"_s);
    auto *top = new QHBoxLayout(topBar);
    top->setContentsMargins(12, 6, 6, 6);
    top->setSpacing(8);
    auto *dot = new QLabel(topBar);
    dot->setFixedSize(8, 8);
    // A radius of 4 on a side of 8 turns the square into a circle.
    dot->setStyleSheet(u"background: %1; border-radius: 4px;"_s.arg(AppColors::css(AppColors::success)));
    m_playingTitle = new ElidingLabel(topBar);
    m_playingTitle->setObjectName(u"course_teaser_playing_title"_s);
    m_playingTitle->setStyleSheet(cssFont(theme.labelFont(10.5, 700)) + u" color: white; background: transparent;"_s);
    m_closeButton = controlButton(topBar, u"course_teaser_close_btn"_s);
    m_closeButton->setIcon(MaterialIcons::icon(u"close", AppColors::white));
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        if (onClose)
            onClose();
    });
    top->addWidget(dot);
    top->addWidget(m_playingTitle, 1);
    top->addWidget(m_closeButton);
    column->addWidget(topBar);
    column->addStretch(1);

    auto *bottomBar = new QWidget(overlay);
    bottomBar->setObjectName(u"course_teaser_bottom_bar"_s);
    bottomBar->setAttribute(Qt::WA_StyledBackground);
    bottomBar->setStyleSheet(u"QWidget#course_teaser_bottom_bar { background: rgba(0, 0, 0, 0.62); }"_s);
    auto *bottom = new QVBoxLayout(bottomBar);
    bottom->setContentsMargins(10, 4, 10, 6);
    bottom->setSpacing(2);
    m_timeline = new QSlider(Qt::Horizontal, bottomBar);
    m_timeline->setObjectName(u"course_teaser_timeline"_s);
    m_timeline->setLayoutDirection(Qt::LeftToRight); // time runs left to right in every language
    m_timeline->setStyleSheet(u"QSlider::groove:horizontal { height: 4px; background: rgba(255,255,255,0.25); "
                              "border-radius: 2px; }"
                              "QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }"
                              "QSlider::handle:horizontal { background: white; width: 12px; margin: -4px 0; "
                              "border-radius: 6px; }"_s.arg(AppColors::css(AppColors::highlight)));
    // sliderMoved comes from the user dragging the handle, not from setValue(). The position
    // written by _applyTexts() during playback therefore never returns as a seek. The value is in
    // milliseconds because the maximum is the duration in milliseconds.
    connect(m_timeline, &QSlider::sliderMoved, this, [this](int value) {
        if (m_controller)
            m_controller->seekTo(std::chrono::milliseconds(value));
    });
    bottom->addWidget(m_timeline);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    m_playPauseButton = controlButton(bottomBar, u"course_teaser_play_pause_btn"_s);
    connect(m_playPauseButton, &QToolButton::clicked, this, [this] {
        if (m_controller)
            m_controller->togglePlayPause();
    });
    // The icon says stop, but the handler calls reset(), not stop(): the video pauses at zero, the
    // controller stays active and so the playing view remains. Closing goes through onClose
    // instead.
    m_resetButton = controlButton(bottomBar, u"course_teaser_reset_btn"_s);
    m_resetButton->setIcon(MaterialIcons::icon(u"stop", AppColors::white));
    connect(m_resetButton, &QToolButton::clicked, this, [this] {
        if (m_controller)
            m_controller->reset();
    });
    m_muteButton = controlButton(bottomBar, u"course_teaser_mute_btn"_s);
    connect(m_muteButton, &QToolButton::clicked, this, [this] {
        if (m_controller)
            m_controller->toggleMute();
    });
    m_timeText = plainLabel(bottomBar, theme.labelFont(11, 600), AppColors::textSecondary);
    m_timeText->setObjectName(u"course_teaser_time"_s);
    m_fullPlayerButton = new QPushButton(bottomBar);
    m_fullPlayerButton->setObjectName(u"course_teaser_full_player_btn"_s);
    m_fullPlayerButton->setCursor(Qt::PointingHandCursor);
    m_fullPlayerButton->setIcon(MaterialIcons::icon(u"open_in_full", AppColors::white));
    // The arguments are matched by number, not by their place in the text: %3, the font, stands
    // before %2, the focus colour. Swapping arguments to follow the reading order would mix them
    // up.
    m_fullPlayerButton->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 5px 12px; %3 }"
        "QPushButton:focus { border: 2px solid %2; }"_s.arg(AppColors::css(AppColors::successDeep),
            AppColors::css(AppColors::highlight), cssFont(theme.bodyFont(12, 700))));
    connect(m_fullPlayerButton, &QPushButton::clicked, this, [this] {
        if (onFullPlayer)
            onFullPlayer();
    });
    row->addWidget(m_playPauseButton);
    row->addWidget(m_resetButton);
    row->addWidget(m_muteButton);
    row->addSpacing(6);
    row->addWidget(m_timeText);
    row->addStretch(1);
    row->addWidget(m_fullPlayerButton);
    bottom->addLayout(row);
    column->addWidget(bottomBar);
    grid->addWidget(overlay, 0, 0);
    // The overlay passes taps on the video through to it: only its bars take the pointer.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    topBar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    bottomBar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return view;
}

void CourseTeaserViewport::setContent(
    const CourseModel &course, const std::optional<LessonModel> &previewLesson, bool compact)
{
    // Copies are kept so that a language change or a later apply() can rebuild the texts without
    // the caller passing the course again.
    m_course = course;
    m_previewLesson = previewLesson;
    m_compact = compact;
    // Compared with the last requested address, so repeated calls for the same course neither
    // restart the download nor make the poster flicker.
    if (m_posterUrl != course.bannerUrl())
        _loadPoster(course.bannerUrl());
    apply();
}

void CourseTeaserViewport::_loadPoster(const QString &url)
{
    // Stored before the blank test, so a course without a banner is remembered too and is not
    // looked at again on the next call.
    m_posterUrl = url;
    m_poster.reset(); // a picture still on its way for the previous address is dropped
    if (url.trimmed().isEmpty())
        return;
    track(this, m_poster, NetworkImageLoader::load(url), [this] { update(); });
}

bool CourseTeaserViewport::showsPlayingView() const
{
    // Asks the stack rather than the controller, so painting agrees with the view that apply()
    // last chose even if the controller has changed since.
    return m_views->currentWidget() == m_playing;
}

void CourseTeaserViewport::apply()
{
    VideoComponent *component = m_controller ? m_controller->component() : nullptr;
    // A component alone is not enough: after stop() the controller keeps a paused, initialised
    // one, and only isActive() being false brings the idle view back.
    const bool playing = m_controller && m_controller->isActive() && component && component->state().isInitialized;
    m_views->setCurrentWidget(playing ? m_playing : m_idle);
    // The surface is touched only when the pointer differs. After stop() it is the same object and
    // stays bound; once a new start has released it, component() is null and the surface is
    // detached.
    if (m_surface->component() != component)
        m_surface->setComponent(playing ? component : nullptr);
    _applyTexts();
    // The background and border drawn by paintEvent() depend on the view picked above, so the
    // widget itself has to be repainted too.
    update();
}

// Writes the texts, icons and states of both views, the hidden one included, from the stored
// course and the controller alone. That makes it safe to repeat at any time after _build(), as
// changeEvent() does without choosing a view again.
void CourseTeaserViewport::_applyTexts()
{
    const bool ar = lang::isArabic();
    const bool promo = m_course.hasPromoVideo();
    const bool loading = m_controller && m_controller->isLoading();
    const bool playable = CourseTeaserSource::isPlayable(m_course, m_previewLesson);

    // Idle view.
    const TagLabel::Look chip{AppColors::white, 0.14, 0.25, 10, 700, true, 6, 8, 4};
    m_idleChip->setTag(promo ? lang::pick(ar, u"COURSE PROMOTIONAL VIDEO"_s, u"الفيديو الترويجي للدورة"_s)
                             : lang::pick(ar, u"4K FREE PREVIEW AVAILABLE"_s, u"معاينة تجريبية مجانية 4K"_s),
        chip);
    m_durationChip->setVisible(m_previewLesson.has_value());
    if (m_previewLesson)
        m_durationChip->setTag(m_previewLesson->duration(), chip, u"timer"_s);
    // Disabling the button during loading keeps a second click from asking for another start while
    // the ring is turning.
    m_startButton->setEnabled(!loading);
    m_startRing->setVisible(loading);
    m_startDisc->setVisible(!loading);
    // The glyph is two thirds of the disc in whole pixels and the radius is half of it: 30 gives a
    // glyph of 20 and a radius of 15, 40 gives 26 and 20.
    const int disc = m_compact ? 30 : 40;
    m_startDisc->setFixedSize(disc, disc);
    m_startDisc->setPixmap(MaterialIcons::pixmap(u"play_arrow", disc * 2 / 3, AppColors::white));
    m_startDisc->setStyleSheet(
        u"background: %1; border-radius: %2px;"_s.arg(AppColors::css(AppColors::primary)).arg(disc / 2));
    // The promotional video is asked about first, in the same order as mediaFor(), so the wording
    // matches the video that a click will start.
    m_startTitle->setText(promo
            ? lang::pick(ar, u"WATCH PROMOTIONAL VIDEO"_s, u"مشاهدة الفيديو الترويجي للدورة"_s)
            : lang::pick(ar, u"WATCH COURSE TRAILER & PREVIEW"_s, u"مشاهدة الإعلان والمحاضرة التجريبية"_s));
    QString subtitle;
    if (promo)
        subtitle = lang::pick(ar, u"Click to preview this course"_s, u"اضغط لتشغيل معاينة الدورة"_s);
    else if (m_previewLesson)
        subtitle = m_previewLesson->duration() + u" • "_s + m_previewLesson->localizedTitle(ar);
    else
        subtitle = lang::pick(ar, u"Free Studio Preview"_s, u"معاينة تجريبية مجانية"_s);
    m_startSubtitle->setText(subtitle);
    // The button has no text of its own, only child labels, so a screen reader needs both lines
    // joined into its name.
    m_startButton->setAccessibleName(m_startTitle->text() + u", "_s + subtitle);
    // The pill's content sits in a layout of its own, which a push button does not measure.
    const int widest = m_compact ? 330 : 420;
    m_startButton->setMaximumWidth(widest);
    // Read after the texts are set, since they decide the width. In the wide form content of 500
    // is held to 420, which makes minimum and maximum equal; content of 300 gives a minimum of 300
    // and leaves room to grow.
    const QSize content = m_startButton->layout()->sizeHint();
    m_startButton->setMinimumSize(std::min(content.width(), widest), content.height());
    // The hand appears under the same conditions under which eventFilter() lets a tap start the
    // teaser.
    m_idle->setCursor(playable && !loading ? Qt::PointingHandCursor : Qt::ArrowCursor);

    // Playing view.
    m_playingTitle->setText(promo
            ? lang::pick(ar, u"COURSE PROMOTIONAL VIDEO"_s, u"الفيديو الترويجي للدورة"_s)
            : lang::pick(ar, u"STREAMING PREVIEW: Lesson 01 Preview"_s, u"معاينة البث المباشر (الدرس 01)"_s));
    setTip(m_closeButton, lang::pick(ar, u"Close Preview"_s, u"إغلاق المعاينة"_s));
    setTip(m_resetButton, lang::pick(ar, u"Stop & Reset"_s, u"إيقاف وإعادة للبداية"_s));
    const bool muted = m_controller && m_controller->isMuted();
    setTip(m_muteButton,
        muted ? lang::pick(ar, u"Unmute"_s, u"إلغاء كتم الصوت"_s) : lang::pick(ar, u"Mute"_s, u"كتم الصوت"_s));
    m_muteButton->setIcon(MaterialIcons::icon(muted ? u"volume_off" : u"volume_up", AppColors::white));
    m_fullPlayerButton->setText(lang::pick(ar, u"Full Player"_s, u"المشغل الكامل"_s));

    VideoComponent *component = m_controller ? m_controller->component() : nullptr;
    // A default state stands in when there is no component, so the lines below need no null test.
    const VideoState state = component ? component->state() : VideoState{};
    setTip(m_playPauseButton,
        state.isPlaying ? lang::pick(ar, u"Pause"_s, u"إيقاف مؤقت"_s) : lang::pick(ar, u"Play"_s, u"تشغيل"_s));
    m_playPauseButton->setIcon(MaterialIcons::icon(state.isPlaying ? u"pause" : u"play_arrow", AppColors::white));
    const qint64 duration = state.duration.count();
    // std::clamp requires the upper bound not to lie below the lower one, hence the inner max for
    // a negative duration. A position of 61000 in a video of 60000 becomes 60000; with a duration
    // of 0 it becomes 0.
    const qint64 position = std::clamp<qint64>(state.position.count(), 0, std::max<qint64>(0, duration));
    const QString timeLine = CourseCurriculum::clockText(std::chrono::milliseconds(position)) + u" / "_s +
        CourseCurriculum::clockText(state.duration);
    // While the user holds the handle neither range nor value is touched, or each playback update
    // would pull it away from the pointer. The time text below still follows the video.
    if (!m_timeline->isSliderDown()) {
        // The slider counts in int, so values above 2147483647 ms (about 24 days) are capped, and
        // a duration below 1 becomes 1 to keep the range from being empty. The maximum goes first
        // because setValue() clips to the current range: with an old maximum of 1, a position of
        // 45000 would end up as 1.
        m_timeline->setMaximum(int(std::min<qint64>(duration < 1 ? 1 : duration, std::numeric_limits<int>::max())));
        m_timeline->setValue(int(std::min<qint64>(position, std::numeric_limits<int>::max())));
    }
    m_timeline->setAccessibleName(lang::pick(ar, u"Preview video timeline"_s, u"شريط وقت المعاينة"_s));
    // The slider's raw value is a count of milliseconds; the clock text gives assistive tools
    // something readable in its place.
    accessibility::describeValue(m_timeline, timeLine);
    m_timeText->setText(timeLine);
}

void CourseTeaserViewport::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 16, 16);
    // From here on everything painted is cut to the rounded rectangle. The border follows the same
    // path, so the outer half of its pen is cut off and the 2-pixel pen shows as about 1 pixel.
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor(0, 0, 0));
    if (showsPlayingView()) {
        painter.setPen(QPen(AppColors::withOpacity(AppColors::highlight, 0.35), 2));
        painter.drawPath(clip);
        return;
    }
    // A picture that is still loading, failed or is empty takes the else branch.
    if (const QImage *poster = m_poster.valueIfReady(); poster && !poster->isNull()) {
        // Scales the picture to cover the box and centres it. A 1000 by 1000 picture in a box of
        // 480 by 270 becomes 480 by 480 with a top of -105, so 105 pixels are lost above and
        // below.
        const QSizeF scaled = QSizeF(poster->size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target(
            (width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
        painter.drawImage(target, *poster);
    } else {
        // The branded stand-in of a course without a picture.
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        fill.setColorAt(0, AppColors::argb(0xFF1A0B14));
        fill.setColorAt(0.55, AppColors::argb(0xFF101826));
        fill.setColorAt(1, AppColors::argb(0xFF07121C));
        painter.fillRect(rect(), fill);
        painter.setPen(AppColors::withOpacity(AppColors::accent, 0.25));
        // A quarter of the height, but at least 24: a height of 270 gives 67, and anything under
        // 100 gives 24.
        QFont mark = AppTheme::current().headingFont(std::max(24, height() / 4), 800);
        painter.setFont(mark);
        painter.drawText(rect(), Qt::AlignCenter, u"VQ"_s);
    }
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 90));
    shade.setColorAt(1, QColor(0, 0, 0, 200));
    painter.fillRect(rect(), shade);
    painter.setPen(QPen(AppColors::hairline, 1));
    painter.drawPath(clip);
}

void CourseTeaserViewport::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Layouts that ignore height-for-width (a row) still keep the 16:9 viewport.
    const int wanted = heightForWidth(event->size().width());
    // The wanted height depends on the width alone, so the resize that setMinimumHeight() may
    // cause finds the value already set and stops there. Narrowing from 800 to 480 lowers the
    // minimum from 450 to 270.
    if (minimumHeight() != wanted)
        setMinimumHeight(wanted);
}

void CourseTeaserViewport::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only the wording depends on the language; the chosen view, the bound component and the
    // poster stay as they are.
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
}

bool CourseTeaserViewport::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the idle view and the video surface. It acts on the release of
    // the left button; other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == m_surface && m_controller) {
                m_controller->togglePlayPause();
                return true;
            }
            if (watched == m_idle) {
                const bool loading = m_controller && m_controller->isLoading();
                // Tested again here because the idle view stays enabled during loading, unlike the
                // start button. The tap is consumed even when it starts nothing.
                if (!loading && CourseTeaserSource::isPlayable(m_course, m_previewLesson) && onStart)
                    onStart();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
