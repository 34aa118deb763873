/*
 * Builds placeholder exam questions from fixed English or Arabic wording. Both public functions
 * first settle the subject through questionSubject and then call makeQuestion, so a single
 * question reads the same as the one at its position in a batch. The caller owns the drafts it
 * gets back.
 */
#include "presentation/views/studio/default_exam_questions.h"

#include <algorithm>

namespace {

// A title of spaces alone counts as empty and gets the fallback; "  Sound Mixing " becomes "Sound
// Mixing".
QString questionSubject(const QString &subject, bool isAr)
{
    const QString trimmed = subject.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    return isAr ? QStringLiteral("منهج الدورة") : QStringLiteral("Course Curriculum");
}

// The order matters: makeQuestion marks index 0 as right, so the recommended answer has to stay
// first in both languages.
QStringList defaultOptions(bool isAr)
{
    if (isAr) {
        return {QStringLiteral("الخيار أ: المواصفة والتنفيذ الأساسي الموصى به."),
            QStringLiteral("الخيار ب: تقنية إنتاج بديلة ثانوية."),
            QStringLiteral("الخيار ج: أسلوب قديم لم يعد مستخدماً."),
            QStringLiteral("الخيار د: طريقة إعداد غير متوافقة.")};
    }
    return {QStringLiteral("Option A: Primary recommended design and implementation."),
        QStringLiteral("Option B: Secondary alternative production technique."),
        QStringLiteral("Option C: Deprecated legacy approach."),
        QStringLiteral("Option D: Non-compliant configuration method.")};
}

// Expects a subject already settled by questionSubject; an empty one would leave a gap in the
// sentence.
std::unique_ptr<ExamQuestionDraft> makeQuestion(const QString &subject, qint64 number, bool isAr)
{
    const QString k = QString::number(number);
    const QString question = isAr ? QStringLiteral("السؤال ") + k + QStringLiteral(": في ") + subject +
            QStringLiteral("، ما هو سير العمل القياسي الأساسي لموضوع الوحدة ") + k + QStringLiteral("؟")
                                  : QStringLiteral("Question ") + k + QStringLiteral(": In ") + subject +
            QStringLiteral(", what is the primary standard workflow for Module Topic ") + k + QStringLiteral("?");
    return std::make_unique<ExamQuestionDraft>(question, defaultOptions(isAr), 0, 5);
}

} // namespace

std::vector<std::unique_ptr<ExamQuestionDraft>> generateDefaultQuestions(
    const QString &subject, qint64 count, bool isAr)
{
    const QString s = questionSubject(subject, isAr);
    // A count of 0 or below becomes 1, which also keeps a negative number out of the size_t
    // conversion below.
    const qint64 n = std::max<qint64>(1, count);
    std::vector<std::unique_ptr<ExamQuestionDraft>> questions;
    questions.reserve(size_t(n));
    for (qint64 k = 1; k <= n; ++k)
        questions.push_back(makeQuestion(s, k, isAr));
    return questions;
}

// The number is used as given, without the lower limit of the batch: 0 would read "Question 0".
std::unique_ptr<ExamQuestionDraft> generateDefaultQuestion(const QString &subject, qint64 number, bool isAr)
{
    return makeQuestion(questionSubject(subject, isAr), number, isAr);
}
