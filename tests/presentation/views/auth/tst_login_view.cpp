// The sign-in and registration view driven by its keys against the fake academy server.

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/auth/forgot_password_reset_dialog.h"
#include "presentation/views/auth/login_view.h"
#include "presentation/views/auth/server_config_dialog.h"
#include "presentation/widgets/busy_button.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using testsupport::FakeAcademyServer;

namespace {

// Builds the JSON body that the fake server gives for a successful sign-in or registration: a
// token and the user object. Only the e-mail varies between tests. The id is a string and stays
// "42", the value that successfulSignInSendsTrimmedCredentials expects in currentUser().
Json userAnswer(const QString &email)
{
    Json user = Json::object();
    user["id"] = "42";
    user["name"] = "Ada Student";
    user["email"] = email.toStdString();
    user["role"] = "student";
    Json body = Json::object();
    body["token"] = "tok-42";
    body["user"] = user;
    return body;
}

// Looks through all descendants of root for an object name and the type T together, so a widget
// with the right name but another type also gives null and the warning. Object names are therefore
// the contract between the views and these tests: renaming one in a view breaks the lookups here.
template <typename T = QWidget>
T *key(QWidget *root, const char *name)
{
    T *widget = root->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no widget %s", name);
    return widget;
}

// Used where absence is the expected result. It asks for a plain QWidget and stays silent, while
// key() would log a warning for each widget that is rightly missing.
bool exists(QWidget *root, const char *name)
{
    return root->findChild<QWidget *>(QString::fromLatin1(name)) != nullptr;
}

// Reads the message of a field from the label named after it, so "login_email_field" leads to
// "login_email_field_error". A missing label and a hidden one both give an empty string, which the
// tests read as "no message". isHidden() asks about the label itself, so the answer does not
// depend on whether its parents are on the screen.
QString errorUnder(QWidget *root, const char *field)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(field) + QStringLiteral("_error"));
    return label && !label->isHidden() ? label->text() : QString();
}

QString textOf(const char *key)
{
    return AppLocalizations::text(QString::fromLatin1(key));
}

} // namespace

// Qt Test runs each test slot between init() and cleanup(), and a slot with a _data partner once
// per row, again with both around it. A typical test scripts the replies of the fake server, calls
// makeView(), types and clicks through object names, and then checks three places: the widgets,
// the view model in m_holder and the requests the server recorded. Replies come through the event
// loop, so results that depend on them are awaited with the QTRY macros, while checks of the
// form's own rules follow the click directly.
class TestLoginView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheChosenTab();
    void signInValidation_data();
    void signInValidation();
    void registerValidation_data();
    void registerValidation();
    void failedSignInShowsTheServerTextPlainly();
    void successfulSignInSendsTrimmedCredentials();
    void enterIsIgnoredWhileLoading();
    void registration_data();
    void registration();
    void resultAfterTheViewIsGoneIsDropped();
    void passwordToggleShowsAndHides();
    void tabSwitchDropsTheOtherFormsMessages();
    void screenReadersSkipTheLogoAndReadTheTitleAsHeading();
    void guestButtonCallsBack();
    void enterMovesOnAndTabFollowsTheForm();
    void resetDialogFillsTheEmailOnlyAfterAReset();
    void serverDialogUpdatesTheServerLine();
    void languageChangeReappliesTexts();

private:
    testsupport::ApiTestFixture m_fx;
    // The view gets this as a raw pointer, so it has to outlive m_view. The declaration order
    // gives the same result as cleanup(): members are destroyed in reverse, the view first and the
    // fixture last.
    std::unique_ptr<AuthViewModel> m_holder;
    std::unique_ptr<LoginView> m_view;
    // Counts the calls of onLoginSuccess. Tests wait for it to reach 1 as the sign that the whole
    // path from click to callback has run, and compare it with 0 where nobody may be called.
    int m_successCalls = 0;

    void makeView(bool initialRegister = false);
    void typeInto(const char *name, const QString &text);
};

void TestLoginView::init()
{
    // The tests compare absolute request counts such as 0, 1 or 2, so the server is started anew
    // for every test and every data row.
    m_fx.start();
    // Both stores live in memory and are built new each time, so nothing that one run puts into
    // them is there for the next.
    m_holder = std::make_unique<AuthViewModel>(
        std::make_shared<MemorySecretStore>(), std::make_shared<MemoryPreferenceStore>());
    m_successCalls = 0;
}

void TestLoginView::cleanup()
{
    // The order matters: the view holds a raw pointer to the view model, so it goes first, and the
    // server stops only when neither of them is left to use it.
    m_view.reset();
    m_holder.reset();
    m_fx.stop();
    // The language belongs to the whole process, not to a view. A failed check in
    // languageChangeReappliesTexts returns before that test switches back, and cleanup() still
    // runs then, so the later tests get their English texts.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

// Every test builds its view here, after its replies are scripted where it needs them at once. The
// success callback is set before the window is shown, so no result can come before there is
// something to count it.
void TestLoginView::makeView(bool initialRegister)
{
    m_view = std::make_unique<LoginView>(m_holder.get(), initialRegister);
    m_view->onLoginSuccess = [this] { ++m_successCalls; };
    m_view->resize(640, 900);
    m_view->show();
    // show() only asks for the window. The wait runs the event loop until the window system has
    // really exposed it.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// Replaces the content of a field. The clear() lets registerValidation() call it twice on the same
// field without the second text being added to the first.
void TestLoginView::typeInto(const char *name, const QString &text)
{
    auto *edit = key<QLineEdit>(m_view.get(), name);
    QVERIFY(edit);
    edit->clear();
    // The limit is the Latin-1 range. A no-break space, U+00A0, is below 0x100 and is typed key by
    // key; an em space, U+2003, or an ideographic space, U+3000, is above it, and one such
    // character makes the whole text go through insert().
    const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text); // key clicks carry Latin-1 only: such a text comes as if pasted
}

void TestLoginView::opensOnTheChosenTab()
{
    makeView(true);
    QCOMPARE(m_view->currentTab(), int(LoginView::RegisterTab));
    QVERIFY(key(m_view.get(), "register_name_field")->isVisible());
    QVERIFY(!exists(m_view.get(), "login_email_field")); // only the selected form exists

    // Switching the tab swaps the form at once and keeps what was typed.
    typeInto("register_name_field", QStringLiteral("Ada"));
    // Goes through the tab bar, as a user would, and not through setCurrentTab(), so the link from
    // the bar to the forms is tested as well.
    key<QTabBar>(m_view.get(), "login_tab_bar")->setCurrentIndex(LoginView::SignInTab);
    QVERIFY(key(m_view.get(), "login_email_field")->isVisible());
    QVERIFY(!exists(m_view.get(), "register_name_field"));
    key<QTabBar>(m_view.get(), "login_tab_bar")->setCurrentIndex(LoginView::RegisterTab);
    // The name field was not in the widget tree while the other tab was open, as the check above
    // shows, so it has to be looked up again here; a pointer from before the switch should not be
    // relied on.
    QCOMPARE(key<QLineEdit>(m_view.get(), "register_name_field")->text(), QStringLiteral("Ada"));

    // Without this, the assignment in makeView() would build the second view before the first is
    // destroyed, and two views would share one view model for a moment.
    m_view.reset();
    makeView(false);
    QCOMPARE(m_view->currentTab(), int(LoginView::SignInTab));
}

// Each row gives the two typed texts and says which of them passes its rule. Both rules are judged
// on their own, so a bad e-mail goes with a good password in most rows to show that only one
// message appears.
void TestLoginView::signInValidation_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("emailOk");
    QTest::addColumn<bool>("passwordOk");
    QTest::newRow("empty") << QString() << QString() << false << false;
    QTest::newRow("no dot after @") << "ada@host"
                                    << "12345678" << false << true;
    QTest::newRow("second @") << "ada@x@y.io"
                              << "12345678" << false << true;
    QTest::newRow("blank inside") << "ada lovelace@x.io"
                                  << "12345678" << false << true;
    QTest::newRow("nothing before @") << "@x.io"
                                      << "12345678" << false << true;
    // The password has 13 characters as typed but 7 after trimming, one short of the 8 needed. The
    // row fails if blanks are ever counted. The e-mail, also with blanks around it, must pass.
    QTest::newRow("seven plus blanks") << "  ada@x.io  "
                                       << "   1234567   " << true << false;
    QTest::newRow("eight") << "  ada@x.io  "
                           << "12345678" << true << true;
    // Blanks of other scripts count as blanks inside; at either end they are trimmed.
    QTest::newRow("no-break space inside")
        << QString::fromUtf8("ada\u00A0lovelace@x.io") << "12345678" << false << true;
    // Apart from the blank this address has one @ and a dot after it, so only the rule about
    // blanks inside can reject it.
    QTest::newRow("em space inside") << QString::fromUtf8("ada@x\u2003y.io") << "12345678" << false << true;
    QTest::newRow("ideographic space inside") << QString::fromUtf8("ada@x.i\u3000o") << "12345678" << false << true;
    QTest::newRow("no-break space around") << QString::fromUtf8("\u00A0ada@x.io\u3000") << "12345678" << true << true;
}

void TestLoginView::signInValidation()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(bool, emailOk);
    QFETCH(bool, passwordOk);
    // Only the rows where both rules pass get as far as this reply. A refusal is enough for them,
    // because the test asks whether the request goes out and not how the sign-in ends.
    m_fx.server->on("POST", "/api/login").reply(401, Json{{"message", "Invalid email or password."}});
    makeView();
    typeInto("login_email_field", email);
    typeInto("login_password_field", password);
    QTest::mouseClick(key(m_view.get(), "login_submit_btn"), Qt::LeftButton);

    // There is no wait between the click and these checks: the form judges its fields during the
    // click itself.
    QCOMPARE(errorUnder(m_view.get(), "login_email_field"), emailOk ? QString() : textOf("auth_err_invalid_email"));
    QCOMPARE(
        errorUnder(m_view.get(), "login_password_field"), passwordOk ? QString() : textOf("auth_err_password_short"));
    // The field carries a dynamic property "error" beside the label, and the two must agree. A
    // property that was never set reads as false, which fits a valid field.
    QCOMPARE(key<QLineEdit>(m_view.get(), "login_email_field")->property("error").toBool(), !emailOk);
    if (emailOk && passwordOk) {
        QTRY_COMPARE(m_fx.server->requestsTo("POST", "/api/login").size(), 1);
        // Waits for the reply to be handled, so that cleanup() does not take the view and the
        // server away in the middle of a request.
        QTRY_VERIFY(!m_holder->isLoading());
    } else {
        // There is no event to wait for when nothing should happen, so the event loop gets 50 ms
        // in which a wrongly sent request would reach the server.
        QTest::qWait(50);
        QCOMPARE(m_fx.server->requests().size(), 0); // nothing is sent while a rule fails
    }
}

// The last three columns hold text keys and not texts; an empty key means that the field must show
// no message.
void TestLoginView::registerValidation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("nameError");
    QTest::addColumn<QString>("emailError");
    QTest::addColumn<QString>("passwordError");
    QTest::newRow("all empty") << QString() << QString() << QString() << "auth_err_name_required"
                               << "auth_err_invalid_email"
                               << "auth_err_password_short";
    QTest::newRow("blank name") << "   "
                                << "ada@x.io"
                                << "12345678"
                                << "auth_err_name_required"
                                << ""
                                << "";
    QTest::newRow("bad email") << "Ada"
                               << "ada.x.io"
                               << "12345678"
                               << ""
                               << "auth_err_invalid_email"
                               << "";
    // Nine characters as typed, seven after trimming, so the minimum of 8 is missed just as in the
    // sign-in form.
    QTest::newRow("short password") << "Ada"
                                    << "ada@x.io"
                                    << " 1234567 "
                                    << ""
                                    << ""
                                    << "auth_err_password_short";
}

// Runs in two halves on one view: first the row's faulty input, which must show exactly the
// expected messages and send nothing, then a valid form in the same fields, which must clear them
// and go through.
void TestLoginView::registerValidation()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, nameError);
    QFETCH(QString, emailError);
    QFETCH(QString, passwordError);
    makeView(true);
    typeInto("register_name_field", name);
    typeInto("register_email_field", email);
    typeInto("register_password_field", password);
    QTest::mouseClick(key(m_view.get(), "register_submit_btn"), Qt::LeftButton);
    // An empty key is turned into an empty text without a lookup, so that it matches what
    // errorUnder() returns for a field with no message.
    const auto expected = [](const QString &k) { return k.isEmpty() ? QString() : textOf(k.toLatin1().constData()); };
    QCOMPARE(errorUnder(m_view.get(), "register_name_field"), expected(nameError));
    QCOMPARE(errorUnder(m_view.get(), "register_email_field"), expected(emailError));
    QCOMPARE(errorUnder(m_view.get(), "register_password_field"), expected(passwordError));
    QTest::qWait(50);
    QCOMPARE(m_fx.server->requests().size(), 0);

    // A corrected form clears the messages on the next submit.
    m_fx.server->on("POST", "/api/register").reply(201, userAnswer(QStringLiteral("ada@x.io")));
    typeInto("register_name_field", QStringLiteral("Ada"));
    typeInto("register_email_field", QStringLiteral("ada@x.io"));
    typeInto("register_password_field", QStringLiteral("12345678"));
    QTest::mouseClick(key(m_view.get(), "register_submit_btn"), Qt::LeftButton);
    // The messages have to be gone straight after the click, before the reply is handled; the wait
    // for the result comes last.
    QCOMPARE(errorUnder(m_view.get(), "register_name_field"), QString());
    QCOMPARE(errorUnder(m_view.get(), "register_email_field"), QString());
    QCOMPARE(errorUnder(m_view.get(), "register_password_field"), QString());
    // A registration ends in the same onLoginSuccess callback as a sign-in.
    QTRY_COMPARE(m_successCalls, 1);
}

// The server's text holds markup and an ampersand on purpose: it has to reach the user character
// for character and must not be drawn as bold or italic.
void TestLoginView::failedSignInShowsTheServerTextPlainly()
{
    const QString message = QStringLiteral("<b>Account</b> locked & <i>reviewed</i>");
    m_fx.server->on("POST", "/api/login").reply(403, Json{{"message", message.toStdString()}});
    makeView();
    // The banner is part of the form from the start and is only hidden, so this pointer can be
    // taken before there is an error. The reset notice is different: it is not in the tree until
    // it is shown.
    auto *banner = key(m_view.get(), "login_error_banner");
    QVERIFY(banner->isHidden());
    typeInto("login_email_field", QStringLiteral("ada@x.io"));
    typeInto("login_password_field", QStringLiteral("wrong-password"));
    QTest::mouseClick(key(m_view.get(), "login_submit_btn"), Qt::LeftButton);

    QTRY_VERIFY(banner->isVisible());
    auto *text = key<QLabel>(m_view.get(), "login_error_text");
    QCOMPARE(text->text(), message);
    // Comparing the text is not enough, since QLabel::text() returns the same string however it is
    // drawn. With its default format a QLabel guesses, and would treat this message as rich text.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QCOMPARE(m_successCalls, 0);
    // The typed texts stay for another try; the password is never part of the message.
    QCOMPARE(key<QLineEdit>(m_view.get(), "login_email_field")->text(), QStringLiteral("ada@x.io"));
    QCOMPARE(key<QLineEdit>(m_view.get(), "login_password_field")->text(), QStringLiteral("wrong-password"));
    QVERIFY(!text->text().contains(QStringLiteral("wrong-password")));
    // The button is disabled during a request, so it must be usable again after a failure.
    QVERIFY(key<QPushButton>(m_view.get(), "login_submit_btn")->isEnabled());
}

void TestLoginView::successfulSignInSendsTrimmedCredentials()
{
    m_fx.server->on("POST", "/api/login").reply(200, userAnswer(QStringLiteral("ada@x.io")));
    makeView();
    typeInto("login_email_field", QStringLiteral("  Ada@X.io "));
    typeInto("login_password_field", QStringLiteral("  secret-pass  "));
    QTest::mouseClick(key(m_view.get(), "login_submit_btn"), Qt::LeftButton);

    // Once the callback has run, the request is recorded and the user is set, so the checks below
    // need no waits of their own.
    QTRY_COMPARE(m_successCalls, 1);
    const auto sent = m_fx.server->requestsTo("POST", "/api/login");
    QCOMPARE(sent.size(), 1);
    const Json body = *sent.first().json();
    QCOMPARE(QString::fromStdString(body["email"].get<std::string>()), QStringLiteral("ada@x.io"));
    QCOMPARE(QString::fromStdString(body["password"].get<std::string>()), QStringLiteral("secret-pass"));
    QVERIFY(m_holder->currentUser());
    QCOMPARE(m_holder->currentUser()->id(), QStringLiteral("42"));
    QVERIFY(key(m_view.get(), "login_error_banner")->isHidden());
}

// The first sign-in is refused with 401 and the second succeeds after a delay. The delay keeps the
// view model loading long enough to press keys and switch tabs during the request.
void TestLoginView::enterIsIgnoredWhileLoading()
{
    // A failed attempt first, so that the banner is showing when the next one starts.
    m_fx.server->on("POST", "/api/login")
        .reply(401, Json{{"message", "Nope."}})
        .reply(200, userAnswer(QStringLiteral("ada@x.io")))
        .delay(400);
    makeView();
    typeInto("login_email_field", QStringLiteral("ada@x.io"));
    typeInto("login_password_field", QStringLiteral("12345678"));
    auto *password = key<QLineEdit>(m_view.get(), "login_password_field");
    QTest::keyClick(password, Qt::Key_Return);
    QTRY_VERIFY(key(m_view.get(), "login_error_banner")->isVisible());
    QTRY_VERIFY(!m_holder->isLoading());

    // Key_Return is the main key and Key_Enter the one on the keypad. Each of them starts one of
    // the two attempts, so both are shown to submit.
    QTest::keyClick(password, Qt::Key_Enter);
    QTRY_VERIFY(m_holder->isLoading());
    auto *submit = key<BusyButton>(m_view.get(), "login_submit_btn");
    QVERIFY(!submit->isEnabled());
    QVERIFY(submit->isBusy());
    QVERIFY(submit->text().isEmpty()); // the ring replaces the label
    // The message of the first attempt disappears when the second one starts, not only when it
    // succeeds.
    QVERIFY(key(m_view.get(), "login_error_banner")->isHidden());
    // Three more tries to submit while the request runs. None may count, which the total of 2
    // sign-in requests below proves: one refused, one delayed.
    QTest::keyClick(password, Qt::Key_Return);
    QTest::keyClick(password, Qt::Key_Enter);
    QTest::mouseClick(submit, Qt::LeftButton);
    // The other form cannot start a registration meanwhile.
    m_view->setCurrentTab(LoginView::RegisterTab);
    auto *registerSubmit = key<BusyButton>(m_view.get(), "register_submit_btn");
    // On a slow machine the delayed reply may already be in by now, and the button is then rightly
    // idle. The busy state is therefore checked only while the request is still running.
    if (m_holder->isLoading()) {
        QVERIFY(!registerSubmit->isEnabled());
        QVERIFY(registerSubmit->isBusy());
    }
    QTRY_COMPARE(m_successCalls, 1);
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/login").size(), 2);
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/register").size(), 0);
    // The register form was opened during the request, so it must also notice the end of it and
    // get its label back in place of the ring.
    QVERIFY(!registerSubmit->isBusy());
    QCOMPARE(registerSubmit->text(), textOf("auth_register_btn"));
}

void TestLoginView::registration_data()
{
    QTest::addColumn<QString>("referral");
    QTest::addColumn<QString>("sent"); // empty: no referral key
    QTest::newRow("with a code") << "  PARTNER-7  "
                                 << "PARTNER-7";
    // Three blanks are trimmed to nothing and then count as no code at all.
    QTest::newRow("blank code") << "   "
                                << "";
    QTest::newRow("no code") << ""
                             << "";
}

void TestLoginView::registration()
{
    QFETCH(QString, referral);
    QFETCH(QString, sent);
    m_fx.server->on("POST", "/api/register").reply(201, userAnswer(QStringLiteral("ada@x.io")));
    makeView(true);
    typeInto("register_name_field", QStringLiteral("  Ada Lovelace "));
    typeInto("register_email_field", QStringLiteral(" ada@x.io"));
    typeInto("register_password_field", QStringLiteral("analytical"));
    typeInto("register_referral_field", referral);
    // Enter in the last field submits the form.
    QTest::keyClick(key(m_view.get(), "register_referral_field"), Qt::Key_Return);

    QTRY_COMPARE(m_successCalls, 1);
    const auto requests = m_fx.server->requestsTo("POST", "/api/register");
    QCOMPARE(requests.size(), 1);
    const Json body = *requests.first().json();
    QCOMPARE(QString::fromStdString(body["name"].get<std::string>()), QStringLiteral("Ada Lovelace"));
    QCOMPARE(QString::fromStdString(body["email"].get<std::string>()), QStringLiteral("ada@x.io"));
    QCOMPARE(QString::fromStdString(body["password"].get<std::string>()), QStringLiteral("analytical"));
    // Without a code the key has to be missing from the body altogether; an empty string under it
    // would fail here.
    if (sent.isEmpty())
        QVERIFY(!body.contains("referral_code"));
    else
        QCOMPARE(QString::fromStdString(body["referral_code"].get<std::string>()), sent);
}

// Destroys the view while its request is on the way. The view model lives on and must finish the
// sign-in, yet the callback that belonged to the view may not run.
void TestLoginView::resultAfterTheViewIsGoneIsDropped()
{
    m_fx.server->on("POST", "/api/login").reply(200, userAnswer(QStringLiteral("ada@x.io"))).delay(200);
    makeView();
    typeInto("login_email_field", QStringLiteral("ada@x.io"));
    typeInto("login_password_field", QStringLiteral("12345678"));
    QTest::mouseClick(key(m_view.get(), "login_submit_btn"), Qt::LeftButton);
    // The request must have started before the view goes; the delay of 200 ms leaves time to
    // destroy the view before the answer.
    QTRY_VERIFY(m_holder->isLoading());
    m_view.reset();
    QTRY_VERIFY(!m_holder->isLoading());
    QVERIFY(m_holder->currentUser()); // the holder finished its work
    QCOMPARE(m_successCalls, 0);      // but nobody was called back
}

// The tooltip names what the next click will do, so it says "show" while the password is hidden
// and "hide" while it is readable.
void TestLoginView::passwordToggleShowsAndHides()
{
    makeView();
    auto *password = key<QLineEdit>(m_view.get(), "login_password_field");
    auto *toggle = key<QToolButton>(m_view.get(), "login_password_visibility_toggle");
    QVERIFY(toggle);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(toggle->toolTip(), textOf("auth_show_password"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    QCOMPARE(toggle->toolTip(), textOf("auth_hide_password"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The other form's toggle is its own, and each form finds its choice again after a tab switch.
    m_view->setCurrentTab(LoginView::RegisterTab);
    QTest::mouseClick(key(m_view.get(), "register_password_visibility_toggle"), Qt::LeftButton);
    // The fields are looked up anew after each tab switch, because only the selected form is in
    // the widget tree.
    QCOMPARE(key<QLineEdit>(m_view.get(), "register_password_field")->echoMode(), QLineEdit::Normal);
    m_view->setCurrentTab(LoginView::SignInTab);
    QCOMPARE(key<QLineEdit>(m_view.get(), "login_password_field")->echoMode(), QLineEdit::Password);
    m_view->setCurrentTab(LoginView::RegisterTab);
    QCOMPARE(key<QLineEdit>(m_view.get(), "register_password_field")->echoMode(), QLineEdit::Normal);
}

// What was typed outlives a tab switch, but messages do not: neither the label nor the "error"
// property may come back with the form. It is checked in both directions, with a failed submit on
// each tab first.
void TestLoginView::tabSwitchDropsTheOtherFormsMessages()
{
    makeView();
    typeInto("login_email_field", QStringLiteral("not-an-email"));
    QTest::mouseClick(key(m_view.get(), "login_submit_btn"), Qt::LeftButton);
    QCOMPARE(errorUnder(m_view.get(), "login_email_field"), textOf("auth_err_invalid_email"));
    m_view->setCurrentTab(LoginView::RegisterTab);
    QTest::mouseClick(key(m_view.get(), "register_submit_btn"), Qt::LeftButton);
    QCOMPARE(errorUnder(m_view.get(), "register_name_field"), textOf("auth_err_name_required"));

    // Back on the sign-in tab: the typed text is there, the old message is not; and the other way.
    m_view->setCurrentTab(LoginView::SignInTab);
    QCOMPARE(key<QLineEdit>(m_view.get(), "login_email_field")->text(), QStringLiteral("not-an-email"));
    QCOMPARE(errorUnder(m_view.get(), "login_email_field"), QString());
    QVERIFY(!key<QLineEdit>(m_view.get(), "login_email_field")->property("error").toBool());
    m_view->setCurrentTab(LoginView::RegisterTab);
    QCOMPARE(errorUnder(m_view.get(), "register_name_field"), QString());
    QCOMPARE(m_fx.server->requests().size(), 0);
}

void TestLoginView::screenReadersSkipTheLogoAndReadTheTitleAsHeading()
{
    makeView();
    QAccessibleInterface *logo = QAccessible::queryAccessibleInterface(key(m_view.get(), "login_logo"));
    QVERIFY(logo);
    // This is the state told to assistive technology. With the empty name below it makes a screen
    // reader pass over the logo.
    QVERIFY(logo->state().invisible);
    QCOMPARE(logo->text(QAccessible::Name), QString());
    QAccessibleInterface *title = QAccessible::queryAccessibleInterface(key(m_view.get(), "login_title"));
    QVERIFY(title);
    QCOMPARE(title->role(), QAccessible::Heading);
    QCOMPARE(title->text(QAccessible::Name), textOf("app_title"));
}

void TestLoginView::guestButtonCallsBack()
{
    makeView();
    int guest = 0;
    m_view->onContinueAsGuest = [&guest] { ++guest; };
    QTest::mouseClick(key(m_view.get(), "login_guest_btn"), Qt::LeftButton);
    QCOMPARE(guest, 1);
    // Going on as a guest is left to the callback alone; the click sends nothing to the server.
    QCOMPARE(m_fx.server->requests().size(), 0);
}

void TestLoginView::enterMovesOnAndTabFollowsTheForm()
{
    makeView(true);
    m_view->activateWindow();
    // QApplication::focusWidget() is null as long as the application has no active window, so
    // every focus check below depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    auto *name = key<QLineEdit>(m_view.get(), "register_name_field");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), key(m_view.get(), "register_email_field"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), key(m_view.get(), "register_password_field"));
    // Tab goes from the password to the referral field and then to the submit button. The
    // visibility toggle beside the password is not a stop on the way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), key(m_view.get(), "register_referral_field"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), key(m_view.get(), "register_submit_btn"));
    // Enter was pressed in the name and e-mail fields of an empty form and only moved the focus.
    // The last field is the one that submits, as registration() shows.
    QCOMPARE(m_fx.server->requests().size(), 0);

    m_view->setCurrentTab(LoginView::SignInTab);
    auto *email = key<QLineEdit>(m_view.get(), "login_email_field");
    email->setFocus();
    QTest::keyClick(email, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), key(m_view.get(), "login_password_field"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The link for a forgotten password comes between the password and the submit button in the
    // tab order.
    QCOMPARE(QApplication::focusWidget(), key(m_view.get(), "login_forgot_password_btn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), key(m_view.get(), "login_submit_btn"));
}

void TestLoginView::resetDialogFillsTheEmailOnlyAfterAReset()
{
    m_fx.server->on("POST", "/api/password/forgot").reply(200, Json{{"success", true}});
    m_fx.server->on("POST", "/api/password/reset").reply(200, Json{{"success", true}});
    makeView();
    typeInto("login_email_field", QStringLiteral("  typed@x.io "));
    typeInto("login_password_field", QStringLiteral("old-password"));

    // Closed without a reset: both fields stay.
    QTest::mouseClick(key(m_view.get(), "login_forgot_password_btn"), Qt::LeftButton);
    // A QPointer turns null when its object is destroyed. Waiting for !dialog therefore waits
    // until the dialog is really deleted, not merely closed.
    QPointer<ForgotPasswordResetDialog> dialog = m_view->forgotPasswordDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // The dialog starts with the trimmed address, while the field in the view keeps its blanks, as
    // the check after Escape shows.
    QCOMPARE(key<QLineEdit>(dialog, "forgot_email_field")->text(), QStringLiteral("typed@x.io"));
    QTest::keyClick(key(dialog, "forgot_email_field"), Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
    QCOMPARE(key<QLineEdit>(m_view.get(), "login_email_field")->text(), QStringLiteral("  typed@x.io "));
    QCOMPARE(key<QLineEdit>(m_view.get(), "login_password_field")->text(), QStringLiteral("old-password"));
    QVERIFY(!exists(m_view.get(), "login_reset_notice")); // no notice shown

    // A reset for another address fills the e-mail and empties the password.
    QTest::mouseClick(key(m_view.get(), "login_forgot_password_btn"), Qt::LeftButton);
    dialog = m_view->forgotPasswordDialog();
    QVERIFY(dialog);
    auto *email = key<QLineEdit>(dialog, "forgot_email_field");
    // The dialog is filled in with the address from the view again, so it is emptied before
    // another one is typed.
    email->clear();
    QTest::keyClicks(email, QStringLiteral("other@x.io"));
    QTest::mouseClick(key(dialog, "forgot_send_code_btn"), Qt::LeftButton);
    // The code and password fields are used only after the server has accepted the request for a
    // code.
    QTRY_VERIFY(dialog->codeSent());
    QTest::keyClicks(key(dialog, "forgot_code_field"), QStringLiteral("123456"));
    QTest::keyClicks(key(dialog, "forgot_new_pw_field"), QStringLiteral("new-password"));
    QTest::keyClicks(key(dialog, "forgot_confirm_pw_field"), QStringLiteral("new-password"));
    QTest::mouseClick(key(dialog, "forgot_reset_submit_btn"), Qt::LeftButton);
    // A successful reset closes the dialog by itself, and the view has taken over the new address
    // by then.
    QTRY_VERIFY(!dialog);
    QCOMPARE(key<QLineEdit>(m_view.get(), "login_email_field")->text(), QStringLiteral("other@x.io"));
    QCOMPARE(key<QLineEdit>(m_view.get(), "login_password_field")->text(), QString());
    QVERIFY(key(m_view.get(), "login_reset_notice")->isVisible());
    // Compared with a fixed English text and not through textOf(), so this check needs English as
    // the current language.
    QCOMPARE(key<QLabel>(m_view.get(), "login_reset_notice_text")->text(),
        QStringLiteral("Password reset successfully. Sign in with your new password."));
}

void TestLoginView::serverDialogUpdatesTheServerLine()
{
    // The server address is kept outside the view and can outlast a test, so any override is
    // removed before the default host is read.
    testsupport::await(ApiConstants::clearRuntimeOverride());
    makeView();
    // Both pointers are used until the end of the test: the view has to update the same label and
    // icon after each dialog.
    auto *host = key<QLabel>(m_view.get(), "login_server_host");
    auto *icon = key(m_view.get(), "login_server_icon");
    QCOMPARE(host->text(), ApiConstants::activeServerHost());
    QVERIFY(!icon->property("customServer").toBool());

    QTest::mouseClick(key(m_view.get(), "login_server_settings_btn"), Qt::LeftButton);
    QPointer<ServerConfigDialog> dialog = m_view->serverConfigDialog();
    QVERIFY(dialog);
    auto *input = key<QLineEdit>(dialog, "server_url_input");
    input->clear();
    QTest::keyClicks(input, QStringLiteral("academy.example.org:8443/api/"));
    QTest::mouseClick(key(dialog, "server_url_save_btn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    // From "academy.example.org:8443/api/" the line shows the host with its port and leaves out
    // the path.
    QCOMPARE(host->text(), QStringLiteral("academy.example.org:8443"));
    QVERIFY(icon->property("customServer").toBool());

    // Saving an empty address goes back to the default host with a grey icon.
    QTest::mouseClick(key(m_view.get(), "login_server_settings_btn"), Qt::LeftButton);
    dialog = m_view->serverConfigDialog();
    key<QLineEdit>(dialog, "server_url_input")->clear();
    QTest::mouseClick(key(dialog, "server_url_save_btn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    // With the override gone the test also leaves the default server behind for whatever runs
    // next.
    QVERIFY(!ApiConstants::hasCustomOverride());
    QVERIFY(!icon->property("customServer").toBool());
    QCOMPARE(host->text(), ApiConstants::activeServerHost());
}

void TestLoginView::languageChangeReappliesTexts()
{
    makeView();
    // Submitting the empty form puts a message on the screen first. The switch must then translate
    // a text that came from an earlier action, not only the fixed labels.
    QTest::mouseClick(key(m_view.get(), "login_submit_btn"), Qt::LeftButton);
    QCOMPARE(errorUnder(m_view.get(), "login_email_field"), textOf("auth_err_invalid_email"));

    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    // Lets the events queued by the switch run, so the widgets have their new texts before they
    // are compared.
    QCoreApplication::processEvents();
    // Holds the Arabic table by itself, so the expected texts are looked up independently of the
    // current language.
    const AppLocalizations ar(u"ar");
    QCOMPARE(m_view->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(key<QTabBar>(m_view.get(), "login_tab_bar")->tabText(0), ar.translate(u"auth_sign_in_tab"));
    QCOMPARE(key<QPushButton>(m_view.get(), "login_submit_btn")->text(), ar.translate(u"auth_login_btn"));
    QCOMPARE(errorUnder(m_view.get(), "login_email_field"), ar.translate(u"auth_err_invalid_email"));
    QCOMPARE(key<QToolButton>(m_view.get(), "login_password_visibility_toggle")->toolTip(),
        ar.translate(u"auth_show_password"));

    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QCoreApplication::processEvents();
    QCOMPARE(m_view->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(key<QPushButton>(m_view.get(), "login_submit_btn")->text(), textOf("auth_login_btn"));
}

// The class has Q_OBJECT and is defined in a .cpp, so the output of moc is included below, where
// the full class is already known.
ORVANA_TEST(TestLoginView)
#include "tst_login_view.moc"
