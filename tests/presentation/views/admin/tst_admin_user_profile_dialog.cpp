// The user profile dialog against the fake academy server, opened as the administrator opens it
// (the console's users section, a row's "Profile"): the seed row under the spinner first, answers
// without "user" or "summary", a failure and Retry back on the tab that was chosen, the tabs by
// keyboard, and closing during a load that never ends.

#include "core/localization/app_localizations.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/views/admin/admin_user_profile_dialog.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/long_list_view.h"
#include "support/academy_scenario.h"
#include "support/admin_console_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::AcademyScenario;
using testsupport::AdminConsoleScenario;
using testsupport::ConsoleRead;

namespace {

// Two rows the console lists: account 7 is active, account 9 is suspended. Each becomes the seed
// row of the dialog opened from it, so the name and the suspended flag given here are what the
// tests expect to see before, or without, a profile answer. Changing an id or a name here means
// changing the routes and comparisons below.
Json profileDirectory()
{
    auto row = [](int id, const char *name, bool suspended) {
        return Json{{"id", id}, {"name", name}, {"email", std::string(name) + "@academy.test"}, {"role", "student"},
            {"wallet_balance", 20}, {"can_manage", true}, {"is_suspended", suspended}};
    };
    return Json{{"users", Json::array({row(7, "Layla Nasser", false), row(9, "Rami Aziz", true)})}};
}

// A complete answer for account 7. Its numbers are chosen to show where a value comes from: the
// summary counts 2 enrolments while the list holds one, and 45.9 tells truncation from rounding.
// It carries no payouts, and the enrolment has no provider or date, so the texts expected for
// those are the dialog's own defaults.
Json fullProfile()
{
    return Json{{"user", {{"id", 7}, {"name", "Layla Nasser"}, {"email", "layla@academy.test"}, {"role", "student"},
                             {"referral_code", "LAYLA07"}, {"created_at", "2026-01-02"}}},
        {"summary", {{"wallet_balance", 250}, {"enrolled_courses_count", 2}}},
        {"enrolled_courses", Json::array({Json{{"course_title", "Lighting"}, {"progress_percent", 45.9},
                                 {"completed_lessons", 9}, {"total_lessons", 20}, {"amount_paid", 30}}})},
        {"certificates", Json::array({Json{{"course_title", "Lighting"}, {"certificate_code", "VQ-1"}}})}};
}

// Gives the first descendant of that object name which is visible, or null. isVisible() also needs
// each ancestor to be shown, so a widget on a page the stack has switched away from is passed
// over, which plain findChild would return.
template <typename T = QWidget>
T *shown(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The dialog is a window of its own, so it is looked for among the application's top-level widgets
// instead of under the page. The wait's own result is dropped because `found` already tells: it
// stays null when 5 seconds pass without a visible dialog.
AdminUserProfileDialog *openDialog()
{
    AdminUserProfileDialog *found = nullptr;
    QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<AdminUserProfileDialog *>(widget); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        },
        5000);
    return found;
}

// Names the page the dialog's stack is on, which is how the tests tell loading, content and error
// apart. Without a stack or a current page the name is empty, so a comparison fails with a message
// and nothing null is dereferenced.
QString bodyShown(AdminUserProfileDialog *dialog)
{
    auto *body = dialog->findChild<QStackedWidget *>();
    return body && body->currentWidget() ? body->currentWidget()->objectName() : QString();
}

} // namespace

// QtTest runs init() before and cleanup() after each test slot, so each test has its own server,
// scenarios and console page. A test sets the profile route first and calls openProfile() second,
// because opening the dialog is what starts the load.
class TestAdminUserProfileDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void seedRowUnderTheSpinnerThenTheProfile();
    void answersWithoutUserOrSummary();
    void retryAfterAFailureKeepsTheChosenTab();
    void closingDuringAStalledLoadLeavesNoTrace();

private:
    // Opens the console on the users tab and the profile of the row `id` by its button.
    AdminUserProfileDialog *openProfile(int id);
    QString text(AdminUserProfileDialog *dialog, const QString &key) const
    {
        auto *label = shown<QLabel>(dialog, key);
        return label ? label->text() : u"<none>"_s;
    }

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AcademyScenario> m_academy;
    std::unique_ptr<AdminConsoleScenario> m_console;
    // Guarded, since a test may delete the page itself: the pointer is then null and the delete in
    // cleanup() does nothing.
    QPointer<AdminCommandCenterView> m_page;
};

// The server has to be started before the scenarios are built on it. The directory is given after
// answersEverything(), so that the users read is answered with the two rows the tests rely on and
// not with the general answer.
void TestAdminUserProfileDialog::init()
{
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_academy->signedInAs("admin");
    m_console = std::make_unique<AdminConsoleScenario>(*m_fx.server);
    m_console->answersEverything();
    m_console->answers(ConsoleRead::users, profileDirectory());
}

// QtTest calls this after a failed test too, so what a test left open is taken down here: the page
// first, then the scenarios built on the server, then the server itself.
void TestAdminUserProfileDialog::cleanup()
{
    delete m_page;
    m_console.reset();
    m_academy.reset();
    m_fx.stop(); // a request the server never answered ends with it
    // Comes after stop(), since a stalled request ends only with the server. Waiting here keeps
    // one test's request from finishing during the next.
    QVERIFY(testsupport::waitForRequestsToEnd());
    // The language is shared by the whole process, so one left changed would alter the English
    // texts the next test compares. The event loop turn lets queued reactions to the change run
    // now.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

// Returns null when the row's button does not show within 10 seconds or no dialog appears. QVERIFY
// cannot be used in here, because it returns without a value, so each caller checks the pointer
// before using it.
AdminUserProfileDialog *TestAdminUserProfileDialog::openProfile(int id)
{
    PageContext context = m_academy->context();
    context.tab = 1;
    m_page = new AdminCommandCenterView(context);
    m_page->resize(1200, 900);
    m_page->show();
    // The row is picked by the user id in the button's name, not by its position: 7 gives
    // "admin_user_profile_btn_7".
    const QString button = u"admin_user_profile_btn_%1"_s.arg(id);
    if (!QTest::qWaitFor([&] { return shown<QPushButton>(m_page, button) != nullptr; }, 10000))
        return nullptr;
    QTest::mouseClick(shown<QPushButton>(m_page, button), Qt::LeftButton);
    return openDialog();
}

void TestAdminUserProfileDialog::seedRowUnderTheSpinnerThenTheProfile()
{
    // The 300 ms delay keeps the load under way while the next checks look at the spinner and the
    // seed row. With an immediate answer the loading page could be gone before it is compared.
    m_fx.server->on("GET", "/api/admin/users/7/profile").reply(200, fullProfile()).delay(300);
    AdminUserProfileDialog *dialog = openProfile(7);
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QString("admin_user_profile_dialog"));
    QCOMPARE(bodyShown(dialog), QString("admin_user_profile_loading"));
    QCOMPARE(text(dialog, "admin_user_profile_name"), QString("Layla Nasser"));
    // The initials are made from the seed row's name, as the answer has not come yet.
    QCOMPARE(text(dialog, "admin_user_profile_avatar"), QString("LN"));
    // Refresh is disabled during a load, so a second request cannot be started on top of the first
    // from this button.
    QVERIFY(!dialog->findChild<QToolButton *>("admin_user_profile_refresh_btn")->isEnabled());

    QTRY_COMPARE(bodyShown(dialog), QString("admin_user_profile_content"));
    QCOMPARE(text(dialog, "admin_user_profile_referral_code"), QString("Referral Code: LAYLA07"));
    QCOMPARE(text(dialog, "admin_user_profile_joined"), QString("Joined: 2026-01-02"));
    QCOMPARE(text(dialog, "admin_user_profile_kpi_0_value"), QString("$250.00"));
    // The 2 is the summary's enrolled_courses_count; the enrolled_courses list has a single entry,
    // so counting the list would give 1.
    QCOMPARE(text(dialog, "admin_user_profile_kpi_3_value"), QString("2"));
    QCOMPARE(text(dialog, "admin_user_profile_info_user_id"), QString("#7"));

    // Ctrl+Tab to the enrolments: the card's progress line; Ctrl+Shift+Tab back.
    QTest::keyClick(dialog, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(dialog->state().tab, int(AdminUserProfileDialogState::EnrolledTab));
    // The row is waited for, not read at once, because it need not exist yet when the tab has just
    // changed.
    QTRY_VERIFY(shown(dialog, "admin_user_profile_enrolments_row_0"));
    bool progressShown = false;
    // The card holds several labels and the progress line has no name used here, so one matching
    // text among them is enough. From the fixture, 45.9 is cut to 45%, 9 and 20 give (9/20), and
    // the absent provider and date read as "manual" and "-".
    for (QLabel *label : shown(dialog, "admin_user_profile_enrolments_row_0")->findChildren<QLabel *>())
        progressShown |= label->text() == u"Provider: manual  •  Date: -  •  Progress: 45% (9/20)"_s;
    QVERIFY(progressShown);
    QTest::keyClick(dialog, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialog->state().tab, int(AdminUserProfileDialogState::OverviewTab));
    // One more step back from the overview goes round to the certificates, so the keyboard order
    // is a ring.
    QTest::keyClick(dialog, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialog->state().tab, int(AdminUserProfileDialogState::CertificatesTab));

    // Escape closes it.
    QPointer<AdminUserProfileDialog> alive(dialog);
    // Closing also destroys the dialog: the guarded pointer turns null, and the plain `dialog`
    // pointer must not be used after this.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!alive);
}

void TestAdminUserProfileDialog::answersWithoutUserOrSummary()
{
    // The answer is valid JSON but has neither "user" nor "summary", and its referrals are a
    // number and a string where objects are expected. It must still count as a loaded profile, not
    // as a failure.
    m_fx.server->on("GET", "/api/admin/users/9/profile").reply(200, Json{{"referrals", Json::array({7, "x"})}});
    AdminUserProfileDialog *dialog = openProfile(9);
    QVERIFY(dialog);
    QTRY_COMPARE(bodyShown(dialog), QString("admin_user_profile_content"));
    // The seed row stays: a suspended account.
    QCOMPARE(text(dialog, "admin_user_profile_name"), QString("Rami Aziz"));
    QCOMPARE(text(dialog, "admin_user_profile_status_pill"), QString("SUSPENDED"));
    QCOMPARE(text(dialog, "admin_user_profile_info_user_id"), QString("#9"));
    QCOMPARE(text(dialog, "admin_user_profile_info_referred_by"), QString("Direct Registration (None)"));
    QCOMPARE(text(dialog, "admin_user_profile_info_direct_referrals"), QString("0")); // not objects: not counted
    // With no referral counted, the card for them is not shown at all.
    QVERIFY(!shown(dialog, "admin_user_profile_referrals_card"));
    // The first three figures are money and the other three are counts, and each falls back to its
    // own form of zero. The row's wallet of 20 does not stand in for the absent summary: the
    // wallet figure reads $0.00.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(text(dialog, u"admin_user_profile_kpi_%1_value"_s.arg(i)), i < 3 ? QString("$0.00") : QString("0"));
}

void TestAdminUserProfileDialog::retryAfterAFailureKeepsTheChosenTab()
{
    m_fx.server->on("GET", "/api/admin/users/7/profile").reply(200, fullProfile());
    AdminUserProfileDialog *dialog = openProfile(7);
    QVERIFY(dialog);
    QTRY_COMPARE(bodyShown(dialog), QString("admin_user_profile_content"));
    QTest::mouseClick(dialog->findChild<KeyedTabBar *>()->tab(AdminUserProfileDialogState::WalletTab), Qt::LeftButton);
    QCOMPARE(dialog->state().tab, int(AdminUserProfileDialogState::WalletTab));

    // Setting the route again changes the answer for the requests that follow, so the refresh
    // fails although the first load succeeded.
    m_fx.server->on("GET", "/api/admin/users/7/profile")
        .reply(403, Json{{"message", "Not allowed to read this profile."}});
    QTest::mouseClick(dialog->findChild<QToolButton *>("admin_user_profile_refresh_btn"), Qt::LeftButton);
    QTRY_COMPARE(bodyShown(dialog), QString("admin_user_profile_error"));
    // The text shown is the message sent with the 403, not a general one.
    QCOMPARE(text(dialog, "admin_user_profile_error_text"), QString("Not allowed to read this profile."));
    // The header keeps the stored profile's user.
    QCOMPARE(text(dialog, "admin_user_profile_referral_code"), QString("Referral Code: LAYLA07"));

    m_fx.server->on("GET", "/api/admin/users/7/profile").reply(200, fullProfile());
    // The click goes to the visible Retry button, which is there because the error page is the
    // current one.
    QTest::mouseClick(shown<QPushButton>(dialog, "admin_user_profile_retry_btn"), Qt::LeftButton);
    QTRY_COMPARE(bodyShown(dialog), QString("admin_user_profile_content"));
    // The chosen tab lives in the dialog's state and outlasts both the failure and the reload;
    // falling back to the overview would lose the administrator's place.
    QCOMPARE(dialog->state().tab, int(AdminUserProfileDialogState::WalletTab));
    QVERIFY(shown(dialog, "admin_user_profile_page_wallet"));
    QCOMPARE(text(dialog, "admin_user_profile_payouts_card_title"), QString("Payout Requests (0) • Paid: $0.00"));
    // One request each for opening, Refresh and Retry. A higher number would mean that a tab
    // change or the failure itself had started a load.
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/admin/users/7/profile").size(), 3);
}

void TestAdminUserProfileDialog::closingDuringAStalledLoadLeavesNoTrace()
{
    m_fx.server->on("GET", "/api/admin/users/7/profile").stall();
    AdminUserProfileDialog *dialog = openProfile(7);
    QVERIFY(dialog);
    QPointer<AdminUserProfileDialog> alive(dialog);
    // The request must have reached the server before the dialog is closed; otherwise the close
    // could come before the load began and the case would not be tested.
    QTRY_COMPARE(m_fx.server->requestsTo("GET", "/api/admin/users/7/profile").size(), 1);
    QTest::mouseClick(dialog->findChild<QToolButton *>("admin_user_profile_close_btn"), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    // The console goes too while the request still waits; the server's end fails it later, and
    // nothing is there to take it (the sanitizers watch this in CI).
    delete m_page;
    // Lets events already queued by the two deletions run while the request is still open, before
    // cleanup() stops the server.
    QCoreApplication::processEvents();
}

ORVANA_TEST(TestAdminUserProfileDialog)
#include "tst_admin_user_profile_dialog.moc"
