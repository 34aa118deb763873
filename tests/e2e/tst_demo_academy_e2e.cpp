// End to end: the app library against the real demo academy process. A student and an
// administrator sign in through the whole app (as the program starts it, with clicks and keys),
// and the server client reads the real answers with the session they opened; then the session
// holder and the server client walk the learner's and instructor's roads, which change the
// academy's state.

#include "core/constants/api_constants.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "data/models/json_read.h"
#include "data/models/project_asset_model.h"
#include "data/services/api_service_admin.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/api_service_instructor.h"
#include "data/services/api_service_lecture.h"
#include "data/services/api_service_purchase.h"
#include "data/services/api_service_session.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "support/api_test_fixture.h"
#include "support/app_journey.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/test_main.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::await;
using testsupport::DemoAcademy;

namespace {

// Returns a pointer into the caller's vector, or nullptr when no course has the id. It holds only
// while that vector lives and stays unchanged, so each test keeps the courses in a local before
// searching them.
const CourseModel *find(const std::vector<CourseModel> &courses, const QString &id)
{
    for (const CourseModel &course : courses) {
        if (course.id() == id)
            return &course;
    }
    return nullptr;
}

// The seed's correct answers of a course's exam.
ApiService::ExamAnswers correctAnswers(int courseId)
{
    ApiService::ExamAnswers answers;
    // Kept in a local because the loops below walk references into it.
    const Json seed = DemoAcademy::seed();
    for (const Json &course : seed["courses"]) {
        if (course.value("id", 0) != courseId)
            continue;
        // The answers are keyed by the question's id as text, so id 12 becomes "12". A course that
        // is not in the seed leaves the map empty.
        for (const Json &question : course["exam"]["questions"])
            answers[QString::number(question["id"].get<int>())] = question["correct_option_index"].get<int>();
    }
    return answers;
}

// Makes the same bytes for the same size, so the test can compute the expected content again
// instead of keeping it. Byte 0 is 0, byte 1 is 31 and byte 256 is 0 again; the i / 4096 term adds
// one per block, so byte 4096 is 1 and neighbouring 4096-byte blocks differ.
QByteArray pattern(qint64 size)
{
    // Left unfilled because the loop writes every byte before anything reads them.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 4096) & 0xff);
    return bytes;
}

} // namespace

// One academy process serves all the tests, while the client side is built anew around each of
// them. What a test changes in the academy therefore stays for the tests after it, and since Qt
// Test runs the slots in the order they are declared, that order is part of the expectations: the
// catalogue test reads the student's course 4 at 0.33 before the side panel test completes a
// lesson of it.
class TestDemoAcademyEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void studentAndAdministratorSignInThroughTheApp();
    void clientReadsTheStudentsAndAdministratorsAnswers();
    void studentEnrolsPassesTheExamAndVerifiesTheCertificate();
    void studentUsesTheLectureSidePanels();
    void instructorUploadsDirectlyAndInChunks();

private:
    DemoAcademy m_academy;
    std::shared_ptr<MemoryPreferenceStore> m_preferences;
    // Opens and ends the session that the ApiService objects use: after its login
    // ApiService::sessionToken() has a value, after its logout it has none. Tests log in through
    // it before they make any authorised call.
    std::unique_ptr<AuthViewModel> m_holder;
};

void TestDemoAcademyEndToEnd::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so the message carries the process's
    // own output to show why it did not start.
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestDemoAcademyEndToEnd::init()
{
    m_preferences = std::make_shared<MemoryPreferenceStore>();
    // The reset goes first, so that the new store and address are not set on top of what the
    // previous test left.
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(m_preferences);
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
    // The holder gets new in-memory stores for every test, apart from m_preferences, so a session
    // kept by one test's holder is not there for the next one to find.
    m_holder = std::make_unique<AuthViewModel>(
        std::make_shared<MemorySecretStore>(), std::make_shared<MemoryPreferenceStore>());
}

void TestDemoAcademyEndToEnd::cleanup()
{
    // Waits before the holder is destroyed and the client state reset, so that no request is still
    // under way when they go.
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_holder.reset();
    testsupport::resetClientState();
}

void TestDemoAcademyEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

void TestDemoAcademyEndToEnd::studentAndAdministratorSignInThroughTheApp()
{
    // Looks up a seed user's id by demo_role; users without one read as an empty string and are
    // passed over. The fallback is written qint64(0) because both returns of the lambda must have
    // the same type.
    const auto userId = [](const char *role) {
        const Json seed = DemoAcademy::seed(); // kept: the loop reads into it
        for (const Json &user : seed["users"]) {
            if (user.value("demo_role", std::string()) == role)
                return user["id"].get<qint64>();
        }
        return qint64(0);
    };
    AppJourney app(m_academy.baseUrl());
    QVERIFY(app.start());

    // The student signs in from the sidebar; the session is the academy's student.
    qsizetype mark = m_academy.requestLog().size();
    QVERIFY(app.signIn(QStringLiteral("student")));
    QVERIFY(app.waitFor(QStringLiteral("academy_home_view")));
    QVERIFY2(app.describe(QStringLiteral("sidebar_persona_card")).contains("Layla Nasser"),
        qPrintable(app.describe(QStringLiteral("sidebar_persona_card"))));
    QString token;
    // Only requests logged after the mark are read, so earlier traffic cannot count. Every one
    // with a valid session must belong to the student, and the token of the last is kept for the
    // sign-out check.
    for (const DemoAcademy::LoggedRequest &request : app.requestsSince(m_academy, mark)) {
        if (request.session == QStringLiteral("valid")) {
            QCOMPARE(request.userId, userId("student"));
            token = request.token;
        }
    }
    QVERIFY2(!token.isEmpty(), "the app never read with the student's session");

    // Signing out ends the session on the server too: the app's last use of the token is the
    // sign-out, and nothing after it carries it.
    mark = m_academy.requestLog().size();
    QVERIFY(app.signOut());
    // Gives the position, counted from the mark, of the first successful sign-out that carries the
    // student's token, or -1 while there is none. It fetches the log on each call because the
    // polling below has to see new entries.
    const auto signOutAt = [&] {
        const QList<DemoAcademy::LoggedRequest> log = app.requestsSince(m_academy, mark);
        for (qsizetype i = 0; i < log.size(); ++i) {
            if (log[i].token == token && log[i].method == "POST" && log[i].path == QStringLiteral("/api/logout") &&
                log[i].status == 200)
                return i;
        }
        return qsizetype(-1);
    };
    QTRY_VERIFY_WITH_TIMEOUT(signOutAt() >= 0, 30000);
    // Both reads start at the same mark, so the index fits this list: with the sign-out at 3, the
    // check begins at entry 4.
    for (const DemoAcademy::LoggedRequest &request : app.requestsSince(m_academy, mark).mid(signOutAt() + 1))
        QVERIFY2(request.token != token, qPrintable(request.path + " after the sign-out"));

    // The administrator signs in and lands on the console, without the super-administrator's.
    mark = m_academy.requestLog().size();
    QVERIFY(app.signIn(QStringLiteral("administrator")));
    QVERIFY(app.waitFor(QStringLiteral("admin_command_center_view")));
    QVERIFY(!app.find(QStringLiteral("sidebar_nav_24")));
    // One request with the administrator's valid session is enough here, unlike the student's
    // loop, which checks each valid one.
    bool administrator = false;
    for (const DemoAcademy::LoggedRequest &request : app.requestsSince(m_academy, mark))
        administrator = administrator || (request.session == QStringLiteral("valid") && request.userId == userId("administrator"));
    QVERIFY(administrator);
}

void TestDemoAcademyEndToEnd::clientReadsTheStudentsAndAdministratorsAnswers()
{
    // The student's session: the catalogue with the student's enrolments laid over it.
    QVERIFY(await(m_holder->login(DemoAcademy::email("student"), DemoAcademy::password("student"))));
    // Copied before the sign-out, which empties sessionToken(); the check for 401 further down
    // still needs the old token.
    const QString token = ApiService::sessionToken().value_or(QString());
    QVERIFY(!token.isEmpty());
    // Asked of the academy directly rather than through the client, which gives the client's
    // answers something independent to be compared with.
    const Json me = m_academy.get("/api/user", token).json();
    // The record may sit under "user" or be the whole answer. This is a reference into me, not a
    // copy.
    const Json &user = me.contains("user") ? me["user"] : me;
    QCOMPARE(QString::fromStdString(user.value("email", std::string())), DemoAcademy::email("student"));
    QCOMPARE(QString::fromStdString(user.value("role", std::string())), QStringLiteral("student"));
    QCOMPARE(QString::fromStdString(user.value("name", std::string())), QStringLiteral("Layla Nasser"));

    ApiService api{m_holder->currentUser()};
    const std::vector<CourseModel> courses = await(api.getEnrolledCourses());
    // Despite its name the call returns courses the student is not enrolled in as well, such as
    // course 1 below, so being in the list proves nothing and isEnrolled() has to be asked.
    QCOMPARE(courses.size(), size_t(5));
    const CourseModel *houdini = find(courses, "4");
    QVERIFY(houdini);
    QVERIFY(houdini->isEnrolled());
    QCOMPARE(houdini->progress(), 0.33);
    QCOMPARE(houdini->titleAr(), QString::fromUtf8("المحاكاة الديناميكية في هوديني"));
    QCOMPARE(houdini->lessons().size(), size_t(3));
    // The second lesson is open here and locked in course 1, which shows that the lock follows the
    // enrolment.
    QVERIFY(!houdini->lessons()[1].isLocked());
    const CourseModel *agents = find(courses, "1");
    QVERIFY(agents && !agents->isEnrolled());
    QVERIFY(agents->hasPromoVideo());
    QVERIFY(agents->lessons()[1].isLocked());
    QCOMPARE(agents->lessons()[0].moduleAr(), QString::fromUtf8("الأساسيات"));

    // One course in full, and the wallet.
    const CourseModel details = await(api.getCourseDetails("4"));
    QCOMPARE(details.categoryEn(), "Visual Effects & Dynamic Simulation");
    const Json wallet = await(api.getWallet());
    // Compared with the balance in the user record, so no amount is fixed here.
    QCOMPARE(wallet["balance"].get<double>(), user.value("wallet_balance", 0.0));

    // Signing out ends the session on the server too.
    await(m_holder->logout());
    QVERIFY(!ApiService::sessionToken());
    QTRY_COMPARE_WITH_TIMEOUT(m_academy.get("/api/user", token).status, 401, 30000);

    // The administrator's session reads the console's answers.
    QVERIFY(await(m_holder->login(DemoAcademy::email("administrator"), DemoAcademy::password("administrator"))));
    // A new client, because the first was built with the student's user.
    ApiService admin{m_holder->currentUser()};
    const Json adminRecord = m_academy.get("/api/user", ApiService::sessionToken().value_or(QString())).json();
    QCOMPARE(QString::fromStdString((adminRecord.contains("user") ? adminRecord["user"] : adminRecord).value("role", std::string())),
        QStringLiteral("admin"));
    const Json overview = await(admin.getAdminOverview());
    QVERIFY(overview["stats"]["total_users"].get<int>() >= 9);
    const Json users = await(admin.getAdminUsers({.role = "auditor", .search = ""}));
    QCOMPARE(users["users"].size(), size_t(1));
    QCOMPARE(await(admin.getVideoSettings()).videoWidth, 1280);
    const std::vector<CourseModel> all = await(admin.getAdminAllCourses());
    QVERIFY(find(all, "6")); // the course awaiting review is in the console's list
    QVERIFY(!await(admin.getAdminCoupons()).empty());

    // The administrator cannot open the super-administrator's console.
    bool refused = false;
    // A refusal arrives as an exception from await. The flag makes the test fail as well when the
    // call succeeds and nothing is thrown.
    try {
        await(admin.getSuperAdminOverview());
    } catch (const std::exception &) {
        refused = true;
    }
    QVERIFY(refused);
}

void TestDemoAcademyEndToEnd::studentEnrolsPassesTheExamAndVerifiesTheCertificate()
{
    // Uses another account, so the enrolment and certificate made here do not alter the first
    // student's records.
    QVERIFY(await(m_holder->login(DemoAcademy::email("second student"), DemoAcademy::password("second student"))));
    ApiService api{m_holder->currentUser()};

    // Too little in the wallet for this course: the sandbox card payment instead.
    bool refused = false;
    try {
        await(api.checkoutWithWallet({.courseId = "2"}));
    } catch (const std::exception &error) {
        // The text is checked so that some other failure, such as a lost connection, does not pass
        // for the refusal.
        refused = QString::fromUtf8(error.what()).contains("Insufficient wallet balance");
    }
    QVERIFY(refused);
    // The coupon goes in lower case with a space at each end, and the checkout must still accept
    // it.
    const Json session =
        await(api.initiateMepsCheckout({.courseId = "2", .couponCode = QStringLiteral(" welcome10 ")}));
    const QString mode = QString::fromStdString(session["mode"].get<std::string>());
    QVERIFY(mode == "sandbox" || mode == "simulation");
    QCOMPARE(session["amount"].get<double>(), 80.1);
    const QString order = QString::fromStdString(session["order_id"].get<std::string>());
    // The order id from the checkout ties this confirmation to that payment; the enrolment is
    // expected only after it.
    await(api.verifyMepsPayment({.courseId = "2", .orderId = order, .simulateSuccess = true}));
    const std::vector<CourseModel> courses = await(api.getEnrolledCourses());
    QVERIFY(find(courses, "2")->isEnrolled());

    // The exam record reads the real answer, and passing issues a certificate.
    const ExamModel exam = await(api.getCourseExam("2"));
    QCOMPARE(exam.questions().size(), size_t(2));
    QCOMPARE(exam.passingPercentage(), 60);
    QCOMPARE(exam.localizedTitle(true), QString::fromUtf8("امتحان أساسيات التداول"));
    // The answers come from the seed, so both questions are right and the 60 percent pass mark is
    // met.
    const Json result =
        await(api.submitCourseExam({.courseId = "2", .answers = correctAnswers(2), .university = "Demo University"}));
    QCOMPARE(result["passed"].get<bool>(), true);
    const auto certificate = VerifiedCertificateModel::fromJson(result["certificate"]);
    QCOMPARE(certificate.studentName(), "Karim Saleh");
    QCOMPARE(certificate.universityOrOrg(), "Demo University");

    const CertificateVerificationResult verified = await(api.verifyCertificateByCode(certificate.certificateId()));
    QVERIFY(verified.verified());
    QCOMPARE(verified.status(), "valid");
    const auto mine = await(api.getMyCertificates());
    QCOMPARE(mine.size(), size_t(2)); // the seeded revoked one and the new one
    const CertificateVerificationResult revoked = await(api.verifyCertificateByCode("VQ-CERT-2025-0002"));
    QVERIFY(!revoked.verified());
    // A revoked certificate is still found, but it reports its own status and does not count as
    // verified.
    QCOMPARE(revoked.status(), "revoked");
}

void TestDemoAcademyEndToEnd::studentUsesTheLectureSidePanels()
{
    QVERIFY(await(m_holder->login(DemoAcademy::email("student"), DemoAcademy::password("student"))));
    ApiService api{m_holder->currentUser()};

    const auto questions = await(api.getLectureDiscussions("4"));
    QCOMPARE(questions.size(), size_t(2));
    const QaDiscussionModel asked = await(api.postLectureQuestion({.courseId = "4",
        .title = "Cache size",
        .body = "Why is my cache so big?",
        .lessonId = QStringLiteral("4003")}));
    QCOMPARE(asked.authorName(), "Layla Nasser");
    QCOMPARE(await(api.upvoteLectureQuestion(asked.id())), 1);
    // The two questions read at the start plus the one just posted.
    QCOMPARE(await(api.getLectureDiscussions("4")).size(), size_t(3));

    const LectureNoteModel note = await(api.saveCourseNote(
        {.courseId = "4", .lessonId = "4003", .timestampSeconds = 7.6, .noteText = "Fracture here."}));
    // The fraction is cut off, not rounded: 7.6 becomes 7, not 8.
    QCOMPARE(note.seconds(), 7);
    QCOMPARE(await(api.getCourseNotes("4")).size(), size_t(3));

    // The chat answers with the instructor's reply, in the student's language.
    const auto sent = await(api.sendCreatorChatMessage(
        {.courseId = "4", .message = QString::fromUtf8("متى الدرس القادم؟"), .timestampSeconds = 42.0}));
    // Sending returns both messages, the student's own first and the instructor's reply second.
    QCOMPARE(sent.size(), size_t(2));
    QVERIFY(!sent[0].isFromInstructor());
    QVERIFY(sent[1].isFromInstructor());
    QVERIFY(sent[1].message().contains(QString::fromUtf8("شكراً")));
    QCOMPARE(await(api.getCreatorChat("4")).messages.size(), size_t(4));

    const Json streamToken = await(api.getStreamToken({.courseId = "4", .lessonId = "4003"}));
    QVERIFY(QString::fromStdString(streamToken["watermark_text"].get<std::string>()).contains("IP:127.0.0.1"));
    await(api.updateLessonProgress({.courseId = "4", .lessonId = "4003", .progressSeconds = 12, .isCompleted = true}));
    const std::vector<CourseModel> courses = await(api.getEnrolledCourses());
    // Completing one more of the three lessons takes the progress from 0.33 to 0.66.
    QCOMPARE(find(courses, "4")->progress(), 0.66);

    // Resources: downloadable once enrolled, and the download is the real file.
    const auto resources = await(api.getProjectAssets("4"));
    QCOMPARE(resources.size(), size_t(1));
    QVERIFY(resources[0].canDownload());
    // The folder is deleted with this object. The file below is declared later, so it is
    // destroyed, and closed, first.
    QTemporaryDir downloads;
    const QString file = await(api.downloadProjectAsset({.courseId = "4",
        .resourceId = resources[0].id(),
        .targetFolder = downloads.path(),
        .fileName = resources[0].fileName()}));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("Shot 010"));
}

void TestDemoAcademyEndToEnd::instructorUploadsDirectlyAndInChunks()
{
    QVERIFY(await(m_holder->login(DemoAcademy::email("instructor"), DemoAcademy::password("instructor"))));
    ApiService api;
    QTemporaryDir dir;
    // Writes a pattern file of the given size and uploads it, counting the progress reports. The
    // counter is held by pointer, so it must outlive the upload; await returns only afterwards,
    // and the callers' counters are locals of the test.
    const auto upload = [&](const QString &name, qint64 size, int *progressCalls) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(pattern(size));
        // Closed before the upload so that buffered bytes are on disk when the client reads the
        // file.
        file.close();
        ApiService::UploadProgress progress = [progressCalls](qint64, qint64) { ++*progressCalls; };
        return await(api.uploadMediaFile(path, progress), std::chrono::minutes(3));
    };
    // Each answer names the stored file, which holds exactly the bytes sent.
    const auto stored = [this](const Json &answer) -> QString {
        // Only the last part of the URL is used: one ending in "/abc.png" leads to uploads/abc.png
        // in the academy's data folder.
        const QString url = QString::fromStdString(answer["url"].get<std::string>());
        return m_academy.dataDir() + "/uploads/" + url.section('/', -1);
    };
    int directCalls = 0;
    const Json direct = upload("thumb.png", 200 * 1024, &directCalls);
    QCOMPARE(directCalls, 1);
    QCOMPARE(QFileInfo(stored(direct)).size(), 200 * 1024);
    int chunkCalls = 0;
    // One byte over the limit is enough to leave the direct route: two progress reports are
    // expected instead of one.
    const qint64 large = ApiService::directUploadLimit + 1;
    const Json chunked = upload("lesson 1.mp4", large, &chunkCalls);
    QCOMPARE(chunkCalls, 2);
    QFile joined(stored(chunked));
    QVERIFY(joined.open(QIODevice::ReadOnly));
    // Compares content as well as length, so a chunk lost, repeated or joined wrongly at the
    // boundary shows up.
    QVERIFY(joined.readAll() == pattern(large));

    // The uploaded video becomes a lesson of a new course, which waits for review.
    ApiService::CourseDraft draft;
    draft.title = "Uploading from the studio";
    draft.price = 25;
    draft.categoryName = "DIY Hardware & Robotics";
    draft.level = "beginner";
    draft.description = "A course made by the end-to-end test.";
    draft.programType = "course";
    // One module with one lesson, whose video_url is the address returned for the chunked upload;
    // this links the stored file to the course.
    draft.curriculum = Json::array({Json{{"title", "Module"}, {"order", 1},
        {"lessons",
            Json::array({Json{{"title", "Uploaded lesson"}, {"duration_seconds", 12}, {"video_url", chunked["url"]},
                {"is_preview", true}, {"order", 1}}})}}});
    await(api.validateCourseBeforeUpload(draft));
    const Json created = await(api.createCourse(draft));
    QCOMPARE(QString::fromStdString(created["status"].get<std::string>()), "pending_review");
    // Read with an auditor's own session opened directly at the academy, so the new course is seen
    // from a staff account and not only in the instructor's answer.
    const auto staffView =
        m_academy.get("/api/auditor/courses?status=pending_review", m_academy.signIn("auditor").token);
    QVERIFY(QString::fromUtf8(staffView.body).contains("Uploading from the studio"));
}

ORVANA_TEST(TestDemoAcademyEndToEnd)
#include "tst_demo_academy_e2e.moc"
