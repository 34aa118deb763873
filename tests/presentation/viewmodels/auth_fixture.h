#pragma once
// Shared pieces of the session-holder tests: the fake academy server scripted with the session
// routes, a recorder of the holder's notifications, and readers of the stored session.

#include "core/platform/preference_store.h"
#include "core/platform/secret_store.h"
#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"

#include <QObject>
#include <QString>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace authtest {

using testsupport::await;
using testsupport::FakeAcademyServer;

inline Json user(int id, const char *role, const char *name = "Sam Lee")
{
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["email"] = "sam@academy.test";
    json["role"] = role;
    json["referral_code"] = "REF7";
    json["wallet_balance"] = 12.5;
    return json;
}

// A sign-in or registration answer: {"token": ..., "user": {...}}.
inline Json sessionAnswer(const char *token, Json record)
{
    Json json = Json::object();
    json["token"] = token;
    json["user"] = std::move(record);
    return json;
}

inline QString text(const Json &json)
{
    return QString::fromUtf8(jsonread::dump(json));
}

// What listeners could read at one notification.
struct Snapshot {
    QString userId; // "-" for a guest
    bool loading = false;
    std::optional<QString> error;
};

class Recorder {
public:
    explicit Recorder(AuthViewModel &holder)
    {
        QObject::connect(&holder, &AuthViewModel::changed, &m_context, [this, &holder] {
            const auto user = holder.currentUser();
            snapshots.push_back({user ? user->id() : QStringLiteral("-"), holder.isLoading(), holder.errorMessage()});
        });
    }
    int count() const { return int(snapshots.size()); }
    QStringList userIds() const
    {
        QStringList ids;
        for (const Snapshot &s : snapshots)
            ids.append(s.userId);
        return ids;
    }
    std::vector<Snapshot> snapshots;

private:
    QObject m_context;
};

// The stored user record, parsed (none when absent or not JSON).
inline std::optional<Json> storedUser(PreferenceStore &preferences)
{
    const auto textValue = preferences.readString(AuthViewModel::userEntryName);
    if (!textValue)
        return std::nullopt;
    return jsonread::parse(textValue->toUtf8());
}

// The server and the client's shared state, fresh for every test, with sign-out answered.
class ServerFixture : public testsupport::ApiTestFixture {
public:
    void startServer()
    {
        start();
        server->on("POST", QStringLiteral("/api/logout")).reply(200, Json::object());
    }

    void stopServer() { stop(); }

    // Requests whose Authorization header names the token.
    int requestsBearing(const QString &token) const
    {
        int count = 0;
        for (const auto &request : server->requests()) {
            if (request.header("Authorization") == QByteArray("Bearer ") + token.toUtf8())
                ++count;
        }
        return count;
    }
};

} // namespace authtest
