// The navigation gate with the real session holder over the fake academy server: the first frame,
// the landing of every role after a sign-in, a restore and a sign-out, the refusal of protected
// destinations, the sign-in dialog, sign-out and the workspace-mode switch.

#include "core/constants/app_colors.h"
#include "core/navigation/app_destination.h"
#include "gate_fixture.h"
#include "presentation/views/auth/login_view.h"
#include "presentation/widgets/adaptive_scaffold.h"
#include "presentation/widgets/modal_dialog.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>

using namespace gatetest;

namespace {

// Builds the colour text that the tests look for inside a notice's style. QColor::fromRgb ignores
// the alpha bits, so 0xFF2A4B, whose alpha is zero, still becomes an opaque colour.
QString css(QRgb rgb)
{
    return AppColors::css(QColor::fromRgb(rgb));
}

// Refusal texts by the role a destination demands.
struct RefusalText {
    const char *en;
    const char *ar;
    // Plain RRGGBB with no alpha part; css() turns it into the text that the style check searches
    // for.
    QRgb background;
};
const RefusalText restricted{
    "Access Denied: Restricted system area.", "تم رفض الوصول: هذه المنطقة مخصصة لإدارة النظام فقط.", 0xFF2A4B};
const RefusalText adminOnly{"Access Denied: Universal Admin Center is reserved for Platform Executives.",
    "تم رفض الوصول: مركز القيادة الإدارية مخصص لمدراء المنصة فقط.", 0xFF2A4B};
const RefusalText auditorOnly{"Access Denied: Auditor QA workspace is reserved for Auditors and Administrators.",
    "تم رفض الوصول: مساحة عمل مدقق الجودة مخصصة للمدققين والمديرين فقط.", 0xFF2A4B};
const RefusalText accountantOnly{
    "Access Denied: Accounting & Tax workspace is reserved for Accountants and Administrators.",
    "تم رفض الوصول: مساحة عمل المحاسبة والضرائب مخصصة للمحاسبين والمديرين فقط.", 0xFF2A4B};
const RefusalText studioOnly{"Access Denied: Creator Studio is reserved for Instructors and Administrators.",
    "تم رفض الوصول: استوديو المحتوى مخصص للمدربين والإداريين فقط.", 0x00D2FF};

// What a role may open, by group of protected destinations.
struct Rights {
    // The flags do not imply one another. An administrator who may also open the auditor pages
    // needs both flags set in the data row.
    bool superAdmin = false;
    bool admin = false;
    bool auditor = false;
    bool accountant = false;
    bool studio = false;
};

// The refusal a role gets for an index, or none when it opens.
const RefusalText *refusalOf(const Rights &rights, int index)
{
    // Only superAdmin counts here, so a plain administrator is refused at 24 although the admin
    // flag opens the other administration indices. A null result means that the destination opens.
    if (index == 24)
        return rights.superAdmin ? nullptr : &restricted;
    if (QList<int>{11, 12, 16, 17, 18, 19, 20, 22, 25, 26}.contains(index))
        return rights.admin ? nullptr : &adminOnly;
    if (QList<int>{27, 28, 33}.contains(index))
        return rights.auditor ? nullptr : &auditorOnly;
    if (QList<int>{29, 30, 31, 32, 34}.contains(index))
        return rights.accountant ? nullptr : &accountantOnly;
    if (QList<int>{10, 13, 14, 15, 35}.contains(index))
        return rights.studio ? nullptr : &studioOnly;
    // What remains up to 35 is 0 to 9, 21 and 23, which open for any signed-in user, suspended or
    // not.
    return nullptr;
}

} // namespace

// addColumn and QFETCH carry values by meta type, so both types must be declared to Qt before the
// data functions use them. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Rights)
Q_DECLARE_METATYPE(Json)

class TestRootNavigationGate : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row, not just around every test function,
    // so no row inherits the session, the requests or the visited slots of the one before.
    void init() { m.start(); }
    void cleanup() { m.stop(); }

    void firstFrameIsHomeInGuestMode();
    void restoredSessionLandsOneFrameLater_data();
    void restoredSessionLandsOneFrameLater();
    void signInLandsOnTheRolesDestination_data();
    void signInLandsOnTheRolesDestination();
    void aRebuildWithTheSameUserChangesNothing();
    void suspendedStaffLandWhereNoPageIsBuilt_data();
    void suspendedStaffLandWhereNoPageIsBuilt();

    void guestAsksForASignedInDestination();
    void protectedDestinationsAreRefused_data();
    void protectedDestinationsAreRefused();

    void signInDialogLandsAndReloads();
    void signInDialogClosesAsGuestAndOnAClickOutside();
    void signOutEndsOnHomeWithOnlyTheHomePage_data();
    void signOutEndsOnHomeWithOnlyTheHomePage();
    void aVanishedUserLosesOnlyThePagesThatNeedAUser();

    void staffSwitchStaysLocal_data();
    void staffSwitchStaysLocal();
    void staffSwitchRefusedSilently();
    void overrideIsClearedWhenTheUserChanges();
    void serverSwitchLandsWithItsNotice_data();
    void serverSwitchLandsWithItsNotice();
    void failedServerSwitchShowsTheServersMessage();
    void lateSwitchAnswerAfterSignOutSaysNothing();

private:
    GateFixture m;
};

// ----- First frame and landing -----------------------------------------------------------------

void TestRootNavigationGate::firstFrameIsHomeInGuestMode()
{
    // The session has to be stored before the gate opens, because opening is what starts the
    // restore. An auditor is used since the landing, 27, differs from the starting index 0.
    m.storeSession(userRecord("auditor"));
    RootNavigationGate &gate = m.open();
    // The first build: home, guest, only the home page; the holder exists and restores.
    QCOMPARE(gate.state().selectedIndex, 0);
    QCOMPARE(gate.workspaceMode(), QString("guest"));
    QCOMPARE(ApiService::activeWorkspaceMode(), std::optional<QString>("guest"));
    QCOMPARE(gate.state().visitedSlots, std::set<int>{0});
    QCOMPARE(gate.shownSlot(), 0);
    QVERIFY(m.probe(0));
    QCOMPARE(m.probe(0)->kind, PageKind::home);
    // Slot 0 is the home page checked above; a page in a later slot would mean that the gate
    // builds pages before they are visited.
    for (int slot = 1; slot < RootNavigationGate::slotCount; ++slot)
        QVERIFY(!gate.slotPage(slot));
    QCOMPARE(m.holdersMade, 1);

    // The first course-list request went out before the restore put the token in place.
    QVERIFY(m.fx.server->waitForRequests(1));
    QTRY_VERIFY(m.courseRequests() >= 1);
    // The first request is examined rather than the last, because the claim is about what was sent
    // before the token was known.
    const auto first = m.fx.server->requestsTo("GET", "/api/courses").first();
    QVERIFY(first.header("Authorization").isEmpty());
    // The restored auditor lands on the review queue.
    QTRY_COMPARE(gate.state().selectedIndex, 27);
    // The restore itself does not reload the list.
    QTest::qWait(50);
    QCOMPARE(m.courseRequests(), 1);
}

// Index and slot are separate numbers: 10 and 11 use the slot of the same number, while 24 is
// shown in slot 12, 27 in slot 14 and 29 in slot 15. The sign-in test runs on the same rows.
void TestRootNavigationGate::restoredSessionLandsOneFrameLater_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("landing");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("mode");
    QTest::newRow("student") << "student" << 0 << 0 << "student";
    QTest::newRow("instructor") << "instructor" << 10 << 10 << "instructor";
    QTest::newRow("admin") << "admin" << 11 << 11 << "admin";
    QTest::newRow("superadmin") << "superadmin" << 24 << 12 << "superadmin";
    QTest::newRow("auditor") << "auditor" << 27 << 14 << "auditor";
    QTest::newRow("accountant") << "accountant" << 29 << 15 << "accountant";
}

// Watches the holder's signal to catch the moment between the user's arrival and the landing, then
// waits for the landing and checks that index, slot, page and the mode used for requests agree.
void TestRootNavigationGate::restoredSessionLandsOneFrameLater()
{
    QFETCH(QString, role);
    QFETCH(int, landing);
    QFETCH(int, slot);
    QFETCH(QString, mode);
    m.storeSession(userRecord(role));
    RootNavigationGate &gate = m.open();

    // When the user arrives the gate has rebuilt (the mode follows at once) but not moved yet.
    std::optional<int> indexWhenUserArrived;
    // Declared after the variable that the lambda writes to, so it is destroyed first. This cuts
    // the connection before the captured locals go, also when a failed check returns early.
    QObject context;
    connect(m.holder.get(), &AuthViewModel::changed, &context, [&] {
        // Only the first notification with a user is recorded. A later one could come after the
        // landing and would replace the 0 that the test wants to see.
        if (m.holder->currentUser() && !indexWhenUserArrived) {
            indexWhenUserArrived = gate.state().selectedIndex;
            // A failed QCOMPARE here returns from the lambda alone; the test is marked as failed
            // but the function around it runs on.
            QCOMPARE(gate.workspaceMode(), mode);
        }
    });
    QTRY_VERIFY(indexWhenUserArrived.has_value());
    // The student's landing is 0 as well, so the delay becomes visible in the other rows, for
    // example 0 first and 24 afterwards for the superadmin.
    QCOMPARE(*indexWhenUserArrived, 0);
    QTRY_COMPARE(gate.state().selectedIndex, landing);
    QVERIFY(gate.state().visitedSlots.count(slot));
    QCOMPARE(gate.shownSlot(), slot);
    QVERIFY(m.probe(slot));
    QCOMPARE(ApiService::activeWorkspaceMode(), std::optional<QString>(mode));
}

void TestRootNavigationGate::signInLandsOnTheRolesDestination_data()
{
    restoredSessionLandsOneFrameLater_data();
}

// The same landing as after a restore, but starting from a settled guest gate, and with a look at
// what the scaffold is given.
void TestRootNavigationGate::signInLandsOnTheRolesDestination()
{
    QFETCH(QString, role);
    QFETCH(int, landing);
    QFETCH(int, slot);
    QFETCH(QString, mode);
    RootNavigationGate &gate = m.open();
    // Lets the opening load finish first, so the sign-in does not overlap with it.
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    std::optional<int> indexWhenUserArrived;
    QObject context;
    connect(m.holder.get(), &AuthViewModel::changed, &context, [&] {
        if (m.holder->currentUser() && !indexWhenUserArrived)
            indexWhenUserArrived = gate.state().selectedIndex;
    });
    m.signIn(userRecord(role));
    // Checked without waiting: signIn() has to return with the user already announced, otherwise
    // the optional would still be empty and the comparison would fail.
    QCOMPARE(indexWhenUserArrived, std::optional<int>(0));
    QTRY_COMPARE(gate.state().selectedIndex, landing);
    QCOMPARE(gate.workspaceMode(), mode);
    QCOMPARE(gate.shownSlot(), slot);
    QVERIFY(m.probe(slot));
    // The scaffold must receive the same index, mode and user as the gate itself holds, or the
    // navigation would highlight another place than the one shown.
    QCOMPARE(gate.scaffoldInput().selectedIndex, landing);
    QCOMPARE(gate.scaffoldInput().workspaceMode, mode);
    QCOMPARE(gate.scaffoldInput().user, m.holder->currentUser());
}

void TestRootNavigationGate::aRebuildWithTheSameUserChangesNothing()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("student"), 0);
    // Indices that name nothing show the home slot.
    gate.scaffoldInput().onDestinationSelected(21);
    QCOMPARE(gate.state().selectedIndex, 21);
    QCOMPARE(gate.shownSlot(), 0);
    // Moves away from the student's landing, 0, so that a wrongly repeated landing would show as a
    // change from 1 back to 0.
    gate.scaffoldInput().onDestinationSelected(1);
    QCOMPARE(gate.state().selectedIndex, 1);
    // More notifications with the same user (a failed role switch, the loading flag) keep the place.
    emit m.holder->changed();
    gate.scaffoldInput().onSearchChanged("x");
    // A landing comes one frame late, so the test gives it time to happen before checking that it
    // did not.
    QTest::qWait(50);
    QCOMPARE(gate.state().selectedIndex, 1);
}

// For the auditor and the accountant the landing and the refused index are equal: the gate moves
// there by itself after the sign-in, yet refuses the same index when it is chosen.
void TestRootNavigationGate::suspendedStaffLandWhereNoPageIsBuilt_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("landing");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("notice");
    QTest::newRow("auditor") << "auditor" << 27 << 27 << auditorOnly.en;
    QTest::newRow("accountant") << "accountant" << 29 << 29 << accountantOnly.en;
    // A suspended administrator is no administrator: student mode, refused at the console.
    QTest::newRow("admin") << "admin" << 0 << 11 << adminOnly.en;
}

void TestRootNavigationGate::suspendedStaffLandWhereNoPageIsBuilt()
{
    QFETCH(QString, role);
    QFETCH(int, landing);
    QFETCH(int, refused);
    QFETCH(QString, notice);
    RootNavigationGate &gate = m.open();
    m.signIn(userRecord(role, /*suspended=*/true));
    // The admin row expects 0, which is also the starting index. Without this pause the check
    // below could pass before a late landing had moved the gate.
    QTest::qWait(50);
    QTRY_COMPARE(gate.state().selectedIndex, landing);
    // Suspended auditors and accountants keep their own mode, while a suspended administrator
    // falls back to the student's.
    QCOMPARE(gate.workspaceMode(), role == "admin" ? QString("student") : role);
    // The admin row stays on home, which has a page, so the empty content area is expected only
    // for the other two rows.
    if (landing != 0) {
        QVERIFY(!gate.slotPage(gate.shownSlot())); // the content area stays empty
    }
    gate.scaffoldInput().onDestinationSelected(refused);
    QCOMPARE(m.noticeText(), notice);
}

// ----- Refusals ---------------------------------------------------------------------------------

void TestRootNavigationGate::guestAsksForASignedInDestination()
{
    RootNavigationGate &gate = m.open();
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    // Index 2 is open to guests and serves as the place to stay. Being different from 0, it tells
    // "not moved" apart from "sent back to home".
    gate.scaffoldInput().onDestinationSelected(2);
    QCOMPARE(gate.state().selectedIndex, 2);
    // The list mixes places for any signed-in user, role-restricted ones such as 11, 24 and 27,
    // and 21 and 36. A guest gets the dialog for all of them and no refusal notice, so being
    // signed in is asked for before the role.
    for (int index : {5, 6, 7, 8, 9, 10, 11, 21, 23, 24, 27, 29, 35, 36}) {
        gate.scaffoldInput().onDestinationSelected(index);
        QVERIFY2(gate.authDialog(), qPrintable(QString::number(index)));
        QCOMPARE(gate.state().selectedIndex, 2);
        QVERIFY(m.noticeText().isEmpty());
        gate.authDialog()->reject();
        // The dialog must be gone before the next index is tried, otherwise the old one would
        // satisfy that index's check.
        QTRY_VERIFY(!gate.authDialog());
    }
    for (int index : {0, 1, 3, 4}) {
        gate.scaffoldInput().onDestinationSelected(index);
        QCOMPARE(gate.state().selectedIndex, index);
    }
}

void TestRootNavigationGate::protectedDestinationsAreRefused_data()
{
    QTest::addColumn<Json>("user");
    QTest::addColumn<int>("landing");
    QTest::addColumn<Rights>("rights");
    QTest::addColumn<QString>("language");
    // The auditor and the accountant have the studio but not each other's workspace. The suspended
    // auditor still lands on 27 with no rights at all. Eight users in two languages give sixteen
    // rows.
    const struct {
        const char *name;
        Json user;
        int landing;
        Rights rights;
    } roles[] = {
        {"student", userRecord("student"), 0, {}},
        {"instructor", userRecord("instructor"), 10, {.studio = true}},
        {"auditor", userRecord("auditor"), 27, {.auditor = true, .studio = true}},
        {"accountant", userRecord("accountant"), 29, {.accountant = true, .studio = true}},
        {"admin", userRecord("admin"), 11, {.admin = true, .auditor = true, .accountant = true, .studio = true}},
        {"superadmin", userRecord("superadmin"), 24, {true, true, true, true, true}},
        {"suspended admin", userRecord("admin", true), 0, {}},
        {"suspended auditor", userRecord("auditor", true), 27, {}},
    };
    for (const auto &role : roles) {
        for (const char *language : {"en", "ar"})
            QTest::addRow("%s %s", role.name, language) << role.user << role.landing << role.rights << language;
    }
}

// Walks one signed-in user through every index and compares the gate with refusalOf(), which
// states the expected rights independently of the gate's own code.
void TestRootNavigationGate::protectedDestinationsAreRefused()
{
    QFETCH(Json, user);
    QFETCH(int, landing);
    QFETCH(Rights, rights);
    QFETCH(QString, language);
    RootNavigationGate &gate = m.open();
    m.signInAndLand(user, landing);
    AppLocalizations::setCurrentLanguage(language);
    // The place is not reset between indices, so a refusal must keep the last one that opened. A
    // student reaches 9, stays there from 10 to 20, opens 21, is refused at 22, opens 23 and
    // remains there to the end.
    for (int index = 0; index <= 35; ++index) {
        // Clears the notice of the previous index, so that the text found below, or its absence,
        // belongs to this one.
        m.dismissNotice();
        const int before = gate.state().selectedIndex;
        // A copy taken before the selection, since a refused destination must not be marked as
        // visited either.
        const std::set<int> visitedBefore = gate.state().visitedSlots;
        gate.scaffoldInput().onDestinationSelected(index);
        const QString where = QString::number(index);
        if (const RefusalText *refusal = refusalOf(rights, index)) {
            QVERIFY2(gate.state().selectedIndex == before, qPrintable(where));
            QVERIFY2(gate.state().visitedSlots == visitedBefore, qPrintable(where));
            const QString expected = QString::fromUtf8(language == "ar" ? refusal->ar : refusal->en);
            QCOMPARE(m.noticeText(), expected);
            QVERIFY2(m.noticeStyle().contains("background: " + css(refusal->background)), qPrintable(where));
        } else {
            QVERIFY2(gate.state().selectedIndex == index, qPrintable(where));
            QVERIFY2(m.noticeText().isEmpty(), qPrintable(where));
            QVERIFY2(!gate.authDialog(), qPrintable(where));
        }
    }
}

// ----- Sign-in dialog and sign-out -------------------------------------------------------------

void TestRootNavigationGate::signInDialogLandsAndReloads()
{
    RootNavigationGate &gate = m.open();
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    gate.scaffoldInput().onSignInClick();
    // The dialog is expected as soon as the click handler returns; becoming visible may take a
    // turn of the event loop, hence the separate wait.
    ModalDialog *dialog = gate.authDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    auto *view = qobject_cast<LoginView *>(dialog->content());
    QVERIFY(view);
    QCOMPARE(view->currentTab(), int(LoginView::SignInTab));
    QVERIFY(dialog->contentGeometry().width() <= 480);
    // Asking again raises the same dialog.
    gate.scaffoldInput().onSignInClick();
    QCOMPARE(gate.authDialog(), dialog);

    const Json record = userRecord("instructor");
    // Both answers have to be in place before the button is pressed: the sign-in posts to the
    // first address, and the user record comes from the second.
    m.fx.server->on("POST", "/api/login").reply(200, AcademyScenario::sessionAnswer("instructor"));
    m.fx.server->on("GET", "/api/user").reply(200, Json{{"user", record}});
    view->findChild<QLineEdit *>("login_email_field")->setText("sam@academy.test");
    view->findChild<QLineEdit *>("login_password_field")->setText("long-enough");
    QTest::mouseClick(view->findChild<QAbstractButton *>("login_submit_btn"), Qt::LeftButton);
    QTRY_VERIFY(!gate.authDialog());
    QCOMPARE(gate.state().selectedIndex, 10); // landed at once, not only one frame later
    // One request from the opening load and one from the sign-in.
    QTRY_COMPARE(m.courseRequests(), 2);
    QTRY_COMPARE(gate.state().refreshCounter, 2);
    // The reload went out with the new session.
    QCOMPARE(m.fx.server->requestsTo("GET", "/api/courses").last().header("X-Active-Workspace-Mode"),
        QByteArray("instructor"));
    QCOMPARE(m.fx.server->requestsTo("GET", "/api/student/enrolled").last().header("Authorization"),
        QByteArray("Bearer tok-instructor"));
}

void TestRootNavigationGate::signInDialogClosesAsGuestAndOnAClickOutside()
{
    RootNavigationGate &gate = m.open();
    gate.scaffoldInput().onSignInClick();
    // QPointer turns null when the dialog is destroyed, so the waits below prove that it was
    // deleted and not merely hidden.
    QPointer<ModalDialog> dialog = gate.authDialog();
    QTRY_VERIFY(dialog->isVisible());
    QTest::mouseClick(dialog->content()->findChild<QAbstractButton *>("login_guest_btn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QCOMPARE(gate.state().selectedIndex, 0);

    gate.scaffoldInput().onSignInClick();
    dialog = gate.authDialog();
    QTRY_VERIFY(dialog->isVisible());
    const QRect card = dialog->contentGeometry();
    // Halfway between the dialog's left edge and the card, so certainly beside the card: with the
    // card starting at x 300, the click falls at x 150.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(card.left() / 2, card.top() + 10));
    QTRY_VERIFY(!dialog);
    QVERIFY(!m.holder->currentUser());
}

void TestRootNavigationGate::signOutEndsOnHomeWithOnlyTheHomePage_data()
{
    QTest::addColumn<bool>("fromAccountPage");
    QTest::newRow("scaffold") << false;
    QTest::newRow("account page") << true;
}

// Builds up as much state as possible, a mode override and many visited slots, and then expects a
// sign-out from either place to clear it.
void TestRootNavigationGate::signOutEndsOnHomeWithOnlyTheHomePage()
{
    QFETCH(bool, fromAccountPage);
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("superadmin"), 24);
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    gate.scaffoldInput().onSwitchRole("auditor");
    for (int index : {1, 5, 6, 8, 9, 10, 11, 27, 29})
        gate.scaffoldInput().onDestinationSelected(index);
    // Makes sure that there is an override to lose, since its absence is checked after the
    // sign-out.
    QVERIFY(gate.state().workspaceModeOverride);
    const int requestsBefore = m.courseRequests();

    if (fromAccountPage)
        m.probe(9)->last().signOut();
    else
        gate.scaffoldInput().onSignOut();
    // The holder drops the user at once: the gate is a guest's while the server is told.
    QVERIFY(!m.holder->currentUser());
    QCOMPARE(gate.workspaceMode(), QString("guest"));
    QTRY_COMPARE(gate.state().visitedSlots, std::set<int>{0});
    QCOMPARE(gate.state().selectedIndex, 0);
    QVERIFY(!gate.state().workspaceModeOverride);
    QTRY_VERIFY(m.courseRequests() > requestsBefore);
    // The pages may go a moment later than the state, so the first is waited for and the others
    // are then checked at once.
    QTRY_VERIFY(!gate.slotPage(1));
    for (int slot = 1; slot < RootNavigationGate::slotCount; ++slot) {
        QVERIFY2(!gate.slotPage(slot), qPrintable(QString::number(slot)));
        // After a sign-out the slots are unvisited and therefore quite empty, unlike those of a
        // user who vanished, where the wallet and account slots show a card.
        QVERIFY(!gate.slotSignInCard(slot));
    }
    QVERIFY(m.probe(0));
    QCOMPARE(m.fx.server->requestsTo("POST", "/api/logout").size(), 1);
}

void TestRootNavigationGate::aVanishedUserLosesOnlyThePagesThatNeedAUser()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("student"), 0);
    // Ends on 3, so that the return to the guest's landing is a visible move.
    for (int index : {1, 2, 5, 6, 8, 9, 3})
        gate.scaffoldInput().onDestinationSelected(index);
    // Kept to prove that the same widget survives. If the page were deleted and built anew, this
    // pointer would be null and the comparison below would fail.
    QPointer<QWidget> catalogue = gate.slotPage(1);
    // The session ends without the gate's sign-out (as a rejected restore would).
    await(m.holder->logout());
    QTRY_COMPARE(gate.state().selectedIndex, 0); // the guest's landing
    // In contrast to the gate's own sign-out, which leaves only 0, the visited slots stay. Slots 5
    // and 6 are still listed although their pages are gone.
    QCOMPARE(gate.state().visitedSlots, (std::set<int>{0, 1, 2, 3, 5, 6, 8, 9}));
    QCOMPARE(gate.slotPage(1), catalogue.data()); // kept
    QVERIFY(gate.slotPage(2));
    QVERIFY(!gate.slotPage(5));
    QVERIFY(!gate.slotPage(6));
    // The wallet and account slots show the sign-in card.
    QVERIFY(!gate.slotPage(8));
    QWidget *card = gate.slotSignInCard(8);
    QVERIFY(card);
    QCOMPARE(card->findChild<QLabel *>("guest_locked_title")->text(),
        QString("Student Digital Wallet & MLM Referral Engine"));
    QCOMPARE(card->findChild<QLabel *>("guest_locked_desc")->text(), AppLocalizations::text(u"locked_desc"));
    QVERIFY(gate.slotSignInCard(9));
    // The card fetched earlier is read again after the change, so it has to replace its texts in
    // place.
    AppLocalizations::setCurrentLanguage("ar");
    QCoreApplication::processEvents();
    QCOMPARE(
        card->findChild<QLabel *>("guest_locked_title")->text(), QString("محفظة الطالب الرقمية ونظام الإحالة MLM"));
    QCOMPARE(gate.slotSignInCard(9)->findChild<QLabel *>("guest_locked_title")->text(), QString("الحساب والأمان"));
    QCOMPARE(
        card->findChild<QAbstractButton *>("guest_locked_sign_in_btn")->text(), AppLocalizations::text(u"locked_btn"));
    QTest::mouseClick(card->findChild<QAbstractButton *>("guest_locked_sign_in_btn"), Qt::LeftButton);
    QVERIFY(gate.authDialog());
}

// ----- Workspace mode ---------------------------------------------------------------------------

void TestRootNavigationGate::staffSwitchStaysLocal_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("landing");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("noticeKey");
    // The colour literals carry a u suffix because QRgb is unsigned and Qt Test demands the exact
    // column type; 0xD41838 alone would be an int.
    QTest::addColumn<QRgb>("background");
    QTest::newRow("superadmin") << "superadmin" << 24 << "superadmin"
                                << "switched_to_superadmin_toast" << 0xD41838u;
    QTest::newRow("admin") << "admin" << 11 << "admin"
                           << "switched_to_admin_toast" << 0xD41838u;
    QTest::newRow("auditor") << "auditor" << 27 << "auditor"
                             << "switched_to_auditor_toast" << 0xFF8F00u;
    QTest::newRow("accountant") << "accountant" << 29 << "accountant"
                                << "switched_to_accountant_toast" << 0x10B981u;
    QTest::newRow("instructor") << "instructor" << 10 << "instructor"
                                << "switched_to_instructor_toast" << 0x00D2FFu;
    QTest::newRow("student") << "student" << 0 << "student"
                             << "switched_to_student_toast" << 0x10B981u;
    // Another text: the mode follows the roles again; worded as the student mode, on dark red.
    QTest::newRow("other") << "moderator" << 0 << "superadmin"
                           << "switched_to_student_toast" << 0xD41838u;
}

// Switching among these modes as a superadmin needs no server: override, landing, mode and notice
// are all expected as soon as the call returns, and only the course list is fetched again.
void TestRootNavigationGate::staffSwitchStaysLocal()
{
    QFETCH(QString, target);
    QFETCH(int, landing);
    QFETCH(QString, mode);
    QFETCH(QString, noticeKey);
    QFETCH(QRgb, background);
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("superadmin"), 24);
    // Leaves the landing first, since the superadmin row switches to the mode already in force and
    // must still move from 2 to 24.
    gate.scaffoldInput().onDestinationSelected(2);
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    const int requestsBefore = m.courseRequests();

    gate.scaffoldInput().onSwitchRole(target);
    QCOMPARE(gate.state().workspaceModeOverride, std::optional<QString>(target));
    QCOMPARE(gate.state().selectedIndex, landing);
    QCOMPARE(gate.workspaceMode(), mode);
    QCOMPARE(ApiService::activeWorkspaceMode(), std::optional<QString>(mode));
    QCOMPARE(m.noticeText(), AppLocalizations::text(noticeKey));
    QVERIFY(m.noticeStyle().contains("background: " + css(background)));
    QVERIFY(m.fx.server->requestsTo("POST", "/api/user/switch-role").isEmpty());
    // The reload carries the new mode; the override survives later builds.
    QTRY_COMPARE(m.courseRequests(), requestsBefore + 1);
    // The header carries the effective mode and not the requested text: the "moderator" row stores
    // that word as the override but sends "superadmin".
    QCOMPARE(m.fx.server->requestsTo("GET", "/api/courses").last().header("X-Active-Workspace-Mode"), mode.toUtf8());
    QTRY_COMPARE(gate.state().refreshCounter, 2);
    gate.scaffoldInput().onDestinationSelected(1);
    QCOMPARE(gate.workspaceMode(), mode);
    QCOMPARE(gate.state().workspaceModeOverride, std::optional<QString>(target));
}

void TestRootNavigationGate::staffSwitchRefusedSilently()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("admin"), 11);
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    const int requestsBefore = m.courseRequests();
    // A mode above the user's own rights is ignored: no move, no override, no notice and no
    // reload.
    gate.scaffoldInput().onSwitchRole("superadmin");
    QCOMPARE(gate.state().selectedIndex, 11);
    QVERIFY(!gate.state().workspaceModeOverride);
    QCOMPARE(gate.workspaceMode(), QString("admin"));
    QVERIFY(m.noticeText().isEmpty());
    // Gives an unwanted reload time to reach the server before the count is compared.
    QTest::qWait(50);
    QCOMPARE(m.courseRequests(), requestsBefore);

    // An auditor may not take the accountant's mode either; the instructor's it may.
    m.signIn(userRecord("auditor"));
    QTRY_COMPARE(gate.state().selectedIndex, 27);
    gate.scaffoldInput().onSwitchRole("accountant");
    QCOMPARE(gate.state().selectedIndex, 27);
    QVERIFY(m.noticeText().isEmpty());
    gate.scaffoldInput().onSwitchRole("instructor");
    // No wait is needed, because a permitted staff switch lands within the call.
    QCOMPARE(gate.state().selectedIndex, 10);
    QCOMPARE(gate.workspaceMode(), QString("instructor"));
}

void TestRootNavigationGate::overrideIsClearedWhenTheUserChanges()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("superadmin"), 24);
    // Landing on 29 confirms that the override works before the next sign-in has to discard it.
    gate.scaffoldInput().onSwitchRole("accountant");
    QCOMPARE(gate.state().selectedIndex, 29);
    // Another user (a sign-in over the session) lands by role alone, the override forgotten.
    m.signIn(userRecord("admin"));
    QTRY_COMPARE(gate.state().selectedIndex, 11);
    QVERIFY(!gate.state().workspaceModeOverride);
    QCOMPARE(gate.workspaceMode(), QString("admin"));
}

void TestRootNavigationGate::serverSwitchLandsWithItsNotice_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("landing");
    QTest::addColumn<QString>("noticeKey");
    QTest::addColumn<QRgb>("background");
    QTest::newRow("instructor to student") << "instructor"
                                           << "student" << 0 << "switched_to_student_toast" << 0x10B981u;
    QTest::newRow("student to instructor") << "student"
                                           << "instructor" << 10 << "switched_to_instructor_toast" << 0x00D2FFu;
}

// Between instructor and student the role itself changes on the server, so the gate waits for the
// answer and keeps no override afterwards.
void TestRootNavigationGate::serverSwitchLandsWithItsNotice()
{
    QFETCH(QString, from);
    QFETCH(QString, target);
    QFETCH(int, landing);
    QFETCH(QString, noticeKey);
    QFETCH(QRgb, background);
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord(from), from == "instructor" ? 10 : 0);
    // Neither 13 nor 1 is a landing of these rows, so staying put during the request can be told
    // apart from having landed.
    gate.scaffoldInput().onDestinationSelected(from == "instructor" ? 13 : 1);
    QTRY_COMPARE(gate.state().refreshCounter, 1);
    Json switched = userRecord(from);
    // The answer is the same record with another role, not another user.
    switched["role"] = target.toStdString();
    // The delay holds the answer back long enough for the check that the gate has not moved yet.
    m.fx.server->on("POST", "/api/user/switch-role").reply(200, Json{{"user", switched}}).delay(100);
    const int requestsBefore = m.courseRequests();

    gate.scaffoldInput().onSwitchRole(target);
    QCOMPARE(gate.state().selectedIndex, from == "instructor" ? 13 : 1); // waits for the server
    // Only the notice is waited for; the landing, the mode and the cleared override must be in
    // place by the time it appears.
    QTRY_COMPARE(m.noticeText(), AppLocalizations::text(noticeKey));
    QVERIFY(m.noticeStyle().contains("background: " + css(background)));
    QCOMPARE(gate.state().selectedIndex, landing);
    QCOMPARE(gate.workspaceMode(), target);
    QCOMPARE(ApiService::activeWorkspaceMode(), std::optional<QString>(target));
    QVERIFY(!gate.state().workspaceModeOverride);
    QTRY_COMPARE(m.courseRequests(), requestsBefore + 1);
    // The studio and the inbox need the instructor's rights.
    QCOMPARE(gate.slotPage(10) != nullptr, target == "instructor");
    // False in both rows: the page opened at 13 is dropped with the instructor's rights, and the
    // student never opened it.
    QCOMPARE(gate.slotPage(13) != nullptr, false);
}

void TestRootNavigationGate::failedServerSwitchShowsTheServersMessage()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("instructor"), 10);
    m.fx.server->on("POST", "/api/user/switch-role").reply(403, Json{{"message", "Role switching is paused."}});
    gate.scaffoldInput().onSwitchRole("student");
    QTRY_COMPARE(m.noticeText(), QString("Role switching is paused."));
    QVERIFY(m.noticeStyle().contains("background: " + css(0xD41838)));
    // A refused switch leaves the place and the mode as they were.
    QCOMPARE(gate.state().selectedIndex, 10);
    QCOMPARE(gate.workspaceMode(), QString("instructor"));

    // A student asking for the administrator's mode is refused by the session holder itself.
    m.signIn(userRecord("student"));
    QTRY_COMPARE(gate.state().selectedIndex, 0);
    m.dismissNotice();
    gate.scaffoldInput().onSwitchRole("admin");
    // The prepared 403 answer is still active, so getting this text instead of "Role switching is
    // paused." shows that the server's answer was not what produced it.
    QTRY_COMPARE(m.noticeText(), QString("Permission Denied: Instructors and students cannot switch to Admin."));
}

void TestRootNavigationGate::lateSwitchAnswerAfterSignOutSaysNothing()
{
    RootNavigationGate &gate = m.open();
    m.signInAndLand(userRecord("instructor"), 10);
    // Slow enough for the sign-out to overtake it, so the answer brings a user record to a session
    // that has ended.
    m.fx.server->on("POST", "/api/user/switch-role").reply(200, Json{{"user", userRecord("student")}}).delay(300);
    gate.scaffoldInput().onSwitchRole("student");
    QVERIFY(m.fx.server->waitForRequests(1));
    gate.scaffoldInput().onSignOut();
    QTRY_COMPARE(gate.state().visitedSlots, std::set<int>{0});
    // Longer than the 300 ms delay, so the late answer has had its chance to restore the user,
    // raise a notice or move the gate.
    QTest::qWait(500);
    QVERIFY(!m.holder->currentUser());
    QVERIFY(m.noticeText().isEmpty());
    QCOMPARE(gate.state().selectedIndex, 0);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
ORVANA_TEST(TestRootNavigationGate)
#include "tst_root_navigation_gate.moc"
