#pragma once
// Scenario verbs over the fake academy server, so that a page test reads like what it sets up:
//
//   AcademyScenario academy(*server);
//   auto user = academy.signedInAs("instructor");   // session routes answer, session token set
//   academy.catalogue(12);                          // GET /api/courses: 12 courses
//   academy.courseWithLessons("101", 5);            // GET /api/courses/101 with 5 lessons
//   academy.studio(data, analytics);                // the studio's statistics and analytics
//   PageContext context = academy.context();        // the user and the course list, as the gate hands them
//
// The records come from the JSON fixtures in tests/data/fixtures (fixture("course.json")), varied
// per id, so what the server sends is what the app reads in production.

#include "data/models/course_model.h"
#include "data/models/json_read.h"
#include "data/models/user_model.h"
#include "presentation/pages/page_context.h"

#include <QString>

#include <memory>

namespace testsupport {

class FakeAcademyServer;

// A JSON fixture of tests/data/fixtures, parsed; throws std::runtime_error when it is missing or
// not JSON.
Json fixture(const QString &name);

class AcademyScenario {
public:
    explicit AcademyScenario(FakeAcademyServer &server) : m_server(server) { }

    // The user record of a role ("student", "instructor", "admin", "superadmin", "auditor",
    // "accountant"), with its token: the fixture user, its id and name per role.
    static Json userJson(const QString &role);
    // The answer of a sign-in or registration as that user: {"token": ..., "user": {...}}.
    static Json sessionAnswer(const QString &role);
    // A course record: the fixture course with that id, title "Course <id>" and `lessons` lessons.
    static Json courseJson(const QString &id, int lessons = 3);

    // Signs in as a user of the role: the server answers sign-in, the current-user read and
    // sign-out for that user, and the client's session token is that user's.
    std::shared_ptr<const UserModel> signedInAs(const QString &role);
    // The catalogue answers `count` courses with ids 1..count, none enrolled.
    std::shared_ptr<const CourseList> catalogue(int count);
    // The course's page answers the course with `lessons` lessons.
    CourseModel courseWithLessons(const QString &id, int lessons);
    // The instructor's studio: the statistics answer {"data": data} and the analytics answer
    // {"analytics": analytics}.
    void studio(const Json &data, const Json &analytics = Json::object());

    // What the gate would hand a page now: the signed-in user (none for a guest) and the catalogue.
    PageContext context() const;

private:
    FakeAcademyServer &m_server;
    std::shared_ptr<const UserModel> m_user;
    std::shared_ptr<const CourseList> m_courses = std::make_shared<const CourseList>();
};

} // namespace testsupport
