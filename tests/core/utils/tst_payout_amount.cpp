// The payout amount rule shared by the wallet's and the studio's payout forms: the eligible
// amount (the balance truncated to a multiple of 100, on the real number), the amount read from
// what was typed, and the rule that it is at least 100 and a whole multiple of 100.

#include "core/utils/payout_amount.h"
#include "support/test_main.h"

#include <QTest>

class PayoutAmountTest : public QObject {
    Q_OBJECT

private slots:
    void eligible_data();
    void eligible();
    void typedAmounts_data();
    void typedAmounts();
};

void PayoutAmountTest::eligible_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("eligible");
    QTest::addColumn<QString>("whole");
    QTest::newRow("99.99") << 99.99 << 0.0 << "0";
    QTest::newRow("100") << 100.0 << 100.0 << "100";
    QTest::newRow("1,250.40") << 1250.40 << 1200.0 << "1200";
    QTest::newRow("toward zero when negative") << -250.0 << -200.0 << "-200";
    QTest::newRow("beyond any integer type, without exponent") << 1e20 << 1e20 << "100000000000000000000";
    QTest::newRow("infinite: none") << qInf() << 0.0 << "0";
    QTest::newRow("not a number: none") << qQNaN() << 0.0 << "0";
}

void PayoutAmountTest::eligible()
{
    QFETCH(double, balance);
    QFETCH(double, eligible);
    QFETCH(QString, whole);
    QCOMPARE(payout::maxEligiblePayout(balance), eligible);
    QCOMPARE(payout::wholeDollars(payout::maxEligiblePayout(balance)), whole);
}

void PayoutAmountTest::typedAmounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::newRow("300") << "300" << true;
    QTest::newRow("300 between spaces") << " 300 " << true;
    QTest::newRow("300.0") << "300.0" << true;
    QTest::newRow("3e2") << "3e2" << true;
    QTest::newRow("10000") << "10000" << true;
    QTest::newRow("250: not a multiple") << "250" << false;
    QTest::newRow("50: below 100") << "50" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("-100") << "-100" << false;
    QTest::newRow("letters") << "three hundred" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("inf") << "inf" << false;
    QTest::newRow("nan") << "nan" << false;
    QTest::newRow("1e999") << "1e999" << false;
    QTest::newRow("a thousands separator") << "1,000" << false;
}

void PayoutAmountTest::typedAmounts()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    const double amount = payout::payoutAmount(typed);
    QCOMPARE(payout::isValidPayoutAmount(amount), valid);
    if (valid)
        QVERIFY(amount == 300.0 || amount == 10000.0);
}

ORVANA_GUILESS_TEST(PayoutAmountTest)
#include "tst_payout_amount.moc"
