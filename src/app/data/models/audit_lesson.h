#pragma once
// A lesson of a course under review, as the auditor's course details list it: its id (cut to a
// whole number, 0 when absent), its title as sent (none when absent: "Lesson" / "درس" is shown)
// and its processing status ("ready" when absent).

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class AuditLesson {
public:
    AuditLesson();
    static AuditLesson fromJson(const Json &object);

    qint64 id() const { return m_id; }
    const std::optional<QString> &title() const { return m_title; }
    const QString &processingStatus() const { return m_status; }

    bool operator==(const AuditLesson &) const = default;

private:
    qint64 m_id = 0;
    std::optional<QString> m_title;
    QString m_status;
};
