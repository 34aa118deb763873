#include "data/services/mp4_layout.h"

#include <QtEndian>

namespace mp4layout {

std::optional<qint64> indexAfterMedia(QByteArrayView head, qint64 fileLength)
{
    const auto *bytes = reinterpret_cast<const uchar *>(head.data());
    qint64 offset = 0;
    // Every box takes at least 8 bytes, so the walk ends within the head.
    while (offset + 8 <= head.size() && offset < fileLength) {
        quint64 size = qFromBigEndian<quint32>(bytes + offset);
        const QByteArrayView type = head.sliced(offset + 4, 4);
        qint64 headerSize = 8;
        if (size == 1) { // a 64-bit size follows the type
            if (offset + 16 > head.size())
                return std::nullopt;
            size = qFromBigEndian<quint64>(bytes + offset + 8);
            headerSize = 16;
        } else if (size == 0) { // the box runs to the end of the file
            return std::nullopt;
        }
        if (size < quint64(headerSize) || size > quint64(fileLength - offset))
            return std::nullopt; // not a box of this file
        if (type == "moov")
            return std::nullopt;
        const qint64 end = offset + qint64(size);
        if (type == "mdat")
            return end < fileLength ? std::optional<qint64>(end) : std::nullopt;
        offset = end;
    }
    return std::nullopt;
}

} // namespace mp4layout
