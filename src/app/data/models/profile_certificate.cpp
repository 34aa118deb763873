/*
 * Reads one certificate, with the initial values in Fields serving as the fallbacks.
 */
#include "data/models/profile_certificate.h"

#include "data/models/profile_fields.h"

ProfileCertificate ProfileCertificate::fromJson(const Json &json)
{
    using namespace profilefields;
    Fields f;
    f.courseTitle = text(json, "course_title", f.courseTitle);
    f.certificateCode = text(json, "certificate_code", f.certificateCode);
    f.issueDate = text(json, "issue_date", f.issueDate);
    // Kept as text: a score sent as 95 or as "95" is accepted either way.
    f.scorePercentage = text(json, "score_percentage", f.scorePercentage);
    return ProfileCertificate(std::move(f));
}
