/*
 * Turns a user profile's raw values into what the dialog shows: short texts, colours and bar
 * fills. The functions depend on their arguments alone and build on one another: transactionAmount
 * joins isCredit's sign to money's text, progressFraction starts from progressPercent, and
 * payoutSubtitle joins its parts with labelled and the shared separator.
 */
#include "presentation/views/admin/admin_profile_rules.h"

#include "core/localization/language.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace adminprofile {

QString initials(const QString &name)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    const QStringList parts = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return u"U"_s;
    if (parts.size() == 1)
        return parts.first().left(1).toUpper();
    return (parts.first().left(1) + parts.last().left(1)).toUpper();
}

QColor statusColor(const QString &status)
{
    // The whole word must match, with no trimming or prefix test, which is why "pending_review"
    // stands beside "pending" in the amber set.
    const QString word = status.toLower();
    for (const char16_t *g : {u"published", u"completed", u"paid", u"credit", u"active"}) {
        if (word == QStringView(g))
            return green;
    }
    for (const char16_t *a : {u"pending", u"pending_review", u"approved"}) {
        if (word == QStringView(a))
            return amber;
    }
    for (const char16_t *r : {u"rejected", u"declined", u"failed", u"debit", u"revoked"}) {
        if (word == QStringView(r))
            return red;
    }
    return cyan;
}

QString money(double amount)
{
    return u"$"_s + QString::number(amount, 'f', 2);
}

qint64 progressPercent(double percent)
{
    if (!std::isfinite(percent))
        return 0;
    // The clamp comes before the cast because converting a double outside qint64's range is
    // undefined behaviour. 45.9 gives 45 and -3.7 gives -3.
    return qint64(std::trunc(std::clamp(percent, -1e15, 1e15)));
}

double progressFraction(double percent)
{
    // Starting from the whole percent keeps the bar in step with the printed number: 45.9 fills
    // 0.45, not 0.459. NaN and infinity arrive here as 0.
    return std::clamp(double(progressPercent(percent)) / 100.0, 0.0, 1.0);
}

bool isCredit(const ProfileWalletTransaction &transaction)
{
    return transaction.type().toLower() == u"credit";
}

QString transactionAmount(const ProfileWalletTransaction &transaction)
{
    return (isCredit(transaction) ? u"+"_s : u"-"_s) + money(transaction.amount());
}

QString transactionTitle(const ProfileWalletTransaction &transaction)
{
    return transaction.description().isEmpty() ? transaction.type().toUpper() : transaction.description();
}

QString payoutSubtitle(const ProfilePayoutRequest &payout, bool arabic)
{
    QString text = labelled(lang::pick(arabic, u"Requested"_s, u"تاريخ الطلب"_s), payout.createdAt());
    if (payout.processedAt())
        text += separator + labelled(lang::pick(arabic, u"Processed"_s, u"تمت المعالجة"_s), *payout.processedAt());
    return text;
}

QString referredBy(const ProfileUser &user, bool arabic)
{
    if (!user.referredBy())
        return lang::pick(arabic, u"Direct Registration (None)"_s, u"تسجيل مباشر (لا يوجد)"_s);
    return u"%1 (%2)"_s.arg(user.referredBy()->name, user.referredBy()->email);
}

QString labelled(const QString &label, const QString &value)
{
    return label + u": "_s + value;
}

} // namespace adminprofile
