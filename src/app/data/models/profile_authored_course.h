#pragma once
// A course the profiled account wrote (an entry of "authored_courses").
//
//   "title"                text; absent: "Course"
//   "status"               text; absent: "draft"
//   "price"                money: a finite number; anything else: 0
//   "students_count"       the value's text form; absent: "0"
//   "gross_sales"          money: a finite number; anything else: 0
//   "instructor_net_share" money: a finite number; anything else: 0

#include "data/models/json_fwd.h"

#include <QString>

class ProfileAuthoredCourse {
public:
    struct Fields {
        QString title = QStringLiteral("Course");
        QString status = QStringLiteral("draft");
        double price = 0;
        QString studentsCount = QStringLiteral("0");
        double grossSales = 0;
        double instructorNetShare = 0;
        bool operator==(const Fields &) const = default;
    };

    ProfileAuthoredCourse() = default;
    explicit ProfileAuthoredCourse(Fields fields) : f_(std::move(fields)) { }
    // Reads one entry (an object).
    static ProfileAuthoredCourse fromJson(const Json &json);

    const QString &title() const { return f_.title; }
    const QString &status() const { return f_.status; }
    double price() const { return f_.price; }
    const QString &studentsCount() const { return f_.studentsCount; }
    double grossSales() const { return f_.grossSales; }
    double instructorNetShare() const { return f_.instructorNetShare; }
    bool operator==(const ProfileAuthoredCourse &) const = default;

private:
    Fields f_;
};
