// The pages that show long server lists, each built for a signed-in student against the fake
// academy server on the loopback address, in one run with three answers side by side:
//   - "10": the reference, ten items;
//   - "N": N items (10,000 by default);
//   - "10 x 1 MB": ten items whose main text is 1 MB long.
// Measured per page and answer:
//   - first row: from the list arriving on the UI thread (the event whose handling gave the list
//     its rows) to the end of the first paint of one of its rows (target ≤ 100 ms);
//   - stalls: the longest single event handled on the UI thread while the page loads, while it is
//     scrolled from top to bottom (a viewport at a time) and while it closes (target: none over
//     50 ms), and how many took over 50 ms;
//   - memory: resident size growth from before the page to after the scroll, against the answer's
//     size (target ≤ 20 times).
// Usage: bench_long_lists [item count] [text bytes] [page name]   (run with QT_QPA_PLATFORM=offscreen;
// a page name such as "resources" measures that page only)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/course_model.h"
#include "data/models/json_read.h"
#include "data/models/user_model.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/assets/project_assets_view.h"
#include "presentation/views/catalog/course_detail_view.h"
#include "presentation/views/exams/course_exam_view.h"
#include "presentation/views/exams/exam_and_certification_view.h"
#include "presentation/views/mentor/mentor_chat_view.h"
#include "presentation/views/wallet/wallet_view.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/long_list_row.h"
#include "presentation/widgets/long_list_view.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTextStream>

#include <algorithm>
#include <functional>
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

// Watches every event the UI thread handles: how long each top-level one took, which one gave the
// watched list its rows, and when one of its rows finished painting.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    QElapsedTimer clock;
    QWidget *page = nullptr;
    std::function<bool(QWidget *)> arrived; // the page holds the answer's records
    QString listKey;
    qint64 listArrived = -1; // ns
    qint64 rowPainted = -1;  // ns, the end of the first row paint after the list arrived
    bool recordStalls = false;
    std::vector<qint64> stalls; // ns, top-level events while recording

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool topLevel = m_depth == 0;
        ++m_depth;
        const qint64 start = clock.nsecsElapsed();
        const bool result = QApplication::notify(receiver, event);
        const qint64 end = clock.nsecsElapsed();
        --m_depth;
        if (topLevel && page && listArrived < 0 && arrived && arrived(page))
            listArrived = start;
        if (event->type() == QEvent::Paint && listArrived >= 0 && rowPainted < 0) {
            if (auto *row = qobject_cast<LongListRow *>(receiver);
                row && row->parentWidget() && row->parentWidget()->objectName() == listKey)
                rowPainted = end;
        }
        if (topLevel && recordStalls)
            stalls.push_back(end - start);
        return result;
    }

private:
    int m_depth = 0;
};

struct Stalls {
    double longestMs = 0;
    int over50 = 0;
};

Stalls take(TimedApplication &app)
{
    Stalls result;
    for (qint64 ns : app.stalls) {
        result.longestMs = std::max(result.longestMs, double(ns) / 1e6);
        result.over50 += ns > 50'000'000 ? 1 : 0;
    }
    app.stalls.clear();
    return result;
}

QAbstractScrollArea *pageScrollOf(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up);
            area && area->viewport()->isAncestorOf(widget) && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return area;
    }
    return nullptr;
}

// One page to measure: the route its list comes from, the answer for `count` items whose main
// text is `text`, how the page is made, and the key of its long list.
struct PageCase {
    QString name;
    QString method;
    QString path;
    std::function<Json(int count, const std::string &text)> answer;
    std::function<std::unique_ptr<QWidget>(const PageContext &)> make;
    QString listKey;
    std::function<void(QWidget *)> reveal; // brings the list's tab forward, when it has one
    // The page holds the answer (by default: its list has rows).
    std::function<bool(QWidget *)> arrived;
};

struct Result {
    double firstRowMs = -1;
    Stalls load;
    Stalls scroll;
    double closeMs = 0;
    int rowsBuilt = 0; // the row widgets the list holds after the scroll
    double growthKiB = 0;
    double answerKiB = 0;
};

std::string repeated(qsizetype bytes, const char *word)
{
    std::string text;
    text.reserve(std::size_t(bytes));
    while (qsizetype(text.size()) < bytes)
        text += word;
    text.resize(std::size_t(bytes));
    return text;
}

Result run(TimedApplication &app, testsupport::FakeAcademyServer &server, const PageCase &page,
    const PageContext &context, int count, const std::string &text)
{
    Result result;
    const Json answer = page.answer(count, text);
    const QByteArray body = QByteArray::fromStdString(answer.dump());
    result.answerKiB = double(body.size()) / 1024.0;
    server.on(page.method.toLatin1(), page.path).handle([body](const testsupport::RecordedRequest &) {
        return testsupport::FakeReply::bytes(200, body, "application/json");
    });
    testsupport::settle(100);
    const qint64 rssBefore = residentKiB();

    app.listArrived = -1;
    app.rowPainted = -1;
    app.stalls.clear();
    app.recordStalls = true;
    std::unique_ptr<QWidget> widget = page.make(context);
    widget->resize(1280, 900);
    if (page.arrived) {
        app.arrived = page.arrived;
    } else {
        LongListView *list = widget->findChild<LongListView *>(page.listKey);
        app.arrived = [list](QWidget *) { return list && list->rowCount() > 0; };
    }
    app.listKey = page.listKey;
    app.page = widget.get();
    if (page.reveal)
        page.reveal(widget.get());
    widget->show();
    testsupport::waitFor([&app] { return app.listArrived >= 0; }, 60000);
    testsupport::waitFor([&app] { return app.rowPainted >= 0; }, 20000);
    if (app.listArrived >= 0 && app.rowPainted >= 0)
        result.firstRowMs = double(app.rowPainted - app.listArrived) / 1e6;
    testsupport::settle(200);
    result.load = take(app);

    // From top to bottom, a viewport at a time, as a reader paging down would.
    LongListView *list = nullptr;
    for (LongListView *candidate : widget->findChildren<LongListView *>(page.listKey)) {
        if (candidate->isVisible())
            list = candidate;
    }
    if (list) {
        if (QAbstractScrollArea *area = pageScrollOf(list)) {
            QScrollBar *bar = area->verticalScrollBar();
            const int step = std::max(100, area->viewport()->height() - 40);
            for (int guard = 0; guard < 20000; ++guard) {
                if (bar->value() >= bar->maximum()) {
                    testsupport::settle(30); // the last rows measured may make the list longer
                    if (bar->value() >= bar->maximum())
                        break;
                }
                bar->setValue(bar->value() + step);
                testsupport::settle(0);
            }
        }
        result.rowsBuilt = int(list->findChildren<LongListRow *>(Qt::FindDirectChildrenOnly).size());
    }
    testsupport::settle(100);
    result.scroll = take(app);
    result.growthKiB = double(residentKiB() - rssBefore);

    app.page = nullptr;
    app.arrived = {};
    QElapsedTimer closing;
    closing.start();
    widget.reset();
    testsupport::settle(50);
    result.closeMs = double(closing.nsecsElapsed()) / 1e6;
    app.recordStalls = false;
    app.stalls.clear();
    return result;
}

Json certificate(int i, const std::string &name)
{
    return Json{{"certificate_id", u"VQ-%1"_s.arg(i).toStdString()}, {"student_name", name},
        {"course_title", "Advanced Color Grading"}, {"student_university", "Amman Studio School"},
        {"issue_date", "2026-05-01"}, {"grade", "A"}, {"instructor_name", "Lina Haddad"},
        {"verification_url", u"https://academy.example.com/verify/VQ-%1"_s.arg(i).toStdString()},
        {"status", "valid"}, {"is_verified", true}, {"score", 92}};
}

std::vector<PageCase> cases()
{
    std::vector<PageCase> all;
    all.push_back({u"wallet ledger"_s, u"GET"_s, u"/api/student/wallet"_s,
        [](int count, const std::string &text) {
            Json transactions = Json::array();
            for (int i = 0; i < count; ++i)
                transactions.push_back(Json{{"id", i + 1}, {"type", i % 3 ? "debit" : "credit"},
                    {"amount", 10 + i % 90}, {"created_at", "2026-05-01 10:00"}, {"description", text}});
            return Json{{"balance", 1250.5}, {"referral_code", "LAYLA7"}, {"transactions", transactions}};
        },
        [](const PageContext &context) { return std::make_unique<WalletView>(context); }, u"wallet_ledger_rows"_s,
        {}});
    all.push_back({u"certificate registry"_s, u"GET"_s, u"/api/certificates"_s,
        [](int count, const std::string &text) {
            Json list = Json::array();
            for (int i = 0; i < count; ++i)
                list.push_back(certificate(i, text));
            return Json{{"certificates", list}};
        },
        [](const PageContext &context) { return std::make_unique<ExamAndCertificationView>(context); },
        u"registry_rows"_s, {}});
    all.push_back({u"resources"_s, u"GET"_s, u"/api/courses/1/resources"_s,
        [](int count, const std::string &text) {
            Json list = Json::array();
            for (int i = 0; i < count; ++i)
                list.push_back(Json{{"id", std::to_string(i + 1)}, {"title", "Project pack " + std::to_string(i + 1)},
                    {"description", text}, {"file_name", "pack.zip"}, {"file_type", "ZIP"}, {"file_size", "12 MB"},
                    {"can_download", true}});
            return Json{{"resources", list}};
        },
        [](const PageContext &context) { return std::make_unique<ProjectAssetsView>(context); }, u"assets_list"_s,
        {}});
    all.push_back({u"forum questions"_s, u"GET"_s, u"/api/courses/1/questions"_s,
        [](int count, const std::string &text) {
            Json list = Json::array();
            for (int i = 0; i < count; ++i)
                list.push_back(Json{{"id", std::to_string(i + 1)}, {"title", "How do I bake the lighting?"},
                    {"body", text}, {"user", {{"name", "Karim Saleh"}}}, {"created_at", "2 days ago"},
                    {"upvotes", i % 17}});
            return Json{{"questions", list}};
        },
        [](const PageContext &context) { return std::make_unique<MentorChatView>(context); }, u"mentor_questions"_s,
        {}});
    all.push_back({u"instructor chat"_s, u"GET"_s, u"/api/courses/1/creator-chat"_s,
        [](int count, const std::string &text) {
            Json list = Json::array();
            for (int i = 0; i < count; ++i)
                list.push_back(Json{{"sender_name", i % 2 ? "Lina Haddad" : "Layla Nasser"}, {"message", text},
                    {"time", "10:02"}, {"is_from_instructor", i % 2 == 1}});
            return Json{{"messages", list}};
        },
        [](const PageContext &context) { return std::make_unique<MentorChatView>(context); },
        u"mentor_chat_messages"_s, [](QWidget *page) {
            if (auto *tabs = page->findChild<KeyedTabBar *>())
                tabs->tab(1)->click();
        }});
    all.push_back({u"exam questions"_s, u"GET"_s, u"/api/courses/1/exam"_s,
        [](int count, const std::string &text) {
            Json questions = Json::array();
            for (int i = 0; i < count; ++i)
                questions.push_back(Json{{"id", "q" + std::to_string(i + 1)}, {"question_text", text},
                    {"options", {"Bake the lighting", "Render it live", "Use probes"}}, {"points", 5}});
            return Json{{"exam", {{"id", "e1"}, {"title", "Final exam"}, {"time_limit_minutes", 60},
                                     {"passing_percentage", 70}, {"questions", questions}}}};
        },
        [](const PageContext &context) { return std::make_unique<CourseExamView>(context); },
        u"course_exam_question_list"_s, {}});
    all.push_back({u"course curriculum"_s, u"GET"_s, u"/api/courses/1"_s,
        [](int count, const std::string &text) {
            Json course = testsupport::AcademyScenario::courseJson(u"1"_s, 0);
            Json lessons = Json::array();
            for (int i = 0; i < count; ++i)
                lessons.push_back(Json{{"id", "1-" + std::to_string(i + 1)}, {"titleEn", text},
                    {"moduleEn", "Section " + std::to_string(i + 1)}, {"duration", "10:00"}, {"is_preview", i == 0}});
            course["lessons"] = lessons;
            course["lessonsCount"] = count;
            return Json{{"data", course}};
        },
        [](const PageContext &context) { return std::make_unique<CourseDetailView>(context); },
        u"course_detail_sections"_s, {}, [](QWidget *page) {
            const auto &live = static_cast<CourseDetailView *>(page)->state().liveCourse;
            return !live.isLoading() && !live.isIdle();
        }});
    return all;
}

void print(const QString &page, const QString &variant, const Result &r)
{
    out() << u"%1 | %2 | answer %3 KiB | first row %4 ms | load: longest %5 ms, %6 over 50 | scroll: longest %7 ms, "
             "%8 over 50 | close %9 ms | rows built %10 | memory +%11 KiB (%12x the answer)\n"_s.arg(page, -20)
                 .arg(variant, -10)
                 .arg(r.answerKiB, 0, 'f', 0)
                 .arg(r.firstRowMs, 0, 'f', 1)
                 .arg(r.load.longestMs, 0, 'f', 1)
                 .arg(r.load.over50)
                 .arg(r.scroll.longestMs, 0, 'f', 1)
                 .arg(r.scroll.over50)
                 .arg(r.closeMs, 0, 'f', 1)
                 .arg(r.rowsBuilt)
                 .arg(r.growthKiB, 0, 'f', 0)
                 .arg(r.answerKiB > 0 ? r.growthKiB / r.answerKiB : 0, 0, 'f', 1);
    out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    app.clock.start();
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    const qsizetype textBytes = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1024 * 1024;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    out() << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    AppLocalizations::setCurrentLanguage(u"en"_s);

    testsupport::FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    testsupport::AcademyScenario academy(server);
    PageContext context;
    context.user = academy.signedInAs(u"student"_s);
    context.courses = std::make_shared<const CourseList>(CourseList{CourseModel::fromJson(
        testsupport::AcademyScenario::courseJson(u"1"_s))});
    // The course the opener hands over has no lessons yet: the page's refresh brings them.
    context.course = std::make_shared<const CourseModel>(
        CourseModel::fromJson(testsupport::AcademyScenario::courseJson(u"1"_s, 0)));
    // The routes each page reads besides its long list answer with nothing.
    server.on("GET", "/api/courses/1/questions").reply(200, Json{{"questions", Json::array()}});
    server.on("GET", "/api/courses/1/creator-chat").reply(200, Json{{"messages", Json::array()}});
    server.on("GET", "/api/user/certificates").reply(200, Json{{"certificates", Json::array()}});
    server.on("GET", "/api/courses/1/resources").reply(200, Json{{"resources", Json::array()}});

    const std::string shortText = "A short line of text for the row.";
    const std::string longText = repeated(textBytes, "lighting and colour grading notes ");
    for (const PageCase &page : cases()) {
        if (!only.isEmpty() && page.name != only)
            continue;
        print(page.name, u"10"_s, run(app, server, page, context, 10, shortText));
        print(page.name, QString::number(count), run(app, server, page, context, count, shortText));
        print(page.name, u"10 x %1 KB"_s.arg(textBytes / 1024), run(app, server, page, context, 10, longText));
        // The page's other routes answer with nothing again.
        server.on("GET", "/api/courses/1/questions").reply(200, Json{{"questions", Json::array()}});
        server.on("GET", "/api/courses/1/creator-chat").reply(200, Json{{"messages", Json::array()}});
        server.on("GET", "/api/courses/1/resources").reply(200, Json{{"resources", Json::array()}});
    }
    return 0;
}
