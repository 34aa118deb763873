#pragma once
// CourseTeaserController: the course page's inline teaser. It plays the course's promotional
// video, else its preview lesson (CourseTeaserSource), looping, through the loopback stream proxy
// for progressive files, and keeps the teaser's flags.
//
//   idle --start--> loading --ready--> active (playing) --stop--> idle (component kept, paused)
//                           --fails--> idle, failed(text)
//
// A start first releases the kept component and any proxy. stop() pauses the component and
// releases the proxy; a start under way when stop() (or the controller's end) comes is dropped
// and what it prepared is released at once. The muted flag survives stops and restarts. Every
// change is followed by `changed`; operations never throw. Deleting the controller releases
// everything.

#include "core/platform/video_component.h"
#include "data/models/course_model.h"
#include "data/models/lesson_model.h"
#include "presentation/viewmodels/media_handles.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class VideoStreamBufferProxy;

class CourseTeaserController : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Makes the video component of a source; empty: the Qt Multimedia component.
        VideoComponentFactory videoFactory;
        // How long the video may take to its first picture; none: 20 s (ApiTimeouts, scaled).
        std::optional<std::chrono::milliseconds> initialisationLimit;
    };

    explicit CourseTeaserController(Options options = {}, QObject *parent = nullptr);
    ~CourseTeaserController() override;

    // The playing component (kept, paused, after a stop); null before the first start and after a
    // failed one.
    VideoComponent *component() const { return m_component.get(); }
    // The proxy feeding the component, or null.
    VideoStreamBufferProxy *proxy() const { return m_proxy.get(); }
    bool isActive() const { return m_active; }
    bool isLoading() const { return m_loading; }
    bool isMuted() const { return m_muted; }
    // Proxies and components of starts under way (0 when nothing is being prepared).
    int pendingCount() const;

    // Starts the teaser of the course: its promotional video, else `previewLesson` with the
    // viewer's `token` (empty for a visitor). Never throws; a failure ends in failed(text).
    QCoro::Task<void> start(CourseModel course, std::optional<LessonModel> previewLesson, QString token);
    void stop();
    void togglePlayPause();
    // Pauses and goes back to the start; the playing view stays.
    void reset();
    void toggleMute();
    void seekTo(std::chrono::milliseconds position);

signals:
    void changed();
    // A start failed: the error's text as pages show it.
    void failed(const QString &message);

private:
    using ComponentHandle = MediaHandles::Component;
    using ProxyHandle = MediaHandles::Proxy;
    void _releasePending();
    // A start failed: not loading, not active, then failed(text) (its address queries removed).
    void _fail(const QString &text);

    Options m_options;
    ComponentHandle m_component{nullptr, &MediaHandles::releaseComponent};
    ProxyHandle m_proxy{nullptr, &MediaHandles::releaseProxy};
    bool m_active = false;
    bool m_loading = false;
    bool m_muted = false;
    quint64 m_startId = 0; // a start whose id is no longer current is dropped
    QList<QPointer<VideoStreamBufferProxy>> m_pendingProxies;
    QList<QPointer<VideoComponent>> m_pendingComponents;
};
