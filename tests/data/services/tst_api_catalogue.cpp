// Learner operations against the fake academy server: the catalogue and its enrolment overlay,
// course details, the interest ranking, trending and recommended lists, resources and their
// download, the support ticket and the wallet.

#include "data/models/course_list_decoder.h"
#include "data/models/course_model.h"
#include "data/models/json_read.h"
#include "data/models/project_asset_model.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/api_timeouts.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/small_disk.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace testsupport;

// Runs the learner operations of ApiService against a scripted fake server and checks both what
// they return and what the server recorded. A test scripts its routes on fx.server, sets any
// token, workspace mode or time-out scale, makes a client and awaits the task. Those settings and
// the cached catalogue are static and shared by all clients, so they have to be set before the
// call and reset between tests. Failures differ by operation: the lists fall back to earlier or
// empty results, course details try cached records first, and the download, ticket and wallet
// report typed errors.
Q_DECLARE_METATYPE(testsupport::FakeReply)
Q_DECLARE_METATYPE(std::vector<CourseModel>)

namespace {

// Builds a small catalogue record. The rating is sent as text, so the ranking has to turn it into
// a number, and the id is repeated in the title.
Json course(const QString &id, const QString &category = QStringLiteral("Cinema"),
    const QString &rating = QStringLiteral("4.5"))
{
    return Json{{"id", id.toStdString()}, {"title", QString(QStringLiteral("Course ") + id).toStdString()},
        {"categoryEn", category.toStdString()}, {"rating", rating.toStdString()}};
}

// Starting from an explicit array matters for an empty argument list: it gives "data": [], a valid
// empty catalogue, where a default Json would give null, which is not a list.
Json catalogueOf(std::initializer_list<Json> courses)
{
    Json data = Json::array();
    for (const Json &c : courses)
        data.push_back(c);
    return Json{{"data", data}};
}

// Keeps the order of the list, so comparing the result checks the sequence as well as the
// selection.
QStringList idsOf(const std::vector<CourseModel> &courses)
{
    QStringList ids;
    for (const CourseModel &c : courses)
        ids << c.id();
    return ids;
}

// A ticket whose contents do not matter, for the failure tests. The task is returned unawaited so
// that the caller can hand it to awaitError.
QCoro::Task<Json> ticket(ApiService &api)
{
    return api.submitSupportTicket({.category = QStringLiteral("c"),
        .name = QStringLiteral("n"),
        .email = QStringLiteral("e"),
        .message = QStringLiteral("m")});
}

// The headers the client chose, lower-cased and in order (without those the HTTP layer adds).
QList<QByteArray> appHeaders(const RecordedRequest &request)
{
    // Anything not on this list ends up in the result, so a header newly added by the client makes
    // the exact comparisons fail. The match is case sensitive and relies on headerNames giving
    // lower case.
    static const QList<QByteArray> transport = {
        "host", "connection", "accept-encoding", "accept-language", "user-agent", "content-length"};
    QList<QByteArray> names;
    for (const QByteArray &name : request.headerNames()) {
        if (!transport.contains(name))
            names << name;
    }
    return names;
}

// A course record built directly, for the ranking table.
CourseModel ranked(const QString &id, const QString &category, const QString &rating, bool trending = false,
    bool recommended = false, bool enrolled = false, double progress = 0.0)
{
    // Skips the JSON reader, so the ranking table depends on neither decoding nor a server.
    // Progress is a fraction here, with 1.0 for a finished course, not the percentage the server
    // sends.
    CourseModel::Fields f;
    f.id = id;
    f.categoryEn = category;
    f.rating = rating;
    f.isTrending = trending;
    f.isRecommended = recommended;
    f.isEnrolled = enrolled;
    f.progress = progress;
    return CourseModel(f);
}

// Fills a body in which misplaced blocks show. The first term repeats every 256 bytes, and the
// second adds one for every 4096 bytes: byte 0 is 0, byte 4096 is 1. A block that is dropped,
// doubled or swapped with its neighbour therefore changes the content, which a plain repeating
// pattern could hide. The array may start uninitialized because the loop writes every byte.
QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 4096) & 0xff);
    return bytes;
}

// Hidden entries are included so that a leftover partial file shows up even if its name starts
// with a dot.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A file that cannot be opened reads as empty. The tests compare with non-empty contents, so a
// missing file still fails them.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// QVERIFY in a helper returns only from the helper: the test is marked as failed, but the caller
// runs on. The file is closed when the function ends, so the bytes are on disk before the download
// starts.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class ApiCatalogueTest : public QObject {
    Q_OBJECT

    ApiTestFixture fx;

private slots:
    // Qt Test calls init and cleanup around every test function and also around every table row.
    // Rows rely on that: catalogueFallbacks, for one, expects no cached catalogue at its start and
    // changes the time-out scale.
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // ----- Catalogue -----------------------------------------------------------------------

    void catalogueRequestsAndOverlay()
    {
        ApiService::setSessionToken(QStringLiteral("session-token"));
        // The blanks and the capital letter are deliberate: the header checked below must carry
        // the mode trimmed and in lower case, "student".
        ApiService::setActiveWorkspaceMode(QStringLiteral("  Student "));
        fx.server->on("GET", "/api/courses")
            .reply(200,
                catalogueOf(
                    {course("1"), course("2"), course("3"), course("4"), course("5"), course("6"), course("7")}));
        Json enrolled = Json::array({
            Json{{"id", "1"}, {"progress_percent", 250}},
            Json{{"id", "2"}, {"progress_percent", -5}},
            Json{{"id", 3}}, // numeric id, no progress
            Json{{"id", "4"}, {"progress_percent", nullptr}},
            Json{{"id", "5"}, {"progress_percent", 10}},
            Json{{"id", "5"}, {"progress_percent", 42.5}}, // a later entry wins
            Json{{"id", ""}, {"progress_percent", 50}},    // skipped
            Json{{"progress_percent", 50}},                // no id: skipped
            Json{{"id", "99"}, {"progress_percent", 50}},  // matches nothing
            Json("not an object"),
        });
        fx.server->on("GET", "/api/student/enrolled").reply(200, Json{{"data", enrolled}});

        ApiService api;
        const std::vector<CourseModel> courses = await(api.getEnrolledCourses());

        // The two requests are looked up by route, so the test does not depend on which of them
        // reaches the server first.
        const auto catalogueRequest = fx.server->requestsTo("GET", "/api/courses");
        QCOMPARE(catalogueRequest.size(), 1);
        // The whole list is compared, so this also shows that a GET carries no content type.
        QCOMPARE(
            appHeaders(catalogueRequest[0]), (QList<QByteArray>{"accept", "authorization", "x-active-workspace-mode"}));
        QCOMPARE(catalogueRequest[0].header("Accept"), QByteArray("application/json"));
        QCOMPARE(catalogueRequest[0].header("Authorization"), QByteArray("Bearer session-token"));
        QCOMPARE(catalogueRequest[0].header("X-Active-Workspace-Mode"), QByteArray("student"));
        const auto enrolmentRequest = fx.server->requestsTo("GET", "/api/student/enrolled");
        QCOMPARE(enrolmentRequest.size(), 1);
        QCOMPARE(enrolmentRequest[0].header("Authorization"), QByteArray("Bearer session-token"));

        // The enrolment for "99" adds no course, and the order stays that of the catalogue, not of
        // the enrolment list.
        QCOMPARE(idsOf(courses), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        const QList<bool> isEnrolled = {true, true, true, true, true, false, false};
        // Percentages become fractions held between 0 and 1: 250 gives 1.0, -5 gives 0.0, and 42.5
        // gives 0.425, which also shows that the second entry for "5" replaced the earlier 10. A
        // missing or null percentage still enrols the course, at 0.0. Courses 6 and 7 have no
        // entry and stay unenrolled.
        const QList<double> progress = {1.0, 0.0, 0.0, 0.0, 0.425, 0.0, 0.0};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(courses[i].isEnrolled(), isEnrolled[i]);
            QCOMPARE(courses[i].progress(), progress[i]);
        }
        // The cache has to be set before it is dereferenced on the next line. It holds the list
        // with the enrolments already laid over it, not the bare catalogue.
        QVERIFY(ApiService::cachedCatalog());
        QCOMPARE(*ApiService::cachedCatalog(), courses);

        // The shared form is the cached list itself, with the same courses: nothing is copied.
        const std::shared_ptr<const std::vector<CourseModel>> shared = await(api.getCatalogue());
        QCOMPARE(shared.get(), ApiService::cachedCatalog().get());
        QCOMPARE(*shared, courses);
    }

    void overlayDroppedOnFailure_data()
    {
        QTest::addColumn<FakeReply>("enrolled");
        // The entry for course 1 is valid, yet the test expects course 1 unenrolled: one bad
        // percentage drops the whole overlay, not just its own entry.
        QTest::newRow("progress as text") << FakeReply::json(200,
            Json{{"data",
                Json::array(
                    {Json{{"id", "1"}, {"progress_percent", 90}}, Json{{"id", "2"}, {"progress_percent", "50"}}})}});
        QTest::newRow("progress as boolean")
            << FakeReply::json(200, Json{{"data", Json::array({Json{{"id", "1"}, {"progress_percent", true}}})}});
        // The body would be a valid enrolment list, so it is the status alone that rejects it.
        QTest::newRow("status 500") << FakeReply::json(500, Json{{"data", Json::array({Json{{"id", "1"}}})}});
        QTest::newRow("not JSON") << FakeReply::bytes(200, "<html>", "text/html");
        QTest::newRow("data not a list") << FakeReply::json(200, Json{{"data", Json{{"id", "1"}}}});
        QTest::newRow("list at top level") << FakeReply::json(200, Json::array({Json{{"id", "1"}}}));
        QTest::newRow("cut connection") << FakeReply::cut();
        FakeReply late = FakeReply::json(200, Json{{"data", Json::array({Json{{"id", "1"}}})}});
        late.delay = std::chrono::milliseconds(1500);
        QTest::newRow("time-out") << late;
    }

    void overlayDroppedOnFailure()
    {
        QFETCH(FakeReply, enrolled);
        // The late reply comes after 1500 ms, well past both shortened limits, so the time-out row
        // runs out of time without the test having to wait for the full ones.
        ApiTimeouts::setScale(0.05); // catalogue 250 ms, enrolments 200 ms
        ApiService::setSessionToken(QStringLiteral("t"));
        // Course 2 brings its own enrolment and progress. That tells an overlay that was dropped
        // from one that was applied as empty and wiped the flags.
        Json own = course("2");
        own["isEnrolled"] = true;
        own["progress"] = 0.3;
        fx.server->on("GET", "/api/courses").reply(200, catalogueOf({course("1"), own}));
        fx.server->on("GET", "/api/student/enrolled").reply(enrolled);

        ApiService api;
        const std::vector<CourseModel> courses = await(api.getEnrolledCourses());
        QCOMPARE(idsOf(courses), (QStringList{"1", "2"}));
        QCOMPARE(courses[0].isEnrolled(), false);
        QCOMPARE(courses[0].progress(), 0.0);
        // The catalogue's own values stay.
        QCOMPARE(courses[1].isEnrolled(), true);
        QCOMPARE(courses[1].progress(), 0.3);
        // A failed overlay does not count as a failed catalogue: the list is still cached.
        QVERIFY(ApiService::cachedCatalog());
        QCOMPARE(*ApiService::cachedCatalog(), courses);
    }

    void withoutSessionTokenNoEnrolmentRequest()
    {
        Json own = course("1");
        own["isEnrolled"] = true;
        own["progress"] = 0.5;
        fx.server->on("GET", "/api/courses").reply(200, catalogueOf({own}));
        // The route is scripted although it must not be called, so an unwanted request would
        // succeed quietly and be caught only by the count below.
        fx.server->on("GET", "/api/student/enrolled").reply(200, Json{{"data", Json::array()}});
        ApiService::setSessionToken(QString()); // set but empty counts as none

        ApiService api;
        const auto courses = await(api.getEnrolledCourses());
        QCOMPARE(fx.server->requestsTo("GET", "/api/student/enrolled").size(), 0);
        // With no enrolment request made, the last request is the one for the catalogue.
        QVERIFY(!fx.server->last().hasHeader("Authorization"));
        QVERIFY(!fx.server->last().hasHeader("X-Active-Workspace-Mode"));
        QCOMPARE(courses.size(), std::size_t(1));
        QCOMPARE(courses[0].isEnrolled(), true);
        QCOMPARE(courses[0].progress(), 0.5);
    }

    void catalogueFallbacks_data()
    {
        QTest::addColumn<FakeReply>("answer");
        // The refused answers that carry a course use id "9", which is in neither expected list,
        // so an answer accepted by mistake is visible.
        QTest::newRow("status 500") << FakeReply::json(500, catalogueOf({course("9")}));
        // The body is valid, but 201 is not taken as a successful load.
        QTest::newRow("status 201") << FakeReply::json(201, catalogueOf({course("9")}));
        QTest::newRow("not JSON") << FakeReply::bytes(200, "oops", "text/plain");
        QTest::newRow("data not a list") << FakeReply::json(200, Json{{"data", Json::object()}});
        QTest::newRow("no data") << FakeReply::json(200, Json{{"courses", Json::array()}});
        // One bad element rejects the whole catalogue, so course 9 is not shown either. The
        // enrolment list is more lenient and skips entries that are not objects.
        QTest::newRow("element not an object")
            << FakeReply::json(200, Json{{"data", Json::array({course("9"), Json(5)})}});
        QTest::newRow("cut connection") << FakeReply::cut();
        FakeReply late = FakeReply::json(200, catalogueOf({course("9")}));
        late.delay = std::chrono::milliseconds(1500);
        QTest::newRow("time-out") << late;
    }

    void catalogueFallbacks()
    {
        QFETCH(FakeReply, answer);
        ApiTimeouts::setScale(0.05);
        ApiService api;

        // Nothing loaded yet: an empty list, and the cache stays unset.
        fx.server->on("GET", "/api/courses").reply(answer);
        // With neither an answer nor a cache the caller gets an empty list and no exception.
        QVERIFY(await(api.getEnrolledCourses()).empty());
        QVERIFY(!ApiService::cachedCatalog());

        // After a good load the earlier catalogue comes back, and the cache is unchanged.
        fx.server->on("GET", "/api/courses").reply(200, catalogueOf({course("1"), course("2")})).reply(answer);
        // The route now holds two replies given in turn: this call gets the good catalogue, and
        // the next one gets the answer of the row.
        QCOMPARE(idsOf(await(api.getEnrolledCourses())), (QStringList{"1", "2"}));
        const auto cacheBefore = ApiService::cachedCatalog();
        QCOMPARE(idsOf(await(api.getEnrolledCourses())), (QStringList{"1", "2"}));
        // Compares the pointers, so the cache must still be the same list object and not an equal
        // copy stored again.
        QCOMPARE(ApiService::cachedCatalog(), cacheBefore);
    }

    // A successful answer without courses is not a failure: it must replace the earlier list and
    // must not bring back course 1. The cache is then set but empty, which is different from the
    // unset cache after a failed first load.
    void emptyCatalogueReplacesCache()
    {
        fx.server->on("GET", "/api/courses").reply(200, catalogueOf({course("1")})).reply(200, catalogueOf({}));
        ApiService api;
        QCOMPARE(await(api.getEnrolledCourses()).size(), std::size_t(1));
        QVERIFY(await(api.getEnrolledCourses()).empty());
        QVERIFY(ApiService::cachedCatalog());
        QVERIFY(ApiService::cachedCatalog()->empty());
    }

    void largeCatalogueInOtherCharset()
    {
        // Larger than the inline decode limit, and in Latin-1: decoded on a worker, texts intact.
        Json data = Json::array();
        // The filler alone makes 1500 x 400 = 600,000 bytes, which brings the body over the limit
        // checked below.
        const std::string filler(400, 'x');
        for (int i = 0; i < 1500; ++i) {
            Json c = course(QString::number(i));
            c["description"] = filler;
            data.push_back(c);
        }
        data[0]["title"] = "Caf\xc3\xa9";
        // In Latin-1 the two UTF-8 bytes of the accented letter become the single byte 0xE9, which
        // is not valid UTF-8 there. The title can come out right only if the charset named in the
        // Content-Type header is used.
        const QByteArray body = QString::fromUtf8(jsonread::dump(Json{{"data", data}})).toLatin1();
        // Guards the purpose of the test: if the limit were raised above this size, the test would
        // fail here instead of quietly taking the inline path.
        QVERIFY(body.size() > kCourseListInlineDecodeLimit);
        fx.server->on("GET", "/api/courses").reply(200, body, "application/json; charset=iso-8859-1");

        ApiService api;
        const auto courses = await(api.getEnrolledCourses());
        QCOMPARE(courses.size(), std::size_t(1500));
        QCOMPARE(courses[0].titleEn(), QStringLiteral("Café"));
        // The last id shows that the list arrived complete and in order.
        QCOMPARE(courses[1499].id(), QStringLiteral("1499"));
    }

    // ----- Course details ------------------------------------------------------------------

    void courseDetailsReadsAndCaches()
    {
        // Answers by the id in the path: "wrapped" gets a record inside "data" whose own id is
        // "w-1", and any other id gets a bare record that echoes it.
        fx.server->on("GET", "/api/courses/{id}").handle([](const RecordedRequest &r) {
            const QString id = r.params.value(QStringLiteral("id"));
            if (id == u"wrapped")
                return FakeReply::json(200, Json{{"data", course("w-1")}, {"success", true}});
            return FakeReply::json(200, course(id));
        });
        ApiService api(userWithToken(QStringLiteral("page")));

        // The slash would split the path and the question mark would start a query. Both must be
        // sent escaped, as %2F and %3F, and come back unchanged in the id.
        const CourseModel plain = await(api.getCourseDetails(QStringLiteral("a/b?c")));
        QCOMPARE(plain.id(), QStringLiteral("a/b?c"));
        QCOMPARE(fx.server->last().rawPath, QByteArray("/api/courses/a%2Fb%3Fc"));
        QCOMPARE(appHeaders(fx.server->last()), (QList<QByteArray>{"accept", "authorization"}));

        const CourseModel wrapped = await(api.getCourseDetails(QStringLiteral("wrapped")));
        QCOMPARE(wrapped.id(), QStringLiteral("w-1"));
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer page"));

        // The server fails from now on: both ids of the wrapped course come from this instance's cache.
        fx.server->on("GET", "/api/courses/{id}").reply(500, Json{{"message", "down"}});
        QCOMPARE(await(api.getCourseDetails(QStringLiteral("wrapped"))), wrapped);
        QCOMPARE(await(api.getCourseDetails(QStringLiteral("w-1"))), wrapped);

        // Another instance has its own cache.
        ApiService other;
        const auto error = awaitError(other.getCourseDetails(QStringLiteral("wrapped")));
        QVERIFY(isA<ApiException>(error));
        // The text names the id that was asked for and leaves out the server's own message,
        // "down".
        QCOMPARE(errorText(error), QStringLiteral("Exception: Failed to load course details for course wrapped"));
    }

    void courseDetailsFallBackToCatalogue_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::newRow("status 404") << FakeReply::json(404, Json{{"message", "gone"}});
        // The list holds the right course, but a list in place of an object is refused and not
        // searched.
        QTest::newRow("not an object") << FakeReply::json(200, Json::array({course("7")}));
        QTest::newRow("not JSON") << FakeReply::bytes(200, "x");
        QTest::newRow("cut connection") << FakeReply::cut();
        FakeReply late = FakeReply::json(200, course("7"));
        late.delay = std::chrono::milliseconds(1500);
        QTest::newRow("time-out") << late;
    }

    void courseDetailsFallBackToCatalogue()
    {
        QFETCH(FakeReply, answer);
        ApiTimeouts::setScale(0.05);
        // Same id as the server's late answer but another title, so the title tells which source
        // the result came from.
        Json inCatalogue = course("7");
        inCatalogue["title"] = "From the catalogue";
        fx.server->on("GET", "/api/courses").reply(200, catalogueOf({course("6"), inCatalogue}));
        fx.server->on("GET", "/api/courses/{id}").reply(answer);
        ApiService api;
        // No catalogue has been loaded yet, so there is nothing to fall back to and the call must
        // fail.
        QVERIFY(awaitError(api.getCourseDetails(QStringLiteral("7"))));
        // Awaited only for its side effect: it fills the shared catalogue cache that the next call
        // falls back to.
        await(api.getEnrolledCourses());
        QCOMPARE(await(api.getCourseDetails(QStringLiteral("7"))).titleEn(), QStringLiteral("From the catalogue"));
        // A loaded catalogue helps only with ids it contains; "8" is not in it and still fails.
        QCOMPARE(errorText(awaitError(api.getCourseDetails(QStringLiteral("8")))),
            QStringLiteral("Exception: Failed to load course details for course 8"));
    }

    // ----- Interest ranking and filtered lists ---------------------------------------------

    void rankingTable_data()
    {
        QTest::addColumn<std::vector<CourseModel>>("catalogue");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QList<double>>("scores");
        QTest::addColumn<QStringList>("reasons");

        // These scores fit 5 points at a rating of 4.0 and 20 more per full rating point: 4.0
        // gives 5, 4.5 gives 15 and 5.0 gives 25. Trending and recommended add 10 each, so "top"
        // has 25 + 10 + 10 = 45 and "trend" has 15 + 10 = 25. A rating that is no number, the text
        // "NaN" included, gives 21, the same as 4.8 would. "odd" and "nan" tie and keep their
        // catalogue order.
        const QString high = QStringLiteral("High rated in VA Vedoruz curriculum");
        QTest::newRow("no enrolment") << std::vector<CourseModel>{ranked("low", "Cinema", "4.0"),
                                             ranked("top", "Cinema", "5.0", true, true), ranked("odd", "Cinema", "n/a"),
                                             ranked("nan", "Cinema", "NaN"), ranked("trend", "Cinema", "4.5", true)}
                                      << QStringList{"top", "trend", "odd", "nan", "low"}
                                      << QList<double>{45, 25, 21, 21, 5} << QStringList{high, high, high, high, high};

        // An enrolled category adds 40 to the rating points and a neighbouring one 20: "mine" has
        // 15 + 40 = 55, "ai" and "vp" have 15 + 20 = 35. "done" has 25 for its rating, 40 for its
        // category and 10 for trending, then loses 40 because it is finished, which leaves 35.
        const QString diy = QStringLiteral("DIY Hardware & Robotics");
        const QString based = QStringLiteral("Based on your enrolled track in ") + diy;
        const QString complements = QStringLiteral("Complements your study in ") + diy;
        // Three courses tie at 35 and stay in catalogue order. Categories are compared with their
        // case, so "case" gets no neighbour points and ends at 15 with the general reason.
        QTest::newRow("enrolled in DIY Hardware & Robotics")
            << std::vector<CourseModel>{ranked("other", "Cinema", "4.5"),
                   ranked("ai", "Artificial Intelligence & Agents", "4.5"),
                   ranked("mine", diy, "4.5", false, false, true, 0.4),
                   ranked("vp", "Virtual Production & Cinema VFX", "4.5"),
                   ranked("done", diy, "5.0", true, false, true, 1.0),
                   ranked("case", "artificial intelligence & agents", "4.5")}
            << QStringList{"mine", "ai", "vp", "done", "other", "case"}
            << QList<double>{55, 35, 35, 55 + 10 + 10 - 40, 15, 15}
            << QStringList{based, complements, complements, based, high, high};

        // The first enrolled category (in catalogue order) that lists a course as a neighbour
        // names the reason.
        QTest::newRow("first neighbour wins")
            << std::vector<CourseModel>{ranked("fin", "Financial Markets & Trading", "4.5", false, false, true),
                   ranked("car", "Career & Executive Leadership", "4.5", false, false, true),
                   ranked("ai", "Artificial Intelligence & Agents", "4.5")}
            << QStringList{"fin", "car", "ai"} << QList<double>{55, 55, 35}
            << QStringList{"Based on your enrolled track in Financial Markets & Trading",
                   "Based on your enrolled track in Career & Executive Leadership",
                   "Complements your study in Financial Markets & Trading"};
    }

    void rankingTable()
    {
        QFETCH(std::vector<CourseModel>, catalogue);
        QFETCH(QStringList, order);
        QFETCH(QList<double>, scores);
        QFETCH(QStringList, reasons);
        const auto result = ApiService::rankCoursesForInterests(catalogue);
        // Checked first because the loop indexes the result by the length of the expected order.
        QCOMPARE(result.size(), std::size_t(order.size()));
        for (qsizetype i = 0; i < order.size(); ++i) {
            QCOMPARE(result[i].course.id(), order[i]);
            // The scores are computed in floating point, so a tiny difference is allowed; the
            // message names the course and the score it got.
            QVERIFY2(qAbs(result[i].score - scores[i]) < 1e-9,
                qPrintable(order[i] + QStringLiteral(": ") + QString::number(result[i].score)));
            QCOMPARE(result[i].course.matchReason().value_or(QString()), reasons[i]);
        }
        // Apart from the reason, the records are the catalogue's.
        for (const auto &match : result) {
            // Finding the original by id works because the ids within a table row are unique.
            const auto original = std::find_if(
                catalogue.begin(), catalogue.end(), [&](const CourseModel &c) { return c.id() == match.course.id(); });
            // Setting the reason to the same value on both sides lets the equality check cover all
            // the other compared fields.
            QCOMPARE(match.course.copyWith({.matchReason = QString()}), original->copyWith({.matchReason = QString()}));
        }
    }

    void interestsTrendingAndRecommended()
    {
        Json a = course("a", "Cinema", "5.0");
        a["isTrending"] = true;
        Json b = course("b", "Cinema", "4.0");
        b["isRecommended"] = true;
        Json c = course("c", "Cinema", "4.6");
        c["isTrending"] = true;
        c["isRecommended"] = true;
        fx.server->on("GET", "/api/courses")
            .reply(200,
                catalogueOf({a, b, c, course("d", "Cinema", "4.9"), course("e", "Cinema", "4.1"),
                    course("f", "Cinema", "4.7")}));
        ApiService api;
        const auto best = await(api.getCoursesForUserInterests());
        // By the scoring of the ranking table, c has 17 + 20 = 37, a has 25 + 10 = 35, d has 23, f
        // has 19, b has 5 + 10 = 15 and e has 7. Only the best four are returned, so b and e drop
        // out.
        QCOMPARE(idsOf(best), (QStringList{"c", "a", "d", "f"}));
        QVERIFY(best[0].matchReason());
        // The two filtered lists keep the catalogue order, so a comes before c although c ranks
        // higher. A course with both flags is in both lists.
        QCOMPARE(idsOf(await(api.getTrendingCourses())), (QStringList{"a", "c"}));
        QCOMPARE(idsOf(await(api.getRecommendedCourses())), (QStringList{"b", "c"}));
        QCOMPARE(fx.server->requestsTo("GET", "/api/courses").size(), 3); // each list loads anew

        fx.server->on("GET", "/api/courses").reply(200, catalogueOf({a, b, c}));
        // With fewer than four courses all of them are returned.
        QCOMPARE(await(api.getCoursesForUserInterests()).size(), std::size_t(3));
        fx.server->on("GET", "/api/courses").reply(200, catalogueOf({}));
        // An empty catalogue gives an empty ranking and does not bring back the three courses of
        // the load before.
        QVERIFY(await(api.getCoursesForUserInterests()).empty());
        // Unreachable server and no cache: empty lists, never a failure.
        ApiService::clearCachedCatalog();
        fx.server->close();
        QVERIFY(await(api.getCoursesForUserInterests()).empty());
        QVERIFY(await(api.getTrendingCourses()).empty());
        QVERIFY(await(api.getRecommendedCourses()).empty());
    }

    // ----- Resources -----------------------------------------------------------------------

    void projectAssetsRead()
    {
        ApiService::setSessionToken(QStringLiteral("s"));
        // Four entries, of which the number and the text are to be skipped. The first object names
        // no course and the last names another one than requested.
        const Json resources = Json::array({Json{{"id", 1}, {"title", "Scenes"}, {"file_url", "/f"}}, Json(3),
            Json("x"), Json{{"id", "2"}, {"course_id", "other"}}});
        fx.server->on("GET", "/api/courses/{id}/resources").reply(200, Json{{"resources", resources}});
        ApiService api;
        // An empty course id is answered with an empty list straight away, and the count below
        // shows that no request was sent.
        QVERIFY(await(api.getProjectAssets(QString())).empty());
        QCOMPARE(fx.server->requests().size(), 0);

        const auto assets = await(api.getProjectAssets(QStringLiteral("c 1")));
        QCOMPARE(fx.server->last().rawPath, QByteArray("/api/courses/c%201/resources"));
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer s"));
        // A stray entry is passed over without losing the rest, unlike in the catalogue, where it
        // rejects the whole list.
        QCOMPARE(assets.size(), std::size_t(2));
        QCOMPARE(assets[0].id(), QStringLiteral("1"));
        // An asset without a course takes the id the caller passed, in its plain form and not the
        // escaped one from the path. An asset that names its own course keeps it.
        QCOMPARE(assets[0].courseId(), QStringLiteral("c 1"));
        QCOMPARE(assets[0].canDownload(), true);
        QCOMPARE(assets[1].courseId(), QStringLiteral("other"));
    }

    void projectAssetsFallBackToEmpty_data()
    {
        QTest::addColumn<FakeReply>("answer");
        // The body holds a valid resource, so only the status can be the reason for the empty
        // result.
        QTest::newRow("status 403") << FakeReply::json(403, Json{{"resources", Json::array({Json{{"id", 1}}})}});
        // The list is expected under "resources"; one under "data" is not accepted in its place.
        QTest::newRow("no resources") << FakeReply::json(200, Json{{"data", Json::array()}});
        QTest::newRow("resources not a list") << FakeReply::json(200, Json{{"resources", Json::object()}});
        QTest::newRow("not JSON") << FakeReply::bytes(200, "nope");
        // A flag of the wrong type is not read as false: it makes the reading fail, and the caller
        // sees an empty list.
        QTest::newRow("wrongly typed flag")
            << FakeReply::json(200, Json{{"resources", Json::array({Json{{"id", 1}, {"can_download", "yes"}}})}});
        QTest::newRow("cut connection") << FakeReply::cut();
        FakeReply late = FakeReply::json(200, Json{{"resources", Json::array({Json{{"id", 1}}})}});
        late.delay = std::chrono::milliseconds(1500);
        QTest::newRow("time-out") << late;
    }

    void projectAssetsFallBackToEmpty()
    {
        QFETCH(FakeReply, answer);
        ApiTimeouts::setScale(0.05);
        fx.server->on("GET", "/api/courses/{id}/resources").reply(answer);
        ApiService api;
        // The call must return normally in every row, so a page cannot tell a failed load from a
        // course without resources.
        QVERIFY(await(api.getProjectAssets(QStringLiteral("1"))).empty());
    }

    // ----- Download ------------------------------------------------------------------------

    void downloadStreamsIntoNewFolderChain()
    {
        QTemporaryDir root;
        ApiService::setSessionToken(QStringLiteral("s"));
        ApiService::setActiveWorkspaceMode(QStringLiteral("student"));
        // Several megabytes, so that the body arrives in many pieces, and 123 bytes over, so that
        // a short last piece has to be written too.
        const QByteArray content = patterned(6 * 1024 * 1024 + 123);
        fx.server->on("GET", "/api/courses/{course}/resources/{resource}/download")
            .reply(200, content, "application/zip");
        // None of the three folders exists yet; the download has to create the whole chain.
        const QString folder = root.filePath(QStringLiteral("a/b/c"));

        ApiService api;
        const QString written = await(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("r/1"),
            .targetFolder = folder,
            .fileName = QStringLiteral("pack.zip")}));
        QCOMPARE(written, QDir(folder).filePath(QStringLiteral("pack.zip")));
        QCOMPARE(readFile(written), content);
        // A single entry shows that no partial file is left beside the finished one.
        QCOMPARE(entriesOf(folder), QStringList{"pack.zip"});
        // The slash in the resource id is escaped, so the id stays one path segment and the
        // request still matches the download route.
        QCOMPARE(fx.server->last().rawPath, QByteArray("/api/courses/7/resources/r%2F1/download"));
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer s"));
        QCOMPARE(fx.server->last().header("X-Active-Workspace-Mode"), QByteArray("student"));

        // An existing file is replaced.
        fx.server->on("GET", "/api/courses/{course}/resources/{resource}/download").reply(200, QByteArray("new"));
        await(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("1"),
            .targetFolder = folder,
            .fileName = QStringLiteral("pack.zip")}));
        QCOMPARE(readFile(written), QByteArray("new"));
    }

    void downloadBrokenHalfWayKeepsEarlierFile()
    {
        QTemporaryDir root;
        const QString earlier = root.filePath(QStringLiteral("pack.zip"));
        // Something must already be at the target path, otherwise the test could not tell a kept
        // file from one that was overwritten with partial data.
        writeFile(earlier, "the earlier file");
        fx.server->on("GET", "/api/courses/{course}/resources/{resource}/download")
            .reply(FakeReply::cutMidBody(200, patterned(8 * 1024 * 1024)));

        ApiService api;
        const auto error = awaitError(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("1"),
            .targetFolder = root.path(),
            .fileName = QStringLiteral("pack.zip")}));
        QVERIFY(error);
        // The broken connection is reported as a transport error, the same kind as an unreachable
        // server, and not as a refusal.
        QVERIFY2(isA<ApiTransportError>(error), qPrintable(errorText(error)));
        // The target may be touched only once the whole body has arrived, since a direct write
        // would have destroyed the earlier contents by now.
        QCOMPARE(readFile(earlier), QByteArray("the earlier file"));
        QCOMPARE(entriesOf(root.path()), QStringList{"pack.zip"});

        // Without an earlier file nothing is left behind.
        const auto again = awaitError(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("1"),
            .targetFolder = root.path(),
            .fileName = QStringLiteral("new.zip")}));
        QVERIFY(isA<ApiTransportError>(again));
        QCOMPARE(entriesOf(root.path()), QStringList{"pack.zip"});
    }

    void downloadOntoAFullDisk()
    {
        // The disk fills up half-way: the earlier file stays, nothing else is left behind, and the
        // failure says that the disk is full and where, in both languages.
        SmallDisk disk(256 * 1024);
        // Not every machine can provide a small disk. The test is then reported as skipped with
        // the reason, not as passed.
        if (!disk.isReady())
            QSKIP(qPrintable(disk.whyNot()));
        const QString earlier = QDir(disk.path()).filePath(QStringLiteral("pack.zip"));
        writeFile(earlier, "the earlier file");
        // 2 MiB cannot fit on a disk of 256 KiB, so writing is bound to fail after part of the
        // body has been stored.
        fx.server->on("GET", "/api/courses/{course}/resources/{resource}/download")
            .reply(200, patterned(2 * 1024 * 1024), "application/zip");

        ApiService api;
        const auto error = awaitError(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("1"),
            .targetFolder = disk.path(),
            .fileName = QStringLiteral("pack.zip")}));
        // The server answered properly, so the failure is a file error and not a transport error;
        // the display text depends on that kind.
        QVERIFY2(isA<ApiFileError>(error), qPrintable(errorText(error)));
        // The message shows the folder with the separators of the platform, so the expected text
        // has to be built the same way.
        const QString folder = QDir::toNativeSeparators(disk.path());
        QCOMPARE(apiErrorDisplayText(error),
            QStringLiteral("The disk is full: there is no room left in ") + folder +
                QStringLiteral(" for the download. Free some space and try again."));
        // The characters U+2066 and U+2069 isolate the left-to-right path inside the right-to-left
        // sentence. Without them the separators and parts of the path could be displayed in the
        // wrong order.
        QCOMPARE(apiErrorDisplayText(error, true),
            QStringLiteral("القرص ممتلئ: لا توجد مساحة متبقية في ") + QChar(0x2066) + folder + QChar(0x2069) +
                QStringLiteral(" لحفظ الملف. أفرغ بعض المساحة ثم حاول مرة أخرى."));
        QCOMPARE(readFile(earlier), QByteArray("the earlier file"));
        QCOMPARE(entriesOf(disk.path()), QStringList{"pack.zip"});
    }

    void downloadRefused_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("text");
        // A message in the JSON body is passed on as it is; the next row has no JSON, so the fixed
        // text with the status is used instead.
        QTest::newRow("403 with message")
            << FakeReply::json(403, Json{{"message", "Enrol first."}}) << QStringLiteral("Exception: Enrol first.");
        QTest::newRow("404 without message")
            << FakeReply::bytes(404, "Not Found")
            << QStringLiteral("Exception: Download unauthorized or file missing (HTTP 404).");
        // 206 means partial content: taking it as a success would leave an incomplete file under
        // the final name.
        QTest::newRow("206 is a refusal")
            << FakeReply::bytes(206, "part", "application/zip")
            << QStringLiteral("Exception: Download unauthorized or file missing (HTTP 206).");
    }

    void downloadRefused()
    {
        QFETCH(FakeReply, answer);
        QFETCH(QString, text);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("sub"));
        fx.server->on("GET", "/api/courses/{course}/resources/{resource}/download").reply(answer);
        ApiService api;
        const auto error = awaitError(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("1"),
            .targetFolder = folder,
            .fileName = QStringLiteral("f.zip")}));
        QVERIFY(isA<ApiException>(error));
        QCOMPARE(errorText(error), text);
        // The body of a refusal must not be saved as if it were the requested file.
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("f.zip"))));
    }

    void downloadRefusesNamesOutsideFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../escape.zip");
        QTest::newRow("dot-dot") << QStringLiteral("..");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  ");
        QTest::newRow("sub-folder") << QStringLiteral("sub/x.zip");
        // The backslash separates folders on Windows but is an ordinary character elsewhere. It is
        // refused on every platform, since the table has no platform conditions.
        QTest::newRow("backslash") << QStringLiteral("..\\x.zip");
        QTest::newRow("absolute") << QStringLiteral("/tmp/x.zip");
        // On Windows this means a file in the current folder of drive C, not a file in the chosen
        // folder.
        QTest::newRow("drive") << QStringLiteral("C:x.zip");
        QTest::newRow("control character") << QStringLiteral("a\nb.zip");
        // Windows reserves device names even with an extension, so "nul.zip" would not become an
        // ordinary file there.
        QTest::newRow("device name") << QStringLiteral("nul.zip");
        QTest::newRow("numbered device") << QStringLiteral("COM1");
        // Windows drops a trailing dot, so the file on disk would not have the name that was asked
        // for.
        QTest::newRow("trailing dot") << QStringLiteral("pack.");
    }

    void downloadRefusesNamesOutsideFolder()
    {
        QFETCH(QString, name);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("inside"));
        QVERIFY(QDir().mkpath(folder));
        fx.server->on("GET", "/api/courses/{course}/resources/{resource}/download").reply(200, QByteArray("data"));
        ApiService api;
        const auto error = awaitError(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("1"),
            .targetFolder = folder,
            .fileName = name}));
        QVERIFY(isA<ApiException>(error));
        QVERIFY(errorText(error).contains(QStringLiteral("inside the chosen folder")));
        // The name is checked before anything is sent, so a bad one costs no request.
        QCOMPARE(fx.server->requests().size(), 0);
        // Looks at the parent as well, where "../escape.zip" would have landed, and then at the
        // chosen folder itself.
        QCOMPARE(entriesOf(root.path()), QStringList{"inside"});
        QVERIFY(entriesOf(folder).isEmpty());
    }

    void downloadAcceptsPlainNames()
    {
        // Near misses of the refused names: "console.log" only begins like the device CON, "COM10"
        // is past the single-digit ports, "a..b" has dots but no parent step, and a leading dot is
        // allowed although a trailing one is not.
        for (const QString &name :
            {QStringLiteral("pack.zip"), QStringLiteral("Scène 2 (final).tar.gz"), QStringLiteral(".hidden"),
                QStringLiteral("console.log"), QStringLiteral("COM10"), QStringLiteral("a..b")})
            QVERIFY2(ApiService::isSafeDownloadFileName(name), qPrintable(name));
    }

    void downloadCancelledOrTimedOut()
    {
        QTemporaryDir root;
        const QString earlier = root.filePath(QStringLiteral("pack.zip"));
        writeFile(earlier, "kept");
        // The server takes the request but does not answer, so only a cancel or a time-out can end
        // the call.
        fx.server->on("GET", "/api/courses/{course}/resources/{resource}/download").stall();
        ApiService api;

        // Cancelled while waiting for the answer.
        auto cancel = std::make_shared<ApiService::DownloadCancel>();
        // The timer fires while awaitError is waiting for the download. The lambda holds its own
        // share of the cancel object, which keeps it alive until then.
        QTimer::singleShot(100, [cancel] { cancel->cancel(); });
        const auto cancelled = awaitError(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("1"),
            .targetFolder = root.path(),
            .fileName = QStringLiteral("pack.zip"),
            .cancel = cancel}));
        QCOMPARE(errorText(cancelled), QStringLiteral("Exception: Download cancelled."));

        // Cancelled while the body streams in.
        fx.server->on("GET", "/api/courses/{course}/resources/{resource}/download")
            .reply(FakeReply::stallMidBody(200, patterned(4 * 1024 * 1024)));
        auto midway = std::make_shared<ApiService::DownloadCancel>();
        // The request of the first part is already counted, so the wait below is for one more than
        // this number and not for a fixed total.
        const int before = fx.server->requests().size();
        // The task is kept and not awaited at once, so that the test can act while the download is
        // under way.
        auto task = api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("2"),
            .targetFolder = root.path(),
            .fileName = QStringLiteral("pack.zip"),
            .cancel = midway});
        QVERIFY(fx.server->waitForRequests(before + 1));
        QTest::qWait(200); // the head and half of the body arrive; the rest never comes
        midway->cancel();
        // The cancel came before this wait, so the task has to end although the server holds back
        // the rest of the body.
        const auto stopped = awaitError(std::move(task));
        QCOMPARE(errorText(stopped), QStringLiteral("Exception: Download cancelled."));

        // No answer within the limit.
        ApiTimeouts::setScale(0.001); // 300 ms
        // No cancel object is passed this time, so only the shortened limit can end the call, and
        // the error must be a time-out instead of the cancel message.
        fx.server->on("GET", "/api/courses/{course}/resources/{resource}/download").stall();
        const auto timedOut = awaitError(api.downloadProjectAsset({.courseId = QStringLiteral("7"),
            .resourceId = QStringLiteral("3"),
            .targetFolder = root.path(),
            .fileName = QStringLiteral("pack.zip")}));
        QVERIFY(isA<ApiTimeoutError>(timedOut));

        // Checked once after all three attempts: neither cancelling nor timing out may harm the
        // earlier file or leave a partial one behind.
        QCOMPARE(readFile(earlier), QByteArray("kept"));
        QCOMPARE(entriesOf(root.path()), QStringList{"pack.zip"});
    }

    // ----- Support ticket ------------------------------------------------------------------

    void supportTicketRequest()
    {
        ApiService::setSessionToken(QStringLiteral("s"));
        fx.server->on("POST", "/api/inquiries").reply(201, Json{{"success", true}, {"id", 12}});
        ApiService api;
        // The blanks and line breaks around name, email and message must be trimmed before
        // sending. The category is not sent as a field of its own but becomes part of the subject,
        // "Academy Support [Billing]".
        const Json answer = await(api.submitSupportTicket({.category = QStringLiteral("Billing"),
            .name = QStringLiteral(" Sam "),
            .email = QStringLiteral("  a@b.c "),
            .message = QStringLiteral("\n Help me \n")}));
        QCOMPARE(answer.at("id").get<int>(), 12);
        const RecordedRequest &request = fx.server->last();
        QCOMPARE(appHeaders(request), (QList<QByteArray>{"accept", "content-type", "authorization"}));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // Compares the order as well as the names, so fields added, lost or moved in the body are
        // noticed.
        QCOMPARE(request.jsonKeys(), (QStringList{"division", "type", "name", "email", "subject", "message"}));
        const Json body = *request.json();
        // Division and type are not among the caller's arguments; the client fills them in for
        // every ticket.
        QVERIFY(body.at("division") == Json("corvelle"));
        QVERIFY(body.at("type") == Json("support_ticket"));
        QVERIFY(body.at("name") == Json("Sam"));
        QVERIFY(body.at("email") == Json("a@b.c"));
        QVERIFY(body.at("subject") == Json("Academy Support [Billing]"));
        QVERIFY(body.at("message") == Json("Help me"));
    }

    void supportTicketRefused_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("text");
        // A message that is a number is turned into text and shown, not ignored.
        QTest::newRow("message number") << FakeReply::json(422, Json{{"message", 5}}) << QStringLiteral("Exception: 5");
        QTest::newRow("message text") << FakeReply::json(500, Json{{"message", "Queue full"}})
                                      << QStringLiteral("Exception: Queue full");
        // Only "message" is used for a ticket, so neither "error" nor "errors" reaches the user.
        // The wallet differs: there a text under "errors" is shown.
        QTest::newRow("error ignored") << FakeReply::json(
                                              422, Json{{"error", "bad"}, {"errors", Json{{"a", Json::array({"x"})}}}})
                                       << QStringLiteral("Exception: Unable to submit support ticket (422).");
        // The body reports success, but 202 is not one of the accepted statuses, so the ticket
        // counts as refused.
        QTest::newRow("accepted status 202") << FakeReply::json(202, Json{{"success", true}})
                                             << QStringLiteral("Exception: Unable to submit support ticket (202).");
    }

    void supportTicketRefused()
    {
        QFETCH(FakeReply, answer);
        QFETCH(QString, text);
        fx.server->on("POST", "/api/inquiries").reply(answer);
        ApiService api;
        const auto error = awaitError(ticket(api));
        QVERIFY(isA<ApiException>(error));
        QCOMPARE(errorText(error), text);
    }

    void supportTicketBodyAndTransportErrors()
    {
        ApiService api;
        // The body has to be JSON even when the status is a refusal, so this is a syntax error and
        // not the fixed text with 422. A wallet or download refusal without JSON gets the fixed
        // text instead.
        fx.server->on("POST", "/api/inquiries").reply(422, QByteArray("<html>refused</html>"), "text/html");
        QVERIFY(isA<ApiJsonSyntaxError>(awaitError(ticket(api))));
        // Valid JSON with an accepted status, but a list where an object is expected, which is
        // reported as a different kind of error from unreadable text.
        fx.server->on("POST", "/api/inquiries").reply(200, Json::array());
        QVERIFY(isA<ApiJsonShapeError>(awaitError(ticket(api))));
        // Shortened only now, so that the two answered requests above run with the normal limit.
        ApiTimeouts::setScale(0.02);
        fx.server->on("POST", "/api/inquiries").stall();
        QVERIFY(isA<ApiTimeoutError>(awaitError(ticket(api))));
    }

    // ----- Wallet --------------------------------------------------------------------------

    void walletRead()
    {
        ApiService::setSessionToken(QStringLiteral("session"));
        fx.server->on("GET", "/api/student/wallet").reply(200, Json{{"balance", 12.5}});
        // The token of the client's own user goes before the session token, which is set as well
        // in this test.
        ApiService mine(userWithToken(QStringLiteral("mine")));
        QCOMPARE(await(mine.getWallet()).at("balance").get<double>(), 12.5);
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer mine"));
        QCOMPARE(appHeaders(fx.server->last()), (QList<QByteArray>{"accept", "authorization"}));
        // A user whose token is empty counts as having none, so the request falls back to the
        // session token instead of sending an empty one.
        ApiService withoutToken(userWithToken(QString()));
        await(withoutToken.getWallet());
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer session"));
    }

    void walletRefused_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("403 message") << FakeReply::json(403, Json{{"message", "Students only."}})
                                     << QStringLiteral("Exception: Students only.");
        // Without a "message" the text is taken from inside "errors", out of the list kept under
        // the field's name.
        QTest::newRow("422 errors") << FakeReply::json(
                                           422, Json{{"errors", Json{{"user", Json::array({"Suspended."})}}}})
                                    << QStringLiteral("Exception: Suspended.");
        QTest::newRow("500 plain") << FakeReply::bytes(500, "boom")
                                   << QStringLiteral("Exception: Failed to load wallet ledger (HTTP 500).");
        // As with the catalogue, 201 is not accepted in place of 200, even with a JSON object as
        // the body.
        QTest::newRow("201 refused") << FakeReply::json(201, Json::object())
                                     << QStringLiteral("Exception: Failed to load wallet ledger (HTTP 201).");
    }

    void walletRefused()
    {
        QFETCH(FakeReply, answer);
        QFETCH(QString, text);
        fx.server->on("GET", "/api/student/wallet").reply(answer);
        ApiService api;
        QCOMPARE(errorText(awaitError(api.getWallet())), text);
    }

    void walletTransportErrors()
    {
        ApiService api;
        // The status and the content type are right, so only the body itself can cause the syntax
        // error.
        fx.server->on("GET", "/api/student/wallet").reply(200, QByteArray("not json"), "application/json");
        QVERIFY(isA<ApiJsonSyntaxError>(awaitError(api.getWallet())));
        ApiTimeouts::setScale(0.02);
        fx.server->on("GET", "/api/student/wallet").stall();
        QVERIFY(isA<ApiTimeoutError>(awaitError(api.getWallet())));
        // Closing comes last because no later request could be answered. A closed server gives a
        // transport error, while the stalled one above gives a time-out.
        fx.server->close();
        QVERIFY(isA<ApiTransportError>(awaitError(api.getWallet())));
    }
};

ORVANA_GUILESS_TEST(ApiCatalogueTest)
#include "tst_api_catalogue.moc"
