// Renders the player controls over a real frame of the sample lesson (decoded by the real video
// component; a drawn stand-in when the sample cannot be played) with the moving watermark, in
// English and Arabic, to PNG files: playing with the pointer on the timeline, paused, buffering,
// narrow (compact and very narrow), the lesson-completed card (also narrow), loading and failure.
//
// Then it measures what a new position costs to paint: the region a position update repaints
// (read from the paint events the video beneath receives) and the time to render that region,
// side by side with rendering the whole player area.
//
// Usage: bench_player_controls_gallery [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/localization/app_localizations.h"
#include "core/platform/multimedia_video_component.h"
#include "core/security/watermark_controller.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/custom_video_controls.h"
#include "presentation/widgets/dynamic_watermark_overlay.h"
#include "presentation/widgets/timeline_seek_bar.h"
#include "presentation/widgets/video_surface_widget.h"
#include "support/await_blocked.h"
#include "support/fake_video_component.h"
#include "support/sample_media.h"
#include "support/spin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTextStream>

#include <functional>
#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

using testsupport::settle;
using testsupport::waitFor;

// Collects the regions a widget is asked to paint, and their total area.
class PaintWatch : public QObject {
public:
    QRegion painted;
    qint64 area = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const QRegion &region = static_cast<QPaintEvent *>(event)->region();
            painted += region;
            for (const QRect &rect : region)
                area += qint64(rect.width()) * rect.height();
        }
        return false;
    }
};

// Times the handling of a top-level widget's update requests (where its widgets paint).
class UpdateTimer : public QObject {
public:
    void reset()
    {
        m_nanoseconds = 0;
        m_requests = 0;
    }
    int requests() const { return m_requests; }
    double microseconds() const { return double(m_nanoseconds) / 1000.0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest || m_inside)
            return false;
        m_inside = true;
        QElapsedTimer timer;
        timer.start();
        watched->event(event);
        m_nanoseconds += timer.nsecsElapsed();
        ++m_requests;
        m_inside = false;
        return true;
    }

private:
    qint64 m_nanoseconds = 0;
    int m_requests = 0;
    bool m_inside = false;
};

LessonModel lesson(const QString &id, const QString &en, const QString &ar)
{
    LessonModel::Fields fields;
    fields.id = id;
    fields.titleEn = en;
    fields.titleAr = ar;
    return LessonModel(fields);
}

// A picture that stands for the lesson when the sample cannot be decoded.
QImage standInFrame()
{
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 640, 360);
    sky.setColorAt(0, QColor(0x1d, 0x3b, 0x5c));
    sky.setColorAt(1, QColor(0x0b, 0x12, 0x1f));
    painter.fillRect(image.rect(), sky);
    painter.setPen(QColor(255, 255, 255, 180));
    painter.setFont(QFont(u"Sans"_s, 28, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, u"Lesson 2 · Layouts"_s);
    return image;
}

// The video area of the player page: the video, the watermark and the controls stacked, each
// filling it.
struct Player {
    QWidget area;
    CustomVideoControls *controls;
    PlayerControlsState state;

    Player(VideoComponent *video, WatermarkController *watermark, QSize size, Qt::LayoutDirection direction)
    {
        area.setLayoutDirection(direction);
        auto *layers = new QStackedLayout(&area);
        layers->setStackingMode(QStackedLayout::StackAll);
        auto *surface = new VideoSurfaceWidget(&area);
        surface->setComponent(video);
        auto *overlay = new DynamicWatermarkOverlay(watermark, &area);
        controls = new CustomVideoControls(&area);
        for (QWidget *layer :
            {static_cast<QWidget *>(surface), static_cast<QWidget *>(overlay), static_cast<QWidget *>(controls)})
            layers->addWidget(layer);
        // The stacked layout lowers every widget added after the first: raise them in order.
        overlay->raise();
        controls->raise();
        state.readVideo(video);
        state.isPlaying = true;
        state.bufferProgress = 0.62;
        state.currentLesson = lesson(u"2"_s, u"Layouts that adapt: grids, stacks and breakpoints"_s,
            u"تخطيطات متكيفة: الشبكات والأكوام ونقاط التوقف"_s);
        state.previousLesson = lesson(u"1"_s, u"Getting started with the toolkit"_s, u"البدء مع مجموعة الأدوات"_s);
        state.nextLesson = lesson(u"3"_s, u"Styling widgets with themes"_s, u"تنسيق عناصر الواجهة بالسمات"_s);
        state.offersDesktopSidebarToggle = true;
        state.isDesktopSidebarVisible = true;
        state.position = 4200ms;
        controls->setState(state);
        area.resize(size);
        area.show();
    }
    void apply() { controls->setState(state); }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"player_controls_gallery"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    // A real frame of the sample lesson, else a drawn one on a fake component.
    std::unique_ptr<VideoComponent> video;
    const QString sample = testsupport::sampleMediaPath(u"lesson.mp4"_s);
    if (QFileInfo::exists(sample)) {
        std::unique_ptr<VideoComponent> real = MultimediaVideoComponent::create(VideoSource::file(sample));
        int frames = 0;
        QObject::connect(real.get(), &VideoComponent::frameChanged, &app, [&frames] { ++frames; });
        try {
            testsupport::awaitBlocked(real->initialize(20s));
            real->seekTo(4200ms);
            waitFor([&] { return frames > 1; }, 5000);
            video = std::move(real);
            console << "frame: the sample lesson at 4.2 s\n";
        } catch (const VideoComponentError &error) {
            console << "the sample lesson does not play (" << error.message() << "): a drawn frame stands in\n";
        }
    }
    if (!video) {
        auto fake = std::make_unique<testsupport::FakeVideoComponent>(VideoSource::file(u"/stand-in.mp4"_s));
        fake->setReadyValues(12s, QSize(640, 360));
        testsupport::awaitBlocked(fake->initialize(1s));
        fake->pushFrame(standInFrame());
        video = std::move(fake);
    }

    WatermarkController watermark(
        WatermarkData(u"Ada Lovelace"_s, u"S-2024-1187"_s, u"ada@example.com"_s, u"203.0.113.42"_s),
        [] { return 0.12; }, 12s);

    QStringList written;
    const auto shoot = [&](Player &player, const QString &name) {
        settle(320); // fades and layouts
        const QString path = out + u"/"_s + name + u".png"_s;
        if (player.area.grab().save(path))
            written << path;
    };

    for (const QString &language : {u"en"_s, u"ar"_s}) {
        AppLocalizations::setCurrentLanguage(language);
        AppTheme::apply(app, QLocale(language));
        QApplication::processEvents();
        const Qt::LayoutDirection direction = language == u"ar" ? Qt::RightToLeft : Qt::LeftToRight;
        const QSize wide(960, 540);

        {
            Player p(video.get(), &watermark, wide, direction);
            settle(200);
            // The pointer rests on the timeline at two thirds: hover look and the time label.
            TimelineSeekBar *bar = p.controls->seekBar();
            const QPointF at(bar->width() * 0.66, bar->boxRect().center().y());
            QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &move);
            shoot(p, u"playing_"_s + language);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(bar, &leave);

            p.state.isPlaying = false;
            p.apply();
            shoot(p, u"paused_"_s + language);

            p.state.isPlaying = true;
            p.state.isBuffering = true;
            p.apply();
            shoot(p, u"buffering_"_s + language);

            p.state.isBuffering = false;
            p.state.isPlaying = false;
            p.state.isEnded = true;
            p.state.position = p.state.duration;
            p.apply();
            shoot(p, u"completed_"_s + language);
        }
        for (const QSize narrow : {QSize(600, 338), QSize(440, 248)}) {
            Player p(video.get(), &watermark, narrow, direction);
            p.state.isPlaying = false;
            p.apply();
            shoot(p, u"narrow_%1_paused_"_s.arg(narrow.width()) + language);
            p.state.isEnded = true;
            p.state.position = p.state.duration;
            p.apply();
            shoot(p, u"narrow_%1_completed_"_s.arg(narrow.width()) + language);
        }
        {
            // While a lesson loads there is no video yet: black under the controls.
            Player p(nullptr, &watermark, wide, direction);
            p.state.videoReady = false;
            p.state.bufferProgress = 0.37;
            p.apply();
            shoot(p, u"loading_"_s + language);
            p.state.errorMessage = language == u"ar"
                ? u"تعذر تحميل \"Layouts that adapt\". Video unavailable (HTTP 404)."_s
                : u"Could not load \"Layouts that adapt\". Video unavailable (HTTP 404)."_s;
            p.apply();
            shoot(p, u"failure_"_s + language);
        }
    }
    for (const QString &path : std::as_const(written))
        console << path << "\n";

    // What a new position costs to paint, in English at 960 x 540 with the panel up.
    AppLocalizations::setCurrentLanguage(u"en"_s);
    AppTheme::apply(app, QLocale(u"en"_s));
    // A new watermark: its first hop (12 s away) and glide stay out of the measurement.
    WatermarkController still(
        WatermarkData(u"Ada Lovelace"_s, u"S-2024-1187"_s, u"ada@example.com"_s, u"203.0.113.42"_s),
        [] { return 0.12; }, 12s);
    Player p(video.get(), &still, QSize(960, 540), Qt::LeftToRight);
    p.state.isPlaying = false;
    p.apply();
    settle(400);
    auto *surface = p.area.findChild<VideoSurfaceWidget *>();
    PaintWatch watch;
    surface->installEventFilter(&watch);
    const int updates = 30;
    for (int i = 1; i <= updates; ++i) {
        p.state.position = 4200ms + std::chrono::milliseconds(i * 200);
        p.apply();
        settle(CustomVideoControls::timelineFrameMs + 5);
    }
    settle(100);
    const QRect whole = p.area.rect();
    const qint64 wholeArea = qint64(whole.width()) * whole.height();
    const double perUpdate = watch.paints ? double(watch.area) / watch.paints : 0.0;
    console << "position updates: " << updates << ", paints of the video beneath: " << watch.paints << "\n";
    console << "repainted per update: " << qRound64(perUpdate) << " px of " << wholeArea << " ("
            << QString::number(100.0 * perUpdate / double(wholeArea), 'f', 2) << " %), all within "
            << watch.painted.boundingRect().width() << "x" << watch.painted.boundingRect().height() << "\n";

    // Time the real repaints: the window's update requests are handled inside a timer.
    UpdateTimer timing;
    p.area.installEventFilter(&timing); // widgets post their update requests to the top-level widget
    const auto measure = [&](const std::function<void(int)> &change) {
        timing.reset();
        watch.paints = 0;
        for (int i = 1; i <= updates; ++i) {
            change(i);
            settle(CustomVideoControls::timelineFrameMs + 5);
        }
        console << "  (" << timing.requests() << " update requests, " << watch.paints << " paints of the video)\n";
        return timing.microseconds() / updates;
    };
    const double timeline = measure([&](int i) {
        p.state.position = 4200ms + std::chrono::milliseconds(i * 200);
        p.apply();
    });
    // The reference: the whole player area repainted on every position change (the opaque video
    // beneath everything marks the whole area; every layer over it paints again).
    const double full = measure([&](int) { surface->update(); });
    console << "paint per update: position " << QString::number(timeline, 'f', 1) << " us, whole player (reference) "
            << QString::number(full, 'f', 1) << " us\n";
    return written.size() == 20 ? 0 : 1;
}
