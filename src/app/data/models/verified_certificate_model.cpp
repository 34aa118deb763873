/*
 * Reads a certificate in which several fields derive from others, so the order of the steps
 * matters. The identifier comes first because the hash and the verify address fall back to it. The
 * status text and the verified flag each fill in for the other when only one is sent.
 */
#include "data/models/verified_certificate_model.h"

#include "data/models/json_read.h"

using namespace jsonread;

VerifiedCertificateModel VerifiedCertificateModel::fromJson(const Json &json)
{
    Fields f;
    f.certificateId = pickText(json, {"certificate_code", "certificateId"}, f.certificateId);
    f.studentName = pickText(json, {"student_name", "studentName"}, f.studentName);
    f.courseTitle = pickText(json, {"course_title", "courseTitle"}, f.courseTitle);
    f.categoryName = pickText(json, {"category_name"}, f.categoryName);
    f.instructorName = pickText(json, {"instructor_name"}, f.instructorName);
    f.universityOrOrg = pickText(json, {"student_university", "universityOrOrg"}, f.universityOrOrg);
    f.issueDate = pickText(json, {"issue_date_formatted", "issue_date", "issueDate"});
    // A score wins over a sent "grade": 87 becomes "87%".
    if (const Json *score = pick(json, "score_percentage"))
        f.grade = textForm(*score) + u'%';
    else
        f.grade = pickText(json, {"grade"}, f.grade);
    f.verificationHash = pickText(json, {"verification_hash", "verificationHash"}, f.certificateId);
    f.qrCodeUrl = pickText(json, {"qr_code_url"});
    const QString verifyUrl = pickText(json, {"verify_url"});
    f.verifyUrl = verifyUrl.isEmpty() ? f.certificateId : verifyUrl;

    const std::optional<QString> status = pickNullableText(json, {"status"});
    // A sent flag outranks the status. Without it, only exactly "revoked" means unverified, so a
    // missing status counts as verified.
    f.isVerified = strictBool(json, "is_verified").value_or(status.value_or(QString()) != u"revoked");
    // Runs after the flag is settled: a false flag with no status gives "revoked".
    f.status = status.value_or(f.isVerified ? QStringLiteral("valid") : QStringLiteral("revoked"));
    return VerifiedCertificateModel(std::move(f));
}
