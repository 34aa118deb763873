// The course editor's view of a course: every key read in its text, number or JSON-true form, a
// number sent as decimal text read as that number, and anything else of the wrong kind as missing,
// so that the creator always opens.

#include "data/models/instructor_course_detail.h"
#include "data/models/json_read.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

namespace {

Json detailJson(const char *text)
{
    return Json::parse(text);
}

template <typename T>
QString shown(const std::optional<T> &value)
{
    if (!value)
        return QStringLiteral("<none>");
    // The branches must be chosen at compile time: QString::number takes no QString, so a plain if
    // would not compile for texts. For reals, 17 significant digits are enough to tell any two
    // doubles apart; 12.75 still prints as "12.75" and 1e30 as "1e+30".
    if constexpr (std::is_same_v<T, QString>)
        return *value;
    else if constexpr (std::is_same_v<T, double>)
        return QString::number(*value, 'g', 17);
    else
        return QString::number(*value);
}

} // namespace

class InstructorCourseDetailTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheCourseOfData();
    void readsNumbersByKind_data();
    void readsNumbersByKind();
    void flagsAreTrueOnlyForJsonTrue_data();
    void flagsAreTrueOnlyForJsonTrue();
    void listsKeepTheirObjects();
};

// Covers where the course is found: inside "data" when that is an object, else in the answer
// itself. The minimum of exam questions is read from the top level, beside "data".
void InstructorCourseDetailTest::readsTheCourseOfData()
{
    // "min_exam_questions" stands outside "data" on purpose; a reader that went into "data" for
    // every key would lose it.
    const auto detail = InstructorCourseDetail::fromJson(detailJson(R"({"min_exam_questions": 25, "data": {
        "title": "Houdini", "price": 49, "description": "FX", "thumbnail": "storage/t.png",
        "preview_video": "storage/p.mp4", "promo_video_size_bytes": 1048576, "promo_video_size_formatted": "1 MB",
        "category_id": 4, "category": "3D, VFX & Animation", "level": "Advanced", "program_type": "BOOTCAMP",
        "has_certificate": true}})"));
    QCOMPARE(detail.minExamQuestions(), std::optional<double>(25));
    QCOMPARE(shown(detail.title()), QStringLiteral("Houdini"));
    QCOMPARE(detail.price(), std::optional<double>(49));
    QCOMPARE(shown(detail.categoryId()), QStringLiteral("4")); // a number as text
    QCOMPARE(shown(detail.level()), QStringLiteral("Advanced")); // the form lower-cases and checks it
    QCOMPARE(shown(detail.programType()), QStringLiteral("BOOTCAMP"));
    QCOMPARE(detail.promoVideoSizeBytes(), std::optional<qint64>(1048576));
    QVERIFY(detail.hasCertificate());

    // Without "data" the answer is the course; a "data" that is not an object does not count.
    const auto bare = InstructorCourseDetail::fromJson(detailJson(R"({"title": "Bare", "data": [1]})"));
    // "data" is the list [1] here, so the title comes from the top level.
    QCOMPARE(shown(bare.title()), QStringLiteral("Bare"));
    QVERIFY(!bare.minExamQuestions());
    // An answer that is not an object gives a default detail and does not throw.
    QCOMPARE(InstructorCourseDetail::fromJson(detailJson("[]")), InstructorCourseDetail());

    // A number that overflowed (built in memory: the parser refuses such a literal) reads as missing.
    const double infinite = std::numeric_limits<double>::infinity();
    // Covers reals and an integer alike. Converting an infinite double to a 64-bit integer is
    // undefined in C++, so the size has to be checked before it is cut.
    const auto overflowed = InstructorCourseDetail::fromJson(
        Json{{"min_exam_questions", infinite}, {"price", infinite}, {"promo_video_size_bytes", infinite}});
    QVERIFY(!overflowed.price() && !overflowed.promoVideoSizeBytes() && !overflowed.minExamQuestions());
}

// Each row is one raw JSON value with the result expected from three readers: a real, an integer
// and the stricter top-level minimum. The expected texts are in the form that shown gives.
void InstructorCourseDetailTest::readsNumbersByKind_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("price");      // a real
    QTest::addColumn<QString>("sizeBytes");  // an integer
    QTest::addColumn<QString>("minimum");    // the top-level minimum: JSON numbers only
    QTest::newRow("integer") << QByteArray("49") << "49" << "49" << "49";
    // Cutting drops the fraction for the integer only: 12.75 stays 12.75 as a price and becomes 12
    // as a size.
    QTest::newRow("real: integers cut") << QByteArray("12.75") << "12.75" << "12" << "12.75";
    // The price and the size accept a number written as text, "12.5" giving 12.5 and 12, while the
    // minimum reads the same text as missing.
    QTest::newRow("decimal text") << QByteArray("\"12.5\"") << "12.5" << "12" << "<none>";
    QTest::newRow("integer text") << QByteArray("\" 7 \"") << "7" << "7" << "<none>";
    QTest::newRow("letters") << QByteArray("\"abc\"") << "<none>" << "<none>" << "<none>";
    // 1e30 is a valid real but lies far above the 64-bit limit of about 9.22e18, so only the
    // integer is missing; it is not clipped to the limit.
    QTest::newRow("does not fit 64 bits") << QByteArray("1e30") << "1e+30" << "<none>" << "1e+30";
    QTest::newRow("boolean") << QByteArray("true") << "<none>" << "<none>" << "<none>";
    QTest::newRow("list") << QByteArray("[1]") << "<none>" << "<none>" << "<none>";
    QTest::newRow("null") << QByteArray("null") << "<none>" << "<none>" << "<none>";
}

void InstructorCourseDetailTest::readsNumbersByKind()
{
    QFETCH(QByteArray, value);
    // The value is pasted in as raw JSON, so a row meant as text has to bring its own quotes.
    const QByteArray json = "{\"min_exam_questions\": " + value + ", \"price\": " + value +
        ", \"promo_video_size_bytes\": " + value + "}";
    const auto detail = InstructorCourseDetail::fromJson(Json::parse(json.toStdString()));
    QTEST(shown(detail.price()), "price");
    QTEST(shown(detail.promoVideoSizeBytes()), "sizeBytes");
    QTEST(shown(detail.minExamQuestions()), "minimum");
}

// Only JSON true sets a flag. The number 1 and the text "true" leave it unset, and neither is an
// error.
void InstructorCourseDetailTest::flagsAreTrueOnlyForJsonTrue_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("set");
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("the number 1") << QByteArray("1") << false;
    QTest::newRow("the text true") << QByteArray("\"true\"") << false;
    QTest::newRow("null") << QByteArray("null") << false;
}

void InstructorCourseDetailTest::flagsAreTrueOnlyForJsonTrue()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, set);
    // The same value goes to a flag of the course and to two flags of a nested lesson, so the rule
    // is checked at both depths.
    const QByteArray json = "{\"has_certificate\": " + value + ", \"sections\": [{\"lessons\": [{\"is_preview\": " +
        value + ", \"is_hls_converted\": " + value + "}]}]}";
    const auto detail = InstructorCourseDetail::fromJson(Json::parse(json.toStdString()));
    QCOMPARE(detail.hasCertificate(), set);
    QCOMPARE(detail.sections().at(0).lessons.at(0).isPreview, set);
    QCOMPARE(detail.sections().at(0).lessons.at(0).isHlsConverted, set);
}

// Each list mixes objects with something else: 3 among the sections, "x" among the lessons, null
// among the resources, "skip" among the questions. The strays are dropped and the objects keep
// their order.
void InstructorCourseDetailTest::listsKeepTheirObjects()
{
    const auto detail = InstructorCourseDetail::fromJson(detailJson(R"({"data": {
        "sections": [3, {"id": "12", "title": "Intro", "lessons": [{"id": 5, "title": "Welcome",
            "duration_seconds": 754, "duration_minutes": "20", "video_file": "storage/a.mp4", "video_url": "https://x/a",
            "video_size_bytes": 2048, "video_size_formatted": "2 KB", "processing_status": "ready"}, "x"]},
            {"title": "Empty", "lessons": "none"}],
        "resources": [{"id": 2, "title": "Pack", "file_url": "storage/p.zip", "file_type": "project_zip",
            "file_size": 1024}, null],
        "exam": {"title": "Final", "passing_percentage": 65, "time_limit_minutes": "40",
            "questions": [{"question_text": "Q1", "options": ["a", 2, true], "correct_option_index": 6,
            "points": 7.9}, "skip"]}}})"));
    QCOMPARE(detail.sections().size(), std::size_t(2));
    const InstructorCourseDetail::Section &intro = detail.sections()[0];
    // The id was sent as the text "12".
    QCOMPARE(intro.id, std::optional<qint64>(12));
    QCOMPARE(intro.lessons.size(), std::size_t(1));
    const InstructorCourseDetail::Lesson &lesson = intro.lessons[0];
    // Seconds and minutes are read from their own keys and not worked out from each other: 754
    // seconds is under 13 minutes, yet the minutes stay at the 20 that was sent.
    QCOMPARE(lesson.durationSeconds, std::optional<qint64>(754));
    QCOMPARE(lesson.durationMinutes, std::optional<qint64>(20));
    QCOMPARE(shown(lesson.videoFile), QStringLiteral("storage/a.mp4"));
    QCOMPARE(shown(lesson.videoUrl), QStringLiteral("https://x/a"));
    QCOMPARE(shown(lesson.processingStatus), QStringLiteral("ready"));
    QVERIFY(detail.sections()[1].lessons.empty()); // a "lessons" that is not a list

    QCOMPARE(detail.resources().size(), std::size_t(1));
    QCOMPARE(shown(detail.resources()[0].fileSize), QStringLiteral("1024"));

    // Must come before the lines that use exam() as a pointer: a failed QVERIFY leaves the test
    // function, so a missing exam is not dereferenced.
    QVERIFY(detail.exam());
    QCOMPARE(detail.exam()->passingPercentage, std::optional<qint64>(65)); // the form checks the allowed set
    QCOMPARE(detail.exam()->timeLimitMinutes, std::optional<qint64>(40));
    QCOMPARE(detail.exam()->questions.size(), std::size_t(1));
    const InstructorCourseDetail::ExamQuestion &question = detail.exam()->questions[0];
    // Options that are not texts are turned into text, 2 into "2" and true into "true", so their
    // places in the list do not shift.
    QCOMPARE(question.options, (QStringList{QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("true")}));
    // Index 6 is kept although there are just three options, 0 to 2; the reader does not check the
    // index against the list.
    QCOMPARE(question.correctOptionIndex, std::optional<qint64>(6));
    // The points are cut like other integers: 7.9 gives 7.
    QCOMPARE(question.points, std::optional<qint64>(7));

    // An "exam" that is not an object counts as no exam.
    QVERIFY(!InstructorCourseDetail::fromJson(detailJson(R"({"exam": "none"})")).exam());
}

ORVANA_GUILESS_TEST(InstructorCourseDetailTest)
#include "tst_instructor_course_detail.moc"
