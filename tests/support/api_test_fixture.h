#pragma once
// The set-up every network test of the client shares: a fresh fake academy server as the
// client's base address, over a fresh in-memory preference store, with the client's class-level
// state (session token, workspace mode, cached catalogue) empty and the normal time limits.

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "data/models/json_read.h"
#include "data/models/user_model.h"
#include "data/services/api_errors.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/api_timeouts.h"
#include "support/await.h"
#include "support/fake_academy_server.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

// No session, no workspace mode, no cached catalogue.
inline void resetClientState()
{
    ApiService::setSessionToken(std::nullopt);
    ApiService::setActiveWorkspaceMode(std::nullopt);
    ApiService::clearCachedCatalog();
}

// A signed-in user whose record carries `token`: a client made for it acts for that user.
inline std::shared_ptr<const UserModel> userWithToken(const QString &token)
{
    return std::make_shared<const UserModel>(UserModel().copyWith(token));
}

// Makes the cached catalogue hold `courses` the way the program fills it: one catalogue load from
// the server, without a session for that moment (so no enrolments are laid over it). Afterwards
// the catalogue route answers 404 and the server has forgotten every request it recorded, so call
// it before the requests a test looks at. Returns the cached catalogue.
inline std::shared_ptr<const std::vector<CourseModel>> seedCatalogue(
    FakeAcademyServer &server, const std::vector<CourseModel> &courses)
{
    const std::optional<QString> session = ApiService::sessionToken();
    ApiService::setSessionToken(std::nullopt);
    Json list = Json::array();
    for (const CourseModel &course : courses)
        list.push_back(course.toJson());
    Json answer = Json::object();
    answer["data"] = std::move(list);
    server.on("GET", "/api/courses").reply(200, answer);
    ApiService client;
    await(client.getEnrolledCourses());
    ApiService::setSessionToken(session);
    server.on("GET", "/api/courses").reply(404);
    server.clearRequests();
    return ApiService::cachedCatalog();
}

struct ApiTestFixture {
    std::unique_ptr<FakeAcademyServer> server;
    std::shared_ptr<MemoryPreferenceStore> preferences; // where the address override is kept

    void start()
    {
        server = std::make_unique<FakeAcademyServer>();
        preferences = std::make_shared<MemoryPreferenceStore>();
        ApiConstants::resetForTesting();
        ApiConstants::setPreferenceStore(preferences);
        await(ApiConstants::setRuntimeOverride(server->baseUrl()));
        resetClientState();
        ApiTimeouts::setScale(1.0);
    }

    void stop()
    {
        ApiTimeouts::setScale(1.0);
        resetClientState();
        server.reset();
    }
};

// The text the caller would see for a failure, or "<no error>".
inline QString errorText(const std::exception_ptr &error)
{
    return error ? apiErrorText(error) : QStringLiteral("<no error>");
}

// Whether the operation failed with an error of type E.
template <typename E>
bool isA(const std::exception_ptr &error)
{
    return apiErrorIsA<E>(error);
}

} // namespace testsupport
