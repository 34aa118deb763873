#pragma once
// The auditor's review queue as one answer brings it: the courses of the filter, in the server's
// order, and the number of courses per status word ("pending_review", "published", "rejected",
// "draft", "total"), each in its text form as sent.

#include "data/models/audit_course.h"
#include "data/models/json_fwd.h"

#include <QString>

#include <map>
#include <vector>

class AuditQueue {
public:
    using Counts = std::map<QString, QString>;

    AuditQueue();
    AuditQueue(std::vector<AuditCourse> courses, Counts counts)
        : m_courses(std::move(courses)), m_counts(std::move(counts))
    {
    }

    // Reads an answer: "courses" (absent or null: none) whose every entry must be an object
    // (jsonread::JsonTypeError otherwise: the whole answer is refused); "counts" replaces
    // `previousCounts` only when it is an object.
    static AuditQueue fromJson(const Json &answer, const Counts &previousCounts);

    const std::vector<AuditCourse> &courses() const { return m_courses; }
    const Counts &counts() const { return m_counts; }
    // The count under `key` as received, "0" when the server sent none.
    QString count(const QString &key) const;

    bool operator==(const AuditQueue &) const = default;

private:
    std::vector<AuditCourse> m_courses;
    Counts m_counts;
};
