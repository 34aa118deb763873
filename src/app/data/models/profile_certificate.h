#pragma once
// A certificate the profiled account earned (an entry of "certificates").
//
//   "course_title"         text; absent: "Course Certificate"
//   "certificate_code"     text; absent: empty
//   "issue_date"           text; absent: "-"
//   "score_percentage"     the value's text form; absent: "0"

#include "data/models/json_fwd.h"

#include <QString>

class ProfileCertificate {
public:
    struct Fields {
        QString courseTitle = QStringLiteral("Course Certificate");
        QString certificateCode;
        QString issueDate = QStringLiteral("-");
        QString scorePercentage = QStringLiteral("0");
        bool operator==(const Fields &) const = default;
    };

    ProfileCertificate() = default;
    explicit ProfileCertificate(Fields fields) : f_(std::move(fields)) { }
    // Reads one entry (an object).
    static ProfileCertificate fromJson(const Json &json);

    const QString &courseTitle() const { return f_.courseTitle; }
    const QString &certificateCode() const { return f_.certificateCode; }
    const QString &issueDate() const { return f_.issueDate; }
    const QString &scorePercentage() const { return f_.scorePercentage; }
    bool operator==(const ProfileCertificate &) const = default;

private:
    Fields f_;
};
