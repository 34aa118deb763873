#pragma once
// Owning handles for a video component and a stream proxy that release them the safe way: the
// object is disposed at once (nothing fires afterwards) and deleted from the event loop, since the
// release may run inside one of its own notifications.
//
//   MediaHandles::Component video = MediaHandles::component(factory(source).release());

#include <memory>

class VideoComponent;
class VideoStreamBufferProxy;

namespace MediaHandles {

void releaseComponent(VideoComponent *component);
void releaseProxy(VideoStreamBufferProxy *proxy);

using Component = std::unique_ptr<VideoComponent, void (*)(VideoComponent *)>;
using Proxy = std::unique_ptr<VideoStreamBufferProxy, void (*)(VideoStreamBufferProxy *)>;

} // namespace MediaHandles
