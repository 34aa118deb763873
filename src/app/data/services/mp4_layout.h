#pragma once
// Reading the layout of an MP4 (ISO base media) file: its boxes, where it keeps its index, and the
// movie's length from its header.
//
// A player needs the index (the "moov" box) before it can show a picture. Files written with
// "faststart" put it before the media data ("mdat"); many recorded files put it after, at the end
// of the file, and a player reading over HTTP then asks for the end of the file first. The file
// comes from outside: box sizes are read with overflow checks and nothing is trusted beyond the
// bytes given and the file's length.

#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <optional>

namespace mp4layout {

// A box header: 8 bytes (size, type), or 16 when the size field is 1 and a 64-bit size follows.
struct BoxHeader {
    quint64 size = 0;           // the whole box, header included
    std::array<char, 4> type{}; // four one-byte characters
    qint64 headerSize = 8;

    bool is(const char (&name)[5]) const { return std::equal(type.begin(), type.end(), name); }
};

inline constexpr qint64 compactHeaderSize = 8;
inline constexpr qint64 largeHeaderSize = 16;

// Whether the compact header in `bytes` (at least 8 bytes) announces a 64-bit size.
bool hasLargeSize(QByteArrayView bytes);

// The header at the start of `bytes`; `remaining` is the number of bytes from the box's start to
// the end of what holds it (a box of size 0 runs there). None when the bytes end before the
// header does or the size is smaller than the header. The size is not checked against
// `remaining`: the caller decides what a box reaching past its container means.
std::optional<BoxHeader> readBoxHeader(QByteArrayView bytes, quint64 remaining);

// The offset of the first byte after the media data when the top-level boxes in `head` (the
// file's first bytes) reach the media data before any index and the media data ends before
// `fileLength`: the index lies there. None for an index first, media data to the end of the file,
// a head that ends before the media data, or bytes that are not top-level boxes.
std::optional<qint64> indexAfterMedia(QByteArrayView head, qint64 fileLength);

} // namespace mp4layout
