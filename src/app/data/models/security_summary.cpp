/*
 * Reads the blocked and warning totals of a course's scan and derives one verdict from them, so
 * the verdict is computed on request and not stored.
 */
#include "data/models/security_summary.h"

#include "data/models/json_read.h"

using namespace jsonread;

SecuritySummary SecuritySummary::fromJson(const Json *summary)
{
    if (!summary || !summary->is_object())
        return {};
    return SecuritySummary(wholeNumberValue(pick(*summary, "blocked_count")).value_or(0),
        wholeNumberValue(pick(*summary, "warning_count")).value_or(0));
}

QString SecuritySummary::overallVerdict() const
{
    // Blocked is tested first because it outranks warnings: 1 blocked and 4 warnings give
    // "blocked".
    if (m_blocked > 0)
        return QStringLiteral("blocked");
    if (m_warning > 0)
        return QStringLiteral("warning");
    return QStringLiteral("clean");
}
