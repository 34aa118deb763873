// The team mail section's rules: service labels and tag colours, the new mailbox's user name, the
// relay port and the relay tag, in both languages where they have words.

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "data/models/json_read.h"
#include "data/models/mail_relay_state.h"
#include "presentation/views/admin/team_mail_rules.h"
#include "support/test_main.h"

#include <QTest>

// Each test slot runs once per row of its _data partner, calls a teammail function and compares
// the result with that row's columns. QFETCH copies a column into a local variable, while QTEST
// compares straight against the column it names. The label and tag slots check English first and
// then switch the application language to Arabic, so cleanup() has to put English back before the
// next row.
class TeamMailRulesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void serviceStatus_data();
    void serviceStatus();
    void newMailboxName_data();
    void newMailboxName();
    void relayPort_data();
    void relayPort();
    void relayTag_data();
    void relayTag();
};

void TeamMailRulesTest::cleanup()
{
    // QtTest calls cleanup() after every data row, also after a failed one, so a row that ended in
    // Arabic does not spoil the next row's English check.
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void TeamMailRulesTest::serviceStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<bool>("green");
    QTest::newRow("active") << "active" << "active" << "نشط" << true;
    // The label ignores case but the colour does not: "Active" still reads "active", yet it gets
    // the red.
    QTest::newRow("Active: the word, but red") << "Active" << "active" << "نشط" << false;
    QTest::newRow("inactive") << "inactive" << "inactive" << "غير نشط" << false;
    QTest::newRow("failed") << "FAILED" << "failed" << "فشل" << false;
    // A status without a translation keeps its own text in both languages and is red.
    QTest::newRow("another word as it came") << "degraded" << "degraded" << "degraded" << false;
}

void TeamMailRulesTest::serviceStatus()
{
    QFETCH(QString, status);
    QFETCH(bool, green);
    QTEST(teammail::serviceStatusLabel(status), "english");
    QCOMPARE(teammail::serviceStatusColor(status),
        green ? AppColors::argb(0xFF10B981) : AppColors::argb(0xFFFF2A4B));
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QTEST(teammail::serviceStatusLabel(status), "arabic");
}

void TeamMailRulesTest::newMailboxName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name"); // empty: refused
    // Trimming comes before the length check: " A " has three characters but leaves one letter,
    // which is refused.
    QTest::newRow("one letter after trimming") << " A " << "";
    QTest::newRow("two letters with blanks") << "  Ab " << "ab";
    QTest::newRow("capitals") << "DUNOR" << "dunor";
    QTest::newRow("empty") << "" << "";
}

void TeamMailRulesTest::newMailboxName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    // A refusal is an empty optional, and value_or() turns it into the empty string the rows use
    // for it.
    QCOMPARE(teammail::newMailboxName(typed).value_or(QString()), name);
}

void TeamMailRulesTest::relayPort_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("port");
    // Text that is no number falls back to 587, just as an empty field does.
    QTest::newRow("not a number") << "abc" << 587;
    QTest::newRow("2525") << "2525" << 2525;
    QTest::newRow("blanks around") << " 25 " << 25;
    QTest::newRow("empty") << "" << 587;
}

void TeamMailRulesTest::relayPort()
{
    QFETCH(QString, typed);
    QTEST(teammail::relayPort(typed), "port");
}

void TeamMailRulesTest::relayTag_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::newRow("configured") << R"({"configured":true,"host":"smtp.x.test","port":2525})"
                                << "ACTIVE: smtp.x.test:2525" << "نشط: smtp.x.test:2525";
    // Only a JSON true counts as configured here: neither the number 1 nor the string "true" is
    // converted.
    QTest::newRow("configured 1") << R"({"configured":1,"host":"smtp.x.test"})" << "NOT CONFIGURED" << "غير مهيّأ";
    QTest::newRow("configured \"true\"") << R"({"configured":"true"})" << "NOT CONFIGURED" << "غير مهيّأ";
    QTest::newRow("absent") << "{}" << "NOT CONFIGURED" << "غير مهيّأ";
    // A missing host shows as nothing and a missing port as 587, which gives "ACTIVE: :587".
    QTest::newRow("host and port absent") << R"({"configured":true})" << "ACTIVE: :587" << "نشط: :587";
}

void TeamMailRulesTest::relayTag()
{
    QFETCH(QString, json);
    const MailRelayState relay = MailRelayState::fromJson(Json::parse(json.toStdString()));
    // The colour is checked against the model's own flag; the text columns below say which rows
    // have to be configured.
    QCOMPARE(teammail::relayTagColor(relay),
        relay.isConfigured() ? AppColors::argb(0xFF10B981) : AppColors::argb(0xFFFFB703));
    QTEST(teammail::relayTagText(relay), "english");
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QTEST(teammail::relayTagText(relay), "arabic");
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
ORVANA_TEST(TeamMailRulesTest)
#include "tst_team_mail_rules.moc"
