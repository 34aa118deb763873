#pragma once
// CourseTeaserViewport: the course page's 16:9 teaser. Idle, the course's banner as a poster with
// an invitation to watch (a tap starts the teaser); playing, the video with its own small controls
// (timeline, play/pause, stop and reset, mute, the time, "Full Player") and a close button. It
// reads the teaser from its CourseTeaserController and reports the page's actions through its
// callbacks.

#include "data/models/course_model.h"
#include "data/models/lesson_model.h"
#include "presentation/pages/loadable.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CourseTeaserController;
class ElidingLabel;
class ProgressRing;
class QLabel;
class QPushButton;
class QSlider;
class QStackedLayout;
class QToolButton;
class TagLabel;
class VideoSurfaceWidget;

class CourseTeaserViewport : public QWidget {
    Q_OBJECT
public:
    CourseTeaserViewport(CourseTeaserController *controller, QWidget *parent = nullptr);
    ~CourseTeaserViewport() override;

    // Starts the teaser (the poster and the centre button).
    std::function<void()> onStart;
    // Stops it (the close button).
    std::function<void()> onClose;
    // Plays the preview lesson in the full player.
    std::function<void()> onFullPlayer;

    // What the idle view shows; `compact` in the narrow header.
    void setContent(const CourseModel &course, const std::optional<LessonModel> &previewLesson, bool compact);
    // Re-reads the controller.
    void apply();
    // True while the playing view is shown.
    bool showsPlayingView() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _build();
    QWidget *_buildIdleView();
    QWidget *_buildPlayingView();
    void _applyTexts();
    void _loadPoster(const QString &url);

    QPointer<CourseTeaserController> m_controller;
    CourseModel m_course;
    std::optional<LessonModel> m_previewLesson;
    bool m_compact = false;
    QString m_posterUrl;
    Loadable<QImage> m_poster; // a picture that fails to load leaves the branded stand-in

    QStackedLayout *m_views = nullptr;
    QWidget *m_idle = nullptr;
    QWidget *m_playing = nullptr;
    TagLabel *m_idleChip = nullptr;
    TagLabel *m_durationChip = nullptr;
    QPushButton *m_startButton = nullptr;
    QLabel *m_startDisc = nullptr;
    ProgressRing *m_startRing = nullptr;
    QLabel *m_startTitle = nullptr;
    ElidingLabel *m_startSubtitle = nullptr;

    VideoSurfaceWidget *m_surface = nullptr;
    ElidingLabel *m_playingTitle = nullptr;
    QToolButton *m_closeButton = nullptr;
    QSlider *m_timeline = nullptr;
    QToolButton *m_playPauseButton = nullptr;
    QToolButton *m_resetButton = nullptr;
    QToolButton *m_muteButton = nullptr;
    QLabel *m_timeText = nullptr;
    QPushButton *m_fullPlayerButton = nullptr;
};
