/*
 * Reads the relay leniently: a value that is not an object gives the defaults, and each unusable
 * key falls back by itself.
 */
#include "data/models/mail_relay_state.h"

#include "data/models/json_read.h"

using namespace jsonread;

MailRelayState MailRelayState::fromJson(const Json &json)
{
    Fields f;
    if (!json.is_object())
        return MailRelayState(std::move(f));
    const Json *configured = pick(json, "configured");
    // The null test guards the dereference, and the kind test lets get<bool>() see booleans only.
    f.configured = configured && configured->is_boolean() && configured->get<bool>();
    f.host = scalarText(pick(json, "host")).value_or(QString());
    f.portText = scalarText(pick(json, "port")).value_or(f.portText);
    return MailRelayState(std::move(f));
}
