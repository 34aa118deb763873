// The staff pages' switch reading.

#include "core/utils/staff_rules.h"
#include "data/models/json_read.h"
#include "support/test_main.h"

#include <QTest>

class StaffRulesTest : public QObject {
    Q_OBJECT

private slots:
    void isTruthy_data();
    void isTruthy();
};

void StaffRulesTest::isTruthy_data()
{
    QTest::addColumn<QString>("json"); // empty: the value is missing
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("result");
    // These rows run with both fallbacks. A missing value and null give back the fallback; the
    // other four are real values, so their result must be the same under either.
    for (bool fallback : {false, true}) {
        // The fallback is part of the tag because each name is used twice. Returning the row by
        // reference lets the caller append its cells with <<.
        const auto row = [fallback](const char *name) -> QTestData & {
            const QByteArray tag = QByteArray(name) + (fallback ? " (fallback true)" : " (fallback false)");
            return QTest::newRow(tag.constData());
        };
        row("missing") << "" << fallback << fallback;
        row("null") << "null" << fallback << fallback;
        row("true") << "true" << fallback << true;
        row("false") << "false" << fallback << false;
        row("empty text") << "\"\"" << fallback << false;
        row("on") << "\"on\"" << fallback << false;
    }
    // From here on the fallback is the opposite of the expected result, so a value wrongly taken
    // as missing cannot pass by luck.
    QTest::newRow("the number 1") << "1" << false << true;
    QTest::newRow("\"1\"") << "\"1\"" << false << true;
    QTest::newRow("\" 1 \"") << "\" 1 \"" << false << true;
    QTest::newRow("\"true\"") << "\"true\"" << false << true;
    QTest::newRow("\"TRUE\"") << "\"TRUE\"" << false << true;
    QTest::newRow("\" True \"") << "\" True \"" << false << true;
    QTest::newRow("\"yes\"") << "\"yes\"" << false << true;
    QTest::newRow("\"Yes\"") << "\"Yes\"" << false << true;
    QTest::newRow("the number 0") << "0" << true << false;
    QTest::newRow("\"0\"") << "\"0\"" << true << false;
    QTest::newRow("\"false\"") << "\"false\"" << true << false;
    QTest::newRow("\"no\"") << "\"no\"" << true << false;
    // 1.0 is parsed as a floating-point number and does not count as the integer 1, which is
    // truthy above.
    QTest::newRow("the number 1.0") << "1.0" << true << false;
    QTest::newRow("\"y\"") << "\"y\"" << true << false;
    QTest::newRow("\"enabled\"") << "\"enabled\"" << true << false;
    QTest::newRow("a list") << "[1]" << true << false;
}

void StaffRulesTest::isTruthy()
{
    QFETCH(QString, json);
    QFETCH(bool, fallback);
    QFETCH(bool, result);
    // The empty cell stands for a missing value and is passed as a null pointer. The "empty text"
    // row does not land here: its cell holds two quotation marks.
    if (json.isEmpty()) {
        QCOMPARE(staffrules::isTruthy(nullptr, fallback), result);
        return;
    }
    const std::optional<Json> value = jsonread::parse(json.toUtf8());
    // Stops the test on a cell that does not parse, before the empty optional is dereferenced
    // below.
    QVERIFY(value);
    QCOMPARE(staffrules::isTruthy(&*value, fallback), result);
}

ORVANA_GUILESS_TEST(StaffRulesTest)
#include "tst_staff_rules.moc"
