#pragma once
// A video component for tests: it opens nothing and decodes nothing. The test chooses how
// initialisation ends (ready, failed, or never) and drives position, duration, buffering and the
// end of playback; every command is recorded.
//
//   FakeVideoComponent video(VideoSource::network(url));            // becomes ready
//   FakeVideoComponent broken(source, FakeVideoComponent::Fails, "Network error at http://h/v?token=t");
//   FakeVideoComponent stuck(source, FakeVideoComponent::NeverReady);
//   video.setPosition(5s); video.setBuffering(true); video.reachEnd(); video.pushFrame(image);
//   video.commands()   // {"play", "seek 5000", "volume 0.5", "speed 2", "looping 0", "pause"}

#include "core/platform/video_component.h"

#include <QImage>
#include <QStringList>

#include <chrono>

namespace testsupport {

class FakeVideoComponent : public VideoComponent {
    Q_OBJECT
public:
    enum Behaviour { BecomesReady, Fails, NeverReady };

    explicit FakeVideoComponent(VideoSource source, Behaviour behaviour = BecomesReady,
        QString failure = QStringLiteral("The fake video failed."), QObject *parent = nullptr);
    ~FakeVideoComponent() override;

    // A factory that makes fakes of one behaviour and keeps a pointer to the last one made.
    static VideoComponentFactory factory(Behaviour behaviour = BecomesReady, FakeVideoComponent **lastMade = nullptr);

    // What initialisation reports once ready (defaults: 60 s, 640x360).
    void setReadyValues(std::chrono::milliseconds duration, QSize size);
    // How long after initialize the outcome comes (default: the next event loop turn).
    void setOutcomeDelay(std::chrono::milliseconds delay) { m_outcomeDelay = delay; }

    // Test drivers: each changes the state as the real component would.
    void setPosition(std::chrono::milliseconds position);
    void setDuration(std::chrono::milliseconds duration);
    void setBuffering(bool buffering);
    void reachEnd();                   // position = duration, completed, not playing
    void failPlayback(QString reason); // a failure after initialisation
    void pushFrame(const QImage &image);

    const QStringList &commands() const { return m_commands; }
    int openCount() const { return m_openCount; }
    int releaseCount() const { return m_releaseCount; }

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
    Behaviour m_behaviour;
    QString m_failure;
    std::chrono::milliseconds m_readyDuration{60000};
    QSize m_readySize{640, 360};
    std::chrono::milliseconds m_outcomeDelay{0};
    QStringList m_commands;
    int m_openCount = 0;
    int m_releaseCount = 0;
};

} // namespace testsupport
