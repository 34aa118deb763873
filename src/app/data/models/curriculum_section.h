#pragma once
// A section of a course under review: its title (empty when absent) and its lessons (entries
// that are not objects are skipped; none when "lessons" is absent or not a list).

#include "data/models/audit_lesson.h"
#include "data/models/json_fwd.h"

#include <QString>

#include <vector>

class CurriculumSection {
public:
    CurriculumSection() = default;
    static CurriculumSection fromJson(const Json &object);

    const QString &title() const { return m_title; }
    const std::vector<AuditLesson> &lessons() const { return m_lessons; }

    bool operator==(const CurriculumSection &) const = default;

private:
    QString m_title;
    std::vector<AuditLesson> m_lessons;
};
