#pragma once
// One course of the front-page curation list: the thumbnail (50 × 36, cover), the title above
// "category • instructor" (at most 320 wide, each cut with an ellipsis), the "Recommended" and
// "Trending" switches with their labels, the program-type drop-down and "Delete" (a spinner in
// place of its icon, and disabled, while the course is being deleted). Wide, one line; stacked,
// the controls go under the texts.
//
// A row of RowListView: made once and bound to a course again and again (bind). Its keys follow
// the course id: "admin_curation_row_<id>", "admin_recommended_switch_<id>",
// "admin_trending_switch_<id>", "admin_program_type_<id>", "admin_delete_course_btn_<id>".
// The switches and the drop-down show the course as bound; a press only reports what was asked.

#include "data/models/course_model.h"

#include <QWidget>

class BusyButton;
class CourseThumbnailImage;
class ElidingLabel;
class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class ToggleSwitch;

class CurationCourseRow : public QWidget {
    Q_OBJECT
public:
    // The row's height, on one line and stacked.
    static constexpr int wideHeight = 64;
    static constexpr int stackedHeight = 112;

    explicit CurationCourseRow(QWidget *parent = nullptr);

    void bind(const CourseModel &course, bool deleting, bool stacked);
    const CourseModel &course() const { return m_course; }

signals:
    void recommendedFlipRequested(const CourseModel &course, bool on);
    void trendingFlipRequested(const CourseModel &course, bool on);
    void programTypeChosen(const CourseModel &course, const QString &value);
    void deleteRequested(const CourseModel &course);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _build();
    void _apply();
    void _applyChoices();

    CourseModel m_course;
    bool m_deleting = false;
    bool m_stacked = false;

    QBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_lead = nullptr;
    CourseThumbnailImage *m_thumb = nullptr;
    QString m_thumbUrl;
    ElidingLabel *m_title = nullptr;
    ElidingLabel *m_subtitle = nullptr;
    QLabel *m_recommendedLabel = nullptr;
    ToggleSwitch *m_recommended = nullptr;
    QLabel *m_trendingLabel = nullptr;
    ToggleSwitch *m_trending = nullptr;
    QComboBox *m_programType = nullptr;
    BusyButton *m_delete = nullptr;
};
