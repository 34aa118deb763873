#pragma once
// SecurePlayerView: the lesson player page. Another page pushes it with a course, the viewer and,
// optionally, the lesson to start with:
//
//   PageContext next = m_context;                                 // next.user is the viewer
//   next.course = std::make_shared<const CourseModel>(course);
//   next.lesson = std::make_shared<const LessonModel>(lesson);    // none: the course's first lesson
//   openPage(next, PageKind::lessonPlayer);                       // pushed on the navigation stack
//
// It makes one LearningPlayerViewModel (which starts loading at once) and shows, by the width it
// gets and its own full-screen flag:
//   - wide (above 900, not full screen): the video area, and on the trailing side the 360-wide
//     course panel "desktop_player_sidebar" (course title, close button, the tabs) unless hidden
//     (theater mode);
//   - full screen (in-app: the window itself is not touched): the video area alone; the controls'
//     chat button opens the course workspace sheet (PlayerWorkspaceSheet, 85 % high);
//   - narrow (900 and below): the video block (its height from the video's aspect ratio), a header
//     with the lesson and course titles and a close button, then the tabs.
// The video area is three layers: the video (VideoSurfaceWidget, at the video's aspect ratio
// clamped to 0.5-2.4, 16:9 when unknown), the moving watermark and the controls
// (CustomVideoControls, which show the spinner while the video loads and the failure panel with
// its retry). The tabs are one PlayerCourseWorkspace that moves between the places above, so what
// is typed, the selected tab and the lists stay when the layout changes.
//
// Every notification of the view model reaches the controls, the titles and the tabs through
// _applyState(). The player keys work anywhere in the page. Closing the page (its close buttons,
// the controls' back button, QWidget::close) disposes the view model at once: playback stops, the
// last progress report goes out, the video, the stream proxy and the watermark are released, and
// nothing that arrives later changes anything.

#include "data/models/course_model.h"
#include "data/models/lesson_model.h"
#include "presentation/pages/page_context.h"
#include "presentation/viewmodels/learning_player_view_model.h"
#include "presentation/views/player/player_workspace_sheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CustomVideoControls;
class DynamicWatermarkOverlay;
class ElidingLabel;
class PlayerCourseWorkspace;
class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;
class VideoComponent;
class VideoSurfaceWidget;
struct PlayerControlsState;

class SecurePlayerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideAbove = 900;
    static constexpr int sidebarWidth = 360;
    static constexpr double minAspectRatio = 0.5;
    static constexpr double maxAspectRatio = 2.4;
    static constexpr double defaultAspectRatio = 16.0 / 9.0;
    // The narrow layout keeps at least this much of the page's height for its header and tabs.
    static constexpr int narrowPanelMinimum = 220;

    enum class Layout { Wide, Fullscreen, Narrow };

    // Plays context.course from context.lesson (none: the course's first lesson) for context.user.
    explicit SecurePlayerView(PageContext context, QWidget *parent = nullptr);
    // Tests and tools choose the video component and the view model's timings.
    SecurePlayerView(PageContext context, LearningPlayerViewModel::Options options, QWidget *parent = nullptr);
    ~SecurePlayerView() override;

    // The lesson playing (or being loaded), or none when the course has no lessons.
    std::optional<LessonModel> currentLesson() const;

    LearningPlayerViewModel *viewModel() const { return m_viewModel.get(); }
    const PageContext &context() const { return m_context; }

    Layout currentLayout() const;
    bool isFullscreen() const { return m_isFullscreen; }
    bool isDesktopSidebarVisible() const { return m_isDesktopSidebarVisible; }
    // The course panel is on screen (wide layout with the panel shown).
    bool isSidebarShown() const;

    // The page's commands, as the controls call them.
    void toggleFullscreen();
    void toggleDesktopSidebar();
    // Shows the Chat tab the way the layout allows: the wide layout shows the panel (if hidden) on
    // Chat; full screen opens the sheet; narrow selects Chat.
    void openCreatorChat();
    // The course workspace sheet (full screen); none while closed.
    PlayerWorkspaceSheet *workspaceSheet() const { return m_sheet; }

    CustomVideoControls *controls() const { return m_controls; }
    VideoSurfaceWidget *videoSurface() const { return m_surface; }
    DynamicWatermarkOverlay *watermarkOverlay() const { return m_watermark; }
    PlayerCourseWorkspace *workspace() const { return m_workspace; }
    QWidget *videoArea() const { return m_videoArea; }
    QFrame *sidebar() const { return m_sidebar; }
    QFrame *narrowPanel() const { return m_narrowPanel; }
    // The narrow header's two lines as shown.
    QString headerTitle() const;
    QString headerSubtitle() const;

    // The aspect ratio the video is laid out at: the video's own, clamped to 0.5-2.4; 16:9 without
    // an initialised video or for a ratio that is not a positive finite number.
    static double safeAspectRatio(const VideoComponent *controller);
    static double clampAspectRatio(double ratio);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _build();
    QWidget *_buildVideoArea();
    QFrame *_buildSidebar();
    QFrame *_buildNarrowPanel();
    void _styleSidebar(QFrame *sidebar);
    QToolButton *_makeCloseButton(const QString &key, QWidget *parent);
    void _connectControls();

    void _applyState();
    void _applyTitles();
    void _applyLayout();
    void _placeWorkspace(QWidget *host, QVBoxLayout *slot);
    PlayerControlsState _controlsState() const;
    void _openWorkspaceSheet();
    void _onSheetClosed();
    void _openCourseExam();
    void _disposeViewModel();

    PageContext m_context;
    std::unique_ptr<LearningPlayerViewModel> m_viewModel;
    bool m_isFullscreen = false;
    bool m_isDesktopSidebarVisible = true;
    double m_layoutRatio = defaultAspectRatio;

    QWidget *m_videoArea = nullptr;
    VideoSurfaceWidget *m_surface = nullptr;
    DynamicWatermarkOverlay *m_watermark = nullptr;
    CustomVideoControls *m_controls = nullptr;
    PlayerCourseWorkspace *m_workspace = nullptr;
    QPointer<PlayerWorkspaceSheet> m_sheet;

    QFrame *m_sidebar = nullptr;
    ElidingLabel *m_sidebarTitle = nullptr;
    QToolButton *m_sidebarClose = nullptr;
    QVBoxLayout *m_sidebarSlot = nullptr;

    QFrame *m_narrowPanel = nullptr;
    ElidingLabel *m_headerTitle = nullptr;
    ElidingLabel *m_headerCourse = nullptr;
    QLabel *m_headerInstructor = nullptr;
    QToolButton *m_headerClose = nullptr;
    QVBoxLayout *m_narrowSlot = nullptr;
};
