#pragma once
// Synthetic MP4 (ISO base media) files for the length reader's tests and benchmarks: boxes built
// byte by byte, so a test can write any layout, sound or broken.
//
//   const QByteArray file = mp4::box("ftyp", "isom") + mp4::box("moov", mp4::movieHeader(0, 1000, 90500));
//   mp4::writeFile(path, file);

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace testsupport::mp4 {

// A box with a 32-bit size: 8-byte header, then the body.
QByteArray box(const char (&type)[5], const QByteArray &body = {});
// A box with the size field 1 and a 64-bit size (the real size unless `size` is given).
QByteArray largeBox(const char (&type)[5], const QByteArray &body = {}, std::optional<quint64> size = std::nullopt);
// A bare 8-byte header with any size field.
QByteArray header(quint32 size, const char (&type)[5]);
// An "mvhd" box: version 0 (32-bit fields) or 1 (64-bit); `bodySize` cuts or pads its body
// (100 bytes, as real files have, when -1).
QByteArray movieHeader(int version, quint32 timescale, quint64 duration, int bodySize = -1);
// A small playable-looking file of `seconds`: "ftyp", "moov" with a version-0 "mvhd", "mdat".
QByteArray fileOfSeconds(quint32 seconds);

bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace testsupport::mp4
