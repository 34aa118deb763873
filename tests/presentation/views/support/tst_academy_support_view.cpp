// The support page against the fake academy server: the ticket form's checks, the request it
// sends (with and without a session), what it keeps after a success or a failure, and its texts in
// Arabic.

#include "core/localization/app_localizations.h"
#include "presentation/views/support/academy_support_view.h"
#include "support/api_test_fixture.h"
#include "support/json_text.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

// Gives a marker such as "<no support_name_field_error>" when the label is absent. An empty string
// would equal the "no error" value the checks expect, so a renamed label would go unnoticed.
QString textOf(QWidget *root, const QString &key)
{
    auto *label = root->findChild<QLabel *>(key);
    return label ? label->text() : QStringLiteral("<no %1>").arg(key);
}

} // namespace

class TestAcademySupportView : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each data
    // row, so a row never meets the page or the requests of the row before it.
    void init();
    void cleanup();

    void ticketChecks_data();
    void ticketChecks();
    void sendsTheTicketInOrderAndEmptiesTheForm();
    void guestTicketCarriesNoToken();
    void failureKeepsTheForm();
    void arabicShowsArabicQuestionsAndDepartments();

private:
    // Builds the page for a test. fill() and submit() work on m_page, so they may be called only
    // after it.
    AcademySupportView *open();
    void fill(const QString &name, const QString &email, const QString &message);
    void submit() { QTest::mouseClick(m_page->findChild<QAbstractButton *>("support_submit_btn"), Qt::LeftButton); }
    // Counts what has reached the server, whether or not the page has handled the reply yet. The
    // cast to int lets QCOMPARE set it against plain int literals, since the macro wants one type
    // on both sides.
    int tickets() const { return int(m_fx.server->requestsTo("POST", "/api/inquiries").size()); }

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AcademySupportView> m_page;
};

void TestAcademySupportView::init()
{
    m_fx.start();
}

// The page goes before the server, so no page is left that could still wait on a stopped one. Qt
// Test also calls this after a failed check, which is why the language is put back here and not at
// the end of the Arabic test.
void TestAcademySupportView::cleanup()
{
    m_page.reset();
    m_fx.stop();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

AcademySupportView *TestAcademySupportView::open()
{
    // The context is empty, so the page has no user; a test that wants a signed-in ticket sets the
    // session token itself before sending.
    m_page = std::make_unique<AcademySupportView>(PageContext());
    m_page->resize(1000, 900);
    // The page has to be shown: the tests press its buttons with the mouse and ask isVisible(),
    // which is false for any child of a hidden window.
    m_page->show();
    return m_page.get();
}

void TestAcademySupportView::fill(const QString &name, const QString &email, const QString &message)
{
    m_page->findChild<QLineEdit *>("support_name_field")->setText(name);
    m_page->findChild<QLineEdit *>("support_email_field")->setText(email);
    m_page->findChild<QPlainTextEdit *>("support_message_field")->setPlainText(message);
}

// Each row gives the three inputs and the three error texts expected under them. An empty text
// means that the field is accepted, and a row with three empty texts is one that must be sent.
void TestAcademySupportView::ticketChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("errors"); // name, e-mail, message

    const QString nameError = "Please enter your name";
    const QString emailError = "Please enter a valid email";
    const QString messageError = "Please provide at least 10 characters";
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << QStringList{nameError, emailError, messageError};
    // Three blanks count as no name, so the name is judged after trimming. The other two fields
    // are valid, which shows that one bad field does not mark its neighbours.
    QTest::newRow("blank name") << "   "
                                << "a@b"
                                << "long enough message" << QStringList{nameError, "", ""};
    QTest::newRow("no at sign") << "Ada"
                                << "ada.example.test"
                                << "long enough message" << QStringList{"", emailError, ""};
    // A lone "@" is accepted while the row above is refused, so these two rows tie the e-mail
    // check to the at sign and ask for nothing around it.
    QTest::newRow("just an at sign") << "Ada"
                                     << "@"
                                     << "long enough message" << QStringList{"", "", ""};
    // Fifteen characters as typed, but nine once the blanks are cut off, one short of the ten
    // required. Counting before trimming would wrongly accept it.
    QTest::newRow("nine characters in blanks") << "Ada"
                                               << "a@b"
                                               << "   123456789   " << QStringList{"", "", messageError};
    // Thirteen characters as typed, with the line break, and exactly ten after trimming: the
    // smallest length that passes.
    QTest::newRow("ten characters after trimming") << "Ada"
                                                   << "a@b"
                                                   << "  1234567890\n"
                                                   << QStringList{"", "", ""};
    // UTF-16 units: five emoji are ten units.
    QTest::newRow("ten UTF-16 units") << "Ada"
                                      << "a@b" << QString::fromUtf8("😀😀😀😀😀") << QStringList{"", "", ""};
}

void TestAcademySupportView::ticketChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, message);
    QFETCH(QStringList, errors);
    // The reply is set up for the refused rows too, so a ticket sent by mistake would be answered
    // like any other and show up in the count.
    m_fx.server->on("POST", "/api/inquiries").reply(201, Json{{"success", true}});
    open();
    fill(name, email, message);
    submit();
    // The errors are read straight after the press, with no waiting, so the form must run its
    // checks inside the click itself.
    QCOMPARE(textOf(m_page.get(), "support_name_field_error"), errors[0]);
    QCOMPARE(textOf(m_page.get(), "support_email_field_error"), errors[1]);
    QCOMPARE(textOf(m_page.get(), "support_message_field_error"), errors[2]);
    const bool valid = errors.join("").isEmpty();
    // For a refused row this holds at once with 0 and proves little. The short wait and second
    // count below catch a request that leaves late, and for a valid row a second copy of the
    // ticket.
    QTRY_COMPARE(tickets(), valid ? 1 : 0);
    QTest::qWait(30);
    QCOMPARE(tickets(), valid ? 1 : 0);
}

void TestAcademySupportView::sendsTheTicketInOrderAndEmptiesTheForm()
{
    // Has to be set before the ticket is sent, as the page was given no user and the Authorization
    // header compared below carries this token.
    ApiService::setSessionToken(QStringLiteral("session-token"));
    m_fx.server->on("POST", "/api/inquiries").reply(201, Json{{"success", true}});
    open();
    auto *department = m_page->findChild<QComboBox *>("support_department_dropdown");
    // The state holds a fixed key, not the text shown in the list. The first entry is "curriculum"
    // and index 2 is "wallet", the key that ends up in the subject.
    QCOMPARE(m_page->state().department, QString("curriculum"));
    department->setCurrentIndex(2);
    QCOMPARE(m_page->state().department, QString("wallet"));
    // Each value has blanks around it, and the comparisons on the body expect them gone: "  Ada
    // Student " must arrive as "Ada Student".
    fill("  Ada Student ", " ada@academy.test ", "  My payout is late.  ");
    submit();
    QTRY_COMPARE(tickets(), 1);
    const auto sent = m_fx.server->requestsTo("POST", "/api/inquiries").first();
    // Comparing lists also compares their order, so this fixes the sequence of the keys in the
    // body as well as their names.
    QCOMPARE(sent.jsonKeys(), QStringList({"division", "type", "name", "email", "subject", "message"}));
    const Json body = *sent.json();
    QCOMPARE(testsupport::jsonText(body["division"]), QString("corvelle"));
    QCOMPARE(testsupport::jsonText(body["type"]), QString("support_ticket"));
    QCOMPARE(testsupport::jsonText(body["name"]), QString("Ada Student"));
    QCOMPARE(testsupport::jsonText(body["email"]), QString("ada@academy.test"));
    QCOMPARE(testsupport::jsonText(body["subject"]), QString("Academy Support [wallet]"));
    QCOMPARE(testsupport::jsonText(body["message"]), QString("My payout is late."));
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer session-token"));
    // The server has the request before the page has the reply. The form is emptied on success, so
    // the fields may be read only once the submission has finished.
    QTRY_VERIFY(!m_page->state().submitting.isRunning());
    QCOMPARE(m_page->findChild<QLineEdit *>("support_name_field")->text(), QString());
    QCOMPARE(m_page->findChild<QLineEdit *>("support_email_field")->text(), QString());
    QCOMPARE(m_page->findChild<QPlainTextEdit *>("support_message_field")->toPlainText(), QString());
    QCOMPARE(department->currentIndex(), 2); // the department stays
    QCOMPARE(testsupport::shownNotice(m_page.get(), "support_ticket_success_notice"),
        AppLocalizations::text(u"support_submitted"));
}

void TestAcademySupportView::guestTicketCarriesNoToken()
{
    m_fx.server->on("POST", "/api/inquiries").reply(200, Json{{"success", true}});
    open();
    fill("Guest", "g@x", "A question from a guest.");
    submit();
    QTRY_COMPARE(tickets(), 1);
    // No session token was set in this test. The header reads as empty when it was not sent, so
    // this fails if the page sends any value there.
    QVERIFY(m_fx.server->requestsTo("POST", "/api/inquiries").first().header("Authorization").isEmpty());
}

void TestAcademySupportView::failureKeepsTheForm()
{
    // The delay keeps the request in flight for 150 ms, long enough to look at the disabled button
    // and to press it a second time before the failure arrives.
    m_fx.server->on("POST", "/api/inquiries").reply(500, Json::object()).delay(150);
    open();
    fill("Ada", "a@b", "Something is broken here.");
    submit();
    auto *button = m_page->findChild<QAbstractButton *>("support_submit_btn");
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QString("Sending Request..."));
    submit(); // a second press while one is in flight sends nothing
    // The failure body is an empty object with no message of its own, so the expected notice is
    // the general text with the HTTP status 500 in it.
    QTRY_COMPARE(testsupport::shownNotice(m_page.get(), "support_ticket_error_notice"),
        QString("Unable to submit support ticket (500)."));
    QCOMPARE(tickets(), 1);
    // The button works again after the failure and the typed text is still there, so the user can
    // retry without writing the ticket anew.
    QVERIFY(button->isEnabled());
    QCOMPARE(m_page->findChild<QLineEdit *>("support_name_field")->text(), QString("Ada"));
    QCOMPARE(m_page->findChild<QPlainTextEdit *>("support_message_field")->toPlainText(),
        QString("Something is broken here."));
}

void TestAcademySupportView::arabicShowsArabicQuestionsAndDepartments()
{
    m_fx.server->on("POST", "/api/inquiries").reply(201, Json{{"success", true}});
    open();
    // The language changes after the page is open, so this tests that a living page renews its
    // texts, not just that a new one starts in Arabic. Handling the pending events first lets
    // posted change events arrive.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    auto *department = m_page->findChild<QComboBox *>("support_department_dropdown");
    QCOMPARE(department->itemText(1), QString("التحقق من الشهادات والامتحانات"));
    auto *question = m_page->findChild<QAbstractButton *>("support_faq_tile_1");
    QCOMPARE(question->text(), QString("كيف أقوم بتحميل مصادر الدورة وملفات المشاريع العملية؟"));
    auto *answer = m_page->findChild<QWidget *>("support_faq_answer_1");
    // Tile and answer share the number 1. The answer starts hidden and one press shows it, again
    // without waiting.
    QVERIFY(!answer->isVisible());
    QTest::mouseClick(question, Qt::LeftButton);
    QVERIFY(answer->isVisible());
    department->setCurrentIndex(1);
    // The message is 23 UTF-16 units long, so it passes the minimum of ten and the ticket is
    // really sent.
    fill("أحمد", "a@b", "سؤال عن الشهادة من فضلك");
    submit();
    QTRY_COMPARE(tickets(), 1);
    // The subject keeps its English wording and the key "exam" although the list shows Arabic, so
    // whoever receives the ticket gets the same subject in either language.
    QCOMPARE(testsupport::jsonText((*m_fx.server->requestsTo("POST", "/api/inquiries").first().json())["subject"]),
        QString("Academy Support [exam]"));
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it; otherwise its meta-object code would be undefined at link time.
ORVANA_TEST(TestAcademySupportView)
#include "tst_academy_support_view.moc"
