// The console's team mail section against the fake academy server: what a load shows and fills,
// the four actions with their requests, what reloads after each, the one busy flag over an action
// and its reload, the dialogs, the credentials line and its copy.

#include "core/localization/app_localizations.h"
#include "core/platform/secret_clipboard.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/widgets/choice_dialog.h"
#include "support/academy_scenario.h"
#include "support/admin_console_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>

using testsupport::AcademyScenario;
using testsupport::AdminConsoleScenario;
using testsupport::ConsoleRead;

namespace {

// Finds a descendant by its object name, hidden ones included, and returns null when there is
// none. Callers that care whether the widget can be seen ask isVisible() themselves.
template <typename T = QWidget>
T *mailKey(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// A missing label gives a text such as "<no admin_mail_error>", so the comparison fails with the
// name in its message instead of following a null pointer.
QString mailText(QWidget *root, const QString &name)
{
    auto *label = mailKey<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// Wraps the mailboxes in the "data" envelope of a mail answer, with one service active and one
// failed. Without a second argument the relay is an empty object: no host, no port and not
// configured.
Json mailAnswer(const Json &mailboxes, const Json &relay = Json::object())
{
    return Json{{"data",
        {{"domain", "team.test"}, {"webmail_url", "https://webmail.team.test"}, {"mailboxes", mailboxes},
            {"services", {{"postfix", "active"}, {"dovecot", "failed"}}}, {"relay", relay}}}};
}

// The first mailbox is protected and the second has no is_protected key at all. The local parts
// matter to the tests, because the row buttons are named after them, as in admin_mail_reset_ops.
Json twoMailboxes()
{
    return Json::array({Json{{"email", "postmaster@team.test"}, {"local_part", "postmaster"}, {"size_human", "2 MB"},
                            {"is_protected", true}},
        Json{{"email", "ops@team.test"}, {"local_part", "ops"}, {"size_human", "12 KB"}}});
}

// The dialog open over the window, once it is shown.
ChoiceDialog *openDialog(const char *key)
{
    ChoiceDialog *found = nullptr;
    const auto shown = [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<ChoiceDialog *>(widget); dialog && dialog->isVisible() &&
                dialog->objectName() == QLatin1String(key))
                found = dialog;
        }
        // allWidgets() also holds child widgets, so a dialog laid over the page is found here even
        // when it is no top-level window of its own.
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *dialog = qobject_cast<ChoiceDialog *>(widget); dialog && dialog->isVisible() &&
                dialog->objectName() == QLatin1String(key))
                found = dialog;
        }
        return found != nullptr;
    };
    // Waiting keeps the event loop turning, so the dialog can open meanwhile. After 5 seconds the
    // result is null, which the callers check with QVERIFY.
    if (!QTest::qWaitFor(shown, 5000))
        return nullptr;
    return found;
}

} // namespace

// Every test gets a fresh fake server from init(), sets the answers it needs and then calls
// open(), which shows the console on the mail tab and waits for its first loads. From there it
// clicks or types into widgets found by object name, and compares the page's state, its labels and
// the requests the server received. Since open() already causes one mailbox read, a test that sees
// one reload expects a count of two. cleanup() removes the page before the server stops.
class TestTeamMailSection : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aLoadShowsTheServerItsMailboxesAndTheRelay();
    void relayFieldsTakeOnlyANonEmptyHost();
    void aFailedLoadKeepsWhatWasShown();
    void actionsSendTheirRequestAndReload_data();
    void actionsSendTheirRequestAndReload();
    void busyFlagCoversTheActionAndItsReload();
    void refusedInputSendsNothing_data();
    void refusedInputSendsNothing();
    void closingADialogWithoutItsButtonSendsNothing_data();
    void closingADialogWithoutItsButtonSendsNothing();
    void aFailedActionShowsTheServersMessage();
    void copyPutsTheCredentialsOnTheClipboard();
    void fieldsFollowTheWindowWidth();

private:
    // Returns the page, which m_page tracks and cleanup() deletes; a test must not delete the
    // result itself and then go on using it.
    AdminCommandCenterView *open(int width = 1300);

    // Both scenarios below are built on this fixture's server, so it starts before them and stops
    // after them.
    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AcademyScenario> m_academy;
    std::unique_ptr<AdminConsoleScenario> m_console;
    // Turns null by itself when the page is destroyed, so the delete in cleanup() does no harm if
    // the page is already gone or was never opened.
    QPointer<AdminCommandCenterView> m_page;
};

void TestTeamMailSection::init()
{
    // The server has to run first, because both scenarios are constructed from it.
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_academy->signedInAs("admin");
    m_console = std::make_unique<AdminConsoleScenario>(*m_fx.server);
    m_console->answersEverything();
    // Set after the general answers, so this one holds for mailbox reads: two mailboxes and a
    // relay without a host. A test that needs another first answer replaces it before open().
    m_console->answers(ConsoleRead::mailboxes, mailAnswer(twoMailboxes()));
}

void TestTeamMailSection::cleanup()
{
    // The page goes first so that it cannot start further requests while the next line waits for
    // those still under way. Only then may the scenarios and the server go.
    delete m_page;
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_console.reset();
    m_academy.reset();
    m_fx.stop();
    // Applies only after a test that switched to Arabic. Turning the event loop once lets events
    // queued by the change run before the next test builds its page.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

AdminCommandCenterView *TestTeamMailSection::open(int width)
{
    PageContext context = m_academy->context();
    // Index 6 is the team mail tab.
    context.tab = 6;
    m_page = new AdminCommandCenterView(context);
    m_page->resize(width, 1400);
    m_page->show();
    // Waits for the mail load and for the rest of the console's refresh. Tests that compare the
    // total number of requests before and after a step need this, or a late first load would be
    // counted as theirs.
    const bool loaded = QTest::qWaitFor(
        [this] { return m_page->state().mail.hasLoaded() && !m_page->state().isRefreshing(); }, 10000);
    // A timeout prints a warning and still returns the page, so the cause can be read in the log
    // beside whatever check fails next.
    if (!loaded)
        qWarning("the console's first loads did not end");
    return m_page;
}

void TestTeamMailSection::aLoadShowsTheServerItsMailboxesAndTheRelay()
{
    // Replaces the answer from init() before the page opens, so the first load already sees a
    // configured relay.
    m_console->answers(ConsoleRead::mailboxes,
        mailAnswer(twoMailboxes(), Json{{"configured", true}, {"host", "smtp.relay.test"}, {"port", 2525}}));
    AdminCommandCenterView *page = open();
    QCOMPARE(mailText(page, "admin_mail_server_title"), QString("Team Mail Server (@team.test)"));
    // The answer has no field for the browser admin address; the expected text is its domain
    // followed by /admin/mail.
    QCOMPARE(mailText(page, "admin_mail_addresses"),
        QString("Webmail: https://webmail.team.test  |  Browser Admin: https://team.test/admin/mail"));
    QCOMPARE(mailText(page, "admin_mail_service_postfix"), QString("POSTFIX: active"));
    QCOMPARE(mailText(page, "admin_mail_service_dovecot"), QString("DOVECOT: failed"));
    QCOMPARE(mailText(page, "admin_mail_list_title"), QString("Active Mailboxes (2)"));
    QCOMPARE(mailText(page, "admin_mail_domain_suffix"), QString("@team.test"));
    QCOMPARE(mailText(page, "admin_mail_relay_tag"), QString("ACTIVE: smtp.relay.test:2525"));
    // A protected mailbox can be reset but not removed.
    QTRY_VERIFY(mailKey(page, "admin_mail_reset_postmaster"));
    QVERIFY(mailKey(page, "admin_mail_reset_postmaster")->isVisible());
    // The button of a protected mailbox exists but is hidden, so the test asks for its visibility
    // and not for a null pointer.
    QVERIFY(!mailKey(page, "admin_mail_delete_postmaster")->isVisible());
    QVERIFY(mailKey(page, "admin_mail_delete_ops")->isVisible());

    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    // The open page has to take over the new language without a new load, and QTRY gives its
    // labels time to change.
    QTRY_COMPARE(mailText(page, "admin_mail_list_title"), QString("صناديق البريد النشطة (2)"));
    // The service name stays as it is; only the status word is translated.
    QCOMPARE(mailText(page, "admin_mail_service_postfix"), QString("POSTFIX: نشط"));
}

// Types a host and a login first, then reloads twice with different relay answers, so that each
// check shows whether typed text was overwritten. The order matters: the answer without a host has
// to come while the typed host is still in the field.
void TestTeamMailSection::relayFieldsTakeOnlyANonEmptyHost()
{
    AdminCommandCenterView *page = open();
    auto *host = mailKey<QLineEdit>(page, "admin_mail_relay_host_input");
    auto *port = mailKey<QLineEdit>(page, "admin_mail_relay_port_input");
    auto *login = mailKey<QLineEdit>(page, "admin_mail_relay_login_input");
    // The first answer has no relay port, so the field shows 587.
    QCOMPARE(port->text(), QString("587"));
    QVERIFY(!host->text().isEmpty()); // the deployment's default relay host
    host->setText("typed.relay.test");
    login->setText("typed-login");

    // A relay without a host leaves the fields alone...
    m_console->answers(ConsoleRead::mailboxes, mailAnswer(twoMailboxes(), Json{{"port", 25}}));
    QTest::mouseClick(mailKey<QToolButton>(page, "admin_mail_refresh_btn"), Qt::LeftButton);
    // One read came from open(), the second from the click. The count rises when the server gets
    // the request, so the next line also waits for the load to end before the fields are compared.
    QTRY_COMPARE(m_console->requests(ConsoleRead::mailboxes), 2);
    QTRY_VERIFY(!page->state().mail.isLoading());
    QCOMPARE(host->text(), QString("typed.relay.test"));
    // The answer carried port 25, but without a host its port is not taken either.
    QCOMPARE(port->text(), QString("587"));
    // ...one with a host fills host and port, never the login.
    m_console->answers(ConsoleRead::mailboxes,
        mailAnswer(twoMailboxes(), Json{{"configured", true}, {"host", "smtp.relay.test"}, {"username", "srv"}}));
    QTest::mouseClick(mailKey<QToolButton>(page, "admin_mail_refresh_btn"), Qt::LeftButton);
    // The field still holds the typed host until the answer is handled, so waiting for the new
    // text also waits for the load.
    QTRY_COMPARE(host->text(), QString("smtp.relay.test"));
    // This answer names no port, and the field reads 587.
    QCOMPARE(port->text(), QString("587"));
    QCOMPARE(login->text(), QString("typed-login"));
}

void TestTeamMailSection::aFailedLoadKeepsWhatWasShown()
{
    AdminCommandCenterView *page = open();
    // Set only after open(), so that the first load succeeds and there is something on the page to
    // keep.
    m_console->refuses(ConsoleRead::mailboxes, 503, "Mail server offline.");
    auto *refresh = mailKey<QToolButton>(page, "admin_mail_refresh_btn");
    QTest::mouseClick(refresh, Qt::LeftButton);
    // Checked without waiting: the click itself has to put the section into its loading state,
    // before the 503 can arrive.
    QVERIFY(!refresh->isEnabled()); // while loading
    QVERIFY(mailKey(page, "admin_mail_loading")->isVisible());
    QTRY_VERIFY(mailKey(page, "admin_mail_error")->isVisible());
    QCOMPARE(mailText(page, "admin_mail_error"), QString("Mail server offline."));
    // The count of two comes from the earlier answer and stands beside the error text.
    QCOMPARE(mailText(page, "admin_mail_list_title"), QString("Active Mailboxes (2)"));
    QCOMPARE(mailText(page, "admin_mail_server_title"), QString("Team Mail Server (@team.test)"));
    QVERIFY(refresh->isEnabled());
}

// The body column is the exact JSON expected, empty for a request without one. The reloads column
// counts mailbox reads beyond the one from open(): 1 for create, remove and relay, 0 for the
// password resets.
void TestTeamMailSection::actionsSendTheirRequestAndReload_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("reloads");
    // A blank password is left out of the body and not sent as an empty string.
    QTest::newRow("create, blank password") << "create" << QByteArray("POST") << "/api/admin/mail/mailboxes"
                                            << R"({"local_part":"dunor"})" << "Mailbox dunor@team.test created." << 1;
    // The test types the password with a blank at either end, and the body has it trimmed.
    QTest::newRow("create with a password") << "create password" << QByteArray("POST")
                                            << "/api/admin/mail/mailboxes"
                                            << R"({"local_part":"dunor","password":"s3cret-pass"})"
                                            << "Mailbox dunor@team.test created." << 1;
    // With nothing typed the reset still sends a body, an empty JSON object.
    QTest::newRow("reset, blank") << "reset" << QByteArray("PUT") << "/api/admin/mail/mailboxes/ops/password"
                                  << "{}" << "Password updated for ops@team.test." << 0;
    QTest::newRow("reset, typed") << "reset typed" << QByteArray("PUT")
                                  << "/api/admin/mail/mailboxes/ops/password" << R"({"password":"n3w-pass"})"
                                  << "Password updated for ops@team.test." << 0;
    QTest::newRow("remove") << "remove" << QByteArray("DELETE") << "/api/admin/mail/mailboxes/ops" << ""
                            << "Removed ops@team.test." << 1;
    // Host and key are both typed with blanks around them. The host is sent trimmed, the key
    // exactly as typed, and the port as a number.
    QTest::newRow("relay") << "relay" << QByteArray("PUT") << "/api/admin/mail/relay"
                           << R"({"host":"smtp.relay.test","port":2525,"username":"srv","password":" key "})"
                           << "SMTP relay configured." << 1;
}

// One body serves all rows: the start of the action name picks the form or dialog to use, and the
// exact name decides whether a password is typed. The checks after the branches are shared, first
// the request, then the notice and the number of reloads, and last what each kind of action leaves
// in the fields.
void TestTeamMailSection::actionsSendTheirRequestAndReload()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(QString, notice);
    QFETCH(int, reloads);
    m_fx.server->on(method, path).reply(200, Json{{"success", true}}); // no "message": the fixed texts
    AdminCommandCenterView *page = open();
    QTRY_VERIFY(mailKey(page, "admin_mail_reset_ops"));

    if (action.startsWith("create")) {
        // Blanks and capitals have to disappear on the way: "  DUNOR " is sent as "dunor".
        QTest::keyClicks(mailKey<QLineEdit>(page, "admin_mail_local_part_input"), "  DUNOR ");
        if (action == "create password")
            QTest::keyClicks(mailKey<QLineEdit>(page, "admin_mail_password_input"), " s3cret-pass ");
        // Return in the user name field submits the form; the busy flag test uses the button
        // instead.
        QTest::keyClick(mailKey<QLineEdit>(page, "admin_mail_local_part_input"), Qt::Key_Return);
    } else if (action.startsWith("reset")) {
        QTest::mouseClick(mailKey<QAbstractButton>(page, "admin_mail_reset_ops"), Qt::LeftButton);
        // The dialog is looked up after the click returns, so openDialog() can wait for it with
        // the event loop running.
        ChoiceDialog *dialog = openDialog("admin_mail_reset_dialog");
        QVERIFY(dialog);
        QCOMPARE(mailText(dialog, "admin_mail_reset_dialog_title"), QString("Reset Password: ops@team.test"));
        // The plain "reset" row leaves the field empty, which is what leads to the {} body.
        if (action == "reset typed")
            QTest::keyClicks(dialog->field(), "n3w-pass");
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    } else if (action == "remove") {
        QTest::mouseClick(mailKey<QAbstractButton>(page, "admin_mail_delete_ops"), Qt::LeftButton);
        ChoiceDialog *dialog = openDialog("admin_mail_remove_dialog");
        QVERIFY(dialog);
        QCOMPARE(mailText(dialog, "admin_mail_remove_dialog_message"),
            QString("This revokes IMAP, SMTP, and Webmail login for ops@team.test."));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    } else {
        auto *host = mailKey<QLineEdit>(page, "admin_mail_relay_host_input");
        // Host and port are prefilled, and keyClicks() adds to the text that is there, so both
        // fields are emptied first.
        host->clear();
        QTest::keyClicks(host, " smtp.relay.test ");
        auto *port = mailKey<QLineEdit>(page, "admin_mail_relay_port_input");
        port->clear();
        QTest::keyClicks(port, "2525");
        QTest::keyClicks(mailKey<QLineEdit>(page, "admin_mail_relay_login_input"), "srv");
        QTest::keyClicks(mailKey<QLineEdit>(page, "admin_mail_relay_key_input"), " key ");
        // Return in the key field saves the relay, without a click on the button.
        QTest::keyClick(mailKey<QLineEdit>(page, "admin_mail_relay_key_input"), Qt::Key_Return);
    }

    QTRY_COMPARE(m_fx.server->requestsTo(method, path).size(), 1);
    // The parsed body is an optional, so a request without JSON can be told apart from one with an
    // object.
    const auto sent = m_fx.server->requestsTo(method, path).constFirst().json();
    // For the row without a body, none at all and an empty one both pass. For the others the whole
    // object is compared, so an additional key fails as well as a missing one.
    if (body.isEmpty())
        QVERIFY(!sent || sent->empty());
    else
        QVERIFY2(sent.value_or(Json()) == Json::parse(body.toStdString()), sent.value_or(Json()).dump().c_str());
    QTRY_VERIFY(!page->state().mailAction.isRunning());
    // An unexpected reload could still be on its way when the action ends, so all requests have to
    // finish before they are counted below.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), notice);
    // The 1 is the load from open(): a create ends at 2 reads, a password reset stays at 1.
    QCOMPARE(m_console->requests(ConsoleRead::mailboxes), 1 + reloads);

    if (action.startsWith("create")) {
        // Success empties both fields, so the typed password does not stay in the form.
        QCOMPARE(mailKey<QLineEdit>(page, "admin_mail_local_part_input")->text(), QString());
        QCOMPARE(mailKey<QLineEdit>(page, "admin_mail_password_input")->text(), QString());
    }
    if (action.startsWith("create") || action.startsWith("reset")) {
        // No "data" in the answer: the name at the domain and an empty password.
        const QString address = action.startsWith("create") ? "dunor@team.test" : "ops@team.test";
        QCOMPARE(page->state().credentialsLine.value_or(QString()),
            "Email: " + address + " | Password:  | Webmail: https://webmail.team.test");
        QVERIFY(mailKey(page, "admin_mail_credentials_box")->isVisible());
    }
    if (action == "relay") {
        // Only the key is cleared after saving; the login stays for the next change.
        QCOMPARE(mailKey<QLineEdit>(page, "admin_mail_relay_key_input")->text(), QString());
        QCOMPARE(mailKey<QLineEdit>(page, "admin_mail_relay_login_input")->text(), QString("srv"));
    }
}

// Follows one create through its stages: disabled right after the click, still disabled while the
// list is read again, and enabled once that read has ended. The delayed reload is what makes the
// middle stage long enough to observe.
void TestTeamMailSection::busyFlagCoversTheActionAndItsReload()
{
    AdminCommandCenterView *page = open();
    QTRY_VERIFY(mailKey(page, "admin_mail_reset_ops"));
    // Unlike the table of actions, this answer carries a message and data, so the notice and the
    // credentials line have to come from the server.
    m_fx.server->on("POST", "/api/admin/mail/mailboxes")
        .reply(201, Json{{"message", "Mailbox made."}, {"data", {{"email", "dunor@team.test"}, {"password", "Gen-9"}}}});
    // Set after open(), so the first load is not slowed down and the 400 ms fall on the reload
    // alone.
    m_console->answers(ConsoleRead::mailboxes, mailAnswer(twoMailboxes())).delay(400);
    QTest::keyClicks(mailKey<QLineEdit>(page, "admin_mail_local_part_input"), "dunor");
    QTest::mouseClick(mailKey<QAbstractButton>(page, "admin_mail_create_btn"), Qt::LeftButton);
    // Looks the widgets up at every call, so the second check does not use pointers to row buttons
    // from before the reload.
    const auto actionControls = [page] {
        return QList<QWidget *>{mailKey(page, "admin_mail_create_btn"), mailKey(page, "admin_mail_save_relay_btn"),
            mailKey(page, "admin_mail_reset_ops"), mailKey(page, "admin_mail_delete_ops"),
            mailKey(page, "admin_mail_reset_postmaster")};
    };
    // No waiting before this loop: the controls have to be disabled by the click itself. Buttons
    // of other mailboxes and of the relay are included, because one flag covers all these actions.
    for (QWidget *control : actionControls())
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    // The answer arrived and the reload runs: still busy, the credentials already shown.
    QTRY_COMPARE(m_console->requests(ConsoleRead::mailboxes), 2);
    // The password "Gen-9" can only come from the answer, since the password field was left empty.
    QCOMPARE(page->state().credentialsLine.value_or(QString()),
        QString("Email: dunor@team.test | Password: Gen-9 | Webmail: https://webmail.team.test"));
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), QString("Mailbox made."));
    QVERIFY(page->state().mailAction.isRunning());
    QVERIFY(!mailKey(page, "admin_mail_create_btn")->isEnabled());
    QTRY_VERIFY(!page->state().mailAction.isRunning());
    // The rows have to be there before the next loop, which follows the pointers it gets without
    // checking them.
    QTRY_VERIFY(mailKey(page, "admin_mail_reset_ops"));
    for (QWidget *control : actionControls())
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
}

// A row with a user name tests the create form, and a row with an empty one tests the relay form.
// The host is in no row because its field already holds a default.
void TestTeamMailSection::refusedInputSendsNothing_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("relayLogin");
    QTest::addColumn<QString>("relayKey");
    QTest::addColumn<QString>("notice");
    QTest::newRow("one-letter user name") << " A " << "" << ""
                                          << "Enter a mailbox username (at least 2 characters).";
    QTest::newRow("relay without a key") << "" << "srv" << ""
                                         << "Enter SMTP relay host, username, and SMTP key.";
    // Two blanks count as a missing login, although the field is not empty.
    QTest::newRow("relay without a login") << "" << "  " << "key"
                                           << "Enter SMTP relay host, username, and SMTP key.";
}

void TestTeamMailSection::refusedInputSendsNothing()
{
    QFETCH(QString, user);
    QFETCH(QString, relayLogin);
    QFETCH(QString, relayKey);
    QFETCH(QString, notice);
    AdminCommandCenterView *page = open();
    // Counts requests of every kind, so the comparison at the end catches anything sent and not
    // just the expected path.
    const int before = int(m_fx.server->requests().size());
    if (!user.isEmpty()) {
        QTest::keyClicks(mailKey<QLineEdit>(page, "admin_mail_local_part_input"), user);
        QTest::mouseClick(mailKey<QAbstractButton>(page, "admin_mail_create_btn"), Qt::LeftButton);
    } else {
        QTest::keyClicks(mailKey<QLineEdit>(page, "admin_mail_relay_login_input"), relayLogin);
        QTest::keyClicks(mailKey<QLineEdit>(page, "admin_mail_relay_key_input"), relayKey);
        QTest::mouseClick(mailKey<QAbstractButton>(page, "admin_mail_save_relay_btn"), Qt::LeftButton);
    }
    // Compared without waiting, because the input is refused on the page and no answer has to come
    // first.
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), notice);
    QVERIFY(!page->state().mailAction.isRunning());
    // A request sent by mistake would have reached the server by the end of this wait, so the
    // count below would show it.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(int(m_fx.server->requests().size()), before);
}

// The first two columns are object names: the row button to click and the dialog it opens. The
// last one chooses between the Escape key and the Cancel button.
void TestTeamMailSection::closingADialogWithoutItsButtonSendsNothing_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("escape");
    QTest::newRow("reset, Cancel") << "admin_mail_reset_ops" << "admin_mail_reset_dialog" << false;
    QTest::newRow("reset, Escape") << "admin_mail_reset_ops" << "admin_mail_reset_dialog" << true;
    QTest::newRow("remove, Cancel") << "admin_mail_delete_ops" << "admin_mail_remove_dialog" << false;
    QTest::newRow("remove, Escape") << "admin_mail_delete_ops" << "admin_mail_remove_dialog" << true;
}

void TestTeamMailSection::closingADialogWithoutItsButtonSendsNothing()
{
    QFETCH(QString, row);
    QFETCH(QString, dialog);
    QFETCH(bool, escape);
    AdminCommandCenterView *page = open();
    QTRY_VERIFY(mailKey(page, row));
    const int before = int(m_fx.server->requests().size());
    QTest::mouseClick(mailKey<QAbstractButton>(page, row), Qt::LeftButton);
    // The temporary byte array lives until the end of this full statement, so the pointer stays
    // valid for the whole of openDialog(), its wait included.
    ChoiceDialog *shown = openDialog(dialog.toLatin1().constData());
    QVERIFY(shown);
    // Cancel is the default button, so confirming takes a deliberate choice.
    QVERIFY(shown->cancelButton()->isDefault());
    // A dialog without a text field returns null here. Where there is a field, text is typed so
    // that closing has an entry to throw away.
    if (shown->field())
        QTest::keyClicks(shown->field(), "typed-pass");
    // The pointer turns null when the dialog is destroyed, so the wait below asks for its deletion
    // and not merely for it to be hidden.
    QPointer<ChoiceDialog> guard(shown);
    if (escape)
        QTest::keyClick(shown, Qt::Key_Escape);
    else
        QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(int(m_fx.server->requests().size()), before);
    QVERIFY(!page->state().mailAction.isRunning());
}

void TestTeamMailSection::aFailedActionShowsTheServersMessage()
{
    // The path is answered with a refusal before the page opens, and the text in its message is
    // what the notice has to show.
    m_fx.server->on("DELETE", "/api/admin/mail/mailboxes/ops").reply(409, Json{{"message", "Mailbox is in use."}});
    AdminCommandCenterView *page = open();
    QTRY_VERIFY(mailKey(page, "admin_mail_delete_ops"));
    QTest::mouseClick(mailKey<QAbstractButton>(page, "admin_mail_delete_ops"), Qt::LeftButton);
    ChoiceDialog *dialog = openDialog("admin_mail_remove_dialog");
    QVERIFY(dialog);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The flag has to fall after a refusal too, although no reload follows that could end it.
    QTRY_VERIFY(!page->state().mailAction.isRunning());
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), QString("Mailbox is in use."));
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(m_console->requests(ConsoleRead::mailboxes), 1); // nothing reloads after a failure
    QVERIFY(mailKey(page, "admin_mail_create_btn")->isEnabled());
}

void TestTeamMailSection::copyPutsTheCredentialsOnTheClipboard()
{
    // The dialog is confirmed with nothing typed, and the answer supplies the password to be
    // shown.
    m_fx.server->on("PUT", "/api/admin/mail/mailboxes/ops/password")
        .reply(200, Json{{"data", {{"email", "ops@team.test"}, {"password", "Gen-42"}}}});
    AdminCommandCenterView *page = open();
    QTRY_VERIFY(mailKey(page, "admin_mail_reset_ops"));
    QTest::mouseClick(mailKey<QAbstractButton>(page, "admin_mail_reset_ops"), Qt::LeftButton);
    ChoiceDialog *dialog = openDialog("admin_mail_reset_dialog");
    QVERIFY(dialog);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The box is looked up while it may still be hidden, so the test waits for it to become
    // visible.
    QTRY_VERIFY(mailKey(page, "admin_mail_credentials_box")->isVisible());
    const QString line("Email: ops@team.test | Password: Gen-42 | Webmail: https://webmail.team.test");
    QCOMPARE(mailText(page, "admin_mail_credentials_text"), line);

    QStringList copied;
    // The observer writes into the list by reference. It is declared after the list and therefore
    // destroyed before it.
    SecretClipboard::ScopedObserver watch([&copied](const QString &text) { copied << text; });
    QTest::mouseClick(mailKey<QAbstractButton>(page, "admin_mail_copy_credentials_btn"), Qt::LeftButton);
    // Comparing with a list of one entry also shows that the click copied exactly once.
    QCOMPARE(copied, QStringList{line});
    QCOMPARE(QGuiApplication::clipboard()->text(), line);
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), QString("Credentials copied to clipboard."));
    // The line stays while another section is shown and back.
    PageContext context = m_academy->context();
    context.tab = 0;
    // The same page object is sent to another tab and back, so the line has to survive in its
    // state; no second password reset is made.
    page->setContext(context);
    context.tab = 6;
    page->setContext(context);
    QCOMPARE(mailText(page, "admin_mail_credentials_text"), line);
}

// Goes from wide to narrow and back, so that the layout is checked in both directions on the same
// page.
void TestTeamMailSection::fieldsFollowTheWindowWidth()
{
    AdminCommandCenterView *page = open(1400);
    auto *user = mailKey(page, "admin_mail_local_part_input");
    auto *port = mailKey(page, "admin_mail_relay_port_input");
    // In the wide layout the port's container is 110 pixels wide. The size is settled by the
    // layout after the window is shown, hence the wait.
    QTRY_COMPARE(port->parentWidget()->width(), 110);
    page->resize(690, 1400);
    // At 690 pixels the port no longer keeps its narrow column, and its container grows beyond
    // 300.
    QTRY_VERIFY(port->parentWidget()->width() > 300);
    QVERIFY(user->width() > 300);
    page->resize(1400, 1400);
    QTRY_COMPARE(port->parentWidget()->width(), 110);
}

ORVANA_TEST(TestTeamMailSection)
#include "tst_team_mail_section.moc"
