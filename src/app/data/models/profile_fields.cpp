/*
 * Shared key readers of the profile records: each looks the key up with pick and turns an unusable
 * value into a default.
 */
#include "data/models/profile_fields.h"

#include "data/models/json_read.h"

namespace profilefields {

QString text(const Json &object, const char *key, const QString &fallback)
{
    return jsonread::scalarText(jsonread::pick(object, key)).value_or(fallback);
}

double money(const Json &object, const char *key)
{
    return jsonread::numberValue(jsonread::pick(object, key)).value_or(0.0);
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    // The optional is passed on as it is, so a caller can tell a missing value from an empty text.
    return jsonread::scalarText(jsonread::pick(object, key));
}

bool flag(const Json &object, const char *key)
{
    const Json *value = jsonread::pick(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

} // namespace profilefields
