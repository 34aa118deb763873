#pragma once
// A certificate the academy issued, as the auditor's certificates view lists it: one entry of the
// "certificates" list. Absent or null keys are none here; the view puts its defaults in.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class AuditCertificate {
public:
    struct Fields {
        std::optional<QString> studentName;
        std::optional<QString> courseTitle;
        QString certificateCode;
        QString scorePercentage; // as received; "100" when absent
        QString issueDate;
        bool isPublic = false;   // only the JSON value true
        bool operator==(const Fields &) const = default;
    };

    AuditCertificate() = default;
    explicit AuditCertificate(Fields fields) : f_(std::move(fields)) { }
    // Lenient: never throws.
    static AuditCertificate fromJson(const Json &object);

    const std::optional<QString> &studentName() const { return f_.studentName; }
    const std::optional<QString> &courseTitle() const { return f_.courseTitle; }
    const QString &certificateCode() const { return f_.certificateCode; }
    const QString &scorePercentage() const { return f_.scorePercentage; }
    const QString &issueDate() const { return f_.issueDate; }
    bool isPublic() const { return f_.isPublic; }

    const Fields &fields() const { return f_; }
    bool operator==(const AuditCertificate &) const = default;

private:
    Fields f_;
};
