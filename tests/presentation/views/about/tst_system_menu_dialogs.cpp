// The About, update check and Preferences dialogs: every outcome of the update check against the
// fake academy server, the Preferences language chips changing the language while the dialog is
// open, and closing by Escape, by their buttons and by a click outside.

#include "core/localization/app_localizations.h"
#include "core/services/system_menu_service.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/about/about_dialog.h"
#include "presentation/views/about/settings_preferences_dialog.h"
#include "presentation/views/about/update_checker_dialog.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/text_label.h"
#include "support/api_test_fixture.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using testsupport::FakeReply;

namespace {

// Looks the widget up by object name at every depth below root. The result is null when no child
// has both that name and type T, so tests that dereference it directly depend on the name being
// set in the dialog.
template <typename T = QWidget>
T *key(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// Returns a marker text for a missing label instead of dereferencing null, so the QCOMPARE fails
// and prints which object name was not found.
QString labelText(QWidget *root, const char *name)
{
    auto *label = key<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

// Runs the event loop once after the switch, so that events posted by the change are delivered
// before the caller reads texts from a dialog that is already open.
void setLanguage(const QString &code)
{
    AppLocalizations::setCurrentLanguage(code);
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs each slot as one test, after filling its rows from the slot of the same name ending
// in _data. init() and cleanup() run around every row, so each row gets its own server run, window
// and empty call list. A test first scripts the server's answer to /api/ping, then opens a dialog
// above m_window, waits with QTRY_VERIFY until the dialog's state settles, and reads the widgets
// by object name. The language is shared by the whole process, so cleanup() puts it back to
// English.
class TestSystemMenuDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void updateOutcomes_data();
    void updateOutcomes();
    void failureInArabicKeepsTheLocalMark();
    void checkingShowsTheRingAndOneRequest();
    void closingDuringTheCheckDropsTheAnswer();
    void serverTextsArePlainText();
    void aboutShowsTheProductFacts();
    void preferencesChipChangesTheLanguage();
    void preferencesWithoutAHookDoesNothing();
    void menuCommandsOpenTheDialogs();
    void escapeCloses_data();
    void escapeCloses();
    void buttonAndClickOutsideClose_data();
    void buttonAndClickOutsideClose();

private:
    // Opens a dialog of the kind above m_window.
    QDialog *openAbove(const QString &kind);

    // Runs the fake server between init() and cleanup(). Tests reach it through m_fx.server to
    // script answers and count requests.
    testsupport::ApiTestFixture m_fx;
    // The parent of the dialogs; destroying it in cleanup() takes the dialogs still open with it.
    std::unique_ptr<QWidget> m_window;
    // The language codes received from the Preferences hook, in order of arrival. init() empties
    // it, so a test can compare the whole list.
    QStringList m_languageCalls;
};

void TestSystemMenuDialogs::initTestCase()
{
    // A failure here makes Qt Test skip all test functions, so missing fonts are reported once
    // with a hint rather than as many unrelated mismatches.
    QVERIFY2(AppFonts::ensureLoaded(), "bundled fonts missing: run scripts/install-deps and rebuild");
    AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
}

void TestSystemMenuDialogs::init()
{
    // Started again for each row because cleanup() stops it, and because some rows close the
    // server themselves.
    m_fx.start();
    m_languageCalls.clear();
    m_window = std::make_unique<QWidget>();
    // The size matters to the click tests: the dialog must take the same size, and a click near
    // the corner must miss the panel.
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestSystemMenuDialogs::cleanup()
{
    // The window goes before the server stops, so no open dialog is left to react to the server
    // going away.
    m_window.reset(); // closes the dialogs opened above it
    m_fx.stop();
    // Restored here rather than at the end of each test, because a failed check returns from the
    // test early. Later tests compare English texts and would fail in turn.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        setLanguage(QStringLiteral("en"));
}

// Every kind other than "about" and "update" opens Preferences, so a misspelt kind in a row would
// test that dialog instead of failing.
QDialog *TestSystemMenuDialogs::openAbove(const QString &kind)
{
    if (kind == "about")
        return AboutDialog::openAbove(m_window.get());
    if (kind == "update")
        return UpdateCheckerDialog::openAbove(m_window.get());
    // The hook records the code and then really switches the language, as
    // preferencesChipChangesTheLanguage() checks both the call and its effect on the open dialog.
    return SettingsPreferencesDialog::openAbove(m_window.get(), [this](const QString &code) {
        m_languageCalls << code;
        setLanguage(code);
    });
}

// ----- Update check ----------------------------------------------------------------------------------

void TestSystemMenuDialogs::updateOutcomes_data()
{
    // Rows are built before init() has started the server, so each row stores a function and
    // updateOutcomes() later passes it the running server.
    QTest::addColumn<std::function<void(testsupport::FakeAcademyServer &)>>("script");
    QTest::addColumn<QString>("outcome"); // "update", "current" or "failed"
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("channel");
    using Server = testsupport::FakeAcademyServer;
    // The body is captured by value because the returned function runs long after this call has
    // ended.
    const auto answer = [](Json body) {
        return std::function<void(Server &)>([body](Server &s) { s.on("GET", "/api/ping").reply(200, body); });
    };
    const QString upToDate = "Orvana is Up to Date";
    const QString failedMessage = "Installed version v1.0.0 verified locally. Live cloud update check will resume "
                                  "when the API server is reachable.";
    // Translated through an explicit English object, so the expected title does not depend on the
    // language current when the rows are built.
    const QString failedTitle = AppLocalizations(u"en").translate(u"update_check_failed");

    // No release_channel is sent, so the channel falls back to "Production Stable".
    QTest::newRow("same version")
        << answer(Json{{"client_version", "1.0.0"}}) << "current" << upToDate
        << "Version 1.0.0 matches the latest production release (v1.0.0) verified on ZE Zudiz."
        << "Production Stable";
    // Blanks around the version are trimmed before it is compared and shown: " 1.2.0 " becomes
    // v1.2.0. The channel is shown as received.
    QTest::newRow("newer, blanks around, beta")
        << answer(Json{{"client_version", " 1.2.0 "}, {"release_channel", "Beta"}}) << "update"
        << "Update Available (v1.2.0)"
        << "A newer production build (v1.2.0) is available on ZE Zudiz. Current installed version: v1.0.0."
        << "Beta";
    // The versions are compared for difference, not order: 0.9.0 is lower than the installed 1.0.0
    // and is still offered as an update.
    QTest::newRow("older counts as an update")
        << answer(Json{{"client_version", "0.9.0"}}) << "update"
        << "Update Available (v0.9.0)"
        << "A newer production build (v0.9.0) is available on ZE Zudiz. Current installed version: v1.0.0."
        << "Production Stable";
    // An empty version is not an update, but it is not treated as absent either: the message shows
    // a bare "v", whereas an absent version falls back to 1.0.0.
    QTest::newRow("empty version") << answer(Json{{"client_version", ""}}) << "current" << upToDate
                                   << "Version 1.0.0 matches the latest production release (v) verified on ZE Zudiz."
                                   << "Production Stable";
    // A JSON number is turned into text, so 2 becomes "2", differs from "1.0.0" and counts as an
    // update.
    QTest::newRow("number version") << answer(Json{{"client_version", 2}}) << "update"
                                    << "Update Available (v2)"
                                    << "A newer production build (v2) is available on ZE Zudiz. Current installed "
                                       "version: v1.0.0."
                                    << "Production Stable";
    // With no client_version the installed version stands in for the server's, so both numbers in
    // the message are 1.0.0 and nothing is offered.
    QTest::newRow("empty object")
        << answer(Json::object()) << "current" << upToDate
        << "Version 1.0.0 matches the latest production release (v1.0.0) verified on ZE Zudiz."
        << "Production Stable";
    // An explicit null gives the same result as a missing entry, for the version and the channel
    // alike.
    QTest::newRow("null entries")
        << answer(Json{{"client_version", nullptr}, {"release_channel", nullptr}}) << "current" << upToDate
        << "Version 1.0.0 matches the latest production release (v1.0.0) verified on ZE Zudiz."
        << "Production Stable";
    // The server is closed before the dialog opens, so the request has nothing to connect to.
    QTest::newRow("unreachable") << std::function<void(Server &)>([](Server &s) { s.close(); }) << "failed"
                                 << failedTitle << failedMessage << "Production Stable (Local)";
    // A refusing status counts as a failure even with a well-formed JSON body, and the server's
    // own message is not shown.
    QTest::newRow("refusing status") << std::function<void(Server &)>([](Server &s) {
        s.on("GET", "/api/ping").reply(503, Json{{"message", "Maintenance"}});
    }) << "failed" << failedTitle << failedMessage
                                     << "Production Stable (Local)";
    // The answer must be an object at the top level. The version inside the list is ignored,
    // otherwise 9.9.9 would appear as an update.
    QTest::newRow("json list") << answer(Json::array({Json{{"client_version", "9.9.9"}}})) << "failed" << failedTitle
                               << failedMessage << "Production Stable (Local)";
    // Status 200 alone is not enough; a body that cannot be parsed ends as a failure, not as "up
    // to date".
    QTest::newRow("not json") << std::function<void(Server &)>(
                                     [](Server &s) { s.on("GET", "/api/ping").reply(200, QByteArray("pong")); })
                              << "failed" << failedTitle << failedMessage << "Production Stable (Local)";
}

void TestSystemMenuDialogs::updateOutcomes()
{
    QFETCH(std::function<void(testsupport::FakeAcademyServer &)>, script);
    QFETCH(QString, outcome);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, channel);
    // The script must come before the dialog, because opening the dialog starts the check.
    script(*m_fx.server);
    auto *dialog = UpdateCheckerDialog::openAbove(m_window.get());
    QTRY_VERIFY(!dialog->state().isChecking());
    // "current" is the outcome where both flags are false, so these two comparisons tell all three
    // outcomes apart.
    QCOMPARE(dialog->state().updateAvailable(), outcome == "update");
    QCOMPARE(dialog->state().checkFailed(), outcome == "failed");
    QCOMPARE(labelText(dialog, "update_title"), title);
    QCOMPARE(labelText(dialog, "update_message"), message);
    QCOMPARE(labelText(dialog, "update_channel_value"), channel);
    // A failure never shows the green check of "up to date".
    const QString glyph = outcome == "update" ? "system_update" : outcome == "failed" ? "cloud_off" : "check";
    QCOMPARE(key<QLabel>(dialog, "update_status_badge")->text(), MaterialIcons::glyph(glyph));
    QVERIFY(!key(dialog, "update_checking_ring")->isVisible());
    QVERIFY(key(dialog, "update_ok_btn")->isVisible());
}

void TestSystemMenuDialogs::failureInArabicKeepsTheLocalMark()
{
    // Set before opening, so the dialog is built in Arabic from the start.
    setLanguage("ar");
    m_fx.server->on("GET", "/api/ping").reply(500);
    auto *dialog = UpdateCheckerDialog::openAbove(m_window.get());
    QTRY_VERIFY(dialog->state().checkFailed());
    QCOMPARE(labelText(dialog, "update_channel_value"), QString("الإصدار الإنتاجي المستقر (محلي)"));
    QCOMPARE(labelText(dialog, "update_title"), AppLocalizations(u"ar").translate(u"update_check_failed"));
    // Only the start is compared; it shows that the sentence is translated and that the installed
    // version is put into it.
    QVERIFY(labelText(dialog, "update_message").startsWith("تم التحقق محلياً من الإصدار المثبّت v1.0.0."));
    // A channel other than the default stays as received in Arabic.
    m_fx.server->on("GET", "/api/ping").reply(200, Json{{"client_version", "1.2.0"}, {"release_channel", "Beta"}});
    // The first dialog is still open. The second runs a check of its own and receives the new
    // answer, so each dialog keeps its own state.
    auto *second = UpdateCheckerDialog::openAbove(m_window.get());
    QTRY_VERIFY(second->state().updateAvailable());
    QCOMPARE(labelText(second, "update_channel_value"), QString("Beta"));
    QCOMPARE(labelText(second, "update_title"), QString("يتوفر تحديث جديد (v1.2.0)"));
}

void TestSystemMenuDialogs::checkingShowsTheRingAndOneRequest()
{
    // The 400 ms delay holds the dialog in its checking state long enough for the ring to be
    // observed.
    m_fx.server->on("GET", "/api/ping").reply(200, Json{{"client_version", "1.0.0"}}).delay(400);
    auto *dialog = UpdateCheckerDialog::openAbove(m_window.get());
    // Checked without waiting: the state must already be "checking" when openAbove() returns.
    QVERIFY(dialog->state().isChecking());
    QTRY_VERIFY(key<ProgressRing>(dialog, "update_checking_ring")->isVisible());
    QVERIFY(key<ProgressRing>(dialog, "update_checking_ring")->isSpinning());
    QVERIFY(!key(dialog, "update_result")->isVisible());
    QTRY_VERIFY(!dialog->state().isChecking());
    QVERIFY(!key(dialog, "update_checking_ring")->isVisible());
    // Counted after the check has ended, so a repeated request sent during the wait would show up
    // here.
    const auto requests = m_fx.server->requestsTo("GET", "/api/ping");
    QCOMPARE(requests.size(), 1);
}

void TestSystemMenuDialogs::closingDuringTheCheckDropsTheAnswer()
{
    // The request is left without an answer, so the check is still running when the dialog closes.
    m_fx.server->on("GET", "/api/ping").stall();
    QPointer<UpdateCheckerDialog> dialog = UpdateCheckerDialog::openAbove(m_window.get());
    // Closing has to wait until the request has reached the server; otherwise the test could close
    // the dialog before anything was in flight.
    QVERIFY(m_fx.server->waitForRequests(1));
    dialog->close();
    QTRY_VERIFY(!dialog); // deleted on close
    m_fx.server->close(); // the request ends now and finds the dialog gone
    // Keeps the event loop running so that the ended request can deliver its result. The test
    // passes if handling that result does not touch the deleted dialog.
    QTest::qWait(100);
}

void TestSystemMenuDialogs::serverTextsArePlainText()
{
    m_fx.server->on("GET", "/api/ping")
        .reply(200, Json{{"client_version", "<b>2.0</b>"}, {"release_channel", "<i>Nightly</i>"}});
    auto *dialog = UpdateCheckerDialog::openAbove(m_window.get());
    QTRY_VERIFY(dialog->state().updateAvailable());
    // Left to detect the format by itself, a QLabel would render the tags as rich text. The labels
    // must be fixed to plain text so that the tags appear as typed.
    for (const char *name : {"update_title", "update_message", "update_channel_value"})
        QCOMPARE(key<QLabel>(dialog, name)->textFormat(), Qt::PlainText);
    QCOMPARE(labelText(dialog, "update_title"), QString("Update Available (v<b>2.0</b>)"));
    QCOMPARE(labelText(dialog, "update_channel_value"), QString("<i>Nightly</i>"));
}

// ----- About -----------------------------------------------------------------------------------------

void TestSystemMenuDialogs::aboutShowsTheProductFacts()
{
    auto *dialog = AboutDialog::openAbove(m_window.get());
    auto *version = key<QWidget>(dialog, "about_version_row");
    QStringList texts;
    // The row holds the caption first and the value second, and the list is compared in that
    // order.
    for (auto *label : version->findChildren<QLabel *>())
        texts << label->text();
    QCOMPARE(texts, (QStringList{"Version", "1.0.0 (Build 2026.11-RELEASE)"}));
    QCOMPARE(key<QPushButton>(dialog, "about_close_btn")->text(), QString("Close"));
    // The dialog stays open during the switch, so the following checks show that it translates
    // itself in place. The row widget must survive this, since version is used again; its labels
    // are looked up afresh.
    setLanguage("ar");
    QCOMPARE(key<QPushButton>(dialog, "about_close_btn")->text(), QString("إغلاق"));
    texts.clear();
    for (auto *label : version->findChildren<QLabel *>())
        texts << label->text();
    // Only the caption is translated; the version and build text is the same in both languages.
    QCOMPARE(texts, (QStringList{"الإصدار", "1.0.0 (Build 2026.11-RELEASE)"}));
}

// ----- Preferences -----------------------------------------------------------------------------------

void TestSystemMenuDialogs::preferencesChipChangesTheLanguage()
{
    setLanguage("ar");
    auto *dialog = static_cast<SettingsPreferencesDialog *>(openAbove("settings"));
    // Turns null if the switch deletes the dialog, so the later check fails cleanly instead of
    // following a dangling pointer.
    QPointer<SettingsPreferencesDialog> alive(dialog);
    QVERIFY(dialog->chip("ar")->isChecked());
    QVERIFY(!dialog->chip("en")->isChecked());
    QCOMPARE(key<QPushButton>(dialog, "settings_close_btn")->text(), AppLocalizations(u"ar").translate(u"close"));

    // Tapping the current language does nothing.
    QTest::mouseClick(dialog->chip("ar"), Qt::LeftButton);
    QVERIFY(m_languageCalls.isEmpty());

    // Tapping English turns the app, the open dialog included, to English.
    QTest::mouseClick(dialog->chip("en"), Qt::LeftButton);
    QCOMPARE(m_languageCalls, QStringList{"en"});
    QVERIFY(alive);
    QVERIFY(dialog->isVisible());
    QCOMPARE(AppLocalizations::currentLanguageCode(), QString("en"));
    QVERIFY(dialog->chip("en")->isChecked());
    QVERIFY(!dialog->chip("ar")->isChecked());
    QCOMPARE(key<QPushButton>(dialog, "settings_close_btn")->text(), QString("Close"));
    // Arabic runs right to left, so the open dialog must change its layout direction along with
    // its texts.
    QVERIFY(dialog->isLeftToRight());
    // The Arabic chip keeps its own Arabic name after the switch to English, so its speakers can
    // still find it.
    QCOMPARE(dialog->chip("ar")->accessibleName(), QString("العربية (AR)"));
}

void TestSystemMenuDialogs::preferencesWithoutAHookDoesNothing()
{
    // The braces pass an empty function as the hook; tapping a chip must not try to call it.
    auto *dialog = SettingsPreferencesDialog::openAbove(m_window.get(), {});
    QTest::mouseClick(dialog->chip("ar"), Qt::LeftButton);
    QCOMPARE(AppLocalizations::currentLanguageCode(), QString("en"));
    // The marked chip follows the app's language, not the tap: without a hook the language stays
    // English, and so does the mark.
    QVERIFY(dialog->chip("en")->isChecked());
}

void TestSystemMenuDialogs::menuCommandsOpenTheDialogs()
{
    m_fx.server->on("GET", "/api/ping").reply(200, Json{{"client_version", "1.0.0"}});
    // Runs a menu command and returns the newest dialog directly below the window. Earlier dialogs
    // are still open, hence the last child. The qobject_cast at the call then checks that the
    // command opened the right type.
    const auto opened = [this](void (*open)(QWidget *)) -> QDialog * {
        open(m_window.get());
        const auto dialogs = m_window->findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
        return dialogs.isEmpty() ? nullptr : dialogs.constLast();
    };
    QVERIFY(qobject_cast<AboutDialog *>(opened(&SystemMenuService::showAboutDialog)));
    auto *update = qobject_cast<UpdateCheckerDialog *>(opened(&SystemMenuService::showUpdateDialog));
    QVERIFY(update);
    QTRY_VERIFY(!update->state().isChecking());
    auto *settings = qobject_cast<SettingsPreferencesDialog *>(opened(&SystemMenuService::showSettingsDialog));
    QVERIFY(settings);

    // The chip goes through the language hook, read when it is tapped.
    const auto saved = SystemMenuService::onLanguageSelected;
    // The hook is a static shared by the whole process, so it is saved first. The Preferences
    // dialog is already open when the hook is removed, and the tap must then do nothing.
    SystemMenuService::onLanguageSelected = nullptr;
    QTest::mouseClick(settings->chip("ar"), Qt::LeftButton);
    QVERIFY(m_languageCalls.isEmpty());
    // Set while the same dialog is open, so a hook copied at opening would miss this call. It only
    // records the code, so the language stays English.
    SystemMenuService::onLanguageSelected = [this](const QString &code) { m_languageCalls << code; };
    QTest::mouseClick(settings->chip("ar"), Qt::LeftButton);
    // Put back before the comparison, because a failed QCOMPARE returns at once and would leave a
    // hook that points to this test object.
    SystemMenuService::onLanguageSelected = saved;
    QCOMPARE(m_languageCalls, QStringList{"ar"});
}

// ----- Closing ---------------------------------------------------------------------------------------

void TestSystemMenuDialogs::escapeCloses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("about") << "about";
    QTest::newRow("update") << "update";
    QTest::newRow("settings") << "settings";
}

void TestSystemMenuDialogs::escapeCloses()
{
    QFETCH(QString, kind);
    // Needed by the update dialog, which sends its request on opening; the other kinds leave the
    // route unused.
    m_fx.server->on("GET", "/api/ping").reply(200, Json{{"client_version", "1.0.0"}});
    QPointer<QDialog> dialog = openAbove(kind);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(dialog->isModal());
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Waiting for null means the dialog must be deleted on Escape, not merely hidden.
    QTRY_VERIFY(!dialog);
}

void TestSystemMenuDialogs::buttonAndClickOutsideClose_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button"); // empty: a click outside the panel
    QTest::newRow("about button") << "about"
                                  << "about_close_btn";
    QTest::newRow("update button") << "update"
                                   << "update_ok_btn";
    QTest::newRow("settings button") << "settings"
                                     << "settings_close_btn";
    QTest::newRow("about outside") << "about"
                                   << "";
    QTest::newRow("update outside") << "update"
                                    << "";
    QTest::newRow("settings outside") << "settings"
                                      << "";
}

void TestSystemMenuDialogs::buttonAndClickOutsideClose()
{
    QFETCH(QString, kind);
    QFETCH(QString, button);
    m_fx.server->on("GET", "/api/ping").reply(200, Json{{"client_version", "1.0.0"}});
    QPointer<QDialog> dialog = openAbove(kind);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The barrier covers the window it was opened above.
    QCOMPARE(dialog->size(), m_window->size());
    // The OK button is known to be visible once the check has ended, so the click has to wait for
    // that.
    if (kind == "update")
        QTRY_VERIFY(!static_cast<UpdateCheckerDialog *>(dialog.data())->state().isChecking());
    // The point (4, 4) lies in the dialog's top left corner, on the barrier around the panel.
    if (button.isEmpty())
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
    else
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(button), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
}

ORVANA_TEST(TestSystemMenuDialogs)
#include "tst_system_menu_dialogs.moc"
