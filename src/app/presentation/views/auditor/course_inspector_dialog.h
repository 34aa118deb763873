#pragma once
// The course inspector: one course under review in a dialog (at most 820 × 720, amber border).
// The title row with its close button; the thumbnail and metadata card with the course's overall
// scan badge; a scrolling area with the attached files and their scan results, then the
// curriculum's sections with their lessons; and the decisions "Decline With Notes" and
// "Approve & Publish", always shown and enabled.
//
// "Download to Inspect" and a digest's copy leave the dialog open; "Inspect Video" and the two
// decisions close it first, then ask the page (the signals below). A click beside the dialog,
// Escape or the close button close it.
//
// Keys: "auditor_course_inspector_dialog", "auditor_inspector_close_btn",
// "auditor_inspector_thumbnail_card", "auditor_inspector_overall_badge",
// "auditor_inspector_resources_section", "auditor_inspector_resources_empty",
// "auditor_inspector_curriculum_empty", "auditor_inspector_decline_btn",
// "auditor_inspector_approve_btn"; the cards' keys are in audit_attachment_card.h and
// curriculum_section_card.h.

#include "data/models/audit_course_detail.h"
#include "presentation/widgets/dialog_frame.h"

class CourseInspectorDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int widest = 820;
    static constexpr int tallest = 720;

    CourseInspectorDialog(const AuditCourseDetail &detail, bool isAr, QWidget *parent);

    const AuditCourseDetail &detail() const { return m_detail; }

signals:
    // The attachment at that place of detail().attachments().
    void downloadRequested(int attachment);
    // After the dialog closed.
    void previewRequested(qint64 lessonId);
    void approveRequested();
    void declineRequested();

private:
    QWidget *_buildThumbnailCard();
    QWidget *_buildScrollingBody();
    // Closes the dialog, then emits.
    void _closeThen(void (CourseInspectorDialog::*signal)());

    AuditCourseDetail m_detail;
    bool m_isAr = false;
};
