// The media library: Qt Multimedia is loaded with the first real video component, not with the app
// library nor by the start-up's registration step; the library is found beside the app library;
// a media library that is missing or unusable makes a component that fails with a readable reason.
// (This program links no Qt Multimedia of its own.)

#include "core/platform/media_library.h"
#include "core/platform/multimedia_video_component.h"
#include "main/video_component_registration.h"
#include "support/test_main.h"
#include "support/video_await.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The files mapped into this process whose names contain `part`.
QStringList mappedFiles(const QString &part)
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return {"<no /proc/self/maps>"};
    QStringList files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        const QString file = slash < 0 ? QString() : QString::fromLocal8Bit(line.mid(slash));
        if (file.contains(part) && !files.contains(file))
            files << file;
    }
    return files;
}

} // namespace

class MediaLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void loadsQtMultimediaWithTheFirstVideoOnly();
    void unusableLibraryFailsReadably_data();
    void unusableLibraryFailsReadably();
};

void MediaLibraryTest::loadsQtMultimediaWithTheFirstVideoOnly()
{
    registerVideoComponent(); // the start-up's step
    QCOMPARE(mappedFiles("libQt6Multimedia"), QStringList());
    QCOMPARE(mappedFiles("libapp_media"), QStringList());
    QVERIFY(!MediaLibrary::installed().isLoaded());

    // Beside the app library, whatever the current folder.
    const QStringList appLibrary = mappedFiles("/libapp.so");
    QCOMPARE(appLibrary.size(), 1);
    QCOMPARE(QFileInfo(MediaLibrary::installedPath()).absolutePath(), QFileInfo(appLibrary.first()).absolutePath());
    QCOMPARE(MediaLibrary::installed().path(), MediaLibrary::installedPath());

    // The first video loads it (a missing file fails without needing a decoder).
    const auto video = MultimediaVideoComponent::create(VideoSource::file("/nonexistent/lesson.mp4"));
    QVERIFY(MediaLibrary::installed().isLoaded());
    QVERIFY2(MediaLibrary::installed().error().isEmpty(), qPrintable(MediaLibrary::installed().error()));
    QCOMPARE(mappedFiles("libapp_media"), QStringList{MediaLibrary::installedPath()});
    QVERIFY(!mappedFiles("libQt6Multimedia").isEmpty());
    const auto error = testsupport::initialisationError(*video, 5s);
    QVERIFY(error);
    QCOMPARE(error->message(), "The video file was not found: /nonexistent/lesson.mp4");
}

void MediaLibraryTest::unusableLibraryFailsReadably_data()
{
    QTest::addColumn<QString>("library");  // "missing", "text", "other" (a library without the entry point)
    QTest::addColumn<QString>("expected"); // after "Video playback is not available: "; %1 = the path
    QTest::newRow("missing") << "missing"
                             << "its library %1 is missing.";
    QTest::newRow("not a library") << "text"
                                   << "its library could not be loaded (";
    QTest::newRow("another library") << "other"
                                     << "%1 is not the media library of this version.";
    QTest::newRow("no fixed place") << "relative"
                                    << "its library has no fixed place (%1).";
}

void MediaLibraryTest::unusableLibraryFailsReadably()
{
    QFETCH(QString, library);
    QFETCH(QString, expected);

    QTemporaryDir folder;
    QString path = folder.filePath("libapp_media.so");
    if (library == "text") {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
    } else if (library == "other") {
        path = QFileInfo(mappedFiles("/libapp.so").value(0)).absoluteFilePath();
    } else if (library == "relative") {
        path = "libapp_media.so";
    }

    MediaLibrary media(path);
    const VideoSource source = VideoSource::file("/videos/lesson.mp4");
    for (int attempt = 0; attempt < 2; ++attempt) { // a failed load is not tried again, and fails alike
        const auto video = media.create(source);
        QVERIFY(video);
        QCOMPARE(video->source().localPath(), source.localPath());
        const auto error = testsupport::initialisationError(*video, 5s);
        QVERIFY(error);
        QCOMPARE(error->reason(), VideoComponentError::Reason::Failed);
        const QString prefix = "Video playback is not available: " +
            (expected.contains("%1") ? expected.arg(QDir::toNativeSeparators(path)) : expected);
        QVERIFY2(error->message().startsWith(prefix), qPrintable(error->message()));
        QCOMPARE(video->state().error, error->message());
        QCOMPARE(media.error(), error->message());
        QVERIFY(!media.isLoaded());
        // The failed component takes commands and goes quietly.
        video->play();
        QVERIFY(!video->state().isPlaying);
        if (attempt == 0)
            qInfo() << "failure text:" << error->message();
    }
}

ORVANA_TEST(MediaLibraryTest)
#include "tst_media_library.moc"
