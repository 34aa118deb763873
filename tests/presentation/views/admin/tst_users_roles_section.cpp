// The console's users and roles section and its staff account dialog against the fake academy
// server: what a chip and the search ask for, one account busy while the others stay usable, the
// reload before the notice, a refusal, and the dialog's ways out that send nothing.

#include "core/localization/app_localizations.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/views/admin/staff_account_dialog.h"
#include "presentation/widgets/long_list_view.h"
#include "support/academy_scenario.h"
#include "support/admin_console_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::AcademyScenario;
using testsupport::AdminConsoleScenario;
using testsupport::ConsoleRead;

namespace {

Json directoryRow(int id, const char *name, const char *role, bool canManage = true, bool suspended = false)
{
    return Json{{"id", id}, {"name", name}, {"email", std::string(name) + "@academy.test"}, {"role", role},
        {"wallet_balance", 12.5}, {"can_manage", canManage}, {"is_suspended", suspended}};
}

// The counts leave out "auditor" although it is among the assignable roles, which lets a test see
// how a missing count is shown. Nadia is the one account that cannot be managed.
Json directory()
{
    return Json{{"users", Json::array({directoryRow(7, "Layla", "student"), directoryRow(5, "Omar", "instructor"),
                              directoryRow(2, "Nadia", "admin", false)})},
        {"counts", {{"all", 3}, {"student", 1}, {"instructor", 1}, {"admin", 1}}},
        {"assignable_roles", Json::array({"student", "instructor", "auditor", "accountant"})}};
}

// Returns the first visible widget of that name. Null therefore means missing or hidden, and a
// widget on a tab that is not shown is never returned by accident.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Searches all widgets and not only the windows, so a dialog that is a child of the page is found
// as well. After 5 seconds without one the result is null.
StaffAccountDialog *openStaffDialog()
{
    StaffAccountDialog *found = nullptr;
    QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::allWidgets()) {
                if (auto *dialog = qobject_cast<StaffAccountDialog *>(widget); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        },
        5000);
    return found;
}

} // namespace

// init() starts a fake server with a directory of three accounts, and open() shows the console on
// the users tab and waits until a given row is visible. The tests then work the chips, selectors
// and buttons and compare the requests that arrive with what the rows and the notice show.
// userReads() is the common measure: it stands at 1 after open(), and each later read of the list
// adds one. Widgets are looked up again after a reload, because the pointers from before it may no
// longer be the ones on screen.
class TestUsersRolesSection : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chipsAndTheSearchAskTheServer();
    void oneAccountIsBusyWhileTheOthersStayUsable();
    void aRefusedRoleChangeShowsTheServersMessage();
    void rowsShowTheirStandingAndRights();
    void theStaffDialogSendsOnlyValidEntriesAfterCreate();
    void theStaffDialogsWaysOutSendNothing_data();
    void theStaffDialogsWaysOutSendNothing();

private:
    // Opens the console on the users tab; null (and the test failed) when the row of `shownId`
    // did not come.
    AdminCommandCenterView *open(int shownId = 7);
    // Only reads of the user list count here, not the other loads of the console.
    int userReads() const { return m_console->requests(ConsoleRead::users); }

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AcademyScenario> m_academy;
    std::unique_ptr<AdminConsoleScenario> m_console;
    // Becomes null when a test deletes the page itself, as the "the console closes" row does, so
    // cleanup() does not delete it twice.
    QPointer<AdminCommandCenterView> m_page;
};

void TestUsersRolesSection::init()
{
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_academy->signedInAs("admin");
    m_console = std::make_unique<AdminConsoleScenario>(*m_fx.server);
    m_console->answersEverything();
    // Replaces the general answer for the user list; a test that needs other accounts sets its own
    // before open().
    m_console->answers(ConsoleRead::users, directory());
}

void TestUsersRolesSection::cleanup()
{
    // Without its page the console can start nothing new, so the wait on the next line comes to an
    // end before the server is stopped.
    delete m_page;
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_console.reset();
    m_academy.reset();
    m_fx.stop();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

AdminCommandCenterView *TestUsersRolesSection::open(int shownId)
{
    PageContext context = m_academy->context();
    // Index 1 is the users and roles tab.
    context.tab = 1;
    m_page = new AdminCommandCenterView(context);
    m_page->resize(1200, 1000);
    m_page->show();
    // Both conditions are needed: the refresh has to be over, so that later counts are exact, and
    // the row has to be visible, so that key() can find its widgets.
    if (!QTest::qWaitFor([&] { return !m_page->state().isRefreshing() && key(m_page, u"admin_user_row_%1"_s.arg(shownId)); }, 10000)) {
        // qFail() records the failure but does not leave the function, so null is returned and the
        // caller's QVERIFY(page) ends the test.
        QTest::qFail("the users section did not show its rows", __FILE__, __LINE__);
        return nullptr;
    }
    return m_page;
}

void TestUsersRolesSection::chipsAndTheSearchAskTheServer()
{
    AdminCommandCenterView *page = open();
    QVERIFY(page);
    QCOMPARE(key<QPushButton>(page, "admin_role_filter_all")->text(), QString("All (3)"));
    // The server sent no count for auditors, and the chip shows 0.
    QCOMPARE(key<QPushButton>(page, "admin_role_filter_auditor")->text(), QString("Auditors (0)"));
    auto *search = key<QLineEdit>(page, "admin_user_search_field");
    // The blanks are there to be trimmed: the requests below carry "ann".
    QTest::keyClicks(search, "  ann  ");
    QCOMPARE(userReads(), 1); // typing alone asks for nothing

    QTest::mouseClick(key<QPushButton>(page, "admin_role_filter_auditor"), Qt::LeftButton);
    QTRY_COMPARE(userReads(), 2);
    // A function and not a value, so each call reads the query of the latest request.
    const auto sent = [&] { return m_fx.server->requestsTo("GET", "/api/admin/users").constLast().query; };
    QCOMPARE(sent().queryItemValue("role"), QString("auditor"));
    QCOMPARE(sent().queryItemValue("search"), QString("ann"));
    // Waits for the page's own filter to change, since the request reaches the server before the
    // answer is handled.
    QTRY_COMPARE(page->state().roleFilter, QString("auditor"));

    QTest::mouseClick(key<QPushButton>(page, "admin_role_filter_all"), Qt::LeftButton);
    QTRY_COMPARE(userReads(), 3);
    // "All" leaves the role parameter out and does not send a value for it, while the search text
    // stays in force.
    QVERIFY(!sent().hasQueryItem("role"));
    QCOMPARE(sent().queryItemValue("search"), QString("ann"));

    // Enter in the field and the button ask again, the chosen chip too.
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_COMPARE(userReads(), 4);
    QTest::mouseClick(key<QPushButton>(page, "admin_user_search_btn"), Qt::LeftButton);
    QTRY_COMPARE(userReads(), 5);
    QTest::mouseClick(key<QPushButton>(page, "admin_role_filter_all"), Qt::LeftButton);
    QTRY_COMPARE(userReads(), 6);
}

void TestUsersRolesSection::oneAccountIsBusyWhileTheOthersStayUsable()
{
    AdminCommandCenterView *page = open();
    QVERIFY(page);
    // The 400 ms give the test time to look at the rows while the change is still under way.
    m_fx.server->on("PUT", "/api/admin/users/7/role").reply(200, Json{{"message", "Layla is now an auditor."}}).delay(400);
    auto *layla = key<QComboBox>(page, "admin_user_role_7");
    QCOMPARE(layla->currentText(), QString("STUDENT"));
    layla->setFocus();
    // On a closed selector the Down key moves to the next option, from STUDENT to INSTRUCTOR in
    // the order the server gave.
    QTest::keyClick(layla, Qt::Key_Down); // INSTRUCTOR
    QTRY_COMPARE(m_fx.server->requestsTo("PUT", "/api/admin/users/7/role").size(), 1);
    QCOMPARE(m_fx.server->requestsTo("PUT", "/api/admin/users/7/role").constFirst().json()->value("role", ""),
        std::string("instructor"));
    // The selector keeps the row's role; that row waits, the others do not.
    QCOMPARE(key<QComboBox>(page, "admin_user_role_7")->currentText(), QString("STUDENT"));
    // Looked up again at every try, so the check does not depend on the selector found before the
    // change.
    QTRY_VERIFY(!key<QComboBox>(page, "admin_user_role_7")->isEnabled());
    QVERIFY(!key<QPushButton>(page, "admin_user_suspend_btn_7")->isEnabled());
    // Account 5 is the counterpart: both its controls have to stay enabled while account 7 waits.
    QVERIFY(key<QComboBox>(page, "admin_user_role_5")->isEnabled());
    QVERIFY(key<QPushButton>(page, "admin_user_suspend_btn_5")->isEnabled());

    // The reload comes before the notice.
    const int before = userReads();
    QTRY_COMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Layla is now an auditor."));
    // Compared without waiting on purpose: when the notice is up, the second read has already been
    // made. If the notice came first, the count would still be the old one.
    QCOMPARE(userReads(), before + 1);
    QTRY_VERIFY(key<QComboBox>(page, "admin_user_role_7")->isEnabled());
}

// Covers two refusals on the same account, a suspension and then a role change. In both cases the
// server's text is shown, the row becomes usable again and the list is not read anew.
void TestUsersRolesSection::aRefusedRoleChangeShowsTheServersMessage()
{
    AdminCommandCenterView *page = open();
    QVERIFY(page);
    m_fx.server->on("POST", "/api/admin/users/5/toggle-suspend")
        .reply(403, Json{{"message", "Only the super-administrator may do that."}});
    const int before = userReads();
    QTest::mouseClick(key<QPushButton>(page, "admin_user_suspend_btn_5"), Qt::LeftButton);
    QTRY_COMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Only the super-administrator may do that."));
    QTRY_VERIFY(key<QPushButton>(page, "admin_user_suspend_btn_5")->isEnabled());
    QCOMPARE(userReads(), before); // nothing is read again

    m_fx.server->on("PUT", "/api/admin/users/5/role").reply(422, Json{{"message", "Not that role."}});
    auto *omar = key<QComboBox>(page, "admin_user_role_5");
    omar->setFocus();
    // One step up from INSTRUCTOR is STUDENT, which the server refuses with 422.
    QTest::keyClick(omar, Qt::Key_Up); // STUDENT
    QTRY_COMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Not that role."));
    QTRY_VERIFY(key<QComboBox>(page, "admin_user_role_5")->isEnabled());
    // The selector shows the row's role and not the refused choice.
    QCOMPARE(key<QComboBox>(page, "admin_user_role_5")->currentText(), QString("INSTRUCTOR"));
    QCOMPARE(userReads(), before);
}

void TestUsersRolesSection::rowsShowTheirStandingAndRights()
{
    m_console->answers(ConsoleRead::users,
        Json{{"users", Json::array({directoryRow(9, "Rami", "student", true, true), directoryRow(2, "Nadia", "admin", false),
                           directoryRow(4, "Yousef", "partner"), Json{{"name", "No id"}}})},
            {"assignable_roles", Json::array({"student", "instructor"})}});
    // This answer has no account 7, so open() has to wait for row 9 instead of its default.
    AdminCommandCenterView *page = open(9);
    QVERIFY(page);
    QCOMPARE(key<QLabel>(page, "admin_user_name_9")->text(), QString("Rami (SUSPENDED)"));
    // Plain text means that a name containing markup is shown letter by letter and not rendered.
    QCOMPARE(key<QLabel>(page, "admin_user_name_9")->textFormat(), Qt::PlainText);
    QCOMPARE(key<QPushButton>(page, "admin_user_suspend_btn_9")->text(), QString("Reinstate"));
    // No rights: the tag, no selector and no button.
    QVERIFY(!key(page, "admin_user_role_2"));
    // key() gives null for hidden widgets too, so this holds whether the button is absent or just
    // not shown.
    QVERIFY(!key(page, "admin_user_suspend_btn_2"));
    // A role beside the options: listed after them.
    auto *yousef = key<QComboBox>(page, "admin_user_role_4");
    // Two assignable roles and the account's own make three, with "partner" last at index 2.
    QCOMPARE(yousef->count(), 3);
    QCOMPARE(yousef->itemText(2), QString("PARTNER"));
    QCOMPARE(yousef->currentText(), QString("PARTNER"));
    // Without an id the profile does not open.
    QVERIFY(!key<QPushButton>(page, "admin_user_profile_btn_0")->isEnabled());
    // This answer has no counts, and the chip shows the four rows received, the one without an id
    // included.
    QCOMPARE(key<QPushButton>(page, "admin_role_filter_all")->text(), QString("All (4)"));
}

// Tries to create an account twice in the same dialog, first with entries that are refused on the
// spot and then with valid ones. The single POST counted afterwards shows that the first try sent
// nothing.
void TestUsersRolesSection::theStaffDialogSendsOnlyValidEntriesAfterCreate()
{
    AdminCommandCenterView *page = open();
    QVERIFY(page);
    // The answer has no message, so the notice shows the fixed text for a new account.
    m_fx.server->on("POST", "/api/admin/users").reply(201, Json{{"user", {{"id", 40}}}});
    QTest::mouseClick(key<QPushButton>(page, "admin_create_staff_btn"), Qt::LeftButton);
    StaffAccountDialog *dialog = openStaffDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QComboBox *>("admin_create_user_role_dropdown")->currentText(),
        QString("Auditor (Course QA & Approval)"));
    QTest::keyClicks(dialog->findChild<QLineEdit *>("admin_create_user_dialog_name"), "  Ann Lee ");
    // The blanks count: one, five letters and one make 7 characters, one short of the 8 required.
    QTest::keyClicks(dialog->findChild<QLineEdit *>("admin_create_user_dialog_password"), " short ");
    QTest::mouseClick(dialog->findChild<QPushButton *>("admin_create_user_dialog_confirm"), Qt::LeftButton);
    // Not yet: the e-mail is missing and the password is 7 characters.
    auto *error = dialog->findChild<QLabel *>("admin_create_user_dialog_error");
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), QString("Enter name, valid email, and password (8+ chars)."));
    QVERIFY(dialog->isVisible());
    QTest::keyClicks(dialog->findChild<QLineEdit *>("admin_create_user_dialog_email"), " ann@x.test ");
    // Adds to the text already there, giving " short 1" with 8 characters. The body below has it
    // with its leading blank, while name and e-mail are trimmed.
    QTest::keyClicks(dialog->findChild<QLineEdit *>("admin_create_user_dialog_password"), "1");
    const int before = userReads();
    // Return in the e-mail field does the same as the create button.
    QTest::keyClick(dialog->findChild<QLineEdit *>("admin_create_user_dialog_email"), Qt::Key_Return);

    QTRY_COMPARE(m_fx.server->requestsTo("POST", "/api/admin/users").size(), 1);
    const Json body = *m_fx.server->requestsTo("POST", "/api/admin/users").constFirst().json();
    QCOMPARE(body.value("name", ""), std::string("Ann Lee"));
    QCOMPARE(body.value("email", ""), std::string("ann@x.test"));
    QCOMPARE(body.value("password", ""), std::string(" short 1"));
    // The role was never touched, so the request carries the option the dialog opened with.
    QCOMPARE(body.value("role", ""), std::string("auditor"));
    QTRY_COMPARE(testsupport::shownNotice(page, "staff_notice"), QString("Account created successfully."));
    // The list has already been read again when the notice shows, as after a role change.
    QCOMPARE(userReads(), before + 1);
}

void TestUsersRolesSection::theStaffDialogsWaysOutSendNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("a click beside the dialog") << "outside";
    QTest::newRow("the console closes") << "close";
}

// Fills in the dialog completely, so that it is the way of closing and not a missing entry that
// keeps the request from being sent.
void TestUsersRolesSection::theStaffDialogsWaysOutSendNothing()
{
    QFETCH(QString, way);
    AdminCommandCenterView *page = open();
    QVERIFY(page);
    QTest::mouseClick(key<QPushButton>(page, "admin_create_staff_btn"), Qt::LeftButton);
    StaffAccountDialog *dialog = openStaffDialog();
    QVERIFY(dialog);
    // Follows the dialog's lifetime, because the raw pointer must not be used once the dialog has
    // closed.
    QPointer<StaffAccountDialog> alive(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit *>("admin_create_user_dialog_name"), "Ann");
    QTest::keyClicks(dialog->findChild<QLineEdit *>("admin_create_user_dialog_email"), "ann@x.test");
    QTest::keyClicks(dialog->findChild<QLineEdit *>("admin_create_user_dialog_password"), "secret-123");
    if (way == "cancel")
        QTest::mouseClick(dialog->findChild<QPushButton *>("admin_create_user_dialog_cancel"), Qt::LeftButton);
    else if (way == "escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (way == "outside")
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4)); // on the barrier
    else
        delete m_page;
    // Holds for all four ways: the dialog has to be destroyed and not just hidden, also when it
    // goes together with its page.
    QTRY_VERIFY(!alive);
    // Lets whatever the closing left in the event queue run before the requests are counted.
    QCoreApplication::processEvents();
    // Only POSTs to this path are counted, since the console reads the same path with GET.
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/admin/users").size(), 0);
}

ORVANA_TEST(TestUsersRolesSection)
#include "tst_users_roles_section.moc"
