// The adaptive scaffold driven by its keys: the frame per width, the command bar's variants, search
// per mode, the search field's navigation rule, the shortcut in both frames, the drawer, the narrow
// search, the account menu per role, the wallet pill, the bottom bar, focus regions, and that equal
// input changes nothing while a frame swap keeps the page and the search text.

#include "core/localization/app_localizations.h"
#include "core/services/first_frame_gate.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "data/models/user_model.h"
#include "presentation/views/about/settings_preferences_dialog.h"
#include "presentation/widgets/account_menu.h"
#include "presentation/widgets/adaptive_scaffold.h"
#include "presentation/widgets/avatar_badge.h"
#include "presentation/widgets/bottom_nav_bar.h"
#include "presentation/widgets/command_bar.h"
#include "presentation/widgets/desktop_sidebar.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/global_search_field.h"
#include "presentation/widgets/mode_navigation_list.h"
#include "presentation/widgets/narrow_app_bar.h"
#include "presentation/widgets/navigation_drawer.h"
#include "presentation/widgets/search_controller.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/wallet_pill.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Looks the key up in the language set at the moment of the call. Rows built in the _data
// functions can therefore hold finished texts: they run while the language is English, which
// initTestCase() starts with and cleanup() restores.
QString text(const char *key)
{
    return AppLocalizations::text(QString::fromLatin1(key));
}

// An empty string gives a null user, which is how a guest is passed on. Any other string is parsed
// into a new record on each call, so two calls with the same JSON give equal content at different
// addresses; equalInputChangesNothing() relies on that.
std::shared_ptr<const UserModel> makeUser(const QString &json)
{
    if (json.isEmpty())
        return nullptr;
    return std::make_shared<const UserModel>(UserModel::fromJson(Json::parse(json.toStdString())));
}

// Left empty on purpose, so that makeUser() answers null and checks such as user.isEmpty() in
// walletPill() mean "signed out".
const QString guest;
// The balance of 12.5 is the one that gives a non-zero amount; the pill tests expect it with two
// decimals, as $12.50. The lower-case name lets commandBarVariants() see that the avatar letter is
// raised to A.
const QString student = R"({"id":1,"name":"ada","email":"ada@academy.test","role":"student","wallet_balance":12.5})";
const QString instructor = R"({"id":2,"name":"Ines","role":"instructor","wallet_balance":0})";
// This record and the administrators' ones carry no wallet_balance. The "admin as student" row of
// walletPill() expects $0.00 for such a user, so a missing balance must read as zero and not hide
// the pill.
const QString auditor = R"({"id":3,"name":"Otto","role":"auditor"})";
const QString accountant = R"({"id":4,"name":"Acca","role":"accountant"})";
const QString admin = R"({"id":5,"name":"Grace","role":"admin"})";
const QString superadmin = R"({"id":6,"name":"Root","role":"superadmin"})";
// A signed-in user with an empty name, for the avatar letter that stands in when there is no first
// letter to take.
const QString nameless = R"({"id":7,"name":"","role":"student"})";

// What the scaffold reported.
struct Calls {
    QList<int> destinations;
    QStringList switches;
    QStringList searches;
    int signIns = 0;
    int signOuts = 0;
    int toggles = 0;
    // The widgets handed over as context, kept to compare their addresses; they are not owned
    // here.
    QList<QWidget *> preferences;
};

} // namespace

// Each test calls show() to build a fresh scaffold around a small page, drives it by mouse and
// keys through object names, and then reads the scaffold's state and m_calls. Qt Test runs init()
// before and cleanup() after every data row, so no row sees the scaffold, search text or reports
// of another. A test that changes the input calls setInput() with a new input(), because the
// callbacks only record: a reported destination does not change the selected index by itself.
class TestAdaptiveScaffold : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void frameFollowsTheWidth_data();
    void frameFollowsTheWidth();
    void commandBarVariants_data();
    void commandBarVariants();
    void searchOnlyInGuestAndStudentModes_data();
    void searchOnlyInGuestAndStudentModes();
    void editsNavigateOnlyWithText_data();
    void editsNavigateOnlyWithText();
    void desktopClearKeepsTheDestination();
    void shortcutFocusesTheSearchOnScreen_data();
    void shortcutFocusesTheSearchOnScreen();
    void onlyTheCloseButtonClosesTheNarrowSearch();
    void drawerClosesBeforeItsCallback_data();
    void drawerClosesBeforeItsCallback();
    void drawerLanguageButtonKeepsItOpen();
    void drawerSwitchControls_data();
    void drawerSwitchControls();
    void accountMenuPerRole_data();
    void accountMenuPerRole();
    void accountMenuChoices_data();
    void accountMenuChoices();
    void preferencesOpenAboveTheCommandBar();
    void walletPill_data();
    void walletPill();
    void personaChips();
    void sectionTitle_data();
    void sectionTitle();
    void bottomBarPerMode_data();
    void bottomBarPerMode();
    void guestSidebarAndAvatarLetter();
    void equalInputChangesNothing();
    void frameSwapKeepsTheBodyAndTheSearch();
    void partsOfTheHiddenFrameComeWhenNeeded();
    void tabMovesRegionByRegion();
    void drawerKeepsTheFocus();
    void drawerDragsInFromTheStartEdge_data();
    void drawerDragsInFromTheStartEdge();
    void rightToLeftInArabic();

private:
    // A shown scaffold of `width` for the user (JSON, "" for a guest) in `mode` at `index`.
    AdaptiveScaffold *show(int width, const QString &user, const QString &mode, int index);
    ScaffoldInput input(const QString &user, const QString &mode, int index);
    // Finds a descendant by object name and type. The result is null when the widget has not been
    // made yet or is not a T, so a test that expects a part to be absent asks the scaffold's
    // accessors instead of dereferencing this. show() must have run first.
    template <typename T = QWidget>
    T *key(const QString &name) const
    {
        return m_scaffold->findChild<T *>(name);
    }
    void activate();
    // Opens the account menu and returns it.
    AccountMenu *openMenu();

    // Holds a pointer to m_search through its input. Members are destroyed in reverse order, so
    // m_search would go first; cleanup() resets the scaffold after each row so that it does not
    // outlive the controller.
    std::unique_ptr<AdaptiveScaffold> m_scaffold;
    QPointer<QLineEdit> m_pageField; // a control inside the page
    SearchController m_search;
    Calls m_calls;
    // Runs inside the callbacks, to look at the scaffold at that moment.
    std::function<void()> m_duringCallback;
};

// A failure here makes Qt Test skip the test functions, which is wanted: without the bundled fonts
// and the theme, the measured widths and layouts would not be those the tests are about.
void TestAdaptiveScaffold::initTestCase()
{
    QVERIFY2(AppFonts::ensureLoaded(), "bundled fonts missing: run scripts/install-deps and rebuild");
    AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
}

// Runs while no scaffold exists, since cleanup() has destroyed the last one, so clearing the
// shared search controller cannot reach an old field or be recorded as a search.
void TestAdaptiveScaffold::init()
{
    m_calls = {};
    m_duringCallback = nullptr;
    m_search.clear();
}

// Qt Test calls this after a failed row too, so a test that stops halfway in Arabic does not leave
// that language to the next one. The scaffold goes first, before the language changes back, and
// the event loop then runs once so that events queued by the change are handled here and not in
// the next test.
void TestAdaptiveScaffold::cleanup()
{
    m_scaffold.reset();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

// Makes a full input with a new user record and new callbacks each time, while the search
// controller is the one shared member. Tests call it again to send equal values in new objects or
// to move to another user, mode or index.
ScaffoldInput TestAdaptiveScaffold::input(const QString &user, const QString &mode, int index)
{
    ScaffoldInput in;
    in.selectedIndex = index;
    in.user = makeUser(user);
    in.workspaceMode = mode;
    in.searchController = &m_search;
    // Runs before the report is recorded, so a test can look at the scaffold at the moment of the
    // callback. It reads m_duringCallback when called, not when the input is built, so a test may
    // set the hook after show(). The toggle, search and preferences callbacks do not run it.
    const auto during = [this] {
        if (m_duringCallback)
            m_duringCallback();
    };
    in.onDestinationSelected = [this, during](int i) {
        during();
        m_calls.destinations << i;
    };
    in.onSwitchRole = [this, during](const QString &m) {
        during();
        m_calls.switches << m;
    };
    in.onSignOut = [this, during] {
        during();
        ++m_calls.signOuts;
    };
    in.onSignInClick = [this, during] {
        during();
        ++m_calls.signIns;
    };
    in.onToggleLocale = [this] { ++m_calls.toggles; };
    in.onSearchChanged = [this](const QString &text) { m_calls.searches << text; };
    in.onOpenPreferences = [this](QWidget *context) { m_calls.preferences << context; };
    return in;
}

// Builds a page with two controls, so that focus tests have a first and a last stop inside the
// body, and wraps it in a new scaffold. Input and size are set before the window is shown, so the
// first layout already has the wanted frame, user and mode.
AdaptiveScaffold *TestAdaptiveScaffold::show(int width, const QString &user, const QString &mode, int index)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    m_pageField = new QLineEdit(body);
    m_pageField->setObjectName("page_field");
    auto *pageButton = new QPushButton("Page action", body);
    pageButton->setObjectName("page_button");
    column->addWidget(m_pageField);
    column->addWidget(pageButton);
    column->addStretch(1);
    m_scaffold = std::make_unique<AdaptiveScaffold>(body);
    m_scaffold->setInput(input(user, mode, index));
    m_scaffold->resize(width, 760);
    m_scaffold->show();
    // Only a warning, since the check macros of Qt Test return without a value and cannot be used
    // in a function that returns a pointer.
    if (!QTest::qWaitForWindowExposed(m_scaffold.get()))
        qWarning("scaffold window not exposed");
    return m_scaffold.get();
}

// Needed before checks on keyboard focus, because hasFocus() is true only in the active window. A
// failed check here ends this helper and marks the test as failed, but the calling test goes on to
// its next line.
void TestAdaptiveScaffold::activate()
{
    m_scaffold->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_scaffold.get()));
}

// Null when the profile button is missing or hidden, as it is for a guest. The menu is read
// straight after the click, so it has to open without blocking; a menu that ran its own event loop
// would keep mouseClick() from returning.
AccountMenu *TestAdaptiveScaffold::openMenu()
{
    auto *button = key<QAbstractButton>("desktop_profile_menu_btn");
    if (!button || !button->isVisible())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    return m_scaffold->commandBar()->openMenu();
}

// ----- Frames ----------------------------------------------------------------------------------------

void TestAdaptiveScaffold::frameFollowsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("desktop");
    QTest::newRow("851 desktop") << 851 << true;
    QTest::newRow("850 narrow") << 850 << false;
    QTest::newRow("1280 desktop") << 1280 << true;
    QTest::newRow("400 narrow") << 400 << false;
}

// Checks the reported frame and also which parts are visible, since one could change without the
// other. The page has to be visible in both frames.
void TestAdaptiveScaffold::frameFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, desktop);
    show(width, student, "student", 0);
    QCOMPARE(m_scaffold->frame(), desktop ? AdaptiveScaffold::Frame::Desktop : AdaptiveScaffold::Frame::Narrow);
    QCOMPARE(m_scaffold->sidebar()->isVisible(), desktop);
    QCOMPARE(m_scaffold->commandBar()->isVisible(), desktop);
    QCOMPARE(m_scaffold->appBar()->isVisible(), !desktop);
    QCOMPARE(m_scaffold->bottomBar()->isVisible(), !desktop);
    QVERIFY(m_scaffold->body()->isVisible());
    if (desktop)
        QCOMPARE(m_scaffold->sidebar()->width(), DesktopSidebar::sidebarWidth);
}

// The two limits, each from both sides. 1180 is the first full width and 1020 the last one that is
// short but not compact. At 1019 both flags are true, so compact comes on top of short and does
// not replace it.
void TestAdaptiveScaffold::commandBarVariants_data()
{
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<bool>("isShort");
    QTest::addColumn<bool>("compact");
    QTest::newRow("1180 full") << 1180 << false << false;
    QTest::newRow("1179 short") << 1179 << true << false;
    QTest::newRow("1020 short") << 1020 << true << false;
    QTest::newRow("1019 compact") << 1019 << true << true;
}

void TestAdaptiveScaffold::commandBarVariants()
{
    QFETCH(int, barWidth);
    QFETCH(bool, isShort);
    QFETCH(bool, compact);
    // The bar gets the window's width less the sidebar and its divider.
    show(barWidth + DesktopSidebar::sidebarWidth + 1, student, "student", 0);
    CommandBar *bar = m_scaffold->commandBar();
    // Proves the sum above before anything depends on it. If the divider or the sidebar changed
    // size, this line would fail first, and not a variant check with a misleading result.
    QCOMPARE(bar->width(), barWidth);
    QCOMPARE(bar->isShort(), isShort);
    QCOMPARE(bar->isCompact(), compact);

    // The title label is looked for by its text, not by an object name, so it has to exist in
    // every variant and only be hidden in the short ones.
    QLabel *appTitle = nullptr;
    for (auto *label : bar->findChildren<QLabel *>()) {
        if (label->text() == text("app_title"))
            appTitle = label;
    }
    QVERIFY(appTitle);
    QCOMPARE(appTitle->isVisible(), !isShort);
    auto *pill = key<QPushButton>("desktop_command_bar_wallet_pill");
    // At 1180 the pill reads the wallet word, a dot and $12.50; at 1179 and below only $12.50. The
    // accessible name keeps the word at every width, so a screen reader loses nothing when the
    // text is cut.
    QCOMPARE(pill->text(), isShort ? QString("$12.50") : text("wallet") + " · $12.50");
    QCOMPARE(pill->accessibleName(), text("wallet") + " $12.50");
    auto *account = key<AccountMenuButton>("desktop_profile_menu_btn");
    // The compact bar drops the name but keeps the letter, so the button still shows whose account
    // it is at 1019.
    QCOMPARE(account->shownName(), compact ? QString() : QString("ada"));
    QCOMPARE(account->letter(), QString("A"));
}

// ----- Search ----------------------------------------------------------------------------------------

void TestAdaptiveScaffold::searchOnlyInGuestAndStudentModes_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("search");
    QTest::newRow("guest") << guest << "guest" << true;
    QTest::newRow("student") << student << "student" << true;
    QTest::newRow("instructor") << instructor << "instructor" << false;
    QTest::newRow("auditor") << auditor << "auditor" << false;
    QTest::newRow("accountant") << accountant << "accountant" << false;
    QTest::newRow("admin") << admin << "admin" << false;
    QTest::newRow("admin as student") << admin << "student" << true;
    QTest::newRow("superadmin") << superadmin << "superadmin" << false;
}

void TestAdaptiveScaffold::searchOnlyInGuestAndStudentModes()
{
    QFETCH(QString, user);
    QFETCH(QString, mode);
    QFETCH(bool, search);
    show(1280, user, mode, 0);
    QCOMPARE(key("desktop_global_search_field")->isVisible(), search);
    activate();
    m_pageField->setFocus();
    // The key goes to a field inside the page, so the scaffold has to catch the shortcut while
    // another widget has the focus.
    QTest::keyClick(m_pageField, Qt::Key_K, Qt::ControlModifier);
    QApplication::processEvents();
    // In a mode without search the shortcut must change nothing, neither the focus nor the open
    // state. The event loop is run just before, so a focus change that comes late would be seen in
    // those rows as well.
    QCOMPARE(key("desktop_global_search_field")->hasFocus(), search);
    QCOMPARE(m_scaffold->isMobileSearchOpen(), search);

    // The toggle is hidden after this in every row, for two reasons: with a search, because the
    // shortcut already opened it; without one, because the mode offers none. The text field tells
    // the two cases apart.
    m_scaffold->resize(800, 760);
    QCOMPARE(key("mobile_search_toggle_btn")->isVisible(), false); // opened by the shortcut above
    QCOMPARE(key("mobile_search_text_field")->isVisible(), search);
}

void TestAdaptiveScaffold::editsNavigateOnlyWithText_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("destinations");
    // Runs the same four cases in both frames, as the rule must not depend on which field is typed
    // into. Index 1 is the catalog, so typing there expects no report, while typing on 0 or 4
    // expects a 1.
    for (int width : {1280, 800}) {
        const QByteArray frame = width > 850 ? "desktop " : "narrow ";
        QTest::newRow(QByteArray(frame + "spaces on home").constData()) << width << 0 << "   " << QList<int>{};
        QTest::newRow(QByteArray(frame + "a letter on home").constData()) << width << 0 << "a" << QList<int>{1};
        QTest::newRow(QByteArray(frame + "a letter on the catalog").constData()) << width << 1 << "a" << QList<int>{};
        QTest::newRow(QByteArray(frame + "a letter on support").constData()) << width << 4 << "x" << QList<int>{1};
    }
}

void TestAdaptiveScaffold::editsNavigateOnlyWithText()
{
    QFETCH(int, width);
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QList<int>, destinations);
    show(width, guest, "guest", index);
    // The narrow field is not on screen until the toggle is pressed, so it is opened before
    // typing.
    if (width <= 850)
        QTest::mouseClick(key<QAbstractButton>("mobile_search_toggle_btn"), Qt::LeftButton);
    const char *field = width > 850 ? "desktop_global_search_field" : "mobile_search_text_field";
    // Types one character at a time, so three spaces give three reports: one, two and three
    // spaces. That is why the number of reports equals the length of the text and the last report
    // equals the whole text.
    QTest::keyClicks(key<QLineEdit>(field), typed);
    // Every edit is reported; a non-blank text leads to the catalog unless it is selected.
    QCOMPARE(m_calls.searches.size(), typed.size());
    QCOMPARE(m_calls.searches.constLast(), typed);
    QCOMPARE(m_search.text(), typed);
    // Compares whether there was a report and what the first one was. The test does not feed the
    // new index back through setInput(), so the scaffold still stands at the starting index after
    // a report.
    QCOMPARE(m_calls.destinations.isEmpty(), destinations.isEmpty());
    if (!destinations.isEmpty())
        QCOMPARE(m_calls.destinations.constFirst(), 1);

    // Enter leads to the catalog whatever the text, unless it is selected.
    m_calls.destinations.clear();
    // Emptied after the record is cleared, so a destination reported by the emptying itself would
    // show up next to the one Enter gives. From index 4 exactly one report of 1 is expected, from
    // index 1 none.
    key<QLineEdit>(field)->clear();
    QTest::keyClick(key<QLineEdit>(field), Qt::Key_Return);
    QCOMPARE(m_calls.destinations, index == 1 ? QList<int>{} : QList<int>{1});
}

void TestAdaptiveScaffold::desktopClearKeepsTheDestination()
{
    show(1280, student, "student", 0);
    auto *clear = key<QToolButton>("desktop_search_clear_btn");
    QVERIFY(!clear->isVisible()); // only while there is text
    m_search.setText("blender");  // a change made elsewhere shows at once
    QCOMPARE(key<QLineEdit>("desktop_global_search_field")->text(), QString("blender"));
    QVERIFY(clear->isVisible());
    QCOMPARE(clear->toolTip(), text("clear_search"));
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(m_search.text(), QString());
    // One report only. The text set through the controller a few lines above is not echoed as a
    // search, while the press on the clear button is, with the empty text.
    QCOMPARE(m_calls.searches, QStringList{QString()});
    // An empty text does not lead to the catalog, so the student stays on index 0 after clearing.
    QVERIFY(m_calls.destinations.isEmpty());
    QVERIFY(!clear->isVisible());
}

// The modifiers are carried as plain int, a type the test table can hold without registration, and
// turned back into Qt::KeyboardModifiers when the key is sent.
void TestAdaptiveScaffold::shortcutFocusesTheSearchOnScreen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("modifier");
    QTest::newRow("desktop ctrl") << 1280 << int(Qt::ControlModifier);
    QTest::newRow("desktop meta") << 1280 << int(Qt::MetaModifier);
    QTest::newRow("narrow ctrl") << 800 << int(Qt::ControlModifier);
    QTest::newRow("narrow meta") << 800 << int(Qt::MetaModifier);
}

void TestAdaptiveScaffold::shortcutFocusesTheSearchOnScreen()
{
    QFETCH(int, width);
    QFETCH(int, modifier);
    show(width, student, "student", 5);
    activate();
    m_pageField->setFocus(); // the focus is inside the page
    QVERIFY(m_pageField->hasFocus());
    QVERIFY(!m_scaffold->isMobileSearchOpen());
    QTest::keyClick(m_pageField, Qt::Key_K, Qt::KeyboardModifiers(modifier));
    // The narrow frame opens its search first; the focus follows once the frame is laid out.
    QVERIFY(m_scaffold->isMobileSearchOpen());
    const char *field = width > 850 ? "desktop_global_search_field" : "mobile_search_text_field";
    // Waits instead of checking once, because in the narrow frame the focus arrives only after the
    // field has been shown and laid out.
    QTRY_VERIFY(key(field)->hasFocus());
    QVERIFY(key(field)->isVisible());
    if (width <= 850)
        QVERIFY(!key("mobile_search_toggle_btn")->isVisible());
    // The shortcut moves the focus and nothing more. Starting from index 5, a jump to the catalog
    // would be recorded here; only typed text or Enter leads there.
    QVERIFY(m_calls.destinations.isEmpty());
    // Another modifier held does nothing.
    m_pageField->setFocus();
    // Ctrl with Shift must not match, so the scaffold has to compare the full set of modifiers and
    // not just look for Ctrl. Events are processed before the check so that a delayed focus change
    // cannot slip by.
    QTest::keyClick(m_pageField, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    QVERIFY(m_pageField->hasFocus());
}

void TestAdaptiveScaffold::onlyTheCloseButtonClosesTheNarrowSearch()
{
    show(800, student, "student", 0);
    activate();
    QTest::mouseClick(key<QAbstractButton>("mobile_search_toggle_btn"), Qt::LeftButton);
    auto *field = key<QLineEdit>("mobile_search_text_field");
    QVERIFY(field->isVisible());
    QVERIFY(field->hasFocus()); // the field takes the focus when it is shown
    // The actions are gone while the search is open.
    for (const char *action : {"mobile_search_toggle_btn", "mobile_appbar_wallet_pill", "mobile_appbar_mode_badge"})
        QVERIFY2(!key(action)->isVisible(), action);
    // Typing on index 0 reports destination 1, and the test answers as the app would, by sending
    // an input with that index. The search must survive this, or it would close on the first
    // letter.
    QTest::keyClicks(field, "py");

    // A new destination, a frame swap there and back, and the drawer leave it open.
    m_scaffold->setInput(input(student, "student", 1));
    m_scaffold->resize(1280, 760);
    m_scaffold->resize(800, 760);
    m_scaffold->openDrawer();
    m_scaffold->closeDrawer();
    QVERIFY(m_scaffold->isMobileSearchOpen());
    QVERIFY(field->isVisible());
    // The pointer was taken before the swaps, so this also shows that the same field object is
    // still in use with its text.
    QCOMPARE(field->text(), QString("py"));

    // The close button empties the field, reports "" and brings the brand and the actions back.
    m_calls.searches.clear();
    // The searches were cleared just above, so the reports from typing, "p" and "py", do not mix
    // with the single empty one that closing must give.
    auto *close = key<QToolButton>("mobile_search_close_btn");
    QVERIFY(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!m_scaffold->isMobileSearchOpen());
    QCOMPARE(m_calls.searches, QStringList{QString()});
    QCOMPARE(m_search.text(), QString());
    QVERIFY(!field->isVisible());
    QVERIFY(key("mobile_search_toggle_btn")->isVisible());
    QVERIFY(key("mobile_appbar_wallet_pill")->isVisible());
}

// ----- Drawer ----------------------------------------------------------------------------------------

void TestAdaptiveScaffold::drawerClosesBeforeItsCallback_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("reported");
    QTest::newRow("item") << student << "student"
                          << "mobile_drawer_nav_5"
                          << "destination 5";
    QTest::newRow("selected item") << student << "student"
                                   << "mobile_drawer_nav_0"
                                   << "destination 0";
    QTest::newRow("one switch") << instructor << "instructor"
                                << "mobile_drawer_switch_mode_btn"
                                << "switch student";
    QTest::newRow("switch chip") << admin << "admin"
                                 << "mobile_drawer_switch_mode_auditor"
                                 << "switch auditor";
    QTest::newRow("sign out") << student << "student"
                              << "mobile_drawer_sign_out_btn"
                              << "sign out";
    QTest::newRow("sign in") << guest << "guest"
                             << "mobile_drawer_sign_in_btn"
                             << "sign in";
}

void TestAdaptiveScaffold::drawerClosesBeforeItsCallback()
{
    QFETCH(QString, user);
    QFETCH(QString, mode);
    QFETCH(QString, control);
    QFETCH(QString, reported);
    show(800, user, mode, 0);
    QTest::mouseClick(key<QAbstractButton>("mobile_drawer_open_btn"), Qt::LeftButton);
    QVERIFY(m_scaffold->isDrawerOpen());
    // A click is aimed at where the button is, so the test waits until the panel has stopped
    // sliding.
    QTRY_COMPARE(m_scaffold->drawer()->panel()->x(), 0); // slid in and laid out
    // Starts as true so that the check below fails if the callback never ran, and not only if it
    // ran with the drawer still open.
    bool openDuringCallback = true;
    m_duringCallback = [&] { openDuringCallback = m_scaffold->isDrawerOpen(); };
    auto *button = key<QAbstractButton>(control);
    QVERIFY2(button && button->isVisible(), qPrintable(control));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!openDuringCallback);
    // Gathers every kind of report into one list, so the compare with a single entry also shows
    // that nothing else was reported along with it.
    QStringList seen;
    for (int index : m_calls.destinations)
        seen << "destination " + QString::number(index);
    for (const QString &target : m_calls.switches)
        seen << "switch " + target;
    if (m_calls.signOuts)
        seen << "sign out";
    if (m_calls.signIns)
        seen << "sign in";
    QCOMPARE(seen, QStringList{reported});
    // The open state ends at once, before the callback, while the widget stays visible until its
    // slide is over. The two are therefore checked separately, and this one with a wait.
    QTRY_VERIFY(!m_scaffold->drawer()->isVisible()); // once the slide has ended
}

void TestAdaptiveScaffold::drawerLanguageButtonKeepsItOpen()
{
    // The window is not activated in this test, so there may be no focus widget; the Escape press
    // below then goes to the drawer itself.
    show(800, guest, "guest", 0);
    m_scaffold->openDrawer();
    auto *language = key<QPushButton>("mobile_drawer_lang_toggle_btn");
    // The button names the language it switches to, so it is Arabic while the app is in English.
    // The callback only counts, so the language does not change here and the drawer's state can be
    // looked at alone.
    QCOMPARE(language->text(), QString("عربي"));
    QTest::mouseClick(language, Qt::LeftButton);
    QCOMPARE(m_calls.toggles, 1);
    QVERIFY(m_scaffold->isDrawerOpen());
    // A guest: the guest header, the guest list and no sign-out row.
    QVERIFY(key("mobile_drawer_sign_in_btn")->isVisible());
    QVERIFY(!key("mobile_drawer_sign_out_btn")->isVisible());
    QCOMPARE(m_scaffold->drawer()->navigationList()->items().size(), 5);
    // Escape closes it; so does a click on the scrim.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_scaffold->drawer(), Qt::Key_Escape);
    QVERIFY(!m_scaffold->isDrawerOpen());
    m_scaffold->openDrawer();
    // The drawer widget covers more than its panel. At a width of 800 this point is x 780, beyond
    // the panel, so the click lands on the scrim.
    QTest::mouseClick(m_scaffold->drawer(), Qt::LeftButton, {}, QPoint(m_scaffold->width() - 20, 300));
    QVERIFY(!m_scaffold->isDrawerOpen());
}

// A user with a single other mode gets one button, and a user with more gets one chip per mode.
// The current mode is left out: a superadmin in superadmin mode gets the five others, an auditor
// gets student and instructor.
void TestAdaptiveScaffold::drawerSwitchControls_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("instructor") << instructor << "instructor" << QStringList{"mobile_drawer_switch_mode_btn"};
    QTest::newRow("student") << student << "student" << QStringList{"mobile_drawer_switch_mode_btn"};
    QTest::newRow("superadmin") << superadmin << "superadmin"
                                << QStringList{"mobile_drawer_switch_mode_admin", "mobile_drawer_switch_mode_auditor",
                                       "mobile_drawer_switch_mode_accountant", "mobile_drawer_switch_mode_instructor",
                                       "mobile_drawer_switch_mode_student"};
    QTest::newRow("auditor") << auditor << "auditor"
                             << QStringList{
                                    "mobile_drawer_switch_mode_student", "mobile_drawer_switch_mode_instructor"};
}

void TestAdaptiveScaffold::drawerSwitchControls()
{
    QFETCH(QString, user);
    QFETCH(QString, mode);
    QFETCH(QStringList, keys);
    show(800, user, mode, 0);
    m_scaffold->openDrawer();
    QStringList shown;
    // Goes through the buttons in child order and skips hidden ones, so the compare covers both
    // which switches are offered and their order.
    for (auto *button : m_scaffold->drawer()->panel()->findChildren<QPushButton *>()) {
        if (button->objectName().startsWith("mobile_drawer_switch_mode_") && button->isVisible())
            shown << button->objectName();
    }
    QCOMPARE(shown, keys);
    // The single button names the mode it leads to, not the current one. In instructor mode its
    // text is the one for switching to student mode.
    if (keys.size() == 1) {
        const QString target = mode == "instructor" ? "student" : "instructor";
        QCOMPARE(key<QPushButton>(keys.constFirst())->text(),
            text(target == "student" ? "switch_to_student_mode" : "switch_to_instructor_mode"));
    } else if (mode == "superadmin") {
        QCOMPARE(key<QPushButton>("mobile_drawer_switch_mode_admin")->text(), text("role_admin"));
    }
    // The avatar shows the first letter on the mode's colour.
    auto *avatar = key<AvatarBadge>("mobile_drawer_avatar");
    // The colour is taken from the mode in the scaffold's facts, so it follows a mode switch even
    // though the user stays the same.
    QCOMPARE(avatar->fill(), modeRules::modeColor(m_scaffold->facts().mode));
}

// ----- Account menu ----------------------------------------------------------------------------------

void TestAdaptiveScaffold::accountMenuPerRole_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("walletLabel");
    // The rows that every signed-in user gets, in the order they appear in the menu. The wallet
    // row is not among them as it depends on the mode.
    const QStringList common = {"desktop_menu_account", "desktop_menu_language", "desktop_menu_settings",
        "desktop_menu_support", "desktop_menu_signout"};
    // Builds the expected order: switch rows first, then the common ones, with the wallet put in
    // before the language. For a student this gives account, wallet, language, settings, support,
    // sign-out.
    const auto with = [&](QStringList switches, bool wallet) {
        QStringList rows = switches;
        rows << common;
        if (wallet)
            rows.insert(rows.indexOf("desktop_menu_language"), "desktop_menu_wallet");
        return rows;
    };
    QTest::newRow("student") << student << "student" << with({}, true) << text("nav_wallet");
    // Students and instructors get no switch rows in this menu. Their wallet row is the same
    // widget key with a different label, so the label is checked separately from the list of keys.
    QTest::newRow("instructor") << instructor << "instructor" << with({}, true) << text("nav_inst_earnings");
    QTest::newRow("auditor") << auditor << "auditor" << with({}, false) << QString();
    QTest::newRow("admin") << admin << "admin"
                           << with({"desktop_menu_switch_mode_auditor", "desktop_menu_switch_mode_accountant",
                                       "desktop_menu_switch_mode_instructor", "desktop_menu_switch_mode_student"},
                                  false)
                           << QString();
    // An administrator in student mode gets the wallet row, and the admin mode joins the switches
    // in place of the student one: both follow the mode, while the right to switch follows the
    // role.
    QTest::newRow("admin as student") << admin << "student"
                                      << with({"desktop_menu_switch_mode_admin", "desktop_menu_switch_mode_auditor",
                                                  "desktop_menu_switch_mode_accountant",
                                                  "desktop_menu_switch_mode_instructor"},
                                             true)
                                      << text("nav_wallet");
    QTest::newRow("superadmin") << superadmin << "superadmin"
                                << with({"desktop_menu_switch_mode_admin", "desktop_menu_switch_mode_auditor",
                                            "desktop_menu_switch_mode_accountant",
                                            "desktop_menu_switch_mode_instructor", "desktop_menu_switch_mode_student"},
                                       false)
                                << QString();
}

void TestAdaptiveScaffold::accountMenuPerRole()
{
    QFETCH(QString, user);
    QFETCH(QString, mode);
    QFETCH(QStringList, rows);
    QFETCH(QString, walletLabel);
    show(1280, user, mode, 0);
    AccountMenu *menu = openMenu();
    QVERIFY(menu);
    QStringList keys;
    for (auto *row : menu->rows())
        keys << row->objectName();
    // Compares the whole list, so a row that is missing, extra or out of place fails alike.
    QCOMPARE(keys, rows);
    if (!walletLabel.isEmpty())
        QCOMPARE(menu->findChild<QAbstractButton *>("desktop_menu_wallet")->accessibleName(), walletLabel);
    QCOMPARE(menu->findChild<QAbstractButton *>("desktop_menu_language")->accessibleName(), QString("العربية (AR)"));
    QCOMPARE(menu->findChild<QAbstractButton *>("desktop_menu_signout")->accessibleName(), text("logout"));
    QTest::keyClick(menu, Qt::Key_Escape); // closing without a choice does nothing
    // The menu may go away a moment after the key press, so this waits; the record is checked only
    // after that, when a late report would have arrived.
    QTRY_VERIFY(!m_scaffold->commandBar()->openMenu());
    QVERIFY(m_calls.destinations.isEmpty() && m_calls.switches.isEmpty() && !m_calls.signOuts);
}

void TestAdaptiveScaffold::accountMenuChoices_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("reported");
    QTest::newRow("account") << student << "student"
                             << "desktop_menu_account"
                             << "destination 9";
    // The same row leads to 8 for a student and to 15 for an instructor, so the destination has to
    // be worked out from the mode.
    QTest::newRow("student wallet") << student << "student"
                                    << "desktop_menu_wallet"
                                    << "destination 8";
    QTest::newRow("instructor wallet") << instructor << "instructor"
                                       << "desktop_menu_wallet"
                                       << "destination 15";
    QTest::newRow("language") << student << "student"
                              << "desktop_menu_language"
                              << "toggle";
    QTest::newRow("settings") << student << "student"
                              << "desktop_menu_settings"
                              << "preferences";
    QTest::newRow("support") << student << "student"
                             << "desktop_menu_support"
                             << "destination 4";
    QTest::newRow("sign out") << student << "student"
                              << "desktop_menu_signout"
                              << "sign out";
    QTest::newRow("switch") << admin << "admin"
                            << "desktop_menu_switch_mode_auditor"
                            << "switch auditor";
}

void TestAdaptiveScaffold::accountMenuChoices()
{
    QFETCH(QString, user);
    QFETCH(QString, mode);
    QFETCH(QString, row);
    QFETCH(QString, reported);
    show(1280, user, mode, 0);
    AccountMenu *menu = openMenu();
    QVERIFY(menu);
    // Becomes null when the menu is destroyed. Waiting for that proves the menu is really gone and
    // not just hidden, and the raw pointer must not be used afterwards.
    QPointer<AccountMenu> guard(menu);
    QTest::mouseClick(menu->findChild<QAbstractButton *>(row), Qt::LeftButton);
    QTRY_VERIFY(!guard); // the menu closes
    QStringList seen;
    for (int index : m_calls.destinations)
        seen << "destination " + QString::number(index);
    for (const QString &target : m_calls.switches)
        seen << "switch " + target;
    if (m_calls.toggles)
        seen << "toggle";
    if (m_calls.signOuts)
        seen << "sign out";
    if (!m_calls.preferences.isEmpty()) {
        seen << "preferences";
        // The context has to be the command bar, because the menu is destroyed by the choice and
        // could not serve as parent of a dialog.
        QCOMPARE(m_calls.preferences.constFirst(), static_cast<QWidget *>(m_scaffold->commandBar()));
    }
    QCOMPARE(seen, QStringList{reported});
}

void TestAdaptiveScaffold::preferencesOpenAboveTheCommandBar()
{
    // Without a callback of the gate, the item opens the Preferences dialog of the menu commands.
    show(1280, student, "student", 0);
    ScaffoldInput plain = input(student, "student", 0);
    // An empty callback selects the built-in way: the dialog is then opened by the command bar
    // itself, as its child, which is how the test finds it.
    plain.onOpenPreferences = nullptr;
    m_scaffold->setInput(plain);
    AccountMenu *menu = openMenu();
    QVERIFY(menu);
    QTest::mouseClick(menu->findChild<QAbstractButton *>("desktop_menu_settings"), Qt::LeftButton);
    auto *dialog = m_scaffold->commandBar()->findChild<SettingsPreferencesDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // Deleted while its parent still exists, so the dialog is closed before cleanup() takes the
    // scaffold down.
    delete dialog;
}

// ----- Wallet, persona, titles, bottom bar -------------------------------------------------------------

void TestAdaptiveScaffold::walletPill_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("amount"); // empty: no pill
    QTest::addColumn<int>("destination");
    QTest::newRow("guest") << guest << "guest" << QString() << 0;
    QTest::newRow("student") << student << "student"
                             << "$12.50" << 8;
    QTest::newRow("instructor") << instructor << "instructor"
                                << "$0.00" << 15;
    QTest::newRow("admin") << admin << "admin" << QString() << 0;
    QTest::newRow("admin as student") << admin << "student"
                                      << "$0.00" << 8;
    QTest::newRow("auditor") << auditor << "auditor" << QString() << 0;
}

void TestAdaptiveScaffold::walletPill()
{
    QFETCH(QString, user);
    QFETCH(QString, mode);
    QFETCH(QString, amount);
    QFETCH(int, destination);
    // Starts at index 3, which is neither wallet destination, so a report can only mean a move to
    // the wallet.
    show(1280, user, mode, 3);
    auto *desktop = key<QPushButton>("desktop_command_bar_wallet_pill");
    QCOMPARE(desktop->isVisible(), !amount.isEmpty());
    if (!amount.isEmpty()) {
        // Only the end is compared, because the text before the amount depends on whether the bar
        // is in its full or short form at this window width.
        QVERIFY(desktop->text().endsWith(amount));
        QTest::mouseClick(desktop, Qt::LeftButton);
        QCOMPARE(m_calls.destinations, QList<int>{destination});
    }
    m_calls.destinations.clear();
    // The same scaffold goes narrow, with its record cleared first, so both pills are tested with
    // one input and must lead to the same place.
    m_scaffold->resize(800, 760);
    auto *narrow = key<QPushButton>("mobile_appbar_wallet_pill");
    QCOMPARE(narrow->isVisible(), !amount.isEmpty());
    if (!amount.isEmpty()) {
        QCOMPARE(narrow->text(), amount);
        // The narrow pill puts a colon between the word and the amount, the desktop pill only a
        // space, so the two names are not interchangeable.
        QCOMPARE(narrow->accessibleName(), text("wallet") + ": " + amount);
        QTest::mouseClick(narrow, Qt::LeftButton);
        QCOMPARE(m_calls.destinations, QList<int>{destination});
    }
    // The mode badge shows for every signed-in user, the sign-in button for a guest.
    QCOMPARE(key("mobile_appbar_mode_badge")->isVisible(), !user.isEmpty());
    QCOMPARE(key("mobile_appbar_sign_in_btn")->isVisible(), user.isEmpty());
}

void TestAdaptiveScaffold::personaChips()
{
    // An auditor looking at the student mode: the chips are those the role allows, and the marked
    // one is the current mode, not the role.
    show(1280, auditor, "student", 0);
    QStringList chips;
    for (auto *chip : m_scaffold->sidebar()->findChildren<QPushButton *>()) {
        if (chip->objectName().startsWith("sidebar_persona_btn_"))
            chips << chip->objectName() + (chip->isEnabled() ? "" : " (current)");
    }
    QCOMPARE(chips,
        (QStringList{
            "sidebar_persona_btn_student (current)", "sidebar_persona_btn_instructor", "sidebar_persona_btn_auditor"}));
    // The current chip is disabled, so the click has no effect and the list of switches ends up
    // with the instructor alone.
    QTest::mouseClick(key<QPushButton>("sidebar_persona_btn_student"), Qt::LeftButton); // not pressable
    QTest::mouseClick(key<QPushButton>("sidebar_persona_btn_instructor"), Qt::LeftButton);
    QCOMPARE(m_calls.switches, QStringList{"instructor"});
    QVERIFY(key("sidebar_persona_card")->isVisible());
    QVERIFY(key("sidebar_sign_out_btn")->isVisible());

    // An administrator's card has no chips (the account menu switches instead).
    m_scaffold->setInput(input(admin, "admin", 11));
    // Chips left from the auditor may still exist as children, so the test accepts a chip that is
    // hidden as well as one that is gone.
    for (auto *chip : m_scaffold->sidebar()->findChildren<QPushButton *>())
        QVERIFY(!chip->objectName().startsWith("sidebar_persona_btn_") || !chip->isVisible());
}

void TestAdaptiveScaffold::sectionTitle_data()
{
    // Indexes 21, -1 and 36 have no section title for the bar to show and fall back to the app
    // title, so an unknown index must not leave the bar empty or fail.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::newRow("0") << 0 << text("section_home");
    QTest::newRow("13") << 13 << text("section_inst_courses");
    QTest::newRow("21") << 21 << text("app_title");
    QTest::newRow("-1") << -1 << text("app_title");
    QTest::newRow("36") << 36 << text("app_title");
}

void TestAdaptiveScaffold::sectionTitle()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    // For the home row the expected title is read from the destination's own title key, in place
    // of the text in the table.
    if (index == 0)
        title = AppLocalizations::text(AppDestination(AppDestination::home).titleKey());
    show(1280, student, "student", index);
    auto *label = key<ElidingLabel>("desktop_command_bar_section_title");
    QCOMPARE(label->text(), title);
    // With plain text, characters that look like markup in a title are shown as they are and not
    // read as rich text.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestAdaptiveScaffold::bottomBarPerMode_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("lastLabel");
    // Support, index 4, has no entry in the guest bar, so position 0 is marked. The student row
    // shows the same for the account page at 9, whereas the superadmin bar has an entry for 9 and
    // marks position 1.
    QTest::newRow("guest at support") << guest << "guest" << 4
                                      << QStringList{"mobile_bottom_nav_0", "mobile_bottom_nav_1",
                                             "mobile_bottom_nav_2", "mobile_bottom_nav_3"}
                                      << 0 << text("nav_about");
    QTest::newRow("student at account") << student << "student" << 9
                                        << QStringList{"mobile_bottom_nav_0", "mobile_bottom_nav_1",
                                               "mobile_bottom_nav_5", "mobile_bottom_nav_6", "mobile_bottom_nav_8"}
                                        << 0 << text("wallet");
    QTest::newRow("superadmin") << superadmin << "superadmin" << 9
                                << QStringList{"mobile_bottom_nav_24", "mobile_bottom_nav_9"} << 1 << "Account";
    QTest::newRow("auditor") << auditor << "auditor" << 28
                             << QStringList{"mobile_bottom_nav_27", "mobile_bottom_nav_28", "mobile_bottom_nav_9"} << 1
                             << "Account";
}

void TestAdaptiveScaffold::bottomBarPerMode()
{
    QFETCH(QString, user);
    QFETCH(QString, mode);
    QFETCH(int, index);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    QFETCH(QString, lastLabel);
    show(800, user, mode, index);
    QStringList keys;
    // Taken once and used for all checks, so the positions in the list, the marked button and the
    // clicks refer to the same buttons.
    const auto buttons = m_scaffold->bottomBar()->entries();
    for (auto *button : buttons)
        keys << button->objectName();
    QCOMPARE(keys, entries);
    QCOMPARE(m_scaffold->bottomBar()->selectedPosition(), selected);
    QVERIFY(buttons.at(selected)->isChecked());
    QCOMPARE(buttons.constLast()->accessibleName(), lastLabel);
    // Choosing an entry, the selected one too, reports it.
    QTest::mouseClick(buttons.at(selected), Qt::LeftButton);
    // In the superadmin row the selected entry is also the last one, so the same button is pressed
    // twice and both presses must be reported.
    QTest::mouseClick(buttons.constLast(), Qt::LeftButton);
    QCOMPARE(m_calls.destinations.size(), 2);
    // The number after the last underscore is the destination: "mobile_bottom_nav_8" gives 8.
    QCOMPARE(m_calls.destinations.constLast(), entries.constLast().section('_', -1).toInt());
}

void TestAdaptiveScaffold::guestSidebarAndAvatarLetter()
{
    show(1280, guest, "guest", 0);
    QVERIFY(key("sidebar_guest_card")->isVisible());
    // The card and the footer for signed-in users exist for a guest too and are only hidden, since
    // these lookups are used without a null check.
    QVERIFY(!key("sidebar_persona_card")->isVisible());
    QVERIFY(!key("sidebar_footer")->isVisible());
    QVERIFY(!key("desktop_profile_menu_btn")->isVisible());
    QVERIFY(key("desktop_lang_toggle_btn")->isVisible());
    QCOMPARE(key<QPushButton>("desktop_lang_toggle_btn")->toolTip(), text("switch_language"));
    QCOMPARE(m_scaffold->sidebar()->navigationList()->items().size(), 5);
    QTest::mouseClick(key<QAbstractButton>("sidebar_sign_in_btn"), Qt::LeftButton);
    QCOMPARE(m_calls.signIns, 1);
    QTest::mouseClick(key<QAbstractButton>("desktop_lang_toggle_btn"), Qt::LeftButton);
    QCOMPARE(m_calls.toggles, 1);
    // Pressing the selected item reports it too.
    QTest::mouseClick(key<QAbstractButton>("sidebar_nav_0"), Qt::LeftButton);
    QCOMPARE(m_calls.destinations, QList<int>{0});

    // The same scaffold goes from guest to signed-in user here. With no name to take a letter
    // from, the button shows U.
    m_scaffold->setInput(input(nameless, "student", 0));
    QCOMPARE(key<AccountMenuButton>("desktop_profile_menu_btn")->letter(), QString("U"));
}

// ----- Stability -------------------------------------------------------------------------------------

void TestAdaptiveScaffold::equalInputChangesNothing()
{
    // The admin list is long enough to scroll in a low window, which makes a rebuild visible in
    // three ways: a lost scroll position, a lost focus and a new item object.
    show(1280, admin, "admin", 26);
    activate();
    m_scaffold->resize(1280, 420); // the admin list scrolls
    QApplication::processEvents();
    ModeNavigationList *list = m_scaffold->sidebar()->navigationList();
    QScrollBar *scroll = m_scaffold->sidebar()->scrollArea()->verticalScrollBar();
    // Guards the set-up. If the list fitted the window, the scroll position would be 0 before and
    // after, and the later compare would prove nothing.
    QVERIFY(scroll->maximum() > 0);
    scroll->setValue(scroll->maximum());
    auto *item = key<QAbstractButton>("sidebar_nav_26");
    item->setFocus();
    QVERIFY(item->hasFocus());
    const int builds = list->buildCount();
    const int position = scroll->value();

    // The same values in new objects (a new user record with the same content, new callbacks).
    m_scaffold->setInput(input(admin, "admin", 26));
    // The user record has a new address and two std::function objects cannot be compared, so the
    // scaffold has to tell equal input by its values. Comparing pointers would rebuild the list on
    // every update.
    m_scaffold->setInput(input(admin, "admin", 26));
    QApplication::processEvents();
    // The same address as before means that the item was kept and not replaced by one that looks
    // alike.
    QCOMPARE(key<QAbstractButton>("sidebar_nav_26"), item);
    QVERIFY(item->hasFocus());
    QCOMPARE(list->buildCount(), builds);
    QCOMPARE(scroll->value(), position);

    // A new selection re-marks the items without rebuilding them.
    m_scaffold->setInput(input(admin, "admin", 16));
    QCOMPARE(list->buildCount(), builds);
    // The current mark moves from 26 to 16 while the keyboard focus stays on 26: selection and
    // focus are separate.
    QVERIFY(key<NavItemButton>("sidebar_nav_16")->isSelected());
    QVERIFY(!key<NavItemButton>("sidebar_nav_26")->isSelected());
    QVERIFY(item->hasFocus());

    // The search field keeps its caret when the same text comes back.
    auto *field = key<QLineEdit>("desktop_global_search_field");
    m_scaffold->setInput(input(admin, "student", 1));
    field->setFocus();
    QTest::keyClicks(field, "abc");
    // The caret is put in the middle on purpose. QLineEdit::setText() moves it to the end, so
    // writing "abc" back without first comparing would give 3 and not 1.
    field->setCursorPosition(1);
    m_scaffold->setInput(input(admin, "student", 1));
    QCOMPARE(field->cursorPosition(), 1);
    QVERIFY(field->hasFocus());

    // A mode switch rebuilds the list (safely while its item's signal runs).
    m_scaffold->setInput(input(admin, "admin", 11));
    QVERIFY(list->buildCount() > builds);
}

void TestAdaptiveScaffold::frameSwapKeepsTheBodyAndTheSearch()
{
    show(1280, student, "student", 1);
    activate();
    QWidget *body = m_scaffold->body();
    // Kept to show that the body has the same parent in both frames. Moving a widget to another
    // parent hides it and can cost it the focus, so the swap has to rearrange the parts around the
    // page.
    QWidget *bodyParent = body->parentWidget();
    m_pageField->setText("page state");
    // Typed into the desktop field while the catalog is selected, so it causes no navigation. The
    // narrow field has to show the same text, as both work on one controller.
    QTest::keyClicks(key<QLineEdit>("desktop_global_search_field"), "houdini");
    m_pageField->setFocus();

    m_scaffold->resize(800, 760);
    QCOMPARE(m_scaffold->frame(), AdaptiveScaffold::Frame::Narrow);
    QCOMPARE(m_scaffold->body(), body);
    QCOMPARE(body->parentWidget(), bodyParent); // never moved
    QCOMPARE(m_pageField->text(), QString("page state"));
    // The focus is inside the page when the frame changes and has to stay there; only a focus
    // inside the search moves over to the other field, as the last part of this test shows.
    QVERIFY(m_pageField->hasFocus());
    QCOMPARE(key<QLineEdit>("mobile_search_text_field")->text(), QString("houdini"));

    // The search opened by the shortcut on the desktop is open in the narrow frame.
    m_scaffold->resize(1280, 760);
    // The shortcut is pressed in the search field itself. It still has to note the search as open,
    // because that state decides what the narrow frame shows after the next resize.
    key<QLineEdit>("desktop_global_search_field")->setFocus();
    QTest::keyClick(key<QLineEdit>("desktop_global_search_field"), Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(key("desktop_global_search_field")->hasFocus());
    m_scaffold->resize(800, 760);
    QVERIFY(m_scaffold->isMobileSearchOpen());
    QVERIFY(key("mobile_search_text_field")->isVisible());
    QVERIFY(key("mobile_search_text_field")->hasFocus()); // the focus went with the search
    QCOMPARE(key<QLineEdit>("mobile_search_text_field")->text(), QString("houdini"));
    QCOMPARE(m_scaffold->body(), body);
}

void TestAdaptiveScaffold::partsOfTheHiddenFrameComeWhenNeeded()
{
    // Before the app's first frame only the frame on screen is made; the drawer when it opens, the
    // other frame when the width asks for it, and the rest once the first frame is painted.
    struct GateHeld {
        // The gate is a single shared instance, so it is closed and opened by an object: a check
        // that fails returns early, and the destructor then still opens the gate for the tests
        // that follow.
        GateHeld() { FirstFrameGate::instance().close(); }
        ~GateHeld() { FirstFrameGate::instance().open(); }
    };
    auto gate = std::make_unique<GateHeld>();
    // Set before any field exists. The desktop field is made only later in this test and must take
    // the text from the controller then, not only from later changes.
    m_search.setText("houdini");
    show(800, student, "student", 0);
    activate();
    QVERIFY(m_scaffold->appBar()->isVisible());
    QVERIFY(m_scaffold->bottomBar()->isVisible());
    // With the gate closed, the accessors return null for parts not made yet, so code that uses
    // them before the first frame has to check.
    QVERIFY(!m_scaffold->sidebar());
    QVERIFY(!m_scaffold->drawer());

    // Opening the drawer must create it on the spot, even with the gate still closed.
    QTest::mouseClick(key<QAbstractButton>("mobile_drawer_open_btn"), Qt::LeftButton);
    QVERIFY(m_scaffold->isDrawerOpen());
    QVERIFY(m_scaffold->drawer()->panel()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_scaffold->isDrawerOpen());

    // The resize alone has to bring the desktop parts, complete with the search text and the right
    // sidebar width. Nothing here waits for the gate or for a later event.
    m_scaffold->resize(1280, 760);
    QCOMPARE(m_scaffold->frame(), AdaptiveScaffold::Frame::Desktop);
    QVERIFY(m_scaffold->sidebar()->isVisible());
    QVERIFY(m_scaffold->commandBar()->isVisible());
    QVERIFY(!m_scaffold->appBar()->isVisible());
    QCOMPARE(key<QLineEdit>("desktop_global_search_field")->text(), QStringLiteral("houdini"));
    QCOMPARE(m_scaffold->sidebar()->width(), DesktopSidebar::sidebarWidth);
    gate.reset();

    // Made after the first frame, while the narrow frame shows: hidden until the width asks.
    m_scaffold.reset();
    // The gate is closed again before the second scaffold is built; built with an open gate, it
    // would not show what happens when the gate opens during its life.
    gate = std::make_unique<GateHeld>();
    show(800, student, "student", 0);
    QVERIFY(!m_scaffold->sidebar());
    // Opens the gate. The remaining parts are checked on the next line without running the event
    // loop, so they have to be made during this call.
    gate.reset();
    QVERIFY(m_scaffold->sidebar() && m_scaffold->commandBar() && m_scaffold->drawer());
    // New parts start hidden here, because the narrow frame is on screen. Widgets added to a
    // visible window without care for this would show up over the page.
    QVERIFY(!m_scaffold->sidebar()->isVisible());
    QVERIFY(!m_scaffold->commandBar()->isVisible());
    QVERIFY(!m_scaffold->isDrawerOpen());
    m_scaffold->resize(1280, 760);
    QVERIFY(m_scaffold->sidebar()->isVisible());
    QVERIFY(!m_scaffold->bottomBar()->isVisible());
}

// The focus order has to follow the regions as they are seen: sidebar, command bar, page and round
// again. It cannot be left to the order in which the parts were made, which differs from one start
// to another.
void TestAdaptiveScaffold::tabMovesRegionByRegion()
{
    show(1280, student, "student", 0);
    activate();
    // From the last control of the sidebar to the first of the command bar, then into the page.
    auto *signOut = key<QToolButton>("sidebar_sign_out_btn");
    signOut->setFocus();
    QTest::keyClick(signOut, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), key<QWidget>("desktop_global_search_field"));
    auto *account = key<QWidget>("desktop_profile_menu_btn");
    account->setFocus();
    QTest::keyClick(account, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_pageField));
    // Going back from the page has to reach the same button that Tab left, so the chain is right
    // in both directions.
    QTest::keyClick(m_pageField, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), account);
    // From the page's last control back round to the sidebar's first.
    auto *pageButton = key<QWidget>("page_button");
    pageButton->setFocus();
    QTest::keyClick(pageButton, Qt::Key_Tab);
    QVERIFY(m_scaffold->sidebar()->isAncestorOf(QApplication::focusWidget()));
}

void TestAdaptiveScaffold::drawerKeepsTheFocus()
{
    show(800, student, "student", 0);
    activate();
    auto *opener = key<QAbstractButton>("mobile_drawer_open_btn");
    // The opener is given the focus first, so there is a known widget to which the drawer must
    // return it.
    opener->setFocus();
    QTest::mouseClick(opener, Qt::LeftButton);
    QVERIFY(m_scaffold->drawer()->panel()->isAncestorOf(QApplication::focusWidget()));
    // Tab is pressed again and again and the focus checked after each press, so a single step out
    // to the page behind the drawer fails at once.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(m_scaffold->drawer()->panel()->isAncestorOf(QApplication::focusWidget()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_scaffold->isDrawerOpen());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(opener)); // back where it was
}

void TestAdaptiveScaffold::drawerDragsInFromTheStartEdge_data()
{
    QTest::addColumn<QString>("language");
    // A drag opens the drawer only if it starts near the edge and goes far enough: 4 then 60
    // opens, 4 then 10 is too short, and 80 then 60 starts too far in. The Arabic row repeats the
    // first one from the other side.
    QTest::addColumn<int>("from"); // distance of the press from the start edge
    QTest::addColumn<int>("inward");
    QTest::addColumn<bool>("opens");
    QTest::newRow("from the left edge") << "en" << 4 << 60 << true;
    QTest::newRow("from the right edge in Arabic") << "ar" << 4 << 60 << true;
    QTest::newRow("too short a drag") << "en" << 4 << 10 << false;
    QTest::newRow("not at the edge") << "en" << 80 << 60 << false;
}

void TestAdaptiveScaffold::drawerDragsInFromTheStartEdge()
{
    QFETCH(QString, language);
    QFETCH(int, from);
    QFETCH(int, inward);
    QFETCH(bool, opens);
    // The language is set before show(), so the scaffold is built in the right direction from the
    // start; cleanup() puts English back.
    if (language != "en")
        AppLocalizations::setCurrentLanguage(language);
    QCoreApplication::processEvents();
    show(800, student, "student", 0);
    QWidget *body = m_scaffold->body();
    const bool rtl = m_scaffold->isRightToLeft();
    // Turns a distance from the start edge into a point of the body. At a width of 800, a distance
    // of 4 is x 4 in English and x 795 in Arabic, and a drag of 60 inward ends at 64 or 735. The
    // point is then mapped, as the events are sent to the body and not to the scaffold.
    const auto at = [&](int distance) {
        const int x = rtl ? m_scaffold->width() - 1 - distance : distance;
        return body->mapFrom(m_scaffold.get(), QPoint(x, 300));
    };
    QTest::mousePress(body, Qt::LeftButton, {}, at(from));
    QTest::mouseMove(body, at(from + inward));
    QTest::mouseRelease(body, Qt::LeftButton, {}, at(from + inward));
    // Read straight after the release, so the open state must be set by the gesture itself and not
    // at the end of the slide.
    QCOMPARE(m_scaffold->isDrawerOpen(), opens);
}

void TestAdaptiveScaffold::rightToLeftInArabic()
{
    AppLocalizations::setCurrentLanguage("ar");
    QCoreApplication::processEvents();
    show(1280, student, "student", 0);
    QVERIFY(m_scaffold->isRightToLeft());
    // The sidebar stands at the right, the page at the left.
    QVERIFY(m_scaffold->sidebar()->x() > m_scaffold->body()->mapTo(m_scaffold.get(), QPoint(0, 0)).x());
    QCOMPARE(key<QPushButton>("desktop_lang_toggle_btn")->text(), QString("EN"));
    QCOMPARE(key<NavItemButton>("sidebar_nav_0")->label(), text("nav_home"));
    m_scaffold->resize(800, 760);
    m_scaffold->openDrawer();
    // QRect::right() is the last pixel inside the panel, hence the width less one. It is waited
    // for because the panel slides in.
    QTRY_COMPARE(m_scaffold->drawer()->panel()->geometry().right(), m_scaffold->width() - 1); // from the right edge
    QCOMPARE(key<QPushButton>("mobile_drawer_lang_toggle_btn")->text(), QString("EN"));

    // A language change while shown re-applies the texts.
    m_scaffold->closeDrawer();
    AppLocalizations::setCurrentLanguage("en");
    QCoreApplication::processEvents();
    // The frame is narrow and the drawer closed at this point, so neither label is on screen.
    // Hidden parts need the new texts as well, since they are shown again later without being
    // rebuilt.
    QCOMPARE(key<NavItemButton>("sidebar_nav_0")->label(), text("nav_home"));
    QCOMPARE(key<QPushButton>("mobile_drawer_lang_toggle_btn")->text(), QString("عربي"));
    QVERIFY(!m_scaffold->isRightToLeft());
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code is included at the end, where the full declaration is known.
ORVANA_TEST(TestAdaptiveScaffold)
#include "tst_adaptive_scaffold.moc"
