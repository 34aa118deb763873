// The super-administrator console against the fake academy server: its width thresholds, the
// lockdown switch with its confirmation, the appointment with its check, the roster's actions with
// their per-account busy state, the default messages and a failed load under the banner.

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "presentation/views/superadmin/emergency_lockdown_card.h"
#include "presentation/views/superadmin/super_admin_command_view.h"
#include "presentation/views/superadmin/super_admin_kpi_card.h"
#include "presentation/views/superadmin/super_admin_rules.h"
#include "presentation/widgets/admin_field_row.h"
#include "presentation/widgets/choice_dialog.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/notice_host.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using testsupport::AcademyScenario;

namespace {

// Shared by the prepared answers and by the count of reads, so that both speak of the same route.
const char *const overviewPath = "/api/superadmin/overview";

// An overview answer with the given switch and roster. The metrics are fixed and do not follow the
// roster passed in: two administrators, one of them suspended, which fits twoAdmins() and has to
// be changed along with it.
Json saOverview(bool lockdown, Json admins)
{
    return Json{{"emergency_lockdown", lockdown}, {"operational_admins", std::move(admins)},
        {"metrics", {{"total_admins", 2}, {"active_admins", 1}, {"suspended_admins", 1}, {"total_platform_users", 42}}}};
}

// Two accounts that differ on purpose. 11 is complete and says nothing of a suspension; 12 is
// suspended and has no name, so it exercises the fallback name and the "Unsuspend" button.
Json twoAdmins()
{
    return Json::array({Json{{"id", 11}, {"name", "Nadia Farouk"}, {"email", "nadia@academy.test"}},
        Json{{"id", 12}, {"email", "unnamed@academy.test"}, {"is_suspended", true}}});
}

// Finds a widget by object name and prefers a visible one, since more than one widget can bear the
// name. If none is visible, a hidden match is returned, which the checks that something is not
// shown rely on. The result is null if nothing has the name, so wait for roster rows before using
// it.
template <typename T = QWidget>
T *saKey(QWidget *root, const QString &name)
{
    for (T *found : root->findChildren<T *>(name)) {
        if (found->isVisible())
            return found;
    }
    return root->findChild<T *>(name);
}

// A label that does not exist gives a text naming it, so a comparison fails with a readable
// message and does not go through a null pointer.
QString saText(QWidget *root, const QString &name)
{
    auto *label = saKey<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// Waits up to five seconds for the confirmation to appear. It searches the widgets of the whole
// application, not the page's children, so it does not matter which parent the dialog was given.
// The result is null after the time runs out; callers check it first.
ChoiceDialog *saDialog()
{
    ChoiceDialog *found = nullptr;
    QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::allWidgets()) {
                if (auto *dialog = qobject_cast<ChoiceDialog *>(widget);
                    dialog && dialog->isVisible() && dialog->objectName() == QLatin1String("sa_lockdown_confirm_dialog"))
                    found = dialog;
            }
            return found != nullptr;
        },
        5000);
    return found;
}

// The colour the shown staff notice is drawn on.
bool noticeIsOn(QWidget *over, const QColor &color)
{
    // Looks for the colour's CSS text in the style sheet of the notice on show. With no notice at
    // that moment the answer is false, so ask while it is still displayed.
    QFrame *frame = NoticeHost::of(over)->currentNotice();
    return frame && frame->styleSheet().contains(AppColors::css(color));
}

// Red is not just for failures: engaging the lockdown successfully is announced on red as well.
// Green is for the other successes.
const QColor noticeRed = AppColors::argb(0xFFD41838);
const QColor noticeGreen = AppColors::argb(0xFF047857);

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so each
// run gets its own server, sign-in and page. A test prepares its server answers first and then
// calls open(), because the page reads the overview as soon as it is up.
class TestSuperAdminCommandView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aLoadShowsTheOverview();
    void widthThresholds_data();
    void widthThresholds();
    void lockdownSwitchesAfterTheConfirmation_data();
    void lockdownSwitchesAfterTheConfirmation();
    void dismissingTheConfirmationSendsNothing_data();
    void dismissingTheConfirmationSendsNothing();
    void appointmentIsCheckedBeforeItGoes_data();
    void appointmentIsCheckedBeforeItGoes();
    void aRefusedAppointmentKeepsTheForm();
    void rosterActionsShowTheirMessageAndReload_data();
    void rosterActionsShowTheirMessageAndReload();
    void aRowWaitsForItsOwnRequest();
    void aFailedFirstLoadShowsTheBannerOverTheEmptyConsole();

private:
    // The default width is well above the compact threshold, so tests that do not care about width
    // get the wide layout.
    SuperAdminCommandView *open(int width = 1200);
    // Counts the reads since init(). The first load makes it 1 and a reload 2, which is how the
    // tests tell whether an action read the overview again.
    int overviewReads() const { return int(m_fx.server->requestsTo("GET", overviewPath).size()); }

    testsupport::ApiTestFixture m_fx;
    // Built on the fixture's server, so it has to go before the fixture is stopped.
    std::unique_ptr<AcademyScenario> m_academy;
    // A guarded pointer: it becomes null when the page is deleted, so cleanup() can delete it
    // whether or not a test opened one.
    QPointer<SuperAdminCommandView> m_page;
};

// The server has to run before the scenario is built on it, and the sign-in comes before any page,
// which takes its user from the scenario's context.
void TestSuperAdminCommandView::init()
{
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_academy->signedInAs("superadmin");
    // The usual answer. A test that needs another one prepares the same route again, which
    // replaces this one.
    m_fx.server->on("GET", overviewPath).reply(200, saOverview(false, twoAdmins()));
}

void TestSuperAdminCommandView::cleanup()
{
    // The page goes first so that it cannot start further requests. Those still under way are then
    // waited for while the server is there to answer, and only after that are scenario and server
    // taken down.
    delete m_page;
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_academy.reset();
    m_fx.stop();
    // The language belongs to the whole process and would carry over into the next test, which
    // expects English texts. Handling the pending events lets the change take effect here.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

// Shows a page and waits for its first load to end. Both conditions are needed: a page whose load
// has not begun is not loading either. A timeout just warns, because QVERIFY returns without a
// value and cannot stand in a function that returns one; the caller's own checks then fail.
SuperAdminCommandView *TestSuperAdminCommandView::open(int width)
{
    m_page = new SuperAdminCommandView(m_academy->context());
    m_page->resize(width, 1600);
    m_page->show();
    if (!QTest::qWaitFor([this] { return m_page->state().overview.hasLoaded() && !m_page->state().isLoading(); }, 10000))
        qWarning("the console's first load did not end");
    return m_page;
}

void TestSuperAdminCommandView::aLoadShowsTheOverview()
{
    // The delay keeps the first load running long enough to look at the placeholder. For the same
    // reason the page is built here by hand: open() would return after the load.
    m_fx.server->on("GET", overviewPath).reply(200, saOverview(false, twoAdmins())).delay(300);
    m_page = new SuperAdminCommandView(m_academy->context());
    m_page->resize(1200, 1600);
    m_page->show();
    // The placeholder stands in for everything below the header while the first load runs.
    QVERIFY(m_page->state().isLoading());
    // The card is looked up while hidden, which works because saKey() falls back to widgets that
    // are not visible.
    QVERIFY(saKey(m_page, "sa_loading_skeleton")->isVisible());
    QVERIFY(!saKey(m_page, "sa_emergency_lockdown_card")->isVisible());
    QVERIFY(saKey(m_page, "sa_header")->isVisible());
    QTRY_VERIFY(!m_page->state().isLoading());
    QVERIFY(!saKey(m_page, "sa_loading_skeleton")->isVisible());
    // The request carries the page user's token.
    QCOMPARE(m_fx.server->requestsTo("GET", overviewPath).front().header("Authorization"),
        QByteArray("Bearer ") + m_academy->context().user->token().toUtf8());

    QCOMPARE(saText(m_page, "sa_lockdown_heading"), QString("NORMAL OPERATIONS — ADMINS & STAFF ACTIVE"));
    QCOMPARE(saKey<QAbstractButton>(m_page, "sa_emergency_lockdown_btn")->text(), QString("ACTIVATE EMERGENCY LOCKDOWN"));
    // Looks the card up anew on each call, so the same helper serves before and after the language
    // change.
    const auto figure = [this](const char *key) { return saKey<SuperAdminKpiCard>(m_page, key)->content(); };
    QCOMPARE(figure("sa_kpi_platform_admins").value, QString("2"));
    QCOMPARE(figure("sa_kpi_platform_admins").subLabel, QString("Operational"));
    QCOMPARE(figure("sa_kpi_active_admins").subLabel, QString("1 suspended"));
    QCOMPARE(figure("sa_kpi_lockdown_state").value, QString("NORMAL"));
    QCOMPARE(figure("sa_kpi_platform_users").value, QString("42"));
    // Rows in the server's order; a name that is missing shows "Admin"; a suspended row offers
    // "Unsuspend".
    QTRY_VERIFY(saKey(m_page, "sa_admin_row_12"));
    // The wait above is for the roster: its rows may be built a little after the load has ended,
    // so their texts are read once row 12 exists.
    QCOMPARE(saText(m_page, "sa_admin_name_11"), QString("Nadia Farouk"));
    QCOMPARE(saText(m_page, "sa_admin_name_12"), QString("Admin"));
    QCOMPARE(saKey<QAbstractButton>(m_page, "sa_suspend_admin_11")->text(), QString("Suspend"));
    QCOMPARE(saKey<QAbstractButton>(m_page, "sa_suspend_admin_12")->text(), QString("Unsuspend"));
    QVERIFY(!saKey(m_page, "sa_roster_empty")->isVisible());

    // Switched while the page is open: its texts have to follow without a new page. They are
    // waited for, as the change need not reach the widgets at once.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QTRY_COMPARE(saText(m_page, "sa_header_title"), QString("وحدة تحكم الأمان والمديرين — المدير العام"));
    // The fallback name is translated too, so it cannot have been stored in the row as the English
    // "Admin".
    QTRY_COMPARE(saText(m_page, "sa_admin_name_12"), QString("مدير"));
    QCOMPARE(figure("sa_kpi_active_admins").subLabel, QString("1 موقوف"));
    QCOMPARE(overviewReads(), 1); // a language change reads nothing
}

// Each threshold is tested on both sides. The page is compact below 650. The grid has four columns
// from 951, two from 551 to 950 and one up to 550, where the cards also get the wider ratio.
// "page" rows leave columns and ratio at zero and "grid" rows leave compact at false, since the
// test does not read them.
void TestSuperAdminCommandView::widthThresholds_data()
{
    QTest::addColumn<QString>("measure"); // "page" or "grid"
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("page 649") << "page" << 649 << true << 0 << 0.0;
    QTest::newRow("page 650") << "page" << 650 << false << 0 << 0.0;
    QTest::newRow("grid 951") << "grid" << 951 << false << 4 << 2.2;
    QTest::newRow("grid 950") << "grid" << 950 << false << 2 << 2.2;
    QTest::newRow("grid 551") << "grid" << 551 << false << 2 << 2.2;
    QTest::newRow("grid 550") << "grid" << 550 << false << 1 << 3.2;
}

void TestSuperAdminCommandView::widthThresholds()
{
    QFETCH(QString, measure);
    QFETCH(int, width);
    QFETCH(bool, compact);
    QFETCH(int, columns);
    QFETCH(qreal, ratio);
    // The grid rule is a plain function of the width, so these rows ask it directly and return
    // before a page is opened.
    if (measure == QLatin1String("grid")) {
        const KpiGridLayout::Columns chosen = superadminrules::kpiGridRule().columnsFor(width);
        QCOMPARE(chosen.count, columns);
        QCOMPARE(chosen.ratio, ratio);
        return;
    }
    SuperAdminCommandView *page = open(width);
    QCOMPARE(page->isCompact(), compact);
    // Compact: the lockdown button under the texts, the fields stacked, the smaller margins.
    QCOMPARE(saKey<EmergencyLockdownCard>(page, "sa_emergency_lockdown_card")->isCompact(), compact);
    // One field row is enough to tell whether the fields are stacked.
    QCOMPARE(page->findChild<AdminFieldRow *>()->isNarrow(), compact);
    auto *column = qobject_cast<QBoxLayout *>(saKey(page, "sa_security_and_admins_view")->layout());
    QCOMPARE(column->contentsMargins(), compact ? QMargins(16, 18, 16, 18) : QMargins(32, 28, 32, 28));
    auto *button = saKey(page, "sa_emergency_lockdown_btn");
    auto *heading = saKey(page, "sa_lockdown_heading");
    // Positions mean nothing until the layout has run, so a width above zero is waited for first.
    QTRY_VERIFY(button->width() > 0);
    // Both corners are mapped to the page, because positions relative to different parents cannot
    // be compared.
    const QPoint buttonTop = button->mapTo(page, QPoint(0, 0));
    const QPoint headingTop = heading->mapTo(page, QPoint(0, 0));
    // Compact means the button starts below the heading's bottom edge. In the wide layout it must
    // not, so the comparison has to be false there.
    QCOMPARE(buttonTop.y() > headingTop.y() + heading->height(), compact);
}

// The notice's colour follows the direction of the switch, not just its success: on is red, off is
// green. Without a server message a default text is shown. When the request is refused with 503,
// the notice names the status and not the server's "Busy.".
void TestSuperAdminCommandView::lockdownSwitchesAfterTheConfirmation_data()
{
    QTest::addColumn<bool>("active");      // the lockdown before the switch
    QTest::addColumn<int>("status");       // the server's answer
    QTest::addColumn<QString>("message");  // its message (empty: none)
    QTest::addColumn<QString>("confirm");  // the confirming button
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("red");
    QTest::newRow("on") << false << 200 << "Emergency lockdown engaged." << "Execute Lockdown"
                        << "Emergency lockdown engaged." << true;
    QTest::newRow("off") << true << 200 << "Emergency lockdown lifted." << "Restore Access"
                         << "Emergency lockdown lifted." << false;
    QTest::newRow("on, no message") << false << 200 << "" << "Execute Lockdown" << "Lockdown state updated." << true;
    QTest::newRow("off, no message") << true << 200 << "" << "Restore Access" << "Lockdown state updated." << false;
    QTest::newRow("refused") << false << 503 << "Busy." << "Execute Lockdown"
                             << "Failed to update emergency lockdown (HTTP 503)" << true;
}

void TestSuperAdminCommandView::lockdownSwitchesAfterTheConfirmation()
{
    QFETCH(bool, active);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, confirm);
    QFETCH(QString, notice);
    QFETCH(bool, red);
    // Replaces the answer from init() so that the page opens in the state the row starts from.
    m_fx.server->on("GET", overviewPath).reply(200, saOverview(active, twoAdmins()));
    // With no message the key is left out altogether, which is the case the default text is for.
    Json answer = Json::object();
    if (!message.isEmpty())
        answer["message"] = message.toStdString();
    m_fx.server->on("POST", "/api/superadmin/emergency-lockdown").reply(status, answer);
    SuperAdminCommandView *page = open();
    // The server's new state shows after the reload.
    m_fx.server->on("GET", overviewPath).reply(200, saOverview(!active, twoAdmins()));

    QTest::mouseClick(saKey<QAbstractButton>(page, "sa_emergency_lockdown_btn"), Qt::LeftButton);
    // The dialog is waited for, since it need not be on screen when the click returns.
    ChoiceDialog *dialog = saDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->confirmButton()->text(), confirm);
    // Cancel is the default button, so pressing Enter in the dialog does not switch the lockdown.
    QVERIFY(dialog->cancelButton()->isDefault());
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    // One request more than the server has received so far: the POST. The reload cannot come
    // before it, as it depends on its answer.
    QVERIFY(m_fx.server->waitForRequests(int(m_fx.server->requests().size()) + 1));
    QTRY_VERIFY(!page->state().lockdown.isRunning());
    // The page asks for the opposite of the state it shows: with the lockdown off it sends true.
    QVERIFY(m_fx.server->requestsTo("POST", "/api/superadmin/emergency-lockdown").front().json().value() ==
            Json({{"lockdown", !active}}));
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), notice);
    QVERIFY(noticeIsOn(page, red ? noticeRed : noticeGreen));
    QVERIFY(testsupport::waitForRequestsToEnd());
    // A successful switch is followed by a second read of the overview.
    const bool switched = status == 200;
    QCOMPARE(overviewReads(), switched ? 2 : 1); // a refusal reloads nothing
    QTRY_VERIFY(!page->state().isLoading());
    // The server reports the new state for the refused row as well. That the page still shows the
    // old one proves it neither read again nor changed its state ahead of the answer.
    QCOMPARE(page->state().overview.value().emergencyLockdown(), switched ? !active : active);
    QCOMPARE(saKey<EmergencyLockdownCard>(page, "sa_emergency_lockdown_card")->isActive(), switched ? !active : active);
}

void TestSuperAdminCommandView::dismissingTheConfirmationSendsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("a click beside the dialog") << "outside";
}

void TestSuperAdminCommandView::dismissingTheConfirmationSendsNothing()
{
    QFETCH(QString, how);
    SuperAdminCommandView *page = open();
    // Counted after the first load, so that its requests do not blur the comparison at the end.
    const int before = int(m_fx.server->requests().size());
    QTest::mouseClick(saKey<QAbstractButton>(page, "sa_emergency_lockdown_btn"), Qt::LeftButton);
    ChoiceDialog *dialog = saDialog();
    QVERIFY(dialog);
    // Notices the dialog's deletion: the guard becomes null once the dialog is gone, where a plain
    // pointer would dangle.
    QPointer<ChoiceDialog> guard(dialog);
    // The outside click is sent to the dialog widget itself, three pixels from its corner. That
    // counts as beside the dialog, so the widget must cover more than its visible box.
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(!guard);
    // Anything sent by mistake has to arrive before it can be counted, so requests under way are
    // waited for first.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(int(m_fx.server->requests().size()), before);
    QVERIFY(!page->state().lockdown.isRunning());
}

void TestSuperAdminCommandView::appointmentIsCheckedBeforeItGoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("sent");
    // One character short of the minimum of eight; the next row is exactly at it.
    QTest::newRow("7 characters") << "Omar Said" << "omar@academy.test" << "1234567" << false;
    // Spaces around name and address are trimmed before sending, and the test expects the trimmed
    // texts in the request.
    QTest::newRow("8 characters") << "  Omar Said " << " omar@academy.test " << "12345678" << true;
    // The password is not trimmed: eight spaces count as eight characters and are sent as typed.
    QTest::newRow("8 spaces") << "Omar Said" << "omar@academy.test" << "        " << true;
    // The name is checked after trimming, so spaces alone count as empty.
    QTest::newRow("a blank name") << "   " << "omar@academy.test" << "long enough" << false;
    QTest::newRow("no address") << "Omar Said" << "" << "long enough" << false;
}

void TestSuperAdminCommandView::appointmentIsCheckedBeforeItGoes()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(bool, sent);
    // Prepared for the refused rows too: a request that got past the check would succeed, so the
    // missing request is what proves the check.
    m_fx.server->on("POST", "/api/superadmin/admins").reply(201, Json::object());
    SuperAdminCommandView *page = open();
    // Typed key by key, so the text takes the same way into the field as a user's input.
    QTest::keyClicks(saKey<QLineEdit>(page, "sa_admin_name_input"), name);
    QTest::keyClicks(saKey<QLineEdit>(page, "sa_admin_email_input"), email);
    auto *secret = saKey<QLineEdit>(page, "sa_admin_password_input");
    QCOMPARE(secret->echoMode(), QLineEdit::Password);
    QTest::keyClicks(secret, password);
    QTest::keyClick(secret, Qt::Key_Return); // Enter in the last field appoints
    // Covers the appointment and the reload after it. For a refused row nothing is under way.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QTRY_VERIFY(!page->state().creating.isRunning());
    const auto posts = m_fx.server->requestsTo("POST", "/api/superadmin/admins");
    if (!sent) {
        QVERIFY(posts.isEmpty());
        QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")),
            QString("Please enter valid name, email, and password (min 8 characters)."));
        QVERIFY(noticeIsOn(page, noticeRed));
        QCOMPARE(secret->text(), password); // nothing is emptied
        return;
    }
    QCOMPARE(posts.size(), 1);
    QVERIFY(posts.front().json().value() ==
            Json({{"name", name.trimmed().toStdString()}, {"email", email.trimmed().toStdString()},
                {"password", password.toStdString()}}));
    // The server's answer is an empty object, so this is the default text.
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), QString("Admin account created."));
    QVERIFY(noticeIsOn(page, noticeGreen));
    // The form is emptied after a success only. The key is passed as the message so that a failure
    // names the field.
    for (const char *key : {"sa_admin_name_input", "sa_admin_email_input", "sa_admin_password_input"})
        QVERIFY2(saKey<QLineEdit>(page, key)->text().isEmpty(), key);
    // The first load and the reload that brings the new account into the roster.
    QCOMPARE(overviewReads(), 2);
}

void TestSuperAdminCommandView::aRefusedAppointmentKeepsTheForm()
{
    // The delay leaves time to see the button while the request runs.
    m_fx.server->on("POST", "/api/superadmin/admins")
        .reply(422, Json{{"message", "The email has already been taken."}})
        .delay(300);
    SuperAdminCommandView *page = open();
    QTest::keyClicks(saKey<QLineEdit>(page, "sa_admin_name_input"), "Nadia Farouk");
    QTest::keyClicks(saKey<QLineEdit>(page, "sa_admin_email_input"), "nadia@academy.test");
    QTest::keyClicks(saKey<QLineEdit>(page, "sa_admin_password_input"), "secret-pass");
    auto *appoint = saKey<QAbstractButton>(page, "sa_appoint_admin_btn");
    QTest::mouseClick(appoint, Qt::LeftButton);
    // Checked straight after the click, without waiting: the state and the button must change
    // before the answer comes, or a second click could send the form twice.
    QVERIFY(page->state().creating.isRunning());
    QVERIFY(!appoint->isEnabled());
    QCOMPARE(appoint->text(), QString("Creating..."));
    QTRY_VERIFY(!page->state().creating.isRunning());
    // The server's own message is shown here, so the user learns which field to correct.
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), QString("The email has already been taken."));
    QVERIFY(noticeIsOn(page, noticeRed));
    QVERIFY(appoint->isEnabled());
    QCOMPARE(appoint->text(), QString("Appoint Admin"));
    // All three fields keep their text, password included, so the form can be corrected and sent
    // again.
    QCOMPARE(saKey<QLineEdit>(page, "sa_admin_name_input")->text(), QString("Nadia Farouk"));
    QCOMPARE(saKey<QLineEdit>(page, "sa_admin_email_input")->text(), QString("nadia@academy.test"));
    QCOMPARE(saKey<QLineEdit>(page, "sa_admin_password_input")->text(), QString("secret-pass"));
    QCOMPARE(overviewReads(), 1);
}

// The object names of the buttons end in the account's id, which must match the id in the path.
// Suspending and unsuspending share one route, since the server toggles the state.
void TestSuperAdminCommandView::rosterActionsShowTheirMessageAndReload_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message"); // the server's (empty: none)
    QTest::addColumn<QString>("notice");
    // Account 12 has no name: the messages use the name the row shows.
    QTest::newRow("suspend, message") << "en" << "sa_suspend_admin_11" << QByteArray("POST")
                                      << "/api/superadmin/admins/11/toggle-suspend" << "Administrator suspended."
                                      << "Administrator suspended.";
    QTest::newRow("suspend, no message") << "en" << "sa_suspend_admin_11" << QByteArray("POST")
                                         << "/api/superadmin/admins/11/toggle-suspend" << ""
                                         << "Status updated for Nadia Farouk.";
    QTest::newRow("unsuspend, no name") << "en" << "sa_suspend_admin_12" << QByteArray("POST")
                                        << "/api/superadmin/admins/12/toggle-suspend" << ""
                                        << "Status updated for Admin.";
    // The doubled word is right: the first "Admin" belongs to the message, the second is the
    // fallback name.
    QTest::newRow("demote, no name") << "en" << "sa_demote_admin_12" << QByteArray("DELETE")
                                     << "/api/superadmin/admins/12" << "" << "Admin Admin demoted.";
    // In Arabic the message uses the translated fallback name.
    QTest::newRow("unsuspend, no name, Arabic") << "ar" << "sa_suspend_admin_12" << QByteArray("POST")
                                                << "/api/superadmin/admins/12/toggle-suspend" << ""
                                                << "تم تحديث حالة الحساب لـ مدير.";
    QTest::newRow("demote, no name, Arabic") << "ar" << "sa_demote_admin_12" << QByteArray("DELETE")
                                             << "/api/superadmin/admins/12" << "" << "تم تخفيض صلاحيات المدير مدير.";
}

void TestSuperAdminCommandView::rosterActionsShowTheirMessageAndReload()
{
    QFETCH(QString, language);
    QFETCH(QString, button);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, notice);
    // Set before the page is built, so it comes up in that language; cleanup() goes back to
    // English.
    AppLocalizations::setCurrentLanguage(language);
    Json answer = Json::object();
    if (!message.isEmpty())
        answer["message"] = message.toStdString();
    m_fx.server->on(method, path).reply(200, answer);
    SuperAdminCommandView *page = open();
    QAbstractButton *pressed = nullptr;
    // The assignment inside the check is intended: the lookup is repeated until the row is built,
    // and the pointer then holds its button.
    QTRY_VERIFY((pressed = saKey<QAbstractButton>(page, button)));
    QTest::mouseClick(pressed, Qt::LeftButton);
    QTRY_COMPARE(int(m_fx.server->requestsTo(method, path).size()), 1);
    // The notice appears after the answer has been handled, which is later than the request's
    // arrival, so it is waited for.
    QTRY_COMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), notice);
    QVERIFY(noticeIsOn(page, noticeGreen));
    QTRY_COMPARE(overviewReads(), 2);
}

void TestSuperAdminCommandView::aRowWaitsForItsOwnRequest()
{
    // Account 11's answer is held back so that its row is still waiting while row 12 is used.
    m_fx.server->on("POST", "/api/superadmin/admins/11/toggle-suspend")
        .reply(200, Json{{"message", "Administrator suspended."}})
        .delay(400);
    // The demotion fails, so it causes no reload, and the read count at the end belongs to the
    // suspension alone.
    m_fx.server->on("DELETE", "/api/superadmin/admins/12").reply(500, Json::object());
    SuperAdminCommandView *page = open();
    // A row's button once it is built: enabled or not.
    const auto enabled = [page](const char *key) -> std::optional<bool> {
        // Looked up again on each call, since a rebuilt row has new buttons and a kept pointer
        // could dangle. No value means the button does not exist yet, which is not the same as
        // disabled.
        QWidget *button = saKey(page, QString::fromLatin1(key));
        return button ? std::optional<bool>(button->isEnabled()) : std::nullopt;
    };
    QTRY_COMPARE(enabled("sa_suspend_admin_11"), std::optional<bool>(true));
    QTest::mouseClick(saKey<QAbstractButton>(page, "sa_suspend_admin_11"), Qt::LeftButton);
    // The state is busy as soon as the click returns; the buttons may follow a moment later and
    // are waited for.
    QVERIFY(page->state().isAdminBusy(11));
    QTRY_COMPARE(enabled("sa_suspend_admin_11"), std::optional<bool>(false));
    // The whole row waits, not just the pressed button: demoting 11 is blocked while its
    // suspension runs.
    QTRY_COMPARE(enabled("sa_demote_admin_11"), std::optional<bool>(false));
    // A second press on the waiting row sends nothing; the other row stays usable.
    QTest::mouseClick(saKey<QAbstractButton>(page, "sa_suspend_admin_11"), Qt::LeftButton);
    QTRY_COMPARE(enabled("sa_demote_admin_12"), std::optional<bool>(true));
    QTest::mouseClick(saKey<QAbstractButton>(page, "sa_demote_admin_12"), Qt::LeftButton);
    QTRY_COMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), QString("Failed to demote admin (HTTP 500)"));
    QVERIFY(noticeIsOn(page, noticeRed));
    QTRY_VERIFY(!page->state().isAdminBusy(11));
    QVERIFY(testsupport::waitForRequestsToEnd());
    // Two clicks, one request: the second one fell on the disabled button.
    QCOMPARE(m_fx.server->requestsTo("POST", "/api/superadmin/admins/11/toggle-suspend").size(), 1);
    QCOMPARE(overviewReads(), 2); // the suspension's reload only
    QTRY_VERIFY(!page->state().isLoading());
    // The row can be used again after its request and the reload have ended.
    QTRY_COMPARE(enabled("sa_suspend_admin_11"), std::optional<bool>(true));
}

void TestSuperAdminCommandView::aFailedFirstLoadShowsTheBannerOverTheEmptyConsole()
{
    // The message in the body must not appear: the banner names the status instead.
    m_fx.server->on("GET", overviewPath).reply(500, Json{{"message", "not read"}});
    SuperAdminCommandView *page = open();
    // A failed load does not replace the console. The banner comes on top, and the cards below
    // show their empty values: no lockdown, zero figures and the empty roster's text.
    QVERIFY(saKey(page, "sa_overview_banner")->isVisible());
    QCOMPARE(saText(page, "sa_overview_banner_text"),
        QString("Live security overview unavailable: Failed to load SuperAdmin overview (HTTP 500)"));
    QVERIFY(saKey(page, "sa_emergency_lockdown_card")->isVisible());
    QCOMPARE(saText(page, "sa_lockdown_heading"), QString("NORMAL OPERATIONS — ADMINS & STAFF ACTIVE"));
    QCOMPARE(saKey<SuperAdminKpiCard>(page, "sa_kpi_platform_admins")->content().value, QString("0"));
    QCOMPARE(saKey<SuperAdminKpiCard>(page, "sa_kpi_platform_users")->content().value, QString("0"));
    QVERIFY(saKey(page, "sa_roster_empty")->isVisible());
    QCOMPARE(saText(page, "sa_roster_empty"), QString("No Admin accounts provisioned yet."));

    // The refresh button clears the banner when the next load starts and it stays away on success.
    m_fx.server->on("GET", overviewPath).reply(200, saOverview(true, twoAdmins())).delay(200);
    // The answer prepared above is delayed so that the checks after the click see the page while
    // it loads.
    auto *refresh = saKey<QAbstractButton>(page, "sa_refresh_btn");
    QCOMPARE(refresh->toolTip(), QString("Refresh Security Telemetry"));
    QTest::mouseClick(refresh, Qt::LeftButton);
    // Checked without waiting: the banner goes when the load starts, not when it succeeds.
    QVERIFY(!saKey(page, "sa_overview_banner")->isVisible());
    // The refresh button stays usable during a load.
    QVERIFY(refresh->isEnabled());
    QTRY_VERIFY(!page->state().isLoading());
    QVERIFY(!saKey(page, "sa_overview_banner")->isVisible());
    // The second answer reports a lockdown, which differs from the empty console, so the heading
    // and the figure below prove that the new data arrived.
    QCOMPARE(saText(page, "sa_lockdown_heading"), QString("EMERGENCY LOCKDOWN ACTIVE — ALL STAFF SEVERED"));
    QCOMPARE(saKey<SuperAdminKpiCard>(page, "sa_kpi_lockdown_state")->content().value, QString("LOCKED"));
}

ORVANA_TEST(TestSuperAdminCommandView)
#include "tst_super_admin_command_view.moc"
