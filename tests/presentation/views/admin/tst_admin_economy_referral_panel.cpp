// The economy panel against the fake academy server: the four reads of a full load and the order
// they apply in, the economy save (its body, its checks, the tree reload that follows, waiting for
// the settings read), the level changes (busy controls, the stored percentage behind a rounded
// field, the switch that follows the server, an empty level list after the last delete) and
// answers of the wrong shape.

#include "core/localization/app_localizations.h"
#include "data/services/api_service.h"
#include "presentation/views/admin/admin_economy_referral_panel.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/toggle_switch.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using testsupport::AcademyScenario;

namespace {

// The paths are shared by the answers set up and the requests counted, so a count of zero cannot
// come from a path spelled differently in the two places.
const char *const economySettingsPath = "/api/admin/site-settings";
const char *const economyConfigsPath = "/api/admin/referral-configs";
const char *const economyTreePath = "/api/admin/referral-tree";
const char *const economyCouponsPath = "/api/admin/coupons";

// Wraps the settings in the envelope the server uses. The settings are passed in as they are, so
// an empty object stands for an answer that was read but sets nothing.
Json economySettingsAnswer(const Json &settings)
{
    return Json{{"success", true}, {"settings", settings}};
}

// Builds the level configuration answer. With no code the key is left out altogether, so the
// answer says nothing about the default referrer and the settings' own code can stand.
Json economyConfigAnswer(const Json &levels, const QString &code = {})
{
    Json answer = Json::object();
    answer["configs"] = levels;
    // One account has a referral code and the other has none, to show that both are kept in the
    // list while just the first can be picked.
    answer["admins"] = Json::parse(R"([{"name":"House","referral_code":"HOUSE1"},{"name":"Nobody"}])");
    if (!code.isEmpty())
        answer["default_referrer_code"] = code.toStdString();
    return answer;
}

// Two levels of 10 and 5 percent, 15 in all, which is the share the split figures take for
// referrals. Neither says whether it is active, and the panel counts such a level as active.
const Json &economyTwoLevels()
{
    static const Json levels = Json::parse(R"([{"level":1,"percentage":10},{"level":2,"percentage":5}])");
    return levels;
}

// One root with one child, so the answer holds two people at different depths.
Json economyTreeAnswer()
{
    return Json::parse(R"({"summary":{"referred_users_count":2},"roots":[{"id":1,"name":"Root","children":[{"id":2}]}]})");
}

// Finds a widget by object name at any depth and gives null when it is missing or of another type.
// Several checks rely on that null to show that a control was not built.
template <typename T = QWidget>
T *economyKey(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

} // namespace

// Drives the economy panel through a fake server that init() fills with good answers. A test
// replaces the answers it is about, opens the panel, waits for the loading, saving or level state
// to end, and then compares fields, notices and recorded requests. The server keeps no state of
// its own: after an accepted change it still gives the old answer unless the test sets a new one.
class TestAdminEconomyReferralPanel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theFourReadsGoAtOnceAndApplyInOrder();
    void anEmptySettingsObjectKeepsTheFields();
    void answersOfTheWrongShape_data();
    void answersOfTheWrongShape();
    void savingSendsTheFiveEntriesAndReloadsOnlyTheTree();
    void savingRefusesNumbersOutOfRange();
    void savingWaitsForASuccessfulSettingsRead();
    void aLevelChangeHoldsEveryLevelControl();
    void aSyncedFieldSavesTheStoredPercentage();
    void theSwitchFollowsTheServer();
    void anEmptyLevelListAfterTheLastDeleteClearsTheCards();
    void addingChecksThePercentageAndSendsOnlyItAndTheFlag();

private:
    // Returns at once, without waiting for the load, so that a test can look at the panel while
    // its reads are under way.
    AdminEconomyReferralPanel *open();
    void answerEverything(const Json &settings, const Json &levels);
    QLineEdit *field(const QString &key) const;
    void retype(const QString &key, const QString &text);
    // Counts the requests recorded for a method and path so far. It does not wait, so a request
    // still to be sent is not in it.
    int hits(const QByteArray &method, const char *path) const;

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AcademyScenario> m_academy;
    // Turns null when the panel is deleted, so the test that deletes it early leaves cleanup()
    // nothing to do.
    QPointer<AdminEconomyReferralPanel> m_panel;
};

// Runs before each test and each data row. The answers must be in place before open(), because the
// panel starts to read as soon as it is opened.
void TestAdminEconomyReferralPanel::init()
{
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_academy->signedInAs("admin");
    answerEverything(Json{{"instructor_revenue_share_percent", 80}}, economyTwoLevels());
}

// The panel goes first, so that no answer arrives at it while the rest is taken down, and its
// requests have to end before the server they were sent to is stopped.
void TestAdminEconomyReferralPanel::cleanup()
{
    delete m_panel;
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_academy.reset();
    m_fx.stop();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

// Sets a good answer for all four reads. Tests register a path again, before or after opening, to
// change what the next read of it gets.
void TestAdminEconomyReferralPanel::answerEverything(const Json &settings, const Json &levels)
{
    m_fx.server->on("GET", economySettingsPath).reply(200, economySettingsAnswer(settings));
    m_fx.server->on("GET", economyConfigsPath).reply(200, economyConfigAnswer(levels));
    m_fx.server->on("GET", economyTreePath).reply(200, economyTreeAnswer());
    m_fx.server->on("GET", economyCouponsPath)
        .reply(200, Json::parse(R"({"data":[{"id":4,"code":"VQ26","discount_percent":20}]})"));
}

AdminEconomyReferralPanel *TestAdminEconomyReferralPanel::open()
{
    m_panel = new AdminEconomyReferralPanel(m_academy->context().makeClient());
    m_panel->resize(1100, 1600);
    m_panel->show();
    return m_panel;
}

// Looks the field up anew on each call, so it also works after a reload has rebuilt the level
// cards.
QLineEdit *TestAdminEconomyReferralPanel::field(const QString &key) const
{
    return economyKey<QLineEdit>(m_panel, key);
}

// Replaces a field's text with key presses, as a user would. Setting the text from code does not
// emit QLineEdit's textEdited signal, so the panel could not tell it from a value it had filled in
// itself. A missing field fails the test, but returns just from this helper.
void TestAdminEconomyReferralPanel::retype(const QString &key, const QString &text)
{
    QLineEdit *edit = field(key);
    QVERIFY2(edit, qPrintable(key));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The size is turned into an int so that it can be compared with plain integer literals, since
// QCOMPARE wants both sides to have the same type.
int TestAdminEconomyReferralPanel::hits(const QByteArray &method, const char *path) const
{
    return int(m_fx.server->requestsTo(method, path).size());
}

// The delayed settings answer separates asking from applying: the other three requests arrive
// meanwhile, yet their values stay out of the state until the last answer is in.
void TestAdminEconomyReferralPanel::theFourReadsGoAtOnceAndApplyInOrder()
{
    // The settings name one default referrer and the configuration another. The settings answer is
    // also the last to arrive, so if values were applied by arrival SETTING1 would win. The bonus
    // flag comes as the string "1" and has to be read as on.
    m_fx.server->on("GET", economySettingsPath)
        .reply(200, economySettingsAnswer(Json{{"instructor_revenue_share_percent", 75}, {"welcome_bonus_enabled", "1"},
                                                {"default_referrer_code", "SETTING1"}}))
        .delay(400);
    m_fx.server->on("GET", economyConfigsPath).reply(200, economyConfigAnswer(economyTwoLevels(), QStringLiteral("CONFIG1")));
    AdminEconomyReferralPanel *panel = open();
    QVERIFY(panel->state().isLoadingEconomy());
    // The other three are asked while the settings are still on their way, and nothing applies
    // before all four have ended.
    QTRY_VERIFY(hits("GET", economyConfigsPath) == 1 && hits("GET", economyTreePath) == 1 &&
                hits("GET", economyCouponsPath) == 1);
    QCOMPARE(hits("GET", economySettingsPath), 1);
    // The configuration may well have been answered by now, but its levels must not show while the
    // settings are still missing.
    QVERIFY(panel->state().referralTiers.empty());
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    const AdminEconomyReferralPanelState &s = panel->state();
    QCOMPARE(s.instructorShare, QString("75"));
    QVERIFY(s.welcomeBonusEnabled);
    QCOMPARE(s.fallbackReferrerCode, QString("CONFIG1")); // the configuration's code wins
    QCOMPARE(field(QStringLiteral("admin_fallback_referrer_code_input"))->text(), QString("CONFIG1"));
    QCOMPARE(s.referralTiers.size(), std::size_t(2));
    QCOMPARE(field(QStringLiteral("admin_referral_level_1_input"))->text(), QString("10"));
    QCOMPARE(s.houseAccounts.size(), std::size_t(2));
    QVERIFY(economyKey(panel, QStringLiteral("admin_house_pick_HOUSE1"))); // the account without a code has no chip
    QCOMPARE(s.treeSummary.referredUsers(), QString("2"));
    // The answer has one root, so a count of two means that the child is held as an entry of its
    // own.
    QCOMPARE(s.treeRoots->size(), std::size_t(2));
    QCOMPARE(s.promoCoupons->size(), std::size_t(1));
    // Worked out as 100 - 75 for the instructor - 15 for the two levels = 10 percent, shown again
    // as dollars of a 100 dollar sale.
    QCOMPARE(economyKey<TagLabel>(panel, QStringLiteral("admin_split_net_tag"))->text(), QString("Platform Net: 10.0% ($10.00)"));
    QVERIFY(economyKey<QPushButton>(panel, QStringLiteral("admin_save_economy_rules_btn"))->isEnabled());
}

// A setting that the server leaves out keeps the value the panel began with: 80 percent, 50.00 and
// 100. The read still counts as successful, so saving is allowed.
void TestAdminEconomyReferralPanel::anEmptySettingsObjectKeepsTheFields()
{
    answerEverything(Json::object(), economyTwoLevels());
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QCOMPARE(panel->state().instructorShare, QString("80"));
    QCOMPARE(panel->state().welcomeBonusAmount, QString("50.00"));
    QCOMPARE(field(QStringLiteral("admin_min_payout_multiple_input"))->text(), QString("100"));
    QVERIFY(economyKey<QPushButton>(panel, QStringLiteral("admin_save_economy_rules_btn"))->isEnabled()); // it was read
}

// The two flags tell how far the applying got. The order is settings, configuration, tree,
// coupons, so a bad tree still lets the levels in but stops before the coupons.
void TestAdminEconomyReferralPanel::answersOfTheWrongShape_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("levelsApplied");
    QTest::addColumn<bool>("couponsApplied");
    QTest::newRow("settings a list: nothing") << economySettingsPath << R"({"settings":[1]})" << false << false;
    // The level list itself is well formed here. It is still not applied, because the accounts in
    // the same answer are wrong and the configuration is taken as a whole or not at all.
    QTest::newRow("admins an object: nothing") << economyConfigsPath << R"({"configs":[{"level":1}],"admins":{}})"
                                               << false << false;
    QTest::newRow("roots an object: what comes before the tree")
        << economyTreePath << R"({"roots":{}})" << true << false;
}

void TestAdminEconomyReferralPanel::answersOfTheWrongShape()
{
    QFETCH(QString, path);
    QFETCH(QString, answer);
    m_fx.server->on("GET", path).reply(200, Json::parse(answer.toStdString()));
    AdminEconomyReferralPanel *panel = open();
    // Loading has to end for a malformed answer too. Were the state left on, the panel would stay
    // in its loading state for good.
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QTEST(!panel->state().referralTiers.empty(), "levelsApplied");
    QTEST(!panel->state().promoCoupons->empty(), "couponsApplied");
    QCOMPARE(testsupport::shownNotice(panel, QStringLiteral("staff_notice")), QString("<no notice>")); // no notice for a load
}

// Edits the form in four ways, saves once and then checks three things: the exact body, which
// reads follow, and that the typed text is left alone.
void TestAdminEconomyReferralPanel::savingSendsTheFiveEntriesAndReloadsOnlyTheTree()
{
    m_fx.server->on("PUT", economySettingsPath).reply(200, Json{{"success", true}});
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    // The spaces are typed on purpose. The request must carry "75" without them, while the field
    // still shows " 75 " after the save.
    retype(QStringLiteral("admin_instructor_share_input"), QStringLiteral(" 75 "));
    retype(QStringLiteral("admin_welcome_bonus_amount_input"), QStringLiteral("12.5"));
    QTest::mouseClick(economyKey<ToggleSwitch>(panel, QStringLiteral("admin_welcome_bonus_switch")), Qt::LeftButton);
    QTest::mouseClick(economyKey<QPushButton>(panel, QStringLiteral("admin_house_pick_HOUSE1")), Qt::LeftButton);
    QCOMPARE(field(QStringLiteral("admin_fallback_referrer_code_input"))->text(), QString("HOUSE1"));
    QCOMPARE(hits("PUT", economySettingsPath), 0); // picks and switches send nothing
    auto *save = economyKey<QPushButton>(panel, QStringLiteral("admin_save_economy_rules_btn"));
    QTest::mouseClick(save, Qt::LeftButton);
    // Checked straight after the click, so the button has to be disabled before the answer comes,
    // which keeps a second press from sending the save twice.
    QVERIFY(!save->isEnabled());
    QTRY_COMPARE(testsupport::shownNotice(panel, QStringLiteral("staff_notice")), QString("Platform economy and payout rules saved live."));
    // The tree is read again as part of the save, so both states must have ended before the
    // requests are counted.
    QTRY_VERIFY(!panel->state().isSavingEconomy() && !panel->state().isLoadingEconomy());
    const QList<testsupport::RecordedRequest> puts = m_fx.server->requestsTo("PUT", economySettingsPath);
    QCOMPARE(puts.size(), 1);
    // Compared byte for byte, so the order of the keys counts as well as the values, and all five
    // travel as strings. The switch was off and one click makes it "1"; the payout multiple was
    // not touched and goes as its starting 100.
    QCOMPARE(puts[0].body, QByteArray(R"({"settings":{"welcome_bonus_enabled":"1","welcome_bonus_amount":"12.5",)"
                                      R"("default_referrer_code":"HOUSE1","instructor_revenue_share_percent":"75",)"
                                      R"("min_payout_multiple":"100"}})"));
    // Only the tree is read again; the fields keep what was typed.
    QCOMPARE(hits("GET", economyTreePath), 2);
    QCOMPARE(hits("GET", economySettingsPath), 1);
    QCOMPARE(hits("GET", economyConfigsPath), 1);
    QCOMPARE(hits("GET", economyCouponsPath), 1);
    QCOMPARE(field(QStringLiteral("admin_instructor_share_input"))->text(), QString(" 75 "));
    QVERIFY(save->isEnabled());
}

// "nan" is a case of its own: number parsers may accept it, and it then slips past plain range
// comparisons, being neither below 0 nor above 100.
void TestAdminEconomyReferralPanel::savingRefusesNumbersOutOfRange()
{
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    retype(QStringLiteral("admin_instructor_share_input"), QStringLiteral("nan"));
    QCOMPARE(economyKey<TagLabel>(panel, QStringLiteral("admin_split_instructor_tag"))->text(),
        QString("Instructor: 80.0% ($80.00)")); // the split counts 80
    QTest::mouseClick(economyKey<QPushButton>(panel, QStringLiteral("admin_save_economy_rules_btn")), Qt::LeftButton);
    // The notice is compared without waiting, because the values are checked before anything is
    // sent and no answer is involved.
    QCOMPARE(testsupport::shownNotice(panel, QStringLiteral("staff_notice")),
        QString("Enter the instructor share as a number from 0 to 100, and the amounts as numbers of 0 or more."));
    QCOMPARE(hits("PUT", economySettingsPath), 0);
}

// After a failed read the fields hold built-in defaults, which look like real settings. Saving
// them would overwrite what the server has, so the button stays off until a settings read
// succeeds.
void TestAdminEconomyReferralPanel::savingWaitsForASuccessfulSettingsRead()
{
    m_fx.server->on("GET", economySettingsPath).reply(503, Json{{"message", "Down."}});
    // Adding a level is allowed although the settings are unknown, and it is the way to a new full
    // load here.
    m_fx.server->on("POST", economyConfigsPath).reply(201, Json{{"message", "Added."}});
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    auto *save = economyKey<QPushButton>(panel, QStringLiteral("admin_save_economy_rules_btn"));
    QVERIFY(!save->isEnabled());
    QCOMPARE(field(QStringLiteral("admin_instructor_share_input"))->text(), QString("80")); // the built-in defaults
    QCOMPARE(testsupport::shownNotice(panel, QStringLiteral("staff_notice")), QString("<no notice>"));
    // The next full load (after a level is added) reads the settings.
    m_fx.server->on("GET", economySettingsPath).reply(200, economySettingsAnswer(Json{{"min_payout_multiple", 200}}));
    // The percentage field for a new level is left as it starts, and that value is accepted.
    QTest::mouseClick(economyKey<QPushButton>(panel, QStringLiteral("admin_add_referral_tier_btn")), Qt::LeftButton);
    QTRY_VERIFY(save->isEnabled());
    QCOMPARE(field(QStringLiteral("admin_min_payout_multiple_input"))->text(), QString("200"));
}

// Changes to levels are held one at a time across all the cards, since each reloads the whole list
// and could replace a card while another change is under way.
void TestAdminEconomyReferralPanel::aLevelChangeHoldsEveryLevelControl()
{
    // An answer that does not come keeps the panel busy for as long as the checks need.
    m_fx.server->on("PUT", "/api/admin/referral-configs/{level}").stall();
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QTest::mouseClick(economyKey<QPushButton>(panel, QStringLiteral("admin_referral_level_1_save")), Qt::LeftButton);
    QVERIFY(panel->state().isTierBusy());
    // Takes in both cards and the add button, though just level 1 is being saved. The key is
    // passed as the failure message, so the output names the control that was left enabled.
    for (const char *key : {"admin_add_referral_tier_btn", "admin_referral_level_1_save", "admin_referral_level_2_save",
             "admin_referral_level_1_switch", "admin_referral_level_2_switch", "admin_referral_level_2_delete"}) {
        QWidget *control = economyKey(panel, QString::fromLatin1(key));
        QVERIFY2(control && !control->isEnabled(), key);
    }
    // isVisibleTo() asks whether the button would show along with the panel, so the result does
    // not depend on the window being on screen.
    QVERIFY(!economyKey(panel, QStringLiteral("admin_referral_level_1_delete"))->isVisibleTo(panel)); // only the highest
    // The economy save is not held by it.
    QVERIFY(economyKey(panel, QStringLiteral("admin_save_economy_rules_btn"))->isEnabled());
    // The stalled request would not end by itself, and cleanup() waits for requests to end.
    // Closing the server breaks it off, and by then no panel is left to take the failure.
    delete m_panel;
    m_fx.server->close();
}

// The field shows one decimal, so a stored 2.75 appears as 2.8. Saving the field as it stands must
// send 2.75, or each save without an edit would shift the percentage.
void TestAdminEconomyReferralPanel::aSyncedFieldSavesTheStoredPercentage()
{
    m_fx.server->on("GET", economyConfigsPath)
        .reply(200, economyConfigAnswer(Json::parse(R"([{"level":1,"percentage":2.75}])")));
    m_fx.server->on("PUT", "/api/admin/referral-configs/{level}").reply(200, Json::object());
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QCOMPARE(field(QStringLiteral("admin_referral_level_1_input"))->text(), QString("2.8"));
    QTest::mouseClick(economyKey<QPushButton>(panel, QStringLiteral("admin_referral_level_1_save")), Qt::LeftButton);
    QTRY_COMPARE(testsupport::shownNotice(panel, QStringLiteral("staff_notice")), QString("Level 1 saved."));
    // Level controls are disabled while a change runs, so the field can be used again only after
    // this wait.
    QTRY_VERIFY(!panel->state().isTierBusy());
    // An edited field sends what was typed; Enter in it saves.
    retype(QStringLiteral("admin_referral_level_1_input"), QStringLiteral("2.9"));
    QTest::keyClick(field(QStringLiteral("admin_referral_level_1_input")), Qt::Key_Return);
    // The answers were registered for any level, while the requests are counted by the path in
    // full, so this also checks that the change went to level 1.
    QTRY_COMPARE(hits("PUT", "/api/admin/referral-configs/1"), 2);
    QTRY_VERIFY(!panel->state().isTierBusy());
    const QList<testsupport::RecordedRequest> puts = m_fx.server->requestsTo("PUT", "/api/admin/referral-configs/1");
    // The first body has the stored value, the second the typed one. Both also send the active
    // flag, which the answer left out and the panel takes as true.
    QCOMPARE(puts[0].body, QByteArray(R"({"percentage":2.75,"is_active":true})"));
    QCOMPARE(puts[1].body, QByteArray(R"({"percentage":2.9,"is_active":true})"));
    // One read on opening and one after each of the two saves.
    QCOMPARE(hits("GET", economyConfigsPath), 3); // each change reloads everything
}

// The switch shows what the server last said. A click sends the wish to change it, and the switch
// moves only when a reload brings the new value.
void TestAdminEconomyReferralPanel::theSwitchFollowsTheServer()
{
    // The delay leaves time to see the switch unmoved while the answer is on its way.
    m_fx.server->on("PUT", "/api/admin/referral-configs/{level}").reply(422, Json{{"message", "No."}}).delay(300);
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    auto *active = economyKey<ToggleSwitch>(panel, QStringLiteral("admin_referral_level_2_switch"));
    QTest::mouseClick(active, Qt::LeftButton);
    QVERIFY(active->isOn()); // not before the server says so
    QTRY_COMPARE(hits("PUT", "/api/admin/referral-configs/2"), 1);
    QTRY_COMPARE(testsupport::shownNotice(panel, QStringLiteral("staff_notice")), QString("No."));
    QVERIFY(active->isOn());
    // The body asks for the opposite of what the switch shows, and sends the percentage along
    // unchanged. It reads 5.0 because the panel holds it as a floating point number, although the
    // server gave 5.
    QCOMPARE(m_fx.server->requestsTo("PUT", "/api/admin/referral-configs/2")[0].body,
        QByteArray(R"({"percentage":5.0,"is_active":false})"));
    // Accepted: the reload brings the paused level; it leaves the split.
    m_fx.server->on("PUT", "/api/admin/referral-configs/{level}").reply(200, Json{{"message", "Paused."}});
    // The accepted change alone would not move the switch: the configuration answer has to be
    // changed as well, because the reload is what brings the new flag.
    m_fx.server->on("GET", economyConfigsPath)
        .reply(200, economyConfigAnswer(
                        Json::parse(R"([{"level":1,"percentage":10},{"level":2,"percentage":5,"is_active":false}])")));
    // The refused change may still be holding the controls, and a click on a disabled switch would
    // be lost.
    QTRY_VERIFY(active->isEnabled());
    QTest::mouseClick(active, Qt::LeftButton);
    QTRY_VERIFY(!active->isOn());
    // Read as a property, which needs no knowledge of the status widget's class.
    QCOMPARE(economyKey<QWidget>(panel, QStringLiteral("admin_referral_level_2_status"))->property("text").toString(),
        QString("Paused"));
    // With level 2 paused its 5 percent no longer counts, so the pool falls from 15 to 10.
    QCOMPARE(economyKey<TagLabel>(panel, QStringLiteral("admin_split_pool_tag"))->text(), QString("MLM Referral Pool: 10.0% ($10.00)"));
}

// Tells two causes of having no levels apart: a read that failed, after which the card stays, and
// a read that succeeded with an empty list, after which it goes.
void TestAdminEconomyReferralPanel::anEmptyLevelListAfterTheLastDeleteClearsTheCards()
{
    m_fx.server->on("GET", economyConfigsPath).reply(200, economyConfigAnswer(Json::parse(R"([{"level":1,"percentage":4}])")));
    m_fx.server->on("DELETE", "/api/admin/referral-configs/{level}").reply(200, Json::object());
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QVERIFY(economyKey(panel, QStringLiteral("admin_referral_level_1")));
    // A failed configuration read keeps the level shown.
    m_fx.server->on("GET", economyConfigsPath).reply(500, Json::object());
    m_fx.server->on("GET", economyTreePath).reply(200, Json::parse(R"({"roots":[]})"));
    QTest::mouseClick(economyKey<QToolButton>(panel, QStringLiteral("admin_referral_level_1_delete")), Qt::LeftButton);
    QTRY_COMPARE(testsupport::shownNotice(panel, QStringLiteral("staff_notice")), QString("Referral Level 1 deleted."));
    // The reload has to be over before the card is looked for, or its presence would prove nothing
    // about the failed read.
    QTRY_VERIFY(!panel->state().isTierBusy());
    QVERIFY(economyKey(panel, QStringLiteral("admin_referral_level_1")));
    // A successful read with no levels clears them.
    m_fx.server->on("GET", economyConfigsPath).reply(200, economyConfigAnswer(Json::array()));
    // The same level can be deleted a second time because the card is still there and the fake
    // server accepts any deletion.
    QTest::mouseClick(economyKey<QToolButton>(panel, QStringLiteral("admin_referral_level_1_delete")), Qt::LeftButton);
    QTRY_VERIFY(panel->state().referralTiers.empty());
    // The state is emptied first and the card may go a little later, so its removal gets a wait of
    // its own.
    QTRY_VERIFY(!economyKey(panel, QStringLiteral("admin_referral_level_1")));
    QVERIFY(economyKey(panel, QStringLiteral("admin_referral_levels_empty"))->isVisible());
    // The next level is numbered from the levels in the list, so with none left it starts at 1
    // again.
    QCOMPARE(economyKey<QPushButton>(panel, QStringLiteral("admin_add_referral_tier_btn"))->text(), QString("Add Level 1"));
}

// The same field is sent once with a bad value by button and once with a good one by Enter, which
// shows that both ways lead to the same add.
void TestAdminEconomyReferralPanel::addingChecksThePercentageAndSendsOnlyItAndTheFlag()
{
    m_fx.server->on("POST", economyConfigsPath).reply(201, Json::object());
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    auto *add = economyKey<QPushButton>(panel, QStringLiteral("admin_add_referral_tier_btn"));
    QCOMPARE(add->text(), QString("Add Level 3"));
    // Just above the upper end of the allowed 0 to 100, so it is refused in the panel and no
    // request is recorded.
    retype(QStringLiteral("admin_new_referral_tier_input"), QStringLiteral("101"));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(testsupport::shownNotice(panel, QStringLiteral("staff_notice")), QString("Enter a valid percentage (0–100%)."));
    QCOMPARE(hits("POST", economyConfigsPath), 0);
    retype(QStringLiteral("admin_new_referral_tier_input"), QStringLiteral("1.5"));
    QTest::keyClick(field(QStringLiteral("admin_new_referral_tier_input")), Qt::Key_Return);
    QTRY_COMPARE(testsupport::shownNotice(panel, QStringLiteral("staff_notice")), QString("Referral level added."));
    // The body has no level number. The button says Level 3, but which level the new one becomes
    // is left to the server.
    QCOMPARE(m_fx.server->requestsTo("POST", economyConfigsPath)[0].body, QByteArray(R"({"percentage":1.5,"is_active":true})"));
    // The add is followed by a full reload, so the field is checked after it to show that the
    // reload does not reset what was typed.
    QTRY_VERIFY(!panel->state().isTierBusy());
    QCOMPARE(field(QStringLiteral("admin_new_referral_tier_input"))->text(), QString("1.5")); // kept
}

ORVANA_TEST(TestAdminEconomyReferralPanel)
#include "tst_admin_economy_referral_panel.moc"
