// The MP4 length reader on files written box by box: both movie header versions, 64-bit and
// size-0 boxes, sizes that lie (below the header, past the end, 2^64 - 1), a missing or short
// movie header, rounding and overflow. Every walk ends, and only box headers and at most 36 bytes
// of the movie header are read.

#include "data/services/mp4_duration.h"
#include "data/services/mp4_layout.h"
#include "support/counting_device.h"
#include "support/mp4_boxes.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

#include <limits>

using namespace testsupport;

namespace {

// Stands for "no length" in the tables. A length that was read is zero or more, so the two cannot
// be confused.
constexpr qint64 none = -1;

// A box without a movie length, which the walk has to step over to reach what follows.
QByteArray ftyp()
{
    return mp4::box("ftyp", "isom\0\0\0\0isommp41");
}

// The children are taken as they are, in order, so a row can put damaged or additional boxes
// before the movie header.
QByteArray moov(const QByteArray &children)
{
    return mp4::box("moov", children);
}

} // namespace

class Mp4DurationTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheMovieLength_data();
    void readsTheMovieLength();
    void rounds_data();
    void rounds();
    void readsHeadersOnly();
    void sharesTheBoxHeaderWithTheIndexLookup();
};

void Mp4DurationTest::readsTheMovieLength_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("seconds");

    // 90500 units at 1000 per second are 90.5 seconds, rounded up to 91. Both versions hold the
    // same values, so the rows expect 91 whichever header they use.
    const QByteArray v0 = mp4::movieHeader(0, 1000, 90500);
    const QByteArray v1 = mp4::movieHeader(1, 1000, 90500);
    const QByteArray mdat = mp4::box("mdat", QByteArray(256, 'm'));
    QTest::newRow("version 0") << ftyp() + moov(v0) + mdat << qint64(91);
    QTest::newRow("version 1") << ftyp() + moov(v1) + mdat << qint64(91);
    QTest::newRow("index after the media") << ftyp() + mdat + moov(v0) << qint64(91);
    QTest::newRow("header after other children")
        << ftyp() + moov(mp4::box("iods", "xxxx") + mp4::box("trak", QByteArray(40, 't')) + v0) << qint64(91);
    QTest::newRow("64-bit first box") << mp4::largeBox("ftyp", "isom0000") + moov(v0) << qint64(91);
    QTest::newRow("64-bit media box") << ftyp() + mp4::largeBox("mdat", QByteArray(100, 'm')) + moov(v1) << qint64(91);
    QTest::newRow("64-bit moov") << ftyp() + mp4::largeBox("moov", v0) << qint64(91);
    // Size 0 means that the box reaches to the end of the file, so the moov behind it counts as
    // its content and is not found.
    QTest::newRow("size-0 box before moov runs to the end") << ftyp() + mp4::header(0, "free") + moov(v0) << none;
    QTest::newRow("size-0 moov runs to the end") << ftyp() + mp4::header(0, "moov") + v0 << qint64(91);
    // A size of 4 does not even cover the 8 bytes of the header. Stepping on by it would land
    // inside the same header, so the walk ends here.
    QTest::newRow("size below the header") << ftyp() + mp4::header(4, "free") + moov(v0) << none;
    // A 64-bit header takes 16 bytes, so here 12 is already too small.
    QTest::newRow("64-bit size below its header") << mp4::largeBox("free", {}, 12) + moov(v0) << none;
    QTest::newRow("child size below its header") << ftyp() + moov(mp4::header(3, "trak") + v0) << none;
    QTest::newRow("zero timescale") << ftyp() + moov(mp4::movieHeader(0, 0, 90500)) << none;
    // In version 0 the duration ends at byte 20 of the body, so 19 bytes are too few and the 20 of
    // the next row are just enough. Version 1 has wider fields and needs 32, hence the 31 further
    // down.
    QTest::newRow("short version 0 header") << ftyp() + moov(mp4::movieHeader(0, 1000, 90500, 19)) << none;
    QTest::newRow("version 0 header just long enough")
        << ftyp() + moov(mp4::movieHeader(0, 1000, 90500, 20)) << qint64(91);
    QTest::newRow("short version 1 header") << ftyp() + moov(mp4::movieHeader(1, 1000, 90500, 31)) << none;
    QTest::newRow("empty movie header") << ftyp() + moov(mp4::box("mvhd")) << none;
    // A moov without a movie header does not end the walk; the second one gives 25200 / 600 = 42.
    QTest::newRow("moov without a header, then another moov")
        << ftyp() + moov(mp4::box("trak", "abcd")) + mdat + moov(mp4::movieHeader(0, 600, 600 * 42)) << qint64(42);
    // Adding this size to a position would wrap round, so it has to be checked against the bytes
    // left before it is used.
    QTest::newRow("box of 2^64 - 1 bytes")
        << ftyp() + mp4::largeBox("free", "x", std::numeric_limits<quint64>::max()) + moov(v0) << none;
    // Unlike other boxes, a moov that claims too much is cut to the end of the file and its
    // children are still read.
    QTest::newRow("moov of 2^64 - 1 bytes: children to the file's end")
        << ftyp() + mp4::largeBox("moov", v0, std::numeric_limits<quint64>::max()) << qint64(91);
    QTest::newRow("moov claiming more than the file, header cut off")
        << ftyp() + mp4::header(4000, "moov") + mp4::box("trak", "x") + mp4::header(108, "mvhd") + QByteArray(10, '\0')
        << none;
    QTest::newRow("box past the end of the file") << ftyp() + mp4::header(4000, "free") + moov(v0) << none;
    // The moov holds 36 bytes: a header of 8 and 28 bytes of v0's body, taken from behind v0's own
    // header. The 20 bytes needed are there, so the false size of 5000 does no harm.
    QTest::newRow("movie header claiming more than moov still read")
        << ftyp() + mp4::header(8 + 36, "moov") + mp4::header(5000, "mvhd") + v0.mid(8, 28) << qint64(91);
    QTest::newRow("no movie at all") << ftyp() + mdat << none;
    QTest::newRow("8-byte file") << mp4::header(8, "ftyp") << none;
    QTest::newRow("9-byte file") << mp4::header(9, "ftyp") + "x" << none;
    QTest::newRow("empty file") << QByteArray() << none;
    QTest::newRow("not an MP4 (Matroska)") << QByteArray::fromHex("1a45dfa3a34286810142f7810142f2810442f381") << none;
    QTest::newRow("duration beyond a signed 64-bit count")
        << ftyp() + moov(mp4::movieHeader(1, 1, std::numeric_limits<quint64>::max())) << none;
    // 2^64 - 1 divides by 3 without remainder, and the result fits a signed 64-bit number although
    // the duration itself does not.
    QTest::newRow("largest duration over timescale 3")
        << ftyp() + moov(mp4::movieHeader(1, 3, std::numeric_limits<quint64>::max())) << qint64(6148914691236517205LL);
}

void Mp4DurationTest::readsTheMovieLength()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, seconds);
    // The buffer works on `file` by pointer and does not own it, so `file` has to outlive it.
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const std::optional<qint64> read = mp4layout::movieDurationSeconds(buffer);
    QCOMPARE(read.value_or(none), seconds);
}

void Mp4DurationTest::rounds_data()
{
    QTest::addColumn<quint64>("duration");
    QTest::addColumn<quint64>("timescale");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("exact") << quint64(12000) << quint64(1000) << qint64(12);
    QTest::newRow("half up") << quint64(90500) << quint64(1000) << qint64(91);
    QTest::newRow("below half") << quint64(90499) << quint64(1000) << qint64(90);
    QTest::newRow("odd timescale, above half") << quint64(2) << quint64(3) << qint64(1);
    QTest::newRow("odd timescale, below half") << quint64(1) << quint64(3) << qint64(0);
    QTest::newRow("zero timescale") << quint64(5) << quint64(0) << none;
    // The exact value is 2^63 - 0.5; rounding up gives 2^63, one more than a qint64 can hold, so
    // there is no result.
    QTest::newRow("2^64 - 1 over 2 rounds beyond the count")
        << std::numeric_limits<quint64>::max() << quint64(2) << none;
    QTest::newRow("largest count") << quint64(std::numeric_limits<qint64>::max()) << quint64(1)
                                   << std::numeric_limits<qint64>::max();
    QTest::newRow("huge timescale, half up") << quint64(1) << quint64(2) << qint64(1);
    // Rounding by adding half the timescale first would overflow 64 bits here and give 0 instead
    // of 1.
    QTest::newRow("timescale beyond 32 bits")
        << std::numeric_limits<quint64>::max() << std::numeric_limits<quint64>::max() << qint64(1);
}

void Mp4DurationTest::rounds()
{
    QFETCH(quint64, duration);
    QFETCH(quint64, timescale);
    QFETCH(qint64, seconds);
    QCOMPARE(mp4layout::roundedSeconds(duration, timescale).value_or(none), seconds);
}

void Mp4DurationTest::readsHeadersOnly()
{
    // "ftyp", a 64-bit "mdat" of a megabyte, "moov" with its movie header of 100 bytes of body:
    // four headers (8 + 16 + 8 + 8) and 36 bytes of the body are read, nothing of the media.
    QByteArray file = ftyp() + mp4::largeBox("mdat", QByteArray(1 << 20, 'm')) + moov(mp4::movieHeader(1, 1000, 61000));
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // Wraps the open buffer and counts what is read through it, so the reader under test must be
    // given this device and not the buffer.
    CountingDevice counting(buffer);
    QVERIFY(counting.open(QIODevice::ReadOnly));
    QCOMPARE(mp4layout::movieDurationSeconds(counting).value_or(none), qint64(61));
    // 76 bytes in all; the exact comparison fails as soon as any of the megabyte of media is read.
    QCOMPARE(counting.bytesRead(), qint64(8 + 16 + 8 + 8 + 36));
}

void Mp4DurationTest::sharesTheBoxHeaderWithTheIndexLookup()
{
    const QByteArray large = mp4::largeBox("mdat", "abcd");
    // The second argument is the number of bytes left for the box, here exactly its size: a header
    // of 16 and 4 bytes of content make 20.
    const std::optional<mp4layout::BoxHeader> header = mp4layout::readBoxHeader(large, quint64(large.size()));
    QVERIFY(header);
    QVERIFY(header->is("mdat"));
    QCOMPARE(header->size, quint64(20));
    QCOMPARE(header->headerSize, qint64(16));
    QVERIFY(!mp4layout::readBoxHeader(large.left(12), 100)); // the 64-bit size is cut off
    // Size 0 is replaced by the bytes left, so callers get 77 and never have to treat 0
    // themselves.
    QCOMPARE(mp4layout::readBoxHeader(mp4::header(0, "free"), 77)->size, quint64(77));

    // The index lookup reads the same headers: media data first, the index behind it.
    const QByteArray head = ftyp() + mp4::largeBox("mdat", QByteArray(32, 'm'));
    // The file is said to be 500 bytes longer than the part at hand, so something follows the
    // media; the index is expected where `head` ends.
    QCOMPARE(mp4layout::indexAfterMedia(head, head.size() + 500), std::optional<qint64>(head.size()));

    // A box that claims to run to the largest length a file may have ends the walk there.
    QByteArray endless = mp4::header(1, "free");
    // A 32-bit size of 1 says that a 64-bit size follows. These 8 bytes make room for it and have
    // to be there before the next line writes at offset 8.
    endless.append(8, '\0');
    qToBigEndian<quint64>(quint64(std::numeric_limits<qint64>::max()), endless.data() + 8);
    endless.append(16, 'x');
    // The box ends exactly where the file does, so nothing can lie behind it, and the sum of
    // position and size must not pass the largest qint64.
    QCOMPARE(mp4layout::indexAfterMedia(endless, std::numeric_limits<qint64>::max()), std::nullopt);
}

ORVANA_GUILESS_TEST(Mp4DurationTest)
#include "tst_mp4_duration.moc"
