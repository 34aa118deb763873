/*
 * Shows a user's wallet: balance, referral tiers and a filterable ledger. The page starts with the
 * values of the user record, then reads the wallet from the server; when the read ends,
 * _applyState() copies the result into the state and draws everything from it. Filter clicks,
 * language changes and new contexts go through the same function, so it can run at any time and
 * keeps the costly parts, the tier sums and the filtered list, until their source changes. A
 * payout is made in a separate dialog, whose success stores a notice and starts a new read.
 */
#include "presentation/views/wallet/wallet_view.h"

#include "core/constants/api_constants.h"
#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/money_text.h"
#include "data/models/json_read.h"
#include "data/models/off_thread.h"
#include "data/models/payout_receipt.h"
#include "data/services/api_service_catalogue.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/wallet/wallet_funding_dialog.h"
#include "presentation/views/wallet/wallet_ledger_row_widget.h"
#include "presentation/views/wallet/wallet_payout_dialog.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// What the page knows of one referral tier. The percentage is text for display and enters no
// calculation; the words are what ledger titles are searched for.
struct Tier {
    QString en;
    QString ar;
    QString percentage;
    QColor color;
    QStringList words;
};

// Tiers are numbered from 1, and a number outside the range is clamped: 0 gives tier 1 and 7 gives
// tier 3. The list is static, so the returned reference stays valid.
const Tier &tier(int number)
{
    // The words must be lower case because titles are lower-cased before the search. Each tier is
    // summed on its own, so a title such as "Network direct bonus" counts in tier 1 and in tier 3.
    static const Tier tiers[3] = {
        {u"Tier 1: Direct"_s, u"المستوى 1: مباشر"_s, u"15%"_s, AppColors::argb(0xFF00D2FF),
            {u"tier 1"_s, u"level 1"_s, u"direct"_s}},
        {u"Tier 2: Indirect"_s, u"المستوى 2: غير مباشر"_s, u"5%"_s, AppColors::argb(0xFF10B981),
            {u"tier 2"_s, u"level 2"_s, u"indirect"_s}},
        {u"Tier 3: Network"_s, u"المستوى 3: الشبكة"_s, u"2%"_s, AppColors::argb(0xFFFFB703),
            {u"tier 3"_s, u"level 3"_s, u"network"_s}},
    };
    return tiers[std::clamp(number, 1, 3) - 1];
}

QString unavailable(bool ar)
{
    return lang::pick(ar, u"Unavailable"_s, u"غير متاح"_s);
}

// Reads a wallet answer into what the page keeps (made outside the coroutine below: g++ 12 and
// init-captures in coroutine bodies).
std::function<WalletSnapshot()> walletReader(Json answer, double userBalance, QString userCode)
{
    // A std::function may be copied; with the answer behind a shared pointer, a copy shares the
    // JSON instead of duplicating it.
    auto held = std::make_shared<Json>(std::move(answer));
    return [held, userBalance, userCode] { return WalletSnapshot::fromJson(*held, userBalance, userCode); };
}

// Reads the wallet and turns the answer into what the page keeps; a wrongly shaped answer fails. A
// long ledger is read on a worker thread.
QCoro::Task<WalletSnapshot> readWallet(std::shared_ptr<ApiService> api, double userBalance, QString userCode)
{
    // The coroutine holds its own reference to the client, so the request can finish even if the
    // page has switched to another client meanwhile.
    auto request = api->getWallet();
    Json answer = co_await std::move(request);
    // The rows must be counted before the answer is moved into the reader below. An answer of the
    // wrong shape counts as 0 rows here and is rejected by the reader itself.
    const Json *transactions = answer.is_object() ? jsonread::pick(answer, "transactions") : nullptr;
    const qsizetype rows = transactions && transactions->is_array() ? qsizetype(transactions->size()) : 0;
    auto reader = walletReader(std::move(answer), userBalance, std::move(userCode));
    auto reading = offThreadIfLarge(rows, std::move(reader), 1000);
    co_return co_await std::move(reading);
}

} // namespace

// The client is made from the member because the parameter has already been moved from. The order
// in the body matters: the user record gives the first values, the widgets must exist before
// anything is drawn, and the read comes last because its callback draws into them.
WalletView::WalletView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(u"wallet_view"_s);
    _resetToUserRecord();
    _build();
    _loadWallet();
}

WalletView::~WalletView()
{
    // The dialog's parent is the window, so it would not be destroyed along with the page.
    if (m_payoutDialog)
        m_payoutDialog->deleteLater(); // its answer has no page to reload
}

void WalletView::setContext(PageContext context)
{
    // Both identities and the user objects are compared before the member is overwritten;
    // afterwards the old values are gone.
    const auto before = userIdAndToken(m_context);
    const auto after = userIdAndToken(context);
    // Compares the user objects and not the ids: a record read again for the same person also
    // counts as new.
    const bool newUserObject = m_context.user != context.user;
    // The same person's record read again with another balance (a payment elsewhere in the app).
    const bool balanceMoved = newUserObject && m_context.user && context.user &&
        m_context.user->walletBalance() != context.user->walletBalance();
    m_context = std::move(context);
    if (newUserObject)
        m_api = m_context.makeClient(); // a client acts for the user it was made for
    if (before.first != after.first) {
        // Another person: nothing of the previous wallet stays on screen or in an open dialog.
        if (m_payoutDialog)
            m_payoutDialog->done(QDialog::Rejected);
        // A notice still waiting belongs to the previous person's payout.
        m_state.pendingNotice.reset();
        _resetToUserRecord();
    }
    // A changed token reads the wallet again even for the same person, and so does a balance that
    // moved from 100 to 80. Otherwise drawing again is enough, for example to show or hide the
    // payout button.
    if (before != after || balanceMoved)
        _loadWallet();
    else
        _applyState();
}

// Gives the page something to show until a read succeeds. Without a user the balance is 0 and the
// code is empty; the ledger is empty in both cases, since the user record supplies no rows.
void WalletView::_resetToUserRecord()
{
    m_state.balance = m_context.user ? m_context.user->walletBalance() : 0.0;
    m_state.referralCode = m_context.user ? m_context.user->referralCode() : QString();
    m_state.transactions = emptyList<WalletLedgerRow>();
}

std::vector<WalletLedgerRow> WalletView::filteredTransactions() const
{
    return walletledger::filtered(*m_state.transactions, m_state.ledgerFilter);
}

double WalletView::tierSum(int number) const
{
    // The stored sums count only if they were made from the list now shown; otherwise the sum is
    // computed directly. The index is clamped in the same way as in tier().
    if (m_summedOf == m_state.transactions.get())
        return m_tierSums[std::clamp(number, 1, 3) - 1];
    return walletledger::tierSum(*m_state.transactions, tier(number).words);
}

QString WalletView::referralLink() const
{
    return walletledger::referralLink(ApiConstants::defaultBaseUrl(), m_state.referralCode);
}

// ----- Building ------------------------------------------------------------------------------

void WalletView::_build()
{
    // The widgets are added to the column inside the scroll area; its parent widget is the page
    // content, which also becomes the banner's parent.
    m_column = scrollingPageColumn(this);
    QWidget *content = m_column->parentWidget();
    m_column->setSpacing(20);
    m_column->addWidget(_buildHeader());
    m_error = new InlineBanner(content);
    m_error->setObjectName(u"wallet_error_banner"_s);
    // Retry does the same as the sync button: it starts a new read.
    m_error->setRetry([this] { _loadWallet(); });
    m_column->addWidget(m_error);
    m_column->addWidget(_buildBalanceCard());
    m_column->addWidget(_buildReferralMatrix());
    m_column->addWidget(_buildTransactionLedger());
    m_column->addStretch(1);
}

// Creates the header without its texts; _applyState() sets them, so a change of language needs no
// rebuilding.
QWidget *WalletView::_buildHeader()
{
    auto *header = new QWidget(this);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_badge = new TextLabel(TextRole::LabelSmall, header);
    m_badge->setObjectName(u"wallet_badge"_s);
    m_badge->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(AppColors::highlight)));
    m_title = new TextLabel(TextRole::DisplayMedium, header);
    m_title->setObjectName(u"wallet_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    titles->addWidget(m_badge);
    titles->addWidget(m_title);
    m_sync = new QPushButton(header);
    m_sync->setObjectName(u"wallet_sync_btn"_s);
    m_sync->setIcon(MaterialIcons::icon(u"refresh", AppColors::highlight));
    m_sync->setAutoDefault(false);
    m_sync->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_sync, u"outlined"_s);
    connect(m_sync, &QPushButton::clicked, this, &WalletView::_loadWallet);
    // The titles take the spare width and wrap if needed, while the button keeps its own size at
    // the bottom edge.
    row->addLayout(titles, 1);
    row->addWidget(m_sync, 0, Qt::AlignBottom);
    m_subtitle = new TextLabel(TextRole::BodyMedium, header);
    m_subtitle->setObjectName(u"wallet_subtitle"_s);
    m_subtitle->setWordWrap(true);
    column->addLayout(row);
    column->addWidget(m_subtitle);
    return header;
}

QWidget *WalletView::_buildBalanceCard()
{
    QFrame *box = cardFrame(this, u"wallet_balance_card"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(14);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(decorativeGlyph(box, u"account_balance_wallet", 22, AppColors::highlight));
    m_liveBalance = new ElidingLabel(box);
    m_liveBalance->setObjectName(u"wallet_live_balance"_s);
    m_liveBalance->setStyleSheet(
        u"color: %1; font-weight: 700; letter-spacing: 1px;"_s.arg(AppColors::css(AppColors::textSecondary)));
    m_status = new TagLabel(box);
    m_status->setObjectName(u"wallet_status_chip"_s);
    top->addWidget(m_liveBalance, 1);
    top->addWidget(m_status);
    column->addLayout(top);

    // Gets no font here: the size depends on the page width and is set in _applyWidth().
    m_balance = new TextLabel(box);
    m_balance->setObjectName(u"wallet_balance_text"_s);
    m_balance->setWordWrap(true);
    column->addWidget(m_balance);

    auto *buttons = new QWidget(box);
    auto *flow = new FlowLayout(buttons, 10, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    m_policy = new QPushButton(buttons);
    m_policy->setObjectName(u"wallet_meps_policy_btn"_s);
    m_policy->setIcon(MaterialIcons::icon(u"credit_card", AppColors::highlight));
    AppTheme::setVariant(m_policy, u"outlined"_s);
    // Built for everyone; _applyState() shows it only to users who may request a payout.
    m_payout = new QPushButton(buttons);
    m_payout->setObjectName(u"wallet_request_payout_btn"_s);
    m_payout->setIcon(MaterialIcons::icon(u"outbox", AppColors::white));
    AppTheme::setVariant(m_payout, u"primary"_s);
    for (QPushButton *button : {m_policy, m_payout}) {
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        flow->addWidget(button);
    }
    column->addWidget(buttons);
    connect(m_policy, &QPushButton::clicked, this, &WalletView::_showFundingInfoDialog);
    connect(m_payout, &QPushButton::clicked, this, &WalletView::_showWithdrawDialog);
    return box;
}

QWidget *WalletView::_buildReferralMatrix()
{
    QFrame *box = cardFrame(this, u"wallet_referral_card"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(14);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(decorativeGlyph(box, u"hub", 20, AppColors::highlight));
    m_referralTitle = new TextLabel(TextRole::TitleMedium, box);
    m_referralTitle->setObjectName(u"wallet_referral_title"_s);
    m_referralTitle->setWordWrap(true);
    m_referralCode = new TextLabel(TextRole::LabelSmall, box);
    m_referralCode->setObjectName(u"wallet_referral_code_text"_s);
    m_referralCode->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(AppColors::warning)));
    heading->addWidget(m_referralTitle, 1);
    heading->addWidget(m_referralCode);
    column->addLayout(heading);

    auto *linkBox = new QFrame(box);
    linkBox->setObjectName(u"wallet_referral_link_box"_s);
    AppTheme::setVariant(linkBox, u"panel"_s);
    auto *linkRow = new QHBoxLayout(linkBox);
    linkRow->setContentsMargins(12, 6, 6, 6);
    linkRow->setSpacing(8);
    linkRow->addWidget(decorativeGlyph(linkBox, u"link", 18, AppColors::textMuted));
    // The label may shorten a long address, so copying builds the link anew instead of reading
    // this text.
    m_referralLink = new ElidingLabel(linkBox);
    m_referralLink->setObjectName(u"wallet_referral_link_text"_s);
    m_referralLink->setTextFormat(Qt::PlainText);
    m_referralLink->setLayoutDirection(Qt::LeftToRight); // an address reads left to right
    m_referralLink->setFont(AppTheme::current().label(12).font);
    m_copy = new QToolButton(linkBox);
    m_copy->setObjectName(u"wallet_copy_referral_btn"_s);
    m_copy->setIcon(MaterialIcons::icon(u"content_copy", AppColors::highlight));
    m_copy->setIconSize(QSize(18, 18));
    m_copy->setAutoRaise(true);
    m_copy->setCursor(Qt::PointingHandCursor);
    linkRow->addWidget(m_referralLink, 1);
    linkRow->addWidget(m_copy);
    column->addWidget(linkBox);
    connect(m_copy, &QToolButton::clicked, this, &WalletView::_copyReferralLink);

    // The direction is only a starting value: _applyWidth() stacks the cards vertically on a
    // narrow page.
    m_tiers = new QBoxLayout(QBoxLayout::LeftToRight);
    m_tiers->setSpacing(12);
    // The equal stretch gives the three cards the same share of the row.
    for (int number = 1; number <= 3; ++number)
        m_tiers->addWidget(_buildTierCardBox(number), 1);
    column->addLayout(m_tiers);
    return box;
}

QWidget *WalletView::_buildTierCardBox(int number)
{
    const Tier &t = tier(number);
    const QString key = u"wallet_tier_%1"_s.arg(number);
    auto *box = new QFrame(this);
    box->setObjectName(key);
    // The object name in the selector limits background and border to this box; a plain QFrame
    // rule would also reach frames inside it.
    box->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(key,
        AppColors::css(AppColors::withOpacity(t.color, 0.08)), AppColors::css(AppColors::withOpacity(t.color, 0.35))));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    auto *label = new TextLabel(TextRole::LabelSmall, box);
    label->setObjectName(key + u"_label"_s);
    label->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(t.color)));
    auto *percentage = new TextLabel(TextRole::DisplayMedium, box);
    percentage->setObjectName(key + u"_percentage"_s);
    // Set once, as it is the same in both languages. The label and the amount change later and are
    // therefore kept in the arrays below.
    percentage->setText(t.percentage);
    auto *amount = new TextLabel(box);
    amount->setObjectName(key + u"_amount"_s);
    amount->setFont(AppTheme::current().label(14, 600, 0).font);
    amount->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    column->addWidget(label);
    column->addWidget(percentage);
    column->addWidget(amount);
    // Tier numbers start at 1 and the arrays at 0, hence the shift.
    m_tierLabels[number - 1] = label;
    m_tierAmounts[number - 1] = amount;
    return box;
}

// Skeleton, rows and empty text are stacked in one column; _applyLedgerRows() shows exactly one of
// the three at a time.
QWidget *WalletView::_buildTransactionLedger()
{
    QFrame *box = cardFrame(this, u"wallet_ledger_card"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(14);
    auto *heading = new QWidget(box);
    auto *flow = new FlowLayout(heading, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_ledgerTitle = new TextLabel(TextRole::TitleMedium, heading);
    m_ledgerTitle->setObjectName(u"wallet_ledger_title"_s);
    flow->addWidget(m_ledgerTitle);
    int index = 0;
    // _applyState() labels and checks the pills by index, so its own filter array must keep this
    // order.
    for (const QString &filter : {walletledger::all, walletledger::inflow, walletledger::outflow}) {
        m_pills[index] = _buildFilterPill(filter);
        flow->addWidget(m_pills[index]);
        ++index;
    }
    column->addWidget(heading);

    m_skeleton = new LedgerSkeletonList(3, box);
    // The ledger may hold thousands of rows: only those on screen are made.
    m_ledgerModel = new RecordListModel<WalletLedgerRow>(this);
    m_rows = new LongListView(box);
    m_rows->setObjectName(u"wallet_ledger_rows"_s);
    m_rows->setUniformRowHeights(true);
    // The factory only makes a blank row; the data arrives later through the row's bind().
    m_rows->setRowFactory([](QWidget *parent) { return new WalletLedgerRowWidget(parent); });
    m_rows->setModel(m_ledgerModel);
    m_empty = new TextLabel(TextRole::BodyLarge, box);
    m_empty->setObjectName(u"wallet_empty_ledger"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(0, 24, 0, 24);
    m_empty->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    column->addWidget(m_skeleton);
    column->addWidget(m_rows);
    column->addWidget(m_empty);
    return box;
}

QPushButton *WalletView::_buildFilterPill(const QString &filter)
{
    auto *pill = new QPushButton(this);
    pill->setObjectName(u"wallet_filter_"_s + filter + u"_pill"_s);
    // A click toggles the button by itself. _applyState() then sets the checked state of all three
    // pills from the filter, so a click on the active pill leaves it checked.
    pill->setCheckable(true);
    pill->setAutoDefault(false);
    pill->setCursor(Qt::PointingHandCursor);
    pill->setStyleSheet(
        u"QPushButton { border-radius: 14px; padding: 5px 14px; border: 1px solid %1; background: transparent;"
        u" color: %2; }"
        u"QPushButton:checked { background: %3; border-color: %4; color: %5; }"_s.arg(
            AppColors::css(AppColors::hairline), AppColors::css(AppColors::textSecondary),
            AppColors::css(AppColors::withOpacity(AppColors::accent, 0.18)), AppColors::css(AppColors::accent),
            AppColors::css(AppColors::white)));
    // The filter is captured by value, since the reference points into a list that is gone once
    // the building loop ends.
    connect(pill, &QPushButton::clicked, this, [this, filter] {
        m_state.ledgerFilter = filter;
        _applyState();
    });
    return pill;
}

// ----- Applying the state --------------------------------------------------------------------

void WalletView::_applyState()
{
    // A completed read becomes what the page shows; a failed one leaves it as it was.
    if (const WalletSnapshot *snapshot = m_state.wallet.valueIfReady()) {
        // The values are copied out of the finished read, so a later failure still has the last
        // good balance, code and ledger to show.
        m_state.balance = snapshot->balance;
        m_state.referralCode = snapshot->referralCode;
        m_state.transactions = snapshot->transactions;
    }
    // The list's address tells which ledger the sums belong to. This has to run before the tier
    // amounts are set below, which then take the stored sums.
    if (m_summedOf != m_state.transactions.get()) {
        // The commission sums go over the whole ledger: once per list.
        for (int number = 1; number <= 3; ++number)
            m_tierSums[number - 1] = walletledger::tierSum(*m_state.transactions, tier(number).words);
        m_summedOf = m_state.transactions.get();
    }
    // The language is read on each call, unlike in the wallet dialogs, which keep the one they
    // were opened in.
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = texts.isAr();
    const bool loading = m_state.isLoading();

    m_badge->setText(texts.translate(u"wallet_badge"));
    m_title->setText(texts.translate(u"wallet_title"));
    m_subtitle->setText(texts.translate(u"wallet_subtitle"));
    m_sync->setText(buttonText(texts.translate(u"wallet_sync")));
    // Disabled during a read, so the button cannot start a second one.
    m_sync->setEnabled(!loading);
    // Without an error the banner gets an empty optional, which takes back the message of an
    // earlier failure.
    const std::optional<QString> error = m_state.errorMessage();
    m_error->setMessage(error ? std::optional<QString>(lang::pick(ar, u"Unable to refresh wallet from server: "_s,
                                                           u"تعذر تحديث بيانات المحفظة من الخادم: "_s) +
                                    *error)
                              : std::nullopt,
        InlineBanner::Tone::Error);

    // Balance card.
    m_liveBalance->setText(texts.translate(u"wallet_live_balance"));
    // The tag shows dots instead of the verified label for as long as the figures are being read.
    m_status->setTag(loading ? u"..."_s : texts.translate(u"wallet_verified_ledger"),
        TagLabel::Look{AppColors::success, 0.14, 0.45, 10, 700, true, 10, 8, 3});
    // An infinite balance gets its own wording, without the currency.
    m_balance->setText(std::isfinite(m_state.balance) ? moneyText(m_state.balance) + u" USD"_s
                                                      : lang::pick(ar, u"Balance unavailable"_s, u"الرصيد غير متاح"_s));
    m_policy->setText(buttonText(texts.translate(u"wallet_meps_policy")));
    m_payout->setText(buttonText(texts.translate(u"wallet_request_payout")));
    // Checked again when the dialog is opened, so the visibility is not the only condition.
    m_payout->setVisible(m_context.user && m_context.user->canAccessInstructorStudio());

    // Referral card.
    m_referralTitle->setText(texts.translate(u"wallet_referral_title"));
    const QString &code = m_state.referralCode;
    m_referralCode->setText(ar ? u"الرمز: "_s + (code.isEmpty() ? u"قيد التفعيل"_s : code)
                               : u"CODE: "_s + (code.isEmpty() ? u"PENDING"_s : code));
    m_referralLink->setText(referralLink());
    const QString copyText = lang::pick(ar, u"Copy Referral Link"_s, u"نسخ رابط الإحالة"_s);
    m_copy->setToolTip(copyText);
    // The button has only an icon, so a screen reader needs this name.
    m_copy->setAccessibleName(copyText);
    for (int number = 1; number <= 3; ++number) {
        m_tierLabels[number - 1]->setText(lang::pick(ar, tier(number).en, tier(number).ar));
        // Amounts that are not finite are left out of a sum, but very large finite ones can still
        // add up to infinity; the unavailable wording is passed along with the number.
        m_tierAmounts[number - 1]->setText(moneyText(tierSum(number), unavailable(ar)));
    }

    // Ledger.
    m_ledgerTitle->setText(texts.translate(u"wallet_ledger_title"));
    // Same order as in _buildTransactionLedger(), as the index connects a filter with its pill.
    const QString filters[3] = {walletledger::all, walletledger::inflow, walletledger::outflow};
    for (int i = 0; i < 3; ++i) {
        m_pills[i]->setText(buttonText(texts.translate(QString(u"wallet_filter_"_s + filters[i]))));
        m_pills[i]->setChecked(m_state.ledgerFilter == filters[i]);
    }
    m_empty->setText(texts.translate(u"wallet_empty_ledger"));
    // Needs the transactions and the filter in their final state, so it runs after the snapshot
    // has been copied.
    _applyLedgerRows();
    _applyWidth();

    // The notice of a payout waits until the new read has ended, so it appears together with the
    // updated figures. It is also shown when that read fails, because the payout itself did
    // succeed.
    if (!loading && m_state.pendingNotice) {
        const QString notice = *m_state.pendingNotice;
        // Cleared before it is shown, so that a further call of this function does not show it
        // twice.
        m_state.pendingNotice.reset();
        NoticeHost::show(this, Notice(notice, AppColors::success).withIcon(u"check_circle"_s));
    }
}

void WalletView::_applyLedgerRows()
{
    const bool loading = m_state.isLoading();
    // Filtering runs only when the list or the filter is another one than last time; other redraws
    // keep the model and its rows as they are.
    if (m_filteredOf != m_state.transactions.get() || m_filteredBy != m_state.ledgerFilter) {
        m_filteredOf = m_state.transactions.get();
        m_filteredBy = m_state.ledgerFilter;
        // "All" shares the ledger itself, so a long list is neither walked through nor copied.
        m_filtered = m_state.ledgerFilter == walletledger::all
            ? m_state.transactions
            : shareList(walletledger::filtered(*m_state.transactions, m_state.ledgerFilter));
        m_ledgerModel->setRecords(m_filtered);
        m_shownArabic = lang::isArabic();
    } else if (m_shownArabic != lang::isArabic()) {
        m_shownArabic = lang::isArabic();
        m_rows->rebindRows(); // the stand-in titles follow the language
    }
    // Looks at the filtered list: a ledger of credits alone shows the empty text under the outflow
    // filter.
    const bool empty = m_filtered->empty();
    m_skeleton->setVisible(loading);
    m_rows->setVisible(!loading && !empty);
    m_empty->setVisible(!loading && empty);
}

void WalletView::_applyWidth()
{
    const bool narrow = isNarrow();
    // After a reset the member holds no value and equals neither true nor false, so the layout is
    // applied at the next call. Otherwise a resize that does not cross the limit ends here.
    if (m_shownNarrow == narrow)
        return;
    m_shownNarrow = narrow;
    // Left, top and right shrink to 16 on a narrow page; the bottom margin stays at 28.
    m_column->setContentsMargins(narrow ? 16 : 28, narrow ? 16 : 24, narrow ? 16 : 28, 28);
    m_tiers->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_balance->setFont(AppTheme::current().label(narrow ? 28 : 38, 700, 0).font);
    m_balance->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    m_title->setRole(narrow ? TextRole::TitleLarge : TextRole::DisplayMedium);
}

void WalletView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

void WalletView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Has to come before _applyState(): with the old value still in place, _applyWidth() would
        // return early and keep the previous fonts.
        m_shownNarrow.reset(); // fonts follow the language's theme
        _applyState();
    }
    QWidget::changeEvent(event);
}

// ----- Requests and dialogs ------------------------------------------------------------------

void WalletView::_loadWallet()
{
    // Passed along as the fallback for an answer without a balance or a code. They are taken when
    // the read starts, so they belong to the same user as the client.
    const double userBalance = m_context.user ? m_context.user->walletBalance() : 0.0;
    const QString userCode = m_context.user ? m_context.user->referralCode() : QString();
    // The callback only draws; _applyState() itself finds out whether the read succeeded.
    track(this, m_state.wallet, readWallet(m_api, userBalance, userCode), [this] { _applyState(); });
}

void WalletView::_copyReferralLink()
{
    QGuiApplication::clipboard()->setText(referralLink());
    NoticeHost::show(
        this, Notice(AppLocalizations::text(u"wallet_copied"), AppColors::success).withIcon(u"content_copy"_s));
}

void WalletView::_showFundingInfoDialog()
{
    WalletFundingDialog::openOver(this);
}

void WalletView::_showWithdrawDialog()
{
    // Allows one payout dialog at a time and repeats the condition that shows the button.
    if (m_payoutDialog || !m_context.user || !m_context.user->canAccessInstructorStudio())
        return;
    // The dialog belongs to the window, so its answer could arrive after the page is gone; the
    // guarded pointer is then null and the callback returns.
    QPointer<WalletView> page(this);
    // The dialog gets the balance as it is now and shares the client, so it goes on with that
    // client even if the page makes a new one.
    m_payoutDialog = WalletPayoutDialog::openOver(this, m_state.balance, m_api, [page](const PayoutReceipt &answer) {
        if (!page)
            return;
        // The server's own message has priority over the standard text. It is stored before the
        // read starts, and _applyState() shows it when the read has ended.
        page->m_state.pendingNotice = answer.message().value_or(lang::pick(
            u"Payout request submitted for admin approval."_s, u"تم إرسال طلب السحب للمراجعة والموافقة الإدارية."_s));
        page->_loadWallet();
    });
}
