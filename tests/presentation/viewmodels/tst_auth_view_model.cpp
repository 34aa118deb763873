// The session holder with in-memory stores that can be told to fail, against the fake academy
// server: stores that cannot be read or written, a machine without a secret service, holders
// dropped mid-operation and answers overtaken by a sign-out or a new sign-in.

#include "auth_fixture.h"
#include "support/test_main.h"

#include "core/platform/memory_secret_store.h"

using namespace authtest;
using Status = SecretStore::Status;

// Qt Test runs the private slots as tests, with init and cleanup around each one and around each
// data row. A test scripts the server routes, prepares the two stores, drives a holder, then
// checks the holder, the stores and the static session token in ApiService, which is shared by all
// holders in the process.
class AuthViewModelTest : public QObject {
    Q_OBJECT

    ServerFixture fx;
    // Shared with the holders, so a test can switch on failures while an operation runs and can
    // still read the entries after the holder is gone.
    std::shared_ptr<MemorySecretStore> secrets;
    std::shared_ptr<MemoryPreferenceStore> preferences;

    // Holders made within one test get the same two stores, so a second holder sees what the first
    // one left there, as after a restart.
    std::unique_ptr<AuthViewModel> makeHolder() { return std::make_unique<AuthViewModel>(secrets, preferences); }

    // The user is given the instructor role. Calling this again changes the answer for later
    // sign-ins, which is how one test signs in first as user 3 and then as user 4.
    void scriptLogin(const char *token, int id)
    {
        fx.server->on("POST", QStringLiteral("/api/login")).reply(200, sessionAnswer(token, user(id, "instructor")));
    }

private slots:
    // New stores per run keep entries and failure flags set by one test, or by one data row, from
    // reaching the next.
    void init()
    {
        fx.startServer();
        secrets = std::make_shared<MemorySecretStore>();
        preferences = std::make_shared<MemoryPreferenceStore>();
    }

    // Qt Test calls this even when a check has failed and returned early, so the server is stopped
    // in that case too.
    void cleanup() { fx.stopServer(); }

    // ----- Stores that fail --------------------------------------------------------------------

    void noSecretServiceKeepsSessionInMemory_data()
    {
        // The status travels as an int and is cast back to Status in the test.
        QTest::addColumn<int>("failure");
        QTest::newRow("no secret service") << int(Status::unavailable);
        QTest::newRow("secret service refuses") << int(Status::failed);
    }

    void noSecretServiceKeepsSessionInMemory()
    {
        QFETCH(int, failure);
        secrets->setFailure(Status(failure));
        scriptLogin("tok-mem", 3);
        // The user route would answer 200, so a holder that still found a token at the second
        // start would end up signed in. The guest at the end therefore shows that no token was
        // kept.
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(3, "instructor"));

        auto holder = makeHolder();
        QVERIFY(await(holder->login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        // Signed in for this run; nothing written anywhere, least of all the token.
        QCOMPARE(holder->currentUser()->token(), QStringLiteral("tok-mem"));
        QCOMPARE(ApiService::sessionToken(), std::optional<QString>(QStringLiteral("tok-mem")));
        QVERIFY(preferences->values.isEmpty());
        QVERIFY(secrets->entries().isEmpty());

        // The next start finds nothing to restore.
        ApiService::setSessionToken(std::nullopt);
        // The first holder is still alive and the static token would outlast it in any case, which
        // is why that token is cleared by hand before this second start. The new holder has only
        // the stores to go by.
        auto next = makeHolder();
        await(next->restoreSession());
        QVERIFY(!next->currentUser());
    }

    void legacyTokenWithoutSecretService()
    {
        // The token left in the clear by an older version is used for this run and removed, even
        // though the protected store cannot take it.
        secrets->setFailure(Status::unavailable);
        // The old clear-text token sits in the preferences under the same entry name that the
        // secret store uses.
        preferences->values.insert(AuthViewModel::tokenEntryName, QStringLiteral("tok-legacy"));
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(3, "student"));
        auto holder = makeHolder();
        await(holder->restoreSession());
        QCOMPARE(holder->currentUser()->token(), QStringLiteral("tok-legacy"));
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer tok-legacy"));
        // The whole map must be empty: the old token is removed and no user record is written in
        // its place.
        QVERIFY(preferences->values.isEmpty());
    }

    void emptyLegacyTokenIsNoSession()
    {
        preferences->values.insert(AuthViewModel::tokenEntryName, QString());
        auto holder = makeHolder();
        Recorder recorder(*holder);
        await(holder->restoreSession());
        // The recorder counts notifications, not changes of user, so two are expected although the
        // holder stays a guest throughout.
        QCOMPARE(recorder.count(), 2);
        QVERIFY(!holder->currentUser());
        QVERIFY(!ApiService::sessionToken());
        QVERIFY(!preferences->values.contains(AuthViewModel::tokenEntryName));
        // The restore is settled locally, without asking the server.
        QVERIFY(fx.server->requests().isEmpty());
    }

    void failingPreferenceStore()
    {
        // A stored token still restores the session; sign-in and sign-out still work.
        secrets->setEntry(AuthViewModel::tokenEntryName, QStringLiteral("tok-s"));
        // Stays on to the end of the test, so restore, sign-in and sign-out all meet the failing
        // store while the secret store keeps working.
        preferences->failing = true;
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(3, "student"));
        auto holder = makeHolder();
        Recorder recorder(*holder);
        await(holder->restoreSession());
        // With no readable user record, the first notification still shows a guest and user 3
        // appears only from the server's answer.
        QCOMPARE(recorder.userIds(), QStringList({"-", "3"}));

        // Another token and another id, so the check below can pass only if the sign-in replaced
        // tok-s in the secret store.
        scriptLogin("tok-2", 4);
        QVERIFY(await(holder->login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        QCOMPARE(secrets->entries().value(AuthViewModel::tokenEntryName), QStringLiteral("tok-2"));
        await(holder->logout());
        QVERIFY(!holder->currentUser());
        QVERIFY(secrets->entries().isEmpty());
    }

    // A failure in one store must not stop the sign-out from clearing the other. The holder has
    // restored nothing here, so the entries have to go even though it holds no user.
    void signOutClearsPreferencesWhenSecretStoreFails()
    {
        preferences->values.insert(AuthViewModel::userEntryName, text(user(3, "student")));
        preferences->values.insert(AuthViewModel::tokenEntryName, QStringLiteral("tok-legacy"));
        secrets->setFailure(Status::failed);
        auto holder = makeHolder();
        await(holder->logout());
        QVERIFY(preferences->values.isEmpty());
    }

    void rejectedRestoreWithFailingStores()
    {
        // The stores cannot be cleared, but the user is signed out all the same.
        secrets->setEntry(AuthViewModel::tokenEntryName, QStringLiteral("tok-s"));
        preferences->values.insert(AuthViewModel::userEntryName, text(user(3, "student")));
        fx.server->on("GET", QStringLiteral("/api/user")).reply(401, Json::object());
        auto holder = makeHolder();
        Recorder recorder(*holder);
        // Started but not awaited. Once the request has reached the server, the token has already
        // been read, so the failures switched on next hit the clearing after the 401 and not the
        // reading before it.
        auto restore = holder->restoreSession();
        QVERIFY(fx.server->waitForRequests(1));
        secrets->setFailure(Status::failed);
        preferences->failing = true;
        await(std::move(restore));
        // Guest at first, then user 3, who can only come from the stored record because the server
        // answers 401, then guest again once that answer is handled.
        QCOMPARE(recorder.userIds(), QStringList({"-", "3", "-"}));
        QVERIFY(!ApiService::sessionToken());
    }

    // ----- Holders dropped mid-operation ------------------------------------------------------

    void holderDroppedDuringOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("restore") << "restore";
        QTest::newRow("login") << "login";
        QTest::newRow("switchRole") << "switchRole";
        QTest::newRow("logout") << "logout";
    }

    void holderDroppedDuringOperations()
    {
        QFETCH(QString, operation);
        // Gives the restore a token to work with and marks the store: if a dropped sign-in still
        // wrote its answer, tok-l would stand here instead.
        secrets->setEntry(AuthViewModel::tokenEntryName, QStringLiteral("tok-s"));
        // The delays keep the request open long enough for the holder to be destroyed before the
        // answer arrives.
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(3, "student")).delay(200);
        fx.server->on("POST", QStringLiteral("/api/login"))
            .reply(200, sessionAnswer("tok-l", user(4, "student")))
            .delay(200);
        fx.server->on("POST", QStringLiteral("/api/user/switch-role"))
            .reply(200, Json{{"user", user(3, "instructor")}})
            .delay(200);
        fx.server->on("POST", QStringLiteral("/api/logout")).reply(200, Json::object()).delay(200);

        auto holder = makeHolder();
        // Switching the role and signing out need a signed-in user, so the session is restored
        // first, with an answer that has no delay. Clearing the log makes the wait for one request
        // below count only the operation under test.
        if (operation == QLatin1String("switchRole") || operation == QLatin1String("logout")) {
            fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(3, "student"));
            await(holder->restoreSession());
            fx.server->clearRequests();
        }
        // The outer lambda is a plain function that returns a task, so its reference captures are
        // used only during the call. The inner one is a coroutine that drops the bool result; it
        // captures nothing and takes the task by value, so the task lives in the coroutine's own
        // frame after the lambda object is gone.
        QCoro::Task<void> running = [&]() -> QCoro::Task<void> {
            if (operation == QLatin1String("restore"))
                return holder->restoreSession();
            if (operation == QLatin1String("logout"))
                return holder->logout();
            auto both = [](QCoro::Task<bool> task) -> QCoro::Task<void> { co_await std::move(task); };
            if (operation == QLatin1String("login"))
                return both(holder->login(QStringLiteral("a@b.c"), QStringLiteral("pw")));
            return both(holder->switchRole(QStringLiteral("instructor")));
        }();
        // QCoro tasks start running when called, so the request goes out although nothing has
        // awaited the task yet.
        QVERIFY(fx.server->waitForRequests(1));
        holder.reset();
        // The task must still finish after its holder is destroyed.
        await(std::move(running));

        // A sign-out still completes without its holder; nothing else writes after the drop.
        if (operation == QLatin1String("logout")) {
            QVERIFY(!ApiService::sessionToken());
            QVERIFY(secrets->entries().isEmpty());
        } else {
            QCOMPARE(secrets->entries().value(AuthViewModel::tokenEntryName), QStringLiteral("tok-s"));
        }
    }

    // ----- Answers overtaken by a later change of the user -----------------------------------

    void roleSwitchAnswerAfterSignOutIsDropped()
    {
        scriptLogin("tok-1", 3);
        // The sign-out route answers without delay, so the sign-out ends well before this answer
        // arrives.
        fx.server->on("POST", QStringLiteral("/api/user/switch-role"))
            .reply(200, Json{{"user", user(3, "student")}})
            .delay(300);
        auto holder = makeHolder();
        QVERIFY(await(holder->login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        auto switching = holder->switchRole(QStringLiteral("student"));
        // The sign-in is the first request and the role switch the second.
        QVERIFY(fx.server->waitForRequests(2));
        await(holder->logout());
        // An overtaken switch reports false although the server answered 200. The checks after it
        // make sure that the late record was neither taken nor stored.
        QVERIFY(!await(std::move(switching)));
        QVERIFY(!holder->currentUser());
        QVERIFY(secrets->entries().isEmpty());
        QVERIFY(preferences->values.isEmpty());
    }

    void signInDuringSlowSignOutKeepsItsToken()
    {
        scriptLogin("tok-1", 3);
        fx.server->on("POST", QStringLiteral("/api/logout")).reply(200, Json::object()).delay(300);
        auto holder = makeHolder();
        QVERIFY(await(holder->login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        // Left running while user 4 signs in. When the delayed answer arrives, the rest of the
        // sign-out must not clear tok-2, which by then belongs to the new session.
        auto signingOut = holder->logout();
        scriptLogin("tok-2", 4);
        QVERIFY(await(holder->login(QStringLiteral("b@b.c"), QStringLiteral("pw"))));
        await(std::move(signingOut));
        QCOMPARE(holder->currentUser()->id(), QStringLiteral("4"));
        QCOMPARE(ApiService::sessionToken(), std::optional<QString>(QStringLiteral("tok-2")));
        QCOMPARE(secrets->entries().value(AuthViewModel::tokenEntryName), QStringLiteral("tok-2"));
    }

    void signOutSendsTheOldTokenOnlyWithTheSignOut()
    {
        // From the moment the sign-out begins, what listeners load for the guest carries no
        // token; the signed-out user's token goes out with the sign-out request alone.
        scriptLogin("tok-1", 3);
        // The delay holds the sign-out open, so the guest's page load overlaps a request that
        // still carries tok-1.
        fx.server->on("POST", QStringLiteral("/api/logout")).reply(200, Json::object()).delay(200);
        fx.server->on("GET", QStringLiteral("/api/courses")).reply(200, Json{{"data", Json::array()}});
        auto holder = makeHolder();
        QVERIFY(await(holder->login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        // Student mode is active when the sign-out begins, yet the check near the end expects no
        // request for the enrolled courses.
        ApiService::setActiveWorkspaceMode(QStringLiteral("student"));
        int loads = 0;
        // Declared after the counter and the holder, so it is destroyed first and takes the
        // connection with it before either of them goes.
        QObject context;
        QObject::connect(holder.get(), &AuthViewModel::changed, &context, [&holder, &loads] {
            if (holder->currentUser())
                return;
            ++loads;
            auto loading = ApiService().getCatalogue(); // a page reloading for the guest
            Q_UNUSED(loading);
        });
        await(holder->logout());
        // The load was started without being awaited and may reach the server after the sign-out
        // has returned, so this polls until it arrives. The next check requires exactly one guest
        // notification; a second would make pages load twice.
        QTRY_COMPARE(fx.server->requestsTo("GET", QStringLiteral("/api/courses")).size(), loads);
        QCOMPARE(loads, 1);
        for (const auto &request : fx.server->requests()) {
            if (request.path == QStringLiteral("/api/logout"))
                QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
            else if (request.path != QStringLiteral("/api/login"))
                QVERIFY2(request.header("Authorization").isEmpty(), qPrintable(request.path));
        }
        QVERIFY(fx.server->requestsTo("GET", QStringLiteral("/api/student/enrolled")).isEmpty());
        QCOMPARE(ApiService::sessionToken(), std::nullopt);
    }

    void refreshedRecordOfTheSameUserIsTaken()
    {
        scriptLogin("tok-1", 3);
        auto holder = makeHolder();
        QVERIFY(await(holder->login(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        const auto before = holder->currentUser();
        // Attached after the sign-in, so it counts only the notifications of the refreshes.
        Recorder recorder(*holder);

        // The same record again: nothing changes, nobody is told.
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, Json{{"user", user(3, "instructor")}});
        await(holder->refreshUser());
        QCOMPARE(holder->currentUser(), before);
        QCOMPARE(recorder.count(), 0);

        // A payment lowered the balance: the new record is taken, stored and announced.
        Json paid = user(3, "instructor");
        // Down from the 12.5 that the shared record starts with; id and role stay the same, so the
        // balance alone makes the record new.
        paid["wallet_balance"] = 2.5;
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, Json{{"user", paid}});
        await(holder->refreshUser());
        QCOMPARE(holder->currentUser()->walletBalance(), 2.5);
        // The answer carries no token, so the new record has to keep the one from the sign-in.
        QCOMPARE(holder->currentUser()->token(), QStringLiteral("tok-1"));
        QCOMPARE(recorder.count(), 1);
        QVERIFY(fx.server->last().header("Authorization") == QByteArray("Bearer tok-1"));

        // An answer that a sign-out overtook is dropped.
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, Json{{"user", user(3, "instructor")}}).delay(200);
        auto refreshing = holder->refreshUser();
        // Waits for one request more than the log holds now: after a sign-in and two refreshes,
        // the fourth. The sign-out then starts while the delayed answer is still pending.
        QVERIFY(fx.server->waitForRequests(int(fx.server->requests().size()) + 1));
        await(holder->logout());
        await(std::move(refreshing));
        QVERIFY(!holder->currentUser());
    }

    void failedSignInDoesNotDropRestore()
    {
        // Only a change of the user overtakes a restore; a refused sign-in does not.
        secrets->setEntry(AuthViewModel::tokenEntryName, QStringLiteral("tok-s"));
        // Delayed so that the refused sign-in, which is answered at once, finishes while the
        // restore is still waiting.
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(3, "student")).delay(300);
        fx.server->on("POST", QStringLiteral("/api/login")).reply(401, Json::object());
        auto holder = makeHolder();
        auto restore = holder->restoreSession();
        QVERIFY(fx.server->waitForRequests(1));
        QVERIFY(!await(holder->login(QStringLiteral("a@b.c"), QStringLiteral("bad"))));
        await(std::move(restore));
        QCOMPARE(holder->currentUser()->id(), QStringLiteral("3"));
        // The restore finishing later must not wipe the message left by the refused sign-in.
        QCOMPARE(holder->errorMessage(), std::optional<QString>(QStringLiteral("Invalid email or password.")));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output is included below, where the class
// is already defined.
ORVANA_GUILESS_TEST(AuthViewModelTest)
#include "tst_auth_view_model.moc"
