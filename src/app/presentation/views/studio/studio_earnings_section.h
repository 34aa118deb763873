#pragma once
// StudioEarningsSection: the studio's earnings: the four money tiles (gross sales, the
// instructor's net share, the available balance and the amount eligible for a payout), the
// per-course revenue ledger (every course, sold or not; at least 640 wide, scrolling sideways when
// narrower) and the history of the instructor's payout requests in the server's order. The tiles
// show the figures the page holds, also while a load runs; the ledger and the history show their
// placeholders then.
//
// A part of CreatorStudioView: the page hands it its figures from _applyState.

#include "data/models/studio_course_row.h"
#include "data/models/studio_figures.h"
#include "data/models/studio_payout_request.h"

#include <QWidget>

#include <array>

class KpiCard;
class LedgerSkeletonList;
class LongListView;
class SidewaysScrollArea;
class TableHeaderRow;
class TextLabel;
template <class T>
class RecordListModel;

class StudioEarningsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int ledgerMinimumWidth = 640;

    explicit StudioEarningsSection(QWidget *parent = nullptr);

    // Shows the figures; `loading`: a load runs (the ledger and the history show placeholders).
    void apply(const StudioFigures &figures, bool loading);

private:
    QWidget *_buildRevenueBreakdownSection();
    QWidget *_buildPayoutHistorySection();

    std::array<KpiCard *, 4> m_tiles{};

    TextLabel *m_ledgerHeading = nullptr;
    LedgerSkeletonList *m_ledgerSkeleton = nullptr;
    TextLabel *m_ledgerEmpty = nullptr;
    SidewaysScrollArea *m_ledgerTable = nullptr;
    TableHeaderRow *m_ledgerHeader = nullptr;
    LongListView *m_ledgerRows = nullptr;
    RecordListModel<StudioCourseRow> *m_ledgerModel = nullptr;

    TextLabel *m_historyHeading = nullptr;
    TextLabel *m_historyCount = nullptr;
    LedgerSkeletonList *m_historySkeleton = nullptr;
    TextLabel *m_historyEmpty = nullptr;
    LongListView *m_historyRows = nullptr;
    RecordListModel<StudioPayoutRequest> *m_historyModel = nullptr;
};
