// Renders the auditor's workspace in English and in Arabic to PNG files: the queue of each status
// chip, loading, the failure banner, an empty queue, both decision dialogs (the decline dialog
// with its feedback error) and the narrow page (560 wide).
// Usage: bench_auditor_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/auditor/auditor_workspace_view.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextStream>

using namespace testsupport;

namespace {

Json course(int id, const char *title, const char *status, const char *reviewer = "", const char *notes = "",
    Json price = 49.0)
{
    return Json{{"id", id}, {"title", title}, {"status", status}, {"instructor_name", "Omar Khalil"},
        {"instructor_email", "omar@orvana.test"}, {"category_name", "Artificial Intelligence"}, {"lessons_count", 12},
        {"resources_count", 4}, {"price", price}, {"reviewed_by_name", reviewer},
        {"reviewed_by_role", *reviewer ? "auditor" : ""}, {"reviewed_at_formatted", *reviewer ? "Dec 17, 2026 16:40" : ""},
        {"review_notes", notes}};
}

Json queueOf(const char *status)
{
    Json courses = Json::array();
    const std::string filter = status;
    const auto add = [&](const Json &entry) {
        if (filter == "all" || entry["status"] == filter)
            courses.push_back(entry);
    };
    add(course(6, "DIY Robotics with Microcontrollers", "pending_review"));
    add(course(11, "بناء وكلاء الذكاء الاصطناعي", "pending_review", "", "", 89));
    add(course(7, "Cinematic Lighting in 3D", "rejected", "Huda Mansour", "Lesson 2 audio levels clip at 04:15; missing project files."));
    add(course(1, "Building Autonomous AI Agents", "published", "Huda Mansour", "Audio, video, and curriculum verified."));
    add(course(8, "Procedural Texturing Basics", "draft", "", "", 0));
    return Json{{"success", true}, {"courses", courses},
        {"counts", {{"pending_review", 2}, {"published", 1}, {"rejected", 1}, {"draft", 1}, {"total", 5}}}};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("auditor_screens");
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    PageContext context = academy.context();
    context.user = academy.signedInAs(QStringLiteral("auditor"));
    server.on("GET", "/api/auditor/courses").handle([](const RecordedRequest &request) {
        const QString status = request.query.queryItemValue(QStringLiteral("status"));
        return FakeReply::json(200, queueOf(status.toStdString().c_str()));
    });

    QStringList written;
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(200);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };
    const auto loaded = [](AuditorWorkspaceView &page) {
        waitFor([&] { return !page.state().isLoadingCourses(); }, 5000);
    };

    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        {
            AuditorWorkspaceView page(context);
            page.resize(1180, 900);
            page.show();
            loaded(page);
            for (const char *chip : {"pending_review", "rejected", "published", "draft", "all"}) {
                page.findChild<QAbstractButton *>(QStringLiteral("auditor_filter_") + QLatin1String(chip))->click();
                loaded(page);
                save(&page, QStringLiteral("auditor_queue_%1_%2.png").arg(QLatin1String(chip), lang));
            }
            // The decisions' dialogs.
            page.findChild<QAbstractButton *>(QStringLiteral("auditor_approve_course_8"))->click();
            settle(100);
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                save(dialog, QStringLiteral("auditor_approve_dialog_%1.png").arg(lang));
                dialog->reject();
            }
            settle(100);
            page.findChild<QAbstractButton *>(QStringLiteral("auditor_decline_course_8"))->click();
            settle(100);
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialog->findChild<QPlainTextEdit *>(QStringLiteral("auditor_decline_notes_field"))->setPlainText(QStringLiteral("abcd"));
                dialog->findChild<QAbstractButton *>(QStringLiteral("auditor_confirm_decline_btn"))->click();
                save(dialog, QStringLiteral("auditor_decline_dialog_error_%1.png").arg(lang));
                dialog->reject();
            }
            settle(100);
            page.resize(560, 900);
            page.findChild<QAbstractButton *>(QStringLiteral("auditor_filter_pending_review"))->click();
            loaded(page);
            save(&page, QStringLiteral("auditor_queue_narrow_%1.png").arg(lang));
        }
        {
            server.on("GET", "/api/auditor/courses").stall();
            AuditorWorkspaceView page(context);
            page.resize(1180, 700);
            page.show();
            save(&page, QStringLiteral("auditor_queue_loading_%1.png").arg(lang));
        }
        {
            server.on("GET", "/api/auditor/courses").reply(500, Json{{"message", "Failed to load auditor review queue."}});
            AuditorWorkspaceView page(context);
            page.resize(1180, 700);
            page.show();
            loaded(page);
            save(&page, QStringLiteral("auditor_queue_error_%1.png").arg(lang));
        }
        {
            server.on("GET", "/api/auditor/courses").reply(200, Json{{"courses", Json::array()}});
            AuditorWorkspaceView page(context);
            page.resize(1180, 700);
            page.show();
            loaded(page);
            save(&page, QStringLiteral("auditor_queue_empty_%1.png").arg(lang));
        }
        server.on("GET", "/api/auditor/courses").handle([](const RecordedRequest &request) {
            const QString status = request.query.queryItemValue(QStringLiteral("status"));
            return FakeReply::json(200, queueOf(status.toStdString().c_str()));
        });
    }
    for (const QString &path : written)
        console << path << "\n";
    return written.size() == 22 ? 0 : 1;
}
