/*
 * Forwards creation to the one shared media library object, which loads on demand.
 */
#include "core/platform/multimedia_video_component.h"

#include "core/platform/media_library.h"
#include "core/platform/video_component.h"

std::unique_ptr<VideoComponent> MultimediaVideoComponent::create(const VideoSource &source)
{
    return MediaLibrary::installed().create(source);
}
