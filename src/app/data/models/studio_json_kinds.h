#pragma once
// The strict kinds of the studio's answers (statistics and analytics), shared by their records:
// a number is any JSON number that is finite (an integer read as a real, a real read as an integer
// by dropping its fraction, when it fits in 64 bits); null and absent are missing; anything else is
// of the wrong kind, with a text that names the key.

#include "data/models/json_fwd.h"
#include "data/models/strict_field.h"

#include <QString>

#include <optional>

namespace studiojson {

StrictField<double> real(const Json &object, const char *key);
StrictField<qint64> integer(const Json &object, const char *key);
// A JSON boolean.
StrictField<bool> flag(const Json &object, const char *key);
// Any value in its text form; none when absent or null.
std::optional<QString> text(const Json &object, const char *key);
// The text of a value of the wrong kind: `"key" in the server's answer is not <what>.`
QString wrongKindText(const char *key, const char *what);

} // namespace studiojson
