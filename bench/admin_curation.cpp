// The console's front-page curation with thousands of courses, each with its own thumbnail served
// by the fake academy server on the loopback address, in rounds: every round opens the section with
// 30 courses (the reference) and with each measured size (3,000 by default), one after the other,
// so that a busy machine weighs on all alike. Measured:
//   - first rows: from the list arriving on the UI thread (the event whose handling took the
//     answer) to the end of the first paint of a course row (target <= 100 ms);
//   - a toggle: a click on the first course's Trending switch, its request, the list's reload and
//     the notice; the longest UI-thread event meanwhile (target: none over 16 ms);
//   - scrolling the whole list page by page to its end, as a user does; the longest UI-thread
//     event meanwhile (target: none over 16 ms);
// window repaints are counted apart. Per-round figures are summarised as min / median / max.
// Usage: bench_admin_curation [rounds=5] [course count ...=3000]   (QT_QPA_PLATFORM=offscreen)

#include "support/spin.h"

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "data/services/network_image_loader.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/views/admin/curation_course_row.h"
#include "presentation/widgets/toggle_switch.h"
#include "support/await_blocked.h"
#include "support/fake_academy_server.h"

#include "round_ratios.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Watches every event the UI thread handles: how long each top-level one took, which one took the
// course list, and when a course row finished painting.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    AdminCommandCenterView *page = nullptr;
    QElapsedTimer clock;
    qint64 listArrived = -1; // ns
    qint64 rowPainted = -1;  // ns
    bool recordStalls = false;
    std::vector<qint64> stalls;        // ns, top-level events but window repaints
    std::vector<qint64> repaintStalls; // ns

    void resetStalls()
    {
        stalls.clear();
        repaintStalls.clear();
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Only the UI thread's events count (worker threads deliver theirs through here too).
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        const bool topLevel = m_depth == 0;
        ++m_depth;
        // The depth comes back however the handler ends.
        struct Leave {
            int &depth;
            ~Leave() { --depth; }
        } leave{m_depth};
        const bool wasLoading = page && page->state().isLoadingCourses();
        const qint64 start = clock.nsecsElapsed();
        const bool result = QApplication::notify(receiver, event);
        const qint64 end = clock.nsecsElapsed();
        if (page && wasLoading && !page->state().isLoadingCourses() && listArrived < 0)
            listArrived = start;
        if (event->type() == QEvent::Paint && rowPainted < 0 && qobject_cast<CurationCourseRow *>(receiver))
            rowPainted = end;
        if (topLevel && recordStalls) {
            const bool repaint = event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint;
            (repaint ? repaintStalls : stalls).push_back(end - start);
        }
        return result;
    }

private:
    int m_depth = 0;
};

QByteArray thumbnailPng(int variant)
{
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 320, 180);
    fill.setColorAt(0, QColor::fromHsv((variant * 47) % 360, 200, 230));
    fill.setColorAt(1, QColor(0x0b, 0x10, 0x20));
    painter.fillRect(image.rect(), fill);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json courses(int count)
{
    static const char *types[] = {"masterclass", "course", "bootcamp"};
    Json data = Json::array();
    for (int i = 1; i <= count; ++i) {
        Json course = Json::object();
        course["id"] = i;
        course["titleEn"] = u"Course %1: production techniques"_s.arg(i).toStdString();
        course["titleAr"] = u"الدورة %1: تقنيات الإنتاج"_s.arg(i).toStdString();
        course["instructor"] = Json{{"name", "Lina Haddad"}};
        course["category"] = Json{{"name", "3D & VFX"}};
        course["program_type"] = types[i % 3];
        course["is_recommended"] = i % 5 == 0;
        course["is_trending"] = i % 7 == 0;
        course["bannerUrl"] = u"storage/thumbs/c%1.png"_s.arg(i).toStdString();
        data.push_back(course);
    }
    return Json{{"data", data}};
}

struct Measurement {
    double firstRowsMs = 0;
    double toggleLongestMs = 0;
    int toggleOver16 = 0;
    double scrollLongestMs = 0;
    int scrollOver16 = 0;
    double longestRepaintMs = 0;
    int scrollSteps = 0;
    std::size_t toggleEvents = 0; // events handled while the toggle was measured
    std::size_t scrollEvents = 0;
};

std::pair<double, int> worst(const std::vector<qint64> &stalls)
{
    double longest = 0;
    int over = 0;
    for (qint64 stall : stalls) {
        longest = std::max(longest, double(stall) / 1e6);
        over += stall > 16'000'000 ? 1 : 0;
    }
    return {longest, over};
}

Measurement run(TimedApplication &app, testsupport::FakeAcademyServer &server, const Json &list)
{
    Measurement result;
    NetworkImageLoader::shared().clear();
    ApiService::clearCachedCatalog();
    server.on("GET", "/api/admin/all-courses").reply(200, list);
    testsupport::settle(50);

    app.listArrived = -1;
    app.rowPainted = -1;
    PageContext context;
    context.tab = 4;
    auto page = std::make_unique<AdminCommandCenterView>(context);
    app.page = page.get();
    page->resize(1400, 1000);
    page->show();
    testsupport::waitFor([&app] { return app.listArrived >= 0; }, 30000);
    testsupport::waitFor([&app] { return app.rowPainted >= 0; }, 10000);
    result.firstRowsMs = double(app.rowPainted - app.listArrived) / 1e6;
    testsupport::waitFor([&page] { return !page->state().isRefreshing(); }, 30000);
    testsupport::settle(200); // the first thumbnails

    // A toggle: its request, the reload of the whole list and the notice.
    const qsizetype reloadsBefore = server.requestsTo("GET", "/api/admin/all-courses").size();
    auto *trending = page->findChild<ToggleSwitch *>(u"admin_trending_switch_1"_s);
    app.resetStalls();
    app.recordStalls = true;
    if (trending) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(trending->rect().center()),
            trending->mapToGlobal(QPointF(trending->rect().center())), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(trending, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(trending->rect().center()),
            trending->mapToGlobal(QPointF(trending->rect().center())), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(trending, &release);
    } else {
        out() << "  (no Trending switch of course 1 on screen)\n";
    }
    testsupport::waitFor(
        [&] { return server.requestsTo("GET", "/api/admin/all-courses").size() > reloadsBefore && !page->state().isLoadingCourses(); },
        30000);
    testsupport::settle(100);
    app.recordStalls = false;
    std::tie(result.toggleLongestMs, result.toggleOver16) = worst(app.stalls);
    result.toggleEvents = app.stalls.size() + app.repaintStalls.size();

    // Scrolling the whole list, a page at a time.
    auto *scroll = page->findChild<QScrollArea *>();
    app.resetStalls();
    app.recordStalls = true;
    if (scroll) {
        // Page Down on the page, as a user scrolls: each press is one event the UI thread handles.
        QScrollBar *bar = scroll->verticalScrollBar();
        while (bar->value() < bar->maximum() && result.scrollSteps < 2000) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &release);
            ++result.scrollSteps;
            testsupport::settle(16);
        }
    }
    app.recordStalls = false;
    std::tie(result.scrollLongestMs, result.scrollOver16) = worst(app.stalls);
    result.scrollEvents = app.stalls.size() + app.repaintStalls.size();
    result.longestRepaintMs = worst(app.repaintStalls).first;
    app.page = nullptr;
    page.reset();
    testsupport::settle(50);
    return result;
}

void report(const QString &name, const Measurement &r)
{
    out() << name << "\n"
          << u"  first rows painted after the list arrived  %1 ms\n"_s.arg(r.firstRowsMs, 0, 'f', 1)
          << u"  toggle and reload (%3 events): longest event %1 ms, over 16 ms: %2\n"_s.arg(r.toggleLongestMs, 0, 'f', 1)
                 .arg(r.toggleOver16)
                 .arg(r.toggleEvents)
          << u"  scrolling (%1 pages, %5 events): longest event %2 ms, over 16 ms: %3; longest window repaint %4 ms\n"_s
                 .arg(r.scrollSteps)
                 .arg(r.scrollLongestMs, 0, 'f', 1)
                 .arg(r.scrollOver16)
                 .arg(r.longestRepaintMs, 0, 'f', 1)
                 .arg(r.scrollEvents);
    out().flush();
}

QString spread(const std::vector<double> &values)
{
    const bench::Spread s = bench::spreadOf(values);
    return u"min %1 / median %2 / max %3"_s.arg(s.min, 0, 'f', 1).arg(s.median, 0, 'f', 1).arg(s.max, 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    app.clock.start();
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, QString::fromLocal8Bit(argv[i]).toInt()));
    if (sizes.empty())
        sizes = {3000};
    out() << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    AppLocalizations::setCurrentLanguage(u"en"_s);

    testsupport::FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::awaitBlocked(ApiConstants::setRuntimeOverride(server.baseUrl()));
    NetworkImageLoader::shared().setDiskCacheDirectory(QString());
    std::vector<QByteArray> pictures;
    for (int i = 0; i < 8; ++i)
        pictures.push_back(thumbnailPng(i));
    server.on("GET", "/storage/thumbs/{name}").handle([pictures](const testsupport::RecordedRequest &request) {
        const int number = request.path.section(u'/', -1).mid(1).section(u'.', 0, 0).toInt();
        return testsupport::FakeReply::bytes(200, pictures[std::size_t(number % 8)], "image/png");
    });
    // The console's other reads answer small.
    for (const char *path : {"/api/admin/overview", "/api/admin/system-health", "/api/admin/users"})
        server.on("GET", path).reply(200, Json{{"success", true}});
    server.on("GET", "/api/admin/video-settings").reply(200, Json{{"settings", Json::object()}});
    server.on("GET", "/api/admin/settings").reply(200, Json{{"settings", Json::object()}});
    server.on("GET", "/api/admin/certificates").reply(200, Json{{"certificates", Json::array()}});
    server.on("GET", "/api/admin/inquiries").reply(200, Json{{"inquiries", Json::array()}});
    server.on("GET", "/api/courses").reply(200, Json{{"data", Json::array()}});
    server.on("PUT", "/api/admin/courses/1/toggle-trending").reply(200, Json{{"success", true}});

    std::map<int, Json> lists;
    lists.emplace(30, courses(30));
    for (int size : sizes)
        lists.emplace(size, courses(size));
    const std::string loadBefore = bench::loadAverage();
    std::vector<double> referenceFirst;
    std::map<int, std::vector<Measurement>> measured;
    for (int round = 1; round <= rounds; ++round) {
        const Measurement reference = run(app, server, lists[30]);
        referenceFirst.push_back(reference.firstRowsMs);
        report(u"round %1, reference: 30 courses"_s.arg(round), reference);
        for (int size : sizes) {
            measured[size].push_back(run(app, server, lists[size]));
            report(u"round %1, %2 courses"_s.arg(round).arg(size), measured[size].back());
        }
    }
    const std::string loadAfter = bench::loadAverage();
    out() << u"\n%1 rounds (load average before %2, after %3)\n"_s.arg(rounds).arg(
        QString::fromStdString(loadBefore), QString::fromStdString(loadAfter));
    out() << u"  30 courses (reference): first rows %1 ms\n"_s.arg(spread(referenceFirst));
    for (int size : sizes) {
        std::vector<double> first;
        std::vector<double> toggle;
        std::vector<double> scroll;
        for (const Measurement &r : measured[size]) {
            first.push_back(r.firstRowsMs);
            toggle.push_back(r.toggleLongestMs);
            scroll.push_back(r.scrollLongestMs);
        }
        const bench::Spread f = bench::spreadOf(first);
        const bench::Spread t = bench::spreadOf(toggle);
        const bench::Spread s = bench::spreadOf(scroll);
        out() << u"  %1 courses: first rows %2 ms   target median <= 100 ms: %3\n"_s.arg(size).arg(spread(first)).arg(
            f.median <= 100 ? u"met"_s : u"MISSED"_s);
        out() << u"    toggle and reload, longest event %1 ms   target none over 16 ms: %2\n"_s.arg(spread(toggle)).arg(
            t.max <= 16 ? u"met"_s : u"MISSED"_s);
        out() << u"    scrolling the whole list, longest event %1 ms   target none over 16 ms: %2\n"_s.arg(spread(scroll)).arg(
            s.max <= 16 ? u"met"_s : u"MISSED"_s);
    }
    out().flush();
    return 0;
}
