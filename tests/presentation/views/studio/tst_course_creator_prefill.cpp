// The course creator's edit-mode prefill from the instructor's course read, as the academy sends
// it (JSON read through InstructorCourseDetail): every fallback and allowed set, numbers sent as
// text, as infinity and out of range, lists and objects of the wrong kind, the server's media
// addresses remembered, and the questions generated when none could be read.

#include "data/models/instructor_course_detail.h"
#include "data/models/json_read.h"
#include "presentation/views/studio/course_creator_flow.h"
#include "presentation/views/studio/course_creator_prefill.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A value the JSON text cannot hold as a number (1e999 does not parse): written as the text
// "INF" in the rows, made infinite here.
void makeInfinite(Json &json)
{
    // Only a string that is exactly INF is replaced, at whatever depth it stands, so no row can
    // use that word as ordinary text. A text such as "1e999" stays a string and reaches the reader
    // as one.
    if (json.is_string() && json.get<std::string>() == "INF") {
        json = std::numeric_limits<double>::infinity();
    } else if (json.is_structured()) {
        // Walking an object this way visits its values, not its keys, so lists and objects share
        // one branch. The reference matters: the recursion changes the elements in place, and a
        // copy would leave the caller's JSON as it was.
        for (Json &element : json)
            makeInfinite(element);
    }
}

// Text that does not parse gives a null Json instead of stopping the test. A row's literal
// therefore has to be valid JSON, or its test would run on an answer with no fields and see only
// the fallbacks.
Json parsed(const char *text)
{
    const auto json = jsonread::parse(QByteArray(text));
    // Copied out of the parse result so that it can be changed before it is returned.
    Json result = json ? *json : Json();
    makeInfinite(result);
    return result;
}

// The creator opened in edit mode on this answer of the course read.
CourseCreatorState prefilled(const Json &answer, bool isAdmin = false)
{
    // The prefill callback holds this object by reference, so it has to be run before this
    // function returns. The returned state is a value of its own, which each test may change
    // freely.
    const InstructorCourseDetail detail = InstructorCourseDetail::fromJson(answer);
    CourseCreatorState state;
    // The minimum number of questions is taken from the same answer as the course, so a row sets
    // it by sending min_exam_questions: a 3 there makes the form open with three generated
    // questions when the exam has none.
    creatorflow::open(state, {.isAdmin = isAdmin,
                                 .isEditMode = true,
                                 .detailMinimum = detail.minExamQuestions(),
                                 .prefill = [&detail](CourseCreatorState &s) {
                                     creatorprefill::apply(s, detail);
                                     return true;
                                 }});
    return state;
}

// A course with one section holding one lesson, made of the given lesson's JSON.
Json withLesson(const char *lesson)
{
    // The lesson is pasted in as text, so it must be one complete JSON object. Parsing happens
    // after the pasting, which lets an INF inside the lesson become infinite as well. The
    // temporary bytes live until the whole expression ends, long enough for the parse to read
    // them.
    return parsed((u"{\"data\": {\"sections\": [{\"title\": \"S\", \"lessons\": ["_s + QString::fromUtf8(lesson) +
        u"]}]}}"_s)
                      .toUtf8()
                      .constData());
}

Json withQuestion(const char *question)
{
    // The given question is the only one in the exam, which is why the test may expect exactly one
    // draft. The exam has no other fields, so its title and limits take their fallbacks.
    return parsed((u"{\"data\": {\"exam\": {\"questions\": ["_s + QString::fromUtf8(question) + u"]}}}"_s)
                      .toUtf8()
                      .constData());
}

} // namespace

// QTest runs each slot that has a _data twin once per row of that twin, and the last two slots
// once each. Every run builds its own state through prefilled(), so the slots do not depend on
// their order.
class TestCourseCreatorPrefill : public QObject {
    Q_OBJECT

private slots:
    void courseFields_data();
    void courseFields();
    void lessons_data();
    void lessons();
    void curriculumShapes_data();
    void curriculumShapes();
    void examSettings_data();
    void examSettings();
    void questions_data();
    void questions();
    void questionsGeneratedWhenNoneRead_data();
    void questionsGeneratedWhenNoneRead();
    void resourcesAndServerAddresses();
    void wholeCourse();
};

// One course field: what the form shows for what the academy sent.
void TestCourseCreatorPrefill::courseFields_data()
{
    // The column names and types here must match the QFETCH lines of the test, since QTest looks
    // the values up by name and checks the type.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("field"); // price, level, programType, certificate, category, title
    QTest::addColumn<QString>("expected");
    QTest::newRow("price 49") << QByteArray(R"({"price": 49})") << "price" << "49.00";
    QTest::newRow("price missing") << QByteArray(R"({})") << "price" << "0.00";
    QTest::newRow("price as text") << QByteArray(R"({"price": "19.5"})") << "price" << "19.50";
    // Here the number itself is infinite by the time it is read. In the next row the text 1e999 is
    // still a string and goes out of range only when turned into a number. Both must end as 0.00
    // and not as a printed infinity.
    QTest::newRow("price infinite") << QByteArray(R"({"price": "INF"})") << "price" << "0.00";
    QTest::newRow("price infinite as text") << QByteArray(R"({"price": "1e999"})") << "price" << "0.00";
    QTest::newRow("price as words") << QByteArray(R"({"price": "free"})") << "price" << "0.00";
    QTest::newRow("price an object") << QByteArray(R"({"price": {"usd": 5}})") << "price" << "0.00";
    // Letter case is ignored and the lower-case form is kept, so Advanced gives advanced. A level
    // outside the known set, such as expert, becomes intermediate, the same as a missing one.
    QTest::newRow("level Advanced") << QByteArray(R"({"level": "Advanced"})") << "level" << "advanced";
    QTest::newRow("level expert") << QByteArray(R"({"level": "expert"})") << "level" << "intermediate";
    QTest::newRow("level missing") << QByteArray(R"({})") << "level" << "intermediate";
    QTest::newRow("programme BOOTCAMP") << QByteArray(R"({"program_type": "BOOTCAMP"})") << "programType"
                                        << "bootcamp";
    QTest::newRow("programme unknown") << QByteArray(R"({"program_type": "webinar"})") << "programType" << "course";
    // Only a JSON true turns the certificate on. Numbers and texts are not converted here, unlike
    // the price, where "19.5" is accepted.
    QTest::newRow("certificate true") << QByteArray(R"({"has_certificate": true})") << "certificate" << "true";
    QTest::newRow("certificate 1") << QByteArray(R"({"has_certificate": 1})") << "certificate" << "false";
    QTest::newRow("certificate \"true\"") << QByteArray(R"({"has_certificate": "true"})") << "certificate"
                                          << "false";
    // The expected text joins the id and the name with a bar, and a dash stands for no id. The id
    // 7 is sent as a number and kept as the text "7".
    QTest::newRow("category id and name") << QByteArray(R"({"category_id": 7, "category": "3D Production"})")
                                          << "category" << "7|3D Production";
    QTest::newRow("category missing") << QByteArray(R"({})") << "category" << "-|Development & Programming";
    QTest::newRow("title a number") << QByteArray(R"({"title": 5})") << "title" << "5";
}

void TestCourseCreatorPrefill::courseFields()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // The same course both as the answer's "data" and as the answer itself.
    for (const bool wrapped : {true, false}) {
        const Json course = parsed(body.constData());
        // The nested braces make an object with the single key "data", because the inner list is a
        // pair that starts with a string.
        const CourseCreatorState state = prefilled(wrapped ? Json{{"data", course}} : course);
        QString shown;
        // A field name without a branch here leaves the shown text empty, so a new kind of field
        // in the rows needs a branch of its own.
        if (field == u"price")
            shown = state.price;
        else if (field == u"level")
            shown = state.level;
        else if (field == u"programType")
            shown = state.programType;
        else if (field == u"certificate")
            shown = state.hasCertificate ? u"true"_s : u"false"_s;
        else if (field == u"category")
            shown = state.selectedCategoryId.value_or(u"-"_s) + u"|"_s + state.selectedCategory;
        else if (field == u"title")
            shown = state.title;
        QCOMPARE(shown, expected);
        // Checked for every row, so neither a category the academy names nor a missing one may
        // switch the form to a custom category.
        QVERIFY(!state.useCustomCategory);
    }
}

void TestCourseCreatorPrefill::lessons_data()
{
    QTest::addColumn<QByteArray>("lesson");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("video");
    // 754 seconds are 12 times 60 plus 34, hence 12 mins 34 secs, and the raw count is kept beside
    // the text.
    QTest::newRow("754 seconds") << QByteArray(R"({"duration_seconds": 754})") << "12 mins 34 secs" << qint64(754)
                                 << "";
    QTest::newRow("seconds as text") << QByteArray(R"({"duration_seconds": "754"})") << "12 mins 34 secs"
                                     << qint64(754) << "";
    // Minutes fill only the shown text. The seconds stay 0, since no exact length was sent.
    QTest::newRow("20 minutes") << QByteArray(R"({"duration_minutes": 20})") << "20 mins" << qint64(0) << "";
    QTest::newRow("neither") << QByteArray(R"({})") << "15 mins" << qint64(0) << "";
    // An infinite number of seconds counts as not sent, so the minutes decide: 3 mins and 0
    // seconds.
    QTest::newRow("seconds infinite") << QByteArray(R"({"duration_seconds": "INF", "duration_minutes": 3})")
                                      << "3 mins" << qint64(0) << "";
    // 1e30 parses as a finite number but does not fit a qint64, which ends near 9.2e18. It is
    // dropped before any conversion, leaving 0 seconds and the 15 mins fallback.
    QTest::newRow("seconds beyond 64 bits") << QByteArray(R"({"duration_seconds": 1e30})") << "15 mins" << qint64(0)
                                            << "";
    QTest::newRow("file over address")
        << QByteArray(R"({"video_file": "courses/7/a.mp4", "video_url": "https://cdn/a.mp4"})") << "15 mins"
        << qint64(0) << "courses/7/a.mp4";
    QTest::newRow("address alone") << QByteArray(R"({"video_url": "https://cdn/a.mp4"})") << "15 mins" << qint64(0)
                                   << "https://cdn/a.mp4";
    // An empty text counts as no file. If it won merely by being present, the lesson would lose
    // its video address.
    QTest::newRow("blank file keeps the address")
        << QByteArray(R"({"video_file": "", "video_url": "https://cdn/a.mp4"})") << "15 mins" << qint64(0)
        << "https://cdn/a.mp4";
}

void TestCourseCreatorPrefill::lessons()
{
    QFETCH(QByteArray, lesson);
    QFETCH(QString, duration);
    QFETCH(qint64, seconds);
    QFETCH(QString, video);
    const CourseCreatorState state = prefilled(withLesson(lesson.constData()));
    // QCOMPARE leaves the test function when it fails, so these size checks must stay ahead of the
    // indexing below.
    QCOMPARE(state.modules.size(), size_t(1));
    QCOMPARE(state.modules[0]->lessons.size(), size_t(1));
    const LessonDraft &draft = *state.modules[0]->lessons[0];
    QCOMPARE(draft.duration, duration);
    QCOMPARE(draft.durationSeconds, seconds);
    QCOMPARE(draft.videoSource, video);
}

void TestCourseCreatorPrefill::curriculumShapes_data()
{
    QTest::addColumn<QByteArray>("course");
    // One entry for each module, holding its number of lessons: {1, 2} means two modules, the
    // first with one lesson and the second with two.
    QTest::addColumn<QList<int>>("lessonsPerModule");
    // With no usable section the form still gets one module with one lesson, so there is something
    // to edit.
    QTest::newRow("empty sections") << QByteArray(R"({"sections": []})") << QList<int>{1};
    QTest::newRow("no sections") << QByteArray(R"({})") << QList<int>{1};
    QTest::newRow("sections not a list") << QByteArray(R"({"sections": {"title": "x"}})") << QList<int>{1};
    // The section titled A has no lessons and is given one, while the two empty objects in the
    // other section count as two real lessons.
    QTest::newRow("section without lessons") << QByteArray(R"({"sections": [{"title": "A"}, {"lessons": [{}, {}]}]})")
                                             << QList<int>{1, 2};
    // The 3 and the null are dropped from the sections, then the 1 and the "x" from the lessons,
    // which leaves one section with one lesson.
    QTest::newRow("elements that are not objects skipped")
        << QByteArray(R"({"sections": [3, {"lessons": [1, {}, "x"]}, null]})") << QList<int>{1};
}

void TestCourseCreatorPrefill::curriculumShapes()
{
    QFETCH(QByteArray, course);
    QFETCH(QList<int>, lessonsPerModule);
    const CourseCreatorState state = prefilled(Json{{"data", parsed(course.constData())}});
    QList<int> shape;
    for (const auto &module : state.modules)
        shape << int(module->lessons.size());
    // Comparing the whole list checks the number of modules, their order and their lesson counts
    // at once.
    QCOMPARE(shape, lessonsPerModule);
}

void TestCourseCreatorPrefill::examSettings_data()
{
    QTest::addColumn<QByteArray>("exam");
    QTest::addColumn<qint64>("pass");
    QTest::addColumn<qint64>("minutes");
    QTest::newRow("in their sets") << QByteArray(R"({"passing_percentage": 90, "time_limit_minutes": 45})")
                                   << qint64(90) << qint64(45);
    // Both values are ordinary numbers outside their allowed sets, so each goes to its fallback,
    // 80 and 30, and not to the nearest allowed value.
    QTest::newRow("pass 65, limit 40") << QByteArray(R"({"passing_percentage": 65, "time_limit_minutes": 40})")
                                       << qint64(80) << qint64(30);
    QTest::newRow("as text") << QByteArray(R"({"passing_percentage": "75", "time_limit_minutes": "20"})")
                             << qint64(75) << qint64(20);
    // The fraction is cut off, not rounded: 85.9 gives 85 where rounding would give 86, and 60.2
    // gives 60.
    QTest::newRow("fractions cut") << QByteArray(R"({"passing_percentage": 85.9, "time_limit_minutes": 60.2})")
                                   << qint64(85) << qint64(60);
    // -1e300 is finite but far outside 64 bits, so like the infinite value it is treated as not
    // sent.
    QTest::newRow("infinite and huge") << QByteArray(R"({"passing_percentage": "INF", "time_limit_minutes": -1e300})")
                                       << qint64(80) << qint64(30);
    QTest::newRow("missing") << QByteArray(R"({})") << qint64(80) << qint64(30);
}

void TestCourseCreatorPrefill::examSettings()
{
    QFETCH(QByteArray, exam);
    QFETCH(qint64, pass);
    QFETCH(qint64, minutes);
    const CourseCreatorState state = prefilled(Json{{"data", Json{{"exam", parsed(exam.constData())}}}});
    QCOMPARE(state.passingPercentage, pass);
    QCOMPARE(state.timeLimitMinutes, minutes);
}

void TestCourseCreatorPrefill::questions_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<qint64>("answer");
    QTest::addColumn<qint64>("points");
    const QStringList abcd{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("as sent") << QByteArray(R"({"options": ["a","b","c","d"], "correct_option_index": 2, "points": 15})")
                             << abcd << qint64(2) << qint64(15);
    // 7 is not an allowed number of points and becomes 5. The row also leaves out the correct
    // option, which then is the first one, index 0.
    QTest::newRow("points 7") << QByteArray(R"({"options": ["a","b","c","d"], "points": 7})") << abcd << qint64(0)
                              << qint64(5);
    // An index that fits 64 bits but lies outside the four options is moved to the nearest end: 6
    // becomes 3, and -1 in the next row becomes 0.
    QTest::newRow("answer 6") << QByteArray(R"({"options": ["a","b","c","d"], "correct_option_index": 6})") << abcd
                              << qint64(3) << qint64(5);
    QTest::newRow("answer -1") << QByteArray(R"({"options": ["a","b","c","d"], "correct_option_index": -1})") << abcd
                               << qint64(0) << qint64(5);
    // 1e40 cannot be held in 64 bits, so it is taken as missing and gives 0. It is not moved to
    // the upper end as 6 is.
    QTest::newRow("answer beyond 64 bits")
        << QByteArray(R"({"options": ["a","b","c","d"], "correct_option_index": 1e40})") << abcd << qint64(0)
        << qint64(5);
    // A question always ends up with four options: missing ones are filled with numbered
    // placeholders by position, and in the next row the fifth and sixth are cut off.
    QTest::newRow("two options") << QByteArray(R"({"options": ["a","b"]})")
                                 << QStringList{u"a"_s, u"b"_s, u"Option 3"_s, u"Option 4"_s} << qint64(0) << qint64(5);
    QTest::newRow("six options") << QByteArray(R"({"options": ["a","b","c","d","e","f"]})") << abcd << qint64(0)
                                 << qint64(5);
    // A text is not split at its comma. It is the wrong kind of value, so all four options are
    // placeholders.
    QTest::newRow("options not a list") << QByteArray(R"({"options": "a,b"})")
                                        << QStringList{u"Option 1"_s, u"Option 2"_s, u"Option 3"_s, u"Option 4"_s}
                                        << qint64(0) << qint64(5);
    QTest::newRow("numbers as text") << QByteArray(R"({"options": [1,2,3,4], "correct_option_index": "1", "points": "20"})")
                                     << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s} << qint64(1) << qint64(20);
}

void TestCourseCreatorPrefill::questions()
{
    QFETCH(QByteArray, question);
    QFETCH(QStringList, options);
    QFETCH(qint64, answer);
    QFETCH(qint64, points);
    const CourseCreatorState state = prefilled(withQuestion(question.constData()));
    QCOMPARE(state.examQuestions.size(), size_t(1));
    const ExamQuestionDraft &draft = *state.examQuestions[0];
    QCOMPARE(draft.options, options);
    QCOMPARE(draft.correctOptionIndex, answer);
    QCOMPARE(draft.points, points);
    // No row sends a question text, and it stays empty. Having been read at all is enough to keep
    // the question from being replaced by a generated one.
    QCOMPARE(draft.question, QString());
}

void TestCourseCreatorPrefill::questionsGeneratedWhenNoneRead_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("count");
    // The minimum stands beside "data" in the answer, not inside the course, and sets the count to
    // 3. The other rows send none and get 20.
    QTest::newRow("no exam") << QByteArray(R"({"min_exam_questions": 3, "data": {"title": "Color Grading"}})") << 3;
    QTest::newRow("exam without questions")
        << QByteArray(R"({"data": {"title": "Color Grading", "exam": {"questions": []}}})") << 20;
    QTest::newRow("exam not an object") << QByteArray(R"({"data": {"title": "Color Grading", "exam": [1]}})") << 20;
}

void TestCourseCreatorPrefill::questionsGeneratedWhenNoneRead()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, count);
    CourseCreatorState state = prefilled(parsed(answer.constData()));
    QCOMPARE(state.examQuestions.size(), size_t(count));
    // Index 2 is the third question, so every row must expect at least three. The text shows that
    // the course title was already in the state when the questions were generated.
    QCOMPARE(state.examQuestions[2]->question,
        u"Question 3: In Color Grading, what is the primary standard workflow for Module Topic 3?"_s);
    // The language pass leaves an edited course's questions in English.
    creatorflow::localizeDefaults(state, true, true);
    QVERIFY(state.examQuestions[0]->question.startsWith(u"Question 1: In Color Grading"_s));
}

void TestCourseCreatorPrefill::resourcesAndServerAddresses()
{
    // The state is not const because the end of the test edits it the way an instructor would. The
    // size sent as the text "1048576" must come out as a number.
    CourseCreatorState state = prefilled(parsed(R"({"data": {
        "thumbnail": "storage/covers/7.jpg", "preview_video": "courses/7/promo.mp4",
        "promo_video_size_bytes": "1048576", "promo_video_size_formatted": "1 MB",
        "sections": [{"lessons": [{"video_file": "courses/7/l1.mp4"}, {}]}],
        "resources": [{"id": 4, "title": "Scene", "file_url": "courses/7/scene.zip", "file_type": "blender",
                       "file_size": 2048}, {"title": "Notes"}, "skipped"]}})"));
    QCOMPARE(state.promoVideoSizeBytes, qint64(1048576));
    QCOMPARE(state.promoVideoSizeFormatted, u"1 MB"_s);
    // Three entries are sent, but the plain string is not an object and is dropped.
    QCOMPARE(state.projectAssets.size(), size_t(2));
    const ProjectAssetDraft &scene = *state.projectAssets[0];
    QCOMPARE(scene.id(), std::optional<qint64>(4));
    QCOMPARE(scene.fileType, u"blender"_s);
    // The draft holds the file size as text, so the number 2048 becomes "2048".
    QCOMPARE(scene.fileSize, u"2048"_s);
    // The second resource sent only a title: its type falls back to project_zip and its path stays
    // empty.
    QCOMPARE(state.projectAssets[1]->fileType, u"project_zip"_s);
    QCOMPARE(state.projectAssets[1]->filePath, QString());

    // The server's addresses are the server's until the instructor changes them.
    QVERIFY(state.storedThumbnail.holds(state.thumbnail));
    QVERIFY(state.storedPromoVideo.holds(state.promoVideo));
    LessonDraft &stored = *state.modules[0]->lessons[0];
    QVERIFY(stored.storedVideo.holds(stored.videoSource));
    // An empty address is never held as the server's, even though the remembered one is empty too.
    QVERIFY(!state.modules[0]->lessons[1]->storedVideo.holds(state.modules[0]->lessons[1]->videoSource)); // empty
    QVERIFY(scene.storedFile.holds(scene.filePath));
    // Only the draft's own address changes here. The remembered one stays, and the two no longer
    // match.
    stored.videoSource = u"/home/me/l1.mp4"_s;
    QVERIFY(!stored.storedVideo.holds(stored.videoSource));
    // Clearing the field counts as a change just as a new path does.
    state.thumbnail.clear();
    QVERIFY(!state.storedThumbnail.holds(state.thumbnail));
}

void TestCourseCreatorPrefill::wholeCourse()
{
    // The one test here that opens the creator as an administrator. It sends most fields together,
    // with mixed letter case and the category id as text.
    const CourseCreatorState state = prefilled(parsed(R"({"success": true, "min_exam_questions": 2, "data": {
        "title": "Unreal Lighting", "price": 49, "description": "Light it.", "category_id": "3",
        "category": "3D Production & Cinema VFX", "level": "BEGINNER", "program_type": "Masterclass",
        "has_certificate": false,
        "sections": [{"id": 11, "title": "Basics", "lessons": [
            {"id": 21, "title": "Intro", "duration_seconds": 90, "is_preview": true, "video_size_bytes": 5000000,
             "video_size_formatted": "4.8 MB", "is_hls_converted": true, "processing_status": "completed"}]}],
        "exam": {"title": "Final", "passing_percentage": 70, "time_limit_minutes": 25,
                 "questions": [{"question_text": "Why?", "options": ["a","b","c","d"], "correct_option_index": 1,
                                "points": 10}]}}})"),
        true);
    QCOMPARE(state.title, u"Unreal Lighting"_s);
    QCOMPARE(state.price, u"49.00"_s);
    QCOMPARE(state.description, u"Light it."_s);
    QCOMPARE(state.level, u"beginner"_s);
    QCOMPARE(state.programType, u"masterclass"_s);
    QCOMPARE(state.minExamQuestions, qint64(2));
    QVERIFY(!state.hasCertificate);
    const ModuleDraft &module = *state.modules[0];
    QCOMPARE(module.id(), std::optional<qint64>(11));
    QCOMPARE(module.title, u"Basics"_s);
    const LessonDraft &lesson = *module.lessons[0];
    QCOMPARE(lesson.id(), std::optional<qint64>(21));
    QCOMPARE(lesson.title, u"Intro"_s);
    // 90 seconds are 1 minute and 30 seconds. The unit stays "mins" for a single minute as well.
    QCOMPARE(lesson.duration, u"1 mins 30 secs"_s);
    QVERIFY(lesson.isPreview);
    QCOMPARE(lesson.videoSizeBytes, qint64(5000000));
    QCOMPARE(lesson.videoSizeFormatted, u"4.8 MB"_s);
    QVERIFY(lesson.isHlsConverted);
    QCOMPARE(lesson.processingStatus, u"completed"_s);
    // The exam is read although the course has no certificate.
    QCOMPARE(state.examTitle, u"Final"_s);
    QCOMPARE(state.passingPercentage, qint64(70));
    QCOMPARE(state.timeLimitMinutes, qint64(25));
    // The academy asks for at least 2 questions but sent 1, and the form keeps that one without
    // adding generated ones to reach the minimum.
    QCOMPARE(state.examQuestions.size(), size_t(1));
    QCOMPARE(state.examQuestions[0]->question, u"Why?"_s);
    QCOMPARE(state.examQuestions[0]->correctOptionIndex, qint64(1));
    QCOMPARE(state.examQuestions[0]->points, qint64(10));
}

ORVANA_GUILESS_TEST(TestCourseCreatorPrefill)
#include "tst_course_creator_prefill.moc"
