/*
 * Reads the built sample files from a folder fixed at compile time and registers their bytes with
 * the fake server. Paths are joined from that folder, so names may carry a subfolder such as hls/.
 */
#include "support/sample_media.h"

#include "support/fake_academy_server.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QString sampleMediaDir()
{
    return QStringLiteral(ORVANA_SAMPLE_MEDIA_DIR);
}

QString sampleMediaPath(const QString &name)
{
    return sampleMediaDir() + QLatin1Char('/') + name;
}

QByteArray readSampleMedia(const QString &name)
{
    QFile file(sampleMediaPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void serveSampleMedia(FakeAcademyServer &server)
{
    for (const char *name : {"lesson.mp4", "lesson_long.mp4", "lesson_long_moov_last.mp4", "promo.mp4"}) {
        const QString file = QString::fromLatin1(name);
        server.serveFile(QStringLiteral("/media/") + file, readSampleMedia(file), "video/mp4");
    }
    // The segment names are taken from the folder, so an absent folder registers nothing here; a
    // playlist and its segments get different content types.
    const QStringList hlsFiles = QDir(sampleMediaPath(QStringLiteral("hls"))).entryList(QDir::Files);
    for (const QString &name : hlsFiles) {
        server.serveFile(QStringLiteral("/hls/") + name, readSampleMedia(QStringLiteral("hls/") + name),
            name.endsWith(QStringLiteral(".m3u8")) ? "application/vnd.apple.mpegurl" : "video/mp2t");
    }
}

} // namespace testsupport
