// The player's time texts: minutes and seconds below an hour, hours from one hour on, parts of a
// second dropped, negative durations read as zero.

#include "core/utils/format_duration.h"
#include "support/test_main.h"

#include <QTest>

using namespace std::chrono_literals;

class FormatDurationTest : public QObject {
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
};

void FormatDurationTest::formats_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("parts of a second dropped") << qint64(999) << "00:00";
    QTest::newRow("5:07") << qint64(307'000) << "05:07";
    QTest::newRow("just below an hour") << qint64(3'599'999) << "59:59";
    QTest::newRow("one hour") << qint64(3'600'000) << "1:00:00";
    QTest::newRow("1:02:03") << qint64(3'723'000) << "1:02:03";
    QTest::newRow("over a day") << qint64(100 * 3'600'000LL + 61'000) << "100:01:01";
    QTest::newRow("negative") << qint64(-5'000) << "00:00";
}

void FormatDurationTest::formats()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(formatDuration(std::chrono::milliseconds(milliseconds)), text);
}

ORVANA_GUILESS_TEST(FormatDurationTest)
#include "tst_format_duration.moc"
