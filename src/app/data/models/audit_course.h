#pragma once
// A course of the auditor's review queue, read from one entry of the queue's "courses" with the
// queue's defaults. The object itself is kept unchanged: the decisions and the course inspector
// take it as the server sent it.

#include "data/models/json_fwd.h"

#include <QString>

#include <memory>
#include <optional>

class AuditCourse {
public:
    struct Fields {
        qint64 id = 0;                      // "id" cut to a whole number; 0 when absent or not a number
        QString status;                     // "status"; "draft" when absent or null
        std::optional<QString> title;       // none only when absent or null (an empty title stays)
        QString thumbnail;
        std::optional<QString> instructorName;
        QString instructorEmail;
        std::optional<QString> categoryName;
        QString lessonsCount;               // counts and price in their text form as received
        QString resourcesCount;
        QString price;                      // a real 50.0 reads "50.0", an integer 50 "50"
        QString reviewedByName;
        QString reviewedByRole;
        QString reviewedAtFormatted;
        QString reviewNotes;
        bool operator==(const Fields &) const = default;
    };

    AuditCourse();
    // Reads an object (lenient: anything unreadable takes its default; never throws).
    static AuditCourse fromJson(const Json &object);

    qint64 id() const { return f_.id; }
    const QString &status() const { return f_.status; }
    const std::optional<QString> &title() const { return f_.title; }
    const QString &thumbnail() const { return f_.thumbnail; }
    const std::optional<QString> &instructorName() const { return f_.instructorName; }
    const QString &instructorEmail() const { return f_.instructorEmail; }
    const std::optional<QString> &categoryName() const { return f_.categoryName; }
    const QString &lessonsCount() const { return f_.lessonsCount; }
    const QString &resourcesCount() const { return f_.resourcesCount; }
    const QString &price() const { return f_.price; }
    const QString &reviewedByName() const { return f_.reviewedByName; }
    const QString &reviewedByRole() const { return f_.reviewedByRole; }
    const QString &reviewedAtFormatted() const { return f_.reviewedAtFormatted; }
    const QString &reviewNotes() const { return f_.reviewNotes; }
    // The record as the server sent it.
    const Json &json() const;

    const Fields &fields() const { return f_; }
    bool operator==(const AuditCourse &other) const;

private:
    Fields f_;
    std::shared_ptr<const Json> m_json;
};
