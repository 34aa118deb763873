#pragma once
// AdminEconomyReferralPanel: section 9 of the administration console, the platform's referral
// economy. The console makes it when the section is shown, with the console's own client, and
// drops it when another section is shown. One column (key "admin_economy_section") of four cards,
// 20 apart:
//   1. the revenue split of one $100 sale and the five economy settings (EconomySplitBody);
//   2. the referral commission levels (ReferralLevelsBody);
//   3. the referral tree (ReferralTreeBody): its summary, the server's search, the members as one
//      long list in which the administrator folds branches (the folded ids live as long as the
//      panel, across reloads and searches);
//   4. the promo coupons (PromoCouponsBody): create and delete.
//
// Loading (_loadEconomyData): at creation and after every level change, all four reads at once
// (site settings, referral configuration, the tree with the search text, the coupons); once all
// have ended they are applied in one pass, in this order: the switch and the four fields (only
// from a settings object with any key), the levels and their fields (only from a successful
// configuration read; an empty list then clears them), the configuration's non-empty fallback
// code over the setting's, the house accounts, the tree (when its answer has any key), the
// coupons. A failed read shows nothing and changes nothing of its own part; an answer of the
// wrong shape (settings, levels, accounts) applies nothing, a tree of the wrong shape applies
// what comes before it. Only the newest full load is applied.
//
// Saving the economy settings waits until this panel has read the settings once: until then the
// fields hold the built-in defaults, which a save would write over the server's values. It
// refuses a share that is not a number in 0..100 and amounts that are not numbers of 0 or more;
// an over-allocated split is saved (the warning says so). On success only the tree is read again,
// so the fields keep what was typed.
//
// Levels: one change at a time (isTierBusy); each success shows the answer's message and reloads
// everything, waited for; a failure shows a red notice. A level's switch shows the stored flag
// and turns only when the reload brings the new value. A level saved while its field still holds
// what the last synchronisation wrote is saved with its stored percentage (2.75 shows as "2.8" and
// is saved as 2.75).
//
// The tree is read again alone after an economy save, on Enter in its search field and on
// "Refresh Tree"; a failure shows a red notice and keeps the tree. Only the newest tree read is
// applied, and the placeholder stays until it ends. A tree deeper than the client's JSON nesting
// limit is an unreadable answer.
//
// Coupons: a creation is checked first (a code, a whole-number discount in 1..100; the maximum
// uses a whole number or none) and empties only the code field once it succeeded; a coupon without
// a usable id has no delete button. Each success reloads everything.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "data/models/admin_promo_coupon.h"
#include "data/models/economy_settings.h"
#include "data/models/house_account.h"
#include "data/models/json_fwd.h"
#include "data/models/referral_config.h"
#include "data/models/referral_level.h"
#include "data/models/referral_tree.h"
#include "presentation/pages/loadable.h"
#include "presentation/views/admin/economy_rules.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorofwd.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class AdminPanelCard;
class ApiService;
class EconomySplitBody;
class PromoCouponsBody;
class ReferralLevelsBody;
class ReferralTreeBody;

// The four reads of one full load, taken apart.
struct EconomyData {
    EconomySettings settings{};
    bool settingsRead = false; // the settings read succeeded
    std::optional<ReferralConfig> config{}; // none when its read failed
    std::optional<ReferralTree> tree{};     // none when its read failed
    bool treeMalformed = false;             // its answer had the wrong shape
    std::vector<AdminPromoCoupon> coupons{};
};

struct AdminEconomyReferralPanelState {
    // The full load, and a tree reload alone: either shows the tree's placeholder.
    Loadable<EconomyData> economy;
    Loadable<ReferralTree> treeReload;
    ActionState savingEconomy;
    ActionState tierChange;
    ActionState creatingCoupon;
    std::map<qint64, ActionState> couponDeletes; // one per coupon: deletions are not held

    // The economy settings as their controls hold them.
    bool settingsRead = false;
    bool welcomeBonusEnabled = false;
    QString welcomeBonusAmount = EconomySettings::defaultWelcomeBonusAmount();
    QString fallbackReferrerCode = EconomySettings::defaultReferrerCode();
    QString instructorShare = EconomySettings::defaultInstructorShare();
    QString minPayoutMultiple = EconomySettings::defaultMinPayoutMultiple();

    // The levels, the text of each level's field (by level number) and what the last
    // synchronisation wrote into it.
    std::vector<ReferralLevel> referralTiers;
    std::map<qint64, QString> levelTexts;
    std::map<qint64, QString> syncedTexts;
    QString newLevelText = QStringLiteral("3");
    std::vector<HouseAccount> houseAccounts;

    // The tree and the coupons.
    ReferralTreeSummary treeSummary;
    SharedList<ReferralNode> treeRoots = emptyList<ReferralNode>(); // every member, in tree order
    std::set<qint64> collapsedNodeIds;
    QString treeSearch;
    SharedList<AdminPromoCoupon> promoCoupons = emptyList<AdminPromoCoupon>();
    QString couponCode;
    QString couponPercent = QStringLiteral("20");
    QString couponMaxUses = QStringLiteral("100");

    bool isLoadingEconomy() const { return economy.isLoading() || treeReload.isLoading(); }
    bool isSavingEconomy() const { return savingEconomy.isRunning(); }
    bool isTierBusy() const { return tierChange.isRunning(); }
    bool isCreatingCoupon() const { return creatingCoupon.isRunning(); }
    // The split of one sale as the controls stand.
    economyrules::RevenueSplit split() const;
};

class AdminEconomyReferralPanel : public QWidget {
    Q_OBJECT
public:
    explicit AdminEconomyReferralPanel(std::shared_ptr<ApiService> apiService, QWidget *parent = nullptr);
    ~AdminEconomyReferralPanel() override;

    const AdminEconomyReferralPanelState &state() const { return m_state; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _buildSplitCard();
    void _buildLevelsCard();
    void _buildTreeCard();
    void _buildCouponsCard();
    void _applyState();
    void _applyCardTexts();

    QCoro::Task<bool> _loadEconomyData();
    void _takeEconomyData(const EconomyData &data);
    void _syncTierControllers(const std::vector<ReferralLevel> &levels);
    void _hydrateTree(const ReferralTree &tree);
    QCoro::Task<bool> _reloadReferralTreeOnly();

    void _saveEconomySettings();
    void _addReferralLevel();
    void _saveReferralLevel(qint64 level, bool isActive);
    void _deleteHighestReferralLevel(qint64 level);
    void _toggleTreeNode(qint64 id);
    void _createCoupon();
    void _deleteCoupon(qint64 id);
    void _runTierChange(QCoro::Task<Json> request, const QString &fallbackMessage);
    void _showMailNotice(const QString &message, bool isError = false);

    std::shared_ptr<ApiService> m_api;
    AdminEconomyReferralPanelState m_state;

    QWidget *m_column = nullptr;
    AdminPanelCard *m_splitCard = nullptr;
    EconomySplitBody *m_splitBody = nullptr;
    AdminPanelCard *m_levelsCard = nullptr;
    ReferralLevelsBody *m_levelsBody = nullptr;
    AdminPanelCard *m_treeCard = nullptr;
    ReferralTreeBody *m_treeBody = nullptr;
    AdminPanelCard *m_couponsCard = nullptr;
    PromoCouponsBody *m_couponsBody = nullptr;
};
