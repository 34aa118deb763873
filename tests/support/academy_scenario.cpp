/*
 * Builds JSON records for the academy's API by varying fixture files, and registers them as
 * answers on the fake server. The static builders only make records, while signedInAs, catalogue,
 * courseWithLessons and studio also set up routes. signedInAs and catalogue keep the matching
 * models in m_user and m_courses, which context() bundles for a page, so call them before it.
 * Model and answer are made from the same record, so client and server agree.
 */
#include "support/academy_scenario.h"

#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "support/fake_academy_server.h"

#include <QFile>

#include <stdexcept>

namespace testsupport {

Json fixture(const QString &name)
{
    QFile file(QStringLiteral(ORVANA_TEST_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    const std::optional<Json> json = jsonread::parse(file.readAll());
    if (!json)
        throw std::runtime_error("fixture is not JSON: " + name.toStdString());
    return *json;
}

Json AcademyScenario::userJson(const QString &role)
{
    static const QStringList roles = {"student", "instructor", "admin", "superadmin", "auditor", "accountant"};
    Json user = fixture("user.json");
    // indexOf gives -1 for a role outside the list and max lifts it to 0, so such a user gets id
    // 42 but keeps its own role text. For "admin", at index 2, the id is 44.
    const int index = std::max<qsizetype>(0, roles.indexOf(role));
    user["id"] = 42 + index;
    user["role"] = role.toStdString();
    user["name"] = QString("Sam " + role.left(1).toUpper() + role.mid(1)).toStdString();
    user["token"] = QString("tok-" + role).toStdString();
    return user;
}

Json AcademyScenario::sessionAnswer(const QString &role)
{
    Json user = userJson(role);
    Json answer = Json::object();
    answer["token"] = user["token"];
    // The token moves to the top level of the answer, and the nested user goes out without it.
    user.erase("token");
    answer["user"] = user;
    return answer;
}

Json AcademyScenario::courseJson(const QString &id, int lessons)
{
    Json course = fixture("course.json");
    const Json templates = course["lessons"];
    course["id"] = id.toStdString();
    course["titleEn"] = QString("Course " + id).toStdString();
    course["titleAr"] = QString("الدورة " + id).toStdString();
    Json list = Json::array();
    for (int i = 0; i < lessons; ++i) {
        // The fixture's lessons are reused in turn, so it must hold at least one: with two
        // templates, five lessons take templates 0, 1, 0, 1, 0. Id and title are then overwritten
        // to keep the copies distinct.
        Json lesson = templates[std::size_t(i) % templates.size()];
        lesson["id"] = QString("%1-%2").arg(id).arg(i + 1).toStdString();
        lesson["titleEn"] = QString("Lesson %1").arg(i + 1).toStdString();
        lesson["is_preview"] = i == 0;
        list.push_back(lesson);
    }
    course["lessons"] = list;
    course["lessonsCount"] = lessons;
    return course;
}

std::shared_ptr<const UserModel> AcademyScenario::signedInAs(const QString &role)
{
    const Json record = userJson(role);
    m_server.on("POST", "/api/login").reply(200, sessionAnswer(role));
    m_server.on("GET", "/api/user").reply(200, Json{{"user", record}});
    m_server.on("POST", "/api/logout").reply(200, Json::object());
    m_user = std::make_shared<const UserModel>(UserModel::fromJson(record));
    // The token is class-level client state, so it outlives this object until something such as
    // resetClientState clears it.
    ApiService::setSessionToken(m_user->token());
    return m_user;
}

void AcademyScenario::studio(const Json &data, const Json &analytics)
{
    m_server.on("GET", "/api/instructor/stats").reply(200, Json{{"success", true}, {"data", data}});
    m_server.on("GET", "/api/instructor/analytics").reply(200, Json{{"success", true}, {"analytics", analytics}});
}

std::shared_ptr<const CourseList> AcademyScenario::catalogue(int count)
{
    Json data = Json::array();
    CourseList courses;
    for (int i = 1; i <= count; ++i) {
        const Json course = courseJson(QString::number(i));
        data.push_back(course);
        courses.push_back(CourseModel::fromJson(course));
    }
    m_server.on("GET", "/api/courses").reply(200, Json{{"data", data}});
    m_server.on("GET", "/api/student/enrolled").reply(200, Json{{"data", Json::array()}});
    // A second call swaps in a new list, and a pointer returned by an earlier call still holds the
    // old one.
    m_courses = std::make_shared<const CourseList>(std::move(courses));
    return m_courses;
}

CourseModel AcademyScenario::courseWithLessons(const QString &id, int lessons)
{
    const Json course = courseJson(id, lessons);
    m_server.on("GET", QString("/api/courses/" + id)).reply(200, Json{{"data", course}});
    return CourseModel::fromJson(course);
}

PageContext AcademyScenario::context() const
{
    PageContext context;
    context.user = m_user;
    context.courses = m_courses;
    return context;
}

} // namespace testsupport
