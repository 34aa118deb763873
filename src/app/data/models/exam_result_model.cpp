/*
 * Turns the graded answer into a result, checking the pass flag first and the two percentages
 * after it, so the first bad value decides which error text the caller gets.
 */
#include "data/models/exam_result_model.h"

#include "data/models/json_read.h"

using namespace jsonread;

ExamResultModel ExamResultModel::fromJson(const Json &json, qint64 examPassingPercentage)
{
    Fields f;
    try {
        f.passed = strictBool(json, "passed").value_or(false);
    } catch (const JsonTypeError &) {
        // Replaces the helper's error text. An absent flag does not come here; it counts as not
        // passed.
        throw JsonTypeError("The academy sent an exam result that does not say whether you passed.");
    }
    f.scorePercentage =
        finiteTruncatedInt(json, "score_percentage", "The academy sent an exam score that is not a valid number.")
            .value_or(0);
    // With an exam pass mark of 70 and no mark in the answer this gives 70, not the 80 of a
    // default-built Fields.
    f.passingPercentage =
        finiteTruncatedInt(json, "passing_percentage", "The academy sent a passing grade that is not a valid number.")
            .value_or(examPassingPercentage);
    f.message = pickText(json, {"message"});
    if (const Json *certificate = pick(json, "certificate"); certificate && certificate->is_object())
        f.certificate = VerifiedCertificateModel::fromJson(*certificate);
    return ExamResultModel(std::move(f));
}
