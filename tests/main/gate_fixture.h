#pragma once
// Shared pieces of the navigation gate tests: probe pages that record every context the gate
// hands them, a registry of probes for every page kind, and a fixture that opens a gate over the
// fake academy server with the real session holder (created lazily, as the app root does).

#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "data/models/json_read.h"
#include "data/services/api_service_session.h"
#include "main/root_navigation_gate.h"
#include "presentation/pages/page_registry.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/widgets/notice_host.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace gatetest {

using testsupport::AcademyScenario;
using testsupport::await;

// A page that records the contexts it was made with and handed afterwards.
class ProbePage : public QWidget {
public:
    ProbePage(PageKind pageKind, const PageContext &context) : kind(pageKind) { contexts.push_back(context); }
    void setContext(PageContext context) { contexts.push_back(std::move(context)); }
    const PageContext &last() const { return contexts.back(); }

    PageKind kind;
    std::vector<PageContext> contexts;
};

inline PageRegistry probeRegistry()
{
    PageRegistry registry;
    for (int k = int(PageKind::home); k <= int(PageKind::courseExam); ++k) {
        const auto kind = PageKind(k);
        registry.add(
            kind, [kind](const PageContext &context) { return new ProbePage(kind, context); },
            [](QWidget *page, const PageContext &context) { static_cast<ProbePage *>(page)->setContext(context); });
    }
    return registry;
}

// The system's secret store answers later (a round trip to the secret service); this one answers
// a read on a later turn of the event loop, so a restore never finishes inside the gate's first
// build.
class LaterSecretStore : public MemorySecretStore {
public:
    QCoro::Task<ReadResult> read(QString name) override
    {
        auto waiting = QCoro::sleepFor(std::chrono::milliseconds(1));
        co_await std::move(waiting);
        auto reading = MemorySecretStore::read(std::move(name));
        co_return co_await std::move(reading);
    }
};

// The user record of a test user: a role of the scenario, or a record of its own.
inline Json userRecord(const QString &role, bool suspended = false)
{
    Json user = AcademyScenario::userJson(role);
    user["is_suspended"] = suspended;
    return user;
}

class GateFixture {
public:
    testsupport::ApiTestFixture fx;
    std::shared_ptr<LaterSecretStore> secrets;
    std::shared_ptr<MemoryPreferenceStore> preferences;
    std::unique_ptr<AuthViewModel> holder;
    std::unique_ptr<RootNavigationGate> gate;
    PageRegistry probes = probeRegistry();
    std::unique_ptr<AcademyScenario> academy;
    int languageToggles = 0;
    int holdersMade = 0;
    int requestsBeforeHolder = -1; // course-list requests made when the holder was created

    void start()
    {
        fx.start();
        secrets = std::make_shared<LaterSecretStore>();
        preferences = std::make_shared<MemoryPreferenceStore>();
        academy = std::make_unique<AcademyScenario>(*fx.server);
        academy->catalogue(3);
        fx.server->on("POST", "/api/logout").reply(200, Json::object());
    }

    void stop()
    {
        gate.reset();
        holder.reset();
        academy.reset();
        // Requests still running end here, refused, rather than on the next test's server (which
        // may listen on the same port).
        fx.server->close();
        QTest::qWait(30);
        fx.stop();
        if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
            AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
            QCoreApplication::processEvents();
        }
    }

    // The shared session holder, made at the first call and restoring at once (as the app root).
    AuthViewModel &sessionHolder()
    {
        if (!holder) {
            ++holdersMade;
            requestsBeforeHolder = int(fx.server->requests().size());
            holder = std::make_unique<AuthViewModel>(secrets, preferences);
            auto restoring = holder->restoreSession();
            Q_UNUSED(restoring);
        }
        return *holder;
    }

    // Opens the gate with probe pages (or the app's own pages).
    RootNavigationGate &open(bool appPages = false)
    {
        gate = std::make_unique<RootNavigationGate>([this]() -> AuthViewModel & { return sessionHolder(); },
            [this] { ++languageToggles; }, nullptr, appPages ? nullptr : &probes);
        gate->resize(1280, 800);
        gate->show();
        return *gate;
    }

    // A stored session of `record` that the restore finds (and the server confirms).
    void storeSession(const Json &record)
    {
        const QString token = QString::fromStdString(record["token"].get<std::string>());
        secrets->setEntry(AuthViewModel::tokenEntryName, token);
        Json stored = record;
        stored.erase("token");
        preferences->writeString(AuthViewModel::userEntryName, QString::fromUtf8(jsonread::dump(stored)));
        fx.server->on("GET", "/api/user").reply(200, Json{{"user", record}});
    }

    // Signs in through the session holder (as the sign-in view does).
    void signIn(const Json &record)
    {
        Json user = record;
        const Json token = user["token"];
        user.erase("token");
        fx.server->on("POST", "/api/login").reply(200, Json{{"token", token}, {"user", user}});
        fx.server->on("GET", "/api/user").reply(200, Json{{"user", record}});
        const bool ok = await(sessionHolder().login(QStringLiteral("sam@academy.test"), QStringLiteral("long-enough")));
        QVERIFY(ok);
    }

    // Signs in and waits for the landing of the user's role.
    void signInAndLand(const Json &record, int landing)
    {
        signIn(record);
        QTest::qWait(10); // the landing follows one turn of the event loop later
        QTRY_COMPARE(gate->state().selectedIndex, landing);
    }

    ProbePage *probe(int slot) const { return dynamic_cast<ProbePage *>(gate->slotPage(slot)); }

    int courseRequests() const { return int(fx.server->requestsTo("GET", "/api/courses").size()); }

    // The notice on show: its text and its style (which names its background), or empty.
    QString noticeText() const
    {
        QFrame *notice = NoticeHost::of(gate.get())->currentNotice();
        if (!notice)
            return {};
        auto *label = notice->findChild<QLabel *>(notice->objectName() + QStringLiteral("_text"));
        return label ? label->text() : QString();
    }
    QString noticeStyle() const
    {
        QFrame *notice = NoticeHost::of(gate.get())->currentNotice();
        return notice ? notice->styleSheet() : QString();
    }
    void dismissNotice() const { NoticeHost::of(gate.get())->dismiss(); }
};

} // namespace gatetest
