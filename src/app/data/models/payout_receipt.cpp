/*
 * Wraps the message that answerMessage finds, or gives an empty receipt when it finds none.
 */
#include "data/models/payout_receipt.h"

#include "data/models/json_read.h"

PayoutReceipt PayoutReceipt::fromJson(const Json &answer)
{
    const std::optional<QString> message = jsonread::answerMessage(answer);
    return message ? PayoutReceipt(*message) : PayoutReceipt();
}
