#pragma once
// The graded result of a course exam submission, as the academy answers it.
//
// "score_percentage" and "passing_percentage" must be finite numbers that fit an integer once
// truncated; the reader throws jsonread::JsonTypeError (with a text fit to show) otherwise, and
// when "passed" is neither a boolean nor absent. "certificate" is read only when it is an object.
// Null counts as absent.

#include "data/models/json_fwd.h"
#include "data/models/verified_certificate_model.h"

#include <QString>

#include <optional>

class ExamResultModel {
public:
    struct Fields {
        bool passed = false;
        qint64 scorePercentage = 0;
        qint64 passingPercentage = 80;
        QString message; // empty when absent
        std::optional<VerifiedCertificateModel> certificate;

        bool operator==(const Fields &) const = default;
    };

    ExamResultModel() = default;
    explicit ExamResultModel(Fields fields) : f_(std::move(fields)) { }

    // `examPassingPercentage`: the pass mark when the answer names none.
    static ExamResultModel fromJson(const Json &json, qint64 examPassingPercentage);

    bool passed() const { return f_.passed; }
    qint64 scorePercentage() const { return f_.scorePercentage; }
    qint64 passingPercentage() const { return f_.passingPercentage; }
    const QString &message() const { return f_.message; }
    const std::optional<VerifiedCertificateModel> &certificate() const { return f_.certificate; }

    bool operator==(const ExamResultModel &) const = default;

private:
    Fields f_;
};
