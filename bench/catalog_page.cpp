// The catalogue with thousands of courses, each with its own thumbnail, served by the fake academy
// server on the loopback address, in rounds: every round opens the page with a 30-course
// catalogue (the reference) and with each of the measured sizes (3,000 and 10,000 courses by
// default), one after the other, so that a busy machine weighs on all alike. Measured:
//   - first page: from the list arriving on the UI thread (the event whose handling made the page's
//     list ready) to the end of the first paint of a course card (target <= 50 ms, median over
//     the rounds, at every size; its cost growing at most linearly with the course count: the
//     per-round ratio of the largest size to the smallest at most their count ratio);
//   - paging: from a click on "next page" to the end of the paint of the new page's cards, while
//     their thumbnails load;
//   - UI-thread stalls: the longest single event handled on the UI thread, and how many took over
//     16 ms, from the page's opening until the last page's thumbnails have arrived; window repaints
//     are counted apart (target: no other event over 16 ms);
//   - memory: resident size before, after the first page and after paging, and the picture cache;
//   - once, after the rounds, the same against the demo academy process: its catalogue, its
//     thumbnails served by it.
// Per-round figures are summarised as min / median / max, with the load average.
// Usage: bench_catalog_page [rounds=5] [course count ...=3000 10000]   (QT_QPA_PLATFORM=offscreen)

#include "support/sample_media.h"
#include "support/spin.h"

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "data/services/network_image_loader.h"
#include "presentation/views/catalog/catalog_course_grid.h"
#include "presentation/views/catalog/course_catalog_view.h"
#include "presentation/widgets/course_card.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "support/await_blocked.h"
#include "support/demo_academy.h"
#include "support/fake_academy_server.h"

#include "round_ratios.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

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

qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Watches every event the UI thread handles: how long each top-level one took, which one made the
// page's list ready, and when a course card finished painting.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    CourseCatalogView *page = nullptr;
    QElapsedTimer clock;
    qint64 listArrived = -1; // ns
    qint64 cardPainted = -1; // ns, the end of the first card paint after listArrived / reset
    bool recordStalls = false;
    std::vector<qint64> stalls;        // ns, top-level events while recording, but window repaints
    std::vector<qint64> repaintStalls; // ns, top-level window repaints while recording
    QEvent::Type longestStallType = QEvent::None;
    qint64 longestStall = 0;

    void resetPaint() { cardPainted = -1; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool topLevel = m_depth == 0;
        ++m_depth;
        const bool wasReady = page && page->state().courses.isReady();
        const qint64 start = clock.nsecsElapsed();
        const bool result = QApplication::notify(receiver, event);
        const qint64 end = clock.nsecsElapsed();
        --m_depth;
        if (page && !wasReady && page->state().courses.isReady() && listArrived < 0)
            listArrived = start;
        if (event->type() == QEvent::Paint && cardPainted < 0 && qobject_cast<CourseCard *>(receiver))
            cardPainted = end;
        if (topLevel && recordStalls) {
            const bool repaint = event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint;
            (repaint ? repaintStalls : stalls).push_back(end - start);
            if (!repaint && end - start > longestStall) {
                longestStall = end - start;
                longestStallType = event->type();
            }
        }
        return result;
    }

private:
    int m_depth = 0;
};

QByteArray thumbnailPng(int variant)
{
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 640, 360);
    fill.setColorAt(0, QColor::fromHsv((variant * 47) % 360, 200, 230));
    fill.setColorAt(1, QColor(0x0b, 0x10, 0x20));
    painter.fillRect(image.rect(), fill);
    painter.setPen(Qt::white);
    painter.setFont(AppTheme::current().headingFont(44, 800));
    painter.drawText(QRect(36, 240, 560, 90), Qt::AlignLeft | Qt::AlignBottom, u"Course %1"_s.arg(variant));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json catalogue(int count)
{
    static const char *categories[] = {"AI & Automation", "3D & VFX", "Development", "Game Development",
        "Film, Video & Photography", "Business & Strategy", "Design & Motion", "General & Other"};
    static const char *types[] = {"masterclass", "course", "bootcamp"};
    Json data = Json::array();
    for (int i = 1; i <= count; ++i) {
        Json course = Json::object();
        course["id"] = i;
        course["titleEn"] = u"Course %1: production techniques"_s.arg(i).toStdString();
        course["titleAr"] = u"الدورة %1: تقنيات الإنتاج"_s.arg(i).toStdString();
        course["instructorEn"] = "Lina Haddad";
        course["instructorAr"] = "لينا حداد";
        course["categoryEn"] = categories[i % 8];
        course["programType"] = types[i % 3];
        course["descriptionEn"] = "Hands-on lessons, real projects and a final exam.";
        course["duration"] = u"%1m"_s.arg(30 + i % 400).toStdString();
        course["rating"] = "4.7";
        course["students_count"] = i * 3;
        course["price"] = 20 + i % 180;
        course["discounted_price"] = i % 4 == 0 ? Json(10 + i % 50) : Json(nullptr);
        course["lessonsCount"] = 3 + i % 20;
        course["bannerUrl"] = u"storage/thumbs/c%1.png"_s.arg(i).toStdString();
        data.push_back(course);
    }
    return Json{{"data", data}};
}

struct Measurement {
    double firstPageMs = 0;
    double arrivalMs = 0; // from the page's creation: request, transfer and decoding of the list
    std::vector<double> pageMs;
    double longestStallMs = 0; // events other than window repaints
    int stallsOver16 = 0;
    QEvent::Type longestStallType = QEvent::None;
    double longestRepaintMs = 0;
    int repaintsOver16 = 0;
    qint64 rssBefore = 0;
    qint64 rssFirstPage = 0;
    qint64 rssAfterPaging = 0;
    qint64 cacheBytes = 0;
    int fetches = 0;
    int picturesShown = 0; // thumbnails of the last page shown as pictures (not the fallback)
};

bool thumbnailsSettled(CourseCatalogView *page)
{
    for (auto *thumb : page->findChildren<CourseThumbnailImage *>()) {
        if (thumb->status() == CourseThumbnailImage::Status::Loading)
            return false;
    }
    return true;
}

// `pages`: how many times "next page" is clicked (as long as there is a next page).
Measurement run(TimedApplication &app, int pages)
{
    Measurement result;
    NetworkImageLoader::shared().clear();
    const int fetchesBefore = NetworkImageLoader::shared().fetchCount();
    ApiService::clearCachedCatalog();
    testsupport::settle(100);
    result.rssBefore = residentKiB();

    app.listArrived = -1;
    app.resetPaint();
    app.stalls.clear();
    app.repaintStalls.clear();
    app.longestStall = 0;
    app.longestStallType = QEvent::None;
    auto page = std::make_unique<CourseCatalogView>(PageContext{}, false);
    app.page = page.get();
    page->resize(1720, 1100); // four columns
    const qint64 created = app.clock.nsecsElapsed();
    // Stalls count from here: the event in which the list arrives (and the page is made) is one.
    app.recordStalls = true;
    page->show();
    testsupport::waitFor([&app] { return app.listArrived >= 0; }, 30000);
    app.resetPaint();
    testsupport::waitFor([&app] { return app.cardPainted >= 0; }, 10000);
    result.arrivalMs = double(app.listArrived - created) / 1e6;
    result.firstPageMs = double(app.cardPainted - app.listArrived) / 1e6;
    testsupport::waitFor([&page] { return thumbnailsSettled(page.get()); }, 20000);
    result.rssFirstPage = residentKiB();

    auto *next = page->findChild<QAbstractButton *>(u"catalog_page_btn_next"_s);
    for (int i = 0; next && i < pages && next->isEnabled(); ++i) {
        app.resetPaint();
        const qint64 start = app.clock.nsecsElapsed();
        next->click();
        testsupport::waitFor([&app] { return app.cardPainted >= 0; }, 10000);
        result.pageMs.push_back(double(app.cardPainted - start) / 1e6);
        // A short look at the page while its thumbnails arrive, as a user paging along would.
        testsupport::settle(30);
    }
    testsupport::waitFor([&page] { return thumbnailsSettled(page.get()); }, 20000);
    app.recordStalls = false;
    result.rssAfterPaging = residentKiB();
    result.cacheBytes = NetworkImageLoader::shared().memoryUsed();
    result.fetches = NetworkImageLoader::shared().fetchCount() - fetchesBefore;
    for (auto *thumb : page->findChildren<CourseThumbnailImage *>())
        result.picturesShown += thumb->status() == CourseThumbnailImage::Status::Picture ? 1 : 0;
    for (qint64 stall : app.stalls) {
        result.longestStallMs = std::max(result.longestStallMs, double(stall) / 1e6);
        result.stallsOver16 += stall > 16'000'000 ? 1 : 0;
    }
    result.longestStallType = app.longestStallType;
    for (qint64 stall : app.repaintStalls) {
        result.longestRepaintMs = std::max(result.longestRepaintMs, double(stall) / 1e6);
        result.repaintsOver16 += stall > 16'000'000 ? 1 : 0;
    }
    app.page = nullptr;
    return result;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(std::min<double>(double(values.size() - 1), p * double(values.size() - 1) + 0.5))];
}

void report(const char *name, const Measurement &r)
{
    out() << name << "\n";
    out() << u"  list arrival after the page opened  %1 ms (request, transfer, decoding off the UI thread)\n"_s.arg(
        r.arrivalMs, 0, 'f', 1);
    out() << u"  first page painted after arrival    %1 ms\n"_s.arg(r.firstPageMs, 0, 'f', 1);
    if (!r.pageMs.empty())
        out() << u"  paging, click to painted (%1 pages) median %2 ms, p90 %3 ms, max %4 ms\n"_s.arg(r.pageMs.size())
                     .arg(percentile(r.pageMs, 0.5), 0, 'f', 1)
                     .arg(percentile(r.pageMs, 0.9), 0, 'f', 1)
                     .arg(r.pageMs.empty() ? 0.0 : *std::max_element(r.pageMs.begin(), r.pageMs.end()), 0, 'f', 1);
    out() << u"  longest UI-thread event but repaints %1 ms (event type %2); over 16 ms: %3; window repaints: "
             "longest %4 ms, over 16 ms: %5\n"_s.arg(r.longestStallMs, 0, 'f', 1)
                 .arg(int(r.longestStallType))
                 .arg(r.stallsOver16)
                 .arg(r.longestRepaintMs, 0, 'f', 1)
                 .arg(r.repaintsOver16);
    out() << u"  resident memory: before %1 MiB, first page %2 MiB, after paging %3 MiB; picture cache %4 MiB; "
             "thumbnail fetches %5; pictures on the last page %6\n"_s.arg(double(r.rssBefore) / 1024, 0, 'f', 1)
                 .arg(double(r.rssFirstPage) / 1024, 0, 'f', 1)
                 .arg(double(r.rssAfterPaging) / 1024, 0, 'f', 1)
                 .arg(double(r.cacheBytes) / (1024 * 1024), 0, 'f', 1)
                 .arg(r.fetches)
                 .arg(r.picturesShown);
    out().flush();
}

std::vector<double> firstPages(const std::vector<Measurement> &runs)
{
    std::vector<double> values;
    for (const Measurement &r : runs)
        values.push_back(r.firstPageMs);
    return values;
}

QString spread(const bench::Spread &s, int decimals = 1)
{
    return u"min %1 / median %2 / max %3"_s.arg(s.min, 0, 'f', decimals)
        .arg(s.median, 0, 'f', decimals)
        .arg(s.max, 0, 'f', decimals);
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
        sizes = {3000, 10000};
    out() << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    AppLocalizations::setCurrentLanguage(u"en"_s);

    testsupport::FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::awaitBlocked(ApiConstants::setRuntimeOverride(server.baseUrl()));
    NetworkImageLoader::shared().setDiskCacheDirectory(QString());
    // Every course has its own thumbnail address; eight pictures stand behind them.
    std::vector<QByteArray> pictures;
    for (int i = 0; i < 8; ++i)
        pictures.push_back(thumbnailPng(i));
    server.on("GET", "/storage/thumbs/{name}").handle([pictures](const testsupport::RecordedRequest &request) {
        const int number = request.path.section(u'/', -1).mid(1).section(u'.', 0, 0).toInt();
        return testsupport::FakeReply::bytes(200, pictures[std::size_t(number % 8)], "image/png");
    });

    std::map<int, Json> catalogues;
    catalogues.emplace(30, catalogue(30));
    for (int size : sizes)
        catalogues.emplace(size, catalogue(size));
    const std::string loadBefore = bench::loadAverage();
    std::vector<Measurement> reference;
    std::map<int, std::vector<Measurement>> measured;
    for (int round = 1; round <= rounds; ++round) {
        server.on("GET", "/api/courses").reply(200, catalogues[30]);
        reference.push_back(run(app, 4));
        report(qPrintable(u"round %1, reference: 30 courses"_s.arg(round)), reference.back());
        for (int size : sizes) {
            server.on("GET", "/api/courses").reply(200, catalogues[size]);
            measured[size].push_back(run(app, 10));
            report(qPrintable(u"round %1, %2 courses"_s.arg(round).arg(size)), measured[size].back());
        }
    }
    const std::string loadAfter = bench::loadAverage();

    out() << u"\nFirst page painted after the list arrived, %1 rounds (load average before %2, after %3)\n"_s
                 .arg(rounds)
                 .arg(QString::fromStdString(loadBefore), QString::fromStdString(loadAfter));
    const std::vector<double> referenceMs = firstPages(reference);
    out() << u"  30 courses (reference): %1 ms\n"_s.arg(spread(bench::spreadOf(referenceMs)));
    for (int size : sizes) {
        const std::vector<double> ms = firstPages(measured[size]);
        const bench::Spread s = bench::spreadOf(ms);
        int otherStalls = 0;
        double longestOther = 0;
        for (const Measurement &r : measured[size]) {
            otherStalls += r.stallsOver16;
            longestOther = std::max(longestOther, r.longestStallMs);
        }
        out() << u"  %1 courses: %2 ms   target median <= 50 ms: %3\n"_s.arg(size)
                     .arg(spread(s))
                     .arg(s.median <= 50 ? u"met"_s : u"MISSED"_s);
        out() << u"    per-round ratio to the reference: %1\n"_s.arg(spread(bench::ratioSpread(ms, referenceMs), 2));
        out() << u"    events other than window repaints over 16 ms, all rounds: %1 (longest %2 ms)   target none: %3\n"_s
                     .arg(otherStalls)
                     .arg(longestOther, 0, 'f', 1)
                     .arg(otherStalls == 0 ? u"met"_s : u"MISSED"_s);
    }
    if (sizes.size() > 1) {
        const int small = *std::min_element(sizes.begin(), sizes.end());
        const int large = *std::max_element(sizes.begin(), sizes.end());
        const bench::Spread growth = bench::ratioSpread(firstPages(measured[large]), firstPages(measured[small]));
        const double linear = double(large) / double(small);
        out() << u"  growth, per-round ratio %1 / %2 courses: %3   at most linear (<= %4): %5\n"_s.arg(large)
                     .arg(small)
                     .arg(spread(growth, 2))
                     .arg(linear, 0, 'f', 2)
                     .arg(growth.median <= linear ? u"met"_s : u"MISSED"_s);
    }
    out().flush();

    // The demo academy's own catalogue, its thumbnails served by the real process from the sample
    // media (scripts/make-sample-media).
    testsupport::DemoAcademy academy;
    if (!academy.start({}, testsupport::sampleMediaDir())) {
        out() << "demo academy: did not start\n" << academy.output() << "\n";
        return 0;
    }
    testsupport::awaitBlocked(ApiConstants::setRuntimeOverride(academy.baseUrl()));
    const Measurement demo = run(app, 0);
    report("demo academy: its catalogue and thumbnails", demo);
    return 0;
}
