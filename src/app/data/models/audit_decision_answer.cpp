/*
 * Wraps the text that the shared reader answerMessage takes from the answer.
 */
#include "data/models/audit_decision_answer.h"

#include "data/models/json_read.h"

AuditDecisionAnswer AuditDecisionAnswer::fromJson(const Json &answer)
{
    return AuditDecisionAnswer(jsonread::answerMessage(answer));
}
