#include "data/models/audit_decision_answer.h"

#include "data/models/json_read.h"

AuditDecisionAnswer AuditDecisionAnswer::fromJson(const Json &answer)
{
    const Json *message = answer.is_object() ? jsonread::pick(answer, "message") : nullptr;
    return AuditDecisionAnswer(message ? std::optional<QString>(jsonread::textForm(*message)) : std::nullopt);
}
