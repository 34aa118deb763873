/*
 * Builds the review queue from one answer. The courses are read first, so a malformed list throws
 * before the counts are touched and no partial queue comes out. The counts are a map by status
 * word, in which a missing key reads "0".
 */
#include "data/models/audit_queue.h"

#include "data/models/json_read.h"

using namespace jsonread;

AuditQueue::AuditQueue()
    : m_counts{{QStringLiteral("pending_review"), QStringLiteral("0")}, {QStringLiteral("published"), QStringLiteral("0")},
          {QStringLiteral("rejected"), QStringLiteral("0")}, {QStringLiteral("draft"), QStringLiteral("0")},
          {QStringLiteral("total"), QStringLiteral("0")}}
{
}

AuditQueue AuditQueue::fromJson(const Json &answer, const Counts &previousCounts)
{
    std::vector<AuditCourse> courses;
    if (const Json *list = pick(answer, "courses")) {
        if (!list->is_array())
            throw JsonTypeError("TypeError: \"courses\" in the server's answer is not a list.");
        courses.reserve(list->size());
        for (const Json &entry : *list) {
            if (!entry.is_object())
                throw JsonTypeError("TypeError: an entry of \"courses\" in the server's answer is not an object.");
            courses.push_back(AuditCourse::fromJson(entry));
        }
    }
    // These stay in force when the answer brings no "counts" object.
    Counts counts = previousCounts;
    if (const Json *sent = objectValue(answer, "counts")) {
        // The sent object replaces the whole map and is not merged into it: after {"draft": 3,
        // "total": null}, "draft" reads "3" and "total" reads "0", whatever was known before.
        counts.clear();
        for (auto it = sent->begin(); it != sent->end(); ++it) {
            if (!it.value().is_null())
                counts[QString::fromStdString(it.key())] = textForm(it.value());
        }
    }
    return AuditQueue(std::move(courses), std::move(counts));
}

QString AuditQueue::count(const QString &key) const
{
    const auto found = m_counts.find(key);
    return found == m_counts.end() ? QStringLiteral("0") : found->second;
}
