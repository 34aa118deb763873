/*
 * Runs the lesson page: it owns the view model, builds the video area, the sidebar and the narrow
 * panel once, and afterwards only shows, hides and resizes them. The view model's changed signal
 * enters _applyState(), which feeds the surface, the controls, the titles and the workspace; user
 * commands go the other way, through the callbacks set in _connectControls(). _applyLayout() works
 * out all geometry from the page's size, the full-screen and sidebar flags and the last aspect
 * ratio, so code that changes one of these calls it afterwards. The single workspace widget is
 * reparented between the sidebar, the narrow panel and the sheet, and m_sheet being set means that
 * the sheet holds it. Widgets keep raw pointers to the view model, which therefore has to outlive
 * them.
 */
#include "presentation/views/player/secure_player_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/security/watermark_controller.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/pages/page_registry.h"
#include "presentation/views/player/player_course_workspace.h"
#include "presentation/views/player/player_lectures_panel.h"
#include "presentation/views/player/player_panel_parts.h"
#include "presentation/views/player/player_workspace_sheet.h"
#include "presentation/widgets/custom_video_controls.h"
#include "presentation/widgets/dynamic_watermark_overlay.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/player_controls_actions.h"
#include "presentation/widgets/player_controls_state.h"
#include "presentation/widgets/video_surface_widget.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The context's own lesson wins, then the first lesson of its course; a missing or empty course
// gives none.
std::optional<LessonModel> firstLessonOf(const PageContext &context)
{
    if (context.lesson)
        return *context.lesson;
    if (context.course && !context.course->lessons().empty())
        return context.course->lessons().front();
    return std::nullopt;
}

} // namespace

SecurePlayerView::SecurePlayerView(PageContext context, QWidget *parent)
    : SecurePlayerView(std::move(context), LearningPlayerViewModel::Options{}, parent)
{
}

SecurePlayerView::SecurePlayerView(PageContext context, LearningPlayerViewModel::Options options, QWidget *parent)
    : QWidget(parent), m_context(std::move(context))
{
    setObjectName(u"secure_player_view"_s);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, AppColors::background);
    setPalette(shade);

    // A context without a course is played as a default-constructed CourseModel, so the view model
    // gets a course object in either case.
    CourseModel course = m_context.course ? *m_context.course : CourseModel();
    std::optional<LessonModel> first;
    if (m_context.lesson)
        first = *m_context.lesson;
    // Made before _build(), because the watermark, the workspace and the control callbacks all
    // take pointers from it.
    m_viewModel = std::make_unique<LearningPlayerViewModel>(
        std::move(course), std::move(first), m_context.user, std::move(options));
    _build();
    // Connected only once the widgets exist, since _applyState() uses them without null checks.
    // The direct call that follows shows the state the model already has.
    connect(m_viewModel.get(), &LearningPlayerViewModel::changed, this, &SecurePlayerView::_applyState);
    _applyState();
}

SecurePlayerView::~SecurePlayerView()
{
    // Cuts the sheet's closed() off first, so _onSheetClosed() can't run on a page that is being
    // torn down.
    if (m_sheet)
        m_sheet->disconnect(this);
    _disposeViewModel();
    // The widgets hold the view model: they go first.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    // Left to the default order, the members would be destroyed before QWidget deletes the
    // children, and the widgets would briefly hold a dangling model. Deleting only the direct
    // children above is enough, because each takes its own descendants with it.
    m_viewModel.reset();
}

std::optional<LessonModel> SecurePlayerView::currentLesson() const
{
    // The view model's lesson comes first because it changes as the user moves through the course;
    // the context still holds the lesson the page was opened with.
    if (m_viewModel && m_viewModel->currentLesson())
        return m_viewModel->currentLesson();
    return firstLessonOf(m_context);
}

// ===== Building ======================================================================================

void SecurePlayerView::_build()
{
    // The three hosts come before the workspace, and _applyLayout() comes last: it returns early
    // while m_workspace is null and otherwise needs every host and slot to exist.
    m_videoArea = _buildVideoArea();
    m_sidebar = _buildSidebar();
    m_narrowPanel = _buildNarrowPanel();
    m_workspace = new PlayerCourseWorkspace(m_viewModel.get(), this);
    m_workspace->lecturesPanel()->onOpenExam = [this] { _openCourseExam(); };
    _connectControls();
    _applyLayout();
}

QWidget *SecurePlayerView::_buildVideoArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(u"player_video_area"_s);
    area->setAutoFillBackground(true);
    QPalette black = area->palette();
    black.setColor(QPalette::Window, Qt::black);
    area->setPalette(black);
    // The video, the watermark and the controls fill the area, one over the other.
    auto *layers = new QGridLayout(area);
    layers->setContentsMargins(0, 0, 0, 0);
    layers->setSpacing(0);
    m_surface = new VideoSurfaceWidget(area);
    m_surface->setObjectName(u"player_video_surface"_s);
    layers->addWidget(m_surface, 0, 0);
    // Without a watermark controller no overlay is made and m_watermark stays null, so callers of
    // watermarkOverlay() must allow for that.
    if (WatermarkController *watermark = m_viewModel->watermarkController()) {
        m_watermark = new DynamicWatermarkOverlay(watermark, area);
        m_watermark->setObjectName(u"player_watermark_overlay"_s);
        layers->addWidget(m_watermark, 0, 0);
    }
    // Added to the same grid cell after the surface and the watermark, so it is stacked on top of
    // them and gets the mouse first.
    m_controls = new CustomVideoControls(area);
    layers->addWidget(m_controls, 0, 0);
    m_controls->setKeyboardScope(this);
    return area;
}

QToolButton *SecurePlayerView::_makeCloseButton(const QString &key, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(MaterialIcons::icon(u"close", AppColors::textPrimary));
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    // Goes through QWidget::close() and so through closeEvent(), which disposes the view model.
    connect(button, &QToolButton::clicked, this, &QWidget::close);
    return button;
}

QFrame *SecurePlayerView::_buildSidebar()
{
    auto *sidebar = new QFrame(this);
    sidebar->setObjectName(u"desktop_player_sidebar"_s);
    sidebar->setFixedWidth(sidebarWidth);
    _styleSidebar(sidebar);
    auto *column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 8, 10);
    m_sidebarTitle = new ElidingLabel(sidebar);
    m_sidebarTitle->setObjectName(u"player_sidebar_title"_s);
    m_sidebarTitle->setFont(AppTheme::current().heading(15, 600).font);
    header->addWidget(m_sidebarTitle, 1);
    m_sidebarClose = _makeCloseButton(u"player_sidebar_close_btn"_s, sidebar);
    header->addWidget(m_sidebarClose);
    column->addLayout(header);
    m_sidebarSlot = new QVBoxLayout;
    m_sidebarSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_sidebarSlot, 1);
    return sidebar;
}

void SecurePlayerView::_styleSidebar(QFrame *sidebar)
{
    // The hairline between the video and the panel: on the panel's leading edge.
    const QString edge = layoutDirection() == Qt::RightToLeft ? u"right"_s : u"left"_s;
    sidebar->setStyleSheet(
        u"QFrame#desktop_player_sidebar { background: %1; border: none; border-%2: 1px solid %3; }"_s.arg(
            AppColors::css(playerpanel::panelBackground), edge, AppColors::css(AppColors::hairline)));
}

QFrame *SecurePlayerView::_buildNarrowPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"player_narrow_panel"_s);
    panel->setStyleSheet(u"QFrame#player_narrow_panel { background: %1; border: none; }"_s.arg(
        AppColors::css(playerpanel::panelBackground)));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 8, 8);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_headerTitle = new ElidingLabel(panel);
    m_headerTitle->setObjectName(u"player_header_title"_s);
    m_headerTitle->setFont(AppTheme::current().heading(16, 700).font);
    lines->addWidget(m_headerTitle);
    auto *second = new QHBoxLayout;
    second->setSpacing(4);
    m_headerCourse = new ElidingLabel(panel);
    m_headerCourse->setObjectName(u"player_header_course"_s);
    m_headerCourse->setFont(AppTheme::current().body(12).font);
    m_headerCourse->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    second->addWidget(m_headerCourse, 0); // cut first when the line is short
    m_headerInstructor = playerpanel::text(panel, 12, 500, AppColors::textSecondary);
    m_headerInstructor->setObjectName(u"player_header_instructor"_s);
    // Fixed keeps the instructor's name at its natural width, which leaves the eliding course
    // title to give way.
    m_headerInstructor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    second->addWidget(m_headerInstructor, 0);
    second->addStretch(1);
    lines->addLayout(second);
    header->addLayout(lines, 1);
    m_headerClose = _makeCloseButton(u"player_header_close_btn"_s, panel);
    header->addWidget(m_headerClose, 0, Qt::AlignTop);
    column->addLayout(header);
    m_narrowSlot = new QVBoxLayout;
    m_narrowSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_narrowSlot, 1);
    return panel;
}

void SecurePlayerView::_connectControls()
{
    // The callbacks capture this raw pointer. It stays valid for as long as the controls exist,
    // because the destructor deletes the widgets before it resets the model.
    LearningPlayerViewModel *model = m_viewModel.get();
    PlayerControlsActions actions;
    actions.togglePlayPause = [model] { model->togglePlayPause(); };
    actions.stop = [model] { model->stop(); };
    actions.toggleMute = [model] { model->toggleMute(); };
    actions.seekForward = [model] { model->seekForward(); };
    actions.seekBackward = [model] { model->seekBackward(); };
    actions.seekTo = [model](std::chrono::milliseconds position) { model->seekTo(position); };
    actions.setVolume = [model](double volume) { model->setVolume(volume); };
    actions.setPlaybackSpeed = [model](double speed) { model->setPlaybackSpeed(speed); };
    actions.selectNextLesson = [model] { model->selectNextLesson(); };
    actions.selectPreviousLesson = [model] { model->selectPreviousLesson(); };
    actions.replayCurrentLesson = [model] { model->replayCurrentLesson(); };
    actions.retryCurrentLesson = [model] {
        auto retrying = model->retryCurrentLesson();
        Q_UNUSED(retrying);
    };
    actions.back = [this] { close(); };
    actions.toggleFullscreen = [this] { toggleFullscreen(); };
    actions.openCreatorChat = [this] { openCreatorChat(); };
    actions.toggleDesktopSidebar = [this] { toggleDesktopSidebar(); };
    m_controls->setActions(std::move(actions));
}

// ===== State ========================================================================================

void SecurePlayerView::_applyState()
{
    // A disposed model no longer has state worth showing, so the page keeps what it last
    // displayed.
    if (!m_viewModel || m_viewModel->isDisposed())
        return;
    VideoComponent *video = m_viewModel->controller();
    // Sets the component only when it differs, since changed can fire often during playback while
    // the video stays the same.
    if (m_surface->component() != video)
        m_surface->setComponent(video);
    const double ratio = safeAspectRatio(video);
    // The surface gets 0.0 until the video is initialised, while the layout already reserves space
    // at the 16:9 fallback.
    m_surface->setAspectRatio(video && video->state().isInitialized ? ratio : 0.0);
    // An exact comparison is enough here: safeAspectRatio() gives a finite value, so the same
    // ratio compares equal and the layout is redone only on a real change.
    if (ratio != m_layoutRatio) {
        m_layoutRatio = ratio;
        _applyLayout();
    }
    m_controls->setState(_controlsState());
    _applyTitles();
    m_workspace->applyState();
}

void SecurePlayerView::_applyTitles()
{
    const bool ar = lang::isArabic();
    const CourseModel &course = m_viewModel->course();
    const QString courseTitle = course.localizedTitle(ar);
    m_sidebarTitle->setText(courseTitle);
    const std::optional<LessonModel> &lesson = m_viewModel->currentLesson();
    // With no current lesson the header shows the course title on both of its lines.
    m_headerTitle->setText(lesson ? lesson->localizedTitle(ar) : courseTitle);
    m_headerCourse->setText(courseTitle);
    m_headerInstructor->setText(u"• "_s + playerpanel::firstWord(course.localizedInstructor(ar)));
    const QString closeText = AppLocalizations::text(u"player_close");
    for (QToolButton *button : {m_sidebarClose, m_headerClose}) {
        button->setToolTip(closeText);
        button->setAccessibleName(closeText);
    }
    if (m_sheet)
        m_sheet->setTitle(courseTitle);
}

PlayerControlsState SecurePlayerView::_controlsState() const
{
    const LearningPlayerViewModel &model = *m_viewModel;
    PlayerControlsState state;
    state.readVideo(model.controller());
    state.errorMessage = model.errorMessage();
    state.bufferProgress = model.bufferProgress();
    state.isPlaying = model.isPlaying();
    state.isEnded = model.isEnded();
    state.isBuffering = model.isBuffering();
    state.isMuted = model.isMuted();
    state.volume = model.volume();
    state.playbackSpeed = model.playbackSpeed();
    state.currentLesson = model.currentLesson();
    state.previousLesson = model.previousLesson();
    state.nextLesson = model.nextLesson();
    const Layout layout = currentLayout();
    state.isFullscreen = m_isFullscreen;
    // In full screen this passes on the stored flag although no sidebar is on screen;
    // isSidebarShown() tells whether it really is. Only the wide layout offers the toggle.
    state.isDesktopSidebarVisible = layout == Layout::Narrow ? false : m_isDesktopSidebarVisible;
    state.offersDesktopSidebarToggle = layout == Layout::Wide;
    return state;
}

// ===== Layout =======================================================================================

SecurePlayerView::Layout SecurePlayerView::currentLayout() const
{
    // Full screen is tested first and so overrides the width. Otherwise a width of 900 is still
    // narrow and 901 is wide.
    if (m_isFullscreen)
        return Layout::Fullscreen;
    return width() > wideAbove ? Layout::Wide : Layout::Narrow;
}

bool SecurePlayerView::isSidebarShown() const
{
    return currentLayout() == Layout::Wide && m_isDesktopSidebarVisible;
}

// Zero, negative, infinite and NaN ratios become 16:9; 3.0 is cut to 2.4 and 0.3 raised to 0.5.
// The result is never zero, which _applyLayout() relies on when it divides by it.
double SecurePlayerView::clampAspectRatio(double ratio)
{
    if (!std::isfinite(ratio) || ratio <= 0.0)
        return defaultAspectRatio;
    return std::clamp(ratio, minAspectRatio, maxAspectRatio);
}

double SecurePlayerView::safeAspectRatio(const VideoComponent *controller)
{
    if (!controller || !controller->state().isInitialized)
        return defaultAspectRatio;
    return clampAspectRatio(controller->state().aspectRatio());
}

void SecurePlayerView::_placeWorkspace(QWidget *host, QVBoxLayout *slot)
{
    // While the sheet is open it keeps the workspace, so a resize of the page must not pull it
    // out. If the host already has it, there is nothing to move.
    if (m_sheet || m_workspace->parentWidget() == host)
        return;
    m_workspace->setParent(host);
    slot->addWidget(m_workspace);
    m_workspace->show();
}

void SecurePlayerView::_applyLayout()
{
    // A resize or direction event can arrive before _build() has made the workspace.
    if (!m_workspace)
        return;
    const Layout layout = currentLayout();
    const QRect page = rect();
    if (layout == Layout::Narrow) {
        m_sidebar->hide();
        _placeWorkspace(m_narrowPanel, m_narrowSlot);
        // The video gives way to the panel's minimum. At 640 x 800 and 16:9 it wants 360, has room
        // for 580 and gets 360. At 800 x 600 it wants 450, has room for only 380 and gets that,
        // which leaves the panel 220. A page less than 220 high leaves the video no height.
        const int room = std::max(0, page.height() - narrowPanelMinimum);
        const int videoHeight = std::min(int(std::lround(page.width() / m_layoutRatio)), room);
        m_videoArea->setGeometry(0, 0, page.width(), videoHeight);
        m_narrowPanel->setGeometry(0, videoHeight, page.width(), page.height() - videoHeight);
        m_narrowPanel->show();
    } else {
        m_narrowPanel->hide();
        const bool panel = layout == Layout::Wide && m_isDesktopSidebarVisible;
        // The workspace moves into the sidebar even when the sidebar is hidden, ready for the next
        // toggle. Full screen skips this and leaves it in its last host, which is hidden.
        if (layout == Layout::Wide)
            _placeWorkspace(m_sidebar, m_sidebarSlot);
        if (panel) {
            // Both rectangles are given left to right and mirrored below. On a 1200-wide page the
            // video takes 0 to 840 and the panel 840 to 1200; right to left, the panel takes 0 to
            // 360 and the video the rest.
            const QRect video(0, 0, page.width() - sidebarWidth, page.height());
            const QRect side(page.width() - sidebarWidth, 0, sidebarWidth, page.height());
            // The panel sits on the trailing side: right in English, left in Arabic.
            m_videoArea->setGeometry(QStyle::visualRect(layoutDirection(), page, video));
            m_sidebar->setGeometry(QStyle::visualRect(layoutDirection(), page, side));
            m_sidebar->show();
        } else {
            m_sidebar->hide();
            m_videoArea->setGeometry(page);
        }
    }
    m_videoArea->show();
    // The controls' state includes the layout, so a resize across the 900 limit has to reach them
    // even when the view model reports nothing.
    if (m_controls)
        m_controls->setState(_controlsState());
}

void SecurePlayerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void SecurePlayerView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A language change needs only new texts, whereas a direction change moves the sidebar and its
    // border. The null checks cover events that arrive during construction.
    if (event->type() == QEvent::LanguageChange && m_viewModel && !m_viewModel->isDisposed())
        _applyTitles();
    else if (event->type() == QEvent::LayoutDirectionChange && m_sidebar) {
        _styleSidebar(m_sidebar);
        _applyLayout();
    }
}

// ===== Commands =====================================================================================

void SecurePlayerView::toggleFullscreen()
{
    // The flag flips before the sheet is dismissed: dismiss() emits closed() synchronously, and
    // _onSheetClosed() then lays the page out in the new mode and puts the workspace straight into
    // its slot.
    m_isFullscreen = !m_isFullscreen;
    if (!m_isFullscreen && m_sheet)
        m_sheet->dismiss();
    _applyLayout();
}

void SecurePlayerView::toggleDesktopSidebar()
{
    // The flag is kept when the page turns narrow or full screen, so the choice applies again on
    // return to the wide layout.
    m_isDesktopSidebarVisible = !m_isDesktopSidebarVisible;
    _applyLayout();
}

void SecurePlayerView::openCreatorChat()
{
    switch (currentLayout()) {
    case Layout::Wide:
        // Set rather than toggled, so that asking for the chat with the panel already open doesn't
        // close it. _applyLayout() then shows the panel and updates the controls.
        m_isDesktopSidebarVisible = true;
        m_workspace->setCurrentTab(PlayerCourseWorkspace::ChatTab);
        _applyLayout();
        break;
    case Layout::Fullscreen:
        _openWorkspaceSheet();
        break;
    case Layout::Narrow:
        m_workspace->setCurrentTab(PlayerCourseWorkspace::ChatTab);
        break;
    }
}

void SecurePlayerView::_openWorkspaceSheet()
{
    if (m_sheet)
        return;
    // The constructor takes the workspace out of its present host and selects Chat itself, so the
    // caller doesn't set the tab.
    m_sheet = new PlayerWorkspaceSheet(this, m_workspace);
    m_sheet->setTitle(m_viewModel->course().localizedTitle(lang::isArabic()));
    connect(m_sheet, &PlayerWorkspaceSheet::closed, this, &SecurePlayerView::_onSheetClosed);
}

void SecurePlayerView::_onSheetClosed()
{
    // The tab is read before m_sheet is cleared, and m_sheet is cleared before _applyLayout(),
    // because _placeWorkspace() refuses to move anything while it is set. The sheet still exists
    // here, as its deletion waits for the event loop.
    const int pageTab = m_sheet ? m_sheet->pageTab() : m_workspace->currentTab();
    m_sheet = nullptr;
    // The workspace comes back to the page with the page's own tab.
    m_workspace->hide();
    // Takes the workspace out of the sheet's panel before the pending deletion can destroy it. In
    // full screen _applyLayout() gives it no slot, so it waits as a hidden child of the page.
    m_workspace->setParent(this);
    m_workspace->setCurrentTab(pageTab);
    _applyLayout();
    if (currentLayout() == Layout::Fullscreen)
        m_workspace->hide();
}

void SecurePlayerView::_openCourseExam()
{
    PageContext next = m_context;
    // The exam page gets a copy of the view model's course rather than the one in m_context, and
    // no lesson.
    next.course = std::make_shared<const CourseModel>(m_viewModel->course());
    next.lesson.reset();
    openPage(next, PageKind::courseExam);
}

// ===== Closing ======================================================================================

void SecurePlayerView::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // If the close was refused, the page stays open and must keep its sheet and its playback.
    if (!event->isAccepted())
        return;
    // Dismissed before the view model is disposed, so that the workspace is back with the page
    // when the sheet is deleted.
    if (m_sheet)
        m_sheet->dismiss();
    _disposeViewModel();
}

void SecurePlayerView::_disposeViewModel()
{
    // Reached from closeEvent() and again from the destructor. The object itself is kept until the
    // destructor, because the controls and the workspace still point to it after the page has
    // closed.
    if (!m_viewModel)
        return;
    // Playback stops, the last report goes out, the video, proxy and watermark are released;
    // nothing the view model receives later reaches the page.
    m_viewModel->disconnect(this);
    // The surface lets go of the component before dispose() releases the video, so it isn't left
    // pointing to it.
    if (m_surface)
        m_surface->setComponent(nullptr);
    m_viewModel->dispose();
}

QString SecurePlayerView::headerTitle() const
{
    return m_headerTitle->text();
}

QString SecurePlayerView::headerSubtitle() const
{
    // The bullet is already part of the instructor label, so the two join as "Course • Name".
    return m_headerCourse->text() + u" "_s + m_headerInstructor->text();
}
