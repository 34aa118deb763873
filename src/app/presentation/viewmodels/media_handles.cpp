/*
 * Stops a media object at once and leaves its deletion to the event loop; unique_ptr never calls
 * these deleters with null.
 */
#include "presentation/viewmodels/media_handles.h"

#include "core/platform/video_component.h"
#include "data/services/video_stream_buffer_proxy.h"

namespace MediaHandles {

void releaseComponent(VideoComponent *component)
{
    component->dispose();
    component->deleteLater();
}

void releaseProxy(VideoStreamBufferProxy *proxy)
{
    proxy->dispose();
    proxy->deleteLater();
}

} // namespace MediaHandles
