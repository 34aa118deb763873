/*
 * Keeps the whole referral economy section in one state object and paints it into four card
 * bodies. Edits and presses arrive from the bodies as signals, change m_state, and reach the
 * controls again through _applyState; the bodies are never read back. Server answers take the same
 * route: a full load goes through _takeEconomyData, a tree read through _hydrateTree, and both end
 * in _applyState. Actions check their input and busy flag, send one request, and on success show a
 * notice and start a reload. The cards must be built before the first load, because every answer
 * is painted into them.
 */
#include "presentation/views/admin/admin_economy_referral_panel.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/utils/money_text.h"
#include "data/models/json_read.h"
#include "data/services/api_service_admin.h"
#include "presentation/pages/page_task.h"
#include "presentation/pages/settled.h"
#include "presentation/views/admin/economy_split_body.h"
#include "presentation/views/admin/promo_coupons_body.h"
#include "presentation/views/admin/referral_levels_body.h"
#include "presentation/views/admin/referral_tree_body.h"
#include "presentation/views/admin/referral_tree_rules.h"
#include "presentation/widgets/admin_panel_card.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/staff_notice.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Gives the tree reload a task of its own that yields only the tree, so it can be tracked in
// treeReload apart from the full load.
QCoro::Task<ReferralTree> readEconomyTree(std::shared_ptr<ApiService> api, QString search)
{
    return api->getAdminReferralTreeRecord(std::move(search));
}

// The four reads at once; each failure leaves its part empty. Settings or a configuration of the
// wrong shape make the whole load fail (nothing is applied); a tree of the wrong shape leaves the
// tree out.
QCoro::Task<EconomyData> readEconomyData(std::shared_ptr<ApiService> api, QString search)
{
    // settled() gets the addresses of these variables, so they must outlive the reads; as locals
    // of the coroutine they stay in its frame across each co_await. Only treeFailure is examined
    // afterwards.
    std::exception_ptr settingsFailure;
    std::exception_ptr configFailure;
    std::exception_ptr treeFailure;
    std::exception_ptr couponsFailure;
    // QCoro tasks start running when they are created, so all four requests are under way before
    // the first co_await below. Awaiting each call where it is made would turn them into four
    // requests one after the other. The client and the search text are taken by value, which keeps
    // them in the coroutine frame after the caller has gone on.
    auto settingsRead = settled(api->getAdminSiteSettings(), &settingsFailure);
    auto configRead = settled(api->getAdminReferralConfigs(), &configFailure);
    auto treeRead = settled(api->getAdminReferralTreeRecord(std::move(search)), &treeFailure);
    auto couponsRead = settled(api->getAdminCoupons(), &couponsFailure);
    const std::optional<Json> settings = co_await std::move(settingsRead);
    const std::optional<Json> config = co_await std::move(configRead);
    std::optional<ReferralTree> tree = co_await std::move(treeRead);
    const std::optional<std::vector<Json>> coupons = co_await std::move(couponsRead);

    EconomyData data;
    // Records that the read succeeded, apart from what it contained: an answer without any known
    // key leaves the fields alone but still unlocks saving.
    data.settingsRead = settings.has_value();
    // The parsing here and below happens outside settled(), so an exception thrown by it is not
    // turned into an empty part; it leaves the coroutine and fails the load as a whole.
    if (settings)
        data.settings = EconomySettings::fromAnswer(*settings);
    if (config)
        data.config = ReferralConfig::fromJson(*config);
    data.tree = std::move(tree);
    // Has a meaning only after treeRead was awaited, since the failure is stored while that read
    // runs. It separates a tree that could not be understood from one that could not be fetched:
    // the first stops _takeEconomyData early, the second only skips the tree.
    data.treeMalformed = ReferralTree::isShapeFailure(treeFailure);
    if (coupons) {
        for (const Json &coupon : *coupons)
            data.coupons.push_back(AdminPromoCoupon::fromJson(coupon));
    }
    co_return data;
}

} // namespace

// ----- State -----------------------------------------------------------------------------------

economyrules::RevenueSplit AdminEconomyReferralPanelState::split() const
{
    // Works from the typed share and the typed level texts as well as the stored levels, so edits
    // not yet saved already count. Nothing is cached; each _applyState computes it again.
    return economyrules::revenueSplit(instructorShare, referralTiers, levelTexts);
}

// ----- Creation ----------------------------------------------------------------------------------

AdminEconomyReferralPanel::AdminEconomyReferralPanel(std::shared_ptr<ApiService> apiService, QWidget *parent)
    : QWidget(parent), m_api(std::move(apiService))
{
    setObjectName(u"admin_economy_referral_panel"_s);
    // Must come before the load: the load's callback ends in _applyState, which uses all four
    // bodies without a null check.
    _build();
    auto loading = _loadEconomyData();
    Q_UNUSED(loading); // runs on by itself
}

// Nothing is deleted by hand: the column belongs to the panel, the cards to the column and each
// body to its card, so Qt's parent chain frees them.
AdminEconomyReferralPanel::~AdminEconomyReferralPanel() = default;

// The column layout has to exist before the card builders run, because they add their card through
// m_column->layout(); the order of the four calls is the order on screen. Texts and state follow
// last, since both touch every card.
void AdminEconomyReferralPanel::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget(this);
    m_column->setObjectName(u"admin_economy_section"_s);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    outer->addWidget(m_column);
    _buildSplitCard();
    _buildLevelsCard();
    _buildTreeCard();
    _buildCouponsCard();
    _applyCardTexts();
    _applyState();
}

// Each control's signal writes into m_state. A handler calls _applyState only where something else
// on the panel depends on the value; the others just remember the text for the next save.
void AdminEconomyReferralPanel::_buildSplitCard()
{
    m_splitCard = new AdminPanelCard(u"admin_economy_split_card"_s, AppColors::argb(0xFF10B981), u"pie_chart"_s, m_column);
    m_splitBody = new EconomySplitBody(m_splitCard);
    m_splitCard->setBody(m_splitBody);
    m_column->layout()->addWidget(m_splitCard);
    connect(m_splitBody, &EconomySplitBody::shareEdited, this, [this](const QString &text) {
        m_state.instructorShare = text;
        _applyState(); // the split follows every change
    });
    // The payout multiple and the bonus amount do not enter the revenue split, so storing them is
    // enough and no repaint is needed.
    connect(m_splitBody, &EconomySplitBody::payoutMultipleEdited, this,
        [this](const QString &text) { m_state.minPayoutMultiple = text; });
    connect(m_splitBody, &EconomySplitBody::bonusAmountEdited, this,
        [this](const QString &text) { m_state.welcomeBonusAmount = text; });
    connect(m_splitBody, &EconomySplitBody::referrerCodeEdited, this, [this](const QString &text) {
        m_state.fallbackReferrerCode = text;
        _applyState(); // the quick picks' outlines follow it
    });
    // Flips only the local flag. The server learns of it with the next save of the economy
    // settings, together with the four fields.
    connect(m_splitBody, &EconomySplitBody::bonusSwitchPressed, this, [this] {
        m_state.welcomeBonusEnabled = !m_state.welcomeBonusEnabled;
        _applyState();
    });
    connect(m_splitBody, &EconomySplitBody::saveRequested, this, [this] { _saveEconomySettings(); });
}

void AdminEconomyReferralPanel::_buildLevelsCard()
{
    m_levelsCard = new AdminPanelCard(u"admin_referral_levels_card"_s, AppColors::argb(0xFF00D2FF), u"hub"_s, m_column);
    m_levelsBody = new ReferralLevelsBody(m_levelsCard);
    m_levelsCard->setBody(m_levelsBody);
    m_column->layout()->addWidget(m_levelsCard);
    // The level number is the key of levelTexts, and the assignment creates the entry if the level
    // had none. The repaint is needed because the split card counts the typed percentages.
    connect(m_levelsBody, &ReferralLevelsBody::fieldEdited, this, [this](qint64 level, const QString &text) {
        m_state.levelTexts[level] = text;
        _applyState();
    });
    connect(m_levelsBody, &ReferralLevelsBody::newLevelEdited, this,
        [this](const QString &text) { m_state.newLevelText = text; });
    connect(m_levelsBody, &ReferralLevelsBody::addRequested, this, [this] { _addReferralLevel(); });
    // The body reports only a level number, but a save must also send the active flag. The record
    // is looked up by the number it is shown under, the same one _applyState handed out, so a
    // level without a stored number is found by its position. The first match is saved with its
    // stored flag; without a match nothing is sent.
    connect(m_levelsBody, &ReferralLevelsBody::saveRequested, this, [this](qint64 level) {
        for (int i = 0; i < int(m_state.referralTiers.size()); ++i) {
            const ReferralLevel &record = m_state.referralTiers[std::size_t(i)];
            if (economyrules::shownLevelNumber(record, i) == level) {
                _saveReferralLevel(level, record.isActive());
                return;
            }
        }
    });
    // The wanted flag is sent along with whatever the level's field holds, so pressing the switch
    // also saves an edited percentage, and a field with an invalid percentage blocks the switch.
    connect(m_levelsBody, &ReferralLevelsBody::switchPressed, this,
        [this](qint64 level, bool wanted) { _saveReferralLevel(level, wanted); });
    connect(m_levelsBody, &ReferralLevelsBody::deleteRequested, this,
        [this](qint64 level) { _deleteHighestReferralLevel(level); });
}

void AdminEconomyReferralPanel::_buildTreeCard()
{
    m_treeCard = new AdminPanelCard(u"admin_referral_tree_card"_s, AppColors::argb(0xFFFFB703), u"account_tree"_s, m_column);
    m_treeBody = new ReferralTreeBody(m_treeCard);
    m_treeCard->setBody(m_treeBody);
    m_column->layout()->addWidget(m_treeCard);
    // Typing starts no request. The text is used by the next tree read, and also by the next full
    // load, so a reload after an action keeps the current search.
    connect(m_treeBody, &ReferralTreeBody::searchEdited, this, [this](const QString &text) { m_state.treeSearch = text; });
    connect(m_treeBody, &ReferralTreeBody::reloadRequested, this, [this] {
        auto reloading = _reloadReferralTreeOnly();
        Q_UNUSED(reloading); // runs on by itself
    });
    connect(m_treeBody, &ReferralTreeBody::toggleRequested, this, [this](qint64 id) { _toggleTreeNode(id); });
}

void AdminEconomyReferralPanel::_buildCouponsCard()
{
    m_couponsCard = new AdminPanelCard(u"admin_promo_coupons_card"_s, AppColors::argb(0xFF00D2FF), u"sell"_s, m_column);
    m_couponsBody = new PromoCouponsBody(m_couponsCard);
    m_couponsCard->setBody(m_couponsBody);
    m_column->layout()->addWidget(m_couponsCard);
    connect(m_couponsBody, &PromoCouponsBody::codeEdited, this, [this](const QString &text) { m_state.couponCode = text; });
    connect(m_couponsBody, &PromoCouponsBody::percentEdited, this,
        [this](const QString &text) { m_state.couponPercent = text; });
    connect(m_couponsBody, &PromoCouponsBody::maxUsesEdited, this,
        [this](const QString &text) { m_state.couponMaxUses = text; });
    connect(m_couponsBody, &PromoCouponsBody::createRequested, this, [this] { _createCoupon(); });
    connect(m_couponsBody, &PromoCouponsBody::deleteRequested, this, [this](qint64 id) { _deleteCoupon(id); });
}

// ----- Applying the state ------------------------------------------------------------------------

void AdminEconomyReferralPanel::_applyState()
{
    // Passes the complete state to all four bodies, so callers change m_state first and need not
    // know which card is affected. It starts no request and changes no state, and can be called as
    // often as needed.
    const AdminEconomyReferralPanelState &s = m_state;
    m_splitBody->setView({.split = s.split(),
        .bonusEnabled = s.welcomeBonusEnabled,
        .share = s.instructorShare,
        .payoutMultiple = s.minPayoutMultiple,
        .bonusAmount = s.welcomeBonusAmount,
        .referrerCode = s.fallbackReferrerCode,
        .accounts = s.houseAccounts,
        .saving = s.isSavingEconomy(),
        .canSave = s.settingsRead});

    ReferralLevelsView levels;
    // Found once before the loop, as it decides which row is marked as highest and which number
    // the next level is announced with.
    const qint64 highest = economyrules::highestLevel(s.referralTiers);
    for (int i = 0; i < int(s.referralTiers.size()); ++i) {
        const ReferralLevel &record = s.referralTiers[std::size_t(i)];
        // A record's shown number and its position are both handed over, because they can differ.
        // The shown number is what the body's signals bring back and what levelTexts is keyed by.
        const qint64 level = economyrules::shownLevelNumber(record, i);
        const auto field = s.levelTexts.find(level);
        levels.levels.push_back({.level = level,
            .position = i,
            .active = record.isActive(),
            .fieldText = field != s.levelTexts.end() ? field->second : QString(),
            .isHighest = level == highest,
            .busy = s.isTierBusy()});
    }
    // With a highest level of 3 the row for adding announces level 4.
    levels.nextLevel = highest + 1;
    levels.newLevelText = s.newLevelText;
    // One flag for the whole card: while a level is being added, saved or deleted, every row and
    // the adding row are told to be busy.
    levels.busy = s.isTierBusy();
    m_levelsBody->setView(levels);
    m_treeBody->setView({.summary = s.treeSummary,
        .nodes = s.treeRoots,
        .collapsed = s.collapsedNodeIds,
        .search = s.treeSearch,
        .loading = s.isLoadingEconomy()});
    m_couponsBody->setView({.coupons = s.promoCoupons,
        .code = s.couponCode,
        .percent = s.couponPercent,
        .maxUses = s.couponMaxUses,
        .creating = s.isCreatingCoupon()});
}

// The language is chosen at the moment of the call and the cards keep the resulting text, so this
// has to run again after each language change.
void AdminEconomyReferralPanel::_applyCardTexts()
{
    m_splitCard->setTexts(lang::pick(u"Money Dividing & Revenue Split Calculator (Per $100 Sale)"_s,
                              u"حاسبة توزيع الأرباح وتقسيم العائدات (لكل مبيعة بقيمة $100)"_s),
        lang::pick(u"Live breakdown of how every course purchase splits between the Instructor, MLM Referral Tree "
                   u"Levels, and VE Darovudo Net Margin."_s,
            u"تفصيل مباشر لكيفية توزيع كل عملية شراء دورة بين المدرب، ومستويات شجرة الإحالة متعددة المستويات، وصافي "
            u"هامش منصة VQ."_s));
    m_levelsCard->setTexts(lang::pick(u"Referral Code Commission Rules (Multi-Level Tiers)"_s,
                               u"قواعد عمولات رمز الإحالة (مستويات متعددة)"_s),
        lang::pick(u"Every completed sale walks UP the referral tree: Level 1 (direct referrer) -> Level 2 -> Level "
                   u"3... Unfilled levels route to the House Fallback Referrer."_s,
            u"تصعد كل عملية بيع مكتملة عبر شجرة الإحالة: المستوى 1 (المُحيل المباشر) ← المستوى 2 ← المستوى 3... "
            u"وتُحوَّل المستويات غير المشغولة إلى حساب الإحالة الاحتياطي للمنصة."_s));
    m_treeCard->setTexts(lang::pick(u"Live Multi-Level Referral Tree Explorer"_s,
                             u"مستكشف شجرة الإحالة متعددة المستويات المباشر"_s),
        lang::pick(u"Expandable hierarchy of all referrers and downlines across the platform with live eligibility, "
                   u"wallet balances, and referral earnings."_s,
            u"هيكل هرمي قابل للتوسيع لجميع المُحيلين والشبكات الفرعية عبر المنصة مع عرض الأهلية وأرصدة المحافظ "
            u"وأرباح الإحالة مباشرة."_s));
    m_couponsCard->setTexts(lang::pick(u"Promo Coupons Manager"_s, u"إدارة كوبونات الخصم الترويجية"_s),
        lang::pick(u"Create and revoke platform-wide discount promo codes."_s,
            u"إنشاء وإلغاء رموز الخصم الترويجية على مستوى المنصة."_s));
}

void AdminEconomyReferralPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The card titles need new texts from here; the second call hands the bodies their state once
    // more. No data is read again, and typed text survives because it lives in m_state.
    if (event->type() == QEvent::LanguageChange) {
        _applyCardTexts();
        _applyState();
    }
}

// ----- Loading -----------------------------------------------------------------------------------

QCoro::Task<bool> AdminEconomyReferralPanel::_loadEconomyData()
{
    // The search text is the one held when the load starts; later typing does not affect it. The
    // callback repaints after a failure too, since the loading placeholder must go away even when
    // there is nothing to take over. Unlike the tree reload, a failed full load shows no notice.
    return trackAwaited(this, m_state.economy, readEconomyData(m_api, m_state.treeSearch), [this] {
        if (m_state.economy.isReady())
            _takeEconomyData(m_state.economy.value());
        _applyState();
    });
}

// The answers in the order they apply; the caller applies the state once.
void AdminEconomyReferralPanel::_takeEconomyData(const EconomyData &data)
{
    // The order of the steps decides which source wins where two answers carry the same value: the
    // configuration's referrer code comes after the setting's, and the tree's levels come after
    // the configuration's.
    AdminEconomyReferralPanelState &s = m_state;
    // Set to true but never back to false, so a later load whose settings read fails does not lock
    // saving again.
    if (data.settingsRead)
        s.settingsRead = true;
    const EconomySettings &settings = data.settings;
    if (settings.hasAnyKey()) {
        s.welcomeBonusEnabled = settings.welcomeBonusEnabled();
        s.welcomeBonusAmount = settings.welcomeBonusAmount();
        s.fallbackReferrerCode = settings.referrerCode();
        s.instructorShare = settings.instructorShare();
        s.minPayoutMultiple = settings.minPayoutMultiple();
    }
    if (data.config) {
        // A read that succeeded replaces the levels, also with none (the last one was deleted).
        s.referralTiers = data.config->levels();
        // Rewrites the text of every level field, so percentages typed but not saved are lost with
        // each successful configuration read. It must follow the assignment above so that fields
        // and levels match.
        _syncTierControllers(s.referralTiers);
        // With "A" in the settings and "B" in the configuration the field ends up with "B"; with
        // an empty code in the configuration it keeps "A".
        if (!data.config->defaultReferrerCode().isEmpty())
            s.fallbackReferrerCode = data.config->defaultReferrerCode();
        s.houseAccounts = data.config->accounts();
    } else {
        // Without a configuration the accounts offered as quick picks are dropped, while the
        // levels and their fields stay as they were.
        s.houseAccounts.clear();
    }
    if (data.treeMalformed)
        return; // a tree of the wrong shape ends the load here
    // An answer without any key keeps the tree already shown. Otherwise _hydrateTree may replace
    // the levels set above with the tree's own.
    if (data.tree && data.tree->hasAnyKey())
        _hydrateTree(*data.tree);
    s.promoCoupons = shareList(data.coupons);
}

// Builds the field texts anew and keeps a second copy in syncedTexts. Comparing the two later
// tells _saveReferralLevel whether a field was edited. Texts of levels that no longer exist
// vanish, because both maps are replaced rather than merged.
void AdminEconomyReferralPanel::_syncTierControllers(const std::vector<ReferralLevel> &levels)
{
    std::map<qint64, QString> texts;
    for (const ReferralLevel &level : levels)
        texts[economyrules::fieldLevelNumber(level)] = economyrules::levelFieldText(level.storedPercentage());
    m_state.levelTexts = texts;
    m_state.syncedTexts = texts;
    // A level without a number is shown as its position's level; its field starts with the stored
    // percentage as it is.
    for (int i = 0; i < int(levels.size()); ++i) {
        // Only numbers without a text are filled, so a numbered level keeps its rounded text.
        // These additions go into levelTexts alone; with no counterpart in syncedTexts such a
        // field is saved by its own text. A missing percentage is treated as 0.
        const qint64 shown = economyrules::shownLevelNumber(levels[std::size_t(i)], i);
        if (!m_state.levelTexts.contains(shown))
            m_state.levelTexts[shown] = jsonread::realText(levels[std::size_t(i)].percentage().value_or(0.0));
    }
}

// Shared by the full load and the tree reload. The levels are replaced only when the answer brings
// some, and then their fields are rewritten too, so even a tree reload can overwrite typed
// percentages. The folded ids are left alone, which keeps branches folded across reads.
void AdminEconomyReferralPanel::_hydrateTree(const ReferralTree &tree)
{
    m_state.treeSummary = tree.summary();
    if (!tree.levels().empty()) {
        m_state.referralTiers = tree.levels();
        _syncTierControllers(m_state.referralTiers);
    }
    m_state.treeRoots = tree.nodes();
}

// Used by the body's reload request and after an economy save. It leaves the settings fields
// untouched, which a full load would overwrite with the server's values.
QCoro::Task<bool> AdminEconomyReferralPanel::_reloadReferralTreeOnly()
{
    return trackAwaited(this, m_state.treeReload, readEconomyTree(m_api, m_state.treeSearch), [this] {
        if (m_state.treeReload.isReady())
            _hydrateTree(m_state.treeReload.value());
        // Runs for success and failure alike, so that the placeholder is gone before the notice
        // about a failure appears.
        _applyState();
        if (m_state.treeReload.isFailed())
            _showMailNotice(m_state.treeReload.error(), true);
    });
}

// ----- Actions -----------------------------------------------------------------------------------

void AdminEconomyReferralPanel::_showMailNotice(const QString &message, bool isError)
{
    staffnotice::showMailNotice(this, message, isError);
}

void AdminEconomyReferralPanel::_saveEconomySettings()
{
    AdminEconomyReferralPanelState &s = m_state;
    // The body receives both conditions as canSave and saving, but the method holds to them
    // itself, so a request that still arrives sends nothing.
    if (!s.settingsRead || s.isSavingEconomy())
        return;
    // Checks the share, the bonus amount and the payout multiple; the referrer code is sent
    // without a check here.
    if (!economyrules::economyValuesValid(s.instructorShare, s.welcomeBonusAmount, s.minPayoutMultiple)) {
        _showMailNotice(economyrules::economyValuesRefusal(), true);
        return;
    }
    // Every value goes out as a string, the switch as "1" or "0" and the fields as typed apart
    // from surrounding spaces. No number is converted, so "70.50" is sent as "70.50".
    Json settings = Json::object();
    settings["welcome_bonus_enabled"] = s.welcomeBonusEnabled ? "1" : "0";
    settings["welcome_bonus_amount"] = jsonread::ss(s.welcomeBonusAmount.trimmed());
    settings["default_referrer_code"] = jsonread::ss(s.fallbackReferrerCode.trimmed());
    settings["instructor_revenue_share_percent"] = jsonread::ss(s.instructorShare.trimmed());
    settings["min_payout_multiple"] = jsonread::ss(s.minPayoutMultiple.trimmed());
    // The success step returns the tree reload as its follow-up. It works on the panel passed to
    // it and captures no this, unlike the callbacks for the result and the repaint.
    trackAction(
        this, s.savingEconomy,
        thenWhileAlive(this, m_api->updateAdminSiteSettings(std::move(settings)),
            [](AdminEconomyReferralPanel *panel, const Json &) {
                panel->_showMailNotice(lang::pick(u"Platform economy and payout rules saved live."_s,
                    u"تم حفظ قواعد اقتصاد المنصة والدفعات مباشرة."_s));
                return panel->_reloadReferralTreeOnly();
            }),
        [this](const Result<void> &result) {
            if (!result.ok())
                _showMailNotice(result.error(), true);
        },
        [this] { _applyState(); });
}

// The common course of adding, saving and deleting a level. The request arrives as a task that is
// already running, so callers must check isTierBusy before they create it; a check in here would
// come too late to hold it back.
void AdminEconomyReferralPanel::_runTierChange(QCoro::Task<Json> request, const QString &fallbackMessage)
{
    // The action includes the full reload returned below, so the levels stay busy until the new
    // values are in, and the next change starts from fresh records. The fallback text is captured
    // by copy because the reference parameter is gone when the answer arrives.
    trackAction(
        this, m_state.tierChange,
        thenWhileAlive(this, std::move(request),
            [fallbackMessage](AdminEconomyReferralPanel *panel, const Json &answer) {
                // The server's own message is preferred; the caller's text is used only when the
                // answer has none.
                panel->_showMailNotice(jsonread::answerMessage(answer).value_or(fallbackMessage));
                return panel->_loadEconomyData();
            }),
        [this](const Result<void> &result) {
            if (!result.ok())
                _showMailNotice(result.error(), true);
        },
        [this] { _applyState(); });
}

void AdminEconomyReferralPanel::_addReferralLevel()
{
    if (m_state.isTierBusy())
        return;
    // An unusable text gives no value and ends in the notice, without a request. After a success
    // the typed percentage stays in the field, since nothing clears newLevelText.
    const std::optional<double> percent = economyrules::newLevelPercent(m_state.newLevelText);
    if (!percent) {
        _showMailNotice(lang::pick(u"Enter a valid percentage (0–100%)."_s, u"أدخل نسبة مئوية صالحة (0–100%)."_s), true);
        return;
    }
    _runTierChange(m_api->saveReferralTier({.level = qint64(m_state.referralTiers.size()) + 1,
                       .percentage = *percent,
                       .isActive = true,
                       .isNew = true}),
        lang::pick(u"Referral level added."_s, u"تمت إضافة مستوى الإحالة."_s));
}

// Serves both the save button, which passes the stored flag, and the switch, which passes the
// wanted one. The percentage comes from the field in either case.
void AdminEconomyReferralPanel::_saveReferralLevel(qint64 level, bool isActive)
{
    if (m_state.isTierBusy())
        return;
    const auto field = m_state.levelTexts.find(level);
    // Stays without a value when the level has no field text, which is a different case from an
    // empty field; savedLevelPercent decides on both.
    std::optional<QString> typed;
    if (field != m_state.levelTexts.end())
        typed = field->second;
    std::optional<double> percent = economyrules::savedLevelPercent(typed);
    if (!percent) {
        _showMailNotice(lang::pick(u"Enter a percentage between 0% and 100%."_s, u"أدخل نسبة مئوية بين 0% و100%."_s), true);
        return;
    }
    // A field that still shows what the synchronisation wrote saves the stored percentage, not its
    // rounded text.
    const auto synced = m_state.syncedTexts.find(level);
    // The texts are compared exactly. A stored 2.75 is written as "2.8"; if the field still says
    // "2.8", the parsed 2.8 is replaced by 2.75. Typing "2.80" counts as an edit and the parsed
    // value is sent. A typed without a value never equals the stored text, so it skips this step.
    if (synced != m_state.syncedTexts.end() && typed == synced->second) {
        for (const ReferralLevel &record : m_state.referralTiers) {
            if (economyrules::fieldLevelNumber(record) == level) {
                percent = record.storedPercentage();
                break;
            }
        }
    }
    _runTierChange(m_api->saveReferralTier({.level = level, .percentage = *percent, .isActive = isActive, .isNew = false}),
        lang::pick(u"Level %1 saved."_s, u"تم حفظ المستوى %1."_s).arg(level));
}

// The number is passed on as the body reported it; the body knows from isHighest which row is the
// last one.
void AdminEconomyReferralPanel::_deleteHighestReferralLevel(qint64 level)
{
    if (m_state.isTierBusy())
        return;
    _runTierChange(m_api->deleteReferralTier(level),
        lang::pick(u"Referral Level %1 deleted."_s, u"تم حذف مستوى الإحالة %1."_s).arg(level));
}

// ----- The tree and the coupons ------------------------------------------------------------------

// Members without an id share id 0: folding one folds them all.
void AdminEconomyReferralPanel::_toggleTreeNode(qint64 id)
{
    // erase returns how many ids it removed: 1 means the branch was folded and is now open, 0
    // means it was open and gets folded. This is view state only, so no request is made.
    if (!m_state.collapsedNodeIds.erase(id))
        m_state.collapsedNodeIds.insert(id);
    _applyState();
}

// The three texts are checked and converted together by couponDraft, and the request uses only the
// converted values.
void AdminEconomyReferralPanel::_createCoupon()
{
    if (m_state.isCreatingCoupon())
        return;
    const referraltree::CouponDraft draft =
        referraltree::couponDraft(m_state.couponCode, m_state.couponPercent, m_state.couponMaxUses);
    if (!draft.valid) {
        _showMailNotice(lang::pick(u"Enter a coupon code and a whole-number discount between 1% and 100%."_s,
                            u"أدخل رمز كوبون ونسبة خصم عددية صحيحة بين 1% و100%."_s),
            true);
        return;
    }
    // The code is captured from the draft because the success step empties the field's text before
    // it builds the notice. That step also repaints at once, so the field is empty while the
    // reload is still running.
    trackAction(
        this, m_state.creatingCoupon,
        thenWhileAlive(this,
            m_api->createAdminCoupon(
                {.code = draft.code, .discountPercent = double(draft.percent), .maxUses = draft.maxUses}),
            [code = draft.code](AdminEconomyReferralPanel *panel, const Json &) {
                panel->m_state.couponCode.clear(); // the discount and the maximum stay for the next one
                panel->_showMailNotice(lang::pick(u"Promo coupon %1 created."_s, u"تم إنشاء كوبون الخصم %1."_s).arg(code));
                panel->_applyState();
                return panel->_loadEconomyData();
            }),
        [this](const Result<void> &result) {
            if (!result.ok())
                _showMailNotice(result.error(), true);
        },
        [this] { _applyState(); });
}

void AdminEconomyReferralPanel::_deleteCoupon(qint64 id)
{
    if (id <= 0)
        return; // no such coupon can be addressed
    // The first deletion of an id creates its entry in the map. Each coupon has its own action
    // state, so several deletions can run side by side; std::map keeps references to its elements
    // valid when others are inserted, which a vector would not.
    trackAction(
        this, m_state.couponDeletes[id],
        thenWhileAlive(this, m_api->deleteAdminCoupon(id),
            [](AdminEconomyReferralPanel *panel, const Json &) {
                panel->_showMailNotice(lang::pick(u"Coupon deleted."_s, u"تم حذف الكوبون."_s));
                return panel->_loadEconomyData();
            }),
        [this](const Result<void> &result) {
            if (!result.ok())
                _showMailNotice(result.error(), true);
        },
        [this] { _applyState(); });
}
