/*
 * Picks the message and the optional tax configuration out of an answer object.
 */
#include "data/models/accountant_action_answer.h"

#include "data/models/json_read.h"

using namespace jsonread;

AccountantActionAnswer AccountantActionAnswer::fromJson(const Json &answer)
{
    if (!answer.is_object())
        return {};
    const Json *config = objectValue(answer, "tax_config");
    // An empty "tax_config" object still produces a TaxConfig here.
    return AccountantActionAnswer(
        scalarText(pick(answer, "message")), config ? std::optional<TaxConfig>(TaxConfig::fromJson(*config)) : std::nullopt);
}
