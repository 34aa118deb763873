#pragma once
// The seam between the creator studio and the course creator. The studio's create and edit actions
// call the creator registered in the page registry (PageRegistry::setCourseCreator) with a
// CourseCreatorRequest; the creator runs as a modal dialog over the studio and completes when it
// has closed: with no result when it was cancelled or closed, else with the summary of the course
// it published or saved. The studio then reloads its figures, asks the gate to reload the course
// list and shows its notice.
//
//   registry.setCourseCreator([](CourseCreatorRequest request) { return CourseCreatorDialog::run(std::move(request)); });
//
// The creator sends the session token (publishing and uploads always act for the session).

#include "data/models/instructor_course_detail.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

struct CourseCreatorRequest {
    QPointer<QWidget> page; // the creator opens over this page's window
    bool isAdmin = false;   // the studio runs in the "admin" or "superadmin" workspace mode
    // The course to edit; none (or empty) creates a new course. The id alone decides the mode.
    std::optional<QString> courseId;
    // The course as the editor reads it (fetched by the studio before an edit); none to create.
    std::optional<InstructorCourseDetail> courseDetail;

    bool isEditMode() const { return courseId && !courseId->isEmpty(); }
};

// What the creator closes with after a successful publication or save.
struct CourseCreatorResult {
    QString title;             // the course's title, trimmed
    QString price;             // the price with exactly two decimals ("49.00")
    bool hasCertificate = false;
    qint64 examQuestionsCount = 0; // 0 without a certificate
    qint64 totalPoints = 0;        // the questions' points, 0 without a certificate
    QString programType;           // "course", "bootcamp" or "masterclass"
    bool isEdit = false;
    // The course's review status as the server's answer to the create or update request gives it
    // (its "data" object's "status", in its text form); none when the answer holds none.
    std::optional<QString> status;

    bool operator==(const CourseCreatorResult &) const = default;
};

// Completes when the creator has closed (none: cancelled or closed); never throws.
using CourseCreator =
    std::function<QCoro::Task<std::optional<CourseCreatorResult>>(CourseCreatorRequest request)>;
