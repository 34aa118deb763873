// The media library's one entry point (see core/platform/media_library.h): the app resolves it by
// name after loading the library and makes every real video component through it.

#include "core/platform/media_library.h"
#include "media_player_video_component.h"

extern "C" Q_DECL_EXPORT VideoComponent *ORVANA_MEDIA_ENTRY_POINT(const VideoSource &source);

VideoComponent *ORVANA_MEDIA_ENTRY_POINT(const VideoSource &source)
{
    // Before this library's first use of Qt Multimedia.
    MediaPlayerVideoComponent::selectBackend();
    return new MediaPlayerVideoComponent(source);
}

// The loader calls it through this type.
[[maybe_unused]] static constexpr MediaLibrary::EntryPoint entryPointType = &ORVANA_MEDIA_ENTRY_POINT;
