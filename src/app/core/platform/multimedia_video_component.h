#pragma once
// The real video component: Qt Multimedia with its GStreamer backend. It lives in the media
// library (MediaLibrary), which `create` loads the first time; the app library itself does not
// link Qt Multimedia.

#include "core/platform/video_component.h"

#include <memory>

class MultimediaVideoComponent {
public:
    MultimediaVideoComponent() = delete;

    // A new component for `source`. When the media library is missing or cannot be loaded, a
    // component whose initialisation fails with the reason (VideoComponentError Failed).
    static std::unique_ptr<VideoComponent> create(const VideoSource &source);
};
