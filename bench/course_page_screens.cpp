// Renders the course page in English and in Arabic to PNG files: wide (1280) and narrow (640),
// for a visitor and for an enrolled student, with the curriculum expanded, and the teaser playing
// (a fake video component with a still picture).
// Usage: bench_course_page_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/catalog/course_detail_view.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/fake_video_component.h"
#include "support/spin.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTextStream>

using namespace testsupport;

namespace {

// Builds one lesson of the course JSON with its texts in both languages. The module texts may be
// empty, as for the fifth lesson below, which gives a lesson that belongs to no named module.
Json lesson(const char *id, const char *title, const char *titleAr, const char *module, const char *moduleAr,
    const char *duration, bool preview)
{
    return Json{{"id", id}, {"titleEn", title}, {"titleAr", titleAr}, {"moduleEn", module}, {"moduleAr", moduleAr},
        {"duration", duration}, {"is_preview", preview}};
}

// The picture that the fake video component shows as its frame, drawn here so that no real video
// has to be decoded.
QImage stillPicture()
{
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 640, 360);
    fill.setColorAt(0, QColor(0x12, 0x2a, 0x4a));
    fill.setColorAt(1, QColor(0x4a, 0x12, 0x2a));
    painter.fillRect(image.rect(), fill);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Sans"), 28, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("PROMO"));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("course_page_screens");
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    // open() creates the file and gives it a real path, which becomes the course's promo video.
    // The file is empty and is removed when this object goes at the end of main, after the last
    // page.
    QTemporaryFile promo;
    promo.open();

    Json course = AcademyScenario::courseJson(QStringLiteral("42"), 0);
    course["titleEn"] = "Cinematic Lighting for Virtual Production";
    course["titleAr"] = "الإضاءة السينمائية للإنتاج الافتراضي";
    // The points are parted by semicolons within one string; the Arabic text below uses the Arabic
    // semicolon instead.
    course["whatYouWillLearnEn"] = "Plan a lighting design for LED volumes; Match practical and virtual light; "
                                   "Grade footage for a consistent look; Deliver masters for streaming";
    course["whatYouWillLearnAr"] = "تخطيط تصميم الإضاءة لاستوديوهات LED؛ مطابقة الإضاءة العملية والافتراضية؛ "
                                   "تلوين اللقطات بمظهر متناسق؛ تسليم النسخ النهائية للبث";
    course["level"] = "advanced";
    course["students_count"] = 1280;
    course["promo_video_url"] = promo.fileName().toStdString();
    course["lessons"] = Json::array({
        lesson("1", "Reading the light", "قراءة الضوء", "Foundations", "الأساسيات", "12:30", true),
        lesson("2", "Three-point lighting", "الإضاءة ثلاثية النقاط", "Foundations", "الأساسيات", "18:05", false),
        lesson(
            "3", "Practical lights on set", "الإضاءة العملية في الموقع", "On set", "في موقع التصوير", "21:40", false),
        lesson("4", "LED volume calibration", "معايرة جدار LED", "On set", "في موقع التصوير", "16:10", false),
        lesson("5", "Final grade and delivery", "التلوين النهائي والتسليم", "", "", "25:00", false),
    });
    // Kept equal to the number of entries in the list above; change both together.
    course["lessonsCount"] = 5;
    // Made only after all fields are set, from the same JSON that the server gives below, so a
    // guest's page and its fetched course agree.
    const CourseModel model = CourseModel::fromJson(course);
    server.on("GET", "/api/courses/42").reply(200, Json{{"data", course}});
    // At least one resource is needed: every page below waits for a resource count above zero
    // before its picture is taken.
    server.on("GET", "/api/courses/42/resources")
        .reply(200, Json{{"resources", Json::array({Json{{"id", 1}, {"title", "Scene files"}}})}});

    AcademyScenario academy(server);
    const auto student = academy.signedInAs(QStringLiteral("student"));
    // Changed on a copy, so the guest's course keeps its own enrolment state.
    Json enrolledJson = course;
    enrolledJson["isEnrolled"] = true;
    const CourseModel enrolled = CourseModel::fromJson(enrolledJson);

    QStringList written;
    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(60);
        struct Shot {
            const char *name;
            bool student;
            int width;
            int height;
            bool expandAll;
            bool teaser;
        };
        // grab() takes the page at the size set here, without scrolling, so each height has to
        // hold the whole content wanted in the picture; the narrow and the expanded pages get
        // more.
        for (const Shot &shot :
            {Shot{"guest_wide", false, 1280, 1500, false, false}, Shot{"guest_narrow", false, 640, 2300, false, false},
                Shot{"enrolled_wide_expanded", true, 1280, 1700, true, true},
                Shot{"enrolled_narrow_expanded", true, 640, 2700, true, false}}) {
            PageContext context;
            // A null user stands for the visitor.
            context.user = shot.student ? student : nullptr;
            context.course = std::make_shared<const CourseModel>(shot.student ? enrolled : model);
            CourseDetailView::Options options;
            // Filled by the factory when the page makes its video component, and null until then.
            // It is declared before the page, so it outlives the page that writes to it.
            FakeVideoComponent *video = nullptr;
            options.teaser.videoFactory = FakeVideoComponent::factory(FakeVideoComponent::BecomesReady, &video);
            CourseDetailView page(context, options);
            page.resize(shot.width, shot.height);
            page.show();
            // The resources arrive from the server after the page is shown; a picture taken
            // earlier would lack them.
            waitFor([&] { return page.state().resourceCount > 0; }, 5000);
            if (shot.expandAll) {
                if (auto *toggle = page.findChild<QPushButton *>(QStringLiteral("course_detail_toggle_all_btn")))
                    toggle->click();
            }
            if (shot.teaser) {
                page.findChild<QPushButton *>(QStringLiteral("course_detail_promo_play_btn"))->click();
                // The teaser becomes active some time after the click, so the position and the
                // frame are pushed only once it is, or after 5 seconds.
                waitFor([&] { return page.teaser()->isActive(); }, 5000);
                if (video) {
                    // Puts playback 7 seconds in, so the teaser is caught in the middle of playing
                    // and not at its start.
                    video->setPosition(std::chrono::milliseconds(7000));
                    video->pushFrame(stillPicture());
                }
            }
            settle(150);
            const QString path = out + QStringLiteral("/course_page_%1_%2.png").arg(QLatin1String(shot.name), lang);
            if (page.grab().save(path))
                written << path;
        }
    }
    for (const QString &path : written)
        console << "wrote " << path << "\n";
    // Two languages with four shots each make 8 pictures. If one could not be saved the program
    // ends with 1, so this number must follow any change to the shots or languages.
    return written.size() == 8 ? 0 : 1;
}
