/*
 * Builds boxes by plain concatenation: a big-endian size, four type characters, then the body, so
 * nested boxes come from passing one box as another's body. fileOfSeconds joins three such boxes,
 * taking the duration from movieHeader, and writeFile puts the bytes on disk. Sizes are computed
 * from the body except where largeBox or header take one from the caller.
 */
#include "support/mp4_boxes.h"

#include <QFile>
#include <QtEndian>

#include <optional>

namespace testsupport::mp4 {

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndian64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

QByteArray box(const char (&type)[5], const QByteArray &body)
{
    return bigEndian32(quint32(8 + body.size())) + QByteArray(type, 4) + body;
}

QByteArray largeBox(const char (&type)[5], const QByteArray &body, std::optional<quint64> size)
{
    return bigEndian32(1) + QByteArray(type, 4) + bigEndian64(size.value_or(quint64(16 + body.size()))) + body;
}

QByteArray header(quint32 size, const char (&type)[5])
{
    return bigEndian32(size) + QByteArray(type, 4);
}

// Version 1 fields take 32 bytes and version 0 fields 20; the rest up to the body size is filled
// with 0x01 bytes, and a smaller size cuts fields off: 10 ends before the timescale.
QByteArray movieHeader(int version, quint32 timescale, quint64 duration, int bodySize)
{
    QByteArray body;
    body.append(char(version)).append(3, '\0'); // version and flags
    if (version == 1) {
        body += bigEndian64(1) + bigEndian64(2); // creation, modification
        body += bigEndian32(timescale) + bigEndian64(duration);
    } else {
        body += bigEndian32(1) + bigEndian32(2);
        body += bigEndian32(timescale) + bigEndian32(quint32(duration));
    }
    const int size = bodySize < 0 ? 100 : bodySize;
    body = body.leftJustified(size, '\x01', true);
    return box("mvhd", body);
}

QByteArray fileOfSeconds(quint32 seconds)
{
    return box("ftyp", "isom\0\0\0\0isommp41") + box("moov", movieHeader(0, 1000, quint64(seconds) * 1000)) +
        box("mdat", QByteArray(64, '\x7f'));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace testsupport::mp4
