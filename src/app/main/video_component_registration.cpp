#include "main/video_component_registration.h"

#include "core/platform/multimedia_video_component.h"

void registerVideoComponent()
{
    // Before anything touches Qt Multimedia.
    MultimediaVideoComponent::selectBackend();
}
