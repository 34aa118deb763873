/*
 * Runs catalogue bodies through the course list decoder and checks its results, its refusals and
 * the thread it works on. The direct call reports a refused body as an empty optional, the
 * asynchronous one by throwing CourseListDecodeError. For the fast reader the general parser is
 * the reference: both read the same body and the records must be equal. The size limit passed to
 * the asynchronous call decides between decoding inline and on a worker, so the tests pass 0 to
 * send even small bodies to the worker.
 */
#include "data/models/course_list_decoder.h"
#include "data/models/json_read.h"
#include "data/models/json_view_document.h"
#include "support/test_main.h"

#include <QByteArray>

#include "support/await.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <exception>

namespace {

// A catalogue answer of n courses with a few lessons each.
QByteArray catalogue(int n)
{
    // Lesson ids are the course number times ten plus 0 to 3, so they do not repeat: course 7 has
    // 70 to 73. Durations run from 300 to 303 seconds, which decodesInOrder relies on.
    Json data = Json::array();
    for (int i = 0; i < n; ++i) {
        Json lessons = Json::array();
        for (int k = 0; k < 4; ++k)
            lessons.push_back(
                {{"id", i * 10 + k}, {"title", "Lesson " + std::to_string(k)}, {"duration_seconds", 300 + k}});
        // The price is sent as a text though the model gives a number, and the long description
        // adds bulk for the size limit.
        data.push_back({{"id", i}, {"title", "Course " + std::to_string(i)}, {"instructor", {{"name", "Lina"}}},
            {"price", "49.5"}, {"description", std::string(200, 'd')}, {"lessons", std::move(lessons)}});
    }
    return jsonread::dump(Json{{"data", std::move(data)}});
}

// Takes the body by value, so it lives in the coroutine's frame across the suspension. The decoded
// list is dropped; what counts is the thread on which the code after co_await resumes.
QCoro::Task<QThread *> threadAfterDecode(QByteArray body, qsizetype limit)
{
    co_await decodeCourseListAsync(std::move(body), limit);
    co_return QThread::currentThread();
}

} // namespace

class CourseListDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void refusesOtherShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html>502 Bad Gateway</html>");
        QTest::newRow("list") << QByteArray(R"([{"id":1}])");
        QTest::newRow("no data") << QByteArray(R"({"courses":[]})");
        QTest::newRow("data an object") << QByteArray(R"({"data":{"id":1}})");
        QTest::newRow("data null") << QByteArray(R"({"data":null})");
        // One element that is not an object refuses the whole list; the valid course before it is
        // not returned on its own.
        QTest::newRow("element not an object") << QByteArray(R"({"data":[{"id":1},2]})");
        QTest::newRow("invalid utf-8") << QByteArray("{\"data\":[{\"title\":\"\xff\"}]}");
        // 100,000 lists opened and not closed: a reader that recurses once per level without a
        // bound could exhaust the stack on this.
        QTest::newRow("deep nesting") << (QByteArray(R"({"data":[{"title":)") + QByteArray(100000, '['));
    }
    void refusesOtherShapes()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!decodeCourseList(body));
        // With 0 a body of any length above zero goes to the worker; the usual limit keeps bodies
        // that fit it inline. The error must reach the awaiting caller either way.
        for (const qsizetype limit : {qsizetype(0), kCourseListInlineDecodeLimit}) {
            const std::exception_ptr error = testsupport::awaitError(decodeCourseListAsync(body, limit));
            QVERIFY(error);
            // Rethrown to check its type. The check above comes first because a null exception
            // pointer must not be rethrown.
            QVERIFY_THROWS_EXCEPTION(CourseListDecodeError, std::rethrow_exception(error));
        }
    }

    // The fast reader gives the records the general parser gives, whatever the body holds; what it
    // refuses (integers beyond 64 bits, a byte-order mark, a NUL after the value) falls back.
    void fastReaderMatchesGeneralParser_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fastReaderTakesIt");
        const QByteArray lesson = R"({"id":7,"title":"Intro","duration_seconds":"75","can_access":"false"})";
        QTest::newRow("repeated keys")
            << QByteArray(
                   R"({"data":[{"id":1,"title":"first","title":"second","price":"9.5","price":null,"is_trending":"yes"}]})")
            << true;
        QTest::newRow("repeated data") << QByteArray(R"({"data":[{"id":1}],"data":[{"id":2},{"id":3}]})") << true;
        // The second number is 2^64, one more than the largest unsigned 64-bit value. The next row
        // holds that largest value and the smallest signed one, and both still fit.
        QTest::newRow("big integers")
            << QByteArray(R"({"data":[{"id":123456789012345678901234567890,"students_count":18446744073709551616}]})")
            << false;
        QTest::newRow("largest integers")
            << QByteArray(R"({"data":[{"id":18446744073709551615,"students_count":-9223372036854775808}]})") << true;
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf{\"data\":[{\"id\":1}]}") << false;
        // The length is given because a constructor reading up to the NUL would drop the rest: 19
        // bytes of JSON, the NUL and 8 bytes of "trailing" make 28.
        QTest::newRow("nul after the value") << QByteArray("{\"data\":[{\"id\":1}]}\0trailing", 28) << false;
        QTest::newRow("numbers")
            << QByteArray(
                   R"({"data":[{"id":-0,"rating":-0.0,"progress":1e-400,"duration_minutes":1.9e2,"price":1E2,"lessons_count":2.5}]})")
            << true;
        QTest::newRow("texts as numbers")
            << QByteArray(
                   R"({"data":[{"id":"\u0031","duration_minutes":" 0x1F ","students_count":"1,234 learners","price":" .5 ",)"
                   R"("discounted_price":"\u00a07\u00a0","has_certificate":"No","is_recommended":"\tTRUE\n"}]})")
            << true;
        QTest::newRow("lists and objects as texts")
            << QByteArray(
                   R"({"data":[{"id":{"b":1,"a":[true,null,2.50]},"title":["x",{"y":"z"}],"instructor":{"name":{"n":1}},)"
                   R"("category":"  Rendering  ","duration":{"m":5},"level":[]}]})")
            << true;
        QTest::newRow("escapes and scripts") << QByteArray("{\"data\":[{\"id\":\"c\\\"1\\\"\",\"title\":"
                                                           "\"\\ud83c\\udfac Cut\\u0000s\",\"titleAr\":\"مونتاج\","
                                                           "\"description\":\"\\/\\b\\f\\n\\r\\t\"}]}")
                                             << true;
        QTest::newRow("sections") << QByteArray(
                                         R"({"data":[{"id":2,"lessons":[],"sections":[{"title":"A","lessons":[)" +
                                         lesson + R"(,3]},7,{"lessons":{"x":1}},{"title":null,"lessons":[)" + lesson +
                                         R"(]}]}]})")
                                  << true;
        QTest::newRow("flat lessons") << QByteArray(
                                             R"({"data":[{"id":3,"lessons":[)" + lesson + "," + lesson + R"(,"x"]}]})")
                                      << true;
        // The object starts without its closing brace, gets k0 to k99 appended, and is closed
        // after the title. The title is therefore the last of 102 keys and has to be found behind
        // all the unknown ones.
        QTest::newRow("many keys") << []() -> QByteArray {
            QByteArray object = R"({"id":"wide")";
            for (int i = 0; i < 100; ++i)
                object += ",\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
            return R"({"data":[)" + object + R"(,"title":"last"}]})";
        }() << true;
        // The answer object, the data list and the course object are three levels already, so 253
        // lists reach 256. One more, in the next row, makes 257 and is refused.
        QTest::newRow("nesting at the limit")
            << QByteArray(R"({"data":[{"title":)" + QByteArray(253, '[') + QByteArray(253, ']') + "}]}") << true;
        QTest::newRow("nesting past the limit")
            << QByteArray(R"({"data":[{"title":)" + QByteArray(254, '[') + QByteArray(254, ']') + "}]}") << false;
        QTest::newRow("lone surrogate") << QByteArray(R"({"data":[{"title":"\ud800"}]})") << false;
        // 1e400 is beyond the largest double and is refused, while 1e-400 in the "numbers" row is
        // merely too small and is taken.
        QTest::newRow("number too large") << QByteArray(R"({"data":[{"price":1e400}]})") << false;
        QTest::newRow("not json") << QByteArray(R"({"data":[{"id":1},]})") << false;
    }
    void fastReaderMatchesGeneralParser()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, fastReaderTakesIt);
        // Asks the fast reader directly. decodeCourseList falls back without a sign, so equal
        // records alone would not show which reader produced them.
        QCOMPARE(jsonread::JsonViewDocument::parse(body) != nullptr, fastReaderTakesIt);
        const std::optional<Json> parsed = jsonread::parse(body);
        const auto general = parsed ? courseListFromJson(*parsed) : std::nullopt;
        const auto fast = decodeCourseList(body);
        // Two refusals count as agreement. This check also makes it valid to dereference both
        // results once the fast one is set.
        QCOMPARE(fast.has_value(), general.has_value());
        if (fast)
            QCOMPARE(*fast, *general);
    }

    void decodesInOrder()
    {
        const QByteArray body = catalogue(50);
        const auto inline_ = decodeCourseList(body);
        QVERIFY(inline_);
        QCOMPARE(inline_->size(), size_t(50));
        QCOMPARE(inline_->at(7).id(), QStringLiteral("7"));
        // Lesson 3 lasts 300 + 3 = 303 seconds, which is 5 minutes and 3 seconds.
        QCOMPARE(inline_->at(7).lessons().at(3).duration(), QStringLiteral("05:03"));
        QCOMPARE(inline_->at(7).price(), 49.5);
        QCOMPARE(testsupport::await(decodeCourseListAsync(body, 0)), *inline_);
        // An empty data list is a valid answer with no courses, not a refusal.
        QVERIFY(testsupport::await(decodeCourseListAsync(R"({"data":[]})", 0)).empty());
    }

    void largeBodiesDecodeOffTheUiThread()
    {
        const QByteArray body = catalogue(2000); // about 2 MB
        // Guards the premise: were the limit raised past this body's size, the test should stop
        // here rather than examine the inline path.
        QVERIFY(body.size() > kCourseListInlineDecodeLimit);

        // Above the limit the call returns at once, with the work on a worker thread ...
        QCoro::Task<std::vector<CourseModel>> pending = decodeCourseListAsync(body);
        // Asked before the await, because a finished task would look the same whichever thread had
        // done the work.
        QVERIFY(!pending.isReady());
        QCOMPARE(testsupport::await(std::move(pending)).size(), size_t(2000));
        // ... and the records are handed back on the thread that awaits them.
        QCOMPARE(testsupport::await(threadAfterDecode(body, 0)), QCoreApplication::instance()->thread());

        // A small body decodes inline: finished before the call returns.
        QVERIFY(decodeCourseListAsync(catalogue(3)).isReady());
    }
};

ORVANA_GUILESS_TEST(CourseListDecoderTest)
#include "tst_course_list_decoder.moc"
