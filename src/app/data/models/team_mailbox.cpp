/*
 * Reads one mailbox field by field, so a missing key costs only its own field and the rest of the
 * row still shows.
 */
#include "data/models/team_mailbox.h"

#include "data/models/json_read.h"

using namespace jsonread;

TeamMailbox TeamMailbox::fromJson(const Json &json)
{
    Fields f;
    if (!json.is_object())
        return TeamMailbox(std::move(f));
    f.email = scalarText(pick(json, "email")).value_or(QString());
    f.localPart = scalarText(pick(json, "local_part")).value_or(QString());
    // Falls back to the field's own initial value, so "0 B" stays defined in one place.
    f.sizeText = scalarText(pick(json, "size_human")).value_or(f.sizeText);
    const Json *protectedFlag = pick(json, "is_protected");
    f.isProtected = protectedFlag && protectedFlag->is_boolean() && protectedFlag->get<bool>();
    return TeamMailbox(std::move(f));
}
