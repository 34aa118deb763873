/*
 * Holds an exam question under edit and writes it out as JSON, filling blank texts on the way.
 */
#include "presentation/views/studio/exam_question_draft.h"

#include "data/models/json_read.h"
#include "presentation/views/studio/draft_identity.h"

using jsonread::ss;

// The key is taken here, and copying is deleted, so two drafts don't share one.
ExamQuestionDraft::ExamQuestionDraft(QString question, QStringList options, qint64 correctOptionIndex, qint64 points)
    : question(std::move(question)), options(std::move(options)), correctOptionIndex(correctOptionIndex),
      points(points), m_key(draftidentity::next())
{
}

Json ExamQuestionDraft::toJson(qint64 order) const
{
    // Trims a copy, so the draft keeps the spaces typed.
    const QString text = question.trimmed();
    Json optionsJson = Json::array();
    for (const QString &option : options) {
        const QString optionText = option.trimmed();
        // A blank option is replaced, not dropped, so correct_option_index still points at the
        // same option.
        optionsJson.push_back(ss(optionText.isEmpty() ? QStringLiteral("Option") : optionText));
    }
    Json json = Json::object();
    json["question_text"] = ss(text.isEmpty() ? QStringLiteral("Question ") + QString::number(order) : text);
    json["options"] = std::move(optionsJson);
    json["correct_option_index"] = correctOptionIndex;
    json["points"] = points;
    json["order"] = order;
    return json;
}
