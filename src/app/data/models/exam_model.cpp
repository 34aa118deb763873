#include "data/models/exam_model.h"

using namespace jsonread;

namespace {

QStringList textList(const Json &json, const char *key)
{
    QStringList texts;
    const Json *list = pick(json, key);
    if (list && list->is_array()) {
        texts.reserve(qsizetype(list->size()));
        for (const Json &entry : *list)
            texts.append(textForm(entry));
    }
    return texts;
}

} // namespace

ExamQuestionModel ExamQuestionModel::fromJson(const Json &json)
{
    Fields f;
    f.id = pickText(json, {"id"});
    f.question = strictText(json, {"question_text", "question"}).value_or(QString());
    f.questionTextAr = pickText(json, {"question_text_ar"});
    f.options = textList(json, "options");
    f.optionsAr = textList(json, "options_ar");
    f.points = strictTruncatedInt(json, "points").value_or(f.points);
    return ExamQuestionModel(std::move(f));
}

const QString &ExamQuestionModel::localizedQuestion(bool isAr) const
{
    return isAr && !f_.questionTextAr.trimmed().isEmpty() ? f_.questionTextAr : f_.question;
}

const QStringList &ExamQuestionModel::localizedOptions(bool isAr) const
{
    const bool arabicComplete = !f_.optionsAr.isEmpty() && f_.optionsAr.size() == f_.options.size();
    return isAr && arabicComplete ? f_.optionsAr : f_.options;
}

ExamModel ExamModel::fromJson(const Json &json)
{
    Fields f;
    f.id = pickText(json, {"id"});
    f.courseId = pickText(json, {"course_id"});
    f.title = strictText(json, {"title", "course_title"}).value_or(QString());
    f.titleAr = pickText(json, {"title_ar"});
    f.timeLimitMinutes = pickText(json, {"time_limit_minutes"}, f.timeLimitMinutes);
    f.passingPercentage = strictTruncatedInt(json, "passing_percentage").value_or(f.passingPercentage);
    if (const Json *questions = pick(json, "questions")) {
        if (!questions->is_array())
            throw JsonTypeError("\"questions\" is not a list");
        f.questions.reserve(questions->size());
        for (const Json &entry : *questions) {
            if (!entry.is_object())
                throw JsonTypeError("an entry of \"questions\" is not an object");
            f.questions.push_back(ExamQuestionModel::fromJson(entry));
        }
    }
    return ExamModel(std::move(f));
}

const QString &ExamModel::localizedTitle(bool isAr) const
{
    return isAr && !f_.titleAr.trimmed().isEmpty() ? f_.titleAr : f_.title;
}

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
    if (const Json *score = pick(json, "score_percentage"))
        f.grade = textForm(*score) + u'%';
    else
        f.grade = pickText(json, {"grade"}, f.grade);
    f.verificationHash = pickText(json, {"verification_hash", "verificationHash"}, f.certificateId);
    f.qrCodeUrl = pickText(json, {"qr_code_url"});
    const QString verifyUrl = pickText(json, {"verify_url"});
    f.verifyUrl = verifyUrl.isEmpty() ? f.certificateId : verifyUrl;

    const std::optional<QString> status = pickNullableText(json, {"status"});
    f.isVerified = strictBool(json, "is_verified").value_or(status.value_or(QString()) != u"revoked");
    f.status = status.value_or(f.isVerified ? QStringLiteral("valid") : QStringLiteral("revoked"));
    return VerifiedCertificateModel(std::move(f));
}
