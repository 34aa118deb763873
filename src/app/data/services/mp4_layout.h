#pragma once
// Where an MP4 (ISO base media) file keeps its index, read from the file's first bytes.
//
// A player needs the index (the "moov" box) before it can show a picture. Files written with
// "faststart" put it before the media data ("mdat"); many recorded files put it after, at the end
// of the file, and a player reading over HTTP then asks for the end of the file first. The file
// comes from outside: box sizes are read with overflow checks and nothing is trusted beyond the
// bytes given and the file's length.

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace mp4layout {

// The offset of the first byte after the media data when the top-level boxes in `head` (the
// file's first bytes) reach the media data before any index and the media data ends before
// `fileLength`: the index lies there. None for an index first, media data to the end of the file,
// a head that ends before the media data, or bytes that are not top-level boxes.
std::optional<qint64> indexAfterMedia(QByteArrayView head, qint64 fileLength);

} // namespace mp4layout
