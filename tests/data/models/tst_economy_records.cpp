// The economy records read from the server's answers: the five economy settings (present, absent,
// of any type), the referral levels (numbers cut, the paused flag), the referral configuration
// (its level list keys, accounts and fallback code) and the answers of the wrong shape.

#include "data/models/economy_settings.h"
#include "data/models/json_read.h"
#include "data/models/referral_config.h"
#include "data/models/referral_level.h"
#include "support/test_main.h"

#include <QTest>

namespace {

Json economyJson(const char *text)
{
    return Json::parse(text);
}

// Folds a level into one text so that a single column checks it: level, percentage, commission and
// state, parted by spaces. Level 2 at 5.5 with no commission gives "2 5.5 - active".
QString economyLevelLine(const ReferralLevel &level)
{
    // The lambda is generic because the level is an integer and the percentages may hold
    // fractions. A missing number shows as "-", so it cannot pass for a real 0.
    const auto number = [](const auto &value) { return value ? QString::number(*value) : QStringLiteral("-"); };
    return number(level.level()) + u' ' + number(level.percentage()) + u' ' + number(level.commissionPercentage()) +
           (level.isActive() ? QStringLiteral(" active") : QStringLiteral(" paused"));
}

} // namespace

class EconomyRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void settings_data();
    void settings();
    void level_data();
    void level();
    void config();
    void wrongShapesFail_data();
    void wrongShapesFail();
};

// Each row holds an answer and what must be read from it. The defaults have to come back whether
// "settings" is missing, null or holds only other keys.
void EconomyRecordsTest::settings_data()
{
    QTest::addColumn<QString>("answer");
    // True once the settings object holds a key, even one this record does not read:
    // "site_name_en" alone gives true while the four texts stay at their defaults.
    QTest::addColumn<bool>("anyKey");
    QTest::addColumn<bool>("bonus");
    QTest::addColumn<QString>("texts"); // amount | code | share | multiple
    QTest::newRow("no settings") << R"({"success":true})" << false << false << "50.00|ZRIUFXH72|80|100";
    QTest::newRow("null settings") << R"({"settings":null})" << false << false << "50.00|ZRIUFXH72|80|100";
    QTest::newRow("other keys only: the defaults")
        << R"({"settings":{"site_name_en":"X"}})" << true << false << "50.00|ZRIUFXH72|80|100";
    // Numbers come back as text, 25.5 as "25.5" and 75 as "75", and the multiple sent as the text
    // "50" is kept as it is.
    QTest::newRow("all five, of any type")
        << R"({"settings":{"welcome_bonus_enabled":true,"welcome_bonus_amount":25.5,"default_referrer_code":"HOUSE1",)"
           R"("instructor_revenue_share_percent":75,"min_payout_multiple":"50"}})"
        << true << true << "25.5|HOUSE1|75|50";
    // The switch ignores case and the spaces around the word, so " Yes " turns it on.
    QTest::newRow("switch as text") << R"({"settings":{"welcome_bonus_enabled":" Yes "}})" << true << true
                                    << "50.00|ZRIUFXH72|80|100";
    // The integer 1 is on but the real 1.0 is off, so the reader must tell the two kinds of number
    // apart; comparing by value alone would break this row.
    QTest::newRow("switch 1.0 is off") << R"({"settings":{"welcome_bonus_enabled":1.0}})" << true << false
                                       << "50.00|ZRIUFXH72|80|100";
    QTest::newRow("switch 1 is on, null amount is the default")
        << R"({"settings":{"welcome_bonus_enabled":1,"welcome_bonus_amount":null}})" << true << true
        << "50.00|ZRIUFXH72|80|100";
}

// Runs once per row of settings_data; QTEST compares a result with the named column of the current
// row.
void EconomyRecordsTest::settings()
{
    QFETCH(QString, answer);
    const EconomySettings settings = EconomySettings::fromAnswer(Json::parse(answer.toStdString()));
    QTEST(settings.hasAnyKey(), "anyKey");
    QTEST(settings.welcomeBonusEnabled(), "bonus");
    // The order of this list must match the "texts" column: amount, code, share, multiple.
    QTEST(QStringList({settings.welcomeBonusAmount(), settings.referrerCode(), settings.instructorShare(),
                          settings.minPayoutMultiple()})
              .join(u'|'),
        "texts");
}

// The "line" column shows what was sent, with "-" for a missing number, and "stored" the one
// percentage that storedPercentage settles on: the percentage, else the commission, else 0.
void EconomyRecordsTest::level_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("line"); // level percentage commission state
    QTest::addColumn<double>("stored");
    QTest::newRow("full") << R"({"level":2,"percentage":5.5,"is_active":true})" << "2 5.5 - active" << 5.5;
    // The level is cut, not rounded: 3.9 gives 3.
    QTest::newRow("level cut to an integer") << R"({"level":3.9,"percentage":1})" << "3 1 - active" << 1.0;
    QTest::newRow("only false pauses") << R"({"level":1,"percentage":1,"is_active":false})" << "1 1 - paused" << 1.0;
    // Only the JSON value false pauses a level, so the text "false" leaves it active. With neither
    // percentage sent, the stored one is 0.
    QTest::newRow("\"false\" stays active") << R"({"level":1,"is_active":"false"})" << "1 - - active" << 0.0;
    QTest::newRow("commission in place of percentage") << R"({"commission_percentage":7})" << "- - 7 active" << 7.0;
    // Both numbers are still read, 2 and 7, but the stored one is 2.
    QTest::newRow("percentage wins") << R"({"percentage":2,"commission_percentage":7})" << "- 2 7 active" << 2.0;
    QTest::newRow("not a number") << R"({"level":"x","percentage":"nan"})" << "- - - active" << 0.0;
}

void EconomyRecordsTest::level()
{
    QFETCH(QString, json);
    const ReferralLevel level = ReferralLevel::fromJson(Json::parse(json.toStdString()));
    QTEST(economyLevelLine(level), "line");
    QTEST(level.storedPercentage(), "stored");
}

void EconomyRecordsTest::config()
{
    // Entries that are not objects, the 4 among the tiers and the "x" among the admins, are
    // dropped without failing the rest, which leaves two of each.
    const ReferralConfig tiers = ReferralConfig::fromJson(economyJson(
        R"({"tiers":[{"level":1,"percentage":10},4,{"level":2}],"admins":[{"name":"House","referral_code":"H1"},"x",)"
        R"({"name":"No code"}],"default_referrer_code":"H1"})"));
    QCOMPARE(tiers.levels().size(), std::size_t(2));
    QCOMPARE(tiers.accounts().size(), std::size_t(2));
    QCOMPARE(tiers.accounts()[0], HouseAccount(QStringLiteral("House"), QStringLiteral("H1")));
    // An account without a referral code is kept, with an empty code.
    QCOMPARE(tiers.accounts()[1].referralCode(), QString());
    QCOMPARE(tiers.defaultReferrerCode(), QString("H1"));
    // "configs" first, then "tiers", then "data"; a null key is passed over.
    const ReferralConfig configs =
        ReferralConfig::fromJson(economyJson(R"({"configs":null,"tiers":[{"level":5}],"data":[{"level":6}]})"));
    QCOMPARE(configs.levels().size(), std::size_t(1));
    // The null "configs" is passed over and "tiers" wins with level 5; the 6 under "data" is not
    // taken.
    QCOMPARE(configs.levels()[0].level(), std::optional<qint64>(5));
    // An answer with none of the list keys is an empty configuration, not an error.
    QVERIFY(ReferralConfig::fromJson(Json::object()).levels().empty());
}

// A null or missing key is tolerated, but a key holding the wrong kind of value must throw. Stray
// entries inside a good list are a different case and are skipped.
void EconomyRecordsTest::wrongShapesFail_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer");
    QTest::newRow("settings a list") << "settings" << R"({"settings":[]})";
    QTest::newRow("settings a text") << "settings" << R"({"settings":"x"})";
    QTest::newRow("levels an object") << "config" << R"({"configs":{}})";
    QTest::newRow("data a number") << "config" << R"({"data":3})";
    // The empty "configs" list is valid here, so the failure can come only from "admins".
    QTest::newRow("admins an object") << "config" << R"({"configs":[],"admins":{}})";
    QTest::newRow("config a list") << "config" << R"([])";
}

void EconomyRecordsTest::wrongShapesFail()
{
    QFETCH(QString, kind);
    QFETCH(QString, answer);
    // Parsed outside the checks below, so the exception they expect can come only from the
    // record's own reader.
    const Json json = Json::parse(answer.toStdString());
    if (kind == u"settings")
        QVERIFY_THROWS_EXCEPTION(jsonread::JsonTypeError, EconomySettings::fromAnswer(json));
    else
        QVERIFY_THROWS_EXCEPTION(jsonread::JsonTypeError, ReferralConfig::fromJson(json));
}

// The .moc file included next is needed because the Q_OBJECT class is defined in a .cpp; it must
// stay after the class definition.
ORVANA_GUILESS_TEST(EconomyRecordsTest)
#include "tst_economy_records.moc"
