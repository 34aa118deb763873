/*
 * Builds the accountant's workspace page: a header with export and refresh buttons, an error
 * banner and a stack of five tabs, all fed from one m_state. The constructor creates the widgets
 * once, starts a load and then applies the state; later input either changes m_state or starts a
 * request, and _applyState() writes the result back into the same widgets. A load sends six reads
 * together and yields one finance record or an error, never a partial record. The CSV export and
 * the payout changes are tracked apart from the load, and a payout change that succeeds ends by
 * loading everything again.
 */
#include "presentation/views/accountant/accountant_workspace_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/money_text.h"
#include "data/models/accountant_action_answer.h"
#include "data/models/json_read.h"
#include "data/services/api_service_finance.h"
#include "presentation/pages/page_task.h"
#include "presentation/pages/settled.h"
#include "presentation/views/accountant/accountant_texts.h"
#include "presentation/views/accountant/ledger_row.h"
#include "presentation/views/accountant/payout_card.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/kpi_card.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/row_list_view.h"
#include "presentation/widgets/staff_notice.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/vector_list_model.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>
#include <array>
#include <exception>

using namespace accountanttexts;

namespace {

using State = AccountantWorkspaceViewState;

constexpr QColor accountantPanel = AppColors::argb(0xFF0F131A);
constexpr QColor bannerRed = AppColors::argb(0xFFFF2A4B);
constexpr QColor bannerText = AppColors::argb(0xFFFF4D6D);

// Takes char16_t literals so that the same texts can also sit in constexpr tables such as kpiRows.
// Both languages are converted before lang::pick() chooses one.
QString accountantText(bool isAr, const char16_t *english, const char16_t *arabic)
{
    return lang::pick(isAr, QString::fromUtf16(english), QString::fromUtf16(arabic));
}

// A copy of the filters taken when a load starts. The reading coroutine owns it by value, so
// typing in a search field during a load does not alter the requests already under way.
struct FinanceQuery {
    QString period;
    QString ledgerSearch;
    QString walletSearch;
    QString logAction;
    QString logSearch;
};

// Turns a list answer into typed records in the order received. An empty optional gives an empty
// vector, the same result as an answer with no entries, so callers must check for failure
// separately.
template <typename Record>
std::vector<Record> recordsOf(const std::optional<std::vector<Json>> &entries)
{
    std::vector<Record> records;
    if (!entries)
        return records;
    records.reserve(entries->size());
    for (const Json &entry : *entries)
        records.push_back(Record::fromJson(entry));
    return records;
}

// The six reads at once; all or nothing: the first failure to arrive fails the load once all
// have answered.
QCoro::Task<AccountantFinance> readAccountantFinance(std::shared_ptr<ApiService> api, FinanceQuery query)
{
    // Shared by the six reads below, which are all given its address. It has to live in this
    // coroutine's frame, which survives each suspension, and it stays null when nothing fails.
    std::exception_ptr failure;
    ApiService::LedgerQuery ledgerQuery{.period = query.period, .search = query.ledgerSearch};
    ApiService::ActivityLogQuery logQuery{.action = query.logAction, .search = query.logSearch};
    // QCoro tasks start running when they are called, so creating all six before the first
    // co_await lets the reads overlap. Awaiting each one where it is created would run them one
    // after another.
    auto summary = settled(api->getAccountantSummary(query.period), &failure);
    auto ledger = settled(api->getAccountantLedger(std::move(ledgerQuery)), &failure);
    auto payouts = settled(api->getAccountantPayouts(), &failure);
    auto wallets = settled(api->getAccountantWallets(query.walletSearch), &failure);
    auto coupons = settled(api->getAccountantCoupons(), &failure);
    auto logs = settled(api->getAccountantActivityLogs(std::move(logQuery)), &failure);
    // The order of the awaits does not matter for speed, since the reads are already running. No
    // early exit is taken between them, so none is left unfinished when the outcome is decided.
    const std::optional<Json> summaryAnswer = co_await std::move(summary);
    const std::optional<std::vector<Json>> ledgerEntries = co_await std::move(ledger);
    const std::optional<std::vector<Json>> payoutEntries = co_await std::move(payouts);
    const std::optional<std::vector<Json>> walletEntries = co_await std::move(wallets);
    const std::optional<std::vector<Json>> couponEntries = co_await std::move(coupons);
    const std::optional<std::vector<Json>> logEntries = co_await std::move(logs);
    // Must stay ahead of the code below: *summaryAnswer is dereferenced without a check and relies
    // on a failed read having set failure. The lists would not crash but would pass for empty
    // ones.
    if (failure)
        std::rethrow_exception(failure);
    AccountantFinance finance;
    finance.takeSummaryAnswer(*summaryAnswer);
    finance.ledger = recordsOf<LedgerEntry>(ledgerEntries);
    finance.payouts = recordsOf<PayoutRequest>(payoutEntries);
    finance.wallets = recordsOf<UserWallet>(walletEntries);
    finance.coupons = recordsOf<AccountantCoupon>(couponEntries);
    finance.changeLog = recordsOf<ActivityLogEntry>(logEntries);
    co_return finance;
}

// The key is both the object name and the #id selector, so the border and background apply to this
// widget and are not picked up by its children. WA_StyledBackground makes a plain QWidget paint
// its style sheet background.
QWidget *panel(QWidget *parent, const QString &key)
{
    auto *card = new QWidget(parent);
    card->setObjectName(key);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                            .arg(key, AppColors::css(accountantPanel), AppColors::css(AppColors::hairline)));
    return card;
}

// Creates the label without text. The _apply methods set the wording, so a language change can
// rewrite it without rebuilding the tab.
TextLabel *emptyText(QWidget *parent, const QString &key)
{
    auto *label = new TextLabel(TextRole::BodyMedium, parent);
    label->setObjectName(key);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; padding: 24px; }").arg(AppColors::css(grey)));
    return label;
}

// The focus border is one pixel thicker, so its padding is one pixel smaller and the chip does not
// shift: vertically 1 + 7 = 2 + 6, horizontally 1 + 14 = 2 + 13. Keep both numbers in step when
// changing either.
QString chipStyle(bool selected)
{
    if (selected)
        return QStringLiteral("QPushButton { %1 background: %2; color: #000000; border: 1px solid %2; border-radius: 16px;"
                              " padding: 7px 14px; }"
                              "QPushButton:focus { border: 2px solid %3; padding: 6px 13px; }")
            .arg(cssFont(AppTheme::current().bodyFont(12.5, 800)), AppColors::css(green), AppColors::css(AppColors::white));
    // The multi-argument arg() replaces all the places in one pass, so the inserted font text is
    // not searched again for place markers. The numbers must follow the order of the arguments.
    return QStringLiteral("QPushButton { %1 background: %2; color: %3; border: 1px solid %4; border-radius: 16px;"
                          " padding: 7px 14px; }"
                          "QPushButton:hover { border-color: %5; }"
                          "QPushButton:focus { border: 2px solid %6; padding: 6px 13px; }")
        .arg(cssFont(AppTheme::current().bodyFont(12.5, 600)), AppColors::css(AppColors::surface),
            AppColors::css(AppColors::textSecondary), AppColors::css(AppColors::hairline),
            AppColors::css(AppColors::withOpacity(green, 0.5)), AppColors::css(green));
}

// Keeps the button's size on focus as chipStyle() does: 1 + 9 = 2 + 8 and 1 + 16 = 2 + 15. The
// disabled colour shows on the export button while an export runs.
QString headerButtonStyle(const QColor &fill, const QColor &text)
{
    return QStringLiteral("QPushButton { %1 background: %2; color: %3; border: 1px solid %4; border-radius: 8px;"
                          " padding: 9px 16px; }"
                          "QPushButton:disabled { color: %5; }"
                          "QPushButton:focus { border: 2px solid %6; padding: 8px 15px; }")
        .arg(cssFont(AppTheme::current().bodyFont(13, 700)), AppColors::css(fill), AppColors::css(text),
            AppColors::css(AppColors::withOpacity(green, 0.5)), AppColors::css(AppColors::textMuted),
            AppColors::css(AppColors::white));
}

// The fixed part of one figure tile; the amount and footnote are joined to it later by position.
// The key becomes part of the tile's object name, and the icon is a name, not an image.
struct KpiRow {
    const char16_t *key;
    const char16_t *english;
    const char16_t *arabic;
    QColor accent;
    const char16_t *icon;
};

// The order here is the order of the tiles in m_kpis and must match the figures array in
// _applyOverview(). Moving a row here alone would put another amount under its caption.
constexpr std::array<KpiRow, 6> kpiRows{{
    {u"gross_sales", u"GROSS SALES", u"إجمالي المبيعات", green, u"payments"},
    {u"tax_collected", u"TAX COLLECTED", u"الضرائب المحصّلة", amber, u"receipt_long"},
    {u"net_revenue", u"NET REVENUE (EX-TAX)", u"صافي الإيرادات (بدون ضريبة)", cyan, u"account_balance"},
    {u"instructor_payable", u"INSTRUCTOR PAYABLE", u"مستحقات المدربين", lightBlue, u"school"},
    {u"platform_net", u"PLATFORM NET", u"صافي أرباح المنصة", green, u"trending_up"},
    {u"pending_payouts", u"PENDING PAYOUTS", u"المستحقات المعلقة", red, u"hourglass_top"},
}};

} // namespace

// Brings any number into the range of the tab stack: -1 becomes OverviewTab, and anything above
// ChangeLogTab becomes ChangeLogTab. This relies on those two being the lowest and highest tab
// values.
int AccountantWorkspaceViewState::clampTab(int tab)
{
    return std::clamp(tab, int(OverviewTab), int(ChangeLogTab));
}

// Looks the id up with find(), which adds nothing to the map, since this runs for each card that
// is bound. A payout with no entry is not busy, and neither is one whose change has ended.
bool AccountantWorkspaceViewState::isPayoutBusy(qint64 payoutId) const
{
    const auto found = payoutChanges.find(payoutId);
    return found != payoutChanges.end() && found->second.isRunning();
}

// ----- Life ------------------------------------------------------------------------------------

AccountantWorkspaceView::AccountantWorkspaceView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(QStringLiteral("accountant_workspace_view"));
    m_state.tab = State::clampTab(m_context.tab);
    // Has to come before the next two calls: the load's callback and _applyState() both write to
    // widgets created here. The tab is set earlier so that the first pass already shows the
    // requested one.
    _build();
    _loadAllFinanceData();
    _applyState();
}

AccountantWorkspaceView::~AccountantWorkspaceView() = default;

void AccountantWorkspaceView::setContext(PageContext context)
{
    // Compares the old context with the new one, so it must run before m_context is overwritten.
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    // A load under way holds its own shared pointer to the client it started with, so replacing
    // m_api here does not destroy that client beneath it.
    if (changed.user)
        m_api = m_context.makeClient();
    const int tab = State::clampTab(m_context.tab);
    // A context that leaves the tab where it is stops here, without a pass over the widgets. The
    // comparison uses the clamped value, so two out-of-range numbers on the same side count as the
    // same tab.
    if (tab == m_state.tab)
        return;
    m_state.tab = tab; // nothing reloads
    _applyState();
}

// ----- Building --------------------------------------------------------------------------------

void AccountantWorkspaceView::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("accountant_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the viewport's width. With the horizontal bar off, this is what
    // lets wrapped labels and the flow layouts break into more lines instead of being cut off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The child selectors reach the viewport's direct child, which is the content widget, and go
    // no deeper, so the panels inside the tabs keep their own backgrounds.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(20);
    m_column->addWidget(_buildHeader());

    m_banner = new TextLabel(TextRole::BodyMedium, content);
    m_banner->setObjectName(QStringLiteral("accountant_error_banner"));
    m_banner->setWordWrap(true);
    // Error text is shown literally: characters such as < in a message are not read as rich text.
    m_banner->setTextFormat(Qt::PlainText);
    m_banner->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 14px; }")
            .arg(AppColors::css(bannerText), AppColors::css(AppColors::withOpacity(bannerRed, 0.12)),
                AppColors::css(AppColors::withOpacity(bannerRed, 0.40))));
    m_column->addWidget(m_banner);

    // The pages must be added in the order of the tab values, because _applyState() uses
    // m_state.tab directly as the stack index.
    m_tabs = new QStackedWidget(content);
    m_tabs->addWidget(_buildOverviewAndLedgerTab());
    m_tabs->addWidget(_buildPayoutsTab());
    m_tabs->addWidget(_buildTaxesTab());
    m_tabs->addWidget(_buildWalletsAndCouponsTab());
    m_tabs->addWidget(_buildChangeLogTab());
    m_column->addWidget(m_tabs);
    m_column->addStretch(1);
    // The scroll area takes ownership of the content, which was created without a parent. The
    // layout is already in place by now, as Qt asks for before setWidget().
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);

}

QWidget *AccountantWorkspaceView::_buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("accountant_header"));
    // A plain QBoxLayout rather than a QHBoxLayout, because _applyWidth() turns it vertical on
    // narrow pages.
    m_headRow = new QBoxLayout(QBoxLayout::LeftToRight, header);
    m_headRow->setContentsMargins(0, 0, 0, 0);
    m_headRow->setSpacing(14);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(8);
    m_badge = new TagLabel(header);
    m_badge->setObjectName(QStringLiteral("accountant_department_badge"));
    m_title = new TextLabel(header);
    m_title->setObjectName(QStringLiteral("accountant_view_title"));
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    // Leading alignment keeps the badge at its natural width instead of stretching it, and moves
    // it to the right-hand side in a right-to-left layout.
    titles->addWidget(m_badge, 0, Qt::AlignLeading);
    titles->addWidget(m_title);
    m_headRow->addLayout(titles, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_export = new QPushButton(header);
    m_export->setObjectName(QStringLiteral("accountant_export_csv_btn"));
    m_export->setIcon(MaterialIcons::icon(u"download", green));
    m_export->setStyleSheet(headerButtonStyle(AppColors::withOpacity(green, 0.12), green));
    m_refresh = new QPushButton(header);
    m_refresh->setObjectName(QStringLiteral("accountant_refresh_btn"));
    m_refresh->setIcon(MaterialIcons::icon(u"refresh", AppColors::argb(0xFF000000)));
    m_refresh->setStyleSheet(headerButtonStyle(green, AppColors::argb(0xFF000000)));
    for (QPushButton *button : {m_export, m_refresh}) {
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    connect(m_export, &QPushButton::clicked, this, &AccountantWorkspaceView::_exportCsv);
    connect(m_refresh, &QPushButton::clicked, this, &AccountantWorkspaceView::_loadAllFinanceData);
    m_headRow->addLayout(buttons);
    // Keeps the buttons level with the top of the titles when the title wraps onto more lines.
    m_headRow->setAlignment(buttons, Qt::AlignTop);
    return header;
}

QWidget *AccountantWorkspaceView::_buildOverviewAndLedgerTab()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("accountant_overview_tab"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto *chips = new FlowLayout(nullptr, 8, 8);
    // Chip i stands for periodKey(i), and _applyOverview() finds it again by that index, so the
    // chips must be stored in this order.
    for (int i = 0; i < periodCount; ++i) {
        const QString key = periodKey(i);
        auto *chip = new QPushButton(view);
        chip->setObjectName(QStringLiteral("accountant_period_") + key);
        // A click toggles a checkable button by itself, so clicking the selected chip would
        // uncheck it. _applyOverview() sets the mark again from m_state.period.
        chip->setCheckable(true);
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        // The key is captured by value because the loop variable is gone by the time the chip is
        // clicked.
        connect(chip, &QPushButton::clicked, this, [this, key] { _choosePeriod(key); });
        chips->addWidget(chip);
        m_periodChips.push_back(chip);
    }
    column->addLayout(chips);

    auto *tiles = new FlowLayout(nullptr, 14, 14);
    for (const KpiRow &row : kpiRows) {
        auto *tile = new KpiCard(QStringLiteral("accountant_kpi_") + QString::fromUtf16(row.key), view);
        // One fixed size for all tiles keeps the wrapped rows in even columns whatever the length
        // of the amounts and footnotes.
        tile->setFixedSize(220, 124);
        tile->setStyleSheet(QStringLiteral("KpiCard { border: 1px solid %1; }").arg(AppColors::css(AppColors::withOpacity(row.accent, 0.35))));
        tiles->addWidget(tile);
        m_kpis.push_back(tile);
    }
    column->addLayout(tiles);

    QWidget *ledger = panel(view, QStringLiteral("accountant_ledger_card"));
    auto *ledgerColumn = new QVBoxLayout(ledger);
    ledgerColumn->setContentsMargins(18, 18, 18, 18);
    ledgerColumn->setSpacing(14);
    auto *filterRow = new QHBoxLayout;
    filterRow->setSpacing(10);
    m_ledgerSearch = new TextField(ledger);
    m_ledgerSearch->setObjectName(QStringLiteral("accountant_ledger_search_field"));
    m_ledgerSearch->addAction(MaterialIcons::icon(u"search", AppColors::textMuted), QLineEdit::LeadingPosition);
    // Typing only stores the text and sends nothing. The filter takes effect with the next load,
    // whether from Enter, the filter button, a refresh or a change of period.
    connect(m_ledgerSearch, &QLineEdit::textChanged, this, [this](const QString &text) { m_state.ledgerSearch = text; });
    connect(m_ledgerSearch, &QLineEdit::returnPressed, this, &AccountantWorkspaceView::_loadAllFinanceData);
    m_ledgerFilter = new QPushButton(ledger);
    m_ledgerFilter->setObjectName(QStringLiteral("accountant_ledger_filter_btn"));
    m_ledgerFilter->setAutoDefault(false);
    m_ledgerFilter->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_ledgerFilter, QStringLiteral("outlined"));
    connect(m_ledgerFilter, &QPushButton::clicked, this, &AccountantWorkspaceView::_loadAllFinanceData);
    filterRow->addWidget(m_ledgerSearch, 1);
    filterRow->addWidget(m_ledgerFilter);
    ledgerColumn->addLayout(filterRow);

    m_ledgerBody = new QStackedWidget(ledger);
    auto *progress = new QWidget(m_ledgerBody);
    progress->setObjectName(QStringLiteral("accountant_ledger_loading"));
    auto *progressColumn = new QVBoxLayout(progress);
    progressColumn->setContentsMargins(0, 30, 0, 30);
    progressColumn->addWidget(new ProgressRing(34, green, progress), 0, Qt::AlignHCenter | Qt::AlignTop);
    // Must be the first page added: _applyOverview() selects it by the index 0, while the other
    // two pages are selected by pointer.
    m_ledgerBody->addWidget(progress);
    m_ledgerEmpty = emptyText(m_ledgerBody, QStringLiteral("accountant_ledger_empty"));
    m_ledgerBody->addWidget(m_ledgerEmpty);
    m_ledgerList = new RowListView(m_ledgerBody);
    m_ledgerList->setObjectName(QStringLiteral("accountant_ledger_rows"));
    m_ledgerList->setSpacing(10);
    m_ledgerRows = new VectorListModel<LedgerEntry>(this);
    m_ledgerList->setModel(m_ledgerRows);
    // The first function makes a blank row and the second fills it. The record is read from the
    // model at binding time, so no row widget holds on to a record from an earlier load.
    m_ledgerList->setRowDelegate([](QWidget *parent) -> QWidget * { return new LedgerRow(parent); },
        [this](QWidget *row, const QModelIndex &index) {
            static_cast<LedgerRow *>(row)->bind(m_ledgerRows->row(index.row()), lang::isArabic());
        });
    m_ledgerBody->addWidget(m_ledgerList);
    ledgerColumn->addWidget(m_ledgerBody);
    column->addWidget(ledger);
    return view;
}

QWidget *AccountantWorkspaceView::_buildPayoutsTab()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("accountant_payouts_tab"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget *card = panel(view, QStringLiteral("accountant_payouts_card"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(18, 18, 18, 18);
    m_payoutBody = new QStackedWidget(card);
    m_payoutsEmpty = emptyText(m_payoutBody, QStringLiteral("accountant_payouts_empty"));
    m_payoutBody->addWidget(m_payoutsEmpty);
    m_payoutList = new RowListView(m_payoutBody);
    m_payoutList->setObjectName(QStringLiteral("accountant_payout_cards"));
    m_payoutList->setSpacing(12);
    m_payoutRows = new VectorListModel<PayoutRequest>(this);
    m_payoutList->setModel(m_payoutRows);
    // Binding goes through _bindPayoutCard() rather than straight to the card, because
    // _applyPayouts() uses the same path to refresh cards that already exist.
    m_payoutList->setRowDelegate(
        [this](QWidget *parent) -> QWidget * {
            auto *card = new PayoutCard(parent);
            connect(card, &PayoutCard::statusRequested, this, &AccountantWorkspaceView::_updatePayout);
            return card;
        },
        [this](QWidget *row, const QModelIndex &index) { _bindPayoutCard(static_cast<PayoutCard *>(row), index.row()); });
    m_payoutBody->addWidget(m_payoutList);
    cardColumn->addWidget(m_payoutBody);
    column->addWidget(card);
    return view;
}

// ----- Applying the state ----------------------------------------------------------------------

void AccountantWorkspaceView::_applyState()
{
    // The language is read once and handed to the tab helpers. This pass runs after loads,
    // exports, payout changes and tab or language changes, so the steps below must bear being
    // repeated with nothing changed.
    const bool ar = lang::isArabic();
    m_badge->setTag(accountantText(ar, u"ACCOUNTING & TAX DEPARTMENT", u"قسم المحاسبة والضرائب"),
        TagLabel::Look{green, 0.10, 0.35, 10, 700, true, 6, 10, 4});
    m_title->setText(tabTitle(m_state.tab, ar));
    m_export->setText(buttonText(m_state.isExporting() ? accountantText(ar, u"Exporting...", u"جارٍ التصدير...")
                                                       : accountantText(ar, u"Export CSV", u"تصدير CSV")));
    // Matches the early return in _exportCsv(): the button is disabled for as long as that method
    // would ignore a click.
    m_export->setEnabled(!m_state.isExporting());
    m_refresh->setText(buttonText(accountantText(ar, u"Refresh", u"تحديث")));
    m_banner->setVisible(m_state.finance.error().has_value());
    m_banner->setText(m_state.finance.error().value_or(QString()));
    m_tabs->setCurrentIndex(m_state.tab);

    _applyOverview(ar);
    _applyPayouts(ar);
    _applyTaxes(ar);
    _applyWalletsAndCoupons(ar);
    m_changeLog->present({.entries = &m_state.finance.value().changeLog, .action = m_state.logAction, .loading = m_state.isLoading()}, ar);
}

void AccountantWorkspaceView::_applyOverview(bool ar)
{
    for (int i = 0; i < periodCount; ++i) {
        QPushButton *chip = m_periodChips[std::size_t(i)];
        const bool selected = m_state.period == periodKey(i);
        chip->setText(buttonText(periodLabel(i, ar)));
        chip->setChecked(selected);
        chip->setStyleSheet(chipStyle(selected));
    }

    // The record is read without a check, also during a load and while an error is shown, so
    // m_state.finance must have a value at all times.
    const FinanceSummary &summary = m_state.finance.value().summary;
    // The tax footnote comes from the tax form in the state, not from the loaded summary, so it
    // shows whatever the form holds at this moment.
    const AccountantTaxForm &tax = m_state.taxForm;
    // Paired with kpiRows by index: entry 3, the instructor liability, goes to the tile with the
    // key instructor_payable. The loop below runs to kpiRows.size(), so this array must not be
    // shorter.
    const std::array<std::pair<double, QString>, 6> figures{{
        {summary.grossSales(), ordersFootnote(summary.completedOrdersCount(), ar)},
        {summary.taxCollected(), taxFootnote(tax.enabled, tax.label, tax.rate, ar)},
        {summary.netRevenueExTax(), accountantText(ar, u"Tax-deducted base", u"الأساس بعد خصم الضريبة")},
        {summary.instructorEarningsLiability(), shareFootnote(summary.instructorSharePercent(), ar)},
        {summary.platformNetRevenue(), accountantText(ar, u"After instructor split", u"بعد حصة المدربين")},
        {summary.pendingPayoutsAmount(), requestsFootnote(summary.pendingPayoutsCount(), ar)},
    }};
    for (std::size_t i = 0; i < kpiRows.size(); ++i) {
        const KpiRow &row = kpiRows[i];
        m_kpis[i]->setContent({.caption = accountantText(ar, row.english, row.arabic),
            .value = moneyText(figures[i].first),
            .subLabel = figures[i].second,
            .icon = QString::fromUtf16(row.icon),
            .accent = row.accent});
    }

    m_ledgerSearch->setPlaceholderText(accountantText(ar, u"Filter ledger by reference, student, course, or gateway...",
        u"تصفية السجل بالمرجع أو الطالب أو الدورة أو بوابة الدفع..."));
    m_ledgerFilter->setText(buttonText(accountantText(ar, u"Filter", u"تصفية")));
    m_ledgerEmpty->setText(accountantText(ar, u"No financial ledger entries for this period yet.",
        u"لا توجد قيود مالية في السجل لهذه الفترة بعد."));
    const std::vector<LedgerEntry> &ledger = m_state.finance.value().ledger;
    // Applying the state is often caused by something else, such as an export, so equal rows are
    // not handed to the model again. Changed wording therefore needs invalidateRows(), as
    // changeEvent() does.
    if (ledger != m_ledgerRows->rows())
        m_ledgerRows->setRows(ledger);
    // Loading is tested before emptiness, so the page does not claim that there are no entries
    // while the answer is still awaited. Rows from an earlier load are hidden meanwhile too.
    if (m_state.isLoading())
        m_ledgerBody->setCurrentIndex(0);
    else if (ledger.empty())
        m_ledgerBody->setCurrentWidget(m_ledgerEmpty);
    else
        m_ledgerBody->setCurrentWidget(m_ledgerList);
}

void AccountantWorkspaceView::_applyPayouts(bool ar)
{
    m_payoutsEmpty->setText(accountantText(ar, u"No instructor payout requests found.", u"لا توجد طلبات صرف مستحقات للمدربين."));
    const std::vector<PayoutRequest> &payouts = m_state.finance.value().payouts;
    if (payouts != m_payoutRows->rows()) {
        m_payoutRows->setRows(payouts);
    } else { // busy marks or the language moved: the built cards show them
        // The row property was written by _bindPayoutCard() when the card was last bound and tells
        // which request it shows. Without this loop an equal list would leave a card's busy mark
        // out of date.
        for (QWidget *row : m_payoutList->builtRows())
            _bindPayoutCard(static_cast<PayoutCard *>(row), row->property("row").toInt());
    }
    // The cast gives both branches of the conditional one type; the two widget classes do not
    // convert to each other.
    m_payoutBody->setCurrentWidget(payouts.empty() ? static_cast<QWidget *>(m_payoutsEmpty) : m_payoutList);
}

void AccountantWorkspaceView::_bindPayoutCard(PayoutCard *card, int row)
{
    // A card can carry a row number from a longer list: with three rows left, a card marked 4 is
    // skipped instead of reading past the end.
    if (row < 0 || row >= m_payoutRows->rowCount())
        return;
    const PayoutRequest &request = m_payoutRows->row(row);
    card->setProperty("row", row);
    card->bind(request, m_state.isPayoutBusy(request.id()), lang::isArabic());
}

// Does work only when the width crosses narrowBelow, so dragging the window within one layout does
// not restyle the title on each resize event. A width exactly equal to narrowBelow counts as wide.
void AccountantWorkspaceView::_applyWidth()
{
    const bool narrow = width() < narrowBelow;
    if (m_appliedNarrow == narrow)
        return;
    m_appliedNarrow = narrow;
    const int margin = narrow ? 16 : 28;
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_headRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_title->setStyleSheet(cssFont(AppTheme::current().headingFont(narrow ? 20 : 24, 800)));
}

void AccountantWorkspaceView::resizeEvent(QResizeEvent *event)
{
    // _build() leaves the column's margins and the title's font unset. They come from
    // _applyWidth(), first reached through the resize event Qt delivers before the page is shown.
    QWidget::resizeEvent(event);
    _applyWidth();
}

void AccountantWorkspaceView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The records themselves do not change with the language, so _applyState() would find them
        // equal and leave the ledger rows in the old wording. The rows are invalidated before that
        // pass for this reason.
        for (RowListView *list : {m_ledgerList, m_payoutList, m_walletList})
            list->invalidateRows();
        m_changeLog->invalidateRows();
        m_couponChipsArabic.reset();
        _applyState();
    }
    QWidget::changeEvent(event);
}

// ----- Requests --------------------------------------------------------------------------------

void AccountantWorkspaceView::_loadAllFinanceData()
{
    // The form for signals and for callers that do not wait for the outcome. Destroying a QCoro
    // task does not cancel its coroutine, so the load goes on after this returns.
    auto loading = _loadAllFinanceDataAwaited();
    Q_UNUSED(loading); // runs on by itself
}

// Starts the load at once and returns a task for its end. True means that this page took the
// answer, even one that ended in an error, so a caller that needs success must also look at
// m_state.finance.error(). False means that the load was not taken or the page is gone.
QCoro::Task<bool> AccountantWorkspaceView::_loadAllFinanceDataAwaited()
{
    FinanceQuery query{.period = m_state.period,
        .ledgerSearch = m_state.ledgerSearch,
        .walletSearch = m_state.walletSearch,
        .logAction = m_state.logAction,
        .logSearch = m_state.logSearch};
    auto loading = trackAwaited(this, m_state.finance, readAccountantFinance(m_api, std::move(query)), [this] { _applyState(); });
    // A load this page took whole fills the tax form from a configuration with members.
    return [](QPointer<AccountantWorkspaceView> page, QCoro::Task<bool> load) -> QCoro::Task<bool> {
        // The lambda captures nothing on purpose. Coroutine parameters are moved into the frame,
        // whereas captures would belong to the temporary lambda and be gone after the first
        // suspension.
        const bool taken = co_await std::move(load);
        // The page may be deleted during the wait, which turns the QPointer null. Nothing of the
        // page may be touched before this test.
        if (!taken || !page)
            co_return false;
        // After an error the tax form keeps its present content, so a failed refresh does not wipe
        // out what was entered. The same holds when the answer has no tax configuration.
        if (!page->m_state.finance.error()) {
            page->m_state.financeTaken = true;
            if (const std::optional<TaxConfig> &config = page->m_state.finance.value().taxConfig)
                page->m_state.taxForm.fill(*config);
            // The form and financeTaken were changed after the tracked load had finished, so the
            // widgets need another pass to show them.
            page->_applyState();
        }
        co_return true;
    }(QPointer<AccountantWorkspaceView>(this), std::move(loading));
}

// The period must be stored before the load starts, because the load copies it into its query. The
// CSV export reads the same field and so covers the period chosen here.
void AccountantWorkspaceView::_choosePeriod(const QString &period)
{
    m_state.period = period; // the selected chip too: everything loads again
    _loadAllFinanceData();
}

void AccountantWorkspaceView::_exportCsv()
{
    // Guards the method itself, since the button is disabled only once _applyState() has run.
    if (m_state.isExporting())
        return;
    trackAction(
        this, m_state.exporting, m_api->exportAccountantCsv(m_state.period),
        [this](const Result<QString> &report) {
            if (!report.ok()) {
                _showNotice(report.error(), true); // the clipboard stays as it was
                return;
            }
            // The report goes to the clipboard as text, not to a file. The notice then gives the
            // number of rows counted from that same text.
            QGuiApplication::clipboard()->setText(report.value());
            _showNotice(exportNotice(csvRowCount(report.value()), lang::isArabic()));
        },
        [this] { _applyState(); });
}

void AccountantWorkspaceView::_updatePayout(qint64 payoutId, const QString &status)
{
    // Refuses ids that are not positive, and a second request for a payout whose change is still
    // running, so a double click sends one update. Other payouts are not held back, as each id has
    // its own entry.
    if (payoutId <= 0 || m_state.isPayoutBusy(payoutId))
        return;
    // Indexing the map creates the entry the first time an id is changed; isPayoutBusy() later
    // finds it there.
    trackAction(
        this, m_state.payoutChanges[payoutId],
        thenWhileAlive(this, m_api->updateAccountantPayout(payoutId, status),
            [](AccountantWorkspaceView *page, const Json &answer) {
                // Runs only if the page still exists when the answer arrives. A message from the
                // answer is preferred over the built-in text, and the reload's task is returned to
                // the chain instead of being started loose.
                page->_showNotice(AccountantActionAnswer::fromJson(answer).message().value_or(
                    accountantText(lang::isArabic(), u"Payout updated.", u"تم تحديث حالة الصرف.")));
                return page->_loadAllFinanceDataAwaited();
            }),
        [this](const Result<void> &changed) {
            if (!changed.ok())
                _showNotice(changed.error(), true); // nothing reloads
        },
        [this] { _applyState(); });
}

void AccountantWorkspaceView::_showNotice(const QString &text, bool isError)
{
    staffnotice::showMailNotice(this, text, isError);
}
