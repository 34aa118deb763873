#pragma once
// The user profile dialog's texts and rules, apart from its widgets.
//
//   adminprofile::initials(u"alpha beta gamma"_s)            // "AG"
//   adminprofile::statusColor(u"Paid"_s)                      // green
//   adminprofile::money(12.5)                                 // "$12.50"
//   adminprofile::progressPercent(45.9)                       // 45 (toward zero)
//   adminprofile::progressFraction(150)                       // 1.0 (clamped to 0..1)
//   adminprofile::isCredit(u"CREDIT"_s)                       // true (any case)

#include "core/constants/app_colors.h"
#include "data/models/profile_payout_request.h"
#include "data/models/profile_user.h"
#include "data/models/profile_wallet_transaction.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace adminprofile {

inline constexpr QColor green = AppColors::argb(0xFF10B981);
inline constexpr QColor amber = AppColors::argb(0xFFFFB703);
inline constexpr QColor red = AppColors::argb(0xFFFF4D6D);
inline constexpr QColor cyan = AppColors::argb(0xFF00D2FF);

// The separator between the parts of a row's text.
inline const QString separator = QStringLiteral("  •  ");

// The avatar's letters: none "U", one part its first letter, else the first and last parts' first
// letters, in capitals (the name trimmed and split at white space).
QString initials(const QString &name);
// The colour of a status word (compared in lower case): green, amber, red sets, any other cyan.
QColor statusColor(const QString &status);
// "$" and the amount with two decimals, no thousands separators.
QString money(double amount);
// The whole percent shown (the fraction dropped toward zero) and the bar's fill (0..1).
qint64 progressPercent(double percent);
double progressFraction(double percent);
// A transaction is a credit when its type, in lower case, is "credit".
bool isCredit(const ProfileWalletTransaction &transaction);
// "+$X" for a credit, "-$X" otherwise.
QString transactionAmount(const ProfileWalletTransaction &transaction);
// The description, or the type in capitals when there is none.
QString transactionTitle(const ProfileWalletTransaction &transaction);
// "Requested: <created>", then "  •  Processed: <processed>" when present.
QString payoutSubtitle(const ProfilePayoutRequest &payout, bool arabic);
// "Direct Registration (None)", or "<name> (<email>)".
QString referredBy(const ProfileUser &user, bool arabic);
// "<label>: <value>".
QString labelled(const QString &label, const QString &value);

} // namespace adminprofile
