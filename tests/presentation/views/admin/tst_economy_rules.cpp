// The economy panel's rules without widgets: the revenue split of one sale (instructor, pool, net,
// their tags, the bar's segments and the warning), the level fields' texts, the add row's number,
// the captions, the range checks of adding and saving a level, the strict reading of typed numbers
// and the checks before the economy settings are saved.

#include "core/localization/app_localizations.h"
#include "data/models/json_read.h"
#include "data/models/referral_level.h"
#include "presentation/views/admin/economy_rules.h"
#include "support/test_main.h"

#include <QTest>

// Makes Json known to Qt's meta-type system, through which the test tables store a column's value
// and QFETCH reads it back.
Q_DECLARE_METATYPE(Json)

using economyrules::SplitSegment;

namespace {

ReferralLevel economyLevel(const Json &json)
{
    return ReferralLevel::fromJson(json);
}

// "instructor:800 L1:100 platform:50" for the bar's segments.
QString economySegments(const std::vector<SplitSegment> &segments)
{
    // The segments are joined in the order they come, so a comparison checks their order and
    // number along with label and weight.
    QStringList parts;
    for (const SplitSegment &segment : segments)
        parts << segment.label + u':' + QString::number(segment.weight);
    return parts.join(u' ');
}

} // namespace

// The split and the checks are tested on typed text and stored records alone. The language is the
// one piece of shared state: labels and captions take it from AppLocalizations instead of an
// argument.
class EconomyRulesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void split_data();
    void split();
    void splitLevelLabelsAndColoursFollowPositionAndLanguage();
    void levelFieldText_data();
    void levelFieldText();
    void nextLevelAndCaptions();
    void levelPercentChecks_data();
    void levelPercentChecks();
    void typedNumbers_data();
    void typedNumbers();
    void economyValues_data();
    void economyValues();
};

// Two of the tests switch to Arabic and do not switch back. Restoring English here also covers a
// test that stops at a failed comparison, after which the English texts of the next would not
// match.
void EconomyRulesTest::cleanup()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

// Each row is one sale of $100, so a percentage and its amount have the same number. The pool is
// the sum of the active levels and the net is 100 less share and pool: 80 with 10 and 5 leaves 5.
// A segment weighs ten times its percentage, rounded, which gives 800, 100, 50 and 50.
void EconomyRulesTest::split_data()
{
    QTest::addColumn<QString>("share");
    QTest::addColumn<Json>("levels");
    QTest::addColumn<QString>("fields"); // "level=text;..." for fields that differ from none
    QTest::addColumn<QString>("instructor");
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QString>("net");
    QTest::addColumn<bool>("netRed");
    QTest::addColumn<QString>("segments");
    QTest::addColumn<QString>("warning");

    const Json tenAndFive = Json::parse(R"([{"level":1,"percentage":10},{"level":2,"percentage":5}])");
    QTest::newRow("80 with 10 and 5") << "80" << tenAndFive << "" << "Instructor: 80.0% ($80.00)"
                                      << "MLM Referral Pool: 15.0% ($15.00)" << "Platform Net: 5.0% ($5.00)" << false
                                      << "80%:800 L1:100 L2:50 5%:50" << "";
    // 90 + 15 = 105, so the net is -5. A negative part cannot be drawn, so the platform has no
    // segment and the weights add up to 1050. The minus stands after the dollar sign in the
    // amount.
    QTest::newRow("90 with 10 and 5: over-allocated")
        << "90" << tenAndFive << "" << "Instructor: 90.0% ($90.00)" << "MLM Referral Pool: 15.0% ($15.00)"
        << "Platform Net: -5.0% ($-5.00)" << true << "90%:900 L1:100 L2:50"
        << "Warning: Total allocated share is 105.0% (exceeds 100%). Reduce instructor share or referral level "
           "percentages.";
    // The edge of the rule: 85 + 15 is exactly 100. The net of 0 has no segment, but it is neither
    // red nor a reason to warn.
    QTest::newRow("exactly 100: no platform, no warning")
        << "85" << tenAndFive << "" << "Instructor: 85.0% ($85.00)" << "MLM Referral Pool: 15.0% ($15.00)"
        << "Platform Net: 0.0% ($0.00)" << false << "85%:850 L1:100 L2:50" << "";
    // Text that cannot be read as a number counts as a share of 80, not as 0, so the preview stays
    // meaningful while the field is being edited.
    QTest::newRow("share not a number counts 80") << "abc" << Json::array() << "" << "Instructor: 80.0% ($80.00)"
                                                  << "MLM Referral Pool: 0.0% ($0.00)" << "Platform Net: 20.0% ($20.00)"
                                                  << false << "80%:800 20%:200" << "";
    // Spaces around the number are ignored and the value is limited to 100, so a share alone
    // cannot over-allocate the sale.
    QTest::newRow("share 120 is 100") << " 120 " << Json::array() << "" << "Instructor: 100.0% ($100.00)"
                                      << "MLM Referral Pool: 0.0% ($0.00)" << "Platform Net: 0.0% ($0.00)" << false
                                      << "100%:1000" << "";
    // A typed 0 is a real value and does not turn into the default of 80. With nothing to draw for
    // the instructor, the platform takes the whole bar.
    QTest::newRow("share 0: no instructor segment")
        << "0" << Json::array() << "" << "Instructor: 0.0% ($0.00)" << "MLM Referral Pool: 0.0% ($0.00)"
        << "Platform Net: 100.0% ($100.00)" << false << "100%:1000" << "";
    // A paused level adds nothing to the pool and has no segment. The other keeps the label L2,
    // because the label follows the record's level number and not its place among the active ones.
    QTest::newRow("a paused level counts nothing")
        << "80" << Json::parse(R"([{"level":1,"percentage":10,"is_active":false},{"level":2,"percentage":5}])") << ""
        << "Instructor: 80.0% ($80.00)" << "MLM Referral Pool: 5.0% ($5.00)" << "Platform Net: 15.0% ($15.00)"
        << false << "80%:800 L2:50 15%:150" << "";
    // Just the boolean false pauses a level. The number 0 and the text "0" leave it active, so
    // both levels count and the result is that of the first row.
    QTest::newRow("\"0\" and 0 in is_active count as active")
        << "80" << Json::parse(R"([{"level":1,"percentage":10,"is_active":"0"},{"level":2,"percentage":5,"is_active":0}])")
        << "" << "Instructor: 80.0% ($80.00)" << "MLM Referral Pool: 15.0% ($15.00)" << "Platform Net: 5.0% ($5.00)"
        << false << "80%:800 L1:100 L2:50 5%:50" << "";
    // Ten times 0.04 is 0.4, which would round to a weight of 0 and leave the level without width;
    // the least weight is 1. The tag shows 0.0% beside $0.04 because the percentage has one
    // decimal and the amount two. The net of 19.96 weighs 199.6, rounded to 200.
    QTest::newRow("0.04 % weighs 1") << "80" << Json::parse(R"([{"level":1,"percentage":0.04}])") << ""
                                     << "Instructor: 80.0% ($80.00)" << "MLM Referral Pool: 0.0% ($0.04)"
                                     << "Platform Net: 20.0% ($19.96)" << false << "80%:800 L1:1 20%:200" << "";
    // The typed text replaces the stored 10 and is limited to 100 before it is added, so the pool
    // takes 100 and the weight is 1000, not 1500.
    QTest::newRow("a field of 150 adds 100 and weighs 1000")
        << "0" << Json::parse(R"([{"level":1,"percentage":10}])") << "1=150" << "Instructor: 0.0% ($0.00)"
        << "MLM Referral Pool: 100.0% ($100.00)" << "Platform Net: 0.0% ($0.00)" << false << "L1:1000" << "";
    // Level 1 falls back to its stored 7, read from commission_percentage, and level 2 takes the
    // typed 4 over its stored 3: the pool is 7 + 4 = 11 and the net 9. The bar expected here has a
    // segment for level 2 but none for level 1, whose field is not a number.
    QTest::newRow("a field that is not a number falls back to the stored percentage")
        << "80" << Json::parse(R"([{"level":1,"commission_percentage":7},{"level":2,"percentage":3}])")
        << "1=abc;2=4" << "Instructor: 80.0% ($80.00)" << "MLM Referral Pool: 11.0% ($11.00)"
        << "Platform Net: 9.0% ($9.00)" << false << "80%:800 L2:40 9%:90" << "";
    // Neither 70.1 nor 29.9 is exact in binary, so the remainder may come out a trace off 0. It
    // must still read as 0.0% without a minus, in the normal colour, with no platform segment and
    // no warning.
    QTest::newRow("sums that round to zero net") << "70.1" << Json::parse(R"([{"level":1,"percentage":29.9}])") << ""
                                                 << "Instructor: 70.1% ($70.10)" << "MLM Referral Pool: 29.9% ($29.90)"
                                                 << "Platform Net: 0.0% ($0.00)" << false << "70%:701 L1:299" << "";
}

void EconomyRulesTest::split()
{
    QFETCH(QString, share);
    QFETCH(Json, levels);
    QFETCH(QString, fields);
    std::vector<ReferralLevel> records;
    for (const Json &level : levels)
        records.push_back(economyLevel(level));
    // Turns "1=abc;2=4" into the texts of the fields for levels 1 and 2. Empty parts are skipped,
    // so "" gives an empty map instead of an entry for level 0, and the levels then count with
    // their stored percentages.
    std::map<qint64, QString> texts;
    for (const QString &pair : fields.split(u';', Qt::SkipEmptyParts))
        texts[pair.section(u'=', 0, 0).toLongLong()] = pair.section(u'=', 1);
    const economyrules::RevenueSplit split = economyrules::revenueSplit(share, records, texts);
    QTEST(economyrules::instructorTag(split), "instructor");
    QTEST(economyrules::poolTag(split), "pool");
    QTEST(economyrules::netTag(split), "net");
    QTEST(split.isOverAllocated(), "netRed");
    // Compared with the same column as the line above, so the red of the net tag and the
    // over-allocation have to agree in each row.
    QTEST(economyrules::netTagColor(split) == QColor(0xFFFF4D6D), "netRed");
    QTEST(economySegments(split.segments), "segments");
    // No warning is compared as an empty text, which is what the table holds for it.
    QTEST(economyrules::overAllocationWarning(split).value_or(QString()), "warning");
}

void EconomyRulesTest::splitLevelLabelsAndColoursFollowPositionAndLanguage()
{
    std::vector<ReferralLevel> records;
    for (int i = 0; i < 6; ++i)
        records.push_back(economyLevel(Json{{"percentage", 1}})); // no level numbers: positions
    economyrules::RevenueSplit split = economyrules::revenueSplit(QStringLiteral("50"), records, {});
    // Eight segments: the instructor's 50, six levels of 1 and the platform's 44. The instructor
    // is at index 0, so the level at position n is at index n + 1.
    QCOMPARE(split.segments.size(), std::size_t(8));
    QCOMPARE(split.segments[1].label, QString("L1"));
    QCOMPARE(split.segments[6].label, QString("L6"));
    QCOMPARE(split.segments[1].color, QColor(0xFF00D2FF));
    QCOMPARE(split.segments[5].color, QColor(0xFFFF4D6D));
    QCOMPARE(split.segments[6].color, QColor(0xFF00D2FF)); // position 5 wraps to the first colour
    QCOMPARE(split.segments[1].labelColor, QColor(Qt::black));
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    // The labels are written when the split is made, so it is computed again after the language
    // changes; the earlier result would still say L2.
    split = economyrules::revenueSplit(QStringLiteral("50"), records, {});
    QCOMPARE(split.segments[2].label, QString("م2"));
    // The two code points isolate the figures as left-to-right text. Without them the percent
    // sign, brackets and dollar sign could be reordered inside the Arabic line.
    QCOMPARE(economyrules::instructorTag(split), QString("المدرب: \u206650.0% ($50.00)\u2069"));
}

// Whole percentages are written without a decimal and others with one, so the field can show less
// than is stored: 2.75 appears as 2.8. An absent percentage reads as 0, and commission_percentage
// is used when there is no percentage.
void EconomyRulesTest::levelFieldText_data()
{
    QTest::addColumn<Json>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("5") << Json{{"percentage", 5}} << "5";
    QTest::newRow("5.0") << Json{{"percentage", 5.0}} << "5";
    QTest::newRow("2.5") << Json{{"percentage", 2.5}} << "2.5";
    QTest::newRow("2.75 shows one decimal") << Json{{"percentage", 2.75}} << "2.8";
    QTest::newRow("0") << Json{{"percentage", 0}} << "0";
    QTest::newRow("absent") << Json::object() << "0";
    QTest::newRow("commission_percentage in its place") << Json{{"commission_percentage", 7.5}} << "7.5";
}

void EconomyRulesTest::levelFieldText()
{
    QFETCH(Json, level);
    QTEST(economyrules::levelFieldText(economyLevel(level).storedPercentage()), "text");
}

void EconomyRulesTest::nextLevelAndCaptions()
{
    QCOMPARE(economyrules::highestLevel({}), qint64(0));
    // The records have a gap, a fraction and no level at all. 4.9 is cut to 4 and the last record
    // counts as 0, so the highest is 4.
    const std::vector<ReferralLevel> gaps = {economyLevel(Json{{"level", 1}}), economyLevel(Json{{"level", 4.9}}),
        economyLevel(Json::object())};
    QCOMPARE(economyrules::highestLevel(gaps), qint64(4)); // the add row offers 5, with three records
    // A record without a level number is shown by its place in the list, index 2 giving 3, while
    // the number used for its field stays 0. The two must not be swapped, or a field's text would
    // be tied to a level the record does not name.
    QCOMPARE(economyrules::shownLevelNumber(gaps[2], 2), qint64(3));
    QCOMPARE(economyrules::fieldLevelNumber(gaps[2]), qint64(0));
    QCOMPARE(economyrules::levelCaption(1), QString("Direct Referrer"));
    QCOMPARE(economyrules::levelCaption(2), QString("2nd-Degree Ancestor"));
    // The first two levels have wordings of their own; from the third on, the number is put into a
    // common one.
    QCOMPARE(economyrules::levelCaption(3), QString("Depth-3 Ancestor"));
    QCOMPARE(economyrules::levelCaption(12), QString("Depth-12 Ancestor"));
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCOMPARE(economyrules::levelCaption(1), QString("المُحيل المباشر"));
    QCOMPARE(economyrules::levelCaption(4), QString("المُحيل من الدرجة 4"));
}

// Adding and saving share the range, 0 to 100 with both ends allowed, but differ on text that is
// no number. Adding takes it as 0, so an empty field adds a level of 0 percent; saving refuses it,
// so a cleared field cannot silently set an existing level to 0.
void EconomyRulesTest::levelPercentChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("added");   // the percentage sent, or "refused"
    QTest::addColumn<QString>("saved");
    QTest::newRow("empty") << "" << "0" << "refused";
    QTest::newRow("101") << "101" << "refused" << "refused";
    QTest::newRow("-1") << "-1" << "refused" << "refused";
    QTest::newRow("nan is not a number") << "nan" << "0" << "refused";
    QTest::newRow("inf is not a number") << "inf" << "0" << "refused";
    QTest::newRow("2.5") << " 2.5 " << "2.5" << "2.5";
    QTest::newRow("100") << "100" << "100" << "100";
    QTest::newRow("0") << "0" << "0" << "0";
}

void EconomyRulesTest::levelPercentChecks()
{
    QFETCH(QString, typed);
    const auto shown = [](std::optional<double> value) {
        return value ? QString::number(*value) : QStringLiteral("refused");
    };
    QTEST(shown(economyrules::newLevelPercent(typed)), "added");
    QTEST(shown(economyrules::savedLevelPercent(typed)), "saved");
    // A level that has no field on screen is refused like an unreadable one, instead of being
    // saved as 0.
    QCOMPARE(shown(economyrules::savedLevelPercent(std::nullopt)), QString("refused")); // no field
}

// Typed numbers are read strictly: spaces around them are dropped, and a minus and a decimal point
// are allowed. Exponents, hexadecimal, nan, inf and a comma are refused, several of which a plain
// text conversion would let through. A whole number must have no fraction, so 15.5 is a decimal
// number and no whole one.
void EconomyRulesTest::typedNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("whole");
    QTest::newRow("15") << " 15 " << "15" << "15";
    QTest::newRow("15.5") << "15.5" << "15.5" << "none";
    QTest::newRow("-5") << "-5" << "-5" << "-5";
    QTest::newRow(".5") << ".5" << "0.5" << "none";
    QTest::newRow("1e2") << "1e2" << "none" << "none";
    QTest::newRow("1e999") << "1e999" << "none" << "none";
    QTest::newRow("0x10") << "0x10" << "none" << "none";
    QTest::newRow("nan") << "nan" << "none" << "none";
    QTest::newRow("inf") << "-inf" << "none" << "none";
    QTest::newRow("comma") << "2,5" << "none" << "none";
    QTest::newRow("empty") << "  " << "none" << "none";
    QTest::newRow("abc") << "abc" << "none" << "none";
    // Twenty nines are beyond the largest qint64, 9223372036854775807, so there is no whole
    // number. A double still holds the value approximately, and with six significant digits it
    // prints as 1e+20.
    QTest::newRow("too long for a whole number") << "99999999999999999999" << "1e+20" << "none";
}

void EconomyRulesTest::typedNumbers()
{
    QFETCH(QString, typed);
    const std::optional<double> decimal = economyrules::decimalNumber(typed);
    const std::optional<qint64> whole = economyrules::wholeNumber(typed);
    QTEST(decimal ? QString::number(*decimal) : QStringLiteral("none"), "decimal");
    QTEST(whole ? QString::number(*whole) : QStringLiteral("none"), "whole");
}

// The share has to lie between 0 and 100, and the amount may not be negative. The valid rows
// include both ends of the share and a zero for the other two. Each invalid row spoils just one of
// the three values, so a failing row points at the check that let it through.
void EconomyRulesTest::economyValues_data()
{
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("multiple");
    QTest::addColumn<bool>("valid");
    QTest::newRow("the defaults") << "80" << "50.00" << "100" << true;
    QTest::newRow("the edges") << " 0 " << "0" << "0" << true;
    QTest::newRow("share 100") << "100" << "1" << "1" << true;
    // Here an unreadable share is refused, while the preview counts the same "abc" as 80: what is
    // good enough to draw is not good enough to store.
    QTest::newRow("share abc") << "abc" << "50" << "100" << false;
    QTest::newRow("share 100.5") << "100.5" << "50" << "100" << false;
    QTest::newRow("share -1") << "-1" << "50" << "100" << false;
    QTest::newRow("share nan") << "nan" << "50" << "100" << false;
    QTest::newRow("amount -0.01") << "80" << "-0.01" << "100" << false;
    QTest::newRow("amount inf") << "80" << "inf" << "100" << false;
    QTest::newRow("multiple empty") << "80" << "50" << "" << false;
    QTest::newRow("multiple 1e3") << "80" << "50" << "1e3" << false;
}

void EconomyRulesTest::economyValues()
{
    QFETCH(QString, share);
    QFETCH(QString, amount);
    QFETCH(QString, multiple);
    QTEST(economyrules::economyValuesValid(share, amount, multiple), "valid");
}

ORVANA_TEST(EconomyRulesTest)
#include "tst_economy_rules.moc"
