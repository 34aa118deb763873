/*
 * Builds an exam question from JSON and picks the language it is shown in. A wrongly typed
 * question text or points value ends the read with an exception. The two localized getters decide
 * separately, so Arabic text can appear above English options.
 */
#include "data/models/exam_question_model.h"

#include "data/models/json_read.h"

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
    // When points is absent, the member's own initial value of 10 is kept, so that default lives
    // in the header alone.
    f.points = strictTruncatedInt(json, "points").value_or(f.points);
    return ExamQuestionModel(std::move(f));
}

const QString &ExamQuestionModel::localizedQuestion(bool isAr) const
{
    return isAr && !f_.questionTextAr.trimmed().isEmpty() ? f_.questionTextAr : f_.question;
}

const QStringList &ExamQuestionModel::localizedOptions(bool isAr) const
{
    // A partial translation is refused as a whole: 3 Arabic options against 4 English ones give
    // the English list.
    const bool arabicComplete = !f_.optionsAr.isEmpty() && f_.optionsAr.size() == f_.options.size();
    return isAr && arabicComplete ? f_.optionsAr : f_.options;
}
