// The referral tree and coupon cards' rules without widgets: members read from the answer (their
// defaults), the visible rows with folded members (id 0 shared), the role badge, depth colours and
// tags in both languages, the summary and member tags, the coupon row and the checks of a new
// coupon; and the tree read without recursion: a long chain read and flattened on a thread with a
// small stack.

#include "core/localization/app_localizations.h"
#include "data/models/json_read.h"
#include "data/models/referral_tree.h"
#include "presentation/views/admin/referral_tree_rules.h"
#include "support/test_main.h"

#include <QTest>
#include <QThread>

Q_DECLARE_METATYPE(Json)

namespace {

// A chain of `depth` members below one root, as the server would nest it.
QByteArray treeChain(int depth)
{
    // Ids start at 1 and names at M0, so the root is id 1, "M0", and the deepest member of
    // treeChain(100) is id 101, "M100".
    QByteArray text = R"({"roots":[)";
    for (int i = 0; i <= depth; ++i)
        text += R"({"id":)" + QByteArray::number(i + 1) + R"(,"name":"M)" + QByteArray::number(i) + R"(","children":[)";
    for (int i = 0; i <= depth; ++i)
        text += "]}";
    return text + "]}";
}

// Writes the rows as one line of ids, with a plus sign after a folded member, so a whole tree
// compares as text: "1 2+ 0 0 6" has member 2 folded. Members without an id appear as 0.
QString treeRowIds(const std::vector<referraltree::TreeRow> &rows)
{
    QStringList ids;
    for (const referraltree::TreeRow &row : rows)
        ids << QString::number(row.node->id()) + (row.collapsed ? QStringLiteral("+") : QString());
    return ids.join(u' ');
}

} // namespace

// The rules are called directly, without a panel or a server. Each slot ending in _data fills the
// table for the slot of the same name, which Qt Test then runs once for each row.
class ReferralTreeRulesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void memberDefaults();
    void visibleRows_data();
    void visibleRows();
    void roleBadge_data();
    void roleBadge();
    void depthColoursAndTags();
    void summaryTagsOfAnEmptySummary();
    void couponRowText_data();
    void couponRowText();
    void couponDraft_data();
    void couponDraft();
    void aLongChainIsReadOnASmallStack();
};

void ReferralTreeRulesTest::cleanup()
{
    // Reset here and not at the end of each test, because a failed check leaves the test function
    // early and would carry Arabic over into the next one.
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
}

void ReferralTreeRulesTest::memberDefaults()
{
    // The root has four entries as children, but the bare 3 is no object and is dropped. The root
    // and three children make four nodes, stored parent first: the root, id 7, the empty member
    // and the Admin.
    const ReferralTree tree = ReferralTree::fromJson(Json::parse(
        R"({"roots":[{"children":[{"id":"7","is_eligible":"true"},{},3,{"role":"Admin","referral_code":"C1",)"
        R"("wallet_balance":"12","commissions_earned":4.5,"is_eligible":true,"direct_referrals_count":9}]}]})"));
    const std::vector<ReferralNode> &nodes = *tree.nodes();
    QCOMPARE(nodes.size(), std::size_t(4));
    const ReferralNode &root = nodes[0];
    QCOMPARE(root.id(), qint64(0));
    QCOMPARE(root.childCount(), 3);
    // The root gives no count of its own, so its children are counted. The last member shows the
    // other case: its given 9 is kept although it has no children.
    QCOMPARE(root.directReferrals(), qint64(3)); // the number of children
    QCOMPARE(root.networkSize(), qint64(3));
    // The index just past the last descendant. The root at index 0 covers indexes 1 to 3, so its
    // subtree ends at 4.
    QCOMPARE(root.subtreeEnd(), 4);
    QCOMPARE(referraltree::memberName(root), QString("User"));
    QCOMPARE(referraltree::roleBadgeLabel(root.role()), QString("STUDENT"));
    // An id sent as the text "7" is read as the number 7.
    QCOMPARE(nodes[1].id(), qint64(7));
    QCOMPARE(nodes[1].depth(), 1);
    // Ids accept text but eligibility does not: "true" in quotes counts as ineligible, and only
    // the real boolean of the last member makes it eligible.
    QCOMPARE(referraltree::memberTags(nodes[1]),
        QStringList({"Direct: 0 • Network: 0", "Wallet: $0.00", "Earned: $0.00", "INELIGIBLE"}));
    // The wallet balance came as the text "12" and shows as $0.00, while the numeric 4.5 shows as
    // $4.50. The code tag appears only for a member that has a code.
    QCOMPARE(referraltree::memberTags(nodes[3]),
        QStringList({"CODE: C1", "Direct: 9 • Network: 0", "Wallet: $0.00", "Earned: $4.50", "ELIGIBLE"}));
    // The same nodes are used again after the switch, which shows that the words are chosen when
    // asked for and not when the answer is read.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCOMPARE(referraltree::memberName(root), QString("مستخدم"));
    QCOMPARE(referraltree::memberTags(nodes[1]).last(), QString("غير مؤهل"));
}

void ReferralTreeRulesTest::visibleRows_data()
{
    QTest::addColumn<QString>("collapsed");
    QTest::addColumn<QString>("rows");
    // 1 ─ 2 ─ 3        two roots; 4 and 5 have no id (0); 5 has a child 6
    //   └ 4            (ids with children fold; a leaf's id folds nothing)
    // 0 ─ 6
    QTest::newRow("nothing folded") << "" << "1 2 3 0 0 6";
    // Folding 1 skips its whole subtree, that is 2, 3 and the member without an id, and goes on at
    // the second root.
    QTest::newRow("a root folds its subtree") << "1" << "1+ 0 6";
    QTest::newRow("a middle member") << "2" << "1 2+ 0 0 6";
    QTest::newRow("a leaf's id folds nothing") << "3" << "1 2 3 0 0 6";
    // Both members without an id share the fold, but only the second root has a child to hide. The
    // one under 1 is a leaf and gets no plus sign.
    QTest::newRow("id 0 folds every member without one") << "0" << "1 2 3 0 0+";
    // The fold of 2 stays in the set but has no visible effect, because its row is already hidden
    // under 1.
    QTest::newRow("nested folds") << "1 2" << "1+ 0 6";
}

void ReferralTreeRulesTest::visibleRows()
{
    QFETCH(QString, collapsed);
    const ReferralTree tree = ReferralTree::fromJson(Json::parse(
        R"({"roots":[{"id":1,"children":[{"id":2,"children":[{"id":3}]},{"name":"no id"}]},)"
        R"({"children":[{"id":6}]}]})"));
    std::set<qint64> ids;
    // Empty parts must be skipped: toLongLong() turns one into 0, and 0 is a real fold here, the
    // one shared by members without an id.
    for (const QString &id : collapsed.split(u' ', Qt::SkipEmptyParts))
        ids.insert(id.toLongLong());
    QTEST(treeRowIds(referraltree::visibleRows(*tree.nodes(), ids)), "rows");
}

void ReferralTreeRulesTest::roleBadge_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QColor>("color");
    QTest::newRow("admin") << "admin" << "ADMIN" << "مسؤول" << QColor(0xFFFFB703);
    // The label ignores upper and lower case but the colour does not, so "Admin" gets the admin
    // label with the grey of an unknown role.
    QTest::newRow("Admin: the label, but grey") << "Admin" << "ADMIN" << "مسؤول" << QColor(0xFFCBD5E1);
    QTest::newRow("SUPERADMIN") << "SUPERADMIN" << "SUPERADMIN" << "المدير الأعلى" << QColor(0xFFCBD5E1);
    QTest::newRow("instructor") << "instructor" << "INSTRUCTOR" << "مدرب" << QColor(0xFF00D2FF);
    QTest::newRow("auditor") << "auditor" << "AUDITOR" << "مدقق" << QColor(0xFFFFC107);
    QTest::newRow("accountant") << "accountant" << "ACCOUNTANT" << "محاسب" << QColor(0xFF10B981);
    // A role with no translation falls back to its own name in upper case, in Arabic too.
    QTest::newRow("partner: upper case in both") << "partner" << "PARTNER" << "PARTNER" << QColor(0xFFCBD5E1);
}

void ReferralTreeRulesTest::roleBadge()
{
    QFETCH(QString, role);
    QTEST(referraltree::roleBadgeLabel(role), "label");
    QTEST(referraltree::roleBadgeColor(role), "color");
    // The language changes only after the English label has been compared, so the order of these
    // checks matters.
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QTEST(referraltree::roleBadgeLabel(role), "arabic");
}

void ReferralTreeRulesTest::depthColoursAndTags()
{
    // Four colours repeat with the depth: the fifth entry, for depth 4, is the same as the one for
    // depth 0.
    const QColor expected[] = {QColor(0xFFFFB703), QColor(0xFF00D2FF), QColor(0xFF10B981), QColor(0xFFA855F7),
        QColor(0xFFFFB703)};
    for (int depth = 0; depth <= 4; ++depth)
        QCOMPARE(referraltree::depthColor(depth), expected[depth]);
    QCOMPARE(referraltree::depthTag(0), QString("ROOT"));
    QCOMPARE(referraltree::depthTag(3), QString("L3"));
    QCOMPARE(referraltree::indentLevels(3), 3);
    QCOMPARE(referraltree::indentLevels(100), 12); // deep rows keep the 12-level indentation
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCOMPARE(referraltree::depthTag(0), QString("الجذر"));
    QCOMPARE(referraltree::depthTag(3), QString("م3"));
}

void ReferralTreeRulesTest::summaryTagsOfAnEmptySummary()
{
    // The house tag is left out when no house code is given, so an empty summary has three tags
    // and the full one below has four.
    QCOMPARE(referraltree::summaryTags(ReferralTreeSummary::fromJson(Json::object())),
        QStringList({"Referred Users: 0", "Active Referrers: 0", "Commissions Paid: $0.00"}));
    const ReferralTreeSummary full = ReferralTreeSummary::fromJson(Json::parse(
        R"({"referred_users_count":12.0,"active_referrers_count":"3","total_commissions_paid":41.5,)"
        R"("house_referrer_code":"HOUSE1","house_account_name":"Orvana"})"));
    // The counts are shown as they were sent, so 12.0 keeps its decimal and the text "3" is
    // accepted. Only the money amount is formatted, from 41.5 to $41.50.
    QCOMPARE(referraltree::summaryTags(full), QStringList({"Referred Users: 12.0", "Active Referrers: 3",
                                                  "Commissions Paid: $41.50", "House: HOUSE1 (Orvana)"}));
}

void ReferralTreeRulesTest::couponRowText_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("text");
    QTest::newRow("full") << R"({"id":1,"code":"VQ26","discount_percent":20,"used_count":3,"max_uses":10})"
                          << "VQ26 • 20% OFF • Used 3/10";
    // A null maximum and a missing one both show as ∞, while a maximum of 0 is a real value and
    // shows as 0.
    QTest::newRow("no maximum") << R"({"code":"A","discount_percent":15,"used_count":1,"max_uses":null})"
                                << "A • 15% OFF • Used 1/∞";
    QTest::newRow("no used count") << R"({"code":"B","discount_percent":5.5})" << "B • 5.5% OFF • Used 0/∞";
    QTest::newRow("maximum 0") << R"({"code":"C","discount_percent":1,"max_uses":0})" << "C • 1% OFF • Used 0/0";
}

void ReferralTreeRulesTest::couponRowText()
{
    QFETCH(QString, json);
    const AdminPromoCoupon coupon = AdminPromoCoupon::fromJson(Json::parse(json.toStdString()));
    QTEST(referraltree::couponRowText(coupon), "text");
    // Of the rows above only "full" has an id. The others cover coupons that can be shown but not
    // addressed on the server.
    QCOMPARE(coupon.isAddressable(), coupon.id() > 0);
}

void ReferralTreeRulesTest::couponDraft_data()
{
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("maxUses");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("sentPercent");
    QTest::addColumn<QString>("sentMax");
    QTest::newRow("15.5 is no whole number") << "15.5" << "3" << false << qint64(0) << "3";
    QTest::newRow("0") << "0" << "3" << false << qint64(0) << "3";
    // The number is readable but out of range, so the draft keeps 101 and is still invalid. Text
    // that is no whole number leaves 0 instead.
    QTest::newRow("101") << "101" << "3" << false << qint64(101) << "3";
    QTest::newRow("empty") << "" << "3" << false << qint64(0) << "3";
    QTest::newRow("100") << "100" << "3" << true << qint64(100) << "3";
    QTest::newRow("blanks around") << " 15 " << "" << true << qint64(15) << "none";
    // Zero and negative maximums are passed on unchanged. Only text that is not a number turns
    // into no maximum, and neither case makes the draft invalid.
    QTest::newRow("maximum 0") << "15" << "0" << true << qint64(15) << "0";
    QTest::newRow("maximum -5") << "15" << "-5" << true << qint64(15) << "-5";
    QTest::newRow("maximum abc") << "15" << "abc" << true << qint64(15) << "none";
    // Read as a decimal number 1e2 would be 100 and within range, so this row guards against
    // reading it that way. Its maximum, 0x10, shows that hexadecimal is not read either.
    QTest::newRow("1e2 is no whole number") << "1e2" << "0x10" << false << qint64(0) << "none";
}

void ReferralTreeRulesTest::couponDraft()
{
    QFETCH(QString, percent);
    QFETCH(QString, maxUses);
    const referraltree::CouponDraft draft = referraltree::couponDraft(QStringLiteral("  vq26 "), percent, maxUses);
    // The draft only trims the code and keeps its case.
    QCOMPARE(draft.code, QString("vq26"));
    QTEST(draft.valid, "valid");
    QTEST(draft.percent, "sentPercent");
    // The optional maximum becomes text so that "not given" and 0 stay different in the table.
    QTEST(draft.maxUses ? QString::number(*draft.maxUses) : QStringLiteral("none"), "sentMax");
    QVERIFY(!referraltree::couponDraft(QStringLiteral("  "), QStringLiteral("15"), {}).valid); // no code
}

void ReferralTreeRulesTest::aLongChainIsReadOnASmallStack()
{
    // 100 members deep nests about 200 levels: within the client's nesting limit. Read, flattened
    // and let go on a thread of 256 KiB, as a worker would.
    const QByteArray body = treeChain(100);
    std::size_t rows = 0;
    int deepest = 0;
    // The lambda writes to this function's locals by reference. They are read only after wait()
    // has returned, so no lock is needed.
    QThread *worker = QThread::create([&] {
        const std::optional<Json> answer = jsonread::parse(body);
        // An unreadable answer leaves rows at 0, and the comparison with 101 below then fails.
        if (!answer)
            return;
        const ReferralTree tree = ReferralTree::fromJson(*answer);
        const std::vector<referraltree::TreeRow> shown = referraltree::visibleRows(*tree.nodes(), {});
        rows = shown.size();
        // Rows come parent first, so in a single chain the last row is also the deepest.
        deepest = shown.empty() ? 0 : shown.back().node->depth();
    });
    // The stack size has to be set before start(), because it has no effect on a thread that is
    // already running.
    worker->setStackSize(256 * 1024);
    worker->start();
    QVERIFY(worker->wait(60000));
    delete worker;
    QCOMPARE(rows, std::size_t(101));
    QCOMPARE(deepest, 100);
    // 150 deep is beyond the nesting limit: not JSON for the client, never a crash.
    QVERIFY(!jsonread::parse(treeChain(150)).has_value());
}

ORVANA_TEST(ReferralTreeRulesTest)
#include "tst_referral_tree_rules.moc"
