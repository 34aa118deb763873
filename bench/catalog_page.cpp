// The catalogue with 3,000 courses, each with its own thumbnail, served by the fake academy server
// on the loopback address. Measured, side by side with the targets and with a 30-course catalogue
// as reference:
//   - first page: from the list arriving on the UI thread (the event whose handling made the page's
//     list ready) to the end of the first paint of a course card (target ≤ 100 ms);
//   - paging: from a click on "next page" to the end of the paint of the new page's cards, over 40
//     pages, while their thumbnails load;
//   - UI-thread stalls: the longest single event handled on the UI thread, and how many took over
//     16 ms, from the list's arrival until the last page's thumbnails have arrived (target: none
//     over 16 ms);
//   - memory: resident size before, after the first page and after paging, and the picture cache;
//   - the same run against the demo academy process: its catalogue, its thumbnails served by it.
// Usage: bench_catalog_page [course count]   (run with QT_QPA_PLATFORM=offscreen)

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
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/fake_academy_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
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
    std::vector<qint64> stalls; // ns, top-level events while recording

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
        if (topLevel && recordStalls)
            stalls.push_back(end - start);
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
    double longestStallMs = 0;
    int stallsOver16 = 0;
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
    auto page = std::make_unique<CourseCatalogView>(PageContext{}, false);
    app.page = page.get();
    page->resize(1720, 1100); // four columns
    const qint64 created = app.clock.nsecsElapsed();
    page->show();
    testsupport::waitFor([&app] { return app.listArrived >= 0; }, 30000);
    app.recordStalls = true;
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
    out() << u"  first page painted after arrival    %1 ms   target <= 100 ms   %2\n"_s.arg(r.firstPageMs, 0, 'f', 1)
                 .arg(r.firstPageMs <= 100 ? u"met"_s : u"MISSED"_s);
    if (!r.pageMs.empty())
        out() << u"  paging, click to painted (%1 pages) median %2 ms, p90 %3 ms, max %4 ms\n"_s.arg(r.pageMs.size())
                     .arg(percentile(r.pageMs, 0.5), 0, 'f', 1)
                     .arg(percentile(r.pageMs, 0.9), 0, 'f', 1)
                     .arg(r.pageMs.empty() ? 0.0 : *std::max_element(r.pageMs.begin(), r.pageMs.end()), 0, 'f', 1);
    out() << u"  longest UI-thread event while thumbnails load %1 ms; events over 16 ms: %2   target none   %3\n"_s
                 .arg(r.longestStallMs, 0, 'f', 1)
                 .arg(r.stallsOver16)
                 .arg(r.stallsOver16 == 0 ? u"met"_s : u"MISSED"_s);
    out() << u"  resident memory: before %1 MiB, first page %2 MiB, after paging %3 MiB; picture cache %4 MiB; "
             "thumbnail fetches %5; pictures on the last page %6\n"_s.arg(double(r.rssBefore) / 1024, 0, 'f', 1)
                 .arg(double(r.rssFirstPage) / 1024, 0, 'f', 1)
                 .arg(double(r.rssAfterPaging) / 1024, 0, 'f', 1)
                 .arg(double(r.cacheBytes) / (1024 * 1024), 0, 'f', 1)
                 .arg(r.fetches)
                 .arg(r.picturesShown);
    out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    app.clock.start();
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3000;
    out() << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    AppLocalizations::setCurrentLanguage(u"en"_s);

    testsupport::FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    NetworkImageLoader::shared().setDiskCacheDirectory(QString());
    // Every course has its own thumbnail address; eight pictures stand behind them.
    std::vector<QByteArray> pictures;
    for (int i = 0; i < 8; ++i)
        pictures.push_back(thumbnailPng(i));
    server.on("GET", "/storage/thumbs/{name}").handle([pictures](const testsupport::RecordedRequest &request) {
        const int number = request.path.section(u'/', -1).mid(1).section(u'.', 0, 0).toInt();
        return testsupport::FakeReply::bytes(200, pictures[std::size_t(number % 8)], "image/png");
    });

    server.on("GET", "/api/courses").reply(200, catalogue(30));
    const Measurement reference = run(app, 4);
    report("reference: 30 courses", reference);
    server.on("GET", "/api/courses").reply(200, catalogue(count));
    const Measurement measured = run(app, 40);
    report(qPrintable(u"%1 courses"_s.arg(count)), measured);

    // The demo academy's own catalogue, its thumbnails served by the real process from the sample
    // media (scripts/make-sample-media).
    testsupport::DemoAcademy academy;
    if (!academy.start({}, testsupport::sampleMediaDir())) {
        out() << "demo academy: did not start\n" << academy.output() << "\n";
        return 0;
    }
    testsupport::await(ApiConstants::setRuntimeOverride(academy.baseUrl()));
    const Measurement demo = run(app, 0);
    report("demo academy: its catalogue and thumbnails", demo);
    return 0;
}
