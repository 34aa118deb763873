// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. The demo administrator sets the certified-course exam rule to
// 25 (the rule instructors are held to reads 25), saves a 1080p video profile (a fresh console shows
// it), marks a published course Trending (the demo student's home page lists it under trending)
// and deletes a published course with uploaded media (it leaves the student's catalogue and its
// files leave the demo data folder).

#include "core/localization/app_localizations.h"
#include "data/models/json_read.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

// In milliseconds, as the QTRY macros expect. It bounds waits on answers from the separate academy
// process; the waitFor calls keep their own default.
constexpr int kWait = 30000;

// The course ids of the academy's list as the session sees it.
QStringList catalogueIds(DemoAcademy &academy, const QString &path, const QString &token)
{
    // Stays empty when the body cannot be parsed or has no "data" array, so an empty result does
    // not by itself mean an empty catalogue.
    QStringList ids;
    const std::optional<Json> body = jsonread::parse(academy.get(path, token).body);
    if (!body || !body->contains("data") || !(*body)["data"].is_array())
        return ids;
    for (const Json &course : (*body)["data"])
        ids << jsonread::textForm(jsonread::pick(course, "id"));
    return ids;
}

} // namespace

// Qt Test runs the slots in declaration order, and they share one academy and one running app.
// Each test begins by clicking in the administrator's side bar, so a test that signs out must sign
// the administrator in again before it ends.
class TestAdminSectionsEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void administratorSetsTheExamRule();
    void administratorSavesAVideoProfileThatAFreshConsoleShows();
    void administratorMarksACourseTrendingForTheStudentsHomePage();
    void administratorDeletesACourseWithItsMedia();

private:
    // A published course of the administrator's with one uploaded lesson video; its id and the
    // stored file's path.
    std::pair<QString, QString> publishCourseWithUpload();

    // Declared before m_app: members are destroyed in reverse order, so the app goes before the
    // academy it talks to.
    DemoAcademy m_academy;
    // Made in initTestCase, because the base URL it needs is read once the academy has started.
    std::unique_ptr<AppJourney> m_app;
};

void TestAdminSectionsEndToEnd::initTestCase()
{
    // The tests compare English labels such as "25 Questions", so the language is set before the
    // app is built.
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
    QVERIFY(m_app->signIn(QStringLiteral("administrator")));
    QVERIFY(m_app->waitFor(QStringLiteral("admin_command_center_view")));
}

void TestAdminSectionsEndToEnd::cleanupTestCase()
{
    // The order matters: with the app gone, the requests it left can run out, and the academy
    // stops after that. Stopping it first would cut them off. Resetting a pointer that was never
    // filled does nothing.
    m_app.reset();
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_academy.stop();
}

void TestAdminSectionsEndToEnd::administratorSetsTheExamRule()
{
    AppJourney &app = *m_app;
    QVERIFY(app.click(QStringLiteral("sidebar_nav_17")));
    QVERIFY(app.waitFor(QStringLiteral("admin_policies_section")));
    QVERIFY(app.waitFor(QStringLiteral("admin_save_exam_rule_btn")));
    // Finding the button is not enough, since it can be shown while still disabled; the counter is
    // read once it is enabled.
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("admin_save_exam_rule_btn"))->isEnabled(), kWait);
    // From the academy's rule to 25 with the counter's buttons.
    for (int guard = 0; guard < 60; ++guard) {
        // Takes the first word of the readout: "25 Questions" gives 25. It is read anew before
        // each click, so the starting value does not matter; at 20 the increase button is chosen,
        // at 30 the decrease button. If 60 rounds do not reach 25, the comparison after the loop
        // fails.
        const int shown = app.text(QStringLiteral("admin_exam_rule_count")).section(QLatin1Char(' '), 0, 0).toInt();
        if (shown == 25)
            break;
        QVERIFY(app.click(shown < 25 ? QStringLiteral("admin_exam_rule_increase_btn")
                                     : QStringLiteral("admin_exam_rule_decrease_btn")));
    }
    QCOMPARE(app.text(QStringLiteral("admin_exam_rule_count")), QStringLiteral("25 Questions"));
    QVERIFY(app.click(QStringLiteral("admin_save_exam_rule_btn")));
    QVERIFY(app.waitForText(QStringLiteral("admin_save_exam_rule_btn"), QStringLiteral("Save Regulation Rule"), kWait));

    // The rule instructors are held to.
    const auto instructor = m_academy.signIn(QStringLiteral("instructor"));
    // The macro evaluates the whole expression on every try, so each try sends a new request. An
    // unreadable body or a missing field counts as 0 and is tried again until the time runs out.
    QTRY_COMPARE_WITH_TIMEOUT(
        jsonread::parse(m_academy.get(QStringLiteral("/api/courses/certification-config"), instructor.token).body)
            .value_or(Json::object())
            .value("min_exam_questions", 0),
        25, kWait);
}

void TestAdminSectionsEndToEnd::administratorSavesAVideoProfileThatAFreshConsoleShows()
{
    AppJourney &app = *m_app;
    QVERIFY(app.click(QStringLiteral("sidebar_nav_18")));
    QVERIFY(app.waitFor(QStringLiteral("admin_video_profile_section")));
    QTRY_VERIFY_WITH_TIMEOUT(app.find(QStringLiteral("admin_save_hls_profile_btn"))->isEnabled(), kWait);
    QVERIFY(app.choose(QStringLiteral("admin_video_resolution_dropdown"), QStringLiteral("1080p Full HD (1920x1080)")));
    QVERIFY(app.click(QStringLiteral("admin_bitrate_preset_4000")));
    // The readout gives the preset in both units: 4000 kbps / 1000 = 4.0 Mbps. Checking it before
    // the save shows that the click took effect.
    QCOMPARE(app.text(QStringLiteral("admin_video_bitrate_readout")), QStringLiteral("4.0 Mbps (4000 kbps)"));
    QVERIFY(app.click(QStringLiteral("admin_save_hls_profile_btn")));
    QVERIFY(app.waitForText(QStringLiteral("admin_save_hls_profile_btn"), QStringLiteral("Save HLS Profile"), kWait));

    // A fresh console: signed out and in again.
    QVERIFY(app.signOut());
    QVERIFY(app.signIn(QStringLiteral("administrator")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_18")));
    QVERIFY(app.waitFor(QStringLiteral("admin_video_profile_section")));
    // Waits for the text, as the section can be on screen before the saved profile has filled it.
    // The bitrate is then compared without a further wait.
    QVERIFY(app.waitForText(QStringLiteral("admin_video_resolution_dropdown"), QStringLiteral("1080p Full HD (1920x1080)"), kWait));
    QCOMPARE(app.text(QStringLiteral("admin_video_bitrate_readout")), QStringLiteral("4.0 Mbps (4000 kbps)"));
}

void TestAdminSectionsEndToEnd::administratorMarksACourseTrendingForTheStudentsHomePage()
{
    AppJourney &app = *m_app;
    // A published course that is not trending yet.
    const auto admin = m_academy.signIn(QStringLiteral("administrator"));
    const std::optional<Json> all = jsonread::parse(m_academy.get(QStringLiteral("/api/courses"), admin.token).body);
    QVERIFY(all && (*all)["data"].is_array());
    QString id;
    for (const Json &course : (*all)["data"]) {
        // Accepts either spelling of the flag: "isTrending" wins, then "is_trending", and a course
        // with neither counts as not trending.
        if (!course.value("isTrending", course.value("is_trending", false))) {
            id = jsonread::textForm(jsonread::pick(course, "id"));
            break;
        }
    }
    // Fails here if every course is trending already, as the switch would then have nothing to
    // turn on.
    QVERIFY(!id.isEmpty());

    QVERIFY(app.click(QStringLiteral("sidebar_nav_19")));
    QVERIFY(app.waitFor(QStringLiteral("admin_curation_section")));
    const QString toggle = QStringLiteral("admin_trending_switch_") + id;
    QVERIFY(app.scrollToFind(toggle, QStringLiteral("admin_curation_section")));
    QVERIFY(app.click(toggle));
    // Only the end of the notice is compared; what comes before it is left unchecked.
    QTRY_VERIFY_WITH_TIMEOUT(app.text(QStringLiteral("staff_notice_text")).endsWith(QStringLiteral(" marked as Trending")), kWait);

    // The student's home page lists it under trending.
    QVERIFY(app.signOut());
    QVERIFY(app.signIn(QStringLiteral("student")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_0")));
    // The key holds both the trending row and the course id, so the same course shown elsewhere on
    // the page under another key would not satisfy this.
    QVERIFY(app.scrollToFind(QStringLiteral("home_course_inkwell_trending_") + id));
    QVERIFY(app.signOut());
    // Restores the administrator's session, which the next test relies on.
    QVERIFY(app.signIn(QStringLiteral("administrator")));
}

// Sets the course up over HTTP, not through the app: the file is uploaded first, then a course is
// created whose lesson points at it. Returns a pair of empty strings when the upload is not
// answered with 201 or an answer cannot be parsed, so callers must check the id.
std::pair<QString, QString> TestAdminSectionsEndToEnd::publishCourseWithUpload()
{
    const auto admin = m_academy.signIn(QStringLiteral("administrator"));
    // Must be the same in the Content-Type header and the body, where "--" precedes it and the
    // closing one also ends in "--". The 4096 equal bytes of the file cannot contain it.
    const QByteArray boundary = "orvana-e2e-boundary";
    QByteArray body;
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"intro.mp4\"\r\n"
            "Content-Type: video/mp4\r\n\r\n" + QByteArray(4096, '\x42') + "\r\n--" + boundary + "--\r\n";
    const DemoAcademy::Response upload = m_academy.request("POST", QStringLiteral("/api/instructor/upload-media"),
        std::nullopt, admin.token, {{"Content-Type", "multipart/form-data; boundary=" + boundary}}, body);
    const std::optional<Json> uploaded = jsonread::parse(upload.body);
    if (upload.status != 201 || !uploaded)
        return {};
    const QString url = jsonread::textForm(jsonread::pick(*uploaded, "url"));
    // The lesson's video_url is what ties the uploaded file to the course. The title appears again
    // in the deletion notice the test expects, so change both together.
    const Json course{{"title", "Compositing Dailies Workshop"}, {"price", 0}, {"custom_category", "VFX"},
        {"curriculum", Json::array({Json{{"title", "Module 1"},
                           {"lessons", Json::array({Json{{"title", "Intro"}, {"video_url", url.toStdString()},
                                           {"duration_seconds", 30}}})}}})}};
    const DemoAcademy::Response created = m_academy.post(QStringLiteral("/api/instructor/courses"), course, admin.token);
    const std::optional<Json> answer = jsonread::parse(created.body);
    if (!answer)
        return {};
    // The stored file has the last segment of the URL as its name: a URL ending in "/abc.mp4"
    // gives "uploads/abc.mp4" under the data folder.
    return {jsonread::textForm(jsonread::pick(*answer, "course_id")),
        QDir(m_academy.dataDir()).filePath(QStringLiteral("uploads/") + url.section(QLatin1Char('/'), -1))};
}

void TestAdminSectionsEndToEnd::administratorDeletesACourseWithItsMedia()
{
    AppJourney &app = *m_app;
    const auto [id, stored] = publishCourseWithUpload();
    QVERIFY2(!id.isEmpty(), qPrintable(m_academy.output().right(2000)));
    QVERIFY2(QFileInfo::exists(stored), qPrintable(stored));
    const auto student = m_academy.signIn(QStringLiteral("student"));
    // Shows that the student could see the course beforehand; without this its absence at the end
    // would prove nothing.
    QVERIFY(catalogueIds(m_academy, QStringLiteral("/api/courses"), student.token).contains(id));

    // The console's list is read again (the refresh button), then the course is deleted.
    QVERIFY(app.click(QStringLiteral("sidebar_nav_19")));
    QVERIFY(app.waitFor(QStringLiteral("admin_curation_section")));
    // The course was created outside the app, so the console's list may not hold it until it is
    // read again.
    QVERIFY(app.click(QStringLiteral("admin_refresh_live_data_btn")));
    QVERIFY(app.waitForText(QStringLiteral("admin_refresh_live_data_btn"), QStringLiteral("Refresh Live Data"), kWait));
    const QString remove = QStringLiteral("admin_delete_course_btn_") + id;
    QVERIFY(app.scrollToFind(remove, QStringLiteral("admin_curation_section")));
    QVERIFY(app.click(remove));
    // Escape first: nothing is deleted.
    QVERIFY(app.waitFor(QStringLiteral("admin_confirm_delete_course_btn")));
    app.press(Qt::Key_Escape);
    QVERIFY(app.waitUntilGone(QStringLiteral("admin_confirm_delete_course_btn")));
    // The file is still there after the dialog closes, so its absence later is due to the
    // confirmed deletion.
    QVERIFY(QFileInfo::exists(stored));
    QVERIFY(app.click(remove));
    QVERIFY(app.click(QStringLiteral("admin_confirm_delete_course_btn")));
    QVERIFY(app.waitForText(QStringLiteral("staff_notice_text"),
        QStringLiteral("Deleted \"Compositing Dailies Workshop\" and its media files."), kWait));
    QVERIFY(app.waitUntilGone(remove));
    // Checked once, without retrying: the academy must have removed the file by the time the
    // notice is shown and the row is gone.
    QVERIFY(!QFileInfo::exists(stored));
    QVERIFY(!catalogueIds(m_academy, QStringLiteral("/api/courses"), student.token).contains(id));
}

ORVANA_TEST(TestAdminSectionsEndToEnd)
#include "tst_admin_sections_e2e.moc"
