/*
 * Reads the economy settings from JSON and keeps each as optional text. fromAnswer unwraps the
 * "settings" object and passes it to fromSettings. Absent keys stay empty in Fields, and the
 * defaults come in only when a getter is called, so fields() still tells a sent value from a
 * default.
 */
#include "data/models/economy_settings.h"

#include "data/models/json_read.h"

using namespace jsonread;

namespace {

std::optional<QString> economyText(const Json &settings, const char *key)
{
    const Json *value = pick(settings, key);
    if (!value)
        return std::nullopt;
    return textForm(*value);
}

} // namespace

// This and the other default functions return a reference to a function-local static, which is
// created on the first call and kept from then on, so callers may hold the reference.
const QString &EconomySettings::defaultWelcomeBonusAmount()
{
    static const QString amount = QStringLiteral("50.00");
    return amount;
}

const QString &EconomySettings::defaultReferrerCode()
{
    static const QString code = QStringLiteral("ZRIUFXH72");
    return code;
}

const QString &EconomySettings::defaultInstructorShare()
{
    static const QString share = QStringLiteral("80");
    return share;
}

const QString &EconomySettings::defaultMinPayoutMultiple()
{
    static const QString multiple = QStringLiteral("100");
    return multiple;
}

EconomySettings EconomySettings::fromAnswer(const Json &answer)
{
    if (!answer.is_object())
        throw JsonTypeError("TypeError: the server's answer is not an object.");
    const Json *settings = pick(answer, "settings");
    if (!settings)
        return {};
    if (!settings->is_object())
        throw JsonTypeError("TypeError: \"settings\" in the server's answer is not an object.");
    return fromSettings(*settings);
}

EconomySettings EconomySettings::fromSettings(const Json &settings)
{
    if (!settings.is_object())
        return {};
    Fields f;
    // Counts keys of any name, even with null values: {"other": null} gives true while all five
    // texts stay empty.
    f.hasAnyKey = !settings.empty();
    f.welcomeBonusEnabled = economyText(settings, "welcome_bonus_enabled");
    f.welcomeBonusAmount = economyText(settings, "welcome_bonus_amount");
    f.defaultReferrerCode = economyText(settings, "default_referrer_code");
    f.instructorSharePercent = economyText(settings, "instructor_revenue_share_percent");
    f.minPayoutMultiple = economyText(settings, "min_payout_multiple");
    return EconomySettings(std::move(f));
}

bool EconomySettings::welcomeBonusEnabled() const
{
    if (!f_.welcomeBonusEnabled)
        return false;
    const QString text = f_.welcomeBonusEnabled->trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes");
}
