// The scenario verbs over the fake academy server, read back through the real client.

#include "data/services/api_service_catalogue.h"
#include "data/services/api_service_session.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/test_main.h"

#include <QTest>

using namespace testsupport;

// Tests set up a scenario on the fixture's server and, save for the guest one, compare what a new
// ApiService parses with the models the scenario returned.
class TestAcademyScenario : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fx.start(); }
    void cleanup() { m_fx.stop(); }

    void signedInAsARole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::newRow("student") << "student";
        QTest::newRow("instructor") << "instructor";
        QTest::newRow("accountant") << "accountant";
    }
    // The scenario alone must already store the session token and the user in its context; the
    // login that follows has to answer with that same user, whatever role the row names.
    void signedInAsARole()
    {
        QFETCH(QString, role);
        AcademyScenario academy(*m_fx.server);
        const auto user = academy.signedInAs(role);
        QCOMPARE(user->role(), role);
        QCOMPARE(ApiService::sessionToken(), std::optional<QString>(user->token()));
        QCOMPARE(academy.context().user, user);

        ApiService api;
        const UserModel signedIn =
            await(api.login({.email = QStringLiteral("sam@academy.test"), .password = QStringLiteral("long-enough")}));
        QCOMPARE(signedIn.id(), user->id());
        QCOMPARE(signedIn.token(), user->token());
        const UserModel current = await(api.getCurrentUser());
        QCOMPARE(current, *user);
    }

    // Compares whole models first, so a field lost in parsing shows up; the ids start at 1, and
    // seven courses end in Course 7.
    void catalogueOfCourses()
    {
        AcademyScenario academy(*m_fx.server);
        const auto courses = academy.catalogue(7);
        QCOMPARE(courses->size(), std::size_t(7));
        QCOMPARE(academy.context().courses, courses);
        ApiService api;
        const std::vector<CourseModel> loaded = await(api.getEnrolledCourses());
        QCOMPARE(loaded, *courses);
        QCOMPARE(loaded.front().id(), QStringLiteral("1"));
        QCOMPARE(loaded.back().titleEn(), QStringLiteral("Course 7"));
        QVERIFY(!loaded.front().titleAr().isEmpty());
    }

    // The id given to the scenario is the one the client must ask for. Of the five lessons the
    // first is a preview and the last is not.
    void courseWithLessons()
    {
        AcademyScenario academy(*m_fx.server);
        const CourseModel course = academy.courseWithLessons(QStringLiteral("55"), 5);
        QCOMPARE(course.lessons().size(), std::size_t(5));
        ApiService api;
        const CourseModel loaded = await(api.getCourseDetails(QStringLiteral("55")));
        QCOMPARE(loaded, course);
        QVERIFY(loaded.lessons().front().isPreview());
        QVERIFY(!loaded.lessons().back().isPreview());
    }

    // Without a sign-in the user is null, while the course list is there but empty, so code can
    // read it without a null check.
    void guestContextHasNoUser()
    {
        AcademyScenario academy(*m_fx.server);
        QVERIFY(!academy.context().user);
        QVERIFY(academy.context().courses);
        QVERIFY(academy.context().courses->empty());
    }

private:
    ApiTestFixture m_fx;
};

ORVANA_TEST(TestAcademyScenario)
#include "tst_academy_scenario.moc"
