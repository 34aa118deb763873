// The super-administrator's overview read from the server's answer: the lockdown only for true,
// the administrator accounts in order, and the four figures as sent or, where the metrics lack
// one, counted from the list.

#include "data/models/json_read.h"
#include "data/models/super_admin_overview.h"
#include "support/test_main.h"

#include <QTest>

// Feeds JSON built in memory to SuperAdminOverview::fromJson and compares what the getters return
// with the values of a table row. A slot ending in _data fills the table, and Qt Test then runs
// the slot of the same name without that suffix once per row. The figures rows made by
// overviewWith share one account list, so their fallback counts come from the same entries, while
// the other two tables carry JSON text that is parsed inside the test. Declaring Json as a
// metatype lets a whole answer sit in a table column.
Q_DECLARE_METATYPE(Json)

class TestSuperAdminOverview : public QObject {
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void accounts_data();
    void accounts();
    void lockdownOnlyForTrue_data();
    void lockdownOnlyForTrue();
};

namespace {

// Three accounts: one suspended, and two that count as active ("is_suspended" 1 and "true").
const char *const threeAdmins = R"([{"id": 1, "is_suspended": true}, {"id": 2, "is_suspended": 1},
                                    {"id": 3, "is_suspended": "true"}, "not an account"])";

// A null pointer leaves the "metrics" key out altogether, which is a different case from metrics
// that are present but of the wrong kind.
Json overviewWith(const char *metrics)
{
    Json answer = Json::parse(R"({"emergency_lockdown": false})");
    answer["operational_admins"] = Json::parse(threeAdmins);
    if (metrics)
        answer["metrics"] = Json::parse(metrics);
    return answer;
}

} // namespace

void TestSuperAdminOverview::figures_data()
{
    QTest::addColumn<Json>("answer");
    QTest::addColumn<QStringList>("figures"); // total, active, suspended, platform users
    // The sent 9 wins although the list holds three accounts, and numbers and texts alike come out
    // as text, with 2.5 not rounded.
    QTest::newRow("all sent, as sent")
        << overviewWith(R"({"total_admins": 9, "active_admins": "7", "suspended_admins": 2.5,
                            "total_platform_users": 1200})")
        << QStringList{"9", "7", "2.5", "1200"};
    // Counted from the list: three objects, the stray text skipped, one of them suspended by a
    // real true, so 3 - 1 = 2 are active. Platform users cannot be counted from administrators and
    // read as 0.
    QTest::newRow("no metrics") << overviewWith(nullptr) << QStringList{"3", "2", "1", "0"};
    QTest::newRow("metrics not an object") << overviewWith("[1]") << QStringList{"3", "2", "1", "0"};
    QTest::newRow("without total_admins")
        << overviewWith(R"({"active_admins": 5, "suspended_admins": 4, "total_platform_users": 8})")
        << QStringList{"3", "5", "4", "8"};
    // The missing figure is the list's 2, not 5 - 4 = 1 worked out from the figures that were
    // sent.
    QTest::newRow("without active_admins")
        << overviewWith(R"({"total_admins": 5, "suspended_admins": 4, "total_platform_users": 8})")
        << QStringList{"5", "2", "4", "8"};
    QTest::newRow("without suspended_admins")
        << overviewWith(R"({"total_admins": 5, "active_admins": 4, "total_platform_users": 8})")
        << QStringList{"5", "4", "1", "8"};
    QTest::newRow("without total_platform_users")
        << overviewWith(R"({"total_admins": 5, "active_admins": 4, "suspended_admins": 1})")
        << QStringList{"5", "4", "1", "0"};
    // Fallback is decided per figure: null gives the counted 3 and the list gives the counted 2,
    // while the two readable numbers stay as sent.
    QTest::newRow("null and a list count as missing")
        << overviewWith(R"({"total_admins": null, "active_admins": [1], "suspended_admins": 1, "total_platform_users": 2})")
        << QStringList{"3", "2", "1", "2"};
    QTest::newRow("an empty answer") << Json::object() << QStringList{"0", "0", "0", "0"};
    QTest::newRow("not an object") << Json::array() << QStringList{"0", "0", "0", "0"};
}

void TestSuperAdminOverview::figures()
{
    QFETCH(Json, answer);
    QFETCH(QStringList, figures);
    const SuperAdminOverview overview = SuperAdminOverview::fromJson(answer);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE((QStringList{overview.totalAdmins(), overview.activeAdmins(), overview.suspendedAdmins(),
                 overview.totalPlatformUsers()}),
        figures);
}

void TestSuperAdminOverview::accounts_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name"); // "<none>" when absent
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("suspended");
    QTest::addColumn<bool>("usable");
    QTest::newRow("whole") << R"({"id": 4, "name": "Nadia", "email": "n@a.test", "is_suspended": true})" << qint64(4)
                           << "Nadia" << "n@a.test" << true << true;
    // The fraction is cut off, not rounded: 7.9 gives 7, not 8.
    QTest::newRow("real id cut") << R"({"id": 7.9})" << qint64(7) << "<none>" << "" << false << true;
    QTest::newRow("id as text") << R"({"id": "12"})" << qint64(12) << "<none>" << "" << false << true;
    QTest::newRow("no id") << R"({"name": "No Id"})" << qint64(0) << "No Id" << "" << false << false;
    QTest::newRow("unreadable id") << R"({"id": "abc"})" << qint64(0) << "<none>" << "" << false << false;
    // The value is kept as sent, yet a negative id is no more usable than the 0 that stands for a
    // missing or unreadable one.
    QTest::newRow("negative id") << R"({"id": -3})" << qint64(-3) << "<none>" << "" << false << false;
    QTest::newRow("null name") << R"({"id": 1, "name": null})" << qint64(1) << "<none>" << "" << false << true;
    QTest::newRow("suspended as 1") << R"({"id": 1, "is_suspended": 1})" << qint64(1) << "<none>" << "" << false
                                    << true;
    QTest::newRow("suspended as text") << R"({"id": 1, "is_suspended": "true"})" << qint64(1) << "<none>" << ""
                                       << false << true;
}

void TestSuperAdminOverview::accounts()
{
    QFETCH(QString, account);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(bool, suspended);
    QFETCH(bool, usable);
    Json answer = Json::object();
    answer["operational_admins"] = Json::array({Json::parse(account.toStdString())});
    const SuperAdminOverview overview = SuperAdminOverview::fromJson(answer);
    // This must come before front(), which is undefined on an empty list; a failed QCOMPARE leaves
    // the test here.
    QCOMPARE(overview.admins().size(), std::size_t(1));
    const AdminAccount &admin = overview.admins().front();
    QCOMPARE(admin.id(), id);
    QCOMPARE(admin.name().value_or(QStringLiteral("<none>")), name);
    QCOMPARE(admin.email(), email);
    QCOMPARE(admin.isSuspended(), suspended);
    QCOMPARE(admin.hasUsableId(), usable);
}

void TestSuperAdminOverview::lockdownOnlyForTrue_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("active");
    QTest::newRow("true") << R"({"emergency_lockdown": true})" << true;
    QTest::newRow("false") << R"({"emergency_lockdown": false})" << false;
    QTest::newRow("absent") << R"({})" << false;
    // Neither 1 nor the text "true" is converted, so a loosely typed answer does not switch the
    // lockdown on.
    QTest::newRow("1") << R"({"emergency_lockdown": 1})" << false;
    QTest::newRow("text") << R"({"emergency_lockdown": "true"})" << false;
}

void TestSuperAdminOverview::lockdownOnlyForTrue()
{
    QFETCH(QString, answer);
    QFETCH(bool, active);
    QCOMPARE(SuperAdminOverview::fromJson(Json::parse(answer.toStdString())).emergencyLockdown(), active);
}

ORVANA_GUILESS_TEST(TestSuperAdminOverview)
#include "tst_super_admin_overview.moc"
