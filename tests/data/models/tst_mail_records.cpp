// The team mail records read from the server's answers: mailboxes, the relay, the directory's
// defaults and shapes, and the credentials of a create or reset.

#include "data/models/json_read.h"
#include "data/models/mail_directory.h"
#include "data/models/mailbox_credentials.h"
#include "support/test_main.h"

#include <QTest>

namespace {

// Malformed text makes the parser throw, so a row must hold valid JSON even when its shape is
// wrong on purpose. The pointer must reach a zero-terminated text. Callers pass
// json.toUtf8().constData(), whose temporary buffer lives until the full expression ends, which is
// long enough for this call.
Json mailJson(const char *text)
{
    return Json::parse(text);
}

} // namespace

// Qt Test runs the private slots and pairs a slot named x_data with x: the first adds columns and
// rows, the second runs once per row. QFETCH and QTEST look the columns up by name at run time, so
// renaming a column means changing both slots.
class MailRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void mailbox_data();
    void mailbox();
    void relay_data();
    void relay();
    void directory();
    void directoryDefaults();
    void wrongShapesFail_data();
    void wrongShapesFail();
    void credentials_data();
    void credentials();
};

void MailRecordsTest::mailbox_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("localPart");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("isProtected");
    QTest::newRow("every key") << R"({"email":"ops@a.test","local_part":"ops","size_human":"1.2 MB","is_protected":true})"
                               << "ops@a.test" << "ops" << "1.2 MB" << true;
    // Missing texts come out empty, but a missing size comes out as "0 B". The null size below
    // gives the same.
    QTest::newRow("nothing") << "{}" << "" << "" << "0 B" << false;
    // The flag needs a JSON true. The text "true" here and the number 1 below are read as false
    // without an error, and the rest of the record is still read.
    QTest::newRow("protected as text is not protected")
        << R"({"local_part":"ops","is_protected":"true"})" << "" << "ops" << "0 B" << false;
    QTest::newRow("protected as 1 is not protected") << R"({"is_protected":1})" << "" << "" << "0 B" << false;
    QTest::newRow("null size") << R"({"size_human":null})" << "" << "" << "0 B" << false;
}

void MailRecordsTest::mailbox()
{
    QFETCH(QString, json);
    const TeamMailbox box = TeamMailbox::fromJson(mailJson(json.toUtf8().constData()));
    QTEST(box.email(), "email");
    QTEST(box.localPart(), "localPart");
    QTEST(box.sizeText(), "size");
    QTEST(box.isProtected(), "isProtected");
}

void MailRecordsTest::relay_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::newRow("configured true") << R"({"configured":true,"host":"smtp.x.test","port":2525})" << true
                                     << "smtp.x.test" << "2525";
    // A 1 is not a JSON true, so the relay stays unconfigured, yet its host is still read: the
    // host does not depend on the flag. The missing port becomes "587".
    QTest::newRow("configured 1") << R"({"configured":1,"host":"smtp.x.test"})" << false << "smtp.x.test" << "587";
    QTest::newRow("configured as text") << R"({"configured":"true"})" << false << "" << "587";
    QTest::newRow("configured absent") << "{}" << false << "" << "587";
    QTest::newRow("configured, host and port absent") << R"({"configured":true})" << true << "" << "587";
    // The record holds the port as text: the number 2525 above becomes "2525", and a port sent as
    // text is kept.
    QTest::newRow("port as received") << R"({"port":"465"})" << false << "" << "465";
}

void MailRecordsTest::relay()
{
    QFETCH(QString, json);
    const MailRelayState relay = MailRelayState::fromJson(mailJson(json.toUtf8().constData()));
    QTEST(relay.isConfigured(), "configured");
    QTEST(relay.host(), "host");
    QTEST(relay.portText(), "port");
}

void MailRecordsTest::directory()
{
    // One broken mailbox entry costs only that entry, whereas a wrong shape for the whole list
    // fails the read, as wrongShapesFail shows. Service values become texts with their case
    // untouched: "Active" keeps its capital and false becomes "false".
    const MailDirectory mail = MailDirectory::fromJson(mailJson(R"({
        "domain": "team.test", "webmail_url": "https://webmail.team.test",
        "mailboxes": [{"email": "a@team.test", "local_part": "a"}, "broken", {"local_part": "b"}],
        "services": {"postfix": "active", "dovecot": "Active", "rspamd": false},
        "relay": {"configured": true, "host": "smtp.relay.test", "port": 587}})"));
    QCOMPARE(mail.domain(), QStringLiteral("team.test"));
    QCOMPARE(mail.webmail(), QStringLiteral("https://webmail.team.test"));
    QCOMPARE(mail.mailboxes().size(), std::size_t(2)); // the entry that is not an object is skipped
    // A failed QCOMPARE leaves the test, so the size check has to come before this index.
    QCOMPARE(mail.mailboxes()[1].localPart(), QStringLiteral("b"));
    const std::vector<MailDirectory::Service> services{
        {"postfix", "active"}, {"dovecot", "Active"}, {"rspamd", "false"}}; // the server's order
    QCOMPARE(mail.services(), services);
    QVERIFY(mail.relay().isConfigured());
}

void MailRecordsTest::directoryDefaults()
{
    const MailDirectory mail = MailDirectory::fromJson(Json::object());
    QCOMPARE(mail.domain(), MailDirectory::defaultDomain());
    QCOMPARE(mail.webmail(), MailDirectory::defaultWebmail());
    QVERIFY(mail.mailboxes().empty());
    QVERIFY(mail.services().empty());
    QCOMPARE(mail.relay(), MailRelayState());
    // Null counts as missing: the domain falls back to its default, and null mailboxes raise no
    // error although an object there does.
    QCOMPARE(MailDirectory::fromJson(mailJson(R"({"domain":null,"mailboxes":null})")).domain(),
        MailDirectory::defaultDomain());
}

void MailRecordsTest::wrongShapesFail_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    // The whole message is compared, so a change of wording in the reader has to be made here too.
    // The last row names no key because the answer itself has the wrong shape.
    QTest::newRow("mailboxes an object") << R"({"mailboxes":{}})"
                                         << "TypeError: \"mailboxes\" in the server's answer is not a list.";
    QTest::newRow("services a list") << R"({"services":[]})"
                                     << "TypeError: \"services\" in the server's answer is not an object.";
    QTest::newRow("relay a text") << R"({"relay":"on"})"
                                  << "TypeError: \"relay\" in the server's answer is not an object.";
    QTest::newRow("not an object") << "[]" << "TypeError: the server's answer is not an object.";
}

void MailRecordsTest::wrongShapesFail()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    try {
        MailDirectory::fromJson(mailJson(json.toUtf8().constData()));
        // Without this line a reader that accepts the answer would pass, since the comparison is
        // reached only through the catch. An exception of another type is not caught here and
        // fails the test as well.
        QFAIL("read an answer of the wrong shape");
    } catch (const jsonread::JsonTypeError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void MailRecordsTest::credentials_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("line");
    // The password holds %1, which QString::arg treats as a place marker. Chained arg calls could
    // put a later value there; the expected lines require the password unchanged.
    const char *answer = R"({"message":"ok","data":{"email":"dunor@team.test","password":"Xk2%1pQ"}})";
    QTest::newRow("English") << answer << false
                             << "Email: dunor@team.test | Password: Xk2%1pQ | Webmail: https://webmail.team.test";
    QTest::newRow("Arabic") << answer << true
                            << "البريد: dunor@team.test | كلمة المرور: Xk2%1pQ | بريد الويب: https://webmail.team.test";
    QTest::newRow("no data: the name at the domain, no password")
        << R"({"message":"ok"})" << false << "Email: dunor@team.test | Password:  | Webmail: https://webmail.team.test";
    QTest::newRow("no data, Arabic")
        << "{}" << true << "البريد: dunor@team.test | كلمة المرور:  | بريد الويب: https://webmail.team.test";
}

void MailRecordsTest::credentials()
{
    QFETCH(QString, json);
    QFETCH(bool, arabic);
    const MailboxCredentials credentials =
        MailboxCredentials::fromAnswer(mailJson(json.toUtf8().constData()), "dunor", "team.test");
    QTEST(credentials.line(arabic, "https://webmail.team.test"), "line");
}

ORVANA_GUILESS_TEST(MailRecordsTest)
#include "tst_mail_records.moc"
