/*
 * Reads one registry entry. Holder and course stay optional so that a missing one can be told from
 * one that was sent, while the other texts fall back to fixed values.
 */
#include "data/models/issued_certificate.h"

#include "data/models/json_read.h"

using namespace jsonread;

IssuedCertificate IssuedCertificate::fromJson(const Json &object)
{
    Fields f;
    if (!object.is_object())
        return IssuedCertificate(std::move(f));
    f.holderName = pickNullableText(object, {"student_name"});
    f.courseTitle = pickNullableText(object, {"course_title"});
    f.code = pickText(object, {"certificate_code"});
    // Repeats the initial value in Fields, so the two have to change together.
    f.scoreText = pickText(object, {"score_percentage"}, QStringLiteral("100"));
    f.issueDate = pickText(object, {"issue_date"});
    const Json *isPublic = pick(object, "is_public");
    f.isActive = isPublic && isPublic->is_boolean() && isPublic->get<bool>();
    return IssuedCertificate(std::move(f));
}
