// The platform's media length probe: ffprobe on the sample media gives the same whole seconds as
// the MP4 reader; a missing, failing, babbling or hanging probe gives none (the hanging one is
// stopped by its time limit); the path is one argument that reads as a file; the Windows shell
// query is a fixed script that gets the path only through its environment.

#include "core/platform/media_length_probe.h"
#include "data/services/mp4_duration.h"
#include "support/fake_media_length_probe.h"
#include "support/sample_media.h"
#include "support/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Stands for an empty optional, so that a single qint64 column can hold both outcomes. It cannot
// be mistaken for a length, as negative output is itself refused.
constexpr qint64 none = -1;

// A shell script in `dir` that stands in for ffprobe.
QString writeProgram(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // An empty path tells the caller that the script could not be written.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body + "\n");
    // Closed before anyone runs it: Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    // Without the execute permission the script could not be started, and each row would look like
    // a missing program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Turns the -EncodedCommand argument back into text: base64 first, then UTF-16 with the low byte
// first, so 0x67 0x00 becomes "g".
QString decodeScript(const QString &encoded)
{
    const QByteArray utf16le = QByteArray::fromBase64(encoded.toLatin1());
    QString script;
    // Stops before an odd last byte instead of reading past the end.
    for (qsizetype i = 0; i + 1 < utf16le.size(); i += 2)
        script.append(QChar(char16_t(uchar(utf16le[i]) | (uchar(utf16le[i + 1]) << 8))));
    return script;
}

} // namespace

class MediaLengthProbeTest : public QObject {
    Q_OBJECT

private slots:
    void ffprobeAgreesWithTheMp4Reader_data();
    void ffprobeAgreesWithTheMp4Reader();
    void readsFfprobeOutput_data();
    void readsFfprobeOutput();
    void givesNoneForABrokenProbe_data();
    void givesNoneForABrokenProbe();
    void stopsAHangingProbe();
    void namesTheFileAsOneFileArgument();
    void buildsTheWindowsQuery();
    void readsTheWindowsOutput_data();
    void readsTheWindowsOutput();
    void testsReplaceTheProbe();
};

void MediaLengthProbeTest::ffprobeAgreesWithTheMp4Reader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("lesson") << "lesson.mp4" << qint64(12);
    QTest::newRow("long lesson") << "lesson_long.mp4" << qint64(60);
    // With the index behind the media data, the reader has to get past that data before it learns
    // the length; the answer must stay the same 60 seconds.
    QTest::newRow("index after the media") << "lesson_long_moov_last.mp4" << qint64(60);
    QTest::newRow("promo") << "promo.mp4" << qint64(6);
}

// Asks two independent readers about one file and holds both to the same number, so a rounding
// difference between them shows up here.
void MediaLengthProbeTest::ffprobeAgreesWithTheMp4Reader()
{
    QFETCH(QString, name);
    QFETCH(qint64, seconds);
    // Skips the row before anything is compared, so without ffprobe the MP4 reader is not checked
    // here either.
    if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffprobe is not installed (scripts/install-deps installs ffmpeg)");
    const QString path = testsupport::sampleMediaPath(name);
    QVERIFY2(QFile::exists(path), qPrintable(path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(mp4layout::movieDurationSeconds(file).value_or(none), seconds);
    QCOMPARE(MediaLengthProbe::runFfprobe(path).value_or(none), seconds);
}

void MediaLengthProbeTest::readsFfprobeOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("whole") << QByteArray("12.000000\n") << qint64(12);
    // Halves round up: 12.500000 gives 13, while 12.499999 in the next row stays at 12.
    QTest::newRow("half up") << QByteArray("12.500000") << qint64(13);
    QTest::newRow("below half") << QByteArray("12.499999") << qint64(12);
    QTest::newRow("no fraction") << QByteArray("  7 \r\n") << qint64(7);
    QTest::newRow("zero") << QByteArray("0.000000") << qint64(0);
    QTest::newRow("not available") << QByteArray("N/A") << none;
    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("negative") << QByteArray("-1.0") << none;
    // A general number parser would read this as 1000; only plain decimal digits are accepted.
    QTest::newRow("exponent") << QByteArray("1e3") << none;
    QTest::newRow("two lines") << QByteArray("12.0\n13.0") << none;
    // The largest qint64 is 9223372036854775807, with 19 digits; this whole part has 20 and is
    // refused rather than wrapped or cut.
    QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999.0") << none;
    // The whole part is exactly the largest qint64 and still fits, but the .5 would round it up by
    // one. The overflow check therefore has to cover the rounding too.
    QTest::newRow("rounds beyond 64 bits") << QByteArray("9223372036854775807.5") << none;
}

void MediaLengthProbeTest::readsFfprobeOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(qint64, seconds);
    QCOMPARE(MediaLengthProbe::readFfprobeSeconds(output).value_or(none), seconds);
}

void MediaLengthProbeTest::givesNoneForABrokenProbe_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: no program at all
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("missing program") << QByteArray() << none;
    // The printed 12.0 is valid by itself; the exit code 3 alone must make the result none.
    QTest::newRow("fails after printing") << QByteArray("echo 12.0; exit 3") << none;
    QTest::newRow("prints something else") << QByteArray("echo 'Invalid data found when processing input'") << none;
    // $$ is the shell's own process id, so the script ends itself by a signal after printing a
    // valid length. A crash has to discard output just as an error code does.
    QTest::newRow("crashes") << QByteArray("echo 12.0; kill -SEGV $$") << none;
    QTest::newRow("a working stand-in") << QByteArray("echo 41.5") << qint64(42);
}

void MediaLengthProbeTest::givesNoneForABrokenProbe()
{
    QFETCH(QByteArray, script);
    QFETCH(qint64, seconds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MediaLengthProbe::Ffprobe ffprobe;
    ffprobe.program = script.isEmpty() ? dir.filePath(QStringLiteral("no-such-ffprobe"))
                                       : writeProgram(dir, QStringLiteral("ffprobe"), script);
    QCOMPARE(MediaLengthProbe::runFfprobe(dir.filePath(QStringLiteral("clip.mkv")), ffprobe).value_or(none), seconds);
}

void MediaLengthProbeTest::stopsAHangingProbe()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MediaLengthProbe::Ffprobe ffprobe;
    // exec puts sleep in the place of the shell, so stopping the probe's process stops the sleep
    // itself and leaves no child behind that holds the output open.
    ffprobe.program = writeProgram(dir, QStringLiteral("ffprobe"), "exec sleep 120");
    ffprobe.timeLimit = 300ms;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(MediaLengthProbe::runFfprobe(dir.filePath(QStringLiteral("clip.mkv")), ffprobe).value_or(none), none);
    // Far above the 300 ms limit, to leave room for a slow machine, yet half of the 120 s sleep,
    // so waiting for the program to end by itself cannot pass.
    QVERIFY2(clock.elapsed() < 60'000, "the probe was not stopped at its time limit");
}

void MediaLengthProbeTest::namesTheFileAsOneFileArgument()
{
    // The name begins like an option and contains blanks and a semicolon. Made absolute behind
    // "file:", it can be read neither as an option nor as another protocol: in /tmp it becomes
    // "file:/tmp/-i evil;rm -rf x.mkv", still one argument.
    const QStringList arguments = MediaLengthProbe::ffprobeArguments(QStringLiteral("-i evil;rm -rf x.mkv"));
    QCOMPARE(arguments.last(),
        QStringLiteral("file:") + QDir::current().absoluteFilePath(QStringLiteral("-i evil;rm -rf x.mkv")));
    QCOMPARE(arguments.mid(0, arguments.size() - 1),
        QStringList({"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1"}));
}

void MediaLengthProbeTest::buildsTheWindowsQuery()
{
    const QString path = QStringLiteral(R"(C:\Kurse\"Film"; $(Remove-Item x) 'ä'\clip.mkv)");
    const PowerShellCommand command = MediaLengthProbe::windowsCommand(path);
    QCOMPARE(command.program, QStringLiteral("powershell"));
    // Checked before arguments[3] is read below; a failed QCOMPARE leaves the function.
    QCOMPARE(command.arguments.size(), 4);
    QCOMPARE(command.arguments.mid(0, 3), QStringList({"-NoProfile", "-NonInteractive", "-EncodedCommand"}));
    QCOMPARE(decodeScript(command.arguments[3]), MediaLengthProbe::windowsScript());
    QVERIFY(MediaLengthProbe::windowsScript().contains(QStringLiteral("GetDetailsOf($file, 27)")));
    // The script and the command have to agree on this variable name; renamed on one side only,
    // the query would get no path.
    QVERIFY(MediaLengthProbe::windowsScript().contains(QStringLiteral("$env:ORVANA_MEDIA_PATH")));
    // The path is data in the environment, never a part of the command.
    QCOMPARE(command.environment, PowerShellCommand::Variables({{"ORVANA_MEDIA_PATH", path}}));
    for (const QString &argument : command.arguments)
        QVERIFY(!argument.contains(QStringLiteral("Remove-Item")) && !argument.contains(QStringLiteral("clip")));
    // Checks the environment meant for the child process too: the variable must arrive there with
    // quotes, backslashes and umlaut unchanged.
    QCOMPARE(command.processEnvironment().value(QStringLiteral("ORVANA_MEDIA_PATH")), path);
}

void MediaLengthProbeTest::readsTheWindowsOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<qint64>("seconds");
    // The shell query prints whole seconds, so there is no fraction to round here: 3725 is 1 h 2
    // min 5 s. The line end is ignored.
    QTest::newRow("seconds") << QByteArray("3725\r\n") << qint64(3725);
    QTest::newRow("zero") << QByteArray("0") << qint64(0);
    QTest::newRow("nothing") << QByteArray("") << none;
    QTest::newRow("an error text") << QByteArray("Exception calling") << none;
    QTest::newRow("negative") << QByteArray("-4") << none;
    QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << none;
}

void MediaLengthProbeTest::readsTheWindowsOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(qint64, seconds);
    QCOMPARE(MediaLengthProbe::readWholeSeconds(output).value_or(none), seconds);
}

void MediaLengthProbeTest::testsReplaceTheProbe()
{
    {
        // Replaces the probe for as long as it lives; the inner block ends that before the last
        // check.
        testsupport::FakeMediaLengthProbe fake;
        fake.setLength(QStringLiteral("/a.mkv"), 33);
        QCOMPARE(MediaLengthProbe::lengthSeconds(QStringLiteral("/a.mkv")).value_or(none), qint64(33));
        QCOMPARE(MediaLengthProbe::lengthSeconds(QStringLiteral("/b.mkv")).value_or(none), none);
        // The path without a set length is recorded too: the fake was asked and answered none, and
        // the real probe did not step in.
        QCOMPARE(fake.askedPaths(), QStringList({"/a.mkv", "/b.mkv"}));
    }
    // Gone with the fake: the platform's probe answers again (nothing for a file that is not there).
    QCOMPARE(MediaLengthProbe::lengthSeconds(QStringLiteral("/no/such/file.mkv")).value_or(none), none);
}

ORVANA_GUILESS_TEST(MediaLengthProbeTest)
#include "tst_media_length_probe.moc"
