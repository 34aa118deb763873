#pragma once
// Waits until no server request and no picture download is under way, so that a test that closed
// its pages ends only after their last answers arrived (or failed): a coroutine still waiting when
// the process exits is reported as a leak by the sanitizers.

#include "data/services/network_image_loader.h"
#include "data/services/requests_under_way.h"

#include <QTest>

namespace testsupport {

inline bool waitForRequestsToEnd(int timeoutMs = 20000)
{
    return QTest::qWaitFor(
        [] { return apiRequestsUnderWay() == 0 && NetworkImageLoader::shared().pendingCount() == 0; }, timeoutMs);
}

} // namespace testsupport
