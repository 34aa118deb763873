/*
 * Reads a health answer into the overall word, a list of checks and an optional drive. Each part
 * is read independently, so one that is absent or malformed takes its default without affecting
 * the others.
 */
#include "data/models/system_health.h"

#include "data/models/json_read.h"

using namespace jsonread;

SystemHealth SystemHealth::fromJson(const Json &answer)
{
    Fields f;
    if (!answer.is_object())
        return SystemHealth(std::move(f));
    // get_ref throws unless the value is a string, hence the test first.
    if (const Json *overall = pick(answer, "overall_status"); overall && overall->is_string())
        f.overallStatus = qs(overall->get_ref<const std::string &>());
    if (const Json *checks = objectValue(answer, "checks")) {
        f.checks.reserve(checks->size());
        for (const auto &[name, value] : checks->items()) {
            HealthCheck check;
            check.key = qs(name);
            // Needs check.key set already, as it stands in for a missing label.
            check.label = scalarText(value.is_object() ? pick(value, "label") : nullptr).value_or(check.key);
            check.status =
                scalarText(value.is_object() ? pick(value, "status") : nullptr).value_or(QStringLiteral("warning"));
            check.detail = scalarText(value.is_object() ? pick(value, "detail") : nullptr).value_or(QString());
            f.checks.push_back(std::move(check));
        }
    }
    if (const Json *drive = objectValue(answer, "server_drive"))
        f.drive = StorageDrive::fromJson(*drive);
    return SystemHealth(std::move(f));
}
