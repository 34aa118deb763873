/*
 * Reads one inbox entry, replacing the defaults by what it supplies.
 */
#include "data/models/client_inquiry.h"

#include "data/models/json_read.h"

using namespace jsonread;

ClientInquiry ClientInquiry::fromJson(const Json &object)
{
    Fields f;
    if (!object.is_object())
        return ClientInquiry(std::move(f));
    // Kept optional so that a missing name differs from an empty one; the other texts do not tell
    // these apart.
    f.name = pickNullableText(object, {"name"});
    f.email = pickText(object, {"email"});
    f.status = pickText(object, {"status"}, QStringLiteral("new"));
    f.message = pickText(object, {"message"});
    return ClientInquiry(std::move(f));
}
