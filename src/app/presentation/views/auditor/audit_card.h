#pragma once
// AuditCard: one course of the auditor's review queue. A frame in the course's status colour;
// the thumbnail; the status pill and the title; the instructor line; the review line when a
// reviewer is named; the feedback box when there are notes; and the actions: inspect, approve
// (unless published) and decline (unless declined), all disabled while a decision on the course
// is under way. The card shows what bind() hands it (a long list reuses it for another course).
//
// Keys: "auditor_course_card_<id>", its parts "auditor_course_status_<id>",
// "auditor_course_title_<id>", the texts "auditor_course_review_<id>" and
// "auditor_course_feedback_<id>" (in the boxes "auditor_course_review_box_<id>", "…_feedback_box_<id>"),
// and the buttons "auditor_inspect_course_<id>", "auditor_approve_course_<id>",
// "auditor_decline_course_<id>".

#include "data/models/audit_course.h"

#include <QColor>
#include <QFrame>

class CourseThumbnailImage;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TagLabel;
class TextLabel;

class AuditCard : public QFrame {
    Q_OBJECT
public:
    static constexpr QSize thumbnailSize{116, 66};

    explicit AuditCard(QWidget *parent = nullptr);

    void bind(const AuditCourse &course, bool busy, bool isAr);

signals:
    void inspectRequested();
    void approveRequested();
    void declineRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _setThumbnail(const QString &address);

    QHBoxLayout *m_thumbnailBox = nullptr;
    CourseThumbnailImage *m_thumbnail = nullptr;
    TagLabel *m_status = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_instructor = nullptr;
    QWidget *m_review = nullptr;
    QLabel *m_reviewIcon = nullptr;
    TextLabel *m_reviewText = nullptr;
    QFrame *m_feedback = nullptr;
    TextLabel *m_feedbackText = nullptr;
    QPushButton *m_inspect = nullptr;
    QPushButton *m_approve = nullptr;
    QPushButton *m_decline = nullptr;
    QColor m_color;
};
