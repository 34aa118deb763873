/*
 * Pure functions behind the console's cards: each turns a plain value, a settings object or a
 * drive into a section index, a counter value, a colour or a label. Nothing here keeps state. A
 * drive's colour and its pill come from separate inputs, the used percent and the status word, so
 * the two can disagree.
 */
#include "presentation/views/admin/admin_console_rules.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "data/models/json_read.h"
#include "data/models/storage_drive.h"

#include <algorithm>

namespace adminconsole {

int sectionForTab(int tab)
{
    return std::clamp(tab, 0, sectionCount - 1);
}

std::optional<int> examQuestionsFromSettings(const Json &settings)
{
    // An answer that is not an object counts as not read.
    if (!settings.is_object())
        return std::nullopt;
    const QString text = jsonread::textForm(jsonread::pick(settings, "min_exam_questions")).trimmed();
    bool ok = false;
    // "2.5", an empty text and a number too large for 64 bits all fail here and give none, not the
    // maximum.
    const qint64 number = text.toLongLong(&ok, 10);
    if (!ok || number < 1)
        return std::nullopt;
    // The clamp runs before the narrowing to int, so a huge value cannot wrap: 75 and 5000000000
    // both give 50.
    return int(std::min<qint64>(number, maxExamQuestions));
}

QColor driveLevelColor(double usedPercent)
{
    // The highest limit is tested first. The percent is not rounded here, so 89.96 is still amber
    // although percentText shows it as "90.0%".
    if (usedPercent >= 90)
        return AppColors::argb(0xFFFF2A4B);
    if (usedPercent >= 75)
        return AppColors::argb(0xFFFFC107);
    return AppColors::argb(0xFF00A8E8);
}

DrivePill drivePill(const StorageDrive &drive)
{
    const QString status = drive.statusWord();
    if (status == QLatin1String("critical"))
        return DrivePill::criticalSpace;
    if (status == QLatin1String("warning"))
        return DrivePill::fillingUp;
    // The total is looked at only after the status, so a drive without a size but with the status
    // "critical" still shows that status.
    return drive.totalBytes() < 1 ? DrivePill::loading : DrivePill::healthy;
}

QString drivePillText(DrivePill pill)
{
    switch (pill) {
    case DrivePill::criticalSpace:
        return lang::pick(QStringLiteral("CRITICAL SPACE"), QStringLiteral("مساحة حرجة"));
    case DrivePill::fillingUp:
        return lang::pick(QStringLiteral("FILLING UP"), QStringLiteral("المساحة تقترب من الامتلاء"));
    case DrivePill::loading:
        return lang::pick(QStringLiteral("LOADING"), QStringLiteral("جارٍ التحميل"));
    case DrivePill::healthy:
        return lang::pick(QStringLiteral("HEALTHY"), QStringLiteral("مساحة جيدة"));
    }
    // Reached only by a value outside the enum.
    return {};
}

QString percentText(double usedPercent)
{
    return QString::number(usedPercent, 'f', 1) + QLatin1Char('%');
}

QColor healthColor(const QString &word)
{
    const QString upper = word.toUpper();
    if (upper == QLatin1String("READY"))
        return AppColors::argb(0xFF10B981);
    if (upper == QLatin1String("CRITICAL"))
        return AppColors::argb(0xFFFF2A4B);
    return AppColors::argb(0xFFFFC107);
}

QString healthStatusLabel(const QString &word)
{
    const QString upper = word.toUpper();
    if (upper == QLatin1String("READY"))
        return lang::pick(upper, QStringLiteral("جاهز"));
    if (upper == QLatin1String("CRITICAL"))
        return lang::pick(upper, QStringLiteral("حرج"));
    if (upper == QLatin1String("WARNING"))
        return lang::pick(upper, QStringLiteral("تحذير"));
    if (upper == QLatin1String("UNKNOWN"))
        return lang::pick(upper, QStringLiteral("غير معروف"));
    return upper;
}

} // namespace adminconsole
