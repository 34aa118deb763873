#pragma once
// StudioCourseCard: one course of the studio's course list: the title line (certificate icon,
// title, and under it the category, the section and lesson counts and the price), the Edit button
// (at the end of the title line, under it when the card is narrower than 520), the six mini
// metrics, the auditor's feedback when there is any, and the resubmit button for a declined or
// draft course.
//
// A row of the course list (a LongListView): bind() shows a course; the card keeps no state of its
// own.
// Keys: "studio_course_card_" + id, "studio_edit_course_" + id, "studio_resubmit_course_" + id,
// "studio_course_status_" + id, "studio_course_feedback_" + id.

#include "data/models/studio_course_row.h"

#include "presentation/widgets/long_list_row.h"

#include <array>

class QBoxLayout;
class QLabel;
class QPushButton;
class StudioNoticeBox;
class TextLabel;

class StudioCourseCard : public LongListRow {
    Q_OBJECT
public:
    // Below this width the Edit button goes under the title line.
    static constexpr int narrowBelow = 520;

    explicit StudioCourseCard(QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    void setRowWidth(int width) override;
    void bind(const StudioCourseRow &course);
    const StudioCourseRow &course() const { return m_course; }

    QPushButton *editButton() const { return m_edit; }
    QPushButton *resubmitButton() const { return m_resubmit; }
    bool editIsUnderTitle() const { return m_narrow; }

signals:
    void editClicked();
    void resubmitClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _placeEdit(bool narrow);

    StudioCourseRow m_course;
    bool m_narrow = false;
    QBoxLayout *m_titleLine = nullptr;
    QBoxLayout *m_underTitle = nullptr;
    QLabel *m_icon = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_info = nullptr;
    QPushButton *m_edit = nullptr;
    std::array<TextLabel *, 6> m_metricLabels{};
    std::array<QLabel *, 6> m_metricValues{};
    StudioNoticeBox *m_feedback = nullptr;
    QPushButton *m_resubmit = nullptr;
};
