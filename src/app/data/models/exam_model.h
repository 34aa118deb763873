#pragma once
// A course's final exam with its questions.
//
// The reader is strict about the kinds named below and throws jsonread::JsonTypeError on a
// wrongly typed value; null always counts as absent.

#include "data/models/exam_question_model.h"
#include "data/models/json_fwd.h"

#include <QString>

#include <vector>

// The exam of a course: its title in both languages, time limit, pass mark and questions.
class ExamModel {
public:
    struct Fields {
        QString id;
        QString courseId;
        QString title;
        QString titleAr;
        QString timeLimitMinutes = QStringLiteral("30");
        qint64 passingPercentage = 80;
        std::vector<ExamQuestionModel> questions;

        bool operator==(const Fields &) const = default;
    };

    ExamModel() = default;
    explicit ExamModel(Fields fields) : f_(std::move(fields)) { }

    // Throws JsonTypeError when "questions" is not a list of question objects (or a question fails
    // to read), when "title" (else "course_title") is not a text, or when "passing_percentage" is
    // not a number (or does not fit an integer).
    static ExamModel fromJson(const Json &json);

    const QString &id() const { return f_.id; }
    const QString &courseId() const { return f_.courseId; }
    const QString &title() const { return f_.title; }
    const QString &titleAr() const { return f_.titleAr; }
    const QString &timeLimitMinutes() const { return f_.timeLimitMinutes; }
    qint64 passingPercentage() const { return f_.passingPercentage; }
    const std::vector<ExamQuestionModel> &questions() const { return f_.questions; }

    // In Arabic: the Arabic title when it is not blank; else the English one.
    const QString &localizedTitle(bool isAr) const;

    const Fields &fields() const { return f_; }
    bool operator==(const ExamModel &) const = default;

private:
    Fields f_;
};
