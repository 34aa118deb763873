#pragma once
// The payout amount rule of the academy, shared by every payout request form (the wallet's and the
// creator studio's): payouts are whole multiples of $100, at least $100.
//
//   maxEligiblePayout(1250.40)   → 1200 (the balance truncated to a multiple of 100)
//   payoutAmount(u" 3e2 "_s)     → 300  (the trimmed text read as a number; unreadable: 0)
//   isValidPayoutAmount(300)     → true; 250, 50, 0, inf, nan → false
//
// The amount is computed on the real number, never through an integer type, so a very large
// balance keeps its value; a balance that is not finite has no eligible amount (0).

#include <QString>

namespace payout {

// The most a payout may ask for: the balance truncated toward zero to a multiple of 100 (0 when
// the balance is not finite).
double maxEligiblePayout(double balance);

// The eligible amount as a whole number of dollars, without an exponent ("1200").
QString wholeDollars(double amount);

// The payout amount as typed: the trimmed text read as a number, 0 when it is unreadable.
double payoutAmount(const QString &text);

// True for an amount of at least 100 that is a whole multiple of 100 (never for a value that is
// not finite).
bool isValidPayoutAmount(double amount);

} // namespace payout
