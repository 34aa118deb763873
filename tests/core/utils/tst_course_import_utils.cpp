// A lesson's free duration text in seconds, and seconds in whole minutes, as the course creator
// sends them: the clock form, the unit words, a bare number of minutes, and the 900 s fallback,
// also for numbers that do not fit 64 bits.

#include "core/utils/course_import_utils.h"
#include "support/test_main.h"

#include <QTest>

class CourseImportUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void parsesDurations_data();
    void parsesDurations();
    void roundsMinutes_data();
    void roundsMinutes();
};

void CourseImportUtilsTest::parsesDurations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("empty") << "" << qint64(900);
    QTest::newRow("blank") << "   " << qint64(900);
    // The clock form: taken as it is, even 0.
    QTest::newRow("h:m:s") << "1:02:03" << qint64(3723);
    QTest::newRow("m:s") << "15:30" << qint64(930);
    QTest::newRow("1:30") << "1:30" << qint64(90);
    QTest::newRow("0:00 stays 0") << "0:00" << qint64(0);
    QTest::newRow("parts trimmed") << " 1 : 30 " << qint64(90);
    QTest::newRow("signed part") << "+1:-30" << qint64(30);
    QTest::newRow("hexadecimal part") << "0x1:0x10" << qint64(76);
    QTest::newRow("upper-case hex prefix is lower-cased") << "0X2:00" << qint64(120);
    QTest::newRow("four parts") << "1:2:3:4" << qint64(900);
    QTest::newRow("a part that is no number") << "1:xx" << qint64(900);
    QTest::newRow("clock fails, units apply") << "1:2 hours" << qint64(7200);
    // Unit words: the first match of each, a word boundary after the unit.
    QTest::newRow("1 hr 2 mins") << "1 hr 2 mins" << qint64(3720);
    QTest::newRow("45 secs") << "45 secs" << qint64(45);
    QTest::newRow("0 secs falls back") << "0 secs" << qint64(900);
    QTest::newRow("1hr30m: no boundary after hr") << "1hr30m" << qint64(1800);
    QTest::newRow("2 Hours 5 Minutes 10 Seconds") << "2 Hours 5 Minutes 10 Seconds" << qint64(7510);
    QTest::newRow("first match of each unit") << "3 mins then 9 mins" << qint64(180);
    QTest::newRow("20 mins as the scanner writes it") << "20 mins" << qint64(1200);
    // A bare number is minutes.
    QTest::newRow("bare 90") << "90" << qint64(5400);
    QTest::newRow("bare 45") << "45" << qint64(2700);
    QTest::newRow("bare hex minutes") << "0x10" << qint64(960);
    QTest::newRow("bare 0") << "0" << qint64(900);
    QTest::newRow("bare negative") << "-5" << qint64(900);
    QTest::newRow("letters") << "abc" << qint64(900);
    QTest::newRow("decimal minutes") << "1.5" << qint64(900);
    // Numbers beyond 64 bits, or totals that would overflow, make their form not apply.
    QTest::newRow("clock digits beyond 64 bits") << "99999999999999999999:00" << qint64(900);
    QTest::newRow("clock total overflows") << "9223372036854775807:00" << qint64(900);
    QTest::newRow("clock at the limit") << "0:9223372036854775807" << qint64(9223372036854775807LL);
    QTest::newRow("hour digits beyond 64 bits") << "99999999999999999999 hr" << qint64(900);
    QTest::newRow("hours overflow") << "9223372036854775807 hours" << qint64(900);
    QTest::newRow("sum overflows") << "2562047788015215 hr 59 mins 9223372036854775807 secs" << qint64(900);
    QTest::newRow("bare minutes overflow") << "153722867280912931" << qint64(900);
    QTest::newRow("bare digits beyond 64 bits") << "123456789012345678901234567890" << qint64(900);
}

void CourseImportUtilsTest::parsesDurations()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    QCOMPARE(CourseDurationUtils::parseDurationToSeconds(text), seconds);
}

void CourseImportUtilsTest::roundsMinutes_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("minutes");
    QTest::newRow("0") << qint64(0) << qint64(1);
    QTest::newRow("negative") << qint64(-60) << qint64(1);
    QTest::newRow("1") << qint64(1) << qint64(1);
    QTest::newRow("60") << qint64(60) << qint64(1);
    QTest::newRow("61") << qint64(61) << qint64(2);
    QTest::newRow("900") << qint64(900) << qint64(15);
    QTest::newRow("6,000,000 is the ceiling") << qint64(6'000'000) << qint64(100000);
    QTest::newRow("10,000,000") << qint64(10'000'000) << qint64(100000);
    QTest::newRow("largest count") << std::numeric_limits<qint64>::max() << qint64(100000);
}

void CourseImportUtilsTest::roundsMinutes()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, minutes);
    QCOMPARE(CourseDurationUtils::secondsToMinutes(seconds), minutes);
}

ORVANA_GUILESS_TEST(CourseImportUtilsTest)
#include "tst_course_import_utils.moc"
