// The auditor's review queue with 2,000 courses, each with a thumbnail served by the fake academy
// server: the time from the server's answer to the first audit cards painted, and the longest
// gap of a 4 ms timer on the UI thread while the queue is scrolled from top to bottom in wheel
// steps (one step a frame), thumbnails loading meanwhile. The figures to meet: first cards at
// most 100 ms after the answer, no gap above 16 ms.
//
//   bench_auditor_queue [courses, default 2000]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/views/auditor/auditor_workspace_view.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace testsupport;

namespace {

QByteArray thumbnailPng(int shade)
{
    QImage image(232, 132, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(shade % 360, 160, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json queueOf(int count, const QString &base)
{
    Json courses = Json::array();
    for (int i = 1; i <= count; ++i) {
        courses.push_back(Json{{"id", i}, {"title", "Course " + std::to_string(i) + ": Building Autonomous Agents"},
            {"status", "pending_review"}, {"thumbnail", QString(base + QStringLiteral("/thumbs/%1.png").arg(i % 64)).toStdString()},
            {"instructor_name", "Omar Khalil"}, {"instructor_email", "omar@orvana.test"},
            {"category_name", "Artificial Intelligence"}, {"lessons_count", 12}, {"resources_count", 3},
            {"price", 49.0}, {"review_notes", std::string(i % 3 == 0 ? "Lesson 2 audio clips at 04:15." : "")},
            {"reviewed_by_name", std::string(i % 3 == 0 ? "Huda Mansour" : "")}, {"reviewed_by_role", "auditor"}});
    }
    return Json{{"success", true}, {"courses", courses},
        {"counts", {{"pending_review", count}, {"published", 0}, {"rejected", 0}, {"draft", 0}, {"total", count}}}};
}

// Notes the first paint of an audit card.
class FirstCardPaint : public QObject {
public:
    qint64 atNs = -1;
    const QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (atNs < 0 && event->type() == QEvent::Paint &&
            watched->objectName().startsWith(QLatin1String("auditor_course_card_")))
            atNs = clock->nsecsElapsed();
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    AppFonts::ensureLoaded();
    AppTheme::forLanguage(QStringLiteral("en")).applyTo(app);

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    for (int i = 0; i < 64; ++i)
        server.serveFile(QStringLiteral("/thumbs/%1.png").arg(i), thumbnailPng(i * 5), "image/png");
    const Json answer = queueOf(count, server.baseUrl());
    QElapsedTimer clock;
    clock.start();
    qint64 answeredNs = -1;
    server.on("GET", "/api/auditor/courses").handle([&](const RecordedRequest &) {
        answeredNs = clock.nsecsElapsed(); // the answer is made now: what follows is the client's
        return FakeReply::json(200, answer);
    });
    AcademyScenario academy(server);
    PageContext context = academy.context();
    context.user = academy.signedInAs(QStringLiteral("auditor"));

    FirstCardPaint firstPaint;
    firstPaint.clock = &clock;
    app.installEventFilter(&firstPaint);
    AuditorWorkspaceView page(context);
    page.resize(1280, 900);
    page.show();
    waitFor([&] { return firstPaint.atNs >= 0; }, 20000);
    app.removeEventFilter(&firstPaint);
    const double firstCardsMs = (firstPaint.atNs - answeredNs) / 1e6;
    settle(500);

    // Scrolling: one wheel step (3 lines of 40 px) a frame, top to bottom.
    auto *scroll = page.findChild<QScrollArea *>(QStringLiteral("auditor_scroll"));
    QScrollBar *bar = scroll->verticalScrollBar();
    qint64 longestGapMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(4);
    QObject::connect(&ticks, &QTimer::timeout, [&] { longestGapMs = std::max(longestGapMs, sinceTick.restart()); });
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    frames.setInterval(16);
    int steps = 0;
    QObject::connect(&frames, &QTimer::timeout, [&] {
        bar->setValue(bar->value() + 120);
        ++steps;
    });
    sinceTick.start();
    ticks.start();
    frames.start();
    waitFor([&] { return bar->value() >= bar->maximum(); }, 600000);
    frames.stop();
    ticks.stop();

    std::printf("courses                          %d\n", count);
    std::printf("first cards painted after answer %8.1f ms (at most 100 ms)\n", firstCardsMs);
    std::printf("scrolled                         %d steps of 120 px, %d px\n", steps, bar->maximum());
    std::printf("longest UI-thread timer gap      %8lld ms (at most 16 ms)\n", longestGapMs);
    const bool met = firstCardsMs <= 100 && longestGapMs <= 16;
    std::printf("%s\n", met ? "targets met" : "targets NOT met");
    return met ? 0 : 1;
}
