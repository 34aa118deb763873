#pragma once
// The length of an MP4 (ISO base media) movie, read from its movie header ("mvhd" inside "moov")
// without reading any media data: the top-level boxes are walked by their headers, "moov"'s
// children likewise, and of the movie header at most 36 bytes are read.
//
//   QFile file(path);
//   if (file.open(QIODevice::ReadOnly)) seconds = mp4layout::movieDurationSeconds(file);
//
// The file is hostile input: a box that reaches past the end of the file ends the walk (the
// children of a "moov" box are walked up to the file's end at most), no position is computed with
// an overflowing sum, and every step moves forward by at least one header, so the walk ends on any
// file. The length is duration / timescale rounded to the nearest second, halves up; none for a
// zero timescale, a header shorter than its version needs, a length beyond a signed 64-bit count,
// a read error, or no movie header at all.

#include <QtGlobal>

#include <optional>

class QIODevice;

namespace mp4layout {

// `file` is open for reading and random access; its size() is the file's length.
std::optional<qint64> movieDurationSeconds(QIODevice &file);

// duration / timescale rounded to the nearest whole number, halves up; none for a zero timescale
// or a result beyond a signed 64-bit count.
std::optional<qint64> roundedSeconds(quint64 duration, quint64 timescale);

inline constexpr qint64 movieHeaderReadLimit = 36;

} // namespace mp4layout
