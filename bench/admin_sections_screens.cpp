// Renders the administration console's policy, system (video profile), curation and certificates
// and inquiries sections in English and in Arabic to PNG files: the policy card at 1 and at 50;
// the system section at 1400 and 700 wide; curation loading, empty, and full with a course being
// deleted, and its confirmation; the certificates and inquiries cards with 45 entries and with one
// card failed.
// Usage: bench_admin_sections_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/widgets/choice_dialog.h"
#include "support/academy_scenario.h"
#include "support/admin_console_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>

using namespace testsupport;
using namespace Qt::StringLiterals;

namespace {

// Grows the page until its scroll area has nothing left to scroll, at most 5000 px high, then
// grabs it as one picture. The width stays as the caller set it and the page keeps its new height.
// With no scroll area inside, the page's own size hint decides the height and the growing loop is
// skipped.
QPixmap wholeSectionPage(AdminCommandCenterView &page)
{
    auto *scroll = page.findChild<QScrollArea *>();
    QWidget *content = scroll ? scroll->widget() : &page;
    const int height = std::max(page.height(), content->sizeHint().height());
    page.resize(page.width(), std::min(height, 5000));
    // The new height has to reach the layout before the scroll bar's maximum is read, or the loop
    // would act on the old range.
    settle(150);
    // Wrapped rows make the content taller than its hint: grow until nothing is left to scroll.
    for (int i = 0; scroll && i < 4 && scroll->verticalScrollBar()->maximum() > 0; ++i) {
        // What is still hidden is added to the height: a 900 px page with 300 px left to scroll
        // becomes 1200 px. Wrapping may shift again after that, hence up to four passes; at the
        // 5000 px cap the page stops growing and the rest stays out of the picture.
        page.resize(page.width(), std::min(page.height() + scroll->verticalScrollBar()->maximum(), 5000));
        settle(150);
    }
    return page.grab();
}

// Ids run from 1 as strings, and titles and program types repeat after six and four entries. The
// deletion pictures need course 2, so they need a count of at least 2.
Json showcaseCourses(int count)
{
    static const char *titles[] = {"Houdini FX: Destruction Pipelines", "Nuke Compositing for Feature Film",
        "Unreal Engine Virtual Production", "Blender Hard-Surface Modelling", "DaVinci Resolve Colour Science",
        "Substance Painter Texturing"};
    static const char *types[] = {"masterclass", "course", "bootcamp", "workshop"};
    Json data = Json::array();
    for (int i = 0; i < count; ++i) {
        // The remainders mix the cases in one list: of six courses, 1 is both recommended and
        // trending, 2 and 6 are neither, and 3 and 6 have an empty Arabic title.
        data.push_back(Json{{"id", std::to_string(i + 1)}, {"titleEn", titles[i % 6]},
            {"titleAr", i % 3 == 2 ? "" : "دورة احترافية في المؤثرات البصرية"}, {"category", {{"name", "3D & VFX"}}},
            {"instructor", {{"name", "Lina Haddad"}}}, {"is_recommended", i % 2 == 0}, {"is_trending", i % 3 == 0},
            {"program_type", types[i % 4]}, {"bannerUrl", ""}});
    }
    return Json{{"data", data}};
}

// Gaps fall at different intervals: the student is null at indexes 3, 7, 11, the score at 0, 5,
// 10, and the certificate is not public at 5, 11, 17. Index 15 lacks both student and score. Three
// entries show only the missing score.
Json manyCertificates(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"student_name", i % 4 == 3 ? Json() : Json("Layla Nasser")},
            {"course_title", "Nuke Compositing for Feature Film"},
            {"certificate_code", "VQ-CERT-" + std::to_string(1000 + i)},
            {"score_percentage", i % 5 == 0 ? Json() : Json(80 + i % 20)}, {"issue_date", "2026-04-02"},
            {"is_public", i % 6 != 5}});
    return Json{{"certificates", list}};
}

// The five statuses repeat, so 45 entries hold nine of each, one of them spelled with a capital
// letter. The long message gives the card text that has to wrap or be cut.
Json manyInquiries(int count)
{
    static const char *statuses[] = {"new", "read", "replied", "Resolved", "in_progress"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"name", "Karim Saleh"}, {"email", "karim@studio.test"}, {"status", statuses[i % 5]},
            {"message", "We would like group licences for a team of twelve artists, with invoices in our "
                        "company's name and a start date next month. Could you send the terms?"}});
    return Json{{"inquiries", list}};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"admin_sections_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    // Awaited before any page is opened, so that the pages send their reads to the fake server.
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    academy.signedInAs(u"admin"_s);
    academy.catalogue(3);
    AdminConsoleScenario reads(server);

    QStringList written;
    // A path is noted only once its PNG was written, so the closing list and the exit status
    // reflect real files. The page comes out taller than it went in.
    const auto save = [&](AdminCommandCenterView &page, const QString &name) {
        const QString path = out + QLatin1Char('/') + name;
        if (wholeSectionPage(page).save(path))
            written << path;
    };
    // The tab picks the section: 2 policy, 3 system, 4 curation, 5 certificates and inquiries. The
    // caller owns the page, which closes at the end of its block, before the next answers are set.
    // The wait gives up after five seconds and hands the page over as it stands.
    const auto open = [&](int tab, int width, bool waitForEnd = true) {
        PageContext context = academy.context();
        context.tab = tab;
        auto page = std::make_unique<AdminCommandCenterView>(context);
        page->resize(width, 900);
        page->show();
        if (waitForEnd)
            waitFor([&] { return !page->state().isRefreshing(); }, 5000);
        settle(150);
        return page;
    };

    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        // Repeated for each language, because the previous pass ends with the inquiries read
        // refused and only three certificates.
        reads.answersEverything();

        // The policy card at its two bounds.
        for (const auto &[rule, name] : {std::pair{"1", "1"}, std::pair{"75", "50"}}) {
            // The second pair sends 75 but names its picture 50: the upper bound is reached with a
            // rule beyond it.
            reads.answers(ConsoleRead::settings, Json{{"settings", {{"min_exam_questions", rule}}}});
            auto page = open(2, 1200);
            save(*page, u"policy_%1_%2.png"_s.arg(QLatin1String(name), lang));
        }
        // The loop leaves 75 as the answer; the narrow picture goes back to the sample settings.
        reads.answers(ConsoleRead::settings, AdminConsoleScenario::sampleAnswer(ConsoleRead::settings));
        {
            auto page = open(2, 560);
            save(*page, u"policy_narrow_%1.png"_s.arg(lang));
        }

        // The system section with the video profile.
        reads.answers(ConsoleRead::videoSettings,
            Json{{"settings", {{"video_bitrate", 2500}, {"video_width", 1920}, {"video_height", 1080}, {"audio_bitrate", 128}}}});
        for (int width : {1400, 700}) {
            auto page = open(3, width);
            save(*page, u"system_video_%1_%2.png"_s.arg(width).arg(lang));
        }

        // Curation: loading, empty, full with a deletion under way, and the confirmation.
        reads.stalls(ConsoleRead::courses);
        {
            // The courses read never completes here, so waiting for the refresh to end would only
            // use up the five seconds.
            auto page = open(4, 1400, false);
            save(*page, u"curation_loading_%1.png"_s.arg(lang));
        }
        reads.answers(ConsoleRead::courses, Json{{"data", Json::array()}});
        {
            auto page = open(4, 1400);
            save(*page, u"curation_empty_%1.png"_s.arg(lang));
        }
        reads.answers(ConsoleRead::courses, showcaseCourses(6));
        // Holding back the reply keeps the deletion under way while the page is photographed.
        server.on("DELETE", u"/api/admin/courses/2"_s).stall();
        for (int width : {1400, 760}) {
            auto page = open(4, width);
            if (auto *remove = page->findChild<QAbstractButton *>(u"admin_delete_course_btn_2"_s))
                remove->click();
            ChoiceDialog *dialog = nullptr;
            waitFor(
                [&] {
                    // The dialog is sought among all widgets of the application, since it need not
                    // be a child of the page; hidden ones are passed over.
                    for (QWidget *widget : QApplication::allWidgets()) {
                        if (auto *d = qobject_cast<ChoiceDialog *>(widget); d && d->isVisible())
                            dialog = d;
                    }
                    return dialog != nullptr;
                },
                3000);
            // One width is enough for the confirmation, whose file name carries no width: a second
            // shot would overwrite the first.
            if (dialog && width == 1400) {
                settle(150);
                const QString path = out + u"/curation_confirm_%1.png"_s.arg(lang);
                if (dialog->grab().save(path))
                    written << path;
            }
            // Confirmed only after the dialog's picture is taken; this click leads to the stalled
            // request.
            if (dialog)
                dialog->confirmButton()->click();
            settle(200);
            save(*page, u"curation_deleting_%1_%2.png"_s.arg(width).arg(lang));
        }

        // Certificates and inquiries: 45 entries each; then the inquiries read failing.
        reads.answers(ConsoleRead::courses, AdminConsoleScenario::sampleAnswer(ConsoleRead::courses));
        reads.answers(ConsoleRead::certificates, manyCertificates(45));
        reads.answers(ConsoleRead::inquiries, manyInquiries(45));
        {
            auto page = open(5, 1200);
            save(*page, u"certs_inquiries_45_%1.png"_s.arg(lang));
        }
        reads.answers(ConsoleRead::certificates, manyCertificates(3));
        // Only the inquiries read is refused, so the failed card appears beside a filled
        // certificates card.
        reads.refuses(ConsoleRead::inquiries, 503, u"Inquiry store unreachable (upstream timeout)."_s);
        {
            auto page = open(5, 700);
            save(*page, u"certs_inquiries_failed_%1.png"_s.arg(lang));
        }
    }
    for (const QString &path : written)
        console << path << "\n";
    // One saved picture is enough for status 0. A full run lists 24 paths, twelve for each
    // language, so a shorter list shows that some were not written.
    return written.isEmpty() ? 1 : 0;
}
