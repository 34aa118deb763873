#pragma once
// StudioCoursesSection: the studio's course management card, "Published & Draft Courses" with the
// count (and the stored size of the media): a placeholder while loading, the empty box with
// "Create Your First Course", else one StudioCourseCard per course, in the server's order.
//
// A part of CreatorStudioView: the page hands it its figures from _applyState and runs the create,
// edit and resubmit actions it reports.

#include "data/models/studio_course_row.h"
#include "data/models/studio_figures.h"

#include <QWidget>

#include <functional>

class LedgerSkeletonList;
class QPushButton;
class LongListView;
class TextLabel;
template <typename T>
class RecordListModel;

class StudioCoursesSection : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> create;
        std::function<void(const StudioCourseRow &)> edit;
        std::function<void(const StudioCourseRow &)> resubmit;
    };

    explicit StudioCoursesSection(Actions actions, QWidget *parent = nullptr);

    void apply(const StudioFigures &figures, bool loading);
    LongListView *list() const { return m_list; }

private:
    QWidget *_buildEmptyBox(QWidget *parent);

    Actions m_actions;
    TextLabel *m_heading = nullptr;
    TextLabel *m_count = nullptr;
    LedgerSkeletonList *m_skeleton = nullptr;
    QWidget *m_emptyBox = nullptr;
    TextLabel *m_emptyTitle = nullptr;
    TextLabel *m_emptyText = nullptr;
    QPushButton *m_createFirst = nullptr;
    LongListView *m_list = nullptr;
    RecordListModel<StudioCourseRow> *m_model = nullptr;
};
