#pragma once
// StudioOverviewSection: the studio's overview: the four key figures, the unanswered-questions
// notice (only for a count above 0) and the performance card: the course count, a placeholder
// while loading, the empty text, else the table of every course (at least 680 wide, scrolling
// sideways when narrower) whose Edit cell opens the course in the creator.
//
// A part of CreatorStudioView: the page hands it its figures from _applyState.

#include "data/models/studio_course_row.h"
#include "data/models/studio_figures.h"

#include <QWidget>

#include <array>
#include <functional>

class KpiCard;
class LedgerSkeletonList;
class LongListView;
class SidewaysScrollArea;
class StudioNoticeBox;
class TableHeaderRow;
class TextLabel;
template <typename T>
class RecordListModel;

class StudioOverviewSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int tableMinimumWidth = 680;

    explicit StudioOverviewSection(QWidget *parent = nullptr);

    // Shows the figures; `loading`: a load runs (the table shows its placeholder).
    void apply(const StudioFigures &figures, bool loading);
    // Called with a row's course when its Edit button is pressed.
    void setOnEdit(std::function<void(const StudioCourseRow &)> onEdit) { m_onEdit = std::move(onEdit); }

private:
    QWidget *_buildPerformanceCard();

    std::function<void(const StudioCourseRow &)> m_onEdit;
    std::array<KpiCard *, 4> m_tiles{};
    StudioNoticeBox *m_unanswered = nullptr;
    TextLabel *m_heading = nullptr;
    TextLabel *m_count = nullptr;
    LedgerSkeletonList *m_skeleton = nullptr;
    TextLabel *m_empty = nullptr;
    SidewaysScrollArea *m_table = nullptr;
    TableHeaderRow *m_header = nullptr;
    LongListView *m_rows = nullptr;
    RecordListModel<StudioCourseRow> *m_model = nullptr;
};
