#pragma once
// The set-up every network test of the client shares: a fresh fake academy server as the
// client's base address, over a fresh in-memory preference store, with the client's class-level
// state (session token, workspace mode, cached catalogue) empty and the normal time limits.

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "data/services/api_errors.h"
#include "data/services/api_service.h"
#include "data/services/api_timeouts.h"
#include "support/await.h"
#include "support/fake_academy_server.h"

#include <exception>
#include <memory>

namespace testsupport {

// No session, no workspace mode, no cached catalogue.
inline void resetClientState()
{
    ApiService::sessionToken.reset();
    ApiService::activeWorkspaceMode.reset();
    ApiService::cachedCatalog.reset();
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
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const E &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace testsupport
