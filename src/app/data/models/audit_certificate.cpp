/*
 * Reads one certificate entry, keeping names optional and other texts plain.
 */
#include "data/models/audit_certificate.h"

#include "data/models/json_read.h"

using namespace jsonread;

AuditCertificate AuditCertificate::fromJson(const Json &object)
{
    Fields f;
    f.studentName = pickNullableText(object, {"student_name"});
    f.courseTitle = pickNullableText(object, {"course_title"});
    f.certificateCode = pickText(object, {"certificate_code"});
    // The score stays text, so it is shown with the digits the server sent.
    f.scorePercentage = pickText(object, {"score_percentage"}, QStringLiteral("100"));
    f.issueDate = pickText(object, {"issue_date"});
    const Json *isPublic = pick(object, "is_public");
    // Anything but a JSON true, such as 1 or "true", leaves the certificate not public.
    f.isPublic = isPublic && isPublic->is_boolean() && isPublic->get<bool>();
    return AuditCertificate(std::move(f));
}
