#include "data/services/mp4_layout.h"

#include <QtEndian>

#include <algorithm>

namespace mp4layout {

bool hasLargeSize(QByteArrayView bytes)
{
    return bytes.size() >= compactHeaderSize &&
        qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(bytes.data())) == 1;
}

std::optional<BoxHeader> readBoxHeader(QByteArrayView bytes, quint64 remaining)
{
    if (bytes.size() < compactHeaderSize)
        return std::nullopt;
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    BoxHeader header;
    header.size = qFromBigEndian<quint32>(data);
    std::copy_n(bytes.data() + 4, 4, header.type.begin());
    if (header.size == 1) { // a 64-bit size follows the type
        if (bytes.size() < largeHeaderSize)
            return std::nullopt;
        header.size = qFromBigEndian<quint64>(data + 8);
        header.headerSize = largeHeaderSize;
    } else if (header.size == 0) { // the box runs to the end of what holds it
        header.size = remaining;
    }
    if (header.size < quint64(header.headerSize))
        return std::nullopt;
    return header;
}

std::optional<qint64> indexAfterMedia(QByteArrayView head, qint64 fileLength)
{
    qint64 offset = 0;
    // Every box takes at least 8 bytes, so the walk ends within the head. (Compared without
    // adding to the offset: a box may claim to reach the largest file length.)
    while (offset <= head.size() - compactHeaderSize && offset < fileLength) {
        const std::optional<BoxHeader> box = readBoxHeader(head.sliced(offset), quint64(fileLength - offset));
        if (!box || box->size > quint64(fileLength - offset))
            return std::nullopt; // not a box of this file
        if (box->is("moov"))
            return std::nullopt;
        const qint64 end = offset + qint64(box->size);
        if (box->is("mdat"))
            return end < fileLength ? std::optional<qint64>(end) : std::nullopt;
        offset = end;
    }
    return std::nullopt;
}

} // namespace mp4layout
