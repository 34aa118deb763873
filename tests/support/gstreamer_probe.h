#pragma once
// Whether the GStreamer elements that real playback needs are installed. Asked of GStreamer's own
// registry (the library is opened at run time; no GStreamer headers are needed), so a test can
// skip with the names of what is missing instead of failing on a machine without the plugins.

#include <QStringList>

namespace testsupport {

// The element names among `elements` that GStreamer cannot create; every name when GStreamer
// itself is missing.
QStringList missingGStreamerElements(const QStringList &elements);

// What plays the sample lesson: MP4 (qtdemux, h264 and aac decoders), HLS (hlsdemux, tsdemux),
// over HTTP (souphttpsrc), into Qt's sink (videoconvert, playbin).
QStringList playbackElements();

} // namespace testsupport
