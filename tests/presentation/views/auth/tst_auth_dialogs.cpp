// The password-reset and server-address dialogs driven by their keys against the fake academy server.

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "presentation/views/auth/forgot_password_reset_dialog.h"
#include "presentation/views/auth/server_config_dialog.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using testsupport::FakeAcademyServer;
using testsupport::FakeReply;
using testsupport::RecordedRequest;

namespace {

// Searches the whole widget tree by object name and gives null when the name or the type T does
// not match. Callers use the result unchecked, so an object name changed in a dialog has to be
// changed here too. The plain QWidget default is enough for clicks and for visible or enabled
// checks.
template <typename T = QWidget>
T *key(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// Looks the text up in the language current at the time of the call, so it has to be called while
// the dialog's language is still in force.
QString textOf(const char *k)
{
    return AppLocalizations::text(QString::fromLatin1(k));
}

// The field must exist in the body and hold a string; a number or null makes get throw.
QString jsonText(const Json &body, const char *name)
{
    return QString::fromStdString(body[name].get<std::string>());
}

} // namespace

// Each test scripts the fake server's answers, opens a dialog, works it through widgets found by
// object name and then checks both the dialog's state and the requests the server recorded.
// Network answers arrive through the event loop, so results that depend on them are polled with
// the QTRY macros, while local checks are read straight after the click.
class TestAuthDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Password reset
    void sendCodeChecksOnlyForAnAt_data();
    void sendCodeChecksOnlyForAnAt();
    void codeSentMessage_data();
    void codeSentMessage();
    void refusedCodeRequestStaysOnStepOne();
    void resetRules_data();
    void resetRules();
    void wrongThenRightCode();
    void busyDisablesInputsAndEnterDoesNothing();
    void aRunningResetCannotBeClosed();
    void passwordsAreWipedWhenTheDialogCloses();
    void lateAnswerAfterCloseIsDropped();

    // Server address
    void testWithAnEmptyAddress();
    void testNormalisesAndReachesTheServer();
    void testOfAnUnreachableServerFails();
    void saveStoresTheOverride();
    void resetDefaultRemovesTheOverride();
    void serverDialogInArabic();

private:
    // Holds the fake server and the preference store the tests script and inspect. It is started
    // and stopped around each test, so one test's routes and overrides are not meant to serve the
    // next.
    testsupport::ApiTestFixture m_fx;

    std::unique_ptr<ForgotPasswordResetDialog> openReset(const QString &email);
    void reachStepTwo(ForgotPasswordResetDialog *dialog);
    void fillStepTwo(
        ForgotPasswordResetDialog *dialog, const QString &code, const QString &password, const QString &confirmation);
};

// Qt Test calls this before each test function and again before each data row. The checks that
// count requests from zero depend on it.
void TestAuthDialogs::init()
{
    m_fx.start();
}

// Runs after a failed test as well, since a failing check merely returns from the test function.
// That is why the language is put back here and not at the end of the Arabic test. Processing
// events lets work queued by the language change run before the next test starts.
void TestAuthDialogs::cleanup()
{
    m_fx.stop();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

// open() shows the dialog and returns at once, where exec() would block the test in its own event
// loop. The caller owns the dialog, so it can still be read after it has closed, and ending the
// owner's scope destroys it even in the middle of a request.
std::unique_ptr<ForgotPasswordResetDialog> TestAuthDialogs::openReset(const QString &email)
{
    auto dialog =
        std::make_unique<ForgotPasswordResetDialog>(AppLocalizations::current(), email, std::make_shared<ApiService>());
    dialog->open();
    return dialog;
}

// Needs a successful answer scripted for the forgot route and an address with an @ in the dialog,
// or the wait runs out. A timeout returns from this helper and marks the test as failed.
void TestAuthDialogs::reachStepTwo(ForgotPasswordResetDialog *dialog)
{
    QTest::mouseClick(key(dialog, "forgot_send_code_btn"), Qt::LeftButton);
    QTRY_VERIFY(dialog->codeSent());
}

// Works on a dialog already at step two. Real key events are sent, so the text passes through the
// field's own limits as typing would.
void TestAuthDialogs::fillStepTwo(
    ForgotPasswordResetDialog *dialog, const QString &code, const QString &password, const QString &confirmation)
{
    // std::pair turns the names into const char * whatever their length, which gives the three
    // pairs the one type a braced list needs.
    for (auto [name, text] : {std::pair{"forgot_code_field", code}, std::pair{"forgot_new_pw_field", password},
             std::pair{"forgot_confirm_pw_field", confirmation}}) {
        auto *edit = key<QLineEdit>(dialog, name);
        // keyClicks adds to what is there, so without the clear a second call for a retry would
        // append to the first input.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
}

// ----- Password reset ------------------------------------------------------------------------------

void TestAuthDialogs::sendCodeChecksOnlyForAnAt_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("sent");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("no @") << "ada.x.io" << false;
    QTest::newRow("@ without the sign-in pattern") << "ada@host" << true;
    QTest::newRow("trimmed") << "  ada@x.io " << true;
}

// The route is scripted in the refused rows too, so a request sent by mistake would be answered
// and recorded instead of failing for another reason.
void TestAuthDialogs::sendCodeChecksOnlyForAnAt()
{
    QFETCH(QString, email);
    QFETCH(bool, sent);
    m_fx.server->on("POST", "/api/password/forgot").reply(200, Json{{"success", true}});
    auto dialog = openReset(email);
    QTest::mouseClick(key(dialog.get(), "forgot_send_code_btn"), Qt::LeftButton);
    if (sent) {
        QTRY_VERIFY(dialog->codeSent());
        const auto requests = m_fx.server->requestsTo("POST", "/api/password/forgot");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(jsonText(*requests.first().json(), "email"), email.trimmed());
    } else {
        // Read without waiting: the address is checked inside the click, before any network work.
        QVERIFY(dialog->isError());
        QCOMPARE(dialog->message(), std::optional<QString>(textOf("auth_err_invalid_email")));
        QVERIFY(key(dialog.get(), "forgot_message_box")->isVisible());
        // Gives a request sent by mistake time to reach the server; counting at once would find
        // zero either way.
        QTest::qWait(30);
        QCOMPARE(m_fx.server->requests().size(), 0);
        QVERIFY(!dialog->codeSent());
    }
}

// An answer without a message falls back to the dialog's own text. The other row carries tags to
// show that they reach the user as written characters.
void TestAuthDialogs::codeSentMessage_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default text") << QByteArray(R"({"success":true})") << "Verification code sent.";
    QTest::newRow("server text, plain") << QByteArray(R"({"success":true,"message":"<b>Check</b> your inbox"})")
                                        << "<b>Check</b> your inbox";
}

// Takes the answer as raw bytes, so the body is exactly what the row says. The code field is
// checked as hidden first, which gives the visible check after step two its meaning.
void TestAuthDialogs::codeSentMessage()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, expected);
    m_fx.server->on("POST", "/api/password/forgot").reply(200, answer, "application/json");
    auto dialog = openReset(QStringLiteral("ada@x.io"));
    QVERIFY(!key(dialog.get(), "forgot_code_field")->isVisible());
    reachStepTwo(dialog.get());
    QCOMPARE(dialog->message(), std::optional<QString>(expected));
    QVERIFY(!dialog->isError());
    auto *label = key<QLabel>(dialog.get(), "forgot_message_label");
    QCOMPARE(label->text(), expected);
    // With the label's default automatic format, Qt would take the tags for rich text and show a
    // bold word instead of the server's exact message.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Step two: the code and password inputs appear, the e-mail is locked, the reset button replaces the send button.
    QVERIFY(key(dialog.get(), "forgot_code_field")->isVisible());
    QVERIFY(key(dialog.get(), "forgot_new_pw_field")->isVisible());
    QVERIFY(key(dialog.get(), "forgot_confirm_pw_field")->isVisible());
    QVERIFY(!key(dialog.get(), "forgot_email_field")->isEnabled());
    QVERIFY(!key(dialog.get(), "forgot_send_code_btn")->isVisible());
    QVERIFY(key(dialog.get(), "forgot_reset_submit_btn")->isVisible());
    // Six is also the length resetRules asks for, so a longer code cannot be typed at all and
    // needs no row there.
    QCOMPARE(key<QLineEdit>(dialog.get(), "forgot_code_field")->maxLength(), 6);
}

// After a refusal the step, the address and the send button must be as before, so the user can
// correct the address and send again in the same dialog.
void TestAuthDialogs::refusedCodeRequestStaysOnStepOne()
{
    m_fx.server->on("POST", "/api/password/forgot").reply(404, Json{{"message", "No account uses this address."}});
    auto dialog = openReset(QStringLiteral("nobody@x.io"));
    QTest::mouseClick(key(dialog.get(), "forgot_send_code_btn"), Qt::LeftButton);
    // The error and the end of the busy state are awaited one by one, so the test does not depend
    // on which comes first.
    QTRY_VERIFY(dialog->isError());
    QTRY_VERIFY(!dialog->isBusy());
    QCOMPARE(dialog->message(), std::optional<QString>(QStringLiteral("No account uses this address.")));
    QVERIFY(!dialog->codeSent());
    QVERIFY(key(dialog.get(), "forgot_email_field")->isEnabled());
    QCOMPARE(key<QLineEdit>(dialog.get(), "forgot_email_field")->text(), QStringLiteral("nobody@x.io"));
    QVERIFY(key(dialog.get(), "forgot_send_code_btn")->isEnabled());

    // An unreachable server reads as such, and the user may retry.
    m_fx.server->close();
    // The dialog is still in error from the 404, so isError alone could not tell the two failures
    // apart; the message at the end does.
    QTest::mouseClick(key(dialog.get(), "forgot_send_code_btn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isBusy());
    QVERIFY(dialog->isError());
    QVERIFY(dialog->message()->startsWith(QStringLiteral("Cannot connect to server")));
}

// The rows also fix the order of the checks: code, length, blanks at the edges, then the match.
// "1234" with "short" and "other" breaks several rules and reports the code. "123456 " has seven
// characters and a blank at its end, yet reports the length.
void TestAuthDialogs::resetRules_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("errorKey"); // empty: sent
    QTest::newRow("five digits") << "12345"
                                 << "long-enough"
                                 << "long-enough"
                                 << "auth_err_code_invalid";
    QTest::newRow("a letter") << "12a456"
                              << "long-enough"
                              << "long-enough"
                              << "auth_err_code_invalid";
    QTest::newRow("a blank inside") << "12 456"
                                    << "long-enough"
                                    << "long-enough"
                                    << "auth_err_code_invalid";
    QTest::newRow("code first") << "1234"
                                << "short"
                                << "other"
                                << "auth_err_code_invalid";
    QTest::newRow("seven") << "123456"
                           << "1234567"
                           << "1234567"
                           << "auth_err_password_short";
    QTest::newRow("blanks count for length") << "123456"
                                             << "123456 "
                                             << "123456 "
                                             << "auth_err_password_short";
    QTest::newRow("trailing blank") << "123456"
                                    << "long-enough "
                                    << "long-enough "
                                    << "auth_err_password_edge_blank";
    QTest::newRow("leading blank") << "123456"
                                   << " long-enough"
                                   << " long-enough"
                                   << "auth_err_password_edge_blank";
    // The two differ in the case of the last letter alone, so the comparison must be exact.
    QTest::newRow("mismatch") << "123456"
                              << "long-enough"
                              << "long-enougH"
                              << "auth_err_password_mismatch";
    QTest::newRow("blank inside is fine") << "123456"
                                          << "long enough"
                                          << "long enough"
                                          << "";
}

// Each row goes through step one for real, since the fields it fills belong to step two. An empty
// errorKey means the row must be accepted and sent; otherwise the key is turned into the message
// the user should see.
void TestAuthDialogs::resetRules()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, errorKey);
    m_fx.server->on("POST", "/api/password/forgot").reply(200, Json{{"success", true}});
    m_fx.server->on("POST", "/api/password/reset").reply(200, Json{{"success", true}});
    auto dialog = openReset(QStringLiteral("ada@x.io"));
    reachStepTwo(dialog.get());
    fillStepTwo(dialog.get(), code, password, confirmation);
    QTest::mouseClick(key(dialog.get(), "forgot_reset_submit_btn"), Qt::LeftButton);
    if (errorKey.isEmpty()) {
        // A new dialog's result is 0, the same as Rejected, so waiting for Accepted really waits
        // for the server's answer.
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        const auto requests = m_fx.server->requestsTo("POST", "/api/password/reset");
        QCOMPARE(requests.size(), 1);
        const Json body = *requests.first().json();
        QCOMPARE(jsonText(body, "code"), code.trimmed());
        // The password goes out exactly as typed, inner blank included. It is not trimmed, which
        // is why blanks at the edges are refused and not quietly removed.
        QCOMPARE(jsonText(body, "password"), password);
    } else {
        QVERIFY(dialog->isError());
        QCOMPARE(dialog->message(), std::optional<QString>(textOf(errorKey.toLatin1().constData())));
        // The same short wait as for the e-mail check, so that a zero count means nothing was
        // sent.
        QTest::qWait(30);
        QCOMPARE(m_fx.server->requestsTo("POST", "/api/password/reset").size(), 0);
        QVERIFY(dialog->isVisible());
    }
}

// One dialog goes through a refusal and then a success. What matters in between is that it stays
// open, reports no address yet and keeps the typed passwords.
void TestAuthDialogs::wrongThenRightCode()
{
    m_fx.server->on("POST", "/api/password/forgot").reply(200, Json{{"success", true}});
    // The answer depends on the code in the body, so the same route refuses 111111 and accepts
    // 424242 without being scripted again between the two tries.
    m_fx.server->on("POST", "/api/password/reset").handle([](const RecordedRequest &request) {
        const Json body = *request.json();
        if (body["code"] == "424242")
            return FakeReply::json(200, Json{{"success", true}, {"message", "Password updated."}});
        return FakeReply::json(
            422, Json{{"success", false}, {"message", "The verification code is invalid or expired."}});
    });
    auto dialog = openReset(QStringLiteral("ada@x.io"));
    // Created before the first click so that it counts from the start; zero after the refusal and
    // one after the success prove a single close.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    reachStepTwo(dialog.get());

    fillStepTwo(
        dialog.get(), QStringLiteral("111111"), QStringLiteral("brand-new-pass"), QStringLiteral("brand-new-pass"));
    QTest::mouseClick(key(dialog.get(), "forgot_reset_submit_btn"), Qt::LeftButton);
    QTRY_VERIFY(dialog->isError());
    QTRY_VERIFY(!dialog->isBusy());
    QCOMPARE(dialog->message(), std::optional<QString>(QStringLiteral("The verification code is invalid or expired.")));
    QVERIFY(dialog->isVisible());
    QCOMPARE(finished.size(), 0);
    // The address is handed out after a successful reset and not before, so a caller can take a
    // set value as proof of success.
    QVERIFY(!dialog->resetEmail());
    // The inputs keep their content for a retry.
    QCOMPARE(key<QLineEdit>(dialog.get(), "forgot_new_pw_field")->text(), QStringLiteral("brand-new-pass"));

    fillStepTwo(
        dialog.get(), QStringLiteral("424242"), QStringLiteral("brand-new-pass"), QStringLiteral("brand-new-pass"));
    QTest::keyClick(key(dialog.get(), "forgot_confirm_pw_field"), Qt::Key_Return); // Enter runs the step's action
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->resetEmail(), std::optional<QString>(QStringLiteral("ada@x.io")));
    const auto requests = m_fx.server->requestsTo("POST", "/api/password/reset");
    QCOMPARE(requests.size(), 2);
    const Json body = *requests.last().json();
    // The whole list is compared, so an extra or renamed field fails here, and so does another
    // order.
    QCOMPARE(requests.last().jsonKeys(), (QStringList{"email", "code", "password", "password_confirmation"}));
    QCOMPARE(jsonText(body, "email"), QStringLiteral("ada@x.io"));
    QCOMPARE(jsonText(body, "password_confirmation"), QStringLiteral("brand-new-pass"));
    // Nothing typed as a password is kept once the dialog has closed.
    QCOMPARE(key<QLineEdit>(dialog.get(), "forgot_new_pw_field")->text(), QString());
    QCOMPARE(key<QLineEdit>(dialog.get(), "forgot_confirm_pw_field")->text(), QString());
}

// The 300 ms delay keeps the request open long enough to look at the busy state. Enter in the
// e-mail field starts it; a second Enter on the dialog and a click on the disabled button follow
// while it runs, and the count of one shows that neither sent another.
void TestAuthDialogs::busyDisablesInputsAndEnterDoesNothing()
{
    m_fx.server->on("POST", "/api/password/forgot").reply(200, Json{{"success", true}}).delay(300);
    auto dialog = openReset(QStringLiteral("ada@x.io"));
    auto *send = key<BusyButton>(dialog.get(), "forgot_send_code_btn");
    QTest::keyClick(key(dialog.get(), "forgot_email_field"), Qt::Key_Return);
    QTRY_VERIFY(dialog->isBusy());
    QVERIFY(send->isBusy());
    QVERIFY(!send->isEnabled());
    QVERIFY(!key(dialog.get(), "forgot_email_field")->isEnabled());
    QVERIFY(!key(dialog.get(), "forgot_close_btn")->isEnabled());
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    QTest::mouseClick(send, Qt::LeftButton);
    QTRY_VERIFY(dialog->codeSent());
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/password/forgot").size(), 1);
    QVERIFY(!send->isBusy());
}

// The answer is held back for 400 ms, and the attempts to close must all fall inside that time.
// The dialog has to stay because closing would lose the outcome: once the answer comes it finishes
// by itself, once, with Accepted and the address.
void TestAuthDialogs::aRunningResetCannotBeClosed()
{
    m_fx.server->on("POST", "/api/password/forgot").reply(200, Json{{"success", true}});
    m_fx.server->on("POST", "/api/password/reset").reply(200, Json{{"success", true}}).delay(400);
    auto dialog = openReset(QStringLiteral("ada@x.io"));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    reachStepTwo(dialog.get());
    fillStepTwo(dialog.get(), QStringLiteral("123456"), QStringLiteral("long-enough"), QStringLiteral("long-enough"));
    QTest::mouseClick(key(dialog.get(), "forgot_reset_submit_btn"), Qt::LeftButton);
    QTRY_VERIFY(dialog->isBusy());

    // Neither the close button, nor Escape, nor closing the window loses the running reset.
    auto *close = key<QPushButton>(dialog.get(), "forgot_close_btn");
    QVERIFY(!close->isEnabled());
    QTest::mouseClick(close, Qt::LeftButton);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // Asks the window to close directly, a path that does not pass through the disabled button or
    // the key handling.
    dialog->close();
    QVERIFY(dialog->isVisible());
    QCOMPARE(finished.size(), 0);

    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->resetEmail(), std::optional<QString>(QStringLiteral("ada@x.io")));
}

// The two passwords differ, which does not matter here because the form is not submitted. The
// dialog object outlives its closing, so its fields can be read afterwards.
void TestAuthDialogs::passwordsAreWipedWhenTheDialogCloses()
{
    m_fx.server->on("POST", "/api/password/forgot").reply(200, Json{{"success", true}});
    auto dialog = openReset(QStringLiteral("ada@x.io"));
    reachStepTwo(dialog.get());
    fillStepTwo(dialog.get(), QStringLiteral("123456"), QStringLiteral("secret-one"), QStringLiteral("secret-two"));
    // Escape closes the dialog without a result.
    QTest::keyClick(key(dialog.get(), "forgot_new_pw_field"), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->resetEmail());
    for (const char *name : {"forgot_new_pw_field", "forgot_confirm_pw_field", "forgot_code_field"}) {
        auto *edit = key<QLineEdit>(dialog.get(), name);
        QCOMPARE(edit->text(), QString());
        // An emptied line edit can still give its text back through undo, so the undo history has
        // to be gone too.
        QVERIFY(!edit->isUndoAvailable());
    }
    // The address is no secret and is kept; the wipe covers the code and the two passwords.
    QCOMPARE(key<QLineEdit>(dialog.get(), "forgot_email_field")->text(), QStringLiteral("ada@x.io"));

    // The close button does the same.
    auto second = openReset(QStringLiteral("ada@x.io"));
    reachStepTwo(second.get());
    fillStepTwo(second.get(), QStringLiteral("123456"), QStringLiteral("secret-one"), QStringLiteral("secret-one"));
    QTest::mouseClick(key(second.get(), "forgot_close_btn"), Qt::LeftButton);
    QCOMPARE(second->result(), int(QDialog::Rejected));
    QCOMPARE(key<QLineEdit>(second.get(), "forgot_new_pw_field")->text(), QString());
}

// Destroys the dialog during the code request and then during the reset. An answer handler that
// still used the dialog would touch freed memory, which would show as a crash or in a memory
// checker.
void TestAuthDialogs::lateAnswerAfterCloseIsDropped()
{
    m_fx.server->on("POST", "/api/password/forgot").reply(200, Json{{"success", true}}).delay(150);
    m_fx.server->on("POST", "/api/password/reset").reply(200, Json{{"success", true}}).delay(150);
    {
        auto dialog = openReset(QStringLiteral("ada@x.io"));
        QTest::mouseClick(key(dialog.get(), "forgot_send_code_btn"), Qt::LeftButton);
        QTRY_VERIFY(dialog->isBusy());
    } // destroyed while the request runs
    // Makes sure the request really reached the server; otherwise there would be no late answer to
    // test.
    QVERIFY(m_fx.server->waitForRequests(1));
    // 300 ms is twice the scripted delay of 150, so the answer comes back while the dialog is
    // already gone.
    QTest::qWait(300); // the late answer arrives and is dropped without touching the dialog

    // The delayed routes are still in place, so this dialog waits about 150 ms for its code before
    // the second half starts.
    auto dialog = openReset(QStringLiteral("ada@x.io"));
    reachStepTwo(dialog.get());
    fillStepTwo(dialog.get(), QStringLiteral("123456"), QStringLiteral("long-enough"), QStringLiteral("long-enough"));
    QTest::mouseClick(key(dialog.get(), "forgot_reset_submit_btn"), Qt::LeftButton);
    QTRY_VERIFY(dialog->isBusy());
    // Destroys the dialog at this exact point, with the reset still running.
    dialog.reset();
    QTest::qWait(300);
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/password/reset").size(), 1);
}

// ----- Server address ----------------------------------------------------------------------------

void TestAuthDialogs::testWithAnEmptyAddress()
{
    // The flag picks the language: false for English here, true in the Arabic test.
    ServerConfigDialog dialog(false);
    dialog.open();
    // The field starts with the address in force, so a user edits the present one and does not
    // begin from nothing.
    QCOMPARE(key<QLineEdit>(&dialog, "server_url_input")->text(), ApiConstants::defaultBaseUrl());
    // Blanks count as empty. The message is there right after the click and the server sees no
    // request, so the check is local.
    key<QLineEdit>(&dialog, "server_url_input")->setText(QStringLiteral("   "));
    QTest::mouseClick(key(&dialog, "server_url_test_btn"), Qt::LeftButton);
    QCOMPARE(dialog.statusMessage(), std::optional<QString>(QStringLiteral("Please enter a valid server URL.")));
    QVERIFY(!dialog.lastTestOk());
    QVERIFY(!dialog.isTesting());
    QCOMPARE(m_fx.server->requests().size(), 0);
}

void TestAuthDialogs::testNormalisesAndReachesTheServer()
{
    m_fx.server->on("GET", "/api/site-config").reply(200, Json{{"name", "academy"}}).delay(200);
    ServerConfigDialog dialog(false);
    dialog.open();
    QSignalSpy finished(&dialog, &QDialog::finished);
    const QString typed = QStringLiteral("127.0.0.1:%1/api/").arg(m_fx.server->port());
    const QString normalised = QStringLiteral("http://127.0.0.1:%1").arg(m_fx.server->port());
    auto *input = key<QLineEdit>(&dialog, "server_url_input");
    input->clear();
    QTest::keyClicks(input, typed);
    QTest::mouseClick(key(&dialog, "server_url_test_btn"), Qt::LeftButton);
    // The testing state must be set within the click itself, since nothing waits here. The 200 ms
    // delay keeps it that way while the buttons are checked.
    QVERIFY(dialog.isTesting());
    QVERIFY(key<BusyButton>(&dialog, "server_url_test_btn")->isBusy());
    // The three buttons are locked together, so an address cannot be saved or reset while its test
    // is still running. Passing the name to QVERIFY2 tells which one failed.
    for (const char *name : {"server_url_test_btn", "server_url_save_btn", "server_url_reset_btn"})
        QVERIFY2(!key(&dialog, name)->isEnabled(), name);
    QTRY_VERIFY(!dialog.isTesting());
    QVERIFY(dialog.lastTestOk());
    QCOMPARE(dialog.statusMessage(),
        std::optional<QString>(QStringLiteral("Connected successfully (") + normalised + QStringLiteral(").")));
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/site-config").size(), 1);
    for (const char *name : {"server_url_test_btn", "server_url_save_btn", "server_url_reset_btn"})
        QVERIFY2(key(&dialog, name)->isEnabled(), name);
    // A test changes nothing: the dialog stays open and the address in force is the same.
    QCOMPARE(finished.size(), 0);
    // The normalised address appears in the status alone; the user's own text is left in the
    // field.
    QCOMPARE(input->text(), typed);
}

// Starts a second server to get a real local address and closes it before the test, so the port
// was valid a moment ago but no longer answers. The fixture's own server stays up and plays no
// part.
void TestAuthDialogs::testOfAnUnreachableServerFails()
{
    FakeAcademyServer gone;
    const QString address = gone.baseUrl();
    gone.close();
    ServerConfigDialog dialog(false);
    dialog.open();
    key<QLineEdit>(&dialog, "server_url_input")->setText(address);
    QTest::mouseClick(key(&dialog, "server_url_test_btn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog.isTesting());
    QVERIFY(!dialog.lastTestOk());
    QCOMPARE(dialog.statusMessage(),
        std::optional<QString>(
            QStringLiteral("Could not reach server (") + address + QStringLiteral("). Verify the server is online.")));
    QVERIFY(dialog.isVisible());
}

void TestAuthDialogs::saveStoresTheOverride()
{
    ServerConfigDialog dialog(false);
    dialog.open();
    QSignalSpy finished(&dialog, &QDialog::finished);
    auto *input = key<QLineEdit>(&dialog, "server_url_input");
    input->clear();
    QTest::keyClicks(input, QStringLiteral(" academy.example.org/ "));
    QTest::keyClick(input, Qt::Key_Return); // Enter saves
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(ApiConstants::hasCustomOverride());
    QCOMPARE(ApiConstants::defaultBaseUrl(), QStringLiteral("https://academy.example.org"));
    QCOMPARE(m_fx.preferences->values.value(ApiConstants::overridePreferenceKey),
        QStringLiteral("https://academy.example.org"));
    QCOMPARE(m_fx.server->requests().size(), 0); // saving does not need a passed test

    // A store that cannot be written does not keep the dialog open.
    m_fx.preferences->failing = true;
    ServerConfigDialog again(false);
    again.open();
    key<QLineEdit>(&again, "server_url_input")->setText(QStringLiteral("https://other.example.org"));
    QTest::mouseClick(key(&again, "server_url_save_btn"), Qt::LeftButton);
    QTRY_COMPARE(again.result(), int(QDialog::Accepted));
    m_fx.preferences->failing = false;
    QCOMPARE(ApiConstants::defaultBaseUrl(), QStringLiteral("https://other.example.org"));
}

void TestAuthDialogs::resetDefaultRemovesTheOverride()
{
    // States the starting point: init leaves an override in force. Without one, the checks after
    // the reset would hold even if the button did nothing.
    QVERIFY(ApiConstants::hasCustomOverride());
    ServerConfigDialog dialog(false);
    dialog.open();
    QTest::mouseClick(key(&dialog, "server_url_reset_btn"), Qt::LeftButton);
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!ApiConstants::hasCustomOverride());
    // The stored key itself must go, not just its value.
    QVERIFY(!m_fx.preferences->values.contains(ApiConstants::overridePreferenceKey));

    // Escape closes without a result and changes nothing.
    testsupport::await(ApiConstants::setRuntimeOverride(m_fx.server->baseUrl()));
    ServerConfigDialog closed(false);
    closed.open();
    // Changes the field without saving. If Escape stored it, the address in force would no longer
    // be the fake server's.
    key<QLineEdit>(&closed, "server_url_input")->setText(QStringLiteral("https://ignored.example.org"));
    QTest::keyClick(key(&closed, "server_url_input"), Qt::Key_Escape);
    QCOMPARE(closed.result(), int(QDialog::Rejected));
    QCOMPARE(ApiConstants::defaultBaseUrl(), m_fx.server->baseUrl());
}

// The language is switched before the dialog is built, and events are processed so the change has
// settled. The flag given to the dialog must agree with that language.
void TestAuthDialogs::serverDialogInArabic()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    ServerConfigDialog dialog(true);
    dialog.open();
    QCOMPARE(key<QPushButton>(&dialog, "server_url_save_btn")->text(), QStringLiteral("حفظ والاتصال"));
    key<QLineEdit>(&dialog, "server_url_input")->clear();
    QTest::mouseClick(key(&dialog, "server_url_test_btn"), Qt::LeftButton);
    QCOMPARE(dialog.statusMessage(), std::optional<QString>(QStringLiteral("يرجى إدخال عنوان خادم صالح.")));
    QCOMPARE(dialog.layoutDirection(), Qt::RightToLeft);

    // Switching back re-applies the texts, the status included.
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QCoreApplication::processEvents();
    // In a button's text a single & marks a shortcut letter, so the expected label goes through
    // the same buttonText helper instead of being compared as a plain string.
    QCOMPARE(key<QPushButton>(&dialog, "server_url_save_btn")->text(), buttonText(QStringLiteral("Save & Connect")));
    QCOMPARE(dialog.statusMessage(), std::optional<QString>(QStringLiteral("Please enter a valid server URL.")));
}

// As with other test classes defined in a source file, the generated include has to follow the
// class it describes.
ORVANA_TEST(TestAuthDialogs)
#include "tst_auth_dialogs.moc"
