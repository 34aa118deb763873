#include "main/video_component_registration.h"

#include "core/platform/media_library.h"

void registerVideoComponent()
{
    // Finds the media library beside the app library; it is loaded with the first video, so that
    // starting the app does not load Qt Multimedia.
    MediaLibrary::installed();
}
