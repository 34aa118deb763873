#pragma once
// The video component on Qt Multimedia with its GStreamer backend (QMediaPlayer decoding into a
// QVideoSink of its own, whose frames it hands on as VideoFrames; a QAudioOutput only where the
// system has an audio output device, so it runs headless and without sound hardware). It lives in
// the media library, which the app loads with its first video (core/platform/media_library.h);
// the app makes it through MediaPlayerVideoComponent::create.

#include "core/platform/video_component.h"

#include <QMediaPlayer>

#include <memory>

class QAudioOutput;
class QTemporaryFile;
class QVideoFrame;
class QVideoSink;

class MediaPlayerVideoComponent final : public VideoComponent {
    Q_OBJECT
public:
    explicit MediaPlayerVideoComponent(VideoSource source, QObject *parent = nullptr);
    ~MediaPlayerVideoComponent() override;

    // Chooses Qt Multimedia's GStreamer backend on Linux. Must run before the first use of Qt
    // Multimedia in the process (the library's entry point and every constructor call it).
    // Qt 6.4's FFmpeg backend deadlocks on a loopback server served by the same thread and
    // crashes without an audio device.
    static void selectBackend();

protected:
    void _open() override;
    void _play() override;
    void _pause() override;
    void _seekTo(std::chrono::milliseconds position) override;
    void _applyVolume(double volume) override;
    void _applyPlaybackSpeed(double speed) override;
    void _applyLooping(bool looping) override;
    void _release() override;

private:
    void _onMediaStatus(QMediaPlayer::MediaStatus status);
    void _onPlaybackState(QMediaPlayer::PlaybackState playbackState);
    void _onError(QMediaPlayer::Error error, const QString &text);
    void _onFrame(const QVideoFrame &frame);
    void _becomeReadyIfLoaded();
    void _setReady();
    bool _isSegmentedStream() const; // an HLS playlist

    QVideoSink *m_sink = nullptr;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QTemporaryFile *m_assetCopy = nullptr; // a packaged video is played from a copy
    bool m_loaded = false;                 // the media is loaded; ready once its first picture is decoded
};
