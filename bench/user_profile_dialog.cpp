// The administrator's user profile dialog with a long profile (20,000 enrolments and 20,000 wallet
// transactions by default) from the fake academy server on the loopback address, opened from the
// console's users section as the administrator opens it. Measured:
//   - body: from the server answering the profile request to the end of the first paint of the
//     dialog's figures and tabs (target ≤ 150 ms; includes the transfer and the decoding);
//   - enrolments tab: the time of the click that brings it forward, and the longest event until
//     it has painted (target ≤ 50 ms);
//   - scroll: the longest single event on the UI thread while that tab is scrolled from top to
//     bottom a viewport at a time (target: none over 16 ms), and how many took over 16 ms.
// Usage: bench_user_profile_dialog [entry count]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/long_list_view.h"
#include "support/academy_scenario.h"
#include "support/admin_console_scenario.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextStream>

#include <algorithm>
#include <atomic>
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

// Times every top-level event of the UI thread while recording, and notes the end of the first
// paint of a widget inside the one `watched` names.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    QElapsedTimer clock;
    QString watched;
    qint64 painted = -1; // ns
    bool recordStalls = false;
    std::vector<qint64> stalls; // ns

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool topLevel = m_depth == 0;
        ++m_depth;
        const qint64 start = clock.nsecsElapsed();
        const bool result = QApplication::notify(receiver, event);
        const qint64 end = clock.nsecsElapsed();
        --m_depth;
        if (event->type() == QEvent::Paint && painted < 0 && !watched.isEmpty()) {
            for (auto *w = qobject_cast<QWidget *>(receiver); w; w = w->parentWidget()) {
                if (w->objectName() == watched) {
                    painted = end;
                    break;
                }
            }
        }
        if (topLevel && recordStalls)
            stalls.push_back(end - start);
        return result;
    }

private:
    int m_depth = 0;
};

double longestMs(const std::vector<qint64> &stalls, int *over16 = nullptr)
{
    double longest = 0;
    int over = 0;
    for (qint64 ns : stalls) {
        longest = std::max(longest, double(ns) / 1e6);
        over += ns > 16'000'000 ? 1 : 0;
    }
    if (over16)
        *over16 = over;
    return longest;
}

QAbstractScrollArea *pageScrollOf(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up); area && area->viewport()->isAncestorOf(widget))
            return area;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    app.clock.start();
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20000;
    AppFonts::ensureLoaded();
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    AppLocalizations::setCurrentLanguage(u"en"_s);

    testsupport::FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    testsupport::AcademyScenario academy(server);
    testsupport::AdminConsoleScenario reads(server);
    reads.answersEverything();
    reads.answers(testsupport::ConsoleRead::users,
        Json{{"users", Json::array({Json{{"id", 7}, {"name", "Layla Nasser"}, {"email", "student@orvana.test"},
                           {"role", "student"}, {"can_manage", true}}})}});
    PageContext context = academy.context();
    context.user = academy.signedInAs(u"admin"_s);
    context.tab = 1;

    Json enrolled = Json::array();
    Json ledger = Json::array();
    for (int i = 0; i < count; ++i) {
        enrolled.push_back(Json{{"course_title", "Course " + std::to_string(i + 1)}, {"status", i % 3 ? "completed" : "pending"},
            {"amount_paid", 10 + i % 90}, {"progress_percent", i % 101}, {"payment_provider", "wallet"},
            {"purchased_at", "2026-05-01 10:00"}, {"completed_lessons", i % 12}, {"total_lessons", 12}});
        ledger.push_back(Json{{"type", i % 3 ? "credit" : "debit"}, {"amount", 5 + i % 40},
            {"created_at", "2026-05-01 10:00"}, {"description", "Entry " + std::to_string(i + 1)}});
    }
    const Json profile{{"user", {{"id", 7}, {"name", "Layla Nasser"}}}, {"summary", {{"wallet_balance", 250}}},
        {"enrolled_courses", enrolled}, {"wallet_transactions", ledger}};
    const QByteArray body = QByteArray::fromStdString(profile.dump());
    std::atomic<qint64> answered{-1};
    server.on("GET", "/api/admin/users/7/profile").handle([&app, &answered, body](const testsupport::RecordedRequest &) {
        answered = app.clock.nsecsElapsed();
        return testsupport::FakeReply::bytes(200, body, "application/json");
    });
    out() << u"%1 enrolments and %1 transactions, answer %2 KiB\n"_s.arg(count).arg(double(body.size()) / 1024, 0, 'f', 0);

    auto page = std::make_unique<AdminCommandCenterView>(context);
    page->resize(1400, 900);
    page->show();
    testsupport::waitFor([&] { return page->findChild<QAbstractButton *>(u"admin_user_profile_btn_7"_s); }, 20000);
    testsupport::settle(200);
    app.watched = u"admin_user_profile_content"_s;
    page->findChild<QAbstractButton *>(u"admin_user_profile_btn_7"_s)->click();
    testsupport::waitFor([&] { return app.painted >= 0; }, 60000);
    out() << u"body painted %1 ms after the answer\n"_s.arg(double(app.painted - answered) / 1e6, 0, 'f', 1);
    testsupport::settle(200);

    QDialog *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *shown = qobject_cast<QDialog *>(widget); shown && shown->isVisible() &&
            shown->objectName() == u"admin_user_profile_dialog"_s)
            dialog = shown;
    }
    if (!dialog)
        return 1;
    app.watched = u"admin_user_profile_page_enrolled"_s;
    app.painted = -1;
    app.stalls.clear();
    app.recordStalls = true;
    const qint64 clicked = app.clock.nsecsElapsed();
    dialog->findChild<KeyedTabBar *>()->tab(1)->click();
    testsupport::waitFor([&] { return app.painted >= 0; }, 20000);
    const double switched = double(app.painted - clicked) / 1e6;
    testsupport::settle(100);
    app.recordStalls = false;
    out() << u"enrolments tab painted %1 ms after the click (longest event %2 ms)\n"_s.arg(switched, 0, 'f', 1)
                 .arg(longestMs(app.stalls), 0, 'f', 1);

    LongListView *list = dialog->findChild<LongListView *>(u"admin_user_profile_enrolments"_s);
    QAbstractScrollArea *area = list ? pageScrollOf(list) : nullptr;
    if (!area)
        return 1;
    app.stalls.clear();
    app.recordStalls = true;
    QScrollBar *bar = area->verticalScrollBar();
    const int step = std::max(100, area->viewport()->height() - 40);
    for (int guard = 0; guard < 200000; ++guard) {
        if (bar->value() >= bar->maximum()) {
            testsupport::settle(30);
            if (bar->value() >= bar->maximum())
                break;
        }
        bar->setValue(bar->value() + step);
        testsupport::settle(0);
    }
    testsupport::settle(50);
    app.recordStalls = false;
    int over16 = 0;
    const double longest = longestMs(app.stalls, &over16);
    out() << u"enrolments scrolled to the end: longest event %1 ms, %2 over 16 ms, rows built %3\n"_s.arg(longest, 0, 'f', 1)
                 .arg(over16)
                 .arg(list->builtRows().size());
    out().flush();
    dialog->reject();
    testsupport::settle(100);
    return 0;
}
