#include "data/models/payout_receipt.h"

#include <nlohmann/json.hpp>

PayoutReceipt PayoutReceipt::fromJson(const Json &answer)
{
    if (!answer.is_object())
        return PayoutReceipt();
    const auto found = answer.find("message");
    if (found == answer.end() || !found->is_string())
        return PayoutReceipt();
    const QString message = QString::fromStdString(found->get<std::string>());
    if (message.trimmed().isEmpty())
        return PayoutReceipt();
    return PayoutReceipt(message);
}
