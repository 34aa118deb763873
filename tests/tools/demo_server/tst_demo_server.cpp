// The demo academy as a process, over HTTP: the demo sign-ins, the catalogue, enrolment and the
// exam that issues a certificate, the sandbox card payment, staff operations changing the state,
// lesson media with tokens and byte ranges, refusals, hostile requests and a restart.

#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

using testsupport::DemoAcademy;

namespace {

// Gives a JSON string without its quotes and other values as their JSON text: the number 7 becomes
// 7 and null becomes the word null. A comparison with an empty string therefore holds for an empty
// string and not for null, and whole arrays can be searched for a fragment.
QString text(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromUtf8(jsonread::dump(value));
}

// The published course of the catalogue answer with that id, or null.
Json courseIn(const Json &catalogue, int id)
{
    // A missing data member counts as an empty list and a course without an id as id 0, so both
    // lead to the null result.
    for (const Json &course : catalogue.value("data", Json::array())) {
        if (course.value("id", 0) == id)
            return course;
    }
    return Json();
}

// The correct answers of a seeded course's exam: question id -> option index.
Json examAnswers(int courseId)
{
    // Starts as an object, so a course id not found in the seed gives an empty one, the same
    // answers that fail the exam in the certificate test.
    Json answers = Json::object();
    const Json seed = DemoAcademy::seed();
    for (const Json &course : seed["courses"]) {
        if (course.value("id", 0) != courseId)
            continue;
        // JSON object keys are strings, so the numeric question id is converted: id 12 with
        // correct option 2 adds "12": 2.
        for (const Json &question : course["exam"]["questions"])
            answers[std::to_string(question["id"].get<int>())] = question["correct_option_index"];
    }
    return answers;
}

// Creates the parent folders first, since QFile does not, so hls/index.m3u8 can be written into an
// empty folder. An existing file is emptied by the write-only open, which lets init write the same
// files before every test.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Runs the server process once per test function and per data row: init writes the media and
// starts it, cleanup stops it. Tests change balances, roles and courses freely and count on the
// seeded state at their start, so the numbers they compare (course 6 pending, payout 2 open) hold
// for a state no other test has touched. Requests within a test build on each other, so their
// order matters.
class TestDemoServer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signsInEveryDemoRole_data();
    void signsInEveryDemoRole();
    void refusesWrongPasswordAndUnknownSession();
    void registersStudentsAndSwitchesLearnerRoles();
    void catalogueShowsPublishedCoursesWithTheViewersMarks();
    void walletEnrolmentAndExamIssueAVerifiableCertificate();
    void sandboxCardPaymentEnrolsAfterVerification();
    void staffOperationsChangeWhatOthersSee();
    void superAdministratorGovernsAdministratorsAndTheLockdown();
    void consoleReportsTheDataFoldersDriveAndItsHealth();
    void teamMailKeepsItsProtectedMailboxAndNoPassword();
    void payoutRequestsShowInTheLedgerUntilSettled();
    void csvReportCellsNeverReadAsFormulas_data();
    void csvReportCellsNeverReadAsFormulas();
    void studioShowsTheInstructorsCoursesAndResubmits();
    void studioPayoutsAskAtMostTheFreeBalance();
    void instructorInboxKeepsAnswersAndReplies();
    void creatorReadsCategoriesAndTheMinimumOfQuestions();
    void passwordChangeEndsTheOtherSessions();
    void lessonMediaNeedAWatchingSessionAndServeRanges();
    void refusesInTheAcademysShapes_data();
    void refusesInTheAcademysShapes();
    void hostileRequestsNeverStopTheServer();
    void stateSurvivesARestart();

private:
    DemoAcademy m_academy;
    QTemporaryDir m_media;
};

// Later checks depend on these sizes: 1000 bytes for the lesson, which decides the ranges,
// Content-Length and storage figures, 300 for the promo and 188 for the segment. A failure here
// makes Qt Test skip the test function, so no request goes to a server that did not start.
void TestDemoServer::init()
{
    // A small stand-in for the sample media: the server only serves bytes.
    QVERIFY(writeFile(m_media.filePath("lesson.mp4"), QByteArray(1000, 'v')));
    QVERIFY(writeFile(m_media.filePath("promo.mp4"), QByteArray(300, 'p')));
    QVERIFY(writeFile(m_media.filePath("hls/index.m3u8"),
        "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nsegment_000.ts\n#EXT-X-ENDLIST\n"));
    QVERIFY(writeFile(m_media.filePath("hls/segment_000.ts"), QByteArray(188, 'G')));
    // The first argument is the data folder, left empty here; the restart test passes an existing
    // one to go on from its state. The process output is shown when the start fails.
    QVERIFY2(m_academy.start({}, m_media.path()), qPrintable(m_academy.output()));
}

// Runs after a failed test as well, so the next init starts with no server left over.
void TestDemoServer::cleanup()
{
    m_academy.stop();
}

// demoRole picks the demo account and role is the name the server must report for it. They differ
// for some rows: administrator signs in as admin and super-administrator as superadmin, and the
// three student accounts share one role.
void TestDemoServer::signsInEveryDemoRole_data()
{
    QTest::addColumn<QString>("demoRole");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("suspended");
    QTest::newRow("student") << "student"
                             << "student" << false;
    QTest::newRow("second student") << "second student"
                                    << "student" << false;
    QTest::newRow("suspended student") << "suspended student"
                                       << "student" << true;
    QTest::newRow("instructor") << "instructor"
                                << "instructor" << false;
    QTest::newRow("administrator") << "administrator"
                                   << "admin" << false;
    QTest::newRow("super-administrator") << "super-administrator"
                                         << "superadmin" << false;
    QTest::newRow("auditor") << "auditor"
                             << "auditor" << false;
    QTest::newRow("accountant") << "accountant"
                                << "accountant" << false;
}

// Signs in, then uses the token on a second request and compares the user ids, which proves that
// the token opens a session for the same account. The suspended row must get a token too:
// suspension shows as a flag here and is enforced on payments elsewhere.
void TestDemoServer::signsInEveryDemoRole()
{
    QFETCH(QString, demoRole);
    QFETCH(QString, role);
    QFETCH(bool, suspended);
    // The server prints the demo sign-ins it accepts.
    QVERIFY(m_academy.output().contains(DemoAcademy::email(demoRole)));

    const auto session = m_academy.signIn(demoRole);
    QVERIFY2(!session.token.isEmpty(), qPrintable(m_academy.output()));
    QCOMPARE(text(session.user["role"]), role);
    QCOMPARE(session.user["is_suspended"].get<bool>(), suspended);
    QCOMPARE(text(session.user["token"]), session.token);

    const auto current = m_academy.get("/api/user", session.token);
    QCOMPARE(current.status, 200);
    QVERIFY(current.json()["user"]["id"] == session.user["id"]);
}

// An existing account with the wrong password, a token after its sign-out and a token that was not
// issued must end in 401. The token is used for the sign-out itself first, so the later refusal
// can be put down to the session having ended.
void TestDemoServer::refusesWrongPasswordAndUnknownSession()
{
    const auto wrong = m_academy.post(
        "/api/login", Json{{"email", DemoAcademy::email("student").toStdString()}, {"password", "not-the-password"}});
    QCOMPARE(wrong.status, 401);
    QCOMPARE(text(wrong.json()["message"]), "Invalid email or password.");

    const auto session = m_academy.signIn("student");
    QCOMPARE(m_academy.post("/api/logout", Json::object(), session.token).status, 200);
    QCOMPARE(m_academy.get("/api/user", session.token).status, 401);
    QCOMPARE(m_academy.get("/api/user", "made-up-token").status, 401);
}

// The form is sent with spaces and capitals in the e-mail to see it stored trimmed and in lower
// case. Sending the same form again must be refused with 422 and an error on that field.
void TestDemoServer::registersStudentsAndSwitchesLearnerRoles()
{
    const Json form{{"name", "Noor Test"}, {"email", " Noor@Example.Test "}, {"password", "long-enough"},
        {"role", "student"}, {"referral_code", "layla07"}};
    const auto created = m_academy.post("/api/register", form);
    QCOMPARE(created.status, 201);
    const Json user = created.json()["user"];
    QCOMPARE(text(user["email"]), "noor@example.test");
    QCOMPARE(text(user["role"]), "student");
    QCOMPARE(user["wallet_balance"].get<double>(), 50.0); // the welcome bonus
    const auto again = m_academy.post("/api/register", form);
    QCOMPARE(again.status, 422);
    QVERIFY(again.json()["errors"].contains("email"));
    // A new address leaves the referral code as the one thing wrong with the form, so the error
    // cannot come from the duplicate e-mail.
    Json unknownReferrer = form;
    unknownReferrer["email"] = "other@example.test";
    unknownReferrer["referral_code"] = "NOBODY";
    QVERIFY(m_academy.post("/api/register", unknownReferrer).json()["errors"].contains("referral_code"));

    // Learners switch between student and instructor; nobody switches into staff roles.
    const QString token = text(created.json()["token"]);
    // The token from the registration answer is used without a sign-in and stays valid across the
    // role change: the instructor statistics open with it right after.
    const auto instructor = m_academy.post("/api/user/switch-role", Json{{"role", "instructor"}}, token);
    QCOMPARE(instructor.status, 200);
    QCOMPARE(text(instructor.json()["user"]["role"]), "instructor");
    QCOMPARE(m_academy.get("/api/instructor/stats", token).status, 200);
    QCOMPARE(m_academy.post("/api/user/switch-role", Json{{"role", "admin"}}, token).status, 403);
    // The refusal also holds the other way: an auditor cannot become a student.
    const QString auditor = m_academy.signIn("auditor").token;
    QCOMPARE(m_academy.post("/api/user/switch-role", Json{{"role", "student"}}, auditor).status, 403);
}

// Reads the same catalogue twice, as a guest and as a student, because one answer carries both the
// public course data and the viewer's own marks. courseIn returns null for a course left out,
// which is how the unpublished ones are checked.
void TestDemoServer::catalogueShowsPublishedCoursesWithTheViewersMarks()
{
    const Json guest = m_academy.get("/api/courses").json();
    QVERIFY(courseIn(guest, 1).is_object());
    QVERIFY(courseIn(guest, 6).is_null()); // awaiting review
    QVERIFY(courseIn(guest, 7).is_null()); // declined
    const Json free = courseIn(guest, 3);
    QCOMPARE(free["price"].get<double>(), 0.0);
    const Json discounted = courseIn(guest, 1);
    QVERIFY(discounted["discounted_price"].get<double>() < discounted["price"].get<double>());
    QVERIFY(!text(discounted["titleAr"]).isEmpty() && text(discounted["titleAr"]) != text(discounted["titleEn"]));

    // A guest sees the preview lesson unlocked with its media address, the others locked without.
    const Json lessons = discounted["sections"][0]["lessons"];
    QCOMPARE(lessons[0]["is_preview"].get<bool>(), true);
    QCOMPARE(lessons[0]["is_locked"].get<bool>(), false);
    QCOMPARE(text(lessons[0]["video_url"]), "/api/video/stream/1001");
    QCOMPARE(lessons[1]["is_locked"].get<bool>(), true);
    // The address has to be present as an empty string: text() would turn a null into the word
    // null and fail the comparison.
    QCOMPARE(text(lessons[1]["video_url"]), "");

    // The student's own marks: enrolment, progress, completed lessons.
    const auto student = m_academy.signIn("student");
    const Json mine = courseIn(m_academy.get("/api/courses", student.token).json(), 4);
    QCOMPARE(mine["has_purchased"].get<bool>(), true);
    QCOMPARE(mine["sections"][0]["lessons"][0]["is_completed"].get<bool>(), true);
    QCOMPARE(mine["sections"][0]["lessons"][1]["is_locked"].get<bool>(), false);
    const Json enrolled = m_academy.get("/api/student/enrolled", student.token).json()["data"];
    QCOMPARE(enrolled.size(), size_t(2));
    QCOMPARE(enrolled[0]["id"].get<int>(), 4);
    QCOMPARE(enrolled[0]["progress_percent"].get<int>(), 33);
}

// Walks one purchase from start to end, and the order is the point: the exam is refused with 403
// before the checkout, a repeated checkout is refused with 409, and a failed attempt leaves the
// student free to submit again. The certificate code from the passing answer is then followed
// through verification, the student's list and the search.
void TestDemoServer::walletEnrolmentAndExamIssueAVerifiableCertificate()
{
    const auto student = m_academy.signIn("student");
    const double balance = student.user["wallet_balance"].get<double>();
    QCOMPARE(m_academy.get("/api/courses/1/exam", student.token).status, 403); // not enrolled yet

    const auto checkout =
        m_academy.post("/api/checkout", Json{{"course_id", 1}, {"payment_method", "wallet"}}, student.token);
    QCOMPARE(checkout.status, 200);
    QCOMPARE(checkout.json()["success"].get<bool>(), true);
    // The balance in the answer must be the one read at sign-in less 99, so the charge is checked
    // against the session's own starting figure.
    QCOMPARE(checkout.json()["wallet_balance"].get<double>(), balance - 99.0);
    QCOMPARE(m_academy.post("/api/checkout", Json{{"course_id", 1}}, student.token).status, 409);
    QCOMPARE(courseIn(m_academy.get("/api/courses", student.token).json(), 1)["has_purchased"].get<bool>(), true);

    // The exam carries no answer key; the right answers pass it and issue a certificate.
    const Json exam = m_academy.get("/api/courses/1/exam", student.token).json()["exam"];
    QCOMPARE(exam["questions"].size(), size_t(5));
    QVERIFY(!exam["questions"][0].contains("correct_option_index"));
    // An empty answers object is graded and fails instead of being turned down as a bad request;
    // no certificate may come with it.
    const auto failed =
        m_academy.post("/api/courses/1/exam-submit", Json{{"answers", Json::object()}}, student.token).json();
    QCOMPARE(failed["passed"].get<bool>(), false);
    QVERIFY(!failed.contains("certificate"));
    // Since the exam answer holds no key, the right options come from the seed, keyed by question
    // id. With five of five correct the score is 100, and the university sent here has to appear
    // on the certificate.
    const auto passed = m_academy.post("/api/courses/1/exam-submit",
        Json{{"answers", examAnswers(1)}, {"university", "Demo University"}}, student.token);
    QCOMPARE(passed.status, 200);
    const Json result = passed.json();
    QCOMPARE(result["passed"].get<bool>(), true);
    QCOMPARE(result["score_percentage"].get<double>(), 100.0);
    const QString code = text(result["certificate"]["certificate_code"]);
    QVERIFY(code.startsWith("VQ-CERT-"));
    QCOMPARE(text(result["certificate"]["student_university"]), "Demo University");

    // Anyone can verify it; it is in the student's list and the public registry.
    const Json verified = m_academy.get("/api/certificates/verify/" + code).json();
    QCOMPARE(verified["verified"].get<bool>(), true);
    QCOMPARE(text(verified["status"]), "valid");
    QVERIFY(QString::fromUtf8(m_academy.get("/api/user/certificates", student.token).body).contains(code));
    // The code is searched in lower case and must still be found in its original spelling.
    QVERIFY(text(m_academy.get("/api/certificates?search=" + code.toLower()).json()["certificates"]).contains(code));

    // The seeded revoked certificate and an unknown one.
    QCOMPARE(text(m_academy.get("/api/certificates/verify/VQ-CERT-2025-0002").json()["status"]), "revoked");
    const auto unknown = m_academy.get("/api/certificates/verify/NO-SUCH-CODE");
    QCOMPARE(unknown.status, 404);
    QCOMPARE(text(unknown.json()["status"]), "not_found");
}

// Uses the second student because the wallet does not cover course 2, which leaves the card route.
// The steps are coupon, initiate, verify: initiate creates the order, verify without a payment
// gives 402 and keeps the order open, and the same order with simulate_success set enrols the
// student.
void TestDemoServer::sandboxCardPaymentEnrolsAfterVerification()
{
    const auto student = m_academy.signIn("second student");
    // Too little in the wallet for this course.
    const auto wallet = m_academy.post("/api/checkout", Json{{"course_id", 2}}, student.token);
    QCOMPARE(wallet.status, 402);
    QVERIFY(text(wallet.json()["message"]).contains("Insufficient wallet balance"));

    // The code has spaces and small letters and the course id is a string; the server must accept
    // both and answer with the code as SPRING25.
    const auto coupon =
        m_academy.post("/api/coupons/validate", Json{{"code", " spring25 "}, {"course_id", "2"}}, student.token).json();
    QCOMPARE(text(coupon["code"]), "SPRING25");
    QCOMPARE(coupon["final_price"].get<double>(), 66.75);
    // A coupon past its date, and one that belongs to another course, are refused with their reason
    // (also at checkout).
    const auto expired =
        m_academy.post("/api/coupons/validate", Json{{"code", "SUMMER15"}, {"course_id", 2}}, student.token);
    QCOMPARE(expired.status, 422);
    QCOMPARE(text(expired.json()["message"]), "This coupon has expired.");
    const auto elsewhere =
        m_academy.post("/api/coupons/validate", Json{{"code", "agents30"}, {"course_id", 2}}, student.token);
    QCOMPARE(elsewhere.status, 422);
    QCOMPARE(text(elsewhere.json()["message"]), "This coupon is not valid for this course.");
    // Starting a payment repeats the coupon check on its own, so a coupon of another course is
    // stopped here even when the validation step was left out.
    QCOMPARE(
        m_academy
            .post("/api/payments/meps/initiate", Json{{"course_id", 2}, {"coupon_code", "AGENTS30"}}, student.token)
            .status,
        422);

    const auto initiated = m_academy.post("/api/payments/meps/initiate",
        Json{{"course_id", 2}, {"coupon_code", "SPRING25"}, {"return_url", "http://127.0.0.1/return"}}, student.token);
    QCOMPARE(initiated.status, 201);
    const Json session = initiated.json();
    QCOMPARE(text(session["mode"]), "sandbox");
    const QString order = text(session["order_id"]);
    QVERIFY(!order.isEmpty());
    QVERIFY(text(session["checkout_url"]).startsWith(m_academy.baseUrl()));

    const Json verify{{"course_id", 2}, {"order_id", order.toStdString()}};
    QCOMPARE(m_academy.post("/api/payments/meps/verify", verify, student.token).status, 402);
    // A copy of the first request with one more member, so the difference between 402 and 200
    // comes down to simulate_success.
    Json simulate = verify;
    simulate["simulate_success"] = true;
    const auto paid = m_academy.post("/api/payments/meps/verify", simulate, student.token);
    QCOMPARE(paid.status, 200);
    QCOMPARE(paid.json()["success"].get<bool>(), true);
    const Json enrolled = m_academy.get("/api/student/enrolled", student.token).json()["data"];
    QVERIFY(text(enrolled).contains("\"id\":2"));
    // Another student cannot use this order.
    const auto other = m_academy.signIn("student");
    // Another session sending the exact request that just succeeded gets 404, the answer for an
    // order that does not exist, and not 403.
    QCOMPARE(m_academy.post("/api/payments/meps/verify", simulate, other.token).status, 404);
}

// Changes made with one role are read back through another: an approval through the guest
// catalogue, a resubmission through the auditor's queue, a suspension through the student's next
// sign-in and checkout, a payout through the instructor's balance. Later steps lean on earlier
// ones, so moving them changes the expected counts.
void TestDemoServer::staffOperationsChangeWhatOthersSee()
{
    const auto auditor = m_academy.signIn("auditor");
    const auto queue = m_academy.get("/api/auditor/courses?status=pending_review", auditor.token).json();
    QCOMPARE(queue["courses"].size(), size_t(1));
    QCOMPARE(queue["counts"]["pending_review"].get<int>(), 1);
    // Declining with an empty body is refused and must leave the course pending, because the
    // approval right after acts on the same course.
    QCOMPARE(m_academy.post("/api/auditor/courses/6/decline", Json::object(), auditor.token).status, 422);
    QCOMPARE(
        m_academy.post("/api/auditor/courses/6/approve", Json{{"review_notes", "Clear and complete."}}, auditor.token)
            .status,
        200);
    QVERIFY(courseIn(m_academy.get("/api/courses").json(), 6).is_object());
    QVERIFY(text(m_academy.get("/api/auditor/activity-logs?action=course_approved", auditor.token).json()["logs"])
                .contains("DIY Robotics"));

    // The instructor resubmits the declined course; it is back in the queue.
    const auto instructor = m_academy.signIn("instructor");
    QCOMPARE(m_academy.post("/api/instructor/courses/7/resubmit", Json::object(), instructor.token).status, 200);
    // One again, but another course: approval took course 6 out of the queue and the resubmission
    // put course 7 in.
    QCOMPARE(
        m_academy.get("/api/auditor/courses?status=pending_review", auditor.token).json()["courses"].size(), size_t(1));
    QCOMPARE(
        m_academy
            .post("/api/instructor/courses/1/resubmit", Json::object(), m_academy.signIn("second instructor").token)
            .status,
        403); // not theirs

    // An administrator suspends a student: sign-in still works, payments do not.
    const auto admin = m_academy.signIn("administrator");
    const int studentId = m_academy.signIn("second student").user["id"].get<int>();
    const auto suspend = m_academy.post(
        QStringLiteral("/api/admin/users/%1/toggle-suspend").arg(studentId), Json::object(), admin.token);
    QCOMPARE(suspend.status, 200);
    // Signs in again to read the flag from a new session, then tries course 3, which is free, so
    // the 403 cannot come from a lack of money.
    const auto suspended = m_academy.signIn("second student");
    QCOMPARE(suspended.user["is_suspended"].get<bool>(), true);
    QCOMPARE(m_academy.post("/api/checkout", Json{{"course_id", 3}}, suspended.token).status, 403);
    // Administrators do not manage administrators.
    const int superId = m_academy.signIn("super-administrator").user["id"].get<int>();
    QCOMPARE(
        m_academy.put(QStringLiteral("/api/admin/users/%1/role").arg(superId), Json{{"role", "student"}}, admin.token)
            .status,
        403);

    // The accountant pays a pending payout: the instructor's wallet is debited.
    const auto accountant = m_academy.signIn("accountant");
    // Read before the payout by a sign-in, because the wallet balance comes with the user; 500 is
    // the amount of the seeded payout 2.
    const double before = m_academy.signIn("instructor").user["wallet_balance"].get<double>();
    QCOMPARE(m_academy.put("/api/accountant/payouts/2", Json{{"status", "paid"}}, accountant.token).status, 200);
    QCOMPARE(m_academy.signIn("instructor").user["wallet_balance"].get<double>(), before - 500.0);
    // A payout once paid is closed: changing it to rejected gives 422.
    QCOMPARE(m_academy.put("/api/accountant/payouts/2", Json{{"status", "rejected"}}, accountant.token).status, 422);
    const auto csv = m_academy.get("/api/accountant/export-csv?period=all", accountant.token);
    QCOMPARE(csv.status, 200);
    QVERIFY(csv.body.startsWith("reference,date,course,student"));
}

// A spreadsheet may take a cell that starts with =, +, - or @ as a formula, so an apostrophe is
// put in front. The first row also needs CSV quoting: =HYPERLINK("x") gains the apostrophe, its
// quotes are doubled and the cell is wrapped in quotes. The plain name has to come through
// unchanged.
void TestDemoServer::csvReportCellsNeverReadAsFormulas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell");
    QTest::newRow("=") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("+") << "+1 Noor" << "'+1 Noor";
    QTest::newRow("-") << "-2 Noor" << "'-2 Noor";
    QTest::newRow("@") << "@SUM Noor" << "'@SUM Noor";
    QTest::newRow("plain") << "Noor Plain" << "Noor Plain";
}

// The name travels from the registration through a purchase into the report. Every data row
// registers the same address and expects 201, which works because each row gets a server start of
// its own from init.
void TestDemoServer::csvReportCellsNeverReadAsFormulas()
{
    QFETCH(QString, name);
    QFETCH(QString, cell);
    // A student with that name buys a course; the accountant's report names the student.
    const Json form{{"name", name.toStdString()}, {"email", "formula@example.test"}, {"password", "long-enough"},
        {"role", "student"}};
    const auto created = m_academy.post("/api/register", form);
    QCOMPARE(created.status, 201);
    const QString token = text(created.json()["token"]);
    const int id = created.json()["user"]["id"].get<int>();
    const auto accountant = m_academy.signIn("accountant");
    // Credits the new wallet by 100 so that the wallet checkout of course 5 can go through.
    QCOMPARE(m_academy
                 .post(QStringLiteral("/api/accountant/wallets/%1/adjust").arg(id),
                     Json{{"type", "credit"}, {"amount", 100.0}, {"reason", "Test credit"}}, accountant.token)
                 .status,
        200);
    QCOMPARE(m_academy.post("/api/checkout", Json{{"course_id", 5}, {"payment_method", "wallet"}}, token).status, 200);
    const auto csv = m_academy.get("/api/accountant/export-csv?period=all", accountant.token);
    QCOMPARE(csv.status, 200);
    const QStringList lines = QString::fromUtf8(csv.body).split(u'\n');
    // The commas on both sides make the cell match as a whole column: a name without its
    // apostrophe, or with text around it, is not found.
    const auto row = std::find_if(lines.begin(), lines.end(), [&cell](const QString &line) {
        return line.contains(QStringLiteral(",") + cell + QStringLiteral(","));
    });
    QVERIFY2(row != lines.end(), csv.body.constData());
}

// Covers the two places where an instructor writes, course questions and chat threads, and checks
// after each post that a separate read returns what was written with the instructor's mark on it.
void TestDemoServer::instructorInboxKeepsAnswersAndReplies()
{
    const auto instructor = m_academy.signIn("instructor");
    // The conversations the instructor takes part in; a removed student's has no name.
    const Json conversations = m_academy.get("/api/chat/conversations", instructor.token).json()["data"];
    QCOMPARE(conversations.size(), size_t(3));
    const Json &removed = conversations.back();
    QCOMPARE(removed["id"].get<int>(), 4);
    // The participant must still be an object, with the name left out and not set to null, so a
    // reader has to test for the member.
    QVERIFY(removed["participant"].is_object() && !removed["participant"].contains("name"));
    QCOMPARE(text(conversations[1]["participant"]["name"]), QString("Karim Saleh"));
    QCOMPARE(m_academy.get("/api/chat/messages/1", instructor.token).status, 403); // another instructor's

    // An answer to an open question is the instructor's, kept with the question.
    const auto answered = m_academy.post("/api/questions/4/answers", Json{{"body", "In a vector store."}}, instructor.token);
    QCOMPARE(answered.status, 201);
    QCOMPARE(answered.json()["success"].get<bool>(), true);
    Json question;
    const Json listed = m_academy.get("/api/courses/1/questions").json();
    for (const Json &entry : listed["questions"]) {
        if (entry["id"] == 4)
            question = entry;
    }
    QCOMPARE(question["answers"].size(), size_t(1));
    QCOMPARE(question["answers"][0]["is_instructor_answer"].get<bool>(), true);
    QCOMPARE(text(question["answers"][0]["user"]["name"]), QString("Omar Khalil"));

    // A reply is stored in the thread as the instructor's.
    const auto replied =
        m_academy.post("/api/chat/messages", Json{{"conversation_id", 3}, {"message", "You're welcome."}}, instructor.token);
    QCOMPARE(replied.status, 201);
    QCOMPARE(text(replied.json()["message"]["message"]), QString("You're welcome."));
    const Json thread = m_academy.get("/api/chat/messages/3", instructor.token).json()["data"];
    QCOMPARE(text(thread.back()["message"]), QString("You're welcome."));
    QCOMPARE(thread.back()["is_from_instructor"].get<bool>(), true);

    // A student's message from inside a course reaches the instructor's conversation list.
    const auto student = m_academy.signIn("student");
    // The student names the course and no conversation; the message has to land in thread 1, the
    // one the first instructor was refused above.
    QCOMPARE(
        m_academy.post("/api/courses/4/creator-chat", Json{{"message", "One more question."}}, student.token).status, 200);
    const auto dana = m_academy.signIn("second instructor");
    const Json danas = m_academy.get("/api/chat/conversations", dana.token).json()["data"];
    const Json danaThread = m_academy.get("/api/chat/messages/1", dana.token).json()["data"];
    // The thread ends with one more entry after the student's message, so the check looks at the
    // last but one.
    QCOMPARE(text(danaThread[danaThread.size() - 2]["message"]), QString("One more question."));
    QCOMPARE(danas[0]["messages_count"].get<int>(), 4);
}

// The course creator's reads: the categories with their ids, for anyone; the minimum number of
// exam questions, which an administrator changes and the instructor's course detail repeats at
// its top level; the course detail the editor opens with.
void TestDemoServer::creatorReadsCategoriesAndTheMinimumOfQuestions()
{
    const Json categories = m_academy.get("/api/categories").json();
    QCOMPARE(categories["data"].size(), size_t(8));
    QCOMPARE(categories["data"][0]["id"].get<int>(), 1);
    QCOMPARE(text(categories["data"][0]["name"]), QStringLiteral("Artificial Intelligence & Agents"));
    QCOMPARE(m_academy.get("/api/courses/certification-config").json()["min_exam_questions"].get<int>(), 5);

    const auto admin = m_academy.signIn("administrator");
    // The setting is read before and after, 5 then 12, so the change is seen to come from this
    // request; the instructor's detail must follow it too.
    QCOMPARE(m_academy.put("/api/admin/settings", Json{{"settings", {{"min_exam_questions", 12}}}}, admin.token).status,
        200);
    QCOMPARE(m_academy.get("/api/courses/certification-config").json()["min_exam_questions"].get<int>(), 12);
    const auto instructor = m_academy.signIn("instructor");
    const Json detail = m_academy.get("/api/instructor/courses/7", instructor.token).json();
    QCOMPARE(detail["min_exam_questions"].get<int>(), 12);
    // What the editor fills its form from: lessons with their stored sizes and status, the
    // resources, and an exam whose pass mark, time limit and points lie outside the editor's sets.
    const Json &course = detail["data"];
    const Json &lessons = course["sections"][0]["lessons"];
    QCOMPARE(lessons.size(), size_t(2));
    QVERIFY(lessons[0]["video_size_bytes"].get<qint64>() > 0);
    QVERIFY(lessons[0]["video_size_formatted"].is_string());
    QCOMPARE(text(lessons[1]["processing_status"]), QString("processing"));
    QCOMPARE(text(course["resources"][0]["file_type"]), QString("blender"));
    QCOMPARE(course["exam"]["passing_percentage"].get<int>(), 65);
    QCOMPARE(course["exam"]["questions"][1]["points"].get<int>(), 7);
    QVERIFY(!course["exam"]["questions"][0].contains("question_text_ar"));
}

// The expected mount label is worked out by the test itself with QStorageInfo on the server's data
// folder, so server and test must see the same file systems. Sizes depend on the machine, hence
// the ranges instead of fixed values; the percentage must lie from 0 to 100.
void TestDemoServer::consoleReportsTheDataFoldersDriveAndItsHealth()
{
    const auto admin = m_academy.signIn("administrator");
    const Json overview = m_academy.get("/api/admin/overview", admin.token).json();
    const Json &drive = overview["server_drive"];
    QCOMPARE(text(drive["mount_label"]), QStorageInfo(m_academy.dataDir()).rootPath());
    QVERIFY(drive["total_bytes"].get<qint64>() > 0);
    const double used = drive["used_percent"].get<double>();
    QVERIFY(used >= 0 && used <= 100);
    for (const char *key : {"used_formatted", "free_formatted", "total_formatted"})
        QVERIFY2(drive[key].is_string(), key);
    QVERIFY(drive["media_breakdown"]["hls_videos_formatted"].is_string());
    QVERIFY(overview["stats"]["total_users"].get<int>() >= 9);

    const Json health = m_academy.get("/api/admin/system-health", admin.token).json();
    // The overall status is a warning although the state store is ready, so a single check in good
    // order does not decide it.
    QCOMPARE(text(health["overall_status"]), QString("warning"));
    QCOMPARE(text(health["checks"]["payment_gateway"]["status"]), QString("warning")); // the sandbox
    QCOMPARE(text(health["checks"]["state_store"]["status"]), QString("ready"));
    QCOMPARE(text(health["server_drive"]["mount_label"]), text(drive["mount_label"]));
}

// Starts with the seeded mailbox, which is listed first and refuses its removal, then creates one
// without sending a password so that the server has to make one up.
void TestDemoServer::teamMailKeepsItsProtectedMailboxAndNoPassword()
{
    const auto admin = m_academy.signIn("administrator");
    const Json mail = m_academy.get("/api/admin/mail/mailboxes", admin.token).json()["data"];
    const Json &postmaster = mail["mailboxes"][0];
    QCOMPARE(text(postmaster["local_part"]), QString("postmaster"));
    QVERIFY(postmaster["is_protected"] == Json(true));
    QCOMPARE(text(mail["services"]["postfix"]), QString("active"));
    QVERIFY(mail["relay"]["configured"] == Json(false));
    const auto refused = m_academy.request("DELETE", "/api/admin/mail/mailboxes/postmaster", std::nullopt, admin.token);
    QCOMPARE(refused.status, 403);
    QCOMPARE(text(refused.json()["message"]), QString("Protected mailboxes cannot be removed."));

    // A generated password is shown once, in the answer; neither the state nor the log keeps it.
    const auto created = m_academy.post("/api/admin/mail/mailboxes", Json{{"local_part", "Studio"}}, admin.token);
    QCOMPARE(created.status, 201);
    const QString password = text(created.json()["data"]["password"]);
    // At least eight characters; an empty password would also upset the searches below, because an
    // empty text is found in everything.
    QVERIFY(password.size() >= 8);
    QFile state(m_academy.dataDir() + "/state.json");
    QVERIFY(state.open(QIODevice::ReadOnly));
    QVERIFY(!state.readAll().contains(password.toUtf8()));
    QVERIFY(!m_academy.output().contains(password));
}

// Traces the money in numbers: the wallet holds 1240.50 with 500 pending, so 740.50 is free. A
// request for 700 leaves 40.50, hence 422 for another 100. Rejecting the 700 and paying the 500
// ends at 740.50. A request lowers what may be asked for, and the balance itself moves when a
// payout is paid.
void TestDemoServer::payoutRequestsShowInTheLedgerUntilSettled()
{
    const auto instructor = m_academy.signIn("instructor");
    // The seeded pending request is listed as an outflow; the balance is untouched until it is paid.
    Json wallet = m_academy.get("/api/student/wallet", instructor.token).json();
    QCOMPARE(text(wallet["transactions"][0]["id"]), "PO-2");
    QCOMPARE(text(wallet["transactions"][0]["type"]), "payout_request");
    QCOMPARE(wallet["balance"].get<double>(), 1240.5);
    const auto request = m_academy.post("/api/instructor/payout-request",
        Json{{"amount", 700.0}, {"payout_method", "PayPal"}, {"payment_details", "omar@example.test"}},
        instructor.token);
    QCOMPARE(request.status, 201);
    const int id = request.json()["payout"]["id"].get<int>();
    wallet = m_academy.get("/api/student/wallet", instructor.token).json();
    // The new request has to be the first row, ahead of the seeded one, under an id made of PO-
    // and the payout's number.
    QCOMPARE(text(wallet["transactions"][0]["id"]), QStringLiteral("PO-%1").arg(id));
    QCOMPARE(wallet["transactions"][0]["amount"].get<double>(), 700.0);
    QVERIFY(text(wallet["transactions"][0]["description"]).contains("pending review"));
    // More than the balance left over the open requests is refused.
    QCOMPARE(m_academy
                 .post("/api/instructor/payout-request",
                     Json{{"amount", 100.0}, {"payout_method", "PayPal"}, {"payment_details", "x"}}, instructor.token)
                 .status,
        422);

    // Declined: it leaves the ledger; paid: the debit takes its place.
    const auto accountant = m_academy.signIn("accountant");
    QCOMPARE(
        m_academy
            .put(QStringLiteral("/api/accountant/payouts/%1").arg(id), Json{{"status", "rejected"}}, accountant.token)
            .status,
        200);
    QCOMPARE(m_academy.put("/api/accountant/payouts/2", Json{{"status", "paid"}}, accountant.token).status, 200);
    wallet = m_academy.get("/api/student/wallet", instructor.token).json();
    for (const Json &row : wallet["transactions"])
        QVERIFY2(text(row["type"]) != "payout_request", qPrintable(text(row)));
    QCOMPARE(text(wallet["transactions"][0]["description"]), "Payout paid (Bank Wire (IBAN))");
    QCOMPARE(wallet["balance"].get<double>(), 740.5);
}

// The stats answer lists the instructor's courses in a fixed order that the later indexes rely on:
// place 3 is course 7 and place 4 is course 8.
void TestDemoServer::studioShowsTheInstructorsCoursesAndResubmits()
{
    const QString instructor = m_academy.signIn("instructor").token;
    const Json stats = m_academy.get("/api/instructor/stats", instructor).json()["data"];
    QStringList courses;
    // Joins id and status into one text per course, so a single comparison covers the members,
    // their order and their states.
    for (const Json &course : stats["courses"])
        courses << text(course["id"]) + ":" + text(course["status"]);
    QCOMPARE(courses, QStringList({"1:published", "2:published", "6:pending_review", "7:rejected", "8:draft"}));
    const Json declined = stats["courses"][3];
    QVERIFY(!text(declined["review_notes"]).isEmpty());
    // The stored media of each course: two lessons of 1000 bytes (1024 bytes a KB); the total counts every course.
    QCOMPARE(text(declined["storage_formatted"]), "2.0 KB");
    // A size under 1024 stays in bytes: 1000 gives 1000 B, where two such lessons, 2000 bytes or
    // 1.95 KB, round to 2.0 KB.
    QCOMPARE(text(stats["courses"][4]["storage_formatted"]), "1000 B");
    QVERIFY(text(stats["total_storage_formatted"]).endsWith(" KB"));
    QCOMPARE(stats["students_count"].get<int>(), 2);
    QCOMPARE(stats["gross_sales"].get<double>(), 188.0);

    const Json analytics = m_academy.get("/api/instructor/analytics", instructor).json()["analytics"];
    QCOMPARE(analytics["reviews_count"].get<int>(), 190);
    QCOMPARE(analytics["unanswered_questions_count"].get<int>(), 1);

    // Resubmission sends a declined or draft course to review, and nothing else.
    QCOMPARE(m_academy.post("/api/instructor/courses/7/resubmit", Json::object(), instructor).status, 200);
    QCOMPARE(m_academy.post("/api/instructor/courses/8/resubmit", Json::object(), instructor).status, 200);
    // Course 1 belongs to the instructor but is published, so the state is at fault and gives 422;
    // a course of someone else gives 403 further down.
    QCOMPARE(m_academy.post("/api/instructor/courses/1/resubmit", Json::object(), instructor).status, 422);
    const Json after = m_academy.get("/api/instructor/stats", instructor).json()["data"]["courses"];
    QCOMPARE(text(after[3]["status"]), "pending_review");
    QCOMPARE(text(after[4]["status"]), "pending_review");

    // Another instructor's course is not theirs; an administrator's studio lists every course.
    QCOMPARE(m_academy.post("/api/instructor/courses/3/resubmit", Json::object(), instructor).status, 403);
    const QString admin = m_academy.signIn("administrator").token;
    QCOMPARE(m_academy.get("/api/instructor/stats", admin).json()["data"]["courses"].size(), std::size_t(8));
}

// Net earnings are the wallet less open requests: 1240.50 with 500 pending gives 740.50, and after
// a request for 700 it gives 40.50. The list of requests is compared with its order, and a new one
// is added at the end.
void TestDemoServer::studioPayoutsAskAtMostTheFreeBalance()
{
    const QString instructor = m_academy.signIn("instructor").token;
    // The studio's balance is what may still be asked for: the wallet less the open requests.
    Json stats = m_academy.get("/api/instructor/stats", instructor).json()["data"];
    QCOMPARE(stats["net_earnings"].get<double>(), 740.5);
    QStringList history;
    for (const Json &request : stats["payout_requests"])
        history << text(request["status"]) + ":" + text(request["payout_method"]);
    QCOMPARE(history, QStringList({"paid:PayPal", "pending:Bank Wire (IBAN)", "rejected:Wire"}));
    QVERIFY(!text(stats["payout_requests"][2]["admin_notes"]).isEmpty());

    // 800 is less than the wallet holds and more than is free, so the refusal proves that open
    // requests count. The message carries the free amount with two decimals.
    const auto tooMuch = m_academy.post("/api/instructor/payout-request",
        Json{{"amount", 800.0}, {"payout_method", "PayPal"}, {"payment_details", "omar@paypal.test"}}, instructor);
    QCOMPARE(tooMuch.status, 422);
    QCOMPARE(text(tooMuch.json()["message"]), "The amount exceeds your available balance of $740.50.");
    const auto granted = m_academy.post("/api/instructor/payout-request",
        Json{{"amount", 700.0}, {"payout_method", "USDT (TRC-20)"}, {"payment_details", "TQ7demo"}}, instructor);
    QCOMPARE(granted.status, 201);
    stats = m_academy.get("/api/instructor/stats", instructor).json()["data"];
    QCOMPARE(stats["net_earnings"].get<double>(), 40.5);
    QCOMPARE(text(stats["payout_requests"].back()["status"]), "pending");
    QCOMPARE(stats["payout_requests"].back()["amount"].get<double>(), 700.0);
}

// Opens two sessions of one account and changes the password through the first: that one must go
// on working while the other ends with 401. The request carries the current password and the new
// one twice.
void TestDemoServer::passwordChangeEndsTheOtherSessions()
{
    const auto here = m_academy.signIn("student");
    const auto elsewhere = m_academy.signIn("student");
    const Json change{{"current_password", DemoAcademy::password("student").toStdString()},
        {"new_password", "brand new pass"}, {"new_password_confirmation", "brand new pass"}};
    QCOMPARE(m_academy.put("/api/user/password", change, here.token).status, 200);
    QCOMPARE(m_academy.get("/api/user", here.token).status, 200);
    QCOMPARE(m_academy.get("/api/user", elsewhere.token).status, 401);
    // The old password must be refused as well; without this check a server that merely closed
    // sessions would pass.
    const auto old = m_academy.post("/api/login",
        Json{{"email", DemoAcademy::email("student").toStdString()},
            {"password", DemoAcademy::password("student").toStdString()}});
    QCOMPARE(old.status, 401);
    const auto fresh = m_academy.post(
        "/api/login", Json{{"email", DemoAcademy::email("student").toStdString()}, {"password", "brand new pass"}});
    QCOMPARE(fresh.status, 200);
}

// Separates three reasons for a refusal: no session or an unknown token gives 401, a valid session
// without enrolment gives 403, and a path that leads nowhere gives 404. A preview lesson needs
// none of this and plays for a guest.
void TestDemoServer::lessonMediaNeedAWatchingSessionAndServeRanges()
{
    const auto student = m_academy.signIn("student");
    const QString stream = "/api/video/stream/4003";
    QCOMPARE(m_academy.get(stream).status, 401);
    QCOMPARE(m_academy.get(stream + "?token=made-up").status, 401);
    QCOMPARE(m_academy.get("/api/video/stream/1002?token=" + student.token).status, 403); // not enrolled
    QCOMPARE(m_academy.get("/api/video/stream/1001").status, 200);                        // a preview lesson

    // The token goes in the query here and as the session argument in the range request, so both
    // ways of naming the session are covered.
    const auto whole = m_academy.get(stream + "?token=" + student.token);
    QCOMPARE(whole.status, 200);
    QCOMPARE(whole.body.size(), 1000);
    QCOMPARE(whole.header("Accept-Ranges"), "bytes");
    const auto part = m_academy.request("GET", stream, std::nullopt, student.token, {{"Range", "bytes=10-19"}});
    QCOMPARE(part.status, 206);
    QCOMPARE(part.header("Content-Range"), "bytes 10-19/1000");
    QCOMPARE(part.body.size(), 10);
    const auto beyond =
        m_academy.request("GET", stream + "?token=" + student.token, std::nullopt, {}, {{"Range", "bytes=5000-"}});
    QCOMPARE(beyond.status, 416);
    QCOMPARE(beyond.header("Content-Range"), "bytes */1000");
    const auto head = m_academy.request("HEAD", stream, std::nullopt, student.token);
    QCOMPARE(head.status, 200);
    QCOMPARE(head.header("Content-Length"), "1000");

    // The HLS playlist hands its query on to every segment address.
    const auto playlist = m_academy.get("/api/video/hls/3001/playlist.m3u8?token=abc&workspace_mode=student");
    // A token of no session (the app's visitor placeholder) watches a preview lesson as a visitor,
    // and is refused any other lesson.
    QCOMPARE(playlist.status, 200);
    // The same made-up token that opened lesson 3001 is refused for 3002, which is no preview.
    QCOMPARE(m_academy.get("/api/video/hls/3002/playlist.m3u8?token=abc").status, 401);
    const auto shown =
        m_academy.get("/api/video/hls/3001/playlist.m3u8?token=" + student.token + "&workspace_mode=student");
    QCOMPARE(shown.status, 200);
    // Token and workspace_mode must both follow the segment name, in the order of the request,
    // because a player fetches a segment by the address in the playlist and adds nothing of its
    // own.
    QVERIFY(
        shown.body.contains(QByteArray("segment_000.ts?token=" + student.token.toUtf8() + "&workspace_mode=student")));
    QCOMPARE(m_academy.get("/api/video/hls/3001/segment_000.ts?token=" + student.token).body.size(), 188);
    // The escaped slash keeps the dots within one path segment; even with a valid session the
    // request must end in 404.
    QCOMPARE(m_academy.get("/api/video/hls/3001/..%2Fsecret.ts?token=" + student.token).status, 404);

    QCOMPARE(m_academy.get("/api/courses/1/promo-video").body.size(), 300);
    QCOMPARE(m_academy.get("/api/courses/5/promo-video").status, 404); // no promo
}

// One row per kind of refusal. The statuses follow a line: 400 for a body that cannot be parsed,
// 422 for one that parses and has the wrong content, 413 for one too large, 401 without a session,
// 403 for the wrong role and 404 for something unknown. Where a field is at fault its name is
// expected as well.
void TestDemoServer::refusesInTheAcademysShapes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("role"); // "" for no session
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errorField"); // "" when no field is named

    QTest::newRow("no session") << QByteArray("GET") << "/api/student/wallet"
                                << "" << QByteArray() << 401 << "";
    QTest::newRow("student in the console") << QByteArray("GET") << "/api/admin/overview"
                                            << "student" << QByteArray() << 403 << "";
    QTest::newRow("admin in the super-console") << QByteArray("GET") << "/api/superadmin/overview"
                                                << "administrator" << QByteArray() << 403 << "";
    QTest::newRow("auditor in finance") << QByteArray("GET") << "/api/accountant/summary?period=all"
                                        << "auditor" << QByteArray() << 403 << "";
    QTest::newRow("malformed JSON") << QByteArray("POST") << "/api/login"
                                    << "" << QByteArray("{\"email\":") << 400 << "";
    QTest::newRow("not an object") << QByteArray("POST") << "/api/checkout"
                                   << "student" << QByteArray("[1,2]") << 422 << "";
    QTest::newRow("wrong type") << QByteArray("POST") << "/api/checkout"
                                << "student" << QByteArray("{\"course_id\":{\"a\":1}}") << 422 << "course_id";
    // Thirty digits are valid JSON but fit no 64-bit integer, so the body parses and the field is
    // refused.
    QTest::newRow("huge number") << QByteArray("POST") << "/api/checkout"
                                 << "student" << QByteArray("{\"course_id\":123456789012345678901234567890}") << 422
                                 << "course_id";
    // 1e400 is beyond the range of a double, about 1.8e308, and is treated as a parse error, not
    // as a wrong field.
    QTest::newRow("number out of range") << QByteArray("POST") << "/api/login"
                                         << "" << QByteArray("{\"email\":1e400}") << 400 << "";
    QTest::newRow("unknown course") << QByteArray("GET") << "/api/courses/424242"
                                    << "" << QByteArray() << 404 << "";
    QTest::newRow("id that is no number") << QByteArray("GET") << "/api/courses/abc"
                                          << "" << QByteArray() << 404 << "";
    QTest::newRow("unknown question") << QByteArray("POST") << "/api/questions/999/upvote"
                                      << "student" << QByteArray() << 404 << "";
    QTest::newRow("missing field") << QByteArray("POST") << "/api/courses/4/notes"
                                   << "student" << QByteArray("{\"lesson_id\":4001,\"timestamp_seconds\":3}") << 422
                                   << "note_text";
    // The lesson exists, in course 1, so the check has to tie the lesson to the course in the
    // path.
    QTest::newRow("lesson of another course")
        << QByteArray("POST") << "/api/courses/4/notes"
        << "student" << QByteArray("{\"lesson_id\":1001,\"timestamp_seconds\":3,\"note_text\":\"x\"}") << 422
        << "lesson_id";
    // Five thousand opening brackets with no end: the parser must give up with 400 instead of
    // running out of stack.
    QTest::newRow("deep nesting") << QByteArray("POST") << "/api/cms/corvelle/save"
                                  << "administrator" << QByteArray(5000, '[') << 400 << "";
    // Two MiB of text plus the wrapping member; the size decides before the missing fields do,
    // hence 413 and not 422.
    QTest::newRow("body over the limit") << QByteArray("POST") << "/api/courses/4/notes"
                                         << "student"
                                         << "{\"note_text\":\"" + QByteArray(2 * 1024 * 1024, 'x') + "\"}" << 413 << "";
    QTest::newRow("no route") << QByteArray("GET") << "/api/nothing-here"
                              << "" << QByteArray() << 404 << "";
}

// Sends the body as raw bytes and leaves the JSON argument empty, because several rows are not
// valid JSON. Each refusal must be an object with a message that is not empty, whatever its
// status.
void TestDemoServer::refusesInTheAcademysShapes()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, role);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, errorField);
    const QString token = role.isEmpty() ? QString() : m_academy.signIn(role).token;
    const auto answer =
        m_academy.request(method, path, std::nullopt, token, {{"Content-Type", "application/json"}}, body);
    QCOMPARE(answer.status, status);
    const Json refusal = answer.json();
    QVERIFY2(refusal.contains("message") && !text(refusal["message"]).isEmpty(), answer.body.left(200).constData());
    if (!errorField.isEmpty())
        QVERIFY2(refusal["errors"].contains(errorField.toStdString()), answer.body.left(200).constData());
}

// Posts ten odd bodies to 29 paths, 290 requests to one server process, so a state spoilt by an
// early request meets the later ones as well. The bodies vary in shape, types, number range and
// encoding.
void TestDemoServer::hostileRequestsNeverStopTheServer()
{
    // One of the bodies may turn on the lockdown, which does not shut out the super-administrator,
    // so this session can go on.
    const QString admin = m_academy.signIn("super-administrator").token;
    const QStringList paths{"/api/login", "/api/register", "/api/checkout", "/api/payments/meps/initiate",
        "/api/payments/meps/verify", "/api/coupons/validate", "/api/courses/4/exam-submit", "/api/courses/4/questions",
        "/api/courses/4/notes", "/api/courses/4/creator-chat", "/api/video/stream-token", "/api/student/progress",
        "/api/instructor/courses", "/api/instructor/courses/validate", "/api/instructor/payout-request",
        "/api/instructor/upload-complete", "/api/instructor/upload-chunk", "/api/chat/messages", "/api/admin/users",
        "/api/admin/coupons", "/api/admin/referral-configs", "/api/admin/mail/mailboxes", "/api/superadmin/admins",
        "/api/superadmin/emergency-lockdown", "/api/accountant/coupons", "/api/accountant/wallets/7/adjust",
        "/api/cms/corvelle/save", "/api/auditor/courses/6/approve", "/api/password/reset"};
    const QList<QByteArray> bodies{"null", "\"text\"", "[]", "{}", "{\"course_id\":null,\"amount\":1e308}",
        "{\"course_id\":-1,\"lesson_id\":\"1e9\",\"answers\":[1],\"curriculum\":{\"a\":1},\"price\":\"free\"}",
        "{\"title\":\"t\",\"price\":1,\"curriculum\":[{\"title\":\"m\",\"lessons\":[{\"title\":\"l\",\"id\":1e300}]}],"
        "\"has_certificate\":true,\"exam\":{\"questions\":[{\"options\":[1,2]}]}}",
        "{\"settings\":{\"a\":[[[]]]},\"lockdown\":\"yes\",\"type\":\"credit\",\"amount\":-5,\"reason\":\"\"}",
        "\xff\xfe\x00",
        "{\"email\":\"a@b.c\",\"code\":\"000000\",\"password\":\"12345678\","
        "\"password_confirmation\":\"12345678\"}"};
    for (const QString &path : paths) {
        for (const QByteArray &body : bodies) {
            const auto answer =
                m_academy.request("POST", path, std::nullopt, admin, {{"Content-Type", "application/json"}}, body);
            // A success or a refusal will do, a 5xx will not. The failing body is printed as hex,
            // because it may hold bytes that do not print.
            QVERIFY2(answer.status >= 200 && answer.status < 500,
                qPrintable(path + " " + QString::fromLatin1(body.toHex()) + " -> " + QString::number(answer.status)));
        }
    }
    // A last request and a look at the process catch a server that answered the loop and then went
    // down.
    QCOMPARE(m_academy.get("/up").status, 200);
    QVERIFY(m_academy.isRunning());
}

// Stops the process and starts it on the same data folder, then uses the old token without signing
// in: both the session and the purchase must have come from disk.
void TestDemoServer::stateSurvivesARestart()
{
    const auto student = m_academy.signIn("student");
    QCOMPARE(m_academy.post("/api/checkout", Json{{"course_id", 3}}, student.token).status, 200);
    const QString dataDir = m_academy.dataDir();
    m_academy.stop();
    QVERIFY(m_academy.start(dataDir, m_media.path()));
    // The session and the enrolment are both still there.
    const Json enrolled = m_academy.get("/api/student/enrolled", student.token).json()["data"];
    QVERIFY(text(enrolled).contains("\"id\":3"));
    // The state file holds no token and no password.
    QFile state(dataDir + "/state.json");
    QVERIFY(state.open(QIODevice::ReadOnly));
    const QByteArray saved = state.readAll();
    // The session outlived the restart, yet its token must not stand in the state file as text.
    QVERIFY(!saved.contains(student.token.toUtf8()));
    QVERIFY(!saved.contains(DemoAcademy::password("student").toUtf8()));
}

// The super-administrator appoints an administrator, suspends (sign-in refused), reinstates and
// demotes (a student now); the lockdown refuses every request and sign-in of the staff (not the
// super-administrator, not a sign-out) until it is lifted.
void TestDemoServer::superAdministratorGovernsAdministratorsAndTheLockdown()
{
    const auto chief = m_academy.signIn("super-administrator");
    const Json appointee{{"name", "Rana Adel"}, {"email", "rana@orvana.test"}, {"password", "rana-pass-1"}};
    const auto created = m_academy.post("/api/superadmin/admins", appointee, chief.token);
    QCOMPARE(created.status, 201);
    const qint64 id = created.json()["admin"]["id"].get<qint64>();
    // Posts the login directly because the refusals are checked by status and message. It is
    // called at four points, and the same credentials give a different outcome as the account
    // changes.
    const auto signInAppointee = [this] {
        return m_academy.post("/api/login", Json{{"email", "rana@orvana.test"}, {"password", "rana-pass-1"}});
    };
    QVERIFY(signInAppointee().json()["user"]["role"] == Json("admin"));
    const Json overview = m_academy.get("/api/superadmin/overview", chief.token).json();
    // Two: the seeded administrator and the appointee; the super-administrator is not counted.
    QVERIFY(overview["metrics"]["total_admins"] == Json(2));
    QVERIFY(overview["emergency_lockdown"] == Json(false));

    // One path both suspends and reinstates, flipping the state at each call, so the number of
    // calls before a sign-in decides its outcome.
    const QString toggle = QStringLiteral("/api/superadmin/admins/%1/toggle-suspend").arg(id);
    QCOMPARE(m_academy.post(toggle, Json::object(), chief.token).status, 200);
    // A suspended administrator is refused at sign-in, whereas a suspended student still gets a
    // session.
    const auto refused = signInAppointee();
    QCOMPARE(refused.status, 403);
    QVERIFY(refused.json()["message"] == Json("This account is suspended."));
    QCOMPARE(m_academy.post(toggle, Json::object(), chief.token).status, 200);
    QCOMPARE(signInAppointee().status, 200);
    // DELETE takes away the role and not the account: the next sign-in works and reports a
    // student.
    QCOMPARE(m_academy.request("DELETE", QStringLiteral("/api/superadmin/admins/%1").arg(id), std::nullopt, chief.token)
                 .status,
        200);
    QVERIFY(signInAppointee().json()["user"]["role"] == Json("student"));
    // Only the super-administrator governs administrators.
    const auto admin = m_academy.signIn("administrator");
    QCOMPARE(m_academy.get("/api/superadmin/overview", admin.token).status, 403);

    // The lockdown.
    const auto auditor = m_academy.signIn("auditor");
    const auto accountant = m_academy.signIn("accountant");
    const auto student = m_academy.signIn("student");
    QCOMPARE(m_academy.post("/api/superadmin/emergency-lockdown", Json{{"lockdown", true}}, chief.token).status, 200);
    for (const auto &[path, token] : {std::pair{QStringLiteral("/api/admin/overview"), admin.token},
             std::pair{QStringLiteral("/api/user"), admin.token},
             std::pair{QStringLiteral("/api/auditor/courses?status=all"), auditor.token},
             std::pair{QStringLiteral("/api/accountant/summary?period=all"), accountant.token}}) {
        const auto answer = m_academy.get(path, token);
        QCOMPARE(answer.status, 403);
        QVERIFY(answer.json()["message"] == Json("Emergency lockdown is active."));
    }
    // New sign-ins with correct passwords must fail with the same message as the open sessions.
    for (const char *role : {"administrator", "auditor", "accountant"}) {
        const auto signIn = m_academy.post("/api/login",
            Json{{"email", DemoAcademy::email(role).toStdString()}, {"password", DemoAcademy::password(role).toStdString()}});
        QCOMPARE(signIn.status, 403);
        QVERIFY(signIn.json()["message"] == Json("Emergency lockdown is active."));
    }
    QCOMPARE(m_academy.get("/api/user", student.token).status, 200);
    QVERIFY(m_academy.get("/api/superadmin/overview", chief.token).json()["emergency_lockdown"] == Json(true));
    QCOMPARE(m_academy.post("/api/logout", Json::object(), accountant.token).status, 200);

    QCOMPARE(m_academy.post("/api/superadmin/emergency-lockdown", Json{{"lockdown", false}}, chief.token).status, 200);
    // The token from before the lockdown works again, so the sessions were held back and not
    // deleted.
    QCOMPARE(m_academy.get("/api/admin/overview", admin.token).status, 200);
    QVERIFY(!m_academy.signIn("auditor").token.isEmpty());
}

ORVANA_GUILESS_TEST(TestDemoServer)
#include "tst_demo_server.moc"
