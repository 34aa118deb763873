#pragma once
// The sample lesson media that the build writes (scripts/make-sample-media) into
// sampleMediaDir(): lesson.mp4 (12 s), lesson_long.mp4 (60 s), promo.mp4 (6 s) and the HLS
// rendition of the lesson in hls/ (index.m3u8 and 2 s segments).

#include <QByteArray>
#include <QString>

namespace testsupport {

class FakeAcademyServer;

QString sampleMediaDir();
QString sampleMediaPath(const QString &name);
// The file's bytes; empty when it is missing.
QByteArray readSampleMedia(const QString &name);

// Serves every sample file on the fake server, with HEAD and byte ranges: the MP4 files under
// /media/<name> and the HLS rendition under /hls/<name>.
void serveSampleMedia(FakeAcademyServer &server);

} // namespace testsupport
