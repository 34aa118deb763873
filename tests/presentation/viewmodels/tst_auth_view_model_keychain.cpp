// The session holder against the fake academy server and the real secret store (run inside a
// private D-Bus session with an unlocked keyring).

#include "auth_fixture.h"
#include "support/test_main.h"

#include "core/platform/keychain_secret_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QUuid>

using namespace authtest;
using Status = SecretStore::Status;

// Each test plants entries in the two stores and scripts the server's answers, then lets a holder
// run one operation to its end through await. Afterwards it compares the places that have to
// agree: the holder's current user, the session token in ApiService, the keychain entry and the
// preference entries. The ApiService token is reached through static calls and not through the
// holder, so it is checked on its own. Where the order of changes matters, a Recorder attached
// before the operation collects one snapshot per notification.
class AuthViewModelKeychainTest : public QObject {
    Q_OBJECT

    ServerFixture fx;
    // Both stores are shared with the holders under test, so a test can plant entries before an
    // operation and read them back afterwards. init() replaces them, so nothing may hold on to
    // them from one test to the next.
    std::shared_ptr<KeychainSecretStore> secrets;
    std::shared_ptr<MemoryPreferenceStore> preferences;

    // Builds the holder on the test's own stores. Create it after planting entries, as the tests
    // here do; only defaultStoresKeepTheSession() uses the default constructor instead.
    std::unique_ptr<AuthViewModel> makeHolder() { return std::make_unique<AuthViewModel>(secrets, preferences); }

    // Reads the keychain directly, not through the holder, so it shows what was really saved. A
    // missing entry gives nullopt, which stays distinct from an entry holding an empty string.
    std::optional<QString> storedToken()
    {
        const auto result = await(secrets->read(AuthViewModel::tokenEntryName));
        if (result.status == Status::notFound)
            return std::nullopt;
        // Any other status ends the run. If a keychain that fails to answer were taken for an
        // empty one, the checks that a token is gone would pass without proving anything.
        if (result.status != Status::ok)
            qFatal("the keychain did not answer");
        return result.value;
    }

    void storeToken(const QString &token)
    {
        // By default a failed comparison is recorded and returns from this helper only, so the
        // calling test continues to its next line.
        QCOMPARE(await(secrets->write(AuthViewModel::tokenEntryName, token)), Status::ok);
    }

    // A holder signed in as an instructor through the server (the keychain holds "tok-in").
    std::unique_ptr<AuthViewModel> signedInHolder(const char *role = "instructor")
    {
        fx.server->on("POST", QStringLiteral("/api/login")).reply(200, sessionAnswer("tok-in", user(21, role)));
        auto holder = makeHolder();
        // qFatal is used because this function returns a value: QVERIFY leaves with a plain
        // return, which does not compile here.
        if (!await(holder->login(QStringLiteral("sam@academy.test"), QStringLiteral("pw"))))
            qFatal("sign-in failed");
        // Forgets the sign-in request, so that callers count only their own.
        // switchRoleRefusedLocally(), for example, expects an empty list afterwards.
        fx.server->clearRequests();
        return holder;
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each test function and again before each data row, so a row
        // that closes the server does not affect the following one.
        fx.startServer();
        // A fresh service per test, so entries of one test never leak into the next.
        secrets = std::make_shared<KeychainSecretStore>(
            QStringLiteral("OrvanaAuthTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        preferences = std::make_shared<MemoryPreferenceStore>();
    }

    void cleanup()
    {
        // The keyring outlives the test and the service name is unique, so an entry left here
        // would never be overwritten by a later run. The result is ignored because many tests end
        // with no token stored.
        await(secrets->remove(AuthViewModel::tokenEntryName));
        // Asked after the last keychain call, so that the answer covers the removal as well as the
        // test itself.
        QVERIFY(!secrets->knownUnavailable());
        fx.stopServer();
    }

    // ----- Restore ---------------------------------------------------------------------------

    void restoreWithoutStoredToken()
    {
        // A cached user without a token is not a session: the record is planted to show that
        // restoring does not present user 5 on the strength of it alone.
        preferences->values.insert(AuthViewModel::userEntryName, text(user(5, "student")));
        auto holder = makeHolder();
        Recorder recorder(*holder);
        await(holder->restoreSession());
        // Listeners are notified twice even though nobody is restored; "-" marks a snapshot
        // without a user.
        QCOMPARE(recorder.userIds(), QStringList({"-", "-"}));
        QVERIFY(!holder->currentUser());
        QVERIFY(!ApiService::sessionToken());
        // Without a token there is nothing to confirm, so the server must not be asked.
        QVERIFY(fx.server->requests().isEmpty());
    }

    // The column shownUsers lists the user id in each notification. With a usable cached record
    // there are three: nobody, the cached user while the server is asked, then the outcome, so
    // "rejected" gives "-", "5", "-". Without one the middle step is missing. Only the 401 row
    // ends the session; a 500 or a missing connection says nothing about the token, so it is kept.
    void restoreWithStoredToken_data()
    {
        QTest::addColumn<int>("status"); // 0: nothing listens
        QTest::addColumn<QString>("cachedUser");
        QTest::addColumn<QStringList>("shownUsers");
        QTest::addColumn<bool>("sessionKept");

        const QString cached = text(user(5, "student", "Cached Name"));
        QTest::newRow("accepted") << 200 << cached << QStringList({"-", "5", "5"}) << true;
        QTest::newRow("accepted, no cached user") << 200 << QString() << QStringList({"-", "5"}) << true;
        QTest::newRow("rejected") << 401 << cached << QStringList({"-", "5", "-"}) << false;
        QTest::newRow("server error keeps the session") << 500 << cached << QStringList({"-", "5", "5"}) << true;
        QTest::newRow("unreachable keeps the session") << 0 << cached << QStringList({"-", "5", "5"}) << true;
        // This row and the two after it cover text that is not JSON, JSON that is not an object,
        // and an object whose name is a number. Each must count as no cached user, yet the token
        // stays, so sessionKept is true although nobody is shown.
        QTest::newRow("unreachable, broken cached user")
            << 0 << QStringLiteral("{not json") << QStringList({"-", "-"}) << true;
        QTest::newRow("unreachable, cached list") << 0 << QStringLiteral("[1,2]") << QStringList({"-", "-"}) << true;
        QTest::newRow("unreachable, wrongly typed record")
            << 0 << QStringLiteral(R"({"id":5,"name":7})") << QStringList({"-", "-"}) << true;
    }

    void restoreWithStoredToken()
    {
        QFETCH(int, status);
        QFETCH(QString, cachedUser);
        QFETCH(QStringList, shownUsers);
        QFETCH(bool, sessionKept);

        storeToken(QStringLiteral("tok-stored"));
        // An empty column means that the preference entry is absent, not that it is present with
        // an empty value.
        if (!cachedUser.isEmpty())
            preferences->values.insert(AuthViewModel::userEntryName, cachedUser);
        // Closing the listening server makes the request fail at the connection, which is a
        // different path from an error status in an answer.
        if (status == 0)
            fx.server->close();
        else if (status == 200)
            fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(5, "instructor", "Fresh Name"));
        else
            fx.server->on("GET", QStringLiteral("/api/user")).reply(status, Json{{"message", "nope"}});

        auto holder = makeHolder();
        Recorder recorder(*holder);
        await(holder->restoreSession());

        QCOMPARE(recorder.userIds(), shownUsers);
        // A restore runs silently: even the 500 and unreachable rows must not show a loading state
        // or an error in any notification.
        for (const Snapshot &s : recorder.snapshots) {
            QVERIFY(!s.loading);
            QVERIFY(!s.error);
        }
        QVERIFY(!holder->errorMessage());
        // A closed server records no request, so the count and the header can be checked only when
        // an answer was scripted.
        if (status != 0) {
            QCOMPARE(fx.server->requests().size(), 1);
            QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer tok-stored"));
        }

        // A rejected token must disappear from the holder, ApiService, the keychain and the
        // preferences alike; a remainder in one of them could bring the session back.
        if (!sessionKept) {
            QVERIFY(!holder->currentUser());
            QVERIFY(!ApiService::sessionToken());
            QVERIFY(!storedToken());
            QVERIFY(!preferences->values.contains(AuthViewModel::userEntryName));
            return;
        }
        // The token has to be in use and still stored even in the rows that end without a user,
        // because the session counts as kept there.
        QCOMPARE(ApiService::sessionToken(), std::optional<QString>(QStringLiteral("tok-stored")));
        QCOMPARE(storedToken(), std::optional<QString>(QStringLiteral("tok-stored")));
        if (shownUsers.last() == QLatin1String("-")) {
            QVERIFY(!holder->currentUser());
            return;
        }
        // The cached record has no token of its own, so the user must have received it from the
        // keychain.
        QCOMPARE(holder->currentUser()->token(), QStringLiteral("tok-stored"));
        if (status == 200) {
            // The server's record replaces the cached one and is stored again, without its token.
            QCOMPARE(holder->currentUser()->name(), QStringLiteral("Fresh Name"));
            QCOMPARE(holder->currentUser()->role(), QStringLiteral("instructor"));
            const auto stored = storedUser(*preferences);
            QVERIFY(stored);
            QCOMPARE(jsonread::textForm((*stored)["name"]), QStringLiteral("Fresh Name"));
            QVERIFY(!stored->contains("token"));
        } else {
            // With a 500 or no connection there is no newer record: the cached name stays visible
            // and the stored text must be unchanged to the character.
            QCOMPARE(holder->currentUser()->name(), QStringLiteral("Cached Name"));
            QCOMPARE(preferences->values.value(AuthViewModel::userEntryName), cachedUser);
        }
    }

    // Two tokens in the clear are planted: "tok-legacy" as its own preference entry and
    // "tok-in-record" inside the cached user. A token already in the secret store wins over both.
    // If there is none, "tok-legacy" is moved there and used. "tok-in-record" is never the one
    // expected.
    void restoreNeverKeepsAPlainToken_data()
    {
        QTest::addColumn<QString>("protectedToken"); // empty: the secret store holds none
        QTest::addColumn<QString>("sessionToken");   // the token the restored session uses
        QTest::addColumn<bool>("reachable");         // false: nothing is stored again afterwards
        QTest::newRow("moved to the secret store") << QString() << QStringLiteral("tok-legacy") << true;
        QTest::newRow("secret store already holds one")
            << QStringLiteral("tok-stored") << QStringLiteral("tok-stored") << true;
        QTest::newRow("secret store holds one, server away")
            << QStringLiteral("tok-stored") << QStringLiteral("tok-stored") << false;
    }

    void restoreNeverKeepsAPlainToken()
    {
        QFETCH(QString, protectedToken);
        QFETCH(QString, sessionToken);
        QFETCH(bool, reachable);
        // An older version kept the token in the preference store and the record with its token.
        if (!protectedToken.isEmpty())
            storeToken(protectedToken);
        preferences->values.insert(AuthViewModel::tokenEntryName, QStringLiteral("tok-legacy"));
        Json cached = user(5, "student");
        cached["token"] = "tok-in-record";
        preferences->values.insert(AuthViewModel::userEntryName, text(cached));
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(5, "student"));
        if (!reachable)
            fx.server->close();

        auto holder = makeHolder();
        await(holder->restoreSession());

        // Only an answering server leaves a request to inspect and a fresh record that is stored
        // without its token. In the first row the header must read "Bearer tok-legacy".
        if (reachable) {
            QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer ") + sessionToken.toUtf8());
            QVERIFY(!storedUser(*preferences)->contains("token"));
        }
        QCOMPARE(holder->currentUser()->token(), sessionToken);
        // In the first row this shows the move, since the keychain was empty before; in the others
        // it shows that the legacy token did not overwrite the protected one.
        QCOMPARE(storedToken(), std::optional<QString>(sessionToken));
        // The token in the clear is gone in every case.
        QVERIFY(!preferences->values.contains(AuthViewModel::tokenEntryName));
    }

    void restoreWithCachedRecordTakesStoredToken()
    {
        // A record that still carries a token: the stored token wins, also while the server is away.
        storeToken(QStringLiteral("tok-stored"));
        Json cached = user(5, "student");
        cached["token"] = "tok-in-record";
        preferences->values.insert(AuthViewModel::userEntryName, text(cached));
        // With the server away the user can come only from the cached record, so its token must be
        // replaced while that record is loaded and not by a later answer.
        fx.server->close();
        auto holder = makeHolder();
        await(holder->restoreSession());
        QCOMPARE(holder->currentUser()->token(), QStringLiteral("tok-stored"));
    }

    // ----- Sign-in and registration ----------------------------------------------------------

    void login_data()
    {
        QTest::addColumn<int>("status"); // 0: nothing listens
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: success

        // The user record is deliberately sparse and its id is a number. The test expects the id
        // as the text "9" and the missing fields filled in when stored, for example the name
        // "User" and the student number "#VQ-9".
        QTest::newRow("accepted") << 200 << QByteArray(R"({"token":"tok-new","user":{"id":9,"role":"student"}})")
                                  << QString();
        // An empty object carries no message, so the wording has to be chosen by the status; the
        // 422 row instead passes on the server's own text.
        QTest::newRow("invalid credentials") << 401 << QByteArray("{}") << QStringLiteral("Invalid email or password.");
        QTest::newRow("server's message")
            << 422 << QByteArray(R"({"message":"Account locked."})") << QStringLiteral("Account locked.");
        QTest::newRow("too many attempts")
            << 429 << QByteArray("{}") << QStringLiteral("Too many sign-in attempts. Please wait and try again.");
        // The expected message contains the server's address, which is not known in this table, so
        // a marker stands here and login() puts in the full text.
        QTest::newRow("unreachable") << 0 << QByteArray() << QStringLiteral("<connection>");
    }

    void login()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // Taken before the server may be closed, because the connection message has to name this
        // address.
        const QString base = fx.server->baseUrl();
        if (status == 0)
            fx.server->close();
        else
            fx.server->on("POST", QStringLiteral("/api/login")).reply(status, body, "application/json");
        if (error == QLatin1String("<connection>"))
            error = QStringLiteral("Cannot connect to server (") + base +
                QStringLiteral(") during sign in. Verify your internet connection or open Server Settings "
                               "to update the server URL.");

        auto holder = makeHolder();
        Recorder recorder(*holder);
        const bool ok = await(holder->login(QStringLiteral("sam@academy.test"), QStringLiteral("secret")));

        // An empty error column means success, so the same value decides the expected result and
        // the number of notifications.
        QCOMPARE(ok, error.isEmpty());
        // Loading; then, signed in, the new user at once and the end of loading once it is stored.
        QCOMPARE(recorder.count(), error.isEmpty() ? 3 : 2);
        QVERIFY(recorder.snapshots.front().loading);
        QVERIFY(!recorder.snapshots.front().error);
        QVERIFY(!holder->isLoading());
        if (!ok) {
            QCOMPARE(holder->errorMessage(), std::optional<QString>(error));
            QCOMPARE(recorder.snapshots.back().error, std::optional<QString>(error));
            // A failed first sign-in must leave no trace: no user, no token in the keychain and no
            // cached record.
            QVERIFY(!holder->currentUser());
            QVERIFY(!storedToken());
            QVERIFY(!preferences->values.contains(AuthViewModel::userEntryName));
            return;
        }
        QVERIFY(!holder->errorMessage());
        QCOMPARE(holder->currentUser()->id(), QStringLiteral("9"));
        QCOMPARE(holder->currentUser()->token(), QStringLiteral("tok-new"));
        QCOMPARE(ApiService::sessionToken(), std::optional<QString>(QStringLiteral("tok-new")));
        QCOMPARE(storedToken(), std::optional<QString>(QStringLiteral("tok-new")));
        // The record is stored in its own key order, without the token.
        QCOMPARE(preferences->values.value(AuthViewModel::userEntryName),
            QStringLiteral(R"({"id":"9","name":"User","email":"","studentNumber":"#VQ-9","role":"student",)"
                           R"("is_superadmin":false,"is_suspended":false,"referral_code":"","wallet_balance":0.0})"));
        QVERIFY(!preferences->values.value(AuthViewModel::userEntryName).contains(QLatin1String("tok-new")));
    }

    void failedLoginKeepsSignedInUser()
    {
        auto holder = signedInHolder();
        const auto before = holder->currentUser();
        // Scripting the same route again takes the place of the 200 answer that signedInHolder()
        // set up; the steps below depend on that.
        fx.server->on("POST", QStringLiteral("/api/login")).reply(401, Json::object());
        QVERIFY(!await(holder->login(QStringLiteral("other@academy.test"), QStringLiteral("x"))));
        // A refused attempt for another account must not sign out the present user: the user and
        // "tok-in" stay, and only the error message is new.
        QCOMPARE(holder->currentUser(), before);
        QCOMPARE(holder->errorMessage(), std::optional<QString>(QStringLiteral("Invalid email or password.")));
        QCOMPARE(storedToken(), std::optional<QString>(QStringLiteral("tok-in")));

        // The next attempt clears the message as it starts.
        fx.server->on("POST", QStringLiteral("/api/login")).reply(200, sessionAnswer("tok-2", user(22, "student")));
        Recorder recorder(*holder);
        QVERIFY(await(holder->login(QStringLiteral("other@academy.test"), QStringLiteral("y"))));
        // The first snapshot belongs to the start of the attempt, so the old message must be gone
        // before the server has answered.
        QVERIFY(!recorder.snapshots.front().error);
        QVERIFY(!holder->errorMessage());
        QCOMPARE(holder->currentUser()->id(), QStringLiteral("22"));
        QCOMPARE(storedToken(), std::optional<QString>(QStringLiteral("tok-2")));
    }

    void registerUser_data()
    {
        QTest::addColumn<QString>("referral");
        QTest::addColumn<bool>("sent");
        // The code is sent trimmed: " FRIEND42 " arrives as "FRIEND42". A code of blanks only
        // trims to nothing, and then the field is left out of the request instead of being sent
        // empty.
        QTest::newRow("with referral") << QStringLiteral(" FRIEND42 ") << true;
        QTest::newRow("blank referral") << QStringLiteral("   ") << false;
        QTest::newRow("without referral") << QString() << false;
    }

    void registerUser()
    {
        QFETCH(QString, referral);
        QFETCH(bool, sent);
        fx.server->on("POST", QStringLiteral("/api/register"))
            .reply(201, sessionAnswer("tok-reg", user(30, "student")));

        auto holder = makeHolder();
        Recorder recorder(*holder);
        // Only a null QString becomes nullopt. The string of blanks is not null, so it reaches
        // registerUser() as a real value and tests the trimming there.
        const std::optional<QString> code = referral.isNull() ? std::nullopt : std::optional<QString>(referral);
        QVERIFY(await(holder->registerUser(
            QStringLiteral("New@Academy.test "), QStringLiteral("New One"), QStringLiteral("pw123456"), code)));

        const Json body = *fx.server->last().json();
        QCOMPARE(body.contains("referral_code"), sent);
        if (sent)
            QCOMPARE(jsonread::textForm(body["referral_code"]), QStringLiteral("FRIEND42"));
        // The call passes no role, yet the request must name "student".
        QCOMPARE(jsonread::textForm(body["role"]), QStringLiteral("student"));
        QCOMPARE(recorder.count(), 3); // loading, the new user, stored
        QVERIFY(recorder.snapshots.front().loading);
        QVERIFY(!holder->isLoading());
        QCOMPARE(holder->currentUser()->id(), QStringLiteral("30"));
        QCOMPARE(ApiService::sessionToken(), std::optional<QString>(QStringLiteral("tok-reg")));
        QCOMPARE(storedToken(), std::optional<QString>(QStringLiteral("tok-reg")));
        QVERIFY(storedUser(*preferences));
    }

    void registerRefused()
    {
        Json refusal = Json::object();
        // The answer has no top-level message, so the text shown to the user has to be taken from
        // the list under the field "email".
        refusal["errors"] = Json{{"email", Json::array({"The email has already been taken."})}};
        fx.server->on("POST", QStringLiteral("/api/register")).reply(422, refusal);
        auto holder = makeHolder();
        QVERIFY(!await(holder->registerUser(QStringLiteral("a@b.c"), QStringLiteral("A"), QStringLiteral("pw"))));
        QCOMPARE(holder->errorMessage(), std::optional<QString>(QStringLiteral("The email has already been taken.")));
        QVERIFY(!holder->currentUser());
        QVERIFY(!holder->isLoading());
        QVERIFY(!storedToken());
    }

    // ----- Sign-out ---------------------------------------------------------------------------

    void logoutClearsBothStores()
    {
        auto holder = signedInHolder();
        // A token in the clear is planted next to the session, so that the check for empty
        // preferences also proves that sign-out removes this entry.
        preferences->values.insert(AuthViewModel::tokenEntryName, QStringLiteral("tok-legacy"));
        Recorder recorder(*holder);
        // Not awaited yet, so the check that follows sees only what logout() did before it
        // returned to its caller.
        auto running = holder->logout();
        // Signed out for the listeners before the server has been told.
        QCOMPARE(recorder.userIds(), QStringList({"-"}));
        await(std::move(running));

        QVERIFY(!holder->currentUser());
        QVERIFY(!storedToken());
        QVERIFY(preferences->values.isEmpty());
        QCOMPARE(fx.server->requestsTo("POST", QStringLiteral("/api/logout")).size(), 1);
        // The user is already gone for the listeners when this request goes out, yet it must still
        // carry the old token. Dropping the token before the request is built would break this.
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer tok-in"));
        QVERIFY(!ApiService::sessionToken());
        // The one notification came at the start; finishing the sign-out must not announce
        // anything more.
        QCOMPARE(recorder.count(), 1);
    }

    void logoutAsGuest()
    {
        // Leftovers in both stores, but a holder that never restored them: sign-out must still
        // clear both. As this holder has no session, no request is sent to the server.
        storeToken(QStringLiteral("tok-left"));
        preferences->values.insert(AuthViewModel::userEntryName, text(user(5, "student")));
        auto holder = makeHolder();
        Recorder recorder(*holder);
        await(holder->logout());
        QCOMPARE(recorder.count(), 1);
        QVERIFY(!storedToken());
        QVERIFY(preferences->values.isEmpty());
        QVERIFY(fx.server->requests().isEmpty());
    }

    // ----- Role switch -----------------------------------------------------------------------

    void switchRoleRefusedLocally_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("userRole");
        QTest::addColumn<QString>("error");
        // "superadmin" is refused to everyone tested, even an admin, while "admin" is refused to
        // instructors and students with a text of its own.
        const QString sovereign = QStringLiteral("Permission Denied: Sovereign SuperAdmin status is non-transferable.");
        const QString noAdmin = QStringLiteral("Permission Denied: Instructors and students cannot switch to Admin.");
        QTest::newRow("superadmin for an admin") << "superadmin"
                                                 << "admin" << sovereign;
        QTest::newRow("superadmin for a student") << "superadmin"
                                                  << "student" << sovereign;
        QTest::newRow("admin for an instructor") << "admin"
                                                 << "instructor" << noAdmin;
        QTest::newRow("admin for a student") << "admin"
                                             << "student" << noAdmin;
    }

    void switchRoleRefusedLocally()
    {
        QFETCH(QString, role);
        QFETCH(QString, userRole);
        QFETCH(QString, error);
        // The temporary QByteArray lives until the end of the full expression, so the pointer
        // stays valid throughout the call.
        auto holder = signedInHolder(userRole.toUtf8().constData());
        const auto before = holder->currentUser();
        Recorder recorder(*holder);
        QVERIFY(!await(holder->switchRole(role)));
        QCOMPARE(holder->errorMessage(), std::optional<QString>(error));
        // The refusal is announced exactly once, with no loading step before it, and the user
        // stays the same.
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(holder->currentUser(), before);
        QVERIFY(fx.server->requests().isEmpty());
    }

    void switchRoleWithoutUser()
    {
        auto holder = makeHolder();
        Recorder recorder(*holder);
        QVERIFY(!await(holder->switchRole(QStringLiteral("instructor"))));
        // Without a user the call returns false in silence, with no notification and no message,
        // unlike the refusals above.
        QCOMPARE(recorder.count(), 0);
        QVERIFY(!holder->errorMessage());
        QVERIFY(fx.server->requests().isEmpty());
    }

    void switchRoleThroughServer()
    {
        auto holder = signedInHolder("student");
        fx.server->on("POST", QStringLiteral("/api/user/switch-role"))
            .reply(403, Json{{"message", "Not approved yet."}});
        // The server may still refuse what the local check lets through. Its message is shown and
        // the role stays "student".
        QVERIFY(!await(holder->switchRole(QStringLiteral("instructor"))));
        QCOMPARE(holder->errorMessage(), std::optional<QString>(QStringLiteral("Not approved yet.")));
        QCOMPARE(holder->currentUser()->role(), QStringLiteral("student"));

        fx.server->on("POST", QStringLiteral("/api/user/switch-role"))
            .reply(200, Json{{"user", user(21, "instructor")}});
        Recorder recorder(*holder);
        QVERIFY(await(holder->switchRole(QStringLiteral("instructor"))));
        QCOMPARE(text(*fx.server->last().json()), QStringLiteral(R"({"role":"instructor"})"));
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer tok-in"));
        QCOMPARE(recorder.count(), 1);
        QVERIFY(!holder->errorMessage());
        QCOMPARE(holder->currentUser()->role(), QStringLiteral("instructor"));
        // The user in the answer carries no token, so the holder has to carry the current one over
        // to the new record. Otherwise the switch would lose the session.
        QCOMPARE(holder->currentUser()->token(), QStringLiteral("tok-in"));
        QCOMPARE(jsonread::textForm((*storedUser(*preferences))["role"]), QStringLiteral("instructor"));
        QCOMPARE(storedToken(), std::optional<QString>(QStringLiteral("tok-in")));
    }

    // ----- A restore overtaken by a sign-in, registration or sign-out -------------------------

    void lateRestoreIsDropped_data()
    {
        // Every row finishes an action while the restore still waits for its answer about
        // "tok-old". A late 200 could bring back user 5, and a late 401 could sign out the user
        // who has just signed in; neither may happen.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("restoreStatus");
        QTest::newRow("sign-out, then the session is confirmed") << "logout" << 200;
        QTest::newRow("sign-in, then the old session is confirmed") << "login" << 200;
        QTest::newRow("sign-in, then the old session is rejected") << "login" << 401;
        QTest::newRow("registration, then the old session is rejected") << "register" << 401;
    }

    void lateRestoreIsDropped()
    {
        QFETCH(QString, action);
        QFETCH(int, restoreStatus);
        storeToken(QStringLiteral("tok-old"));
        preferences->values.insert(AuthViewModel::userEntryName, text(user(5, "student")));
        // The delay holds the answer back so that the action below can finish first. Only the
        // restore request is delayed; sign-in and registration answer at once.
        if (restoreStatus == 200)
            fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(5, "student")).delay(800);
        else
            fx.server->on("GET", QStringLiteral("/api/user")).reply(restoreStatus, Json::object()).delay(800);
        fx.server->on("POST", QStringLiteral("/api/login"))
            .reply(200, sessionAnswer("tok-new", user(40, "instructor")));
        fx.server->on("POST", QStringLiteral("/api/register"))
            .reply(201, sessionAnswer("tok-new", user(40, "student")));

        auto holder = makeHolder();
        auto restore = holder->restoreSession(); // started the way the app root starts it
        // Continues only once the request has reached the server. By then the restore has read
        // "tok-old" and shows the cached user 5, so the action really does overtake it.
        QVERIFY(fx.server->waitForRequests(1));
        QCOMPARE(holder->currentUser()->id(), QStringLiteral("5"));

        if (action == QLatin1String("logout"))
            await(holder->logout());
        else if (action == QLatin1String("login"))
            QVERIFY(await(holder->login(QStringLiteral("new@academy.test"), QStringLiteral("pw"))));
        else
            QVERIFY(await(
                holder->registerUser(QStringLiteral("new@academy.test"), QStringLiteral("N"), QStringLiteral("pw"))));
        // Attached after the action, so that the action's own notifications are not counted and
        // any recorded change must come from the late answer.
        Recorder recorder(*holder);
        await(std::move(restore));
        QCOMPARE(recorder.count(), 0); // the late answer changes nothing

        if (action == QLatin1String("logout")) {
            QVERIFY(!holder->currentUser());
            QVERIFY(!ApiService::sessionToken());
            QVERIFY(!storedToken());
            QVERIFY(preferences->values.isEmpty());
        } else {
            // User 40 and "tok-new" must survive in all four places, whether the old session was
            // confirmed or rejected.
            QCOMPARE(holder->currentUser()->id(), QStringLiteral("40"));
            QCOMPARE(ApiService::sessionToken(), std::optional<QString>(QStringLiteral("tok-new")));
            QCOMPARE(storedToken(), std::optional<QString>(QStringLiteral("tok-new")));
            QCOMPARE(jsonread::textForm((*storedUser(*preferences))["id"]), QStringLiteral("40"));
        }
    }

    // ----- The program's own stores ---------------------------------------------------------

    void defaultStoresKeepTheSession()
    {
        // Only inside the throw-away keyring and home of the test wrapper.
        if (!QDir::homePath().startsWith(QDir::tempPath()))
            QSKIP("needs the private keyring session of tests/support/with-keyring");
        // A default QSettings object takes its location from the organization name, so this has to
        // be set before the first holder or QSettings is created.
        QCoreApplication::setOrganizationName(QStringLiteral("OrvanaTest"));
        fx.server->on("POST", QStringLiteral("/api/login")).reply(200, sessionAnswer("tok-real", user(9, "student")));
        fx.server->on("GET", QStringLiteral("/api/user")).reply(200, user(9, "student"));
        {
            // The inner scope destroys the first holder before the restore, much as if the program
            // had ended, so the next one has only the stores to rely on.
            AuthViewModel holder;
            QVERIFY(await(holder.login(QStringLiteral("sam@academy.test"), QStringLiteral("pw"))));
        }
        KeychainSecretStore programStore;
        QCOMPARE(await(programStore.read(AuthViewModel::tokenEntryName)).value, QStringLiteral("tok-real"));
        QVERIFY(!QSettings().value(AuthViewModel::userEntryName).toString().contains(QLatin1String("tok-real")));

        // This token does not belong to a holder and would outlive the one destroyed above.
        // Clearing it makes sure that the restored token comes from the keychain.
        ApiService::setSessionToken(std::nullopt);
        AuthViewModel next;
        await(next.restoreSession());
        QCOMPARE(next.currentUser()->token(), QStringLiteral("tok-real"));
        // This sign-out also tidies up: cleanup() removes the token only from the test's own
        // service, not from the default store used here.
        await(next.logout());
        QCOMPARE(await(programStore.read(AuthViewModel::tokenEntryName)).status, Status::notFound);
        QVERIFY(!QSettings().contains(AuthViewModel::userEntryName));
    }
};

ORVANA_GUILESS_TEST(AuthViewModelKeychainTest)
#include "tst_auth_view_model_keychain.moc"
