// Renders the auditor's workspace in English and in Arabic to PNG files: the queue of each status
// chip, loading, the failure banner (also after cards were shown), an empty queue, both decision
// dialogs (the decline dialog with its feedback error), the narrow page (560 wide), and the course
// inspector: clean, warning and blocked files with an archive's listing, a course without
// sections, and its loading ring.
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

// Builds one course entry of the auditor's queue. `reviewer` and `notes` must point to a string,
// empty if there is none: `*reviewer` reads the first character, so a null pointer would crash. An
// empty reviewer also leaves the role and the review date empty, while "Huda Mansour" gives the
// role "auditor" and a fixed date. `price` is a Json so that whole and fractional numbers both
// pass through unchanged.
Json course(int id, const char *title, const char *status, const char *reviewer = "", const char *notes = "",
    Json price = 49.0)
{
    return Json{{"id", id}, {"title", title}, {"status", status}, {"instructor_name", "Omar Khalil"},
        {"instructor_email", "omar@orvana.test"}, {"category_name", "Artificial Intelligence"}, {"lessons_count", 12},
        {"resources_count", 4}, {"price", price}, {"reviewed_by_name", reviewer},
        {"reviewed_by_role", *reviewer ? "auditor" : ""}, {"reviewed_at_formatted", *reviewer ? "Dec 17, 2026 16:40" : ""},
        {"review_notes", notes}};
}

// Answers as the queue endpoint does for one status chip, by filtering five fixed courses.
// "pending_review" gives courses 6 and 11, "draft" gives only 8, "all" gives all five, and a
// status that no course has gives an empty list.
Json queueOf(const char *status)
{
    Json courses = Json::array();
    // A std::string, so that the comparisons below go by text and not by pointer.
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
    // The counts describe the whole set whatever the filter, so the chips' figures stay the same
    // from picture to picture. They are written by hand: adding or changing a course above means
    // updating them too (2 + 1 + 1 + 1 = 5).
    return Json{{"success", true}, {"courses", courses},
        {"counts", {{"pending_review", 2}, {"published", 1}, {"rejected", 1}, {"draft", 1}, {"total", 5}}}};
}

// Builds the inspector's answer in two shapes. With sections it carries three files, one for each
// verdict, and two sections of lessons; without them it keeps only the clean file and has no
// "sections" key at all, rather than an empty array.
Json inspectorDetail(bool withSections)
{
    // Thirteen entries for the archive's listing. tools/flash.sh has to stay among them, because
    // the warning's finding below names it.
    Json archive = Json::array();
    for (const char *name : {"firmware/main.c", "firmware/motor.c", "firmware/motor.h", "firmware/sensor.c",
             "firmware/sensor.h", "firmware/pid.c", "firmware/pid.h", "firmware/Makefile", "tools/flash.sh",
             "tools/calibrate.py", "docs/README.md", "docs/pinout.txt", "LICENSE"})
        archive.push_back(Json{{"name", name}});
    Json resources = Json::array({
        Json{{"id", 5}, {"title", "Wiring diagram notes"}, {"file_size", "40 B"},
            {"security", Json{{"verdict", "clean"}, {"detected_mime", "text/plain"},
                             {"sha256", "5b0f8e2c4d6a8b0c1e3f5a7b9c1d3e5f7a9b1c3d5e7f9a1b3c5d7e9f1a3b5c7d"}}}},
        Json{{"id", 7}, {"title", "Kit firmware bundle"}, {"file_size", "82 B"},
            {"security", Json{{"verdict", "warning"}, {"detected_mime", "application/zip"},
                             {"sha256", "0e4f9a1c3b5d7e9f1a3c5e7a9b1d3f5a7c9e1b3d5f7a9c1e3b5d7f9a1c3e5b7d"},
                             {"findings", Json::array({"The archive holds a shell script that runs with administrator rights (tools/flash.sh)."})},
                             {"archive_entries", archive}}}},
        Json{{"id", 8}, {"title", "USB driver setup"}, {"file_size", "38 B"},
            {"security", Json{{"verdict", "blocked"}, {"detected_mime", "application/x-msdownload"},
                             {"sha256", "c3d5e7f9a1b3c5d7e9f1a3b5c7d9e1f3a5b7c9d1e3f5a7b9c1d3e5f7a9b1c3d5"},
                             {"findings", Json::array({"Unsigned Windows executable.", "Writes to the system's startup folder."})}}}}});
    // This local hides the function course() for the rest of the method.
    Json course{{"id", 6}, {"title", "DIY Robotics with Microcontrollers"}, {"instructor_name", "Omar Khalil"},
        {"instructor_email", "omar@orvana.test"}, {"category_name", "Robotics"}, {"price", 39.0},
        {"security_summary", Json{{"blocked_count", 1}, {"warning_count", 1}}}, {"resources", resources}};
    if (!withSections)
        course["resources"] = Json::array({resources[0]}); // the empty curriculum's text in view
    // The three lessons differ in their processing status: 6001 has none, 6002 is "processing" and
    // 6003 is "FAILED" in capitals, so the curriculum is drawn with each of these values.
    if (withSections) {
        course["sections"] = Json::array({Json{{"title", "Parts"},
                                              {"lessons", Json::array({Json{{"id", 6001}, {"title", "Choosing the motors"}},
                                                              Json{{"id", 6002}, {"title", "Sensors and wiring"},
                                                                  {"processing_status", "processing"}}})}},
            Json{{"title", "Control loop"}, {"lessons", Json::array({Json{{"id", 6003}, {"title", "Tuning the PID"},
                                                              {"processing_status", "FAILED"}}})}}});
    }
    return Json{{"success", true}, {"course", course}};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("auditor_screens");
    // Creates missing parent folders as well. The result isn't checked here: if the folder can't
    // be made, the pictures fail to save and the count at the end turns the exit code to 1.
    QDir().mkpath(out);
    QTextStream console(stdout);
    // Missing fonts are only reported; the pictures are still rendered.
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    // The in-memory store is installed before the override is set, so anything saved through it
    // from here on stays within this run.
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    PageContext context = academy.context();
    // The pages below are all built from this context, so the user has to be set before the first
    // of them.
    context.user = academy.signedInAs(QStringLiteral("auditor"));
    server.on("GET", "/api/auditor/courses").handle([](const RecordedRequest &request) {
        const QString status = request.query.queryItemValue(QStringLiteral("status"));
        // The temporary string behind c_str() lives until the end of this full expression, and
        // queueOf copies the text, so no pointer outlives it.
        return FakeReply::json(200, queueOf(status.toStdString().c_str()));
    });

    QStringList written;
    // Grabs a widget into a PNG in the output folder. Only files that were really saved enter
    // `written`, which decides the exit code.
    const auto save = [&](QWidget *widget, const QString &name) {
        // Gives layouts, paints and timers time to finish, so that the grab doesn't catch a
        // half-laid-out widget.
        settle(200);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };
    // Waits until the page is no longer loading its queue, with a limit of 5000 ms. The outcome is
    // dropped, so after a timeout the run goes on and the picture shows whatever is there. Call it
    // once show() or a click has started a load.
    const auto loaded = [](AuditorWorkspaceView &page) {
        waitFor([&] { return !page.state().isLoadingCourses(); }, 5000);
    };

    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        // Theme and language are set before a page is made, so each page is built in its final
        // language and direction.
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        {
            AuditorWorkspaceView page(context);
            page.resize(1180, 900);
            page.show();
            loaded(page);
            // "all" has to come last: the dialogs below use the buttons of course 8, a draft,
            // which queueOf returns only for "draft" and "all".
            for (const char *chip : {"pending_review", "rejected", "published", "draft", "all"}) {
                page.findChild<QAbstractButton *>(QStringLiteral("auditor_filter_") + QLatin1String(chip))->click();
                loaded(page);
                save(&page, QStringLiteral("auditor_queue_%1_%2.png").arg(QLatin1String(chip), lang));
            }
            // The decisions' dialogs.
            page.findChild<QAbstractButton *>(QStringLiteral("auditor_approve_course_8"))->click();
            settle(100);
            // The dialog is looked up after click() has returned, which relies on the page opening
            // it without blocking in exec(). If none is open, the picture is skipped and the final
            // count falls short.
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                save(dialog, QStringLiteral("auditor_approve_dialog_%1.png").arg(lang));
                // Closes the dialog without a decision, so that it no longer blocks the page when
                // the next one is opened.
                dialog->reject();
            }
            settle(100);
            page.findChild<QAbstractButton *>(QStringLiteral("auditor_decline_course_8"))->click();
            settle(100);
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                // Confirming this four-letter note is meant to bring up the feedback error. The
                // dialog must stay open after the click, since it is grabbed and rejected
                // afterwards.
                dialog->findChild<QPlainTextEdit *>(QStringLiteral("auditor_decline_notes_field"))->setPlainText(QStringLiteral("abcd"));
                dialog->findChild<QAbstractButton *>(QStringLiteral("auditor_confirm_decline_btn"))->click();
                save(dialog, QStringLiteral("auditor_decline_dialog_error_%1.png").arg(lang));
                dialog->reject();
            }
            settle(100);
            // The course inspector: with its curriculum, then without sections; then its ring.
            for (const bool sections : {true, false}) {
                // Set before the click that requests the detail, so each pass gets its own shape.
                server.on("GET", "/api/auditor/courses/8").reply(200, inspectorDetail(sections));
                page.findChild<QAbstractButton *>(QStringLiteral("auditor_inspect_course_8"))->click();
                // Checking for just any modal dialog wouldn't do: the loading ring is a modal
                // QDialog too, so the wait goes by the inspector's object name.
                waitFor([] { return qobject_cast<QDialog *>(QApplication::activeModalWidget()) &&
                                 QApplication::activeModalWidget()->objectName() == QLatin1String("auditor_course_inspector_dialog"); },
                    5000);
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    save(dialog, QStringLiteral("auditor_inspector_%1_%2.png").arg(sections ? QStringLiteral("full") : QStringLiteral("no_sections"), lang));
                    dialog->reject();
                }
                settle(100);
            }
            // The detail request now gets no answer, which keeps the ring on screen long enough to
            // be grabbed.
            server.on("GET", "/api/auditor/courses/8").stall();
            page.findChild<QAbstractButton *>(QStringLiteral("auditor_inspect_course_8"))->click();
            settle(100);
            if (auto *ring = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                save(ring, QStringLiteral("auditor_inspector_loading_%1.png").arg(lang));
                ring->close();
                // close() alone only hides a dialog that isn't set to delete itself, so the ring
                // is deleted here, before the page is used again.
                delete ring;
            }
            settle(100);
            page.resize(560, 900);
            page.findChild<QAbstractButton *>(QStringLiteral("auditor_filter_pending_review"))->click();
            loaded(page);
            save(&page, QStringLiteral("auditor_queue_narrow_%1.png").arg(lang));
        }
        {
            // The queue request stays unanswered, so this block doesn't call loaded(): it would
            // only run into its timeout.
            server.on("GET", "/api/auditor/courses").stall();
            AuditorWorkspaceView page(context);
            page.resize(1180, 700);
            page.show();
            save(&page, QStringLiteral("auditor_queue_loading_%1.png").arg(lang));
        }
        {
            // The failing reply is in place before the page is made, so its very first load fails
            // and no cards were ever shown.
            server.on("GET", "/api/auditor/courses").reply(500, Json{{"message", "Failed to load auditor review queue."}});
            AuditorWorkspaceView page(context);
            page.resize(1180, 700);
            page.show();
            loaded(page);
            save(&page, QStringLiteral("auditor_queue_error_%1.png").arg(lang));
        }
        {
            // A failure after the cards were shown: the banner is as tall as its text.
            server.on("GET", "/api/auditor/courses").reply(200, queueOf("all"));
            AuditorWorkspaceView page(context);
            page.resize(1180, 700);
            page.show();
            loaded(page);
            // Switched only after the first load has finished, so the cards are there when the
            // refresh fails.
            server.on("GET", "/api/auditor/courses").reply(500, Json{{"message", "Failed to load auditor review queue."}});
            page.findChild<QAbstractButton *>(QStringLiteral("auditor_refresh_btn"))->click();
            loaded(page);
            save(&page, QStringLiteral("auditor_queue_error_after_cards_%1.png").arg(lang));
        }
        {
            server.on("GET", "/api/auditor/courses").reply(200, Json{{"courses", Json::array()}});
            AuditorWorkspaceView page(context);
            page.resize(1180, 700);
            page.show();
            loaded(page);
            save(&page, QStringLiteral("auditor_queue_empty_%1.png").arg(lang));
        }
        // Puts the filtering handler back for the next language. Without it the Arabic round would
        // start with the empty reply of the block above, and its chips would show no courses.
        server.on("GET", "/api/auditor/courses").handle([](const RecordedRequest &request) {
            const QString status = request.query.queryItemValue(QStringLiteral("status"));
            return FakeReply::json(200, queueOf(status.toStdString().c_str()));
        });
    }
    for (const QString &path : written)
        console << path << "\n";
    // Each language gives 15 pictures: 5 chips, 2 decision dialogs, 2 inspectors, the ring, the
    // narrow page, and the loading, error, error-after-cards and empty queues. Two languages make
    // 30, so adding or removing a picture means changing this number.
    return written.size() == 30 ? 0 : 1;
}
