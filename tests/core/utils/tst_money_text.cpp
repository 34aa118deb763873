// Money texts: "$", exactly two decimals, no thousands separators, a negative sign after the "$",
// never an exponent; an amount that is not finite shows the text given for it.

#include "core/utils/money_text.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

class MoneyTextTest : public QObject {
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void notFiniteShowsTheTextGiven();
};

void MoneyTextTest::formats_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "$0.00";
    QTest::newRow("no thousands separator") << 1234.5 << "$1234.50";
    QTest::newRow("a million") << 1000000.0 << "$1000000.00";
    QTest::newRow("rounded to cents") << 1250.404 << "$1250.40";
    QTest::newRow("negative keeps its sign after $") << -5.0 << "$-5.00";
    // 0.125 has an exact binary value, so this is a true tie: rounding to the even digit would
    // give 0.12, rounding away from zero gives 0.13.
    QTest::newRow("half a cent rounds away from zero") << 0.125 << "$0.13";
    QTest::newRow("negative half a cent") << -0.125 << "$-0.13";
    // -0.001 rounds to zero, and the sign has to go with it: the text is "$0.00", not "$-0.00".
    QTest::newRow("negative zero after rounding") << -0.001 << "$0.00";
    // 1e20 is above the range of a 64-bit integer, so a detour through whole cents would overflow
    // here.
    QTest::newRow("huge, without exponent") << 1e20 << "$100000000000000000000.00";
}

void MoneyTextTest::formats()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(moneyText(amount), text);
}

void MoneyTextTest::notFiniteShowsTheTextGiven()
{
    // Called with the amount alone, the function falls back to a dash; the second call replaces
    // that with its own text.
    QCOMPARE(moneyText(std::numeric_limits<double>::infinity()), QStringLiteral("—"));
    QCOMPARE(moneyText(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("Unavailable")),
        QStringLiteral("Unavailable"));
}

ORVANA_GUILESS_TEST(MoneyTextTest)
#include "tst_money_text.moc"
