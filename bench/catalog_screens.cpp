// Renders the course catalogue in English and Arabic to PNG files, for a look by eye: the grid at
// 4, 3, 2 and 1 columns (page widths 1720, 1300, 900 and 560), the loading placeholders, the empty
// state, a filtered grid, page 2 and a signed-in student's catalogue and My Courses. The courses
// and their thumbnails come from the fake academy server.
// Usage: bench_catalog_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "support/spin.h"

#include "core/constants/api_constants.h"
#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "data/services/network_image_loader.h"
#include "presentation/views/catalog/course_catalog_view.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "support/await_blocked.h"
#include "support/fake_academy_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTextStream>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Each row becomes one JSON record in catalogue(). The text members point at string literals, so
// they stay valid for the whole run. The discounted member is a Json and not a double so that a
// row can hold null for "no discount", which a plain number could not express.
struct SampleCourse {
    const char *title;
    const char *titleAr;
    const char *type;
    const char *category;
    const char *categoryAr;
    const char *thumb; // "": none; "missing": an address that fails
    double price;
    Json discounted;
    const char *duration;
    const char *rating;
    int students;
    const char *level;
};

const std::vector<SampleCourse> &samples()
{
    // Row order matters. catalogue() numbers the rows from 1, so row 2 is the trading course and
    // row 4 the Houdini one, and main() enrols the student in ids 2 and 4; a row inserted above
    // them would move the progress to other courses. The rows also cover a price of 0, a discount
    // equal to the price (119 and 119), an empty rating with no students, and durations written as
    // 420m, 2 hours and 1h 45m.
    static const std::vector<SampleCourse> list = {
        {"Building Autonomous AI Agents", "بناء الوكلاء الأذكياء المستقلين", "bootcamp", "AI & Automation", "",
            "agents", 149, 99, "420m", "4.8", 1840, "intermediate"},
        {"Algorithmic Trading Foundations", "أساسيات التداول الخوارزمي", "masterclass", "Financial Markets & Trading",
            "الأسواق المالية والتداول", "trading", 89, nullptr, "180 min", "4.6", 730, "beginner"},
        {"Introduction to Virtual Production", "مقدمة في الإنتاج الافتراضي", "course", "Film, Video & Photography", "",
            "virtual", 0, nullptr, "45 minutes", "4.9", 5120, "beginner"},
        {"Houdini Dynamics & Simulation for Film and Games", "محاكاة هوديني الديناميكية للأفلام والألعاب",
            "masterclass", "3D & VFX", "", "houdini", 129.5, nullptr, "300m", "4.9", 960, "advanced"},
        {"Leading Technical Teams", "قيادة الفرق التقنية", "course", "Career & Executive Leadership", "", "leadership",
            59, 49.4, "2 hours", "4.7", 410, "all_levels"},
        {"DIY Robotics with Microcontrollers", "الروبوتات بالمتحكمات الدقيقة", "course", "DIY Hardware & Robotics", "",
            "", 39, nullptr, "90m", "", 0, "beginner"},
        {"Cinematic Lighting in 3D", "الإضاءة السينمائية ثلاثية الأبعاد", "masterclass", "3D & VFX", "", "missing", 69,
            nullptr, "75m", "4.5", 120, "intermediate"},
        {"Game Feel and Juice", "الإحساس في الألعاب", "bootcamp", "Game Development", "", "game", 99, 79, "1h 45m",
            "4.4", 2210, "intermediate"},
        {"Color Grading Essentials", "أساسيات تصحيح الألوان", "course", "Film, Video & Photography", "", "color", 29,
            nullptr, "60 Minutes", "4.8", 3300, "beginner"},
        {"Rust for Systems Programmers", "لغة رست لمبرمجي الأنظمة", "masterclass", "Development & Programming", "",
            "rust", 119, 119, "610m", "4.9", 880, "advanced"},
        {"Podcast Production Bootcamp", "معسكر إنتاج البودكاست", "bootcamp", "Audio, Music & Production", "", "audio",
            45, nullptr, "150m", "4.3", 95, "beginner"},
        {"Personal Finance for Creatives", "المالية الشخصية للمبدعين", "course", "Finance, Accounting & Investing", "",
            "finance", 19, nullptr, "55m", "4.6", 640, "all_levels"},
        {"Underwater Basket Weaving", "نسج السلال تحت الماء", "course", "Lifestyle, Crafts & Culinary", "", "craft", 9,
            nullptr, "30m", "5.0", 12, "beginner"},
    };
    return list;
}

QByteArray thumbnailPng(int index, const QString &label)
{
    static const QColor colours[][2] = {{0x00d2ff, 0x1e1b4b}, {0x10b981, 0x0b1020}, {0xa855f7, 0x0b1020},
        {0xff8f00, 0x2a0a0a}, {0xffb703, 0x111827}, {0x38bdf8, 0x0f172a}, {0xff2a4b, 0x1a0b12}};
    // The divisor must equal the number of colour pairs. Course ids start at 1, so id 1 takes the
    // second pair, id 7 the first and id 8 the second again.
    const auto &pair = colours[index % 7];
    // A new QImage holds undefined pixels, so the gradient has to cover the whole rectangle before
    // the label goes on top.
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 640, 360);
    fill.setColorAt(0, pair[0]);
    fill.setColorAt(1, pair[1]);
    painter.fillRect(image.rect(), fill);
    QFont font = AppTheme::current().headingFont(40, 800);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(36, 220, 580, 110), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, label);
    // Ends painting before the image is encoded, as the painter would otherwise stay active on it
    // until the function returns.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds the body of the course list answer and, as a side effect, registers a PNG with the server
// for each row that names a real thumbnail. It paints text, so the QApplication must exist before
// the call.
Json catalogue(testsupport::FakeAcademyServer &server)
{
    Json data = Json::array();
    int id = 1;
    for (const SampleCourse &s : samples()) {
        Json course = Json::object();
        course["id"] = id;
        course["titleEn"] = s.title;
        course["titleAr"] = s.titleAr;
        course["instructorEn"] = id % 2 ? "Lina Haddad" : "Omar Farouk";
        course["instructorAr"] = id % 2 ? "لينا حداد" : "عمر فاروق";
        course["categoryEn"] = s.category;
        course["categoryAr"] = s.categoryAr;
        course["descriptionEn"] = "Hands-on lessons, real projects and a final exam for a verified certificate.";
        course["descriptionAr"] = "دروس تطبيقية ومشاريع حقيقية وامتحان نهائي لشهادة موثقة.";
        course["programType"] = s.type;
        course["duration"] = s.duration;
        course["rating"] = s.rating;
        course["students_count"] = s.students;
        course["level"] = s.level;
        course["price"] = s.price;
        course["discounted_price"] = s.discounted;
        // Ids 1 to 8 give 5 to 12 lessons, id 9 drops to 4 and the count climbs again. Ids 3, 6, 9
        // and 12 have no certificate.
        course["lessonsCount"] = 4 + id % 9;
        course["hasCertificate"] = id % 3 != 0;
        const QString thumb = QString::fromLatin1(s.thumb);
        // The "missing" row gets an address that is not registered with the server here, a named
        // row gets a served picture, and an empty name leaves bannerUrl out of the record
        // altogether.
        if (thumb == u"missing") {
            course["bannerUrl"] = "/storage/thumbs/missing.png";
        } else if (!thumb.isEmpty()) {
            const QString path = u"/storage/thumbs/"_s + thumb + u".png"_s;
            // The label is the first three words of the English title, so "Building Autonomous AI
            // Agents" gives "Building Autonomous AI". The pictures are made once, before the
            // language loop, and the Arabic pages show the same ones.
            server.serveFile(path, thumbnailPng(id, QString::fromUtf8(s.title).section(u' ', 0, 2)), "image/png");
            // The picture is served at /storage/thumbs/agents.png but the record says
            // storage/thumbs/agents.png, so the client has to resolve an address without a leading
            // slash. The "missing" row keeps its slash.
            course["bannerUrl"] = path.mid(1).toStdString();
        }
        data.push_back(course);
        ++id;
    }
    return Json{{"data", data}};
}

// Returns false if the PNG could not be written. It does not wait for the course list itself; the
// caller does that first, or leaves it out to catch the loading state.
bool save(CourseCatalogView *page, const QString &path)
{
    testsupport::settle(80);
    // Every thumbnail in view has arrived (or fallen back).
    testsupport::waitFor(
        [page] {
            // With no thumbnails on the page, as an empty grid may have, the loop finds nothing
            // and the wait ends at once. The result of the wait is not used, so a picture still
            // loading at the limit is captured as it stands.
            for (auto *thumb : page->findChildren<CourseThumbnailImage *>()) {
                if (thumb->status() == CourseThumbnailImage::Status::Loading)
                    return false;
            }
            return true;
        },
        5000);
    testsupport::settle(40);
    // The whole page, not only the part the scroll area shows.
    QWidget *content = page->findChild<QScrollArea *>(u"catalog_scroll"_s)->widget();
    // On the app's background, as the scaffold shows the page (the page itself is transparent).
    QPixmap shot(content->size() * content->devicePixelRatioF());
    // The pixmap is allocated in device pixels and then told its ratio, so that painting goes on
    // in logical units. At a ratio of 2, content of 1300 x 2000 needs a pixmap of 2600 x 4000.
    shot.setDevicePixelRatio(content->devicePixelRatioF());
    shot.fill(AppColors::background);
    // DrawWindowBackground is left out of the flags, so the content's own window background is not
    // painted over the colour filled in above.
    content->render(&shot, {}, {}, QWidget::DrawChildren);
    return shot.save(path);
}

void click(QWidget *root, const QString &key)
{
    // Buttons are found by object name. If none matches, nothing is clicked and the next picture
    // shows the page unchanged.
    if (auto *button = root->findChild<QAbstractButton *>(key))
        button->click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"catalog_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    testsupport::FakeAcademyServer server;
    // The store is replaced before the address override, so that anything the override saves goes
    // to this one.
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::awaitBlocked(ApiConstants::setRuntimeOverride(server.baseUrl()));
    NetworkImageLoader::shared().setDiskCacheDirectory(QString());
    // The body is kept because the same route is set up again later, once with a delay and once
    // without.
    const Json courses = catalogue(server);
    server.on("GET", "/api/courses").reply(200, courses);
    Json enrolled = Json::array();
    // Ids are strings here but numbers in the catalogue, so the badges appear only if the client
    // matches the two forms. Course 2 is partly done and course 4 is enrolled but not started.
    enrolled.push_back(Json{{"id", "2"}, {"progress_percent", 35}});
    enrolled.push_back(Json{{"id", "4"}, {"progress_percent", 0}});
    server.on("GET", "/api/student/enrolled").reply(200, Json{{"data", enrolled}});

    Json studentJson = Json::object();
    studentJson["id"] = "7";
    studentJson["name"] = "Amira Nasser";
    studentJson["student_number"] = "#VQ-2041";
    studentJson["role"] = "student";
    // The same object supplies the session token and the page context below, so the two cannot
    // disagree about who is signed in.
    const auto student = std::make_shared<const UserModel>(UserModel::fromJson(studentJson).copyWith(u"t-7"_s));

    QStringList written;
    int expected = 0;
    const auto shoot = [&](CourseCatalogView *page, const QString &name) {
        // Counted before the attempt, so a failed save leaves the written list shorter than
        // expected and the program exits with 1.
        ++expected;
        const QString path = out + u'/' + name + u".png"_s;
        if (save(page, path))
            written << path;
    };
    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        // Theme and language are set before the pages of this round are built, so each page starts
        // out in the right one.
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        testsupport::settle(40);

        // The guest catalogue at the four column counts.
        for (const auto &[width, columns] : {std::pair{1720, 4}, {1300, 3}, {900, 2}, {560, 1}}) {
            CourseCatalogView page(PageContext{}, false);
            page.resize(width, 1000);
            page.show();
            testsupport::waitFor([&page] { return !page.state().isLoading; }, 10000);
            shoot(&page, u"catalog_%1col_%2"_s.arg(columns).arg(lang));
            // These three pictures come from one page in sequence: the filter clicks start from
            // page 2, and the search is then applied to the filtered page. No sample text contains
            // "zzz".
            if (columns == 2) {
                click(&page, u"catalog_page_btn_2"_s);
                shoot(&page, u"catalog_page2_%1"_s.arg(lang));
                click(&page, u"catalog_type_chip_masterclass"_s);
                click(&page, u"catalog_category_chip_4"_s);
                shoot(&page, u"catalog_filtered_%1"_s.arg(lang));
                PageContext searching;
                searching.search = u"zzz"_s;
                page.setContext(searching);
                shoot(&page, u"catalog_empty_%1"_s.arg(lang));
            }
        }

        // Loading: the answer is held back.
        {
            // The delay must outlast everything save() may wait, which is 80 + 5000 + 40, or the
            // courses could arrive before the picture is taken.
            server.on("GET", "/api/courses").reply(200, courses).delay(60000);
            CourseCatalogView page(PageContext{}, false);
            page.resize(1300, 900);
            page.show();
            shoot(&page, u"catalog_loading_%1"_s.arg(lang));
            // Puts the prompt answer back. The student pages below and the next language use this
            // route too and would otherwise run into their 10000 limit.
            server.on("GET", "/api/courses").reply(200, courses);
        }

        // A signed-in student: enrolment badges and progress, then My Courses.
        ApiService::setSessionToken(student->token());
        {
            PageContext context;
            context.user = student;
            CourseCatalogView page(context, false);
            page.resize(1300, 1000);
            page.show();
            testsupport::waitFor([&page] { return !page.state().isLoading; }, 10000);
            shoot(&page, u"catalog_student_%1"_s.arg(lang));
            CourseCatalogView mine(context, true);
            mine.resize(900, 900);
            mine.show();
            testsupport::waitFor([&mine] { return !mine.state().isLoading; }, 10000);
            shoot(&mine, u"my_courses_student_%1"_s.arg(lang));
        }
        // Signs out again, or the guest pages of the next language would run with the student's
        // token.
        ApiService::setSessionToken(std::nullopt);
    }
    for (const QString &path : written)
        console << path << "\n";
    // A full run writes 10 pictures per language, 20 in all. The exit code tells only whether each
    // file was saved, not whether it looks right.
    return written.size() == expected ? 0 : 1;
}
