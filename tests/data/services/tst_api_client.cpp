// How a client is made and how long its work lives: which token each request carries for the
// user the client was made for, operations that go on after the page dropped its client, ids
// refused before anything is sent, and the text a page shows for a failure.

#include "data/models/json_read.h"
#include "data/models/project_asset_model.h"
#include "data/services/api_service_admin.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/api_service_finance.h"
#include "data/services/api_service_instructor.h"
#include "data/services/api_service_lecture.h"
#include "data/services/api_service_purchase.h"
#include "data/services/api_service_session.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace testsupport;

namespace {

// Runs an operation and drops its result.
using Call = std::function<QCoro::Task<void>(ApiService &)>;

// Wraps an expression on a client named api into a Call. The task goes into a local first, so
// temporaries in the expression, such as a parameter struct or a file path, are destroyed at the
// end of that statement, while the operation may still be waiting for its answer. An operation
// that kept only a reference to them would read freed memory here. The lambda captures nothing, so
// the expression cannot use a test's local variables.
#define OP(expr)                                                                                                       \
    [](ApiService &api) -> QCoro::Task<void> {                                                                         \
        auto task = (expr);                                                                                            \
        co_await std::move(task);                                                                                      \
    }

// A folder for the files of the upload and download rows.
QTemporaryDir &scratch()
{
    // The folder is made at the first call and removed with its files when the program ends,
    // because the object is static. It is handed out by reference since a QTemporaryDir cannot be
    // copied.
    static QTemporaryDir dir;
    return dir;
}

// A file one byte too large for a direct upload (sparse: nothing is written).
QString chunkedUploadFile()
{
    const QString path = scratch().filePath(QStringLiteral("two-chunks.bin"));
    // The file is made once and then reused, as two rows ask for it. With a limit of N bytes it is
    // N + 1 bytes long, which is why the chunked row below expects two chunk requests and a
    // completing one. If the file cannot be opened, the path is returned all the same and the
    // upload meets a missing file.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.resize(ApiService::directUploadLimit + 1);
    }
    return path;
}

// Builds a catalogue answer from bare ids. Both flags are set on each course, so the trending and
// the recommended lists keep all of them, and a single toggle shows as a change from on to off.
Json catalogue(std::initializer_list<const char *> ids)
{
    Json data = Json::array();
    for (const char *id : ids)
        data.push_back(Json{{"id", id}, {"title", id}, {"isTrending", true}, {"isRecommended", true}});
    return Json{{"data", data}};
}

// Joins the ids in list order and marks an enrolled course with a plus sign: courses 1 and 2 with
// an enrolment in 2 give "1,2+". One string thus checks the order, the number of courses and the
// merge with the enrolments.
QString summary(const std::vector<CourseModel> &courses)
{
    QStringList parts;
    for (const CourseModel &course : courses)
        parts << course.id() + (course.isEnrolled() ? QStringLiteral("+") : QString());
    return parts.join(QLatin1Char(','));
}

// Runs a course-list operation and sums its result up.
template <QCoro::Task<std::vector<CourseModel>> (ApiService::*Load)()>
QCoro::Task<QString> courseList(ApiService &api)
{
    // The client is touched only to start the operation. After that the reference may dangle,
    // since the script destroys the client during the first request, so nothing below this line
    // may use api. Taking the method as a template argument gives each instantiation the plain
    // signature that Outliving::start needs.
    auto loading = (api.*Load)();
    co_return summary(co_await std::move(loading));
}

// One operation that goes on after its first request: the server script (the handler of the first
// request drops the client), the operation, and what it must still give and send.
struct Outliving {
    const char *name;
    // The script sets up the routes and must arrange for drop to run in the handler of the first
    // request. A script that never calls it fails the test, which checks that the client was
    // dropped.
    std::function<void(FakeAcademyServer &, std::function<void()> drop)> script;
    std::function<QCoro::Task<QString>(ApiService &)> start;
    QString result;
    QStringList paths; // every request, in order
};

// A route whose first answer drops the client before it is sent.
void dropOn(
    FakeAcademyServer &server, const char *method, const char *path, std::function<void()> drop, FakeReply reply)
{
    // The handler runs long after dropOn has returned, so it holds copies of the callback and the
    // reply. Calling drop before returning the reply is the point of the helper: the client is
    // already gone when the answer reaches the operation.
    server.on(method, path).handle([drop, reply](const RecordedRequest &) {
        drop();
        return reply;
    });
}

// The catalogue and the enrolments of the session, the catalogue request dropping the client.
void catalogueScript(FakeAcademyServer &server, std::function<void()> drop)
{
    // Two courses are offered and only course 2 is enrolled, which gives the "1,2+" of the rows
    // that use this script. The enrolment request comes after the drop, so it has to be sent
    // without the client object.
    dropOn(server, "GET", "/api/courses", std::move(drop), FakeReply::json(200, catalogue({"1", "2"})));
    server.on("GET", "/api/student/enrolled").reply(200, Json{{"data", Json::array({Json{{"id", "2"}}})}});
}

const std::vector<Outliving> &outliving()
{
    // The table is built at the first call and never changes, so the data function can hand out
    // plain indexes and the test can look the same row up again. The paths of a row are compared
    // in order and in number, so an operation that gains, loses or reorders a request needs its
    // row changed.
    static const std::vector<Outliving> rows = {
        {"catalogue with enrolments", catalogueScript, courseList<&ApiService::getEnrolledCourses>,
            QStringLiteral("1,2+"), {"/api/courses", "/api/student/enrolled"}},
        {"interest ranking", catalogueScript, courseList<&ApiService::getCoursesForUserInterests>,
            QStringLiteral("1,2+"), {"/api/courses", "/api/student/enrolled"}},
        {"trending list", catalogueScript, courseList<&ApiService::getTrendingCourses>, QStringLiteral("1,2+"),
            {"/api/courses", "/api/student/enrolled"}},
        {"recommended list", catalogueScript, courseList<&ApiService::getRecommendedCourses>, QStringLiteral("1,2+"),
            {"/api/courses", "/api/student/enrolled"}},
        {"server health, second address",
            [](FakeAcademyServer &server, std::function<void()> drop) {
                // The 404 from the first address must not settle the matter: the check goes on to
                // the second address, whose 200 makes the server count as healthy, and it does so
                // with the client already destroyed.
                dropOn(server, "GET", "/api/site-config", std::move(drop), FakeReply::empty(404));
                server.on("GET", "/up").reply(200);
            },
            [](ApiService &api) -> QCoro::Task<QString> {
                auto checking = api.checkServerHealth(ApiConstants::defaultBaseUrl());
                co_return (co_await std::move(checking)) ? QStringLiteral("healthy") : QStringLiteral("down");
            },
            QStringLiteral("healthy"), {"/api/site-config", "/up"}},
        {"console courses falling back to the catalogue",
            [](FakeAcademyServer &server, std::function<void()> drop) {
                // The 500 sends the operation to the ordinary catalogue, which in turn asks for
                // the enrolments, making three requests in all. The enrolment list is empty here,
                // so the result carries no plus sign.
                dropOn(server, "GET", "/api/admin/all-courses", std::move(drop), FakeReply::empty(500));
                server.on("GET", "/api/courses").reply(200, catalogue({"1", "2"}));
                server.on("GET", "/api/student/enrolled").reply(200, Json{{"data", Json::array()}});
            },
            courseList<&ApiService::getAdminAllCourses>, QStringLiteral("1,2"),
            {"/api/admin/all-courses", "/api/courses", "/api/student/enrolled"}},
        {"trending flag after loading the catalogue",
            [](FakeAcademyServer &server, std::function<void()> drop) {
                // The client is dropped at the catalogue request, the first of three. The toggle
                // itself is the last one, so the operation has to carry the course id and its
                // token across two answers.
                catalogueScript(server, std::move(drop));
                server.on("PUT", "/api/admin/courses/{id}/toggle-trending").reply(200, Json::object());
            },
            [](ApiService &api) -> QCoro::Task<QString> {
                auto toggling = api.toggleCourseTrending(QStringLiteral("2"));
                co_await std::move(toggling);
                // The catalogue is read through a static function because the client no longer
                // exists. Index 1 is course 2, which was loaded with the flag on, so one
                // successful toggle must leave it off in the shared catalogue.
                co_return ApiService::cachedCatalog()->at(1).isTrending() ? QStringLiteral("on")
                                                                          : QStringLiteral("off");
            },
            QStringLiteral("off"), {"/api/courses", "/api/student/enrolled", "/api/admin/courses/2/toggle-trending"}},
        {"recommended flag after loading the catalogue",
            [](FakeAcademyServer &server, std::function<void()> drop) {
                catalogueScript(server, std::move(drop));
                server.on("PUT", "/api/admin/courses/{id}/toggle-recommended").reply(200, Json::object());
            },
            [](ApiService &api) -> QCoro::Task<QString> {
                auto toggling = api.toggleCourseRecommended(QStringLiteral("1"));
                co_await std::move(toggling);
                // Index 0 is course 1, the one toggled here; it too starts with the flag on and
                // must end with it off.
                co_return ApiService::cachedCatalog()->at(0).isRecommended() ? QStringLiteral("on")
                                                                             : QStringLiteral("off");
            },
            QStringLiteral("off"),
            {"/api/courses", "/api/student/enrolled", "/api/admin/courses/1/toggle-recommended"}},
        {"chunked upload",
            [](FakeAcademyServer &server, std::function<void()> drop) {
                // The upload hits this route twice, but the drop belongs to the first chunk only.
                // The callback sits behind a shared pointer because the handler's captures are
                // const inside its body, while the pointed-to function can still be emptied.
                auto once = std::make_shared<std::function<void()>>(std::move(drop));
                server.on("POST", "/api/instructor/upload-chunk").handle([once](const RecordedRequest &) {
                    // The exchange empties the stored callback before the old one is called, so
                    // the second chunk finds nothing to run and just gets its answer.
                    if (*once)
                        std::exchange(*once, nullptr)();
                    return FakeReply::json(200, Json::object());
                });
                server.on("POST", "/api/instructor/upload-complete").reply(200, Json{{"url", "joined"}});
            },
            [](ApiService &api) -> QCoro::Task<QString> {
                auto uploading = api.uploadMediaFile(chunkedUploadFile());
                // The value comes from the completing request, not from the chunk answers, which
                // are empty objects. An answer without a url would turn into an empty string and
                // fail the comparison with "joined".
                const Json answer = co_await std::move(uploading);
                co_return QString::fromStdString(answer.value("url", ""));
            },
            QStringLiteral("joined"),
            {"/api/instructor/upload-chunk", "/api/instructor/upload-chunk", "/api/instructor/upload-complete"}},
        {"streamed download",
            [](FakeAcademyServer &server, std::function<void()> drop) {
                // A body of 3 MiB, that is 3145728 bytes, gives the download something to write
                // after the client is gone. The row compares this number with the size of the
                // finished file.
                dropOn(server, "GET", "/api/courses/{id}/resources/{resource}/download", std::move(drop),
                    FakeReply::bytes(200, QByteArray(3 * 1024 * 1024, 'x'), "application/zip"));
            },
            [](ApiService &api) -> QCoro::Task<QString> {
                auto downloading = api.downloadProjectAsset({.courseId = QStringLiteral("7"),
                    .resourceId = QStringLiteral("1"),
                    .targetFolder = scratch().path(),
                    .fileName = QStringLiteral("pack.zip")});
                // The operation yields the path it wrote to, and the size is read from disk
                // through that path. A missing or cut-off file therefore shows up as a wrong
                // number.
                const QString written = co_await std::move(downloading);
                co_return QString::number(QFile(written).size());
            },
            QString::number(3 * 1024 * 1024), {"/api/courses/7/resources/1/download"}},
    };
    return rows;
}

} // namespace

// Makes Call known to Qt's meta type system so that a data table can hold it in a column and
// QFETCH can take it out again. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Call)

class ApiClientTest : public QObject {
    Q_OBJECT

    ApiTestFixture fx;

private slots:
    // A failure here keeps the test functions from running, so the upload and download rows never
    // work with a folder that could not be made.
    void initTestCase() { QVERIFY(scratch().isValid()); }
    // Qt Test calls init and cleanup around each data row, not just each function, so a row starts
    // with a freshly started fixture and recorded requests do not carry over.
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // ----- The token of each request ----------------------------------------------------------

    void tokenRules_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("session");   // null: no session
        QTest::addColumn<QString>("userToken"); // null: a client of the session
        QTest::addColumn<QString>("expected");  // the Authorization sent, "nothing sent" or the failure

        const QString s = QStringLiteral("s");
        const QString u = QStringLiteral("u");
        // A null string, which the table keeps apart from an empty one: null means that there is
        // no session or no user at all, while empty means a user whose token is "".
        const QString none;
        const Call wallet = OP(api.getWallet());
        QTest::newRow("user's token") << wallet << s << u << "Bearer u";
        QTest::newRow("user's token without a session") << wallet << none << u << "Bearer u";
        // The string is built from "" on purpose, as a default QString would be null and would
        // turn this row into the session client one. The expected result is a fallback: an empty
        // user token gives way to the session's.
        QTest::newRow("user's empty token: the session's") << wallet << s << QString(QLatin1String("")) << "Bearer s";
        QTest::newRow("session client") << wallet << s << none << "Bearer s";
        QTest::newRow("super-administration: the user's")
            << Call(OP(api.getSuperAdminOverview())) << s << u << "Bearer u";
        QTest::newRow("auditor: the user's") << Call(OP(api.getAuditorCertificates(QString()))) << s << u << "Bearer u";
        QTest::newRow("instructor statistics: the user's")
            << Call(OP(api.getInstructorStats())) << s << u << "Bearer u";
        QTest::newRow("asking a question: the user's")
            << Call(OP(api.postLectureQuestion({.courseId = "1", .title = "t", .body = "b"}))) << s << u << "Bearer u";

        // Always the session's, whoever the client acts for.
        QTest::newRow("resources") << Call(OP(api.getProjectAssets("1"))) << s << u << "Bearer s";
        QTest::newRow("lecture questions") << Call(OP(api.getLectureDiscussions("1"))) << s << u << "Bearer s";
        QTest::newRow("coupon check") << Call(OP(api.validateCoupon({.code = "C", .courseId = "1"}))) << s << u
                                      << "Bearer s";
        QTest::newRow("support ticket") << Call(OP(api.submitSupportTicket({.category = "c"}))) << s << u << "Bearer s";
        QTest::newRow("instructor analytics") << Call(OP(api.getInstructorAnalytics())) << s << u << "Bearer s";
        QTest::newRow("course editor's load") << Call(OP(api.getInstructorCourseDetail("1"))) << s << u << "Bearer s";
        QTest::newRow("resubmission") << Call(OP(api.resubmitInstructorCourse(1))) << s << u << "Bearer s";
        QTest::newRow("administration") << Call(OP(api.getAdminOverview())) << s << u << "Bearer s";
        QTest::newRow("division content") << Call(OP(api.getCmsContent("corvelle"))) << s << u << "Bearer s";
        QTest::newRow("reset code") << Call(OP(api.requestPasswordResetCode("a@b"))) << s << u << "Bearer s";

        // The user's certificates: a user's empty token stays empty.
        const Call certificates = OP(api.getMyCertificates());
        QTest::newRow("certificates: user's token") << certificates << s << u << "Bearer u";
        // The same input falls back to the session in the wallet row above. Here it must stop the
        // request, so the two token rules cannot be merged into one.
        QTest::newRow("certificates: user's empty token")
            << certificates << s << QString(QLatin1String("")) << "nothing sent";
        QTest::newRow("certificates: session client") << certificates << s << none << "Bearer s";

        // Publication needs the session and ignores the user's token.
        const Call publish = OP(api.createCourse({}));
        QTest::newRow("publication: the session's") << publish << s << u << "Bearer s";
        QTest::newRow("publication without a session")
            << publish << none << u
            << "Exception: Please sign in with an Instructor or Admin account to publish a course.";
        // The upload gets a file that was made for it, so what it has to refuse is the missing
        // session and not a missing file. The user's token does not help.
        QTest::newRow("upload without a session")
            << Call(OP(api.uploadMediaFile(chunkedUploadFile()))) << none << u
            << "Exception: Authentication required before uploading course media.";
    }
    void tokenRules()
    {
        QFETCH(Call, call);
        QFETCH(QString, session);
        QFETCH(QString, userToken);
        QFETCH(QString, expected);
        // With a null column the setter is not called at all, which leaves the state that the
        // fixture started with. Passing an empty string instead would test a different case.
        if (!session.isNull())
            ApiService::setSessionToken(session);
        // One pattern for each depth from one to four segments after /api answers the rows without
        // naming their paths. The answer is generic and does not fit the result type of each
        // operation, which the last branch below allows for.
        for (const char *route : {"/api/{a}", "/api/{a}/{b}", "/api/{a}/{b}/{c}", "/api/{a}/{b}/{c}/{d}"})
            fx.server->on("*", route).reply(200, Json{{"success", true}});
        ApiService api(userToken.isNull() ? nullptr : userWithToken(userToken));
        // Failures are caught rather than thrown, because some rows expect one and others do not
        // care. The prefix of the expected text then picks the branch, and in the first one it is
        // also part of the text compared.
        const std::exception_ptr error = awaitError(call(api));
        if (expected.startsWith(QLatin1String("Exception: "))) {
            QCOMPARE(errorText(error), expected);
            QVERIFY(fx.server->requests().isEmpty());
        } else if (expected == QLatin1String("nothing sent")) {
            QVERIFY(fx.server->requests().isEmpty());
        } else {
            // The error is left unchecked on purpose: an operation may reject the generic answer,
            // but by then its request has been recorded. Exactly one request is allowed, so a
            // hidden second call with another token cannot slip by.
            QCOMPARE(fx.server->requests().size(), 1);
            QCOMPARE(QString::fromUtf8(fx.server->last().header("Authorization")), expected);
        }
    }

    void aClientOfAUserRecord()
    {
        ApiService::setSessionToken(QStringLiteral("s"));
        fx.server->on("GET", "/api/student/wallet").reply(200, Json::object());
        // The header expected below shows that the argument of copyWith ends up as the user's
        // token. The client is then built from the record itself, while the table above passes a
        // shared pointer.
        const UserModel user = UserModel().copyWith(QStringLiteral("record"));
        ApiService byValue(user);
        await(byValue.getWallet());
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer record"));
        // A typed null pointer stands for a guest. The client must accept it and fall back to the
        // session's token instead of reading through the pointer.
        ApiService guest(std::shared_ptr<const UserModel>{});
        await(guest.getWallet());
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer s"));
    }

    // ----- Operations that go on after the page dropped its client ----------------------------

    void operationsOutliveTheirClient_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < outliving().size(); ++i)
            QTest::newRow(outliving()[i].name) << int(i);
    }
    void operationsOutliveTheirClient()
    {
        QFETCH(int, index);
        const Outliving &row = outliving().at(std::size_t(index));
        ApiService::setSessionToken(QStringLiteral("s"));
        ApiService::setActiveWorkspaceMode(QStringLiteral("admin"));
        // The client is owned by a pointer so that the server script can destroy it in the middle
        // of the operation, just as a closing page would.
        auto client = std::make_unique<ApiService>(userWithToken(QStringLiteral("page")));
        bool dropped = false;
        // The callback refers to the locals of this function, so it must not run after the
        // function returns. Waiting for the result below before leaving keeps to that.
        row.script(*fx.server, [&client, &dropped] {
            client.reset(); // the page closed while the operation waits for its first answer
            dropped = true;
        });
        // This is the last use of the client. From here on the task has to live on its own state,
        // because the first answer destroys the object it was started from.
        auto running = row.start(*client);
        const QString result = await(std::move(running));
        // Without this check a row whose script never dropped the client would pass and prove
        // nothing about lifetimes.
        QVERIFY(dropped);
        QCOMPARE(result, row.result);
        QStringList paths;
        for (const RecordedRequest &request : fx.server->requests())
            paths << request.path;
        QCOMPARE(paths, row.paths);
    }

    // ----- Identifiers that would change the address ------------------------------------------

    void emptyIdsSendNothing_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("message");
        const QString course = QStringLiteral("Exception: Missing course id.");
        const QString question = QStringLiteral("Exception: Missing question id.");
        // Some rows pass a null string and others an empty one. Both count as missing and give the
        // same text.
        QTest::newRow("course details") << Call(OP(api.getCourseDetails(QString()))) << course;
        QTest::newRow("download, course")
            << Call(OP(api.downloadProjectAsset(
                   {.courseId = "", .resourceId = "1", .targetFolder = scratch().path(), .fileName = "f.zip"})))
            << course;
        // The course id is filled in here, so the resource check is the one that answers. The row
        // above does the reverse.
        QTest::newRow("download, resource")
            << Call(OP(api.downloadProjectAsset(
                   {.courseId = "1", .resourceId = "", .targetFolder = scratch().path(), .fileName = "f.zip"})))
            << QStringLiteral("Exception: Missing resource id.");
        QTest::newRow("exam submission") << Call(OP(api.submitCourseExam({.courseId = ""}))) << course;
        QTest::newRow("question") << Call(OP(api.postLectureQuestion({.courseId = "", .title = "t", .body = "b"})))
                                  << course;
        QTest::newRow("upvote") << Call(OP(api.upvoteLectureQuestion(QString()))) << question;
        QTest::newRow("answer") << Call(OP(api.answerLectureQuestion({.questionId = "", .body = "b"}))) << question;
        QTest::newRow("note") << Call(OP(api.saveCourseNote({.courseId = "", .lessonId = "1", .noteText = "n"})))
                              << course;
        QTest::newRow("chat message") << Call(OP(api.sendCreatorChatMessage({.courseId = "", .message = "m"})))
                                      << course;
        QTest::newRow("course editor's load") << Call(OP(api.getInstructorCourseDetail(QString()))) << course;
        QTest::newRow("course update") << Call(OP(api.updateInstructorCourse(QString(), {}))) << course;
        QTest::newRow("conversation") << Call(OP(api.getConversationMessages(QString())))
                                      << QStringLiteral("Exception: Missing conversation id.");
    }
    void emptyIdsSendNothing()
    {
        QFETCH(Call, call);
        QFETCH(QString, message);
        // With a session in place, a refusal can only be put down to the empty id, also for the
        // operations that need a signed-in user.
        ApiService::setSessionToken(QStringLiteral("s"));
        // These routes would answer with success. An operation that sent its request in spite of
        // the empty id would therefore end without the expected error and also leave a recorded
        // request.
        fx.server->on("*", "/api/{a}").reply(200, Json{{"success", true}});
        fx.server->on("*", "/api/{a}/{b}").reply(200, Json{{"success", true}});
        fx.server->on("*", "/api/{a}/{b}/{c}").reply(200, Json{{"success", true}});
        ApiService api;
        QCOMPARE(errorText(awaitError(call(api))), message);
        QVERIFY(fx.server->requests().isEmpty());
    }

    // ----- The text a page shows ---------------------------------------------------------------

    void displayTextDropsOnlyTheLeadingPrefix()
    {
        // The full text of an ApiException starts with "Exception: ", as the other tests here
        // show. For display that prefix goes, but only once: a message that itself begins with the
        // same word keeps it.
        QCOMPARE(apiErrorDisplayText(std::make_exception_ptr(ApiException(QStringLiteral("Coupon expired.")))),
            QStringLiteral("Coupon expired."));
        QCOMPARE(apiErrorDisplayText(std::make_exception_ptr(ApiException(QStringLiteral("Exception: nested")))),
            QStringLiteral("Exception: nested"));
        // A body error keeps its whole text.
        fx.server->on("GET", "/api/student/wallet").reply(200, QByteArray("<html>"), "text/html");
        ApiService api;
        // The answer has status 200 and an HTML body, so decoding fails rather than the status
        // check. This text starts with a different prefix, which must not be cut.
        QCOMPARE(apiErrorDisplayText(awaitError(api.getWallet())),
            QStringLiteral("FormatException: the server's answer is not valid JSON (HTTP 200)."));
    }
};

ORVANA_GUILESS_TEST(ApiClientTest)
#include "tst_api_client.moc"
