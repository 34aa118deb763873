#pragma once
// What the course inspector shows of one course under review: the "course" member of the
// auditor's course details (an empty object when absent) with the inspector's defaults, and the
// course object and its sections as sent, which the lesson preview reads.
//
// The read is strict about the shape: "course" or "security_summary" present but not an object,
// "sections" or "resources" present but not a list, or an entry of theirs that is not an object,
// throws jsonread::JsonTypeError with the text to show. Values inside take their defaults.

#include "data/models/audit_attachment.h"
#include "data/models/curriculum_section.h"
#include "data/models/json_fwd.h"
#include "data/models/security_summary.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class AuditCourseDetail {
public:
    AuditCourseDetail();
    // `queueThumbnail`: the queue record's thumbnail, shown when the details carry none.
    static AuditCourseDetail fromJson(const Json &answer, const QString &queueThumbnail);

    const QString &title() const { return m_title; }
    const QString &instructorName() const { return m_instructorName; }
    const QString &instructorEmail() const { return m_instructorEmail; }
    // None when absent: "General" / "عام" is shown.
    const std::optional<QString> &categoryName() const { return m_categoryName; }
    // As received ("0" when absent).
    const QString &price() const { return m_price; }
    // The details' own thumbnail, else the queue record's.
    const QString &thumbnail() const { return m_thumbnail; }
    const SecuritySummary &securitySummary() const { return m_summary; }
    const std::vector<AuditAttachment> &attachments() const { return m_attachments; }
    const std::vector<CurriculumSection> &sections() const { return m_sections; }
    // The course object and its "sections" as sent (a list; empty when absent).
    const Json &course() const;
    const Json &sectionsJson() const;

private:
    QString m_title;
    QString m_instructorName;
    QString m_instructorEmail;
    std::optional<QString> m_categoryName;
    QString m_price;
    QString m_thumbnail;
    SecuritySummary m_summary;
    std::vector<AuditAttachment> m_attachments;
    std::vector<CurriculumSection> m_sections;
    std::shared_ptr<const Json> m_course;
    std::shared_ptr<const Json> m_sectionsJson;
};
