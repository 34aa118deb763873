#pragma once
// Runs a video component's initialisation from a test and hands back how it ended.

#include "core/platform/video_component.h"
#include "support/await.h"

#include <chrono>
#include <optional>

namespace testsupport {

// The failure of initialize(limit), or nothing when the component became ready. The test gives up
// (AwaitTimeout) when the call itself has not ended within `waitLimit`.
inline std::optional<VideoComponentError> initialisationError(VideoComponent &video, std::chrono::milliseconds limit,
    std::chrono::milliseconds waitLimit = std::chrono::seconds(40))
{
    std::exception_ptr error = awaitError(video.initialize(limit), waitLimit);
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const VideoComponentError &e) {
        return e;
    } catch (...) {
    }
    return VideoComponentError(VideoComponentError::Reason::Failed, QStringLiteral("<another exception type>"));
}

} // namespace testsupport
