#pragma once
// ExamQuestionDraft: one single-choice question of the course's final exam while the creator edits
// it: the question, its options in order (the creator always gives four), the 0-based index of the
// right option and its points (5, 10, 15 or 20).
//
// toJson is the question of the exam in a course create or update body:
//   {"question_text", "options", "correct_option_index", "points", "order"}
// with "Question <order>" for an empty question and "Option" for an empty option.

#include "data/models/json_fwd.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class ExamQuestionDraft {
public:
    ExamQuestionDraft(QString question, QStringList options, qint64 correctOptionIndex, qint64 points);
    ExamQuestionDraft(const ExamQuestionDraft &) = delete;
    ExamQuestionDraft &operator=(const ExamQuestionDraft &) = delete;

    quint64 key() const { return m_key; }

    // The question at 1-based `order`.
    Json toJson(qint64 order) const;

    QString question;
    QStringList options;
    qint64 correctOptionIndex = 0;
    qint64 points = 5;

private:
    quint64 m_key;
};
