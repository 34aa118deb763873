// Renders the player's video area as it is stacked on the player page: the video surface showing a
// frame of the sample lesson (decoded by the real component), with the moving watermark over it,
// in a 16:9 area and in a 4:3 area (black bars), left to right and right to left, to PNG files.
// Usage: bench_player_video_surface [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/platform/multimedia_video_component.h"
#include "core/security/watermark_controller.h"
#include "core/theme/app_fonts.h"
#include "presentation/widgets/dynamic_watermark_overlay.h"
#include "presentation/widgets/video_surface_widget.h"
#include "support/await.h"
#include "support/sample_media.h"
#include "support/spin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QResizeEvent>
#include <QTextStream>
#include <QVideoSink>

#include <deque>
#include <functional>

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

} // namespace

int main(int argc, char **argv)
{
    MultimediaVideoComponent::selectBackend();
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("player_video_surface");
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    MultimediaVideoComponent video(VideoSource::file(testsupport::sampleMediaPath(QStringLiteral("lesson.mp4"))));
    try {
        testsupport::await(video.initialize(20s));
    } catch (const VideoComponentError &error) {
        console << "the sample lesson does not play: " << error.message() << "\n";
        return 1;
    }
    int frames = 0;
    QObject::connect(video.videoSink(), &QVideoSink::videoFrameChanged, &app, [&frames] { ++frames; });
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
    return written.size() == 8 ? 0 : 1;
}
