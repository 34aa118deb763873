// Renders the player's video area as it is stacked on the player page: the video surface showing a
// frame of the sample lesson (decoded by the real component), with the moving watermark over it,
// in a 16:9 area and in a 4:3 area (black bars), left to right and right to left, to PNG files.
//
// Then it measures what a played frame costs on the UI thread: the surface fed by the component
// (VideoFrame, through the media library), side by side with the reference, a surface that takes
// the decoder's QVideoFrames straight from its QVideoSink and draws them the same way (convert
// and scale once per frame, copy per painted region). Rounds alternate between the two, each
// playing the same stretch of the lesson; medians of the rounds.
//
// Usage: bench_player_video_surface [output folder] [rounds, default 5]
//        (run with QT_QPA_PLATFORM=offscreen)

#include "core/platform/multimedia_video_component.h"
#include "core/security/watermark_controller.h"
#include "core/theme/app_fonts.h"
#include "presentation/widgets/dynamic_watermark_overlay.h"
#include "presentation/widgets/video_surface_widget.h"
#include "support/await_blocked.h"
#include "support/sample_media.h"
#include "support/spin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextStream>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <ctime>
#include <deque>
#include <functional>
#include <vector>

using namespace std::chrono_literals;

namespace {

using testsupport::settle;
using testsupport::waitFor;

// The video area: every child fills it, the later ones on top.
class VideoArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        for (QObject *child : children()) {
            if (auto *widget = qobject_cast<QWidget *>(child))
                widget->setGeometry(QRect(QPoint(0, 0), event->size()));
        }
    }
};

// What a surface spent painting, and what it received.
struct PaintCount {
    qint64 paintNs = 0;
    int paints = 0;
    int frames = 0;
};

// The surface the player uses, with its paints timed.
class TimedSurface : public VideoSurfaceWidget {
public:
    PaintCount count;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QElapsedTimer clock;
        clock.start();
        VideoSurfaceWidget::paintEvent(event);
        count.paintNs += clock.nsecsElapsed();
        ++count.paints;
    }
};

// The reference: the decoder's frames straight from its sink, drawn as the surface draws them.
class SinkSurface : public QWidget {
public:
    PaintCount count;

    SinkSurface()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
    }
    void setSink(QVideoSink *sink)
    {
        disconnect(m_connection);
        m_frame = QVideoFrame();
        m_picture = QImage();
        if (sink) {
            m_connection = connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
                m_frame = frame;
                m_picture = QImage();
                if (frame.isValid())
                    ++count.frames;
                update();
            });
        }
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QElapsedTimer clock;
        clock.start();
        QPainter painter(this);
        const QRectF target = m_frame.isValid() ? VideoSurfaceWidget::pictureRect(m_frame.size(), rect()) : QRectF();
        if (target.isEmpty()) {
            painter.fillRect(event->rect(), Qt::black);
        } else {
            const qreal ratio = devicePixelRatioF();
            const QRect place = target.toAlignedRect().intersected(rect());
            const QSize deviceSize = (QSizeF(place.size()) * ratio).toSize();
            if (m_picture.isNull() || m_picture.size() != deviceSize) {
                const QImage converted = m_frame.toImage();
                m_picture = converted.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
            }
            for (const QRect &bar : event->region().subtracted(QRegion(place)))
                painter.fillRect(bar, Qt::black);
            for (const QRect &part : event->region().intersected(QRegion(place))) {
                const QRect source((QPointF(part.topLeft() - place.topLeft()) * ratio).toPoint(),
                    (QSizeF(part.size()) * ratio).toSize());
                painter.drawImage(part, m_picture, source);
            }
        }
        count.paintNs += clock.nsecsElapsed();
        ++count.paints;
    }

private:
    QMetaObject::Connection m_connection;
    QVideoFrame m_frame;
    QImage m_picture;
};

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct FrameCost {
    std::vector<double> paintUs;    // per paint
    std::vector<double> cpuUs;      // UI thread, per frame received
    std::vector<double> framesSeen; // per round
};

// Plays the same 2.5 s of the lesson with one surface shown; what it cost per frame.
void playRound(VideoComponent &video, QWidget &surface, PaintCount &count, FrameCost &cost)
{
    video.pause();
    video.seekTo(2000ms);
    testsupport::settle(300);
    count = PaintCount();
    surface.show();
    testsupport::settle(100);
    count = PaintCount();
    const qint64 cpuStart = threadCpuNs();
    video.play();
    QEventLoop loop; // sleeps between events (the helpers' loops poll): the UI thread's own time
    QTimer::singleShot(2500, &loop, &QEventLoop::quit);
    loop.exec();
    video.pause();
    const qint64 cpu = threadCpuNs() - cpuStart;
    surface.hide();
    if (count.paints > 0)
        cost.paintUs.push_back(double(count.paintNs) / 1e3 / count.paints);
    if (count.frames > 0)
        cost.cpuUs.push_back(double(cpu) / 1e3 / count.frames);
    cost.framesSeen.push_back(count.frames);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("player_video_surface");
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    const std::unique_ptr<VideoComponent> made =
        MultimediaVideoComponent::create(VideoSource::file(testsupport::sampleMediaPath(QStringLiteral("lesson.mp4"))));
    VideoComponent &video = *made;
    try {
        testsupport::awaitBlocked(video.initialize(20s));
    } catch (const VideoComponentError &error) {
        console << "the sample lesson does not play: " << error.message() << "\n";
        return 1;
    }
    int frames = 0;
    QObject::connect(&video, &VideoComponent::frameChanged, &app, [&frames] { ++frames; });
    video.seekTo(4200ms);
    waitFor([&] { return frames > 0; }, 10000);

    QStringList written;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const QString lang = direction == Qt::LeftToRight ? QStringLiteral("en") : QStringLiteral("ar");
        for (const QSize size : {QSize(960, 540), QSize(720, 540)}) {
            // The first draws put the badge near the start edge and low; the hop then moves it.
            std::deque<double> draws{0.1, 0.85, 0.9};
            WatermarkController controller(
                WatermarkData(
                    direction == Qt::LeftToRight ? QStringLiteral("Ada Lovelace") : QStringLiteral("ليلى الأحمد"),
                    QStringLiteral("S-2024-1187"), QStringLiteral("ada@example.com"), QStringLiteral("203.0.113.42")),
                [&draws] {
                    const double next = draws.front();
                    draws.pop_front();
                    draws.push_back(next);
                    return next;
                },
                12s);
            VideoArea area;
            area.setLayoutDirection(direction);
            auto *surface = new VideoSurfaceWidget(&area);
            surface->setComponent(&video);
            new DynamicWatermarkOverlay(&controller, &area);
            area.resize(size);
            area.show();
            settle(100);
            QString path =
                out + QStringLiteral("/video_%1x%2_start_%3.png").arg(size.width()).arg(size.height()).arg(lang);
            if (area.grab().save(path))
                written << path;
            controller.hopManually();
            settle(1700); // the glide takes 1.4 s
            path = out + QStringLiteral("/video_%1x%2_hopped_%3.png").arg(size.width()).arg(size.height()).arg(lang);
            if (area.grab().save(path))
                written << path;
        }
    }
    for (const QString &path : std::as_const(written))
        console << path << "\n";

    // The cost of a played frame: the surface against the reference, rounds alternating.
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    TimedSurface surface;
    SinkSurface reference;
    for (QWidget *widget : {static_cast<QWidget *>(&surface), static_cast<QWidget *>(&reference)})
        widget->resize(960, 540);
    QObject::connect(&video, &VideoComponent::frameChanged, &surface, [&surface](const VideoFrame &frame) {
        if (frame.isValid())
            ++surface.count.frames;
    });
    surface.setComponent(&video);
    reference.setSink(video.findChild<QVideoSink *>());
    FrameCost surfaceCost;
    FrameCost referenceCost;
    for (int round = 0; round < rounds; ++round) {
        playRound(video, reference, reference.count, referenceCost);
        playRound(video, surface, surface.count, surfaceCost);
    }
    console << "\nper played frame at 960x540, " << rounds << " rounds of 2.5 s, medians\n";
    console << qSetFieldWidth(34) << Qt::left << "" << qSetFieldWidth(14) << Qt::right << "paint us"
            << "UI thread us"
            << "frames" << qSetFieldWidth(0) << "\n";
    const auto row = [&](const char *name, const FrameCost &cost) {
        console << qSetFieldWidth(34) << Qt::left << name << qSetFieldWidth(14) << Qt::right
                << QString::number(median(cost.paintUs), 'f', 1) << QString::number(median(cost.cpuUs), 'f', 1)
                << QString::number(median(cost.framesSeen), 'f', 0) << qSetFieldWidth(0) << "\n";
    };
    row("surface (VideoFrame)", surfaceCost);
    row("reference (QVideoSink, QVideoFrame)", referenceCost);
    if (median(referenceCost.paintUs) > 0 && median(referenceCost.cpuUs) > 0) {
        console << "ratio surface / reference: paint "
                << QString::number(median(surfaceCost.paintUs) / median(referenceCost.paintUs), 'f', 2)
                << ", UI thread " << QString::number(median(surfaceCost.cpuUs) / median(referenceCost.cpuUs), 'f', 2)
                << "\n";
    }
    return written.size() == 8 ? 0 : 1;
}
