#pragma once
// The security scan's totals for one course ("security_summary" of the auditor's course details)
// and the verdict of the whole course they give: "blocked" when a file is blocked, else "warning"
// when one warns, else "clean". Absent or unreadable counts are 0.

#include "data/models/json_fwd.h"

#include <QString>

class SecuritySummary {
public:
    SecuritySummary() = default;
    SecuritySummary(qint64 blockedCount, qint64 warningCount) : m_blocked(blockedCount), m_warning(warningCount) { }
    static SecuritySummary fromJson(const Json *summary);

    qint64 blockedCount() const { return m_blocked; }
    qint64 warningCount() const { return m_warning; }
    QString overallVerdict() const;

    bool operator==(const SecuritySummary &) const = default;

private:
    qint64 m_blocked = 0;
    qint64 m_warning = 0;
};
