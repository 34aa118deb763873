#pragma once
// One single-choice question of a course's final exam.
//
// The reader is strict about the kinds named below and throws jsonread::JsonTypeError on a
// wrongly typed value; null always counts as absent.

#include "data/models/json_fwd.h"

#include <QString>
#include <QStringList>

// One single-choice question, in English and Arabic. It carries no answer key.
class ExamQuestionModel {
public:
    struct Fields {
        QString id;
        QString question;
        QString questionTextAr;
        QStringList options;
        QStringList optionsAr;
        qint64 points = 10;

        bool operator==(const Fields &) const = default;
    };

    ExamQuestionModel() = default;
    explicit ExamQuestionModel(Fields fields) : f_(std::move(fields)) { }

    // Throws JsonTypeError when "question_text" (else "question") is not a text or "points" is
    // not a number (or does not fit an integer).
    static ExamQuestionModel fromJson(const Json &json);

    const QString &id() const { return f_.id; }
    const QString &question() const { return f_.question; }
    const QString &questionTextAr() const { return f_.questionTextAr; }
    const QStringList &options() const { return f_.options; }
    const QStringList &optionsAr() const { return f_.optionsAr; }
    qint64 points() const { return f_.points; }

    // In Arabic: the Arabic text when it is not blank; else the English one.
    const QString &localizedQuestion(bool isAr) const;
    // In Arabic: the Arabic options when there are as many as English ones (and at least one).
    const QStringList &localizedOptions(bool isAr) const;

    const Fields &fields() const { return f_; }
    bool operator==(const ExamQuestionModel &) const = default;

private:
    Fields f_;
};
