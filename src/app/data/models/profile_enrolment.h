#pragma once
// A course the profiled account enrolled in or bought (an entry of "enrolled_courses").
//
//   "course_title"         text; absent: "Course"
//   "status"               text; absent: "completed"
//   "amount_paid"          money: a finite number; anything else: 0
//   "progress_percent"     a finite number; anything else: 0
//   "payment_provider"     text; absent: "manual"
//   "purchased_at"         text; absent: "-"
//   "completed_lessons"    the value's text form; absent: "0"
//   "total_lessons"        the value's text form; absent: "0"

#include "data/models/json_fwd.h"

#include <QString>

class ProfileEnrolment {
public:
    struct Fields {
        QString courseTitle = QStringLiteral("Course");
        QString status = QStringLiteral("completed");
        double amountPaid = 0;
        double progressPercent = 0;
        QString paymentProvider = QStringLiteral("manual");
        QString purchasedAt = QStringLiteral("-");
        QString completedLessons = QStringLiteral("0");
        QString totalLessons = QStringLiteral("0");
        bool operator==(const Fields &) const = default;
    };

    ProfileEnrolment() = default;
    explicit ProfileEnrolment(Fields fields) : f_(std::move(fields)) { }
    // Reads one entry (an object).
    static ProfileEnrolment fromJson(const Json &json);

    const QString &courseTitle() const { return f_.courseTitle; }
    const QString &status() const { return f_.status; }
    double amountPaid() const { return f_.amountPaid; }
    double progressPercent() const { return f_.progressPercent; }
    const QString &paymentProvider() const { return f_.paymentProvider; }
    const QString &purchasedAt() const { return f_.purchasedAt; }
    const QString &completedLessons() const { return f_.completedLessons; }
    const QString &totalLessons() const { return f_.totalLessons; }
    bool operator==(const ProfileEnrolment &) const = default;

private:
    Fields f_;
};
