// The account page against the fake academy server: the identity rows, sign-out, and the password
// form (its checks, what it sends, what it keeps, when it forgets what was typed).

#include "core/localization/app_localizations.h"
#include "presentation/views/profile/account_view.h"
#include "presentation/widgets/busy_button.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/json_text.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

// Drives an AccountView with simulated clicks and checks its labels, its fields and the requests
// that reach a local fake server. init() starts that server and cleanup() destroys the page before
// stopping it, so each test and each data row starts afresh. A test scripts the server's replies
// first, then opens the page through open(), types through fill() and sends with submit(). Answers
// arrive through the event loop, so their effects are awaited with the QTRY macros. Widgets are
// found by object name, which makes those names part of what is tested. Json becomes a metatype
// here because one data table has a column of that type.
Q_DECLARE_METATYPE(Json)

using testsupport::AcademyScenario;

namespace {

// Overrides just the id and token of the scenario's student, so two calls with the same id
// describe one person in two separate objects. The last test depends on that.
std::shared_ptr<const UserModel> user(const QString &id, const QString &token)
{
    Json json = AcademyScenario::userJson("student");
    json["id"] = id.toStdString();
    json["token"] = token.toStdString();
    return std::make_shared<const UserModel>(UserModel::fromJson(json));
}

// A missing label gives a "<no …>" marker instead of an empty text, so a comparison with QString()
// passes only if the label exists and is empty.
QString textOf(QWidget *root, const QString &key)
{
    auto *label = root->findChild<QLabel *>(key);
    return label ? label->text() : QStringLiteral("<no %1>").arg(key);
}

// Compared whole with the page's English texts, so a change of wording there has to be made here
// too. An empty current password gets this same message.
const QString shortMessage = "Password must be at least 8 characters.";
const QString edgeMessage = "The password cannot begin or end with a space.";
const QString mismatchMessage = "Passwords do not match.";

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the one it is
// named after. The class lives in a .cpp file, so the .moc include at the end has to stay.
class TestAccountView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheUserRecord();
    void signOutOnlyCallsTheGate();
    void passwordChecks_data();
    void passwordChecks();
    void sendsThePasswordsAsTypedAndEmptiesThemOnSuccess();
    void refusalKeepsWhatWasTyped_data();
    void refusalKeepsWhatWasTyped();
    void typedPasswordsAreForgottenWhenThePageIsLeftOrTheUserChanges();

private:
    AccountView *open(std::shared_ptr<const UserModel> who);
    void fill(const QString &current, const QString &next, const QString &confirmation);
    // Needs open() to have run first: m_page is null until then and again after cleanup().
    QLineEdit *field(const char *key) const { return m_page->findChild<QLineEdit *>(key); }
    void submit() { QTest::mouseClick(m_page->findChild<QAbstractButton *>("change_pw_submit_btn"), Qt::LeftButton); }
    // Counts the password requests the server has recorded so far in this test, as an int so that
    // QCOMPARE gets the same type on both sides.
    int changes() const { return int(m_fx.server->requestsTo("PUT", "/api/user/password").size()); }

    testsupport::ApiTestFixture m_fx;
    // Declared after m_fx and therefore destroyed before it, the same order cleanup() uses.
    std::unique_ptr<AccountView> m_page;
    // Raised by the callback that open() hands to the page. One test object serves all the tests,
    // so init() has to set it back to 0.
    int m_signOuts = 0;
};

void TestAccountView::init()
{
    m_fx.start();
    m_signOuts = 0;
}

// The page goes first, so that it cannot outlive the server it sends its requests to.
void TestAccountView::cleanup()
{
    m_page.reset();
    m_fx.stop();
}

// Builds the page with just a user and a sign-out callback in its context, and replaces a page
// opened earlier. The page is really shown, because the tests click on it and one of them later
// hides it.
AccountView *TestAccountView::open(std::shared_ptr<const UserModel> who)
{
    PageContext context;
    context.user = std::move(who);
    context.signOut = [this] { ++m_signOuts; };
    m_page = std::make_unique<AccountView>(context);
    m_page->resize(800, 900);
    m_page->show();
    return m_page.get();
}

// setText() replaces what a field held and emits textChanged() but not textEdited(), so this
// stands for the result of typing and not for the single keystrokes.
void TestAccountView::fill(const QString &current, const QString &next, const QString &confirmation)
{
    field("change_pw_current_field")->setText(current);
    field("change_pw_new_field")->setText(next);
    field("change_pw_confirm_field")->setText(confirmation);
}

// Without a student number the page builds the shown one from the id, so 77 becomes "#VQ-77". An
// empty email leaves its label empty, with no substitute text.
void TestAccountView::showsTheUserRecord()
{
    Json json = AcademyScenario::userJson("student");
    json.erase("studentNumber");
    json["id"] = 77;
    json["email"] = "";
    open(std::make_shared<const UserModel>(UserModel::fromJson(json)));
    QCOMPARE(textOf(m_page.get(), "account_student_id_value"), QString("#VQ-77"));
    // Taken from the same record and not written out, so the scenario can rename its student
    // without breaking this test.
    QCOMPARE(textOf(m_page.get(), "account_name_value"), QString::fromStdString(json["name"].get<std::string>()));
    QCOMPARE(textOf(m_page.get(), "account_email_value"), QString());
    QCOMPARE(field("change_pw_new_field")->echoMode(), QLineEdit::Password);
    // That no request comes can be shown only by giving a stray one time to arrive.
    QTest::qWait(50);
    QCOMPARE(m_fx.server->requests().size(), 0); // the page loads nothing
}

// The button runs the callback once and sends nothing itself; ending the session is left to
// whoever supplied the callback.
void TestAccountView::signOutOnlyCallsTheGate()
{
    open(user("1", "t1"));
    QTest::mouseClick(m_page->findChild<QAbstractButton *>("account_logout_btn"), Qt::LeftButton);
    QCOMPARE(m_signOuts, 1);
    QTest::qWait(50);
    QCOMPARE(m_fx.server->requests().size(), 0);
}

// An empty string in errors means that field shows no error; three empty ones mean the form is
// sent. The current password must merely not be empty, the new one needs eight characters and no
// blank at either end, and the confirmation must match exactly.
void TestAccountView::passwordChecks_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("errors"); // current, new, confirmation

    // Each field breaks its own rule, which shows that the checks do not stop at the first error.
    QTest::newRow("all three at once") << ""
                                       << "seven77"
                                       << "other" << QStringList{shortMessage, shortMessage, mismatchMessage};
    QTest::newRow("one-character current is the server's call") << "x"
                                                                << "long enough"
                                                                << "long enough" << QStringList{"", "", ""};
    QTest::newRow("seven characters") << "current"
                                      << "1234567"
                                      << "1234567" << QStringList{"", shortMessage, ""};
    QTest::newRow("confirmation differs in case") << "current"
                                                  << "longenough"
                                                  << "longenougH" << QStringList{"", "", mismatchMessage};
    // Long enough by count, so the length rule passes and the message about the ends is the one
    // shown.
    QTest::newRow("eight spaces") << "current"
                                  << "        "
                                  << "        " << QStringList{"", edgeMessage, ""};
    QTest::newRow("leading blank") << "current"
                                   << " longenough"
                                   << " longenough" << QStringList{"", edgeMessage, ""};
    // A tab at the end is refused like a space, although the message speaks of a space.
    QTest::newRow("trailing tab") << "current"
                                  << "longenough\t"
                                  << "longenough\t" << QStringList{"", edgeMessage, ""};
    // Two letters reach the minimum of eight only because the blanks between them are counted.
    QTest::newRow("blanks inside count") << "current"
                                         << "a      b"
                                         << "a      b" << QStringList{"", "", ""};
}

void TestAccountView::passwordChecks()
{
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, errors);
    // Scripted for the invalid rows as well; those are judged by the number of requests, which
    // must stay 0.
    m_fx.server->on("PUT", "/api/user/password").reply(200, Json{{"success", true}});
    open(user("1", "t1"));
    fill(current, next, confirmation);
    QCOMPARE(textOf(m_page.get(), "change_pw_new_field_error"), QString()); // nothing checked while typing
    submit();
    QCOMPARE(textOf(m_page.get(), "change_pw_current_field_error"), errors[0]);
    QCOMPARE(textOf(m_page.get(), "change_pw_new_field_error"), errors[1]);
    QCOMPARE(textOf(m_page.get(), "change_pw_confirm_field_error"), errors[2]);
    const bool valid = errors.join("").isEmpty();
    // For an invalid row this holds at once, since 0 equals 0. The pause and the second comparison
    // catch a request that comes late, or a second one for a valid row.
    QTRY_COMPARE(changes(), valid ? 1 : 0);
    QTest::qWait(30);
    QCOMPARE(changes(), valid ? 1 : 0);
}

void TestAccountView::sendsThePasswordsAsTypedAndEmptiesThemOnSuccess()
{
    // Two replies for the two submissions below: the first brings a message, the second has none
    // and makes the page use its own.
    m_fx.server->on("PUT", "/api/user/password")
        .reply(200, Json{{"success", true}, {"message", "Password updated."}})
        .reply(200, Json{{"success", true}});
    open(user("1", "t1"));
    // Blanks at both ends of the current password and a double blank inside the new one would
    // reveal any trimming or collapsing on the way to the server.
    fill("  old pass ", "new  pass", "new  pass");
    submit();
    // Checked straight after the click, before the event loop has had a chance to deliver the
    // answer.
    QVERIFY(m_page->findChild<BusyButton *>("change_pw_submit_btn")->isBusy());
    QTRY_COMPARE(changes(), 1);
    const auto sent = m_fx.server->requestsTo("PUT", "/api/user/password").first();
    QCOMPARE(sent.jsonKeys(), QStringList({"current_password", "new_password", "new_password_confirmation"}));
    QCOMPARE(testsupport::jsonText((*sent.json())["current_password"]), QString("  old pass "));
    QCOMPARE(testsupport::jsonText((*sent.json())["new_password"]), QString("new  pass"));
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer t1"));
    // A recorded request does not mean its answer has been handled, so the fields are read only
    // once the operation has ended.
    QTRY_VERIFY(!m_page->state().changingPassword.isRunning());
    QCOMPARE(field("change_pw_current_field")->text(), QString());
    QCOMPARE(field("change_pw_new_field")->text(), QString());
    QCOMPARE(field("change_pw_confirm_field")->text(), QString());
    QCOMPARE(testsupport::shownNotice(m_page.get(), "account_password_success_notice"), QString("Password updated."));

    // An answer without a message: the page's own words, in the language of the moment it was sent.
    fill("old pass", "newer pass", "newer pass");
    submit();
    // Switched while the request is under way: the notice must still be the English one. The
    // language is set through a static call and is not tied to this page, so it is set back below.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QTRY_VERIFY(!m_page->state().changingPassword.isRunning());
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QCOMPARE(testsupport::shownNotice(m_page.get(), "account_password_success_notice"),
        QString("Password updated successfully."));
}

// Three sources of the text shown: the answer's message, an error listed for a field, and the
// page's own words when the answer holds neither.
void TestAccountView::refusalKeepsWhatWasTyped_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<Json>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("success false") << 200 << Json{{"success", false}, {"message", "The current password is incorrect."}}
                                   << "The current password is incorrect.";
    QTest::newRow("422 with errors") << 422 << Json{{"errors", Json{{"new_password", Json::array({"Too common."})}}}}
                                     << "Too common.";
    QTest::newRow("nothing said") << 400 << Json::object() << "Failed to update password.";
}

void TestAccountView::refusalKeepsWhatWasTyped()
{
    QFETCH(int, status);
    QFETCH(Json, answer);
    QFETCH(QString, shown);
    m_fx.server->on("PUT", "/api/user/password").reply(status, answer);
    open(user("1", "t1"));
    // Nine characters, no blank at the ends and a matching confirmation: the page's own checks
    // pass and the refusal comes from the server.
    fill("old pass", "new pass!", "new pass!");
    submit();
    QTRY_COMPARE(testsupport::shownNotice(m_page.get(), "account_password_error_notice"), shown);
    QCOMPARE(field("change_pw_current_field")->text(), QString("old pass"));
    QCOMPARE(field("change_pw_new_field")->text(), QString("new pass!"));
    QCOMPARE(field("change_pw_confirm_field")->text(), QString("new pass!"));
    // The button must be usable again, so that the user can correct one field and resend.
    QVERIFY(m_page->findChild<QAbstractButton *>("change_pw_submit_btn")->isEnabled());
}

void TestAccountView::typedPasswordsAreForgottenWhenThePageIsLeftOrTheUserChanges()
{
    open(user("1", "t1"));
    fill("old pass", "new pass!", "new pass!");
    PageContext context;
    context.user = user("1", "t1"); // the same person in a new record: kept
    // A different object with an equal id and token, so the page must not take a new pointer for a
    // new user.
    m_page->setContext(context);
    QCOMPARE(field("change_pw_current_field")->text(), QString("old pass"));
    context.user = user("2", "t2");
    m_page->setContext(context);
    QCOMPARE(field("change_pw_current_field")->text(), QString());
    QCOMPARE(field("change_pw_new_field")->text(), QString());
    QCOMPARE(field("change_pw_confirm_field")->text(), QString());

    // The change of user emptied the form, so it has to be filled again before leaving the page
    // can be tested.
    fill("old pass", "new pass!", "new pass!");
    m_page->hide(); // the page is left
    m_page->show();
    QCOMPARE(field("change_pw_current_field")->text(), QString());
    QCOMPARE(field("change_pw_confirm_field")->text(), QString());
    QVERIFY(!field("change_pw_new_field")->isUndoAvailable());
}

ORVANA_TEST(TestAccountView)
#include "tst_account_view.moc"
