// The economy panel's referral tree and promo coupons against the fake academy server: folded
// members stay folded across a reload and a search, a blank search sends no parameter, a failed
// tree reload keeps the tree under a red notice, a tree answer with levels replaces the levels, a
// chain deeper than the client reads fails cleanly, only the newest of overlapping tree reloads
// applies; creating a coupon (its request, notice and emptied code field), a refused creation, the
// checks before it and deleting.

#include "core/localization/app_localizations.h"
#include "data/services/api_service.h"
#include "presentation/views/admin/admin_economy_referral_panel.h"
#include "presentation/views/admin/referral_tree_body.h"
#include "presentation/widgets/long_list_view.h"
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

const char *const treeSettingsPath = "/api/admin/site-settings";
const char *const treeConfigsPath = "/api/admin/referral-configs";
const char *const treePath = "/api/admin/referral-tree";
const char *const treeCouponsPath = "/api/admin/coupons";

// Root 1 with children 2 (who has child 3) and 4; a second root 5.
Json treeSample()
{
    // Five members in reading order 1, 2, 3, 4, 5, so an unfolded tree shows five rows. The
    // summary's 4 is a separate figure from the server and is not counted from these members.
    return Json::parse(R"({"summary":{"referred_users_count":4},"roots":[{"id":1,"name":"Root","children":[)"
                       R"({"id":2,"name":"Mid","children":[{"id":3,"name":"Leaf"}]},{"id":4,"name":"Other"}]},)"
                       R"({"id":5,"name":"Solo"}]})");
}

// Builds nested JSON text for depth + 1 members with ids from 1 up. A depth of 1 gives
// {"roots":[{"id":1,"children":[{"id":2,"children":[]}]}]}. Each member adds an object and an
// array to the two outer levels, so depth 100 nests 204 levels and depth 150 nests 304.
QByteArray treeChainBody(int depth)
{
    QByteArray text = R"({"roots":[)";
    for (int i = 0; i <= depth; ++i)
        text += R"({"id":)" + QByteArray::number(i + 1) + R"(,"children":[)";
    // One closing pair for each member opened above. Both loops must run the same number of times,
    // or the text is malformed and would be refused for the wrong reason.
    for (int i = 0; i <= depth; ++i)
        text += "]}";
    return text + "]}";
}

// The text of the notice now shown in the panel, or "<no notice>" when there is none, which lets a
// test check for silence as well.
QString treeNotice(QWidget *panel)
{
    return testsupport::shownNotice(panel, QStringLiteral("staff_notice"));
}

} // namespace

// Qt Test runs init() before and cleanup() after each private slot below, so every test starts
// with a new server, scenario and panel. A test changes the server's routes before open() to
// affect the first load, or after that load has ended to affect only later requests.
class TestEconomyTreeAndCoupons : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void foldedMembersStayFoldedAcrossAReloadAndASearch();
    void aBlankSearchSendsNoParameter();
    void aFailedTreeReloadKeepsTheTree();
    void aTreeWithLevelsReplacesTheLevels();
    void aChainTooDeepFailsCleanly();
    void onlyTheNewestTreeReloadApplies();
    void creatingACoupon();
    void aRefusedCreationKeepsTheTexts();
    void creationChecksComeFirst();
    void deletingACoupon();

private:
    AdminEconomyReferralPanel *open();
    // Finds an input by its object name inside the open panel. The result is null while no such
    // input exists, so tests wait for inputs that are built late before they use them.
    QLineEdit *field(const QString &key) const { return m_panel->findChild<QLineEdit *>(key); }
    void retype(const QString &key, const QString &text);
    // Counts the rows left after folding, not the members in the answer. It needs an open panel
    // with a tree body.
    int rows() const { return m_panel->findChild<ReferralTreeBody *>()->visibleRowCount(); }

    testsupport::ApiTestFixture m_fx;
    // Built on the server that m_fx owns, so it has to be released before the fixture stops.
    std::unique_ptr<AcademyScenario> m_academy;
    // The panel has no parent, so cleanup() deletes it. The QPointer turns null if the panel goes
    // earlier, and deleting null does nothing.
    QPointer<AdminEconomyReferralPanel> m_panel;
};

void TestEconomyTreeAndCoupons::init()
{
    // The server must be running first, because the scenario and every route below are set on it.
    m_fx.start();
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    m_academy->signedInAs("admin");
    m_fx.server->on("GET", treeSettingsPath).reply(200, Json{{"settings", Json::object()}});
    // One level at 10% is the starting point that aTreeWithLevelsReplacesTheLevels() later sees
    // replaced.
    m_fx.server->on("GET", treeConfigsPath)
        .reply(200, Json::parse(R"({"configs":[{"level":1,"percentage":10}],"admins":[]})"));
    m_fx.server->on("GET", treePath).reply(200, treeSample());
    // The second coupon has no id on purpose: it must still be listed, but without a delete
    // button.
    m_fx.server->on("GET", treeCouponsPath)
        .reply(200, Json::parse(R"({"data":[{"id":4,"code":"VQ26","discount_percent":20,"used_count":1},)"
                                R"({"code":"NOID","discount_percent":5}]})"));
}

void TestEconomyTreeAndCoupons::cleanup()
{
    // The order matters: the panel goes first so that it starts nothing new, then the requests
    // still under way end, and only then do the scenario and the server they use disappear.
    delete m_panel;
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_academy.reset();
    m_fx.stop();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

AdminEconomyReferralPanel *TestEconomyTreeAndCoupons::open()
{
    m_panel = new AdminEconomyReferralPanel(m_academy->context().makeClient());
    m_panel->resize(1100, 2400);
    // QWidget::isVisible() is true only when all the ancestors are shown too, and the checks for
    // the empty tree and the empty coupon list depend on that.
    m_panel->show();
    return m_panel;
}

// Replaces a field's text with real key presses instead of setText(), so QLineEdit emits
// textEdited as it does for a user.
void TestEconomyTreeAndCoupons::retype(const QString &key, const QString &text)
{
    QLineEdit *edit = field(key);
    // A failed check returns from this helper only. The test is marked as failed, but the calling
    // function carries on with its next line.
    QVERIFY2(edit, qPrintable(key));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void TestEconomyTreeAndCoupons::foldedMembersStayFoldedAcrossAReloadAndASearch()
{
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QCOMPARE(rows(), 5);
    // The fold button may be built a little after the loading flag drops, so the test waits for it
    // before clicking.
    QTRY_VERIFY(panel->findChild<QToolButton *>(QStringLiteral("admin_tree_toggle_2")));
    QTest::mouseClick(panel->findChild<QToolButton *>(QStringLiteral("admin_tree_toggle_2")), Qt::LeftButton);
    QCOMPARE(rows(), 4); // 3 is folded away
    // Keyboard: Left on the current row folds it, Right unfolds it.
    LongListView *list = panel->findChild<ReferralTreeBody *>()->list();
    list->setFocus();
    list->setCurrentRow(0);
    // Row 0 is root 1. Folding it hides 2 and 4, which leaves the two roots, 1 and 5.
    QTest::keyClick(list, Qt::Key_Left);
    QCOMPARE(rows(), 2);
    // Four rows and not five: unfolding the root does not unfold member 2 inside it, so 3 stays
    // hidden and 1, 2, 4 and 5 show.
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(rows(), 4);
    // A reload keeps the fold; typing sends nothing, Enter searches and keeps it too.
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("admin_referral_tree_refresh_btn")), Qt::LeftButton);
    // The flag is set during the click itself. Without this check the wait below could pass before
    // the reload had even begun.
    QVERIFY(panel->state().isLoadingEconomy());
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QCOMPARE(rows(), 4);
    QLineEdit *search = field(QStringLiteral("admin_referral_tree_search"));
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("Mid"));
    // The first load and the refresh click make two requests. A third here would mean that typing
    // had sent one.
    QCOMPARE(m_fx.server->requestsTo("GET", treePath).size(), 2);
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_COMPARE(m_fx.server->requestsTo("GET", treePath).size(), 3);
    QCOMPARE(m_fx.server->requestsTo("GET", treePath).last().query.queryItemValue(QStringLiteral("search")), QString("Mid"));
    // The request count rises when the server receives the search, so the answer still has to be
    // waited for before the fold is checked.
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QCOMPARE(panel->state().collapsedNodeIds, std::set<qint64>({2}));
    QCOMPARE(rows(), 4);
}

void TestEconomyTreeAndCoupons::aBlankSearchSendsNoParameter()
{
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    retype(QStringLiteral("admin_referral_tree_search"), QStringLiteral("   "));
    QTest::keyClick(field(QStringLiteral("admin_referral_tree_search")), Qt::Key_Return);
    // Waiting for the second request makes sure that the loop below covers the search itself and
    // not just the first load.
    QTRY_COMPARE(m_fx.server->requestsTo("GET", treePath).size(), 2);
    for (const testsupport::RecordedRequest &request : m_fx.server->requestsTo("GET", treePath))
        QVERIFY(!request.query.hasQueryItem(QStringLiteral("search")));
}

void TestEconomyTreeAndCoupons::aFailedTreeReloadKeepsTheTree()
{
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    // Set only after the first load has ended, so that there is a tree on screen for the failed
    // reload to keep.
    m_fx.server->on("GET", treePath).reply(503, Json{{"message", "Tree offline."}});
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("admin_referral_tree_refresh_btn")), Qt::LeftButton);
    QTRY_COMPARE(treeNotice(panel), QString("Tree offline."));
    QVERIFY(!panel->state().isLoadingEconomy());
    // The five rows and the summary's 4 both come from the first answer, as the 503 carried
    // neither.
    QCOMPARE(rows(), 5);
    QCOMPARE(panel->state().treeSummary.referredUsers(), QString("4"));
}

void TestEconomyTreeAndCoupons::aTreeWithLevelsReplacesTheLevels()
{
    m_fx.server->on("PUT", treeSettingsPath).reply(200, Json::object());
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    // The single level comes from the referral configs, since the first tree answer has no levels.
    QCOMPARE(panel->state().referralTiers.size(), std::size_t(1));
    Json tree = treeSample();
    tree["levels"] = Json::parse(R"([{"level":1,"percentage":12},{"level":2,"percentage":6}])");
    m_fx.server->on("GET", treePath).reply(200, tree);
    // After an economy save only the tree is read, and its levels come with it.
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("admin_save_economy_rules_btn")), Qt::LeftButton);
    QTRY_COMPARE(panel->state().referralTiers.size(), std::size_t(2));
    QTRY_VERIFY(field(QStringLiteral("admin_referral_level_2_input")));
    // 12 comes from the tree answer and has replaced the 10 of the configs. The single configs
    // request checked next proves that the value was not read from there again.
    QCOMPARE(field(QStringLiteral("admin_referral_level_1_input"))->text(), QString("12"));
    QCOMPARE(m_fx.server->requestsTo("GET", treeConfigsPath).size(), 1);
}

void TestEconomyTreeAndCoupons::aChainTooDeepFailsCleanly()
{
    // In the full load: silent, the rest applies.
    m_fx.server->on("GET", treePath).reply(200, treeChainBody(150), "application/json");
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QCOMPARE(rows(), 0);
    // The coupons arrived in the same load, so both being there shows that the bad tree answer did
    // not stop the others.
    QCOMPARE(panel->state().promoCoupons->size(), std::size_t(2));
    QCOMPARE(treeNotice(panel), QString("<no notice>"));
    // In a tree reload: the red notice of an unreadable answer; a readable chain of 100 shows.
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("admin_referral_tree_refresh_btn")), Qt::LeftButton);
    QTRY_VERIFY(treeNotice(panel).contains(QStringLiteral("not valid JSON")));
    m_fx.server->on("GET", treePath).reply(200, treeChainBody(100), "application/json");
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("admin_referral_tree_refresh_btn")), Qt::LeftButton);
    // Depth 100 means the root and 100 members below it, hence 101 rows.
    QTRY_COMPARE(rows(), 101);
}

void TestEconomyTreeAndCoupons::onlyTheNewestTreeReloadApplies()
{
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    // The replies come back in the opposite order to the requests: "old" takes 600 ms and has one
    // member, anything else takes 50 ms and has none. The row count therefore tells which answer
    // was applied.
    m_fx.server->on("GET", treePath).handle([](const testsupport::RecordedRequest &request) {
        const bool old = request.query.queryItemValue(QStringLiteral("search")) == QStringLiteral("old");
        testsupport::FakeReply reply = testsupport::FakeReply::json(
            200, old ? Json::parse(R"({"roots":[{"id":9,"name":"Old"}]})") : Json::parse(R"({"roots":[]})"));
        reply.delay = std::chrono::milliseconds(old ? 600 : 50);
        return reply;
    });
    retype(QStringLiteral("admin_referral_tree_search"), QStringLiteral("old"));
    QTest::keyClick(field(QStringLiteral("admin_referral_tree_search")), Qt::Key_Return);
    // Typed and sent straight away, without waiting, so that the first search is still under way
    // when the second one starts.
    retype(QStringLiteral("admin_referral_tree_search"), QStringLiteral("new"));
    QTest::keyClick(field(QStringLiteral("admin_referral_tree_search")), Qt::Key_Return);
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QCOMPARE(rows(), 0);
    // Lets the 600 ms answer arrive. If it were applied, the tree would show one row instead of
    // none.
    QVERIFY(testsupport::waitForRequestsToEnd());
    QCOMPARE(rows(), 0); // the older answer, later, changes nothing
    QVERIFY(panel->findChild<QWidget *>(QStringLiteral("admin_referral_tree_empty"))->isVisible());
}

void TestEconomyTreeAndCoupons::creatingACoupon()
{
    m_fx.server->on("POST", treeCouponsPath).reply(201, Json::object());
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    // The blanks and lower case are deliberate: the notice shows the trimmed "vq26", while the
    // request carries "VQ26".
    retype(QStringLiteral("admin_coupon_code_input"), QStringLiteral("  vq26 "));
    retype(QStringLiteral("admin_coupon_percent_input"), QStringLiteral("15"));
    // A maximum that is no number does not block the creation. The field is left out of the
    // request body checked below.
    retype(QStringLiteral("admin_coupon_max_uses_input"), QStringLiteral("abc"));
    auto *create = panel->findChild<QPushButton *>(QStringLiteral("admin_create_coupon_btn"));
    QTest::mouseClick(create, Qt::LeftButton);
    // Compared at once and without a retry, because the button has to change during the click,
    // before any answer can arrive.
    QCOMPARE(create->text(), QString("Creating..."));
    QVERIFY(!create->isEnabled());
    QTRY_COMPARE(treeNotice(panel), QString("Promo coupon vq26 created."));
    // An exact byte comparison, so it also fails when a field is added, renamed or written in
    // another order.
    QCOMPARE(m_fx.server->requestsTo("POST", treeCouponsPath)[0].body,
        QByteArray(R"({"code":"VQ26","discount_percent":15,"is_active":true})"));
    QTRY_VERIFY(!panel->state().isCreatingCoupon());
    QCOMPARE(field(QStringLiteral("admin_coupon_code_input"))->text(), QString());
    // Only the code is emptied. The percentage and the maximum stay for the next coupon, even the
    // unreadable "abc".
    QCOMPARE(field(QStringLiteral("admin_coupon_percent_input"))->text(), QString("15"));
    QCOMPARE(field(QStringLiteral("admin_coupon_max_uses_input"))->text(), QString("abc"));
    QCOMPARE(m_fx.server->requestsTo("GET", treeCouponsPath).size(), 2); // reloaded, waited for
    QCOMPARE(create->text(), QString("Create Promo Coupon"));
}

void TestEconomyTreeAndCoupons::aRefusedCreationKeepsTheTexts()
{
    m_fx.server->on("POST", treeCouponsPath).reply(422, Json{{"message", "That code exists."}});
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    retype(QStringLiteral("admin_coupon_code_input"), QStringLiteral("VQ26"));
    // Enter in the code field submits just as the button does.
    QTest::keyClick(field(QStringLiteral("admin_coupon_code_input")), Qt::Key_Return);
    QTRY_COMPARE(treeNotice(panel), QString("That code exists."));
    QTRY_VERIFY(!panel->state().isCreatingCoupon());
    QCOMPARE(field(QStringLiteral("admin_coupon_code_input"))->text(), QString("VQ26"));
    // This test never types a percentage, so 20 is the value the panel itself starts with.
    QCOMPARE(field(QStringLiteral("admin_coupon_percent_input"))->text(), QString("20"));
    // One request, from the first load: a refused creation does not reload the list.
    QCOMPARE(m_fx.server->requestsTo("GET", treeCouponsPath).size(), 1);
}

void TestEconomyTreeAndCoupons::creationChecksComeFirst()
{
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    retype(QStringLiteral("admin_coupon_code_input"), QStringLiteral("X1"));
    retype(QStringLiteral("admin_coupon_percent_input"), QStringLiteral("15.5"));
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("admin_create_coupon_btn")), Qt::LeftButton);
    // The notice is compared without waiting because the check runs during the click and no
    // request is involved.
    QCOMPARE(treeNotice(panel), QString("Enter a coupon code and a whole-number discount between 1% and 100%."));
    QCOMPARE(m_fx.server->requestsTo("POST", treeCouponsPath).size(), 0);
    QCOMPARE(field(QStringLiteral("admin_coupon_code_input"))->text(), QString("X1"));
}

void TestEconomyTreeAndCoupons::deletingACoupon()
{
    m_fx.server->on("DELETE", "/api/admin/coupons/{id}").reply(200, Json::object());
    AdminEconomyReferralPanel *panel = open();
    QTRY_VERIFY(!panel->state().isLoadingEconomy());
    QTRY_VERIFY(panel->findChild<QWidget *>(QStringLiteral("admin_coupon_row_NOID")));
    QVERIFY(!panel->findChild<QWidget *>(QStringLiteral("admin_coupon_delete_NOID"))); // no usable id
    // Set after the first load, so that only the reload following the deletion finds an empty
    // list.
    m_fx.server->on("GET", treeCouponsPath).reply(200, Json{{"data", Json::array()}});
    QTest::mouseClick(panel->findChild<QToolButton *>(QStringLiteral("admin_coupon_delete_VQ26")), Qt::LeftButton);
    QTRY_COMPARE(treeNotice(panel), QString("Coupon deleted."));
    // The path must carry the id 4 from the coupon list, not the code VQ26 that names the button.
    QCOMPARE(m_fx.server->requestsTo("DELETE", "/api/admin/coupons/4").size(), 1);
    QTRY_VERIFY(panel->findChild<QWidget *>(QStringLiteral("admin_coupons_empty"))->isVisible());
}

// The .moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
ORVANA_TEST(TestEconomyTreeAndCoupons)
#include "tst_economy_tree_and_coupons.moc"
