/*
 * Shows earnings as four figure tiles, a revenue table with one row per course and a list of
 * payout requests. The constructor builds the fixed structure through two build methods, which
 * store the pointers that apply() needs later. apply() fills the tiles by index, writes the texts
 * in the current language and picks placeholder, empty text or rows for each of the two cards.
 * Both lists are fed through a record model, which gets new records only when they differ from
 * those it holds. The code connects no signals: it only displays.
 */
#include "presentation/views/studio/studio_earnings_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/studio/studio_payout_row.h"
#include "presentation/views/studio/studio_revenue_row.h"
#include "presentation/views/studio/studio_texts.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/kpi_card.h"
#include "presentation/widgets/kpi_grid_layout.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/sideways_scroll_area.h"
#include "presentation/widgets/table_header_row.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QFrame>

using namespace Qt::StringLiterals;

namespace {

// A card's heading line: the heading, and a count at its end.
QHBoxLayout *earningsCardHead(QWidget *card, TextLabel **heading, const QString &key, TextLabel **count = nullptr)
{
    // The labels go back through the caller's pointers, and their object names derive from the
    // key: studio_payout_history gives studio_payout_history_title and
    // studio_payout_history_count. The returned layout has no parent yet; the caller's addLayout()
    // attaches it.
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    *heading = new TextLabel(TextRole::TitleMedium, card);
    (*heading)->setObjectName(key + u"_title"_s);
    (*heading)->setWordWrap(true);
    accessibility::markAsHeading(*heading);
    head->addWidget(*heading, 1);
    // The revenue card passes no count pointer and gets the heading alone.
    if (count) {
        *count = new TextLabel(TextRole::LabelSmall, card);
        (*count)->setObjectName(key + u"_count"_s);
        (*count)->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(AppColors::highlight)));
        head->addWidget(*count, 0, Qt::AlignTop);
    }
    return head;
}

} // namespace

StudioEarningsSection::StudioEarningsSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"studio_earnings_section"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto *tiles = new QWidget(this);
    tiles->setObjectName(u"studio_earnings_kpi_grid"_s);
    auto *grid = new KpiGridLayout(4, tiles);
    // The order has to match studiotext::earningsTiles(): apply() writes entry i into card i, so
    // reordering one side alone would put a figure under another tile's key.
    const char *keys[4] = {"studio_kpi_gross_sales", "studio_kpi_net_share", "studio_kpi_available_balance",
        "studio_kpi_eligible_payout"};
    for (int i = 0; i < 4; ++i) {
        m_tiles[std::size_t(i)] = new KpiCard(QString::fromLatin1(keys[i]), tiles);
        grid->addWidget(m_tiles[std::size_t(i)]);
    }
    column->addWidget(tiles);
    column->addWidget(_buildRevenueBreakdownSection());
    column->addWidget(_buildPayoutHistorySection());
}

// Stacks the card's three alternatives in one column: placeholder, empty text and table. None is
// hidden here; apply() leaves one of them visible.
QWidget *StudioEarningsSection::_buildRevenueBreakdownSection()
{
    QFrame *card = cardFrame(this, u"studio_revenue_ledger_card"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);
    column->addLayout(earningsCardHead(card, &m_ledgerHeading, u"studio_revenue_ledger"_s));

    m_ledgerSkeleton = new LedgerSkeletonList(3, card);
    m_ledgerSkeleton->setObjectName(u"studio_revenue_ledger_skeleton"_s);
    column->addWidget(m_ledgerSkeleton);
    m_ledgerEmpty = new TextLabel(TextRole::BodyMedium, card);
    m_ledgerEmpty->setObjectName(u"studio_revenue_ledger_empty"_s);
    m_ledgerEmpty->setWordWrap(true);
    column->addWidget(m_ledgerEmpty);

    // Header and rows sit in one widget that goes into the sideways scroll area as a whole, so the
    // column titles move together with the columns under them.
    auto *table = new QWidget;
    auto *tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    // The weights come from the row class, so a change of the column widths there reaches the
    // header as well.
    m_ledgerHeader = new TableHeaderRow(StudioRevenueRow::columnWeights(), table);
    tableColumn->addWidget(m_ledgerHeader);
    m_ledgerRows = new LongListView(table);
    m_ledgerRows->setObjectName(u"studio_revenue_ledger_rows"_s);
    // Tells the list that its rows are equally high. A revenue row whose height depended on its
    // text would break that; the payout list makes no such promise.
    m_ledgerRows->setUniformRowHeights(true);
    m_ledgerModel = new RecordListModel<StudioCourseRow>(this);
    m_ledgerRows->setRowFactory([](QWidget *parent) { return new StudioRevenueRow(parent); });
    m_ledgerRows->setModel(m_ledgerModel);
    tableColumn->addWidget(m_ledgerRows);
    m_ledgerTable = new SidewaysScrollArea(table, ledgerMinimumWidth, card);
    m_ledgerTable->setObjectName(u"studio_revenue_ledger_table"_s);
    column->addWidget(m_ledgerTable);
    return card;
}

// Built like the revenue card with two differences: the heading line has a count, and the rows go
// straight into the card, with no column header and no sideways scrolling.
QWidget *StudioEarningsSection::_buildPayoutHistorySection()
{
    QFrame *card = cardFrame(this, u"studio_payout_history_card"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);
    column->addLayout(earningsCardHead(card, &m_historyHeading, u"studio_payout_history"_s, &m_historyCount));

    m_historySkeleton = new LedgerSkeletonList(2, card);
    m_historySkeleton->setObjectName(u"studio_payout_history_skeleton"_s);
    column->addWidget(m_historySkeleton);
    m_historyEmpty = new TextLabel(TextRole::BodyMedium, card);
    m_historyEmpty->setObjectName(u"studio_payout_history_empty"_s);
    m_historyEmpty->setWordWrap(true);
    column->addWidget(m_historyEmpty);

    m_historyRows = new LongListView(card);
    m_historyRows->setObjectName(u"studio_payout_history_rows"_s);
    m_historyModel = new RecordListModel<StudioPayoutRequest>(this);
    m_historyRows->setRowFactory([](QWidget *parent) { return new StudioPayoutRow(parent); });
    m_historyRows->setModel(m_historyModel);
    column->addWidget(m_historyRows);
    return card;
}

void StudioEarningsSection::apply(const StudioFigures &figures, bool loading)
{
    const bool ar = lang::isArabic();
    const auto tiles = studiotext::earningsTiles(figures, ar);
    // The loop is bounded by the entries returned, not by the cards, so earningsTiles() may return
    // at most four, the number of cards the constructor made.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        m_tiles[i]->setContent(tiles[i]);

    m_ledgerHeading->setText(lang::pick(ar, u"Per-Course Revenue Ledger"_s, u"سجل الإيرادات لكل دورة"_s));
    m_ledgerEmpty->setText(
        lang::pick(ar, u"No course revenue recorded yet."_s, u"لم يتم تسجيل أي إيرادات للدورات بعد."_s));
    // The titles go in the order of the row's columns. The 80% is part of the text and not
    // computed from the figures, so another share means editing both languages here.
    m_ledgerHeader->setTexts({lang::pick(ar, u"Course"_s, u"الدورة"_s), lang::pick(ar, u"Price"_s, u"السعر"_s),
        lang::pick(ar, u"Students"_s, u"الطلاب"_s), lang::pick(ar, u"Gross Sales"_s, u"إجمالي المبيعات"_s),
        lang::pick(ar, u"Your 80% Share"_s, u"حصتك (80%)"_s)});
    // Each card decides for itself: with loading off, two courses and no payout requests show the
    // revenue table above the payout card's empty text. While loading, both show their placeholder
    // whatever the figures hold.
    const bool noCourses = figures.courses().empty();
    m_ledgerSkeleton->setVisible(loading);
    m_ledgerEmpty->setVisible(!loading && noCourses);
    m_ledgerTable->setVisible(!loading && !noCourses);
    // Compared by content, so a call in which only the totals changed updates the tiles and leaves
    // the ledger's model alone.
    if (*m_ledgerModel->records() != figures.courses())
        m_ledgerModel->setRecords(shareList(figures.courses()));

    m_historyHeading->setText(lang::pick(ar, u"Payout Request History"_s, u"سجل طلبات السحب"_s));
    // The count is not tied to the state below it: it stays visible while loading and reads
    // whatever the figures hold then.
    m_historyCount->setText(studiotext::payoutRequestsCount(figures.payoutRequests().size(), ar));
    // The $100.00 is fixed text in both languages and is not read from the figures.
    m_historyEmpty->setText(lang::pick(ar,
        u"No payout requests submitted yet. Once your balance reaches $100.00, click \"Request Payout\" above."_s,
        u"لم يتم تقديم أي طلبات سحب بعد. عند وصول رصيدك إلى $100.00، اضغط على \"طلب سحب\" أعلاه."_s));
    const bool noRequests = figures.payoutRequests().empty();
    m_historySkeleton->setVisible(loading);
    m_historyEmpty->setVisible(!loading && noRequests);
    m_historyRows->setVisible(!loading && !noRequests);
    // Requests are compared apart from the courses, so a new payout request refreshes this list
    // without resetting the ledger.
    if (*m_historyModel->records() != figures.payoutRequests())
        m_historyModel->setRecords(shareList(figures.payoutRequests()));
}
