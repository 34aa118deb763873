// Renders the instructor's inbox in English and in Arabic to PNG files (the loading spinner, the
// Course Q&A tab with answered and open questions, the Direct Messages tab with a thread, both wide
// and narrow, and the empty states), and times a course of 300 questions: from its answer's arrival
// to the tab shown, and the UI thread's work for one keystroke in a reply field.
// Usage: bench_instructor_inbox_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/studio/instructor_communication_view.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace testsupport;

namespace {

// Searches the whole tree below `root` by object name and type, and gives null when nothing
// matches both. The callers use the result unchecked, so the names here must stay in step with the
// ones the view sets.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// Without `answer` the list of answers stays empty, which makes the question an open one; with it
// the list holds one answer marked as the instructor's. The id matters to the callers: question 4
// is later found again through inst_qa_reply_field_4.
Json question(int id, const char *title, const char *body, const char *author, const char *answer = nullptr)
{
    Json json{{"id", id}, {"title", title}, {"body", body}, {"user", {{"name", author}}}, {"created_at", "2 days ago"},
        {"answers", Json::array()}};
    if (answer)
        json["answers"].push_back(
            Json{{"body", answer}, {"is_instructor_answer", true}, {"user", {{"name", "Omar Khalil"}}}});
    return json;
}

// The flag, not the sender's name, says whether the instructor wrote the message, so the two must
// be kept consistent by hand. The time is fixed, which keeps the pictures alike from run to run.
Json message(const char *sender, const char *text, bool instructor)
{
    return Json{{"sender_name", sender}, {"message", text}, {"time", "10:02"}, {"is_from_instructor", instructor}};
}

// The CPU time of the calling thread, in milliseconds: the machine's load does not stretch it.
double threadCpuMs()
{
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500,000,000 ns give 2500. Only
    // the difference of two readings taken on the same thread has a meaning.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Takes a copy, since sorting reorders it. For an even count it returns the upper of the two
// middle values, so 140 samples give the 71st smallest; an empty list gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("instructor_inbox_screens");
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    // Awaited before any page exists, so that the first request of the first page already goes to
    // the fake academy.
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    AcademyScenario academy(server);
    PageContext context = academy.context();
    // Set once; each page below is built from this same context and so belongs to the same
    // signed-in instructor.
    context.user = academy.signedInAs(QStringLiteral("instructor"));

    // A function because later blocks replace some of these answers: it runs at the start of each
    // language and again after the loading picture. The second course has an empty Arabic title
    // and the third has no title at all, so the chips are also drawn with names missing.
    const auto scriptFull = [&] {
        server.on("GET", "/api/instructor/stats")
            .reply(200, Json{{"data", {{"courses", Json::array({Json{{"id", 1}, {"title", "Building AI Agents"},
                                                                    {"title_ar", "بناء وكلاء الذكاء الاصطناعي"}},
                                                       Json{{"id", 2}, {"title", "Algorithmic Trading"}, {"title_ar", ""}},
                                                       Json{{"id", 3}}})}}}});
        // Question 3 is answered, 4 and 7 are open. Question 7 is in Arabic whatever the app's
        // language, so both text directions appear on one tab.
        server.on("GET", "/api/courses/1/questions")
            .reply(200,
                Json{{"questions",
                    Json::array({question(3, "Agents and chatbots", "How is an agent different from a chatbot?",
                                     "Layla Nasser", "A chatbot answers; an agent plans and calls tools until the task is done."),
                        question(4, "Memory between runs", "Where should an agent keep what it learned in an earlier run?",
                            "Karim Saleh"),
                        question(7, "حدود الأدوات", "كم أداة يمكن أن يستدعيها الوكيل في خطوة واحدة؟", "سارة أحمد")})}});
        // Conversation 3 comes first and is the one whose messages are scripted below.
        // Conversation 4 has a participant without a name, for the view's substitute.
        server.on("GET", "/api/chat/conversations")
            .reply(200, Json{{"data", Json::array({Json{{"id", 3}, {"participant", {{"name", "Karim Saleh"}}},
                                                      {"last_message", "Found it, thank you!"}},
                                          Json{{"id", 2}, {"participant", {{"name", "Layla Nasser"}}},
                                              {"last_message", "مرحباً، هل يمكن استخدام الاستراتيجية على العملات الرقمية؟"}},
                                          Json{{"id", 4}, {"participant", Json::object()},
                                              {"last_message", "Can I get an invoice for my company?"}}})}});
        server.on("GET", "/api/chat/messages/3")
            .reply(200, Json{{"data", Json::array({message("Karim Saleh", "Hi Omar, is there a template for the agent's tool list?", false),
                                          message("Omar Khalil", "Yes, it is in the course resources under \"Starter kit\".", true),
                                          message("Karim Saleh", "Found it, thank you!", false)})}});
    };

    QStringList written;
    // Pauses before the grab, so a caller can save straight after a tab click or a resize. A
    // picture that can't be written is left out of the list printed at the end.
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(150);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };
    // Clicks the tab's button as a user would, rather than setting the page's state. Tab 0 is the
    // Course Q&A and tab 1 the Direct Messages.
    const auto toTab = [](QWidget *page, int tab) {
        key<KeyedTabBar>(page, QStringLiteral("inst_comm_tab_bar"))->tab(tab)->click();
    };

    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);
        scriptFull();
        {
            // The spinner while the statistics are on their way.
            server.on("GET", "/api/instructor/stats").stall();
            // There is no wait for loading to end here: the statistics never arrive, so it could
            // only run out. The pause inside save() is enough for the spinner to be drawn.
            InstructorCommunicationView page(context);
            page.resize(1180, 820);
            page.show();
            save(&page, QStringLiteral("inbox_loading_%1.png").arg(lang));
        }
        // Puts back the statistics answer that the stalled one replaced, before the next page asks
        // for it.
        scriptFull();
        {
            InstructorCommunicationView page(context);
            page.resize(1180, 820);
            page.show();
            waitFor([&] { return !page.state().isLoading(); }, 5000);
            // The reply fields exist only once the questions are in, hence the wait above. The
            // text is put in question 4, an open one, and is not sent.
            key<QLineEdit>(&page, QStringLiteral("inst_qa_reply_field_4"))
                ->setText(lang == QLatin1String("ar") ? QStringLiteral("في مخزن متجهات بين التشغيلات.")
                                                      : QStringLiteral("In a vector store between runs."));
            save(&page, QStringLiteral("inbox_qa_wide_%1.png").arg(lang));
            toTab(&page, 1);
            save(&page, QStringLiteral("inbox_messages_wide_%1.png").arg(lang));
            // The narrow pair is taken in reverse order, so each step changes either the tab or
            // the width, never both.
            page.resize(640, 900);
            save(&page, QStringLiteral("inbox_messages_narrow_%1.png").arg(lang));
            toTab(&page, 0);
            save(&page, QStringLiteral("inbox_qa_narrow_%1.png").arg(lang));
        }
        {
            // Empty states: no course, no conversation; then a course without questions.
            server.on("GET", "/api/instructor/stats").reply(200, Json{{"data", {{"courses", Json::array()}}}});
            // An empty list, not an error: the page has to see a successful answer with nothing in
            // it to show its empty state.
            server.on("GET", "/api/chat/conversations").reply(200, Json{{"data", Json::array()}});
            InstructorCommunicationView page(context);
            page.resize(1180, 640);
            page.show();
            waitFor([&] { return !page.state().isLoading(); }, 5000);
            save(&page, QStringLiteral("inbox_no_courses_%1.png").arg(lang));
            toTab(&page, 1);
            save(&page, QStringLiteral("inbox_no_conversations_%1.png").arg(lang));
        }
        {
            // One course and one conversation exist this time, but the course has no questions and
            // the conversation no messages, so the emptiness sits one level deeper than in the
            // block before.
            server.on("GET", "/api/instructor/stats")
                .reply(200, Json{{"data", {{"courses", Json::array({Json{{"id", 3}, {"title", "Color Grading"}}})}}}});
            server.on("GET", "/api/courses/3/questions").reply(200, Json{{"questions", Json::array()}});
            server.on("GET", "/api/chat/conversations")
                .reply(200, Json{{"data", Json::array({Json{{"id", 9}, {"participant", Json::object()}}})}});
            server.on("GET", "/api/chat/messages/9").reply(200, Json{{"data", Json::array()}});
            InstructorCommunicationView page(context);
            page.resize(1180, 640);
            page.show();
            waitFor([&] { return !page.state().isLoading(); }, 5000);
            save(&page, QStringLiteral("inbox_no_questions_%1.png").arg(lang));
            toTab(&page, 1);
            save(&page, QStringLiteral("inbox_empty_thread_%1.png").arg(lang));
        }
    }
    // The loop ends in Arabic; going back to English makes all the timings below come from one
    // language and one layout direction.
    AppTheme::forLanguage(QStringLiteral("en")).applyTo(app);
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    settle(80);

    // A course of 300 questions. The page is loaded once with a course of 2; a chip then switches to
    // the long course: from the answer's arrival (the last network event) to the tab shown.
    Json many = Json::array();
    // The ids run from 1001 to 1300, clear of the short course's 1 and 2. Every third question is
    // answered, which gives 100 answered and 200 open; the first, 1001, is open and so can take
    // the typing test.
    for (int i = 1; i <= 300; ++i) {
        const std::string title = "Question " + std::to_string(i) + " about the lesson's tool calls";
        many.push_back(question(1000 + i, title.c_str(),
            "Why does the agent call the search tool twice when the first answer already holds the figure I asked for?",
            "Karim Saleh", i % 3 == 0 ? "Because its plan was written before the first answer came back." : nullptr));
    }
    // The short course is listed first, so a new page opens on it and the long one is reached only
    // through its chip.
    server.on("GET", "/api/instructor/stats")
        .reply(200, Json{{"data", {{"courses", Json::array({Json{{"id", 1}, {"title", "Short"}},
                                                   Json{{"id", 5}, {"title", "Long"}}})}}}});
    // The reference: the same switch to a course of 2 questions, in the same rounds.
    Json few = Json::array({question(1, "One", "Body", "Ali"), question(2, "Two", "Body", "Ali")});
    // Started when the fake academy (on this thread) hands its answer over.
    QElapsedTimer answered;
    double answeredCpu = 0.0;
    // The questions are captured by value because the handler is called long after this function
    // returns; the clocks are captured by reference so that the timing code reads the same ones.
    // The reply is built before the clocks start, which keeps the making of the JSON out of the
    // figures. Each request restarts both clocks, so a measurement counts from the latest answer.
    const auto timedAnswer = [&answered, &answeredCpu](Json questions) {
        return [&answered, &answeredCpu, questions](const RecordedRequest &) {
            FakeReply reply = FakeReply::json(200, Json{{"questions", questions}});
            answered.start();
            answeredCpu = threadCpuMs();
            return reply;
        };
    };
    server.on("GET", "/api/courses/1/questions").handle(timedAnswer(few));
    server.on("GET", "/api/courses/5/questions").handle(timedAnswer(many));
    // With no conversations there is no thread to load, so the Direct Messages tab adds no
    // requests to the timed part.
    server.on("GET", "/api/chat/conversations").reply(200, Json{{"data", Json::array()}});

    // One entry per round in each list. The wall time includes waiting and the machine's other
    // load, the CPU time only what this thread did.
    struct Figures {
        std::vector<double> wall;
        std::vector<double> cpu;
    };
    // Taps a course's chip: from the academy's answer (its transfer and reading included) to the
    // tab laid out and painted with its cards.
    const auto switchTo = [&](InstructorCommunicationView &page, const QString &courseId, Figures &into) {
        key<QAbstractButton>(&page, QStringLiteral("inst_qa_course_chip_") + courseId)->click();
        waitFor([&] { return !page.state().isLoading(); }, 5000);
        // Delivers the layout requests still queued, so that the cards have their final places
        // before repaint(), which paints at once instead of queuing an update. Without these two
        // calls the clocks could be read before the tab was drawn.
        QCoreApplication::sendPostedEvents();
        page.repaint();
        // Nanoseconds are divided as a double to keep the fractions: 12,500,000 ns are recorded as
        // 12.5 ms.
        into.wall.push_back(double(answered.nsecsElapsed()) / 1e6);
        into.cpu.push_back(threadCpuMs() - answeredCpu);
    };

    Figures long300;
    Figures short2;
    std::vector<double> keyMs;
    // A new page each round keeps one round's cards from helping the next. Seven is odd, so the
    // median of the rounds is a value really measured.
    for (int round = 0; round < 7; ++round) {
        InstructorCommunicationView page(context);
        page.resize(1180, 820);
        page.show();
        waitFor([&] { return !page.state().isLoading(); }, 5000);
        // Lets the work left over from opening the page finish, so that it is not charged to the
        // switch that follows.
        settle(50);
        switchTo(page, QStringLiteral("5"), long300);

        // Question 1001 is the long course's first. It is typed into while that course is open, so
        // each keystroke is paid for with all 300 questions on the page.
        auto *field = key<QLineEdit>(&page, QStringLiteral("inst_qa_reply_field_1001"));
        field->setFocus();
        // Twenty keystrokes in each of seven rounds give 140 samples. The text grows by a letter
        // each time, and the focus change above stays outside the measurement.
        for (int i = 0; i < 20; ++i) {
            const double before = threadCpuMs();
            // The key event is handled before this call returns; the posted events and the repaint
            // then bring the follow-up work and the drawing of the field into the same sample.
            QTest::keyClick(field, Qt::Key_A);
            QCoreApplication::sendPostedEvents();
            field->repaint();
            keyMs.push_back(threadCpuMs() - before);
        }
        settle(50);
        // Going back to the short course on the same page gives the reference under the same
        // conditions as the long switch.
        switchTo(page, QStringLiteral("1"), short2);
    }
    // The targets are only printed for the reader; nothing compares the figures with them.
    console << "tab shown after the answer (medians of " << long300.wall.size() << " rounds, target 150 ms):\n";
    // The two medians are taken separately, so they may come from different rounds.
    console << "  300 questions: " << median(long300.wall) << " ms, " << median(long300.cpu)
            << " ms of it UI-thread work\n";
    console << "  2 questions (reference): " << median(short2.wall) << " ms, " << median(short2.cpu)
            << " ms of it UI-thread work\n";
    console << "keystroke in a reply field: " << median(keyMs) << " ms of UI work (median of " << keyMs.size()
            << ", target 16)\n";

    for (const QString &path : written)
        console << path << "\n";
    return written.size() == 24 ? 0 : 1;
}
