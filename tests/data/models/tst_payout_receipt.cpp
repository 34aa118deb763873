// The answer to a payout request: its message counts only when it is a text that is not blank.

#include "data/models/json_read.h"
#include "data/models/payout_receipt.h"
#include "support/test_main.h"

#include <QTest>

class PayoutReceiptTest : public QObject {
    Q_OBJECT

private slots:
    void message_data();
    void message();
};

void PayoutReceiptTest::message_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("a message") << QByteArray(R"({"message": "Queued for review."})") << "Queued for review.";
    // Blankness is judged without altering the text: " Queued. " keeps both outer spaces, while
    // three spaces alone give no message.
    QTest::newRow("kept as sent") << QByteArray(R"({"message": " Queued. "})") << " Queued. ";
    QTest::newRow("none") << QByteArray(R"({"payout": {"id": 4}})") << "";
    QTest::newRow("blank") << QByteArray(R"({"message": "   "})") << "";
    QTest::newRow("null") << QByteArray(R"({"message": null})") << "";
    QTest::newRow("not a text") << QByteArray(R"({"message": {"text": "x"}})") << "";
    // A list as the whole answer gives no message rather than an exception.
    QTest::newRow("not an object") << QByteArray(R"([1, 2])") << "";
}

void PayoutReceiptTest::message()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    const PayoutReceipt receipt = PayoutReceipt::fromJson(Json::parse(answer.toStdString()));
    // An empty column stands for an empty optional. A receipt that held an empty text would fail
    // the "blank" row, because an optional holding "" is not equal to std::nullopt.
    QCOMPARE(receipt.message(), message.isEmpty() ? std::nullopt : std::optional<QString>(message));
}

ORVANA_GUILESS_TEST(PayoutReceiptTest)
#include "tst_payout_receipt.moc"
