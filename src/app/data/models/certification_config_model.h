#pragma once
// CertificationConfigModel: the academy's certification setting (GET
// /api/courses/certification-config): the minimum number of exam questions of a certified course,
// present only when the answer gives it as a JSON number (its integer part; a number that does not
// fit 64 bits counts as missing).

#include "data/models/json_fwd.h"

#include <QtGlobal>

#include <optional>

class CertificationConfigModel {
public:
    static constexpr qint64 fallbackMinimum = 20;

    CertificationConfigModel() = default;
    explicit CertificationConfigModel(std::optional<qint64> minExamQuestions) : m_minExamQuestions(minExamQuestions) { }

    // Never fails.
    static CertificationConfigModel fromJson(const Json &json);

    const std::optional<qint64> &minExamQuestions() const { return m_minExamQuestions; }
    // The minimum, 20 when the answer gave none.
    qint64 minimumOrFallback() const { return m_minExamQuestions.value_or(fallbackMinimum); }

    bool operator==(const CertificationConfigModel &) const = default;

private:
    std::optional<qint64> m_minExamQuestions;
};
