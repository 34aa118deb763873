#include "data/services/mp4_duration.h"

#include "data/services/mp4_layout.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <limits>

namespace mp4layout {

namespace {

// The box header at `position`, reading 8 bytes and 8 more for a 64-bit size; `end` is where its
// container ends.
std::optional<BoxHeader> readHeaderAt(QIODevice &file, qint64 position, qint64 end)
{
    if (!file.seek(position))
        return std::nullopt;
    QByteArray bytes = file.read(compactHeaderSize);
    if (bytes.size() < compactHeaderSize)
        return std::nullopt;
    if (hasLargeSize(bytes)) {
        if (end - position < largeHeaderSize)
            return std::nullopt;
        bytes += file.read(largeHeaderSize - compactHeaderSize);
    }
    return readBoxHeader(bytes, quint64(end - position));
}

// The length from the movie header's body (at most movieHeaderReadLimit bytes of it).
std::optional<qint64> lengthFromMovieHeader(const QByteArray &body)
{
    const auto *data = reinterpret_cast<const uchar *>(body.constData());
    if (body.isEmpty())
        return std::nullopt;
    if (data[0] == 1) { // version 1: 64-bit times and duration
        if (body.size() < 32)
            return std::nullopt;
        return roundedSeconds(qFromBigEndian<quint64>(data + 24), qFromBigEndian<quint32>(data + 20));
    }
    if (body.size() < 20)
        return std::nullopt;
    return roundedSeconds(qFromBigEndian<quint32>(data + 16), qFromBigEndian<quint32>(data + 12));
}

enum class ChildWalk { noMovieHeader, movieHeader };

// Walks the children of a "moov" box from `begin` to `end`; on a movie header reads its body into
// `body`.
ChildWalk walkMovieBox(QIODevice &file, qint64 begin, qint64 end, QByteArray *body)
{
    qint64 position = begin;
    while (end - position > compactHeaderSize) {
        const std::optional<BoxHeader> child = readHeaderAt(file, position, end);
        if (!child)
            return ChildWalk::noMovieHeader;
        if (child->is("mvhd")) {
            const quint64 bodySize = child->size - quint64(child->headerSize);
            const qint64 wanted = qint64(std::min<quint64>(bodySize, quint64(movieHeaderReadLimit)));
            if (!file.seek(position + child->headerSize))
                return ChildWalk::movieHeader; // an empty body: no length
            *body = file.read(wanted);
            return ChildWalk::movieHeader;
        }
        if (child->size > quint64(end - position))
            return ChildWalk::noMovieHeader; // reaches past its container
        position += qint64(child->size);
    }
    return ChildWalk::noMovieHeader;
}

} // namespace

std::optional<qint64> roundedSeconds(quint64 duration, quint64 timescale)
{
    if (timescale == 0)
        return std::nullopt;
    quint64 seconds = duration / timescale;
    const quint64 rest = duration % timescale;
    // Halves up: 2 * rest >= timescale, written without the doubling.
    if (rest >= timescale - rest) {
        if (seconds == std::numeric_limits<quint64>::max())
            return std::nullopt;
        ++seconds;
    }
    if (seconds > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(seconds);
}

std::optional<qint64> movieDurationSeconds(QIODevice &file)
{
    if (!file.isOpen() || !file.isReadable() || file.isSequential())
        return std::nullopt;
    const qint64 length = file.size();
    qint64 position = 0;
    while (length - position > compactHeaderSize) {
        const std::optional<BoxHeader> box = readHeaderAt(file, position, length);
        if (!box)
            return std::nullopt;
        const quint64 available = quint64(length - position);
        if (box->is("moov")) {
            // The children are walked up to the box's end, or the file's end when it claims more.
            const qint64 end = box->size > available ? length : position + qint64(box->size);
            QByteArray body;
            if (walkMovieBox(file, position + box->headerSize, end, &body) == ChildWalk::movieHeader)
                return lengthFromMovieHeader(body);
        }
        if (box->size > available)
            return std::nullopt; // reaches past the end of the file
        position += qint64(box->size);
    }
    return std::nullopt;
}

} // namespace mp4layout
