// Identical reads under way share one answer: a page, the gate and the client's own operations that
// read the same data set at the same moment (a sign-in reloads them all) send one request, keyed by
// the address, the headers (the token and the workspace mode) and the time limit. Writes are never
// shared, and a read that starts after the answer has come goes out anew.

#include "data/services/api_service_catalogue.h"
#include "data/services/api_service_purchase.h"
#include "data/services/requests_under_way.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using namespace testsupport;

namespace {

// A wallet read for a user with that token (empty: the session's), kept until its answer comes.
struct WalletRead {
    std::optional<Json> answer;
    QString error;
    bool done = false;
};

QCoro::Task<void> readWallet(std::shared_ptr<ApiService> api, WalletRead *read)
{
    try {
        auto reading = api->getWallet();
        read->answer = co_await std::move(reading);
    } catch (...) {
        read->error = apiErrorDisplayText(std::current_exception());
    }
    read->done = true;
}

std::shared_ptr<ApiService> clientFor(const QString &token)
{
    return token.isEmpty() ? std::make_shared<ApiService>() : std::make_shared<ApiService>(userWithToken(token));
}

} // namespace

class TestSharedReads : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fx.start(); }
    void cleanup() { m_fx.stop(); }

    void identicalReadsUnderWayShareOneAnswer_data();
    void identicalReadsUnderWayShareOneAnswer();
    void aFailureReachesEveryReader();
    void aReadAfterTheAnswerAsksAgain();
    void aLaterReadUnderWayAsksAgain();
    void aReadAfterAWriteDoesNotTakeAnOlderAnswer();
    void writesAreNeverShared();

private:
    ApiTestFixture m_fx;
};

void TestSharedReads::identicalReadsUnderWayShareOneAnswer_data()
{
    QTest::addColumn<QStringList>("tokens");     // one reader per entry
    QTest::addColumn<bool>("modeChangesBetween"); // the workspace mode changes after the first read
    QTest::addColumn<int>("requests");
    QTest::newRow("three readers of the session") << QStringList{"", "", ""} << false << 1;
    QTest::newRow("a user's token and the same session token") << QStringList{"s", "", "s"} << false << 1;
    QTest::newRow("two users") << QStringList{"ada", "bob", "ada", "bob"} << false << 2;
    QTest::newRow("another workspace mode") << QStringList{"", ""} << true << 2;
}

void TestSharedReads::identicalReadsUnderWayShareOneAnswer()
{
    QFETCH(QStringList, tokens);
    QFETCH(bool, modeChangesBetween);
    QFETCH(int, requests);
    ApiService::setSessionToken(QStringLiteral("s"));
    ApiService::setActiveWorkspaceMode(QStringLiteral("student"));
    m_fx.server->on("GET", "/api/student/wallet").reply(200, Json{{"balance", 12.5}}).delay(300);
    std::vector<WalletRead> reads(std::size_t(tokens.size()));
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        auto running = readWallet(clientFor(tokens[i]), &reads[std::size_t(i)]);
        Q_UNUSED(running);
        if (i == 0 && modeChangesBetween)
            ApiService::setActiveWorkspaceMode(QStringLiteral("instructor"));
    }
    QTRY_VERIFY(std::all_of(reads.begin(), reads.end(), [](const WalletRead &read) { return read.done; }));
    for (const WalletRead &read : reads) {
        QVERIFY2(read.answer, qPrintable(read.error));
        QCOMPARE(read.answer->value("balance", 0.0), 12.5);
    }
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/student/wallet").size(), requests);
    QCOMPARE(apiReadsInFlight(), 0);
}

void TestSharedReads::aFailureReachesEveryReader()
{
    ApiService::setSessionToken(QStringLiteral("s"));
    m_fx.server->on("GET", "/api/student/wallet").reply(500, Json{{"message", "Ledger offline."}}).delay(200);
    std::vector<WalletRead> reads(3);
    for (WalletRead &read : reads) {
        auto running = readWallet(clientFor({}), &read);
        Q_UNUSED(running);
    }
    QTRY_VERIFY(std::all_of(reads.begin(), reads.end(), [](const WalletRead &read) { return read.done; }));
    for (const WalletRead &read : reads) {
        QVERIFY(!read.answer);
        QCOMPARE(read.error, QStringLiteral("Ledger offline."));
    }
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/student/wallet").size(), 1);

    // A transport failure too: the one exchange fails for everybody who waited (Qt itself tries a
    // GET again on a fresh connection once, so the server may see it twice).
    m_fx.server->on("GET", "/api/student/wallet").cut();
    std::vector<WalletRead> cut(2);
    for (WalletRead &read : cut) {
        auto running = readWallet(clientFor({}), &read);
        Q_UNUSED(running);
    }
    QTRY_VERIFY(cut[0].done && cut[1].done);
    QVERIFY(!cut[0].error.isEmpty());
    QCOMPARE(cut[1].error, cut[0].error);
}

void TestSharedReads::aReadAfterTheAnswerAsksAgain()
{
    ApiService::setSessionToken(QStringLiteral("s"));
    m_fx.server->on("GET", "/api/student/wallet").reply(200, Json{{"balance", 1.0}});
    ApiService api;
    await(api.getWallet());
    m_fx.server->on("GET", "/api/student/wallet").reply(200, Json{{"balance", 2.0}});
    QCOMPARE(await(api.getWallet()).value("balance", 0.0), 2.0);
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/student/wallet").size(), 2);
}

void TestSharedReads::aLaterReadUnderWayAsksAgain()
{
    // A refresh started while the first read still waits sees what the server holds now.
    ApiService::setSessionToken(QStringLiteral("s"));
    m_fx.server->on("GET", "/api/student/wallet")
        .reply(200, Json{{"balance", 1.0}})
        .delay(600)
        .reply(200, Json{{"balance", 2.0}});
    WalletRead first;
    auto running = readWallet(clientFor({}), &first);
    Q_UNUSED(running);
    QVERIFY(m_fx.server->waitForRequests(1));
    WalletRead later;
    auto again = readWallet(clientFor({}), &later);
    Q_UNUSED(again);
    QTRY_VERIFY(first.done && later.done);
    QVERIFY2(first.answer && later.answer, qPrintable(first.error + later.error));
    QCOMPARE(first.answer->value("balance", 0.0), 1.0);
    QCOMPARE(later.answer->value("balance", 0.0), 2.0);
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/student/wallet").size(), 2);
}

void TestSharedReads::aReadAfterAWriteDoesNotTakeAnOlderAnswer()
{
    // The wallet read under way began before the payment; one that begins after it asks anew.
    ApiService::setSessionToken(QStringLiteral("s"));
    m_fx.server->on("GET", "/api/student/wallet")
        .reply(200, Json{{"balance", 250.0}})
        .delay(400)
        .reply(200, Json{{"balance", 180.7}});
    m_fx.server->on("POST", "/api/checkout").reply(200, Json{{"success", true}});
    WalletRead before;
    auto reading = readWallet(clientFor({}), &before);
    Q_UNUSED(reading);
    QVERIFY(m_fx.server->waitForRequests(1));
    ApiService api;
    await(api.checkoutWithWallet({.courseId = QStringLiteral("1"), .couponCode = std::nullopt}));
    WalletRead after;
    auto again = readWallet(clientFor({}), &after);
    Q_UNUSED(again);
    QTRY_VERIFY(before.done && after.done);
    QCOMPARE(before.answer->value("balance", 0.0), 250.0);
    QCOMPARE(after.answer->value("balance", 0.0), 180.7);
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/student/wallet").size(), 2);
}

void TestSharedReads::writesAreNeverShared()
{
    ApiService::setSessionToken(QStringLiteral("s"));
    m_fx.server->on("POST", "/api/checkout").reply(200, Json{{"success", true}}).delay(200);
    int done = 0;
    auto pay = [&done](std::shared_ptr<ApiService> api) -> QCoro::Task<void> {
        auto paying = api->checkoutWithWallet({.courseId = QStringLiteral("3"), .couponCode = std::nullopt});
        co_await std::move(paying);
        ++done;
    };
    auto first = pay(clientFor({}));
    auto second = pay(clientFor({}));
    Q_UNUSED(first);
    Q_UNUSED(second);
    QTRY_COMPARE(done, 2);
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/checkout").size(), 2);
}

ORVANA_TEST(TestSharedReads)
#include "tst_shared_reads.moc"
