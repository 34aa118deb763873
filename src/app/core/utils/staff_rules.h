#pragma once
// The small rules that every staff page (administration, super-administration, auditing,
// accounting) shares. Pure functions; pages and panels call them instead of writing their own.

#include "data/models/json_fwd.h"

#include <QString>

namespace staffrules {

// An amount as the staff pages write it: "$", then the amount with exactly two decimals, no
// thousands separators; a negative amount keeps its sign after the "$" ("$-5.00"). An amount that
// rounds to zero shows as "$0.00" (never "$-0.00"); one that is not finite also shows as "$0.00"
// (the records never hand one).
QString money(double amount);

// A switch value of the server read as a boolean: absent or null gives `fallback`; a boolean is
// itself; anything else is true exactly when its text form, trimmed and in lower case, is "1",
// "true" or "yes" (so the number 1 is true, the number 1.0, "on" and "enabled" are false).
bool isTruthy(const Json *value, bool fallback = false);

} // namespace staffrules
