#include "data/models/course_list_decoder.h"
#include "data/models/json_read.h"

#include "support/await.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <exception>

namespace {

// A catalogue answer of n courses with a few lessons each.
QByteArray catalogue(int n)
{
    Json data = Json::array();
    for (int i = 0; i < n; ++i) {
        Json lessons = Json::array();
        for (int k = 0; k < 4; ++k)
            lessons.push_back(
                {{"id", i * 10 + k}, {"title", "Lesson " + std::to_string(k)}, {"duration_seconds", 300 + k}});
        data.push_back({{"id", i}, {"title", "Course " + std::to_string(i)}, {"instructor", {{"name", "Lina"}}},
            {"price", "49.5"}, {"description", std::string(200, 'd')}, {"lessons", std::move(lessons)}});
    }
    return jsonread::dump(Json{{"data", std::move(data)}});
}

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
        QTest::newRow("element not an object") << QByteArray(R"({"data":[{"id":1},2]})");
        QTest::newRow("invalid utf-8") << QByteArray("{\"data\":[{\"title\":\"\xff\"}]}");
        QTest::newRow("deep nesting") << (QByteArray(R"({"data":[{"title":)") + QByteArray(100000, '['));
    }
    void refusesOtherShapes()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!decodeCourseList(body));
        for (const qsizetype limit : {qsizetype(0), kCourseListInlineDecodeLimit}) {
            const std::exception_ptr error = testsupport::awaitError(decodeCourseListAsync(body, limit));
            QVERIFY(error);
            QVERIFY_THROWS_EXCEPTION(CourseListDecodeError, std::rethrow_exception(error));
        }
    }

    void decodesInOrder()
    {
        const QByteArray body = catalogue(50);
        const auto inline_ = decodeCourseList(body);
        QVERIFY(inline_);
        QCOMPARE(inline_->size(), size_t(50));
        QCOMPARE(inline_->at(7).id(), QStringLiteral("7"));
        QCOMPARE(inline_->at(7).lessons().at(3).duration(), QStringLiteral("05:03"));
        QCOMPARE(inline_->at(7).price(), 49.5);
        QCOMPARE(testsupport::await(decodeCourseListAsync(body, 0)), *inline_);
        QVERIFY(testsupport::await(decodeCourseListAsync(R"({"data":[]})", 0)).empty());
    }

    void largeBodiesDecodeOffTheUiThread()
    {
        const QByteArray body = catalogue(2000); // about 2 MB
        QVERIFY(body.size() > kCourseListInlineDecodeLimit);

        // Above the limit the call returns at once, with the work on a worker thread ...
        QCoro::Task<std::vector<CourseModel>> pending = decodeCourseListAsync(body);
        QVERIFY(!pending.isReady());
        QCOMPARE(testsupport::await(std::move(pending)).size(), size_t(2000));
        // ... and the records are handed back on the thread that awaits them.
        QCOMPARE(testsupport::await(threadAfterDecode(body, 0)), QCoreApplication::instance()->thread());

        // A small body decodes inline: finished before the call returns.
        QVERIFY(decodeCourseListAsync(catalogue(3)).isReady());
    }
};

QTEST_GUILESS_MAIN(CourseListDecoderTest)
#include "tst_course_list_decoder.moc"
