#pragma once
// A certificate the academy issued, as the administration console's registry lists it: one entry
// of the administration's certificate list. An absent or null holder or course is none here (the
// console shows its own defaults in the current language).

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class IssuedCertificate {
public:
    struct Fields {
        std::optional<QString> holderName;  // "student_name"
        std::optional<QString> courseTitle; // "course_title"
        QString code;                       // "certificate_code"
        QString scoreText = QStringLiteral("100"); // "score_percentage" in its text form
        QString issueDate;                  // "issue_date" as sent
        bool isActive = false;              // "is_public": only the JSON value true
        bool operator==(const Fields &) const = default;
    };

    IssuedCertificate() = default;
    explicit IssuedCertificate(Fields fields) : f_(std::move(fields)) { }
    // Lenient: never throws; anything but an object reads as an entry of defaults.
    static IssuedCertificate fromJson(const Json &object);

    const std::optional<QString> &holderName() const { return f_.holderName; }
    const std::optional<QString> &courseTitle() const { return f_.courseTitle; }
    const QString &code() const { return f_.code; }
    const QString &scoreText() const { return f_.scoreText; }
    const QString &issueDate() const { return f_.issueDate; }
    bool isActive() const { return f_.isActive; }

    bool operator==(const IssuedCertificate &) const = default;

private:
    Fields f_;
};
