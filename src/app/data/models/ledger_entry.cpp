/*
 * Reads one sale from a JSON object into Fields, each value from a single key.
 */
#include "data/models/ledger_entry.h"

#include "data/models/json_read.h"

using namespace jsonread;

LedgerEntry LedgerEntry::fromJson(const Json &object)
{
    Fields f;
    // Stays an empty optional when there is no text, unlike the plain texts below.
    f.courseTitle = pickNullableText(object, {"course_title"});
    f.studentName = pickNullableText(object, {"student_name"});
    f.reference = pickText(object, {"transaction_reference"});
    f.provider = pickText(object, {"payment_provider"});
    f.date = pickText(object, {"date"});
    // An amount that yields no number becomes 0.0, indistinguishable from a sent 0.
    f.amountPaid = numberValue(pick(object, "amount_paid")).value_or(0.0);
    f.taxAmount = numberValue(pick(object, "tax_amount")).value_or(0.0);
    f.platformShare = numberValue(pick(object, "platform_share")).value_or(0.0);
    return LedgerEntry(std::move(f));
}
