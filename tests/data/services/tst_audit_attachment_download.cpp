// The auditor's attachment download: its address, the name a file is saved under (hostile names
// included), and against the fake server its headers, refusals, redirects, a stall past the time
// limit and a cut connection (nothing written, an existing file untouched), and a second download
// replacing the first.

#include "data/services/api_service.h"
#include "data/services/api_timeouts.h"
#include "data/services/audit_attachment_download.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks a file download in three parts: how its address is built, how a name on disk is derived
// from a URL or title, and how the bytes travel from a fake server into a folder. The first two
// parts compare returned strings alone. The others register an answer for `route`, go through the
// helper `save`, and then look at the returned outcome, the recorded requests or the files on
// disk. Server and folder are made anew before each test row and dropped after it, so a test has
// to register its answer itself before it calls `save`.
Q_DECLARE_METATYPE(testsupport::FakeReply)
Q_DECLARE_METATYPE(std::optional<QString>)

using testsupport::FakeAcademyServer;
using testsupport::FakeReply;

namespace {

using Download = AuditAttachmentDownload;
// The ids 6 and 12 have to match those that `save` passes to Download::address, or the request
// would miss the registered answer.
const QString route = QStringLiteral("/api/auditor/courses/6/resources/12/download");

// Gives the marker "<no file>" when the file cannot be opened, so a missing file shows up as such
// in a failed comparison and is not taken for an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file object closes at the end of this function, which flushes the bytes: the content is
    // on disk before the caller starts a download.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt runs init and cleanup around each data row, and a slot ending in `_data` supplies the rows
// for the slot it is named after. `save` is no slot, so Qt does not run it as a test.
class TestAuditAttachmentDownload : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theAddressHasOneSlashAfterTheBase_data();
    void theAddressHasOneSlashAfterTheBase();
    void theSavedNameKeepsOnlySafeCharacters_data();
    void theSavedNameKeepsOnlySafeCharacters();

    void sendsExactlyItsOwnHeaders_data();
    void sendsExactlyItsOwnHeaders();
    void aFailedDownloadLeavesTheFolderAsItWas_data();
    void aFailedDownloadLeavesTheFolderAsItWas();
    void aSecondDownloadReplacesTheFirst();
    void createsTheMissingFolder();

private:
    Download::Outcome save(const QString &target, const QString &token = QStringLiteral("auditor-tok"));

    testsupport::ApiTestFixture m_fx;
    // Held by pointer so that each row gets a new folder; resetting it deletes the folder with its
    // content.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestAuditAttachmentDownload::init()
{
    m_fx.start();
    m_folder = std::make_unique<QTemporaryDir>();
    // When this check fails, Qt skips the row's test, so no download is aimed at a folder that was
    // never made.
    QVERIFY(m_folder->isValid());
}

void TestAuditAttachmentDownload::cleanup()
{
    m_fx.stop();
    m_folder.reset();
}

Download::Outcome TestAuditAttachmentDownload::save(const QString &target, const QString &token)
{
    // The base URL is read at each call because the server is started again for each row.
    Download::Request request{.address = Download::address(m_fx.server->baseUrl(), 6, 12), .token = token, .target = target};
    return testsupport::await(Download::save(std::move(request)));
}

void TestAuditAttachmentDownload::theAddressHasOneSlashAfterTheBase_data()
{
    // None, one or two slashes at the end of the base must all lead to the same address.
    QTest::addColumn<QString>("base");
    QTest::newRow("bare") << "http://academy.test:8000";
    QTest::newRow("one slash") << "http://academy.test:8000/";
    QTest::newRow("two slashes") << "http://academy.test:8000//";
}

void TestAuditAttachmentDownload::theAddressHasOneSlashAfterTheBase()
{
    QFETCH(QString, base);
    QCOMPARE(Download::address(base, 6, 12), QString("http://academy.test:8000/api/auditor/courses/6/resources/12/download"));
}

void TestAuditAttachmentDownload::theSavedNameKeepsOnlySafeCharacters_data()
{
    using Text = std::optional<QString>;
    // The optionals keep absent and empty apart: an empty address falls back to a fixed name even
    // though a title is there, while an absent address lets the title be used.
    QTest::addColumn<Text>("fileUrl");
    QTest::addColumn<Text>("title");
    QTest::addColumn<QString>("saved");
    const Text none;
    QTest::newRow("address") << Text("/storage/r/report.pdf") << Text("Report") << "audit_report.pdf";
    // The query is not cut off: `?` and `=` each become `_`, so report.pdf?v=2 gives
    // report.pdf_v_2.
    QTest::newRow("query") << Text("https://cdn.test/f/report.pdf?v=2") << none << "audit_report.pdf_v_2";
    // Nothing follows the last slash, so the name falls back to audit_resource_12.bin; the usual
    // prefix still goes before it, hence the doubled word.
    QTest::newRow("ends with a slash") << Text("/storage/r/") << Text("Report") << "audit_audit_resource_12.bin";
    QTest::newRow("empty address") << Text("") << Text("Report") << "audit_audit_resource_12.bin";
    QTest::newRow("title") << none << Text("Week 1: Intro.pdf") << "audit_Week_1__Intro.pdf";
    QTest::newRow("nothing") << none << none << "audit_resource_12";
    // On its own `..` would name the parent folder; behind the prefix it is part of an ordinary
    // file name.
    QTest::newRow("parents") << Text("../..") << none << "audit_..";
    QTest::newRow("windows parents") << Text("..\\..\\x.exe") << none << "audit_x.exe";
    QTest::newRow("drive") << Text("C:\\Windows\\system32\\evil.dll") << none << "audit_evil.dll";
    // With no separator there is nothing to cut, so the drive letter stays as text and its colon
    // is replaced.
    QTest::newRow("drive only") << Text("C:evil.dll") << none << "audit_C_evil.dll";
    // Replacement goes by UTF-16 unit: this one character takes two units in a QString and leaves
    // two underscores.
    QTest::newRow("outside the BMP") << none << Text(QStringLiteral("notes\U0001F600.txt")) << "audit_notes__.txt";
    QTest::newRow("Arabic") << none << Text(QStringLiteral("ملف.pdf")) << "audit____.pdf";
    // Long names are not shortened: 300 characters and the prefix make 306.
    QTest::newRow("300 characters") << Text(QString(300, QLatin1Char('a'))) << none << "audit_" + QString(300, QLatin1Char('a'));
}

void TestAuditAttachmentDownload::theSavedNameKeepsOnlySafeCharacters()
{
    QFETCH(std::optional<QString>, fileUrl);
    QFETCH(std::optional<QString>, title);
    QTEST(Download::savedName(fileUrl, title, 12), "saved");
}

void TestAuditAttachmentDownload::sendsExactlyItsOwnHeaders_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("authorization");
    QTest::newRow("token") << "auditor-tok" << QByteArray("Bearer auditor-tok");
    QTest::newRow("no token") << "" << QByteArray();
}

void TestAuditAttachmentDownload::sendsExactlyItsOwnHeaders()
{
    QFETCH(QString, token);
    ApiService::setActiveWorkspaceMode(QStringLiteral("admin")); // the shared mode does not count
    // Differs from the row's token, so sending the session token by mistake would fail the value
    // check below.
    ApiService::setSessionToken(QStringLiteral("session-tok"));
    m_fx.server->on("GET", route).reply(200, QByteArray("%PDF"), "application/pdf");
    const Download::Outcome outcome = save(m_folder->filePath("audit_a.pdf"), token);
    QCOMPARE(outcome.error, QString());
    const auto &sent = m_fx.server->last();
    QByteArrayList names;
    for (const auto &header : sent.headers)
        names.append(header.first.toLower());
    // Host and Connection belong to the HTTP transport, so they are left out of the comparison.
    names.removeAll("host");
    names.removeAll("connection");
    QByteArrayList expected{"accept", "x-active-workspace-mode"};
    // The lists are compared in order, so this header must also come first. Without a token it
    // must be missing altogether, which an empty value alone would not show.
    if (!token.isEmpty())
        expected.prepend("authorization");
    QCOMPARE(names, expected);
    QTEST(httpengine::headerValue(sent.headers, "Authorization"), "authorization");
    QCOMPARE(httpengine::headerValue(sent.headers, "Accept"), QByteArray("*/*"));
    QCOMPARE(httpengine::headerValue(sent.headers, "X-Active-Workspace-Mode"), QByteArray("auditor"));
}

void TestAuditAttachmentDownload::aFailedDownloadLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<FakeReply>("answer");
    // Each row sets its own scale, so the 0.002 of the stall row is back at 1.0 for the row after
    // it.
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("error");
    const QByteArray body(64 << 10, 'x');
    QTest::newRow("404") << FakeReply::json(404, Json{{"message", "Gone"}}) << 1.0 << "Exception: HTTP 404";
    QTest::newRow("redirect") << FakeReply::empty(302) << 1.0 << "Exception: HTTP 302";
    QTest::newRow("stall past the limit") << FakeReply::stallMidBody(200, body) << 0.002 << "The request to 127.0.0.1";
    QTest::newRow("cut mid-body") << FakeReply::cutMidBody(200, body) << 1.0 << "The download broke off";
}

void TestAuditAttachmentDownload::aFailedDownloadLeavesTheFolderAsItWas()
{
    QFETCH(FakeReply, answer);
    QFETCH(double, scale);
    QFETCH(QString, error);
    ApiTimeouts::setScale(scale); // 45 s become 90 ms
    // Location goes out with each answer but matters for the 302: it offers a target to follow,
    // and the last check counts the requests that arrived there.
    m_fx.server->on("GET", route).reply(answer).header("Location", m_fx.server->baseUrl().toUtf8() + "/elsewhere");
    const QString kept = m_folder->filePath("audit_kept.pdf");
    writeFile(kept, "the earlier download");
    const Download::Outcome outcome = save(kept);
    QVERIFY(!outcome.savedPath);
    QVERIFY2(outcome.error.startsWith(error), qPrintable(outcome.error));
    QCOMPARE(fileBytes(kept), QByteArray("the earlier download"));
    // Hidden files are listed too, so a partial file left under a dot name would show up as a
    // second entry.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"audit_kept.pdf"});
    QCOMPARE(m_fx.server->requestsTo("GET", "/elsewhere").size(), qsizetype(0));
}

void TestAuditAttachmentDownload::aSecondDownloadReplacesTheFirst()
{
    const QString target = m_folder->filePath("audit_kit.zip");
    // The second body is shorter on purpose: writing over the old file without truncating it would
    // leave "secondversion, longer".
    m_fx.server->on("GET", route).reply(200, QByteArray("first version, longer"), "application/zip")
        .reply(200, QByteArray("second"), "application/zip");
    const Download::Outcome first = save(target);
    QCOMPARE(first.savedPath.value_or("-"), QDir::toNativeSeparators(target));
    QCOMPARE(fileBytes(target), QByteArray("first version, longer"));
    QVERIFY(save(target).savedPath);
    QCOMPARE(fileBytes(target), QByteArray("second"));
}

void TestAuditAttachmentDownload::createsTheMissingFolder()
{
    // Neither "home" nor "Downloads" exists yet, so two levels have to be made.
    const QString target = m_folder->filePath("home/Downloads/audit_a.txt");
    m_fx.server->on("GET", route).reply(200, QByteArray("a"));
    QVERIFY(save(target).savedPath);
    QCOMPARE(fileBytes(target), QByteArray("a"));
    // A refusal creates nothing.
    m_fx.server->on("GET", route).reply(403, Json{{"message", "No"}});
    const QString refused = m_folder->filePath("other/Downloads/audit_a.txt");
    QCOMPARE(save(refused).error, QString("Exception: HTTP 403"));
    // Looks at the upper folder, so even an empty parent left by the refused download fails the
    // test.
    QVERIFY(!QDir(m_folder->filePath("other")).exists());
}

// The class stands in a .cpp file, so its moc output has to be included here, or its meta-object
// would be missing at link time.
ORVANA_GUILESS_TEST(TestAuditAttachmentDownload)
#include "tst_audit_attachment_download.moc"
