// The creator's media helpers: video lengths (the MP4 reader first, the platform's probe only when
// it gives nothing, measured on a worker), the MP4 file closed on every path, and the duration and
// byte texts.

#include "presentation/views/studio/file_picker_helper.h"
#include "presentation/views/studio/media_metadata_helper.h"
#include "support/await.h"
#include "support/fake_media_length_probe.h"
#include "support/mp4_boxes.h"
#include "support/test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace testsupport;

namespace {

// Runs table-driven checks on two helpers that measure a video's length and turn lengths and byte
// counts into text. The length tests point the helper at a path, mostly a generated file in a
// temporary folder, and fold its optional result with value_or(none), so an empty result compares
// as -1. A fake probe records the paths it was asked for, and a callback probe records the thread
// it ran on. The formatting tests compare exact strings around each unit boundary and at the limit
// of qint64.
constexpr qint64 none = -1;

// How many of this process's open files are `path`.
int openHandlesOf(const QString &path)
{
    // The links under /proc/self/fd hold resolved paths, so the path is made canonical before
    // comparing. canonicalFilePath() is empty for a file that does not exist, so the file must
    // still be there when this is called.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++count;
    }
    return count;
}

} // namespace

class MediaMetadataHelperTest : public QObject {
    Q_OBJECT

private slots:
    void closesTheFileOnEveryPath_data();
    void closesTheFileOnEveryPath();
    void asksTheProbeOnlyWhenTheReaderGivesNothing_data();
    void asksTheProbeOnlyWhenTheReaderGivesNothing();
    void measuresOnAWorker();
    void formatsDurations_data();
    void formatsDurations();
    void formatsBytes_data();
    void formatsBytes();
};

void MediaMetadataHelperTest::closesTheFileOnEveryPath_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("measured") << mp4::fileOfSeconds(75) << qint64(75);
    // The first box claims 4000 bytes but the file ends long before that, so the moov box behind
    // it must not be taken for a usable one.
    QTest::newRow("box past the end") << mp4::header(4000, "ftyp") + mp4::box("moov") << none;
    QTest::newRow("short movie header") << mp4::box("moov", mp4::movieHeader(1, 1000, 1000, 10)) << none;
    // The duration is divided by the timescale, so a timescale of zero leaves no length to report.
    QTest::newRow("zero timescale") << mp4::box("moov", mp4::movieHeader(0, 0, 10)) << none;
}

void MediaMetadataHelperTest::closesTheFileOnEveryPath()
{
#ifndef Q_OS_LINUX
    QSKIP("reads the open files from /proc");
#endif
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, seconds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    QVERIFY(mp4::writeFile(path, bytes));
    QCOMPARE(MediaMetadataHelper::parseMp4Duration(path).value_or(none), seconds);
    // Counted after the parse has returned, for rows that succeed and rows that give up early, so
    // a handle left open by an early return shows up as 1.
    QCOMPARE(openHandlesOf(path), 0);
    QCOMPARE(MediaMetadataHelper::parseMp4Duration(dir.filePath(QStringLiteral("missing.mp4"))).value_or(none), none);
    QCOMPARE(MediaMetadataHelper::parseMp4Duration(dir.path()).value_or(none), none); // a folder
}

void MediaMetadataHelperTest::asksTheProbeOnlyWhenTheReaderGivesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("probed"); // what the probe answers; none: nothing
    QTest::addColumn<bool>("asked");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("MP4 measured by its header")
        << "a.mp4" << mp4::fileOfSeconds(90) << qint64(5) << false << qint64(90);
    QTest::newRow("Matroska: the probe's length")
        << "a.mkv" << QByteArray::fromHex("1a45dfa3a342868101") << qint64(42) << true << qint64(42);
    // A header length of 0 s counts as no length: the reader's 0 is set aside and the probe's 3 is
    // the result.
    QTest::newRow("MP4 of 0 s: the probe is asked")
        << "a.mp4" << mp4::fileOfSeconds(0) << qint64(3) << true << qint64(3);
    QTest::newRow("probe gives 0: none") << "a.webm" << QByteArray("webm") << qint64(0) << true << none;
    QTest::newRow("probe gives nothing") << "a.avi" << QByteArray("RIFF") << none << true << none;
}

void MediaMetadataHelperTest::asksTheProbeOnlyWhenTheReaderGivesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, probed);
    QFETCH(bool, asked);
    QFETCH(qint64, seconds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QVERIFY(mp4::writeFile(path, bytes));
    FakeMediaLengthProbe probe;
    // The answer has to be set before detection starts. A probed value of -1 becomes an empty
    // optional, so the probe reports nothing rather than a length of -1.
    probe.setLength(path, probed == none ? std::nullopt : std::optional<qint64>(probed));

    QCOMPARE(await(MediaMetadataHelper::detectVideoDurationSeconds(path)).value_or(none), seconds);
    QCOMPARE(probe.askedPaths(), asked ? QStringList{path} : QStringList());
}

void MediaMetadataHelperTest::measuresOnAWorker()
{
    // Atomic because the measuring thread writes it and this one reads it. It is declared before
    // the probe, whose callback holds a reference to it, so it outlives that callback.
    std::atomic<QThread *> measuredOn{nullptr};
    MediaLengthProbe::ScopedProbe probe([&measuredOn](const QString &) {
        measuredOn = QThread::currentThread();
        return std::optional<qint64>(8);
    });
    // No file exists at this path, so the reader has nothing to give and the probe's 8 comes back.
    QCOMPARE(await(MediaMetadataHelper::detectVideoDurationSeconds(QStringLiteral("/no/such/clip.mkv"))).value_or(none),
        qint64(8));
    // Null also differs from the current thread, so the next check alone would pass if the
    // callback had not run.
    QVERIFY(measuredOn.load() != nullptr);
    QVERIFY(measuredOn.load() != QThread::currentThread());
}

void MediaMetadataHelperTest::formatsDurations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << qint64(-3) << "0 secs";
    QTest::newRow("0") << qint64(0) << "0 secs";
    QTest::newRow("1") << qint64(1) << "1 secs";
    QTest::newRow("59") << qint64(59) << "59 secs";
    QTest::newRow("60") << qint64(60) << "1 mins";
    QTest::newRow("61") << qint64(61) << "1 mins 1 secs";
    QTest::newRow("3599") << qint64(3599) << "59 mins 59 secs";
    QTest::newRow("3600") << qint64(3600) << "1 hr";
    // 3725 s is 1 h, 2 min and 5 s; from one hour on the seconds are left out.
    QTest::newRow("3725") << qint64(3725) << "1 hr 2 mins";
    QTest::newRow("7199 drops seconds") << qint64(7199) << "1 hr 59 mins";
    QTest::newRow("whole hours") << qint64(36000) << "10 hr";
    // 9223372036854775807 s is 2562047788015215 h with 1807 s left over: 30 min, and 7 s that are
    // dropped.
    QTest::newRow("largest count") << std::numeric_limits<qint64>::max() << "2562047788015215 hr 30 mins";
}

void MediaMetadataHelperTest::formatsDurations()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(MediaMetadataHelper::formatDuration(seconds), text);
}

void MediaMetadataHelperTest::formatsBytes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    constexpr qint64 tebi = 1024LL * 1024 * 1024 * 1024;
    QTest::newRow("negative") << qint64(-1) << "0 B";
    QTest::newRow("0") << qint64(0) << "0 B";
    QTest::newRow("1") << qint64(1) << "1.0 B";
    QTest::newRow("512") << qint64(512) << "512.0 B";
    QTest::newRow("1023") << qint64(1023) << "1023.0 B";
    QTest::newRow("1024") << qint64(1024) << "1.0 KB";
    QTest::newRow("1536") << qint64(1536) << "1.5 KB";
    // 1048575 / 1024 is just under 1024, so the unit stays KB, and rounding to one decimal then
    // gives 1024.0.
    QTest::newRow("1048575 keeps its unit") << qint64(1048575) << "1024.0 KB";
    QTest::newRow("1048576") << qint64(1048576) << "1.0 MB";
    QTest::newRow("3,500,000") << qint64(3'500'000) << "3.3 MB";
    QTest::newRow("1 GiB") << qint64(1024LL * 1024 * 1024) << "1.0 GB";
    QTest::newRow("1024^5 - 1 is still TB") << qint64(tebi * 1024 - 1) << "1024.0 TB";
    // TB is the last unit, so larger counts only grow the number: in the next row about 2^63 /
    // 2^40 gives 8388608.0.
    QTest::newRow("1024^5 stays TB") << qint64(tebi * 1024) << "1024.0 TB";
    QTest::newRow("largest count") << std::numeric_limits<qint64>::max() << "8388608.0 TB";
}

void MediaMetadataHelperTest::formatsBytes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FilePickerHelper::formatBytes(bytes), text);
}

ORVANA_GUILESS_TEST(MediaMetadataHelperTest)
#include "tst_media_metadata_helper.moc"
