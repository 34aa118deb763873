// Renders the lecture forum and instructor chat page (forum with answers, chat with a message
// that was not sent, a narrow window) and the course resources page (a saved resource, one
// downloading, a locked one; wide and narrow) in English and in Arabic to PNG files, and times
// the safe form of server file names over a batch of hostile names.
// Usage: bench_student_workspace_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/file_revealer.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/utils/asset_download_target.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/assets/project_assets_view.h"
#include "presentation/views/mentor/mentor_chat_view.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

using namespace testsupport;

namespace {

// findChild searches all descendants and needs both the object name and the type T to match. It
// returns null when nothing fits, so a caller that uses the result at once relies on that name
// being on the page.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

Json course(const QString &id, const char *en, const char *ar)
{
    Json json = AcademyScenario::courseJson(id);
    json["titleEn"] = en;
    json["titleAr"] = ar;
    json["instructorEn"] = "Dana Youssef";
    json["instructorAr"] = "دانة يوسف";
    return json;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("student_workspace_screens");
    // mkpath also creates missing parent folders and accepts an existing one. Saving a picture
    // does not create folders, so this comes first.
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    QTemporaryDir profile;
    // On Windows the home folder comes from USERPROFILE, so paths built from it now lie in the
    // temporary folder, which is removed with its contents when main returns. It is set before a
    // page exists.
    qputenv("USERPROFILE", profile.path().toLocal8Bit());
    // The empty launcher drops the command it gets, so showing a saved file starts no other
    // program during the run.
    FileRevealer::setLauncher([](const FileRevealer::Command &) {});

    FakeAcademyServer server;
    // The memory store goes in before the override, so a value written through it stays in this
    // process. The base URL must point at the local server before sign-in and before a page sends
    // requests.
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    const auto student = academy.signedInAs(QStringLiteral("student"));

    const auto serveQuestions = [&server](const Json &answer) {
        server.on("GET", "/api/courses/4/questions").reply(200, answer);
    };
    // The first question carries an answer flagged as the instructor's. The second leaves out the
    // answers and timestamp_seconds keys, so the page also has to cope without them.
    const Json questions{{"questions",
        Json::array(
            {Json{{"id", 1}, {"title", "Smoke looks blocky at frame 40"},
                 {"body", "My smoke is blocky at frame 40. Should I lower the voxel size or raise the substeps?"},
                 {"user", {{"name", "Layla Nasser"}}}, {"created_at", "9 days ago"}, {"timestamp_seconds", 8},
                 {"upvotes", 3},
                 {"answers",
                     Json::array({Json{{"body", "Yes: halve the division size and raise the substeps to 2."},
                         {"user", {{"name", "Dana Youssef"}}}, {"is_instructor_answer", true}}})}},
                Json{{"id", 2}, {"title", "Which renderer?"},
                    {"body", "Is the fire in the demo rendered in Karma or Mantra?"},
                    {"user", {{"name", "Karim Saleh"}}}, {"created_at", "3 days ago"}, {"upvotes", 1}}})}};
    serveQuestions(questions);
    server.on("GET", "/api/courses/4/creator-chat")
        .reply(200,
            Json{{"instructor", {{"name", "Dana Youssef"}, {"bio", "VFX supervisor"}}},
                {"messages",
                    Json::array({Json{{"sender_name", "Layla Nasser"},
                                     {"message", "Hi Dana, will there be a lesson on caching to disk?"},
                                     {"time", "2026-12-07 10:02"}, {"is_me", true}},
                        Json{{"sender_name", "Dana Youssef"},
                            {"message", "Yes! It comes with the next update of the course."},
                            {"time", "2026-12-08 09:15"}, {"is_from_instructor", true}}})}});
    // The refusal puts the message typed below into the unsent list, which the chat picture waits
    // for.
    server.on("POST", "/api/courses/4/creator-chat").reply(503, Json{{"message", "The chat is resting for a moment."}});
    // Each resource drives one state: 4 is allowed and gets a reply, 5 is allowed but its reply
    // stalls, so it is still downloading in the pictures, and 6 has can_download false.
    server.on("GET", "/api/courses/4/resources")
        .reply(200,
            Json{{"resources",
                Json::array({Json{{"id", 4}, {"title", "Shot breakdown"},
                                 {"description", "Frame ranges, caches and render layers of the demo shot."},
                                 {"file_name", "shot_breakdown.txt"}, {"file_type", "Text"}, {"file_size", "92 B"},
                                 {"can_download", true}},
                    Json{{"id", 5}, {"title", "Pyro starter scene"},
                        {"description", "The fire and smoke setup of lesson two."}, {"file_name", "pyro_starter.hip"},
                        {"file_type", "Houdini Scene"}, {"file_size", "3.4 MB"}, {"can_download", true},
                        {"is_free_sample", true}},
                    Json{{"id", 6}, {"title", "Final render pack"},
                        {"description", "The finished frames and the comp script."}, {"file_name", "final_pack.zip"},
                        {"file_type", "ZIP Archive"}, {"file_size", "120 MB"}, {"can_download", false}}})}});
    server.on("GET", "/api/courses/4/resources/4/download").reply(200, QByteArray("frames 1-120"), "text/plain");
    server.on("GET", "/api/courses/4/resources/5/download").stall();

    PageContext context = academy.context();
    context.user = student;
    // The replies above are registered for course 4, so the pages must show that course for the
    // pictures to hold this data.
    context.courses = std::make_shared<const CourseList>(
        CourseList{CourseModel::fromJson(
                       course(QStringLiteral("4"), "Houdini Dynamics & Simulation", "ديناميكيات هوديني والمحاكاة")),
            CourseModel::fromJson(course(QStringLiteral("5"), "Leading Technical Teams", "قيادة الفرق التقنية")),
            CourseModel::fromJson(
                course(QStringLiteral("7"), "Cinematic Lighting in 3D", "الإضاءة السينمائية ثلاثية الأبعاد"))});

    QStringList written;
    // Settling first gives pending layout and reply events time to run, so the grab shows what the
    // last click or resize led to. A path is noted only when the file was written. For out "shots"
    // and name "mentor_forum_en.png" the path is shots/mentor_forum_en.png.
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(120);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };

    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        {
            MentorChatView page(context);
            page.resize(1180, 860);
            page.show();
            waitFor([&] { return !page.state().isLoading(); }, 5000);
            save(&page, QStringLiteral("mentor_forum_%1.png").arg(lang));
            key<KeyedTabBar>(&page, QStringLiteral("mentor_tab_bar"))->tab(1)->click();
            key<QLineEdit>(&page, QStringLiteral("mentor_chat_input"))
                ->setText(QStringLiteral("Is the cache format VDB?"));
            // setText does not emit returnPressed, so the signal is raised by name through the
            // meta-object, which sends the message as the Enter key would.
            QMetaObject::invokeMethod(key<QLineEdit>(&page, QStringLiteral("mentor_chat_input")), "returnPressed");
            waitFor([&] { return !page.state().unsent.empty(); }, 5000);
            save(&page, QStringLiteral("mentor_chat_unsent_%1.png").arg(lang));
            page.resize(560, 900);
            save(&page, QStringLiteral("mentor_chat_narrow_%1.png").arg(lang));
            key<KeyedTabBar>(&page, QStringLiteral("mentor_tab_bar"))->tab(0)->click();
            save(&page, QStringLiteral("mentor_forum_narrow_%1.png").arg(lang));
            // A reload that has not answered yet: the header keeps the stored count.
            page.resize(1180, 860);
            // From here the questions route gives no answer. Refresh is pressed on the chat tab
            // and the forum is opened again; nothing waits for the load, as it cannot finish.
            server.on("GET", "/api/courses/4/questions").stall();
            key<KeyedTabBar>(&page, QStringLiteral("mentor_tab_bar"))->tab(1)->click();
            key<QAbstractButton>(&page, QStringLiteral("mentor_chat_refresh_btn"))->click();
            key<KeyedTabBar>(&page, QStringLiteral("mentor_tab_bar"))->tab(0)->click();
            save(&page, QStringLiteral("mentor_forum_reloading_%1.png").arg(lang));
            // Puts the answering route back for the next language pass, whose new page would
            // otherwise wait for questions that never come.
            serveQuestions(questions);
        }
        {
            ProjectAssetsView page(context);
            page.resize(1180, 860);
            page.show();
            waitFor([&] { return page.state().assets.isReady(); }, 5000);
            if (lang == QLatin1String("en")) {
                key<QPushButton>(&page, QStringLiteral("assets_download_btn_4"))->click();
                waitFor([&] { return page.state().savedPaths.contains(QStringLiteral("4")); }, 5000);
            }
            // The click is skipped when no button has this name. The wait below holds the pictures
            // back for the entry "4" in savedPaths, which is keyed by the resource id as text.
            if (auto *button = key<QPushButton>(&page, QStringLiteral("assets_download_btn_4")))
                button->click();
            waitFor([&] { return page.state().savedPaths.contains(QStringLiteral("4")); }, 5000);
            key<QPushButton>(&page, QStringLiteral("assets_download_btn_5"))->click();
            save(&page, QStringLiteral("assets_wide_%1.png").arg(lang));
            page.resize(560, 1000);
            save(&page, QStringLiteral("assets_narrow_%1.png").arg(lang));
        }
    }

    // The safe form of file names: a batch of long, hostile names.
    QStringList names;
    // For i = 0 the name is "../con<0>|", 200 Arabic letters and ".tar.gz. ", 219 characters in
    // all; for i = 1999 it has 249 letters and 271 characters. Each letter takes two bytes in
    // UTF-8, so a limit in bytes is reached sooner than one in characters.
    for (int i = 0; i < 2000; ++i)
        names << QStringLiteral("../con<%1>|%2.tar.gz. ").arg(i).arg(QString(200 + i % 50, QChar(0x0645)));
    QElapsedTimer timer;
    timer.start();
    // Summing the lengths uses the result of each call, so the calls cannot be dropped as unused.
    // Building the names is not timed, as the clock starts after it.
    qsizetype total = 0;
    for (const QString &name : names)
        total += AssetDownloadTarget::safeFileName(name, QStringLiteral("1")).size();
    console << "safe names: " << names.size() << " in " << double(timer.nsecsElapsed()) / 1e6 << " ms (" << total
            << " characters)\n";

    for (const QString &path : written)
        console << path << "\n";
    return written.size() == 12 ? 0 : 1;
}
