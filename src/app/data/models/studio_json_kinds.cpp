/*
 * Reads single keys of a JSON object and sorts each result into missing, present or wrong kind,
 * without throwing for a wrong kind itself. The three typed readers follow the same path: pick the
 * key, return an empty field if nothing is there, test the kind, then convert. Callers decide
 * whether a wrong kind stops them; text has no such outcome, since it takes any value's text form.
 */
#include "data/models/studio_json_kinds.h"

#include "data/models/json_read.h"

#include <cmath>
#include <limits>

namespace studiojson {

QString wrongKindText(const char *key, const char *what)
{
    // For "price" and "a number" this gives: TypeError: "price" in the server's answer is not a
    // number.
    return QStringLiteral("TypeError: \"") + QString::fromUtf8(key) + QStringLiteral("\" in the server's answer is not ") +
        QString::fromUtf8(what) + QStringLiteral(".");
}

StrictField<double> real(const Json &object, const char *key)
{
    const Json *value = jsonread::pick(object, key);
    if (!value)
        return {};
    if (!value->is_number())
        return StrictField<double>::wrongKind(wrongKindText(key, "a number"));
    const double number = value->get<double>();
    if (!std::isfinite(number))
        return StrictField<double>::wrongKind(wrongKindText(key, "a finite number"));
    return StrictField<double>::present(number);
}

StrictField<qint64> integer(const Json &object, const char *key)
{
    const Json *value = jsonread::pick(object, key);
    if (!value)
        return {};
    if (!value->is_number())
        return StrictField<qint64>::wrongKind(wrongKindText(key, "a number"));
    // Must come before the is_number_integer test, which is also true for unsigned values.
    // 9223372036854775808 is one above the qint64 maximum and would turn negative if converted
    // directly, so it is refused here.
    if (value->is_number_unsigned()) {
        const auto number = value->get<quint64>();
        if (number > quint64(std::numeric_limits<qint64>::max()))
            return StrictField<qint64>::wrongKind(wrongKindText(key, "a number that fits"));
        return StrictField<qint64>::present(qint64(number));
    }
    // Integers are taken directly, because a detour through double would lose digits above 2^53.
    if (value->is_number_integer())
        return StrictField<qint64>::present(value->get<qint64>());
    // Only reals get here: 12.9 becomes 12, and one outside the 64-bit range is a wrong kind.
    const std::optional<qint64> truncated = jsonread::truncateToInt(value->get<double>());
    if (!truncated)
        return StrictField<qint64>::wrongKind(wrongKindText(key, "a number that fits"));
    return StrictField<qint64>::present(*truncated);
}

StrictField<bool> flag(const Json &object, const char *key)
{
    const Json *value = jsonread::pick(object, key);
    if (!value)
        return {};
    // No conversion is tried: 1 and "true" are wrong kinds.
    if (!value->is_boolean())
        return StrictField<bool>::wrongKind(wrongKindText(key, "true or false"));
    return StrictField<bool>::present(value->get<bool>());
}

std::optional<QString> text(const Json &object, const char *key)
{
    const Json *value = jsonread::pick(object, key);
    return value ? std::optional<QString>(jsonread::textForm(*value)) : std::nullopt;
}

} // namespace studiojson
