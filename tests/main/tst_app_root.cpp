// The app root: the language restored from and stored under "vq_app_locale", the toggle and the
// language hook, the app's menu bar in both languages, the language command of the host's menu
// channel, and the one shared session holder created at its first read.

#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "core/services/channel_messenger.h"
#include "core/services/system_menu_service.h"
#include "main/root_navigation_gate.h"
#include "main/app_root.h"
#include "main/app_root_state.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/about/settings_preferences_dialog.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

using testsupport::await;

// Lets languageRestore_data() use the optional as a column type. Its "nothing stored" row needs an
// empty optional, which is not the same as an empty string.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A preference store that counts its writes.
class CountingPreferenceStore : public MemoryPreferenceStore {
public:
    void writeString(const QString &key, const QString &value) override
    {
        // Counts the call before passing it on, so writing the same value again is counted too.
        // storedOnlyWhenChanged() relies on this.
        ++writes;
        MemoryPreferenceStore::writeString(key, value);
    }
    int writes = 0;
};

const QString localeKey = QStringLiteral("vq_app_locale");

// Flattens the menus into lines: a title ends in ":", an item with a submenu in " >", and the
// submenu's items follow with two more leading spaces. The settings menu thus gives "Settings:",
// "Language >" and "  English (EN) ✓". One submenu level is read; a deeper one would appear as a
// plain item.
QStringList labels(const QList<QMenu *> &menus)
{
    QStringList out;
    for (QMenu *menu : menus) {
        out << menu->title() + QStringLiteral(":");
        for (QAction *action : menu->actions()) {
            if (action->menu()) {
                out << action->text() + QStringLiteral(" >");
                for (QAction *item : action->menu()->actions())
                    out << QStringLiteral("  ") + item->text();
            } else {
                out << action->text();
            }
        }
    }
    return out;
}

// Looks the item up by object name, which stays the same when the language changes its text.
// findChild() searches the whole tree below a menu, so the items of the language submenu are found
// as well. The result is null if no menu has the key.
QAction *menuItem(AppRoot &root, const char *key)
{
    for (QMenu *menu : root.menus()) {
        if (auto *action = menu->findChild<QAction *>(QString::fromLatin1(key)))
            return action;
    }
    return nullptr;
}

} // namespace

// The tests change the language through its different entry points (the state, the hook, the
// gate's toggle, the menu, the host's channel and the preferences dialog) and compare the state,
// the process-wide language and the stored code. The stores are shared with the root, so a test
// can prepare them beforehand and read them afterwards, even when the root is gone.
class TestAppRoot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void languageRestore_data();
    void languageRestore();
    void unreadableStoreKeepsEnglish();
    void toggle_data();
    void toggle();
    void storedOnlyWhenChanged();
    void languageHook();
    void hostLanguageCommandReachesTheNextStart();
    void menuBarInBothLanguages();
    void menuBarLanguageItems();
    void menuBarDialogItems();
    void preferencesChipTurnsTheWholeApp();
    void gateGetsTheRootsParts();
    void sessionHolderIsCreatedAtItsFirstRead();

private:
    std::unique_ptr<AppRoot> makeRoot(RootGateFactory factory = {});

    testsupport::ApiTestFixture m_api;
    std::shared_ptr<CountingPreferenceStore> m_preferences;
    std::shared_ptr<MemorySecretStore> m_secrets;
    // Filled by makeRoot()'s own gate factory and left empty with another one. Its callbacks lead
    // back into the root, so they are called only while that root is alive.
    std::optional<RootGateContext> m_gateContext;
};

void TestAppRoot::initTestCase()
{
    // Once for the whole class, since cleanup() clears the language hook but leaves the handler of
    // the menu channel in place.
    SystemMenuService::initialize();
}

void TestAppRoot::init()
{
    m_api.start();
    m_preferences = std::make_shared<CountingPreferenceStore>();
    m_secrets = std::make_shared<MemorySecretStore>();
    // Otherwise the check in languageRestore() that the gate was built could pass on the context
    // of the previous test.
    m_gateContext.reset();
}

void TestAppRoot::cleanup()
{
    testsupport::deleteTopLevelWidgets<QDialog>();
    // The hook outlives its root, and languageHook() begins by checking that none is set.
    SystemMenuService::onLanguageSelected = {};
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    m_api.stop();
}

std::unique_ptr<AppRoot> TestAppRoot::makeRoot(RootGateFactory factory)
{
    if (!factory) {
        factory = [this](RootGateContext context, QWidget *parent) -> QWidget * {
            m_gateContext = context;
            auto *gate = new QLabel(QStringLiteral("gate"), parent);
            gate->setObjectName(QStringLiteral("test_gate"));
            return gate;
        };
    }
    // A second root made in the same test gets the same stores and starts from what the first one
    // left there.
    return std::make_unique<AppRoot>(AppRoot::Services{m_preferences, m_secrets, factory});
}

void TestAppRoot::languageRestore_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    QTest::newRow("nothing stored") << std::optional<QString>() << "en" << Qt::LeftToRight;
    QTest::newRow("ar") << std::optional<QString>("ar") << "ar" << Qt::RightToLeft;
    QTest::newRow("en") << std::optional<QString>("en") << "en" << Qt::LeftToRight;
    QTest::newRow("another language is ignored") << std::optional<QString>("fr") << "en" << Qt::LeftToRight;
    QTest::newRow("capitals are not a supported code") << std::optional<QString>("AR") << "en" << Qt::LeftToRight;
}

void TestAppRoot::languageRestore()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, locale);
    QFETCH(Qt::LayoutDirection, direction);
    // Put straight into the stored values and not through writeString(), so the counter still
    // stands at 0 for the check at the end.
    if (stored)
        m_preferences->values.insert(localeKey, *stored);

    const auto root = makeRoot();
    QCOMPARE(root->state().locale(), locale);
    QCOMPARE(AppLocalizations::currentLanguageCode(), locale);
    QCOMPARE(QApplication::layoutDirection(), direction);
    // In force before the gate was built, and never written back.
    QVERIFY(m_gateContext);
    QCOMPARE(m_preferences->writes, 0);
    // With "fr" stored the app runs in English, yet "fr" stays in the store: ignoring a code does
    // not erase it.
    QCOMPARE(m_preferences->readString(localeKey), stored);
}

void TestAppRoot::unreadableStoreKeepsEnglish()
{
    m_preferences->values.insert(localeKey, QStringLiteral("ar"));
    // The stored code is "ar", so a readable store would start this root in Arabic. English
    // therefore shows that the failed read counted as nothing stored.
    m_preferences->failing = true;
    const auto root = makeRoot();
    QCOMPARE(root->state().locale(), QStringLiteral("en"));
    // A change still applies for this run, though it cannot be stored.
    root->state().setLocale(QStringLiteral("ar"));
    QCOMPARE(root->state().locale(), QStringLiteral("ar"));
    QCOMPARE(AppLocalizations::currentLanguageCode(), QStringLiteral("ar"));
}

void TestAppRoot::toggle_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("en to ar") << "en"
                              << "ar";
    QTest::newRow("ar to en") << "ar"
                              << "en";
    // The toggle does not look for a supported code: of the four rows only "en" leads to Arabic,
    // and "fr" and "AR" go to "en".
    QTest::newRow("another code to en") << "fr"
                                        << "en";
    QTest::newRow("capitals to en") << "AR"
                                    << "en";
}

void TestAppRoot::toggle()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    const auto root = makeRoot();
    SystemMenuService::onLanguageSelected(from); // the hook sets any code
    QCOMPARE(root->state().locale(), from);
    m_gateContext->onToggleLocale();
    QCOMPARE(root->state().locale(), to);
    QCOMPARE(m_preferences->readString(localeKey), std::optional<QString>(to));
}

// "Changed" means a call of setLocale() here, not a different code. The counts run 0 at the start,
// 1 after the first "ar" and 2 after the second, for writes and rebuilds alike.
void TestAppRoot::storedOnlyWhenChanged()
{
    const auto root = makeRoot();
    QCOMPARE(m_preferences->writes, 0); // a first start writes nothing
    int rebuilds = 0;
    connect(&root->state(), &AppRootState::localeChanged, this, [&] { ++rebuilds; });

    root->state().setLocale(QStringLiteral("ar"));
    QCOMPARE(m_preferences->writes, 1);
    QCOMPARE(rebuilds, 1);
    // Choosing the current language again rewrites the same code and rebuilds.
    root->state().setLocale(QStringLiteral("ar"));
    QCOMPARE(m_preferences->writes, 2);
    QCOMPARE(rebuilds, 2);
    QCOMPARE(m_preferences->readString(localeKey), std::optional<QString>("ar"));
}

void TestAppRoot::languageHook()
{
    QVERIFY(!SystemMenuService::onLanguageSelected);
    auto root = makeRoot();
    QVERIFY(SystemMenuService::onLanguageSelected);
    SystemMenuService::onLanguageSelected(QStringLiteral("ar"));
    QCOMPARE(root->state().locale(), QStringLiteral("ar"));
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_preferences->readString(localeKey), std::optional<QString>("ar"));

    // The hook outlives a root that is gone without harm.
    root.reset();
    SystemMenuService::onLanguageSelected(QStringLiteral("en"));
    // "en" was sent after the root had gone; the store still holds "ar", so the call reached
    // nothing.
    QCOMPARE(m_preferences->readString(localeKey), std::optional<QString>("ar"));
}

void TestAppRoot::hostLanguageCommandReachesTheNextStart()
{
    {
        const auto root = makeRoot();
        const std::optional<engine::Bytes> message =
            engine::encodeMethodCall({"setLanguage", engine::ChannelMap{{"code", "ar"}}});
        // Handed to the messenger directly, without an engine and its queue, so the command has
        // taken effect when the call returns and the next lines need no wait.
        ChannelMessenger::instance().handleMessage("com.vqgroup.player/system_menu", *message);
        QCOMPARE(root->state().locale(), QStringLiteral("ar"));
        QCOMPARE(m_preferences->readString(localeKey), std::optional<QString>("ar"));
    }
    // Takes the process-wide language back to English, so that the Arabic of the next root can
    // only come from the store.
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    const auto next = makeRoot();
    QCOMPARE(next->state().locale(), QStringLiteral("ar"));
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
}

void TestAppRoot::menuBarInBothLanguages()
{
    const auto root = makeRoot();
    QCOMPARE(labels(root->menus()),
        QStringList({"Orvana:", "About Orvana", "Check for Updates...", "Settings:", "Language >", "  English (EN) ✓",
            QStringLiteral("  العربية (AR)"), "Preferences...", "Help:", "Check for Updates...", "About Orvana"}));

    root->state().setLocale(QStringLiteral("ar"));
    // The menus are read anew after the change. The check mark has moved from the English item to
    // the Arabic one, while both language names and the title "Orvana" stay as they were.
    QCOMPARE(labels(root->menus()),
        QStringList({"Orvana:", QStringLiteral("حول Orvana"), QStringLiteral("التحقق من التحديثات..."),
            QStringLiteral("الإعدادات:"), QStringLiteral("اللغة >"), "  English (EN)",
            QStringLiteral("  العربية (AR) ✓"), QStringLiteral("التفضيلات..."), QStringLiteral("مساعدة:"),
            QStringLiteral("التحقق من التحديثات..."), QStringLiteral("حول Orvana")}));
}

void TestAppRoot::menuBarLanguageItems()
{
    const auto root = makeRoot();
    QAction *arabic = menuItem(*root, "app_menu_language_ar");
    QAction *english = menuItem(*root, "app_menu_language_en");
    QVERIFY(arabic && english);

    arabic->trigger();
    QCOMPARE(root->state().locale(), QStringLiteral("ar"));
    QCOMPARE(m_preferences->writes, 1);
    // The pointer was fetched before the change and still shows the new text, so the items are
    // relabelled in place and not made again.
    QVERIFY(arabic->text().endsWith(QStringLiteral(" ✓")));
    // The checked item again: the same code is written again.
    arabic->trigger();
    QCOMPARE(m_preferences->writes, 2);
    english->trigger();
    QCOMPARE(root->state().locale(), QStringLiteral("en"));
    QCOMPARE(m_preferences->readString(localeKey), std::optional<QString>("en"));
}

void TestAppRoot::menuBarDialogItems()
{
    auto root = makeRoot();
    QWidget *frame = root->frame();
    QCOMPARE(SystemMenuService::navigatorKey.frame(), frame);
    root->show();

    const auto opened = [frame](QAction *action) {
        const int before = int(frame->findChildren<QDialog *>(Qt::FindDirectChildrenOnly).size());
        action->trigger();
        const QList<QDialog *> now = frame->findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
        return now.size() == before + 1 ? now.last()->objectName() : QStringLiteral("<none>");
    };
    const auto directly = [frame](void (*open)(QWidget *)) {
        // The call must have added a dialog, as last() needs a list that is not empty. The dialog
        // is deleted right after its name is read, so the next call starts without one.
        open(frame);
        const QList<QDialog *> now = frame->findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
        const QString name = now.last()->objectName();
        delete now.last();
        return name;
    };
    const QString about = directly(&SystemMenuService::showAboutDialog);
    const QString update = directly(&SystemMenuService::showUpdateDialog);
    const QString settings = directly(&SystemMenuService::showSettingsDialog);

    const auto openedAndClosed = [&](const char *key) {
        const QString name = opened(menuItem(*root, key));
        // The search stops at direct children because deleting a dialog deletes what is inside it,
        // so a nested dialog must not be in the same list.
        qDeleteAll(frame->findChildren<QDialog *>(Qt::FindDirectChildrenOnly));
        return name;
    };
    QCOMPARE(openedAndClosed("app_menu_orvana_about"), about);
    QCOMPARE(openedAndClosed("app_menu_orvana_updates"), update);
    QCOMPARE(openedAndClosed("app_menu_preferences"), settings);
    QCOMPARE(openedAndClosed("app_menu_help_updates"), update);
    QCOMPARE(openedAndClosed("app_menu_help_about"), about);

    // Without a frame the items do nothing.
    SystemMenuService::navigatorKey.attach(nullptr);
    menuItem(*root, "app_menu_help_about")->trigger();
    QVERIFY(frame->findChildren<QDialog *>().isEmpty());
}

void TestAppRoot::preferencesChipTurnsTheWholeApp()
{
    // Arabic at start; the Preferences dialog of the menu shows the Arabic chip checked, and the
    // English chip turns the app, the open dialog included, to English and stores "en".
    m_preferences->writeString(localeKey, QStringLiteral("ar"));
    auto root = makeRoot();
    root->show();
    QCOMPARE(root->state().locale(), QStringLiteral("ar"));
    SystemMenuService::showSettingsDialog(root->frame());
    auto *dialog = root->frame()->findChild<SettingsPreferencesDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->chip(QStringLiteral("ar"))->isChecked());
    QCOMPARE(dialog->findChild<QAbstractButton *>(QStringLiteral("settings_close_btn"))->text(),
        AppLocalizations(u"ar").translate(u"close"));

    QTest::mouseClick(dialog->chip(QStringLiteral("en")), Qt::LeftButton);
    QCOMPARE(root->state().locale(), QStringLiteral("en"));
    QCOMPARE(m_preferences->readString(localeKey), std::optional<QString>("en"));
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    // The dialog's texts may follow the language a little later, so this check waits, unlike those
    // of the state and the store before it.
    QTRY_COMPARE(
        dialog->findChild<QAbstractButton *>(QStringLiteral("settings_close_btn"))->text(), QStringLiteral("Close"));
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->chip(QStringLiteral("en"))->isChecked());
}

void TestAppRoot::gateGetsTheRootsParts()
{
    // The standard gate factory builds the navigation gate inside the frame; the gate reads the
    // session holder in its first build, after its first course-list request has gone out.
    auto root = std::make_unique<AppRoot>(AppRoot::Services{m_preferences, m_secrets, {}});
    auto *gate = qobject_cast<RootNavigationGate *>(root->gate());
    QVERIFY(gate);
    QCOMPARE(gate->parentWidget(), root->frame());
    QVERIFY(root->state().hasSessionHolder());
    QCOMPARE(gate->scaffoldInput().workspaceMode, QStringLiteral("guest"));
    // The scaffold's language button is the root's toggle.
    gate->scaffoldInput().onToggleLocale();
    QCOMPARE(root->state().locale(), QStringLiteral("ar"));
    // Its first course-list load ends here, and the home page's loads after it (none is left to
    // reach the next test's server).
    QTRY_COMPARE(gate->state().refreshCounter, 1);
    QVERIFY(testsupport::waitForRequestsToEnd());
}

void TestAppRoot::sessionHolderIsCreatedAtItsFirstRead()
{
    m_secrets->setEntry(AuthViewModel::tokenEntryName, QStringLiteral("tok-1"));
    Json user = Json::object();
    // The server sends the id as a number; the user model gives it back as the string "7".
    user["id"] = 7;
    user["name"] = "Sam Lee";
    user["email"] = "sam@academy.test";
    user["role"] = "student";
    m_api.server->on("GET", "/api/user").reply(200, user);

    const auto root = makeRoot();
    QVERIFY(!root->state().hasSessionHolder());
    // A stored token alone causes no request: the session check waits for the first read of the
    // holder.
    QVERIFY(m_api.server->requests().isEmpty());

    AuthViewModel &holder = m_gateContext->sessionHolder();
    QVERIFY(root->state().hasSessionHolder());
    QCOMPARE(&m_gateContext->sessionHolder(), &holder); // one instance
    QCOMPARE(&root->state().sessionHolder(), &holder);
    // Its restore started at once: the stored token is checked with the server.
    QVERIFY(m_api.server->waitForRequests(1));
    QCOMPARE(m_api.server->requests().first().path, QStringLiteral("/api/user"));
    QCOMPARE(m_api.server->requests().first().header("Authorization"), QByteArray("Bearer tok-1"));
    QTRY_VERIFY(holder.currentUser() != nullptr);
    QCOMPARE(holder.currentUser()->id(), QStringLiteral("7"));
    // Language changes keep the same holder.
    root->state().setLocale(QStringLiteral("ar"));
    QCOMPARE(&m_gateContext->sessionHolder(), &holder);
}

ORVANA_TEST(TestAppRoot)
#include "tst_app_root.moc"
