#pragma once
// The small rules that every staff page (administration, super-administration, auditing,
// accounting) shares. Pure functions; pages and panels call them instead of writing their own
// (amounts go through moneyText, core/utils/money_text.h).

#include "data/models/json_fwd.h"

#include <QString>

namespace staffrules {

// A switch value of the server read as a boolean: absent or null gives `fallback`; a boolean is
// itself; anything else is true exactly when its text form, trimmed and in lower case, is "1",
// "true" or "yes" (so the number 1 is true, the number 1.0, "on" and "enabled" are false).
bool isTruthy(const Json *value, bool fallback = false);

} // namespace staffrules
