#include "media_player_video_component.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTemporaryFile>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

using namespace Qt::StringLiterals;

namespace {

// Paused on a freshly loaded source, the backend decodes the first picture at once. Should it not
// (a stream that shows nothing before it plays), the component counts as ready after this wait.
constexpr std::chrono::milliseconds firstPictureGrace{2000};

// How long a paused pipeline is given to settle before its player goes (see _release).
constexpr std::chrono::milliseconds pauseSettleTime{300};

// A decoded frame as the app's surfaces take it: converted to an image only when drawn.
class SinkFrame final : public VideoFrame::Source {
public:
    explicit SinkFrame(const QVideoFrame &frame) : m_frame(frame) { }
    QSize size() const override { return m_frame.size(); }
    QImage toImage() const override { return m_frame.toImage(); }

private:
    QVideoFrame m_frame;
};

} // namespace

MediaPlayerVideoComponent::MediaPlayerVideoComponent(VideoSource source, QObject *parent)
    : VideoComponent(std::move(source), parent)
{
    selectBackend(); // the sink binds Qt Multimedia to a backend
    m_sink = new QVideoSink(this);
}

MediaPlayerVideoComponent::~MediaPlayerVideoComponent()
{
    dispose();
}

void MediaPlayerVideoComponent::selectBackend()
{
#ifdef Q_OS_LINUX
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
#endif
}

void MediaPlayerVideoComponent::_open()
{
    m_player = new QMediaPlayer(this);
    // Without an output device the backend would try every sound server and device in turn at
    // every load (slow and noisy) before it plays silently anyway.
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        m_audio = new QAudioOutput(this);
        m_audio->setVolume(float(state().volume));
        m_player->setAudioOutput(m_audio);
    }
    m_player->setVideoSink(m_sink);

    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &MediaPlayerVideoComponent::_onMediaStatus);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MediaPlayerVideoComponent::_onPlaybackState);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &MediaPlayerVideoComponent::_onError);
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        VideoState next = state();
        next.position = std::chrono::milliseconds(position);
        _setState(next);
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        VideoState next = state();
        next.duration = std::chrono::milliseconds(std::max<qint64>(0, duration));
        _setState(next);
    });
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MediaPlayerVideoComponent::_onFrame);

    switch (source().kind()) {
    case VideoSource::Kind::File:
        if (!QFileInfo(source().localPath()).isFile()) {
            _fail(u"The video file was not found: "_s + source().displayText());
            return;
        }
        m_player->setSource(source().url());
        break;
    case VideoSource::Kind::Asset: {
        // The backend cannot open resource addresses, and given the resource as a stream it
        // loses the first picture or the whole stream after a change of speed or looping; it
        // plays a copy in a temporary file instead, removed with the component.
        QFile resource(source().localPath());
        m_assetCopy = new QTemporaryFile(
            QDir::tempPath() + u"/orvana-video-XXXXXX."_s + QFileInfo(source().localPath()).suffix(), this);
        if (!resource.open(QIODevice::ReadOnly)) {
            _fail(u"The packaged video was not found: "_s + source().displayText());
            return;
        }
        if (!m_assetCopy->open() || m_assetCopy->write(resource.readAll()) != resource.size() ||
            !m_assetCopy->flush()) {
            _fail(u"The packaged video could not be prepared for playback: "_s + source().displayText());
            return;
        }
        m_player->setSource(QUrl::fromLocalFile(m_assetCopy->fileName()));
        break;
    }
    case VideoSource::Kind::Network: {
        // Only web addresses: the decoder would also open other kinds of address it knows.
        const QString scheme = source().url().scheme().toLower();
        if (scheme != u"http" && scheme != u"https") {
            _fail(u"Unsupported video address: "_s + source().displayText());
            return;
        }
        m_player->setSource(source().url());
        break;
    }
    }
}

void MediaPlayerVideoComponent::_play()
{
    if (!m_player || state().error)
        return;
    m_player->play();
    VideoState next = state();
    next.isPlaying = m_player->playbackState() == QMediaPlayer::PlayingState;
    next.isCompleted = false;
    _setState(next);
}

void MediaPlayerVideoComponent::_pause()
{
    if (!m_player || state().error)
        return;
    m_player->pause();
    VideoState next = state();
    next.isPlaying = false;
    _setState(next);
}

void MediaPlayerVideoComponent::_seekTo(std::chrono::milliseconds position)
{
    if (!m_player || state().error)
        return;
    m_player->setPosition(position.count());
    // A segmented stream that has not played yet rests stopped, where the backend shows no
    // picture: paused at the target, it shows the picture there.
    if (_isSegmentedStream() && m_player->playbackState() == QMediaPlayer::StoppedState)
        m_player->pause();
}

void MediaPlayerVideoComponent::_applyVolume(double volume)
{
    if (m_audio)
        m_audio->setVolume(float(volume));
}

void MediaPlayerVideoComponent::_applyPlaybackSpeed(double speed)
{
    if (m_player && state().isInitialized)
        m_player->setPlaybackRate(speed);
}

void MediaPlayerVideoComponent::_applyLooping(bool looping)
{
    if (m_player && state().isInitialized)
        m_player->setLoops(looping ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

void MediaPlayerVideoComponent::_release()
{
    m_sink->disconnect(this);
    if (m_player) {
        m_player->disconnect(this);
        // Never stop(): stopping seeks the pipeline back to the start, which makes a stream read
        // its first pieces again just before it goes. As the player goes it lets go of its video
        // sink, and a pipeline that is playing then is flushed with a seek to where it stands,
        // which makes a stream read its current piece again. A playing one is paused and goes a
        // moment later, with its sink, once the pause has settled; the rest go now.
        if (m_player->playbackState() == QMediaPlayer::PlayingState) {
            m_player->pause();
            QMediaPlayer *player = m_player;
            player->setParent(QCoreApplication::instance()); // ends with the app at the latest
            m_sink->setParent(player);
            if (m_audio)
                m_audio->setParent(player);
            m_audio = nullptr;
            QTimer::singleShot(pauseSettleTime, Qt::PreciseTimer, player, [player] { delete player; });
        } else {
            delete m_player;
            delete m_sink;
        }
        m_player = nullptr;
        m_sink = nullptr;
    }
    delete m_audio;
    m_audio = nullptr;
    delete m_assetCopy; // removes the file
    m_assetCopy = nullptr;
}

void MediaPlayerVideoComponent::_onMediaStatus(QMediaPlayer::MediaStatus status)
{
    VideoState next = state();
    next.isBuffering = status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::StalledMedia;
    switch (status) {
    case QMediaPlayer::LoadedMedia:
        if (!m_loaded) {
            m_loaded = true;
            // Paused, the backend decodes the first picture; stopped, it shows nothing. Paused
            // from here it flushes the pipeline with a seek, and a segmented stream reads the
            // segments it has just read once more: that one is ready as loaded and shows its first
            // picture when it plays.
            if (m_player->playbackState() == QMediaPlayer::StoppedState && !_isSegmentedStream())
                m_player->pause();
            QTimer::singleShot(firstPictureGrace, Qt::PreciseTimer, this, [this] {
                if (!isDisposed() && !state().isInitialized && !state().error)
                    _setReady();
            });
        }
        break;
    case QMediaPlayer::EndOfMedia:
        m_loaded = true;
        next.isCompleted = true;
        next.isPlaying = false;
        if (next.duration.count() > 0)
            next.position = next.duration;
        break;
    case QMediaPlayer::InvalidMedia:
        _fail(m_player->errorString());
        return;
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::LoadingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        break;
    }
    _setState(next);
    _becomeReadyIfLoaded();
}

void MediaPlayerVideoComponent::_onPlaybackState(QMediaPlayer::PlaybackState playbackState)
{
    VideoState next = state();
    next.isPlaying = playbackState == QMediaPlayer::PlayingState && !next.error;
    _setState(next);
}

void MediaPlayerVideoComponent::_onError(QMediaPlayer::Error error, const QString &text)
{
    if (error != QMediaPlayer::NoError)
        _fail(text);
}

void MediaPlayerVideoComponent::_onFrame(const QVideoFrame &frame)
{
    // An invalid frame (the backend let go of its picture) clears the surfaces too.
    _setFrame(frame.isValid() ? VideoFrame(std::make_shared<const SinkFrame>(frame)) : VideoFrame());
    if (!frame.isValid() || isDisposed())
        return; // no picture, or a listener of the frame disposed the component
    VideoState next = state();
    next.size = frame.size();
    _setState(next);
    _becomeReadyIfLoaded();
}

void MediaPlayerVideoComponent::_becomeReadyIfLoaded()
{
    if (!m_player || !m_loaded || state().isInitialized || state().error)
        return;
    if (state().size.isEmpty() && m_player->hasVideo() && !_isSegmentedStream())
        return; // wait for the first picture
    _setReady();
}

bool MediaPlayerVideoComponent::_isSegmentedStream() const
{
    return source().kind() == VideoSource::Kind::Network &&
        source().url().path().endsWith(u".m3u8"_s, Qt::CaseInsensitive);
}

void MediaPlayerVideoComponent::_setReady()
{
    // Speed and looping chosen before now apply once the first picture is there: given to the
    // backend before the source or while it loads, they can keep a resource stream from ever
    // decoding a picture.
    if (state().playbackSpeed != 1.0)
        m_player->setPlaybackRate(state().playbackSpeed);
    if (state().isLooping)
        m_player->setLoops(QMediaPlayer::Infinite);
    VideoState next = state();
    next.isInitialized = true;
    _setState(next);
}
