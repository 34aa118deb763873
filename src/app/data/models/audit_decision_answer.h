#pragma once
// What the academy answers to an auditor's decision on a course: the text it sends to show.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class AuditDecisionAnswer {
public:
    AuditDecisionAnswer() = default;
    explicit AuditDecisionAnswer(std::optional<QString> message) : m_message(std::move(message)) { }
    // Lenient: "message" in its text form, none when absent or null.
    static AuditDecisionAnswer fromJson(const Json &answer);

    const std::optional<QString> &message() const { return m_message; }

private:
    std::optional<QString> m_message;
};
