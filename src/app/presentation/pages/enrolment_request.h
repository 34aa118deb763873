#pragma once
// The seam between the course page and the enrolment dialog. The page's enrol actions call the
// dialog registered in the page registry (PageRegistry::setEnrolmentDialog) with an
// EnrolmentRequest; the dialog enrols the student in the course (wallet or card payment), closes
// itself after a successful wallet checkout or payment verification, and completes with how the
// student enrolled, or `closed` when the dialog was cancelled. The page then unlocks the course,
// refreshes it from the server, shows the success notice and tells its opener.
//
//   registry.setEnrolmentDialog([](EnrolmentRequest request) { return EnrolDialog::run(std::move(request)); });

#include "data/models/course_model.h"
#include "data/models/user_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

enum class EnrolmentOutcome {
    closed,           // cancelled: nothing changed
    enrolledByWallet, // the wallet checkout succeeded (also a free course)
    enrolledByCard,   // the card payment was verified
};

struct EnrolmentRequest {
    QPointer<QWidget> page;                   // the dialog opens over this page's window
    CourseModel course;                       // the course shown on the page
    std::shared_ptr<const UserModel> student; // the signed-in student, whose token the dialog sends
};

// Completes when the dialog has closed; never throws.
using EnrolmentDialog = std::function<QCoro::Task<EnrolmentOutcome>(EnrolmentRequest request)>;
