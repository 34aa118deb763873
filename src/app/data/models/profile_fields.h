#pragma once
// How the records of the administrator's user profile read their keys: a key that is absent, null
// or of another kind takes the record's default, so the profile never fails on shape.
//
//   text: the text form of a text, a number or a boolean;
//   money: a finite JSON number (anything else reads as 0);
//   optionalText: as text, none when absent, null or of another kind.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

namespace profilefields {

QString text(const Json &object, const char *key, const QString &fallback = {});
double money(const Json &object, const char *key);
std::optional<QString> optionalText(const Json &object, const char *key);
// Only the boolean true.
bool flag(const Json &object, const char *key);

} // namespace profilefields
