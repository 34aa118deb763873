#pragma once
// The video component on Qt Multimedia with its GStreamer backend (QMediaPlayer decoding into the
// component's QVideoSink; a QAudioOutput only where the system has an audio output device, so it
// runs headless and without sound hardware).

#include "core/platform/video_component.h"

#include <QMediaPlayer>

#include <memory>

class QAudioOutput;
class QTemporaryFile;
class QVideoFrame;

class MultimediaVideoComponent final : public VideoComponent {
    Q_OBJECT
public:
    explicit MultimediaVideoComponent(VideoSource source, QObject *parent = nullptr);
    ~MultimediaVideoComponent() override;

    static std::unique_ptr<VideoComponent> create(const VideoSource &source);

    // Chooses Qt Multimedia's GStreamer backend on Linux. Must run before the first use of Qt
    // Multimedia in the process (the app entry point calls it; every constructor calls it too).
    // Qt 6.4's FFmpeg backend deadlocks on a loopback server served by the same thread and
    // crashes without an audio device.
    static void selectBackend();

    // Whether an audio output was attached (false without an audio device: the volume is kept
    // in the state but nothing is heard).
    bool hasAudioOutput() const { return m_audio != nullptr; }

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

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QTemporaryFile *m_assetCopy = nullptr; // a packaged video is played from a copy
    bool m_loaded = false;                 // the media is loaded; ready once its first picture is decoded
};
