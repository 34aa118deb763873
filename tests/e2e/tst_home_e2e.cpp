// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. A guest's home page shows the recommended and trending
// sections as the academy flags its courses; an administrator flags another course trending, and
// the reload when the demo student signs in brings it in, with the student's interest section, the
// enrolments on the cards, and a card that opens the course page.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

constexpr int kWait = 30000;

// The course ids of a home section's cards, in the order shown.
QStringList cardIds(const AppJourney &app, const QString &section)
{
    const QString prefix = QStringLiteral("home_course_inkwell_") + section + QLatin1Char('_');
    QStringList ids;
    for (const testsupport::ShownWidget &card : app.findAll(prefix))
        ids << card.key.mid(prefix.size());
    return ids;
}

// The keys of the home sections on screen, in the page's order.
QStringList shownSections(const AppJourney &app)
{
    QStringList keys;
    for (const char *key : {"interest", "recommended", "trending"}) {
        if (app.find(QStringLiteral("home_section_") + QLatin1String(key)))
            keys << QLatin1String(key);
    }
    return keys;
}

} // namespace

class TestHomeEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void guestSeesTheAcademysFlaggedCourses();
    void studentGetsInterestsANewTrendingCourseAndOpensACourse();

private:
    // The ids of the academy's catalogue whose flag is set, in catalogue order.
    QStringList flagged(const char *flag);

    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
    QString m_newcomer; // the course the administrator flags trending
};

void TestHomeEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
}

void TestHomeEndToEnd::cleanupTestCase()
{
    m_app.reset();
    m_academy.stop();
}

QStringList TestHomeEndToEnd::flagged(const char *flag)
{
    const Json answer = m_academy.get("/api/courses").json();
    QStringList ids;
    for (const Json &course : answer["data"]) {
        if (course.value(flag, false))
            ids << QString::number(course["id"].get<qint64>());
    }
    return ids;
}

void TestHomeEndToEnd::guestSeesTheAcademysFlaggedCourses()
{
    const QStringList recommended = flagged("is_recommended");
    const QStringList trending = flagged("is_trending");
    QVERIFY(!recommended.isEmpty());
    QVERIFY(!trending.isEmpty());
    AppJourney &app = *m_app;
    QVERIFY(app.waitFor(QStringLiteral("academy_home_view")));
    QTRY_COMPARE_WITH_TIMEOUT(cardIds(app, QStringLiteral("recommended")), recommended, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(cardIds(app, QStringLiteral("trending")), trending, kWait);
    QCOMPARE(shownSections(app), (QStringList{"recommended", "trending"}));
    QVERIFY(app.find(QStringLiteral("home_sign_in_btn")));

    // An administrator flags another course trending (from elsewhere, while the guest looks on).
    const DemoAcademy::Session admin = m_academy.signIn("administrator");
    const Json catalogue = m_academy.get("/api/courses").json();
    for (const Json &course : catalogue["data"]) {
        const QString id = QString::number(course["id"].get<qint64>());
        if (!trending.contains(id)) {
            m_newcomer = id;
            break;
        }
    }
    QVERIFY(!m_newcomer.isEmpty());
    QCOMPARE(
        m_academy.request("PUT", "/api/admin/courses/" + m_newcomer + "/toggle-trending", Json::object(), admin.token)
            .status,
        200);
}

void TestHomeEndToEnd::studentGetsInterestsANewTrendingCourseAndOpensACourse()
{
    QVERIFY(!m_newcomer.isEmpty());
    AppJourney &app = *m_app;
    // The sign-in reloads the course list: the newcomer is trending now.
    QVERIFY(app.signIn(QStringLiteral("student")));
    QVERIFY(app.waitFor(QStringLiteral("academy_home_view")));
    QTRY_VERIFY_WITH_TIMEOUT(cardIds(app, QStringLiteral("trending")).contains(m_newcomer), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!cardIds(app, QStringLiteral("interest")).isEmpty(), kWait);
    const QStringList interests = cardIds(app, QStringLiteral("interest"));
    QVERIFY(interests.size() <= 4);
    QCOMPARE(shownSections(app), (QStringList{"interest", "recommended", "trending"}));
    QVERIFY(app.find(QStringLiteral("home_start_watching_btn")));
    // The student's enrolments reach the cards.
    bool anyEnrolled = false;
    for (const testsupport::ShownWidget &card : app.findAll(QStringLiteral("home_course_inkwell_")))
        anyEnrolled = anyEnrolled || card.has(QStringLiteral("course_card_enrolled_badge"));
    QVERIFY(anyEnrolled);

    // The first interest card opens its course page.
    const QString cardKey = QStringLiteral("home_course_inkwell_interest_") + interests.first();
    const testsupport::Shown card = app.find(cardKey);
    QVERIFY(card);
    const QString title = card->part(QStringLiteral("course_card_title"));
    QVERIFY(!title.isEmpty());
    QVERIFY(app.click(cardKey));
    QVERIFY(app.waitFor(QStringLiteral("course_detail_view")));
    QVERIFY(app.waitForText(QStringLiteral("course_detail_title"), title));
}

ORVANA_TEST(TestHomeEndToEnd)
#include "tst_home_e2e.moc"
