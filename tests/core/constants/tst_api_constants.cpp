// Base-address resolution, the configuration file, the override and media addresses.

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "data/services/api_timeouts.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Puts a server_config.json into the folder, replacing an earlier one. The file is closed on
// return, so its content is complete before a test reads it. A failed QVERIFY leaves only this
// helper: the failure is recorded, but the calling test goes on.
void writeFile(const QString &folder, const QByteArray &content)
{
    QFile file(QDir(folder).filePath(QStringLiteral("server_config.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// supplies a table. ApiConstants is used through static calls alone, so what one test sets would
// reach the next; init() puts it back before each run.
class ApiConstantsTest : public QObject {
    Q_OBJECT

    std::shared_ptr<MemoryPreferenceStore> prefs;
    // Held by pointer so that init() can swap in new folders. Replacing a QTemporaryDir deletes
    // the old folder with its files, so no configuration file carries over from one row to the
    // next.
    std::unique_ptr<QTemporaryDir> programDir;
    std::unique_ptr<QTemporaryDir> workingDir;

    // The order counts: the program folder is searched before the working folder, as the "program
    // folder first" row checks.
    void useFolders()
    {
        ApiConstants::setSidecarFoldersForTesting(QStringList{programDir->path(), workingDir->path()});
    }

private slots:
    // Runs before each test function and again before each data row. It leaves an empty preference
    // store, two empty folders, no probe address and the normal time scale, so a test states only
    // what differs from that.
    void init()
    {
        prefs = std::make_shared<MemoryPreferenceStore>();
        ApiConstants::setPreferenceStore(prefs);
        programDir = std::make_unique<QTemporaryDir>();
        workingDir = std::make_unique<QTemporaryDir>();
        useFolders();
        // Drops the address a previous test may have set; loopbackProbe points it at a server that
        // ends with that test.
        ApiConstants::setLoopbackProbeUrlForTesting(std::nullopt);
        ApiConstants::resetForTesting();
        ApiTimeouts::setScale(1.0);
    }

    // The rows fix the order of the steps: trim blanks, strip trailing slashes, remove one /api,
    // then add a scheme where none is recognised. Local and private addresses get http, other
    // hosts https.
    void normalizeBaseUrl_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks") << "   "
                                << "";
        QTest::newRow("192.168 with /api/ and blanks") << "  192.168.1.20:8000/api/  "
                                                       << "http://192.168.1.20:8000";
        QTest::newRow("host name gets https") << "academy.example.com"
                                              << "https://academy.example.com";
        // The suffix is matched in any letter case, unlike the scheme in the row with the capital
        // HTTP.
        QTest::newRow("/API removed") << "https://x.io/API"
                                      << "https://x.io";
        QTest::newRow("several slashes") << "https://x.io///"
                                         << "https://x.io";
        QTest::newRow("localhost gets http") << "localhost:8000"
                                             << "http://localhost:8000";
        QTest::newRow("127.0.0.1 gets http") << "127.0.0.1"
                                             << "http://127.0.0.1";
        QTest::newRow("10. gets http") << "10.0.0.5/"
                                       << "http://10.0.0.5";
        QTest::newRow("capital scheme not recognised") << "HTTP://x.io"
                                                       << "https://HTTP://x.io";
        QTest::newRow("/api removed once") << "https://x.io/api/api"
                                           << "https://x.io/api";
        // Slashes are stripped before "/api" is removed and not again after it, so the one
        // uncovered by the removal stays.
        QTest::newRow("slash after /api removal kept") << "https://x.io//api"
                                                       << "https://x.io/";
        QTest::newRow("http kept") << "http://x.io/base"
                                   << "http://x.io/base";
    }
    void normalizeBaseUrl()
    {
        QFETCH(QString, input);
        QTEST(ApiConstants::normalizeBaseUrl(input), "expected");
    }

    // With no file, no override and no probe, the built-in address applies. Its port shows in the
    // host text because 8000 is not the default port for http.
    void defaults()
    {
        testsupport::await(ApiConstants::initialize());
        QCOMPARE(ApiConstants::defaultBaseUrl(), QStringLiteral("http://127.0.0.1:8000"));
        QCOMPARE(ApiConstants::activeServerHost(), QStringLiteral("127.0.0.1:8000"));
        QVERIFY(!ApiConstants::hasCustomOverride());
    }

    // Each row gives the content of the file in either folder and the address that should come
    // out. Together they fix two orders: which key wins within a file, and when the search moves
    // on to the second folder.
    void configurationFile_data()
    {
        QTest::addColumn<QByteArray>("programFile"); // empty: no file
        QTest::addColumn<QByteArray>("workingFile");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("base_url without scheme, 10.")
            << QByteArray(R"({"base_url":"10.1.2.3:8000/"})") << QByteArray() << "http://10.1.2.3:8000";
        // The fixed order of the keys decides, not their order in the text: api_base_url wins
        // although it comes last here.
        QTest::newRow("key order") << QByteArray(R"({"server_url":"c.io","base_url":"b.io","api_base_url":"a.io"})")
                                   << QByteArray() << "https://a.io";
        // A null counts as an absent key, so the search goes on to the next key in the same file.
        QTest::newRow("null falls through")
            << QByteArray(R"({"api_base_url":null,"server_url":"s.io"})") << QByteArray() << "https://s.io";
        // An empty string, unlike null, counts as the chosen value. It ends the search in this
        // file, so b.io is passed over and the working folder's w.io is used.
        QTest::newRow("empty chosen key ends that file") << QByteArray(R"({"api_base_url":"","base_url":"b.io"})")
                                                         << QByteArray(R"({"base_url":"w.io"})") << "https://w.io";
        // A JSON number is taken as text, "8080", and then treated like a host name, hence https.
        QTest::newRow("number") << QByteArray(R"({"base_url":8080})") << QByteArray() << "https://8080";
        QTest::newRow("program folder first")
            << QByteArray(R"({"base_url":"p.io"})") << QByteArray(R"({"base_url":"w.io"})") << "https://p.io";
        QTest::newRow("invalid JSON skipped")
            << QByteArray("{base_url:") << QByteArray(R"({"base_url":"w.io"})") << "https://w.io";
        QTest::newRow("not an object skipped")
            << QByteArray(R"(["p.io"])") << QByteArray(R"({"base_url":"w.io"})") << "https://w.io";
        // The bytes ff and fe never occur in valid UTF-8. An ordinary literal is needed here,
        // since a raw one would keep the escapes as characters.
        QTest::newRow("invalid UTF-8 skipped")
            << QByteArray("{\"base_url\":\"\xff\xfe\"}") << QByteArray(R"({"base_url":"w.io"})") << "https://w.io";
        QTest::newRow("no keys") << QByteArray(R"({"other":"x"})") << QByteArray() << "";
        QTest::newRow("no files") << QByteArray() << QByteArray() << "";
        // Blanks normalise to nothing, so this counts as no address at all, not as an empty one.
        QTest::newRow("blank value") << QByteArray(R"({"base_url":"   "})") << QByteArray() << "";
    }
    // Checks each row twice: first what the file search alone returns, then the address in force
    // after initialize(). No override is stored, so the two differ only where the search finds
    // nothing and the built-in address steps in.
    void configurationFile()
    {
        QFETCH(QByteArray, programFile);
        QFETCH(QByteArray, workingFile);
        QFETCH(QString, expected);
        // An empty cell means the file is not created, which is a different case from an empty
        // file.
        if (!programFile.isEmpty())
            writeFile(programDir->path(), programFile);
        if (!workingFile.isEmpty())
            writeFile(workingDir->path(), workingFile);
        const std::optional<QString> found = ApiConstants::_readSidecarConfigUrl();
        QCOMPARE(found.value_or(QString()), expected);
        // value_or() above turns "nothing found" into an empty string, so this line tells a
        // missing value from an empty one.
        QCOMPARE(found.has_value(), !expected.isEmpty());
        testsupport::await(ApiConstants::initialize());
        QCOMPARE(
            ApiConstants::defaultBaseUrl(), expected.isEmpty() ? QStringLiteral("http://127.0.0.1:8000") : expected);
    }

    void overrideWinsAndIsStored()
    {
        writeFile(programDir->path(), R"({"base_url":"config.io"})");
        prefs->values.insert(QStringLiteral("vq_api_base_url_override"), QStringLiteral(" mine.io/api "));
        testsupport::await(ApiConstants::initialize());
        QVERIFY(ApiConstants::hasCustomOverride());
        QCOMPARE(ApiConstants::defaultBaseUrl(), QStringLiteral("https://mine.io"));
        // The configured address stays available beside the override, which hides it but does not
        // replace it.
        QCOMPARE(ApiConstants::bundledDefaultBaseUrl(), QStringLiteral("https://config.io"));

        QCOMPARE(testsupport::await(ApiConstants::setRuntimeOverride(QStringLiteral("192.168.0.9:8000"))),
            QStringLiteral("http://192.168.0.9:8000"));
        // What is stored is the normalised address, with its scheme, not the text that was passed
        // in.
        QCOMPARE(
            prefs->values.value(QStringLiteral("vq_api_base_url_override")), QStringLiteral("http://192.168.0.9:8000"));

        // Blanks clear the override and give the address then in force.
        QCOMPARE(testsupport::await(ApiConstants::setRuntimeOverride(QStringLiteral("   "))),
            QStringLiteral("https://config.io"));
        QVERIFY(!ApiConstants::hasCustomOverride());
        // Clearing removes the key itself; a blank value is not left behind in its place.
        QVERIFY(!prefs->values.contains(QStringLiteral("vq_api_base_url_override")));
    }

    // The override is held in memory as well as in the store, and the two can differ. The first
    // half makes the store fail and expects memory to carry on; the second makes it readable but
    // blank and expects the store to win.
    void preferenceStoreFailures()
    {
        // Set while the store still works, so there is an override in memory to keep once reading
        // fails.
        testsupport::await(ApiConstants::setRuntimeOverride(QStringLiteral("a.io")));
        prefs->failing = true;
        // Unreadable store: the override stays as it is.
        testsupport::await(ApiConstants::initialize());
        QCOMPARE(ApiConstants::defaultBaseUrl(), QStringLiteral("https://a.io"));
        // Unwritable store: the override still applies for this run.
        QCOMPARE(testsupport::await(ApiConstants::setRuntimeOverride(QStringLiteral("b.io"))),
            QStringLiteral("https://b.io"));
        QCOMPARE(ApiConstants::defaultBaseUrl(), QStringLiteral("https://b.io"));
        // The store is still failing here, yet the override must be gone from memory.
        testsupport::await(ApiConstants::clearRuntimeOverride());
        QVERIFY(!ApiConstants::hasCustomOverride());

        prefs->failing = false;
        prefs->values.insert(QStringLiteral("vq_api_base_url_override"), QStringLiteral("   "));
        testsupport::await(ApiConstants::setRuntimeOverride(QStringLiteral("c.io")));
        // setRuntimeOverride has just written c.io over the blanks, so they are put back. Memory
        // now holds c.io and the store a blank, and initialize() must take the blank as "no
        // override", whereas an unreadable store leaves the override alone.
        prefs->values.insert(QStringLiteral("vq_api_base_url_override"), QStringLiteral("   "));
        testsupport::await(ApiConstants::initialize());
        QVERIFY(!ApiConstants::hasCustomOverride());
    }

    // The port is shown only when it is not the default of the scheme: 443 vanishes with https and
    // 80 with http, while 8000 and 8443 stay. The path is left out.
    void activeServerHost_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("host");
        QTest::newRow("https 443") << "https://academy.example.com:443"
                                   << "academy.example.com";
        QTest::newRow("http 8000") << "http://10.0.0.2:8000"
                                   << "10.0.0.2:8000";
        QTest::newRow("http 80") << "http://x.io:80"
                                 << "x.io";
        QTest::newRow("https 8443") << "https://x.io:8443/base"
                                    << "x.io:8443";
        QTest::newRow("no port") << "https://x.io"
                                 << "x.io";
        // With no host to show, the whole address is returned as it stands.
        QTest::newRow("empty host") << "https:///x"
                                    << "https:///x";
    }
    // The base goes in as an override and so passes through normalisation, which leaves these rows
    // unchanged: each has a lower-case scheme and no trailing slash or /api.
    void activeServerHost()
    {
        QFETCH(QString, base);
        testsupport::await(ApiConstants::setRuntimeOverride(base));
        QTEST(ApiConstants::activeServerHost(), "host");
    }

    // Three outcomes are covered. Addresses on a local host and paths in known server folders move
    // to the base address, other full addresses and assets/ paths stay as they are, and other
    // paths only lose their leading slash.
    void resolveMediaUrl_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected"); // "BASE" stands for the base address
        QTest::newRow("localhost with port") << "http://localhost:8000/storage/v.mp4"
                                             << "BASE/storage/v.mp4";
        QTest::newRow("capital scheme 127.0.0.1") << "HTTP://127.0.0.1/uploads/a.png"
                                                  << "BASE/uploads/a.png";
        QTest::newRow("emulator host") << "https://10.0.2.2:9000/x"
                                       << "BASE/x";
        QTest::newRow("uploads path") << "/uploads/a.png"
                                      << "BASE/uploads/a.png";
        // All leading slashes are dropped before the folder is compared, and exactly one is put
        // back behind the base.
        QTest::newRow("several slashes, api path") << "///api/courses/1/promo-video"
                                                   << "BASE/api/courses/1/promo-video";
        QTest::newRow("storage without slash") << "storage/t.jpg"
                                               << "BASE/storage/t.jpg";
        QTest::newRow("assets unchanged") << "assets/images/logo.png"
                                          << "assets/images/logo.png";
        QTest::newRow("other folder loses slash") << "/media/a.png"
                                                  << "media/a.png";
        QTest::newRow("other https unchanged") << "https://cdn.example.com/a.png"
                                               << "https://cdn.example.com/a.png";
        QTest::newRow("blanks") << "   "
                                << "";
        QTest::newRow("trimmed") << "  /images/x.png "
                                 << "BASE/images/x.png";
        // The local name has to end where the host ends. A plain prefix match would turn this into
        // "BASE.evil.io/a".
        QTest::newRow("localhost lookalike host kept") << "http://localhost.evil.io/a"
                                                       << "http://localhost.evil.io/a";
        // The same limit applies after a port: 80 is followed by a dot, not by a path, a query or
        // the end, so the address is kept.
        QTest::newRow("port digits run on into a name") << "http://127.0.0.1:80.evil.io/a"
                                                        << "http://127.0.0.1:80.evil.io/a";
        QTest::newRow("local name alone") << "http://localhost"
                                          << "BASE";
        // The query follows the base directly; no slash is put between them.
        QTest::newRow("local name with query") << "http://127.0.0.1:8000?x=1"
                                               << "BASE?x=1";
    }
    void resolveMediaUrl()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        testsupport::await(ApiConstants::setRuntimeOverride(QStringLiteral("https://academy.example.com")));
        // The table writes BASE so that the address is given in this function alone; the word is
        // swapped for it before comparing.
        expected.replace(QLatin1String("BASE"), QLatin1String("https://academy.example.com"));
        QCOMPARE(ApiConstants::resolveMediaUrl(stored), expected);
    }

    // A tunnel is recognised by the ending of its host name, in any letter case and with any path
    // behind it.
    void temporaryTunnels_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("tunnel");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("ngrok") << "https://abc-1.ngrok-free.app" << true;
        QTest::newRow("cloudflare any case") << "https://Quiet-Sun.TryCloudflare.com/api" << true;
        QTest::newRow("localtunnel") << "https://x.loca.lt" << true;
        // The endings begin with a dot, so only a name below the service's domain matches, not the
        // domain itself.
        QTest::newRow("bare domain lacks the dot") << "https://trycloudflare.com" << false;
        QTest::newRow("academy") << "https://academy.example.com" << false;
        QTest::newRow("unreadable") << "::::" << false;
    }
    void temporaryTunnels()
    {
        QFETCH(QString, address);
        // Only the "none" row has a null string, which becomes an absent optional. The "blank" row
        // is not null and is passed on as text, so both kinds of missing address are tried.
        const std::optional<QString> value = address.isNull() ? std::nullopt : std::optional(address);
        QTEST(ApiConstants::isTemporaryTunnelUrl(value), "tunnel");
    }

    // When the configured address is a temporary tunnel, initialize() first asks a server on this
    // machine for /up. The test calls initialize() again after each change of the answer: 200,
    // 503, silence, and finally 200 with an override stored. Each call has to decide afresh.
    void loopbackProbe()
    {
        FakeAcademyServer local;
        ApiConstants::setLoopbackProbeUrlForTesting(local.baseUrl());
        // An ngrok address, which counts as a tunnel by the table above; without one the probe
        // would not start.
        writeFile(programDir->path(), "{\"base_url\":\"https://abc.ngrok-free.app\"}");

        local.on("GET", "/up").reply(200);
        testsupport::await(ApiConstants::initialize());
        QCOMPARE(ApiConstants::defaultBaseUrl(), local.baseUrl());
        // Exactly one request: initialize() neither repeats the probe nor skips it.
        QCOMPARE(local.requestsTo("GET", QStringLiteral("/up")).size(), 1);

        // The server answers, but not with success, so the configured tunnel address is used.
        local.on("GET", "/up").reply(503);
        testsupport::await(ApiConstants::initialize());
        QCOMPARE(ApiConstants::defaultBaseUrl(), QStringLiteral("https://abc.ngrok-free.app"));

        // A server that never answers costs at most the probe's limits.
        local.on("GET", "/up").stall();
        QElapsedTimer clock;
        clock.start();
        testsupport::await(ApiConstants::initialize());
        // Without a limit of its own the probe would wait on the silent server and hold up the
        // start; initialize() must be done within two seconds.
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(ApiConstants::defaultBaseUrl(), QStringLiteral("https://abc.ngrok-free.app"));

        // An override suppresses the probe.
        local.clearRequests();
        // The server would pass the probe again, so the absence of requests below can only come
        // from the override.
        local.on("GET", "/up").reply(200);
        prefs->values.insert(QStringLiteral("vq_api_base_url_override"), QStringLiteral("https://mine.io"));
        testsupport::await(ApiConstants::initialize());
        QCOMPARE(local.requests().size(), 0);
        // No probe ran, so the address behind the override is the configured one and not the local
        // server's.
        QCOMPARE(ApiConstants::bundledDefaultBaseUrl(), QStringLiteral("https://abc.ngrok-free.app"));
    }

    // The local server is ready and would answer 200, but the configured address is no tunnel, so
    // it must not be asked at all.
    void noProbeWithoutTunnel()
    {
        FakeAcademyServer local;
        ApiConstants::setLoopbackProbeUrlForTesting(local.baseUrl());
        local.on("GET", "/up").reply(200);
        writeFile(programDir->path(), "{\"base_url\":\"https://academy.example.com\"}");
        testsupport::await(ApiConstants::initialize());
        QCOMPARE(local.requests().size(), 0);
        QCOMPARE(ApiConstants::defaultBaseUrl(), QStringLiteral("https://academy.example.com"));
        ApiConstants::setLoopbackProbeUrlForTesting(std::nullopt);
        // Starts a server only to learn an address and closes it at once, so nothing listens there
        // any more. The probe must then report failure. It is called directly, so the configured
        // address plays no part.
        const QString dead = [] {
            FakeAcademyServer s;
            QString b = s.baseUrl();
            s.close();
            return b;
        }();
        QVERIFY(!testsupport::await(ApiConstants::_probeLocalLoopback(dead)));
    }
};

// The test class is declared with Q_OBJECT in a source file, so its generated meta-object code has
// to be included below; without it the program would not link.
ORVANA_GUILESS_TEST(ApiConstantsTest)
#include "tst_api_constants.moc"
