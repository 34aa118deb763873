// Renders the lesson player page to PNG files, in English and Arabic: the wide layout with each of
// its four tabs, the narrow layout, full screen with the course workspace sheet, and full screen
// alone. The side panels' data comes from the fake academy server (a chat with the instructor, a
// saved note, one that could not be saved, questions with an answer); the video is a drawn frame
// on the fake video component.
//
// Usage: bench_player_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/views/player/player_course_workspace.h"
#include "presentation/views/player/secure_player_view.h"
#include "support/await_blocked.h"
#include "support/fake_academy_server.h"
#include "support/fake_video_component.h"
#include "support/spin.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTextStream>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

using testsupport::FakeAcademyServer;
using testsupport::FakeVideoComponent;
using testsupport::settle;
using testsupport::waitFor;

// The 1280x720 size equals the one main passes to setReadyValues, so the pushed picture agrees
// with the size the fake component reports.
QImage drawnFrame()
{
    QImage image(1280, 720, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 1280, 720);
    sky.setColorAt(0, QColor(0x1d, 0x3b, 0x5c));
    sky.setColorAt(1, QColor(0x0b, 0x12, 0x1f));
    painter.fillRect(image.rect(), sky);
    painter.setPen(QColor(255, 255, 255, 180));
    painter.setFont(QFont(u"Sans"_s, 48, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, u"Lesson 2 · Layouts"_s);
    return image;
}

// Builds lesson n of the course, counting from 1: the lists are read at n - 1, so n = 2 gives
// "Layouts that adapt" and "12:40". QStringList::value returns an empty string for an index
// outside the list, so an n beyond 5 gives a lesson without titles or duration instead of a crash.
// A new lesson needs an entry in all three lists.
LessonModel lesson(int n, bool completed, bool locked)
{
    LessonModel::Fields fields;
    fields.id = QString::number(n);
    fields.courseId = u"5"_s;
    fields.titleEn = QStringList{u"Welcome and set-up"_s, u"Layouts that adapt"_s, u"Signals in depth"_s,
        u"Painting your own widgets"_s, u"Shipping the app"_s}
                         .value(n - 1);
    fields.titleAr =
        QStringList{u"الترحيب والإعداد"_s, u"تخطيطات متكيفة"_s, u""_s, u"رسم عناصر خاصة بك"_s, u"نشر التطبيق"_s}.value(
            n - 1);
    fields.duration = QStringList{u"04:12"_s, u"12:40"_s, u"18:05"_s, u"22:31"_s, u"09:58"_s}.value(n - 1);
    fields.videoUrl = u"index.m3u8"_s;
    fields.isCompleted = completed;
    fields.isLocked = locked;
    // Lesson 2 alone is marked as saved offline, so the lecture list has one lesson in that state.
    fields.isOfflineSaved = n == 2;
    return LessonModel(std::move(fields));
}

// The id "5" has to agree with the courseId in lesson() and with the /api/courses/5/ paths in
// answerSidePanels; change one and the others must follow. The lessons mix the states: 1 is
// completed, 2 and 3 are open, 4 and 5 are locked.
std::shared_ptr<const CourseModel> course()
{
    CourseModel::Fields fields;
    fields.id = u"5"_s;
    fields.titleEn = u"Desktop Interfaces with Qt Widgets"_s;
    fields.titleAr = u"واجهات سطح المكتب باستخدام Qt Widgets"_s;
    fields.instructorEn = u"Grace Hopper"_s;
    fields.instructorAr = u"غريس هوبر"_s;
    fields.lessons = {lesson(1, true, false), lesson(2, false, false), lesson(3, false, false), lesson(4, false, true),
        lesson(5, false, true)};
    fields.isEnrolled = true;
    fields.hasCertificate = true;
    return std::make_shared<const CourseModel>(std::move(fields));
}

// Registers the replies before any page exists, because the page asks for its panels' data while
// it loads. The same replies serve both languages.
void answerSidePanels(FakeAcademyServer &server)
{
    using Json = nlohmann::ordered_json;
    server.on("POST", "/api/student/progress").reply(200, Json{{"success", true}});
    // The first message is tied to a moment of the video (75 s, labelled 01:15) and the second is
    // marked as the instructor's, so both kinds of message are in the picture.
    server.on("GET", "/api/courses/5/creator-chat")
        .reply(200,
            Json{{"messages",
                Json::array(
                    {Json{{"sender_name", "Ada Lovelace"}, {"message", "Why does the layout jump at 900?"},
                         {"time", "10:02"}, {"video_timestamp_seconds", 75}, {"video_timestamp_label", "01:15"}},
                        Json{{"sender_name", "Grace Hopper"}, {"message", "That is where the side panel appears."},
                            {"time", "10:05"}, {"is_from_instructor", true}}})}});
    server.on("GET", "/api/courses/5/notes")
        .reply(200,
            Json{{"notes",
                Json::array({Json{{"id", 3}, {"time_code", "02:30"}, {"seconds", 150},
                    {"note_text", "Stretch factors decide who grows first."}}})}});
    // The first question has a video time (190 s) and an instructor's answer; the second has
    // neither.
    server.on("GET", "/api/courses/5/questions")
        .reply(200,
            Json{{"questions",
                Json::array({Json{{"id", 11}, {"authorName", "Lin"}, {"timestamp_seconds", 190},
                                 {"title", "Why a grid for the layers?"},
                                 {"body", "A stacked layout shows one at a time."}, {"created_at", "2 hours ago"},
                                 {"upvotes", 5},
                                 {"answers",
                                     Json::array({Json{{"body", "A grid cell can hold several widgets."},
                                         {"is_instructor_answer", true}}})}},
                    Json{{"id", 12}, {"authorName", "Omar"}, {"title", "Can the panel be resized?"},
                        {"body", "It would help on a small screen."}, {"created_at", "yesterday"}, {"upvotes", 1}}})}});
    // Same path as the saved notes above, but for POST: the 503 is what turns the note added in
    // main into a failed one. With a success reply, the wait for Delivery::Failed would not be
    // met.
    server.on("POST", "/api/courses/5/notes").reply(503, Json{{"message", "Busy"}});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"player_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    answerSidePanels(server);
    // Has to finish before the first page is built, so that its requests go to the fake server.
    testsupport::awaitBlocked(ApiConstants::setRuntimeOverride(server.baseUrl()));

    Json user = Json::object();
    user["id"] = 9;
    user["name"] = "Ada Lovelace";
    user["email"] = "ada@example.com";
    user["studentNumber"] = "S-2024-1187";
    user["role"] = "student";
    user["token"] = "tok";
    PageContext context;
    context.user = std::make_shared<const UserModel>(UserModel::fromJson(user));
    context.course = course();
    // Index 1 is lesson 2, an unlocked one, and the same lesson whose title drawnFrame writes on
    // the picture.
    context.lesson = std::make_shared<const LessonModel>(context.course->lessons()[1]);

    QStringList written;
    // Lets the page settle before grabbing it. Only a path that was really saved is recorded,
    // which is what the exit code counts.
    const auto shoot = [&](QWidget &page, const QString &name) {
        settle(400);
        const QString path = out + u"/"_s + name + u".png"_s;
        if (page.grab().save(path))
            written << path;
    };

    for (const QString &language : {u"en"_s, u"ar"_s}) {
        AppLocalizations::setCurrentLanguage(language);
        AppTheme::apply(app, QLocale(language));
        QApplication::setLayoutDirection(language == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
        QApplication::processEvents();

        LearningPlayerViewModel::Options options;
        // The page receives the component through a unique_ptr, so this is only an observer, and
        // QPointer turns null once the component is destroyed. It is declared before the page
        // because the factory holds a reference to it.
        QPointer<FakeVideoComponent> video;
        options.videoFactory = [&video](const VideoSource &source) -> std::unique_ptr<VideoComponent> {
            auto made = std::make_unique<FakeVideoComponent>(source);
            // 760 s is 12:40, the duration lesson() gives to lesson 2.
            made->setReadyValues(760s, QSize(1280, 720));
            video = made.get();
            return made;
        };
        options.workspaceDelay = 10ms;
        SecurePlayerView page(context, options);
        page.resize(1280, 760);
        page.show();
        waitFor(
            [&] {
                // Discussions are checked as well as the loading flag, so that the chat tab is not
                // captured while still empty.
                return page.viewModel()->controller() && !page.viewModel()->isWorkspaceLoading() &&
                    !page.viewModel()->discussions().empty();
            },
            10000);
        if (video) {
            // Set before the note is added, since the note takes the current position: 75 s, or
            // 01:15.
            video->setPosition(75s);
            video->pushFrame(drawnFrame());
        }
        page.viewModel()->addNoteAtCurrentPosition(u"Check the 900 px threshold again."_s);
        waitFor(
            [&] {
                // Looks at the first note in the list, so it relies on the new note standing ahead
                // of the saved one.
                return page.viewModel()->noteDelivery(page.viewModel()->notes().front().id()) ==
                    LearningPlayerViewModel::Delivery::Failed;
            },
            10000);

        // These names only go into the file names; the index selects the tab, so their order must
        // match the workspace's tabs.
        const QStringList tabs{u"lectures"_s, u"chat"_s, u"notes"_s, u"qa"_s};
        for (int tab = 0; tab < tabs.size(); ++tab) {
            page.workspace()->setCurrentTab(tab);
            shoot(page, u"wide_"_s + tabs[tab] + u"_"_s + language);
        }
        page.resize(720, 1000);
        page.workspace()->setCurrentTab(PlayerCourseWorkspace::NotesTab);
        shoot(page, u"narrow_notes_"_s + language);
        // Back to the wide size first, so that full screen does not start from the narrow layout.
        page.resize(1280, 760);
        page.toggleFullscreen();
        shoot(page, u"fullscreen_"_s + language);
        // Comes after the plain full screen picture, because the sheet would otherwise cover part
        // of it.
        page.openCreatorChat();
        shoot(page, u"fullscreen_sheet_"_s + language);
        page.close();
    }
    for (const QString &path : written)
        console << "wrote " << path << "\n";
    // 14 is two languages times seven pictures: four tabs, one narrow, two full screen. Adding or
    // removing a shot means changing this number.
    return written.size() == 14 ? 0 : 1;
}
