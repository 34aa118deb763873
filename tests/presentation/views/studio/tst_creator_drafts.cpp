// The course creator's drafts as the course body sends them (key order, "id" only when present,
// default titles, the lesson's seconds and minutes, uploaded addresses, resource file names), their
// identity, and the generated placeholder questions.

#include "presentation/views/studio/default_exam_questions.h"
#include "presentation/views/studio/module_draft.h"
#include "presentation/views/studio/project_asset_draft.h"
#include "support/test_main.h"

#include "data/models/json_read.h"

#include <QTest>

namespace {

// dump() without an indent writes one compact line, so the comparisons below check key order,
// escaping and number form as well as the values. The same members in another order would fail.
QString text(const Json &json)
{
    return QString::fromStdString(json.dump());
}

} // namespace

// The class holds no members, so the drafts are built afresh inside each test and no test depends
// on another having run.
class CreatorDraftsTest : public QObject {
    Q_OBJECT

private slots:
    void lessonJson_data();
    void lessonJson();
    void moduleJson();
    void resourceJson_data();
    void resourceJson();
    void questionJson();
    void draftsKeepTheirIdentity();
    void generatesDefaultQuestions_data();
    void generatesDefaultQuestions();
    void generatedQuestionsAreAnsweredAndWorthFivePoints();
};

// A row's values are streamed in the order the columns are added, and lessonJson() sends each row
// at position 2. That is where the expected "order":2 and the default title "Lesson 2" come from.
void CreatorDraftsTest::lessonJson_data()
{
    QTest::addColumn<qint64>("id"); // -1: none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("duration");
    // 0 means no measured length, which leaves the duration text to decide.
    QTest::addColumn<qint64>("measured");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("uploaded"); // "<none>": not in the map
    QTest::addColumn<QString>("json");
    const QString none = QStringLiteral("<none>");
    // With neither a measured length nor a duration text the lesson is sent as 900 seconds, and
    // 900 / 60 gives the 15 minutes.
    QTest::newRow("new and empty: 900 s, 15 min, default title")
        << qint64(-1) << ""
        << "" << qint64(0) << "" << none
        << R"({"title":"Lesson 2","duration_seconds":900,"duration_minutes":15,"video_url":"","is_preview":false,"order":2})";
    // 1:30 is 60 + 30 = 90 seconds. One and a half minutes are sent as 2.
    QTest::newRow("clock text 1:30")
        << qint64(-1) << "Intro"
        << "1:30" << qint64(0) << "" << none
        << R"({"title":"Intro","duration_seconds":90,"duration_minutes":2,"video_url":"","is_preview":false,"order":2})";
    // A number without a colon is read as minutes: 45 * 60 = 2700 seconds.
    QTest::newRow("bare 45 is minutes")
        << qint64(-1) << "Intro"
        << "45" << qint64(0) << "" << none
        << R"({"title":"Intro","duration_seconds":2700,"duration_minutes":45,"video_url":"","is_preview":false,"order":2})";
    // The text alone would give 2700 seconds, so 61 can only come from the measured value. It also
    // shows that a started minute counts as a whole one, as rounding to the nearest would give 1.
    QTest::newRow("measured 61 s wins over the text")
        << qint64(-1) << "Intro"
        << "45" << qint64(61) << "" << none
        << R"({"title":"Intro","duration_seconds":61,"duration_minutes":2,"video_url":"","is_preview":false,"order":2})";
    // A clock text of zero is a real answer, not a missing one: the seconds stay 0 instead of
    // becoming 900, while the minutes do not go below 1.
    QTest::newRow("clock 0:00 sends 0 s and 1 min")
        << qint64(-1) << "Intro"
        << "0:00" << qint64(0) << "" << none
        << R"({"title":"Intro","duration_seconds":0,"duration_minutes":1,"video_url":"","is_preview":false,"order":2})";
    // The unit after the number and the spaces around it do not disturb the reading: 20 * 60 =
    // 1200 seconds.
    QTest::newRow("edited lesson: id first, texts trimmed")
        << qint64(41) << "  Rigging  "
        << " 20 mins " << qint64(0) << " /videos/rig.mp4 " << none
        << R"({"id":41,"title":"Rigging","duration_seconds":1200,"duration_minutes":20,"video_url":"/videos/rig.mp4","is_preview":false,"order":2})";
    // The field still holds the path on the author's own disk, which must give way to the stored
    // address once there is one. 12 seconds are sent as 1 minute.
    QTest::newRow("uploaded address over the local path")
        << qint64(-1) << "Intro"
        << "" << qint64(12) << "/home/me/intro.mp4"
        << "https://cdn.example/v/1.mp4"
        << R"({"title":"Intro","duration_seconds":12,"duration_minutes":1,"video_url":"https://cdn.example/v/1.mp4","is_preview":false,"order":2})";
    // Here an address is passed but is empty, which is a different case from passing none. Taking
    // it as it is would send a lesson without its video.
    QTest::newRow("empty uploaded address falls back to the field")
        << qint64(-1) << "Intro"
        << "" << qint64(12) << "/home/me/intro.mp4"
        << ""
        << R"({"title":"Intro","duration_seconds":12,"duration_minutes":1,"video_url":"/home/me/intro.mp4","is_preview":false,"order":2})";
}

void CreatorDraftsTest::lessonJson()
{
    QFETCH(qint64, id);
    QFETCH(QString, title);
    QFETCH(QString, duration);
    QFETCH(qint64, measured);
    QFETCH(QString, source);
    QFETCH(QString, uploaded);
    QFETCH(QString, json);

    LessonDraft::Fields fields;
    // For -1 the optional id stays unset, which is what keeps the "id" key out of the JSON.
    // Sending -1 would fail the rows without an id.
    if (id >= 0)
        fields.id = id;
    fields.title = title;
    fields.duration = duration;
    fields.durationSeconds = measured;
    fields.videoSource = source;
    // The editor's own values are never sent.
    fields.videoSizeBytes = 3'500'000;
    fields.videoSizeFormatted = QStringLiteral("3.3 MB");
    fields.isHlsConverted = true;
    fields.processingStatus = QStringLiteral("local");
    // The size, conversion and status fields were given values above so that a toJson() that wrote
    // one of them would add a key and fail the exact comparison.
    const LessonDraft lesson(fields);

    // The marker becomes an empty optional, while "" stays a present but empty address. The two
    // must remain apart for the fallback row to test anything.
    const std::optional<QString> address =
        uploaded == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(uploaded);
    QCOMPARE(text(lesson.toJson(2, address)), json);
}

void CreatorDraftsTest::moduleJson()
{
    std::vector<std::unique_ptr<LessonDraft>> lessons;
    lessons.push_back(std::make_unique<LessonDraft>(LessonDraft::Fields{.title = "A", .videoSource = "/a.mp4"}));
    // Designated initialisers have to follow the order in which Fields declares its members, so a
    // reordering there stops this from compiling.
    lessons.push_back(std::make_unique<LessonDraft>(
        LessonDraft::Fields{.title = "B", .videoSource = "/b.mp4", .durationSeconds = 30, .isPreview = true}));
    // The module takes over the lessons, and the local vector is not to be used after the move.
    // The title of spaces counts as empty, so position 3 yields "Module 3".
    const ModuleDraft created(QStringLiteral("  "), std::move(lessons));
    ModuleDraft::UploadedVideoMap uploads;
    // Uploads are filed under the lesson's key rather than its position, and the key is read
    // through the module because the lesson now lives there.
    uploads.insert(created.lessons[1]->key(), QStringLiteral("storage/b.mp4"));

    // Lesson A has no entry in the map and keeps its own path, while B gets the stored one. Lesson
    // numbers start at 1 within the module and do not depend on the module's own order of 3.
    QCOMPARE(text(created.toJson(3, uploads)),
        QStringLiteral(
            R"({"title":"Module 3","order":3,"lessons":[)"
            R"({"title":"A","duration_seconds":900,"duration_minutes":15,"video_url":"/a.mp4","is_preview":false,"order":1},)"
            R"({"title":"B","duration_seconds":30,"duration_minutes":1,"video_url":"storage/b.mp4","is_preview":true,"order":2}]})"));

    // A module without lessons still sends the key with an empty list, and the uploads argument
    // may be left out.
    const ModuleDraft edited(QStringLiteral("Basics"), {}, 9);
    QCOMPARE(text(edited.toJson(1)), QStringLiteral(R"({"id":9,"title":"Basics","order":1,"lessons":[]})"));
}

void CreatorDraftsTest::resourceJson_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("uploaded");
    QTest::addColumn<QString>("json");
    // The name is what follows the last backslash, and it also fills the missing title. The whole
    // path stays in file_url, its backslashes doubled by JSON escaping, and the empty size is sent
    // as "Project Asset".
    QTest::newRow("Windows path, no title: the file name twice")
        << qint64(-1) << ""
        << R"(C:\Users\Ana\Projects\scene_final.blend)"
        << "blender"
        << ""
        << "<none>"
        << R"({"title":"scene_final.blend","file_name":"scene_final.blend","file_url":"C:\\Users\\Ana\\Projects\\scene_final.blend","file_type":"blender","file_size":"Project Asset","is_free_sample":false})";
    // With no path there is no name to cut out, so "project_file" stands in for both the name and
    // the title.
    QTest::newRow("empty path")
        << qint64(-1) << ""
        << ""
        << "3ds_max"
        << ""
        << "<none>"
        << R"({"title":"project_file","file_name":"project_file","file_url":"","file_type":"3ds_max","file_size":"Project Asset","is_free_sample":false})";
    // Nothing follows the last slash, so name and title are sent empty. The "project_file" default
    // belongs to an empty path, not to an empty name.
    QTest::newRow("path ending in a separator")
        << qint64(-1) << ""
        << "/home/ana/assets/"
        << "other"
        << ""
        << "<none>"
        << R"({"title":"","file_name":"","file_url":"/home/ana/assets/","file_type":"other","file_size":"Project Asset","is_free_sample":false})";
    // A title and a size of their own replace the defaults, and the title is trimmed. The id leads
    // the object when there is one.
    QTest::newRow("stored resource, uploaded address, own title and size")
        << qint64(7) << " Rig Pack "
        << "/home/ana/rig.zip"
        << "project_zip"
        << "2.0 MB"
        << "storage/rig.zip"
        << R"({"id":7,"title":"Rig Pack","file_name":"rig.zip","file_url":"storage/rig.zip","file_type":"project_zip","file_size":"2.0 MB","is_free_sample":false})";
    QTest::newRow("empty uploaded address falls back to the path")
        << qint64(-1) << "Rig"
        << "/home/ana/rig.zip"
        << "project_zip"
        << "1.0 KB"
        << ""
        << R"({"title":"Rig","file_name":"rig.zip","file_url":"/home/ana/rig.zip","file_type":"project_zip","file_size":"1.0 KB","is_free_sample":false})";
}

void CreatorDraftsTest::resourceJson()
{
    QFETCH(qint64, id);
    QFETCH(QString, title);
    QFETCH(QString, path);
    QFETCH(QString, type);
    QFETCH(QString, size);
    QFETCH(QString, uploaded);
    QFETCH(QString, json);

    ProjectAssetDraft::Fields fields{.title = title, .filePath = path, .fileType = type, .fileSize = size};
    // As with the lessons, -1 leaves the optional unset and the "id" key out.
    if (id >= 0)
        fields.id = id;
    const ProjectAssetDraft resource(fields);
    const std::optional<QString> address =
        uploaded == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(uploaded);
    QCOMPARE(text(resource.toJson(address)), json);
}

void CreatorDraftsTest::questionJson()
{
    // Blank options are replaced by "Option" instead of being dropped. Dropping them would leave
    // two options, and the correct index 3 would no longer point at "D".
    const ExamQuestionDraft empty(
        QString(), {QStringLiteral(" A "), QString(), QStringLiteral("  "), QStringLiteral("D")}, 3, 20);
    QCOMPARE(text(empty.toJson(7)),
        QStringLiteral(
            R"({"question_text":"Question 7","options":["A","Option","Option","D"],"correct_option_index":3,"points":20,"order":7})"));

    // The option list is sent at the length it has: one option is not filled up to four.
    const ExamQuestionDraft written(QStringLiteral(" What is a keyframe? "), {QStringLiteral("x")}, 0, 5);
    QCOMPARE(text(written.toJson(1)),
        QStringLiteral(
            R"({"question_text":"What is a keyframe?","options":["x"],"correct_option_index":0,"points":5,"order":1})"));
}

void CreatorDraftsTest::draftsKeepTheirIdentity()
{
    // A resource added by hand starts as "3ds_max"; every draft has a key of its own.
    const ProjectAssetDraft resource;
    QCOMPARE(resource.fileType, QStringLiteral("3ds_max"));

    // The factory hands over ownership together with one lesson already in place, so the lesson
    // added next is the second.
    std::unique_ptr<ModuleDraft> module = ModuleDraft::withEmptyLesson();
    QCOMPARE(module->lessons.size(), size_t(1));
    module->lessons.push_back(std::make_unique<LessonDraft>());
    // The keys are copied out as numbers, so they stay usable after the lesson they came from is
    // destroyed.
    const quint64 first = module->lessons[0]->key();
    const quint64 second = module->lessons[1]->key();
    // Keys differ between kinds of draft too, not just among the lessons of one module.
    QVERIFY(first != second && first != module->key() && resource.key() != first);

    // Work that waited finds its lesson by key, and finds nothing once it was removed.
    QCOMPARE(module->findLesson(second), module->lessons[1].get());
    // Erasing the unique_ptr destroys the second lesson. A key looked up later gives null, where a
    // stored pointer would dangle.
    module->lessons.erase(module->lessons.begin() + 1);
    QCOMPARE(module->findLesson(second), nullptr);
    QCOMPARE(module->findLesson(first), module->lessons[0].get());
}

void CreatorDraftsTest::generatesDefaultQuestions_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("isAr");
    // index is a position in the returned list counted from 0, while the numbers in the texts
    // count from 1.
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("made");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("firstOption");
    // Index 2 gives "Question 3" and "Module Topic 3", and the spaces around the subject are
    // trimmed before it goes into the sentence.
    QTest::newRow("question 3 of Color Grading")
        << "  Color Grading " << qint64(20) << false << 2 << qint64(20)
        << "Question 3: In Color Grading, what is the primary standard workflow for Module Topic 3?"
        << "Option A: Primary recommended design and implementation.";
    // An empty subject and a count of 0 are both replaced: the list is not empty even when none
    // were asked for.
    QTest::newRow("count 0 makes one, English fallback subject")
        << "" << qint64(0) << false << 0 << qint64(1)
        << "Question 1: In Course Curriculum, what is the primary standard workflow for Module Topic 1?"
        << "Option A: Primary recommended design and implementation.";
    QTest::newRow("negative count makes one")
        << "X" << qint64(-4) << false << 0 << qint64(1)
        << "Question 1: In X, what is the primary standard workflow for Module Topic 1?"
        << "Option A: Primary recommended design and implementation.";
    // A subject of spaces counts as empty, and its replacement follows the chosen language.
    QTest::newRow("Arabic fallback subject")
        << "   " << qint64(2) << true << 1 << qint64(2)
        << "السؤال 2: في منهج الدورة، ما هو سير العمل القياسي الأساسي لموضوع الوحدة 2؟"
        << "الخيار أ: المواصفة والتنفيذ الأساسي الموصى به.";
}

void CreatorDraftsTest::generatesDefaultQuestions()
{
    QFETCH(QString, subject);
    QFETCH(qint64, count);
    QFETCH(bool, isAr);
    QFETCH(int, index);
    QFETCH(qint64, made);
    QFETCH(QString, question);
    QFETCH(QString, firstOption);

    const auto questions = generateDefaultQuestions(subject, count, isAr);
    // The size is compared first because QCOMPARE leaves the test on failure, which keeps the
    // indexing below within the list.
    QCOMPARE(qint64(questions.size()), made);
    QCOMPARE(questions[size_t(index)]->question, question);
    // value(0) yields an empty string for an empty option list, so that case shows up as a failed
    // comparison and not as a crash.
    QCOMPARE(questions[size_t(index)]->options.value(0), firstOption);
    // The single generator takes the question's number, counted from 1, hence index + 1. It must
    // word the question exactly as the list does.
    QCOMPARE(generateDefaultQuestion(subject, index + 1, isAr)->question, question);
}

void CreatorDraftsTest::generatedQuestionsAreAnsweredAndWorthFivePoints()
{
    // Leaving out the language argument gives English.
    const auto english = generateDefaultQuestions(QStringLiteral("Rigging"), 20);
    qint64 points = 0;
    for (const auto &question : english) {
        points += question->points;
        QCOMPARE(question->correctOptionIndex, qint64(0));
    }
    // 20 questions at 5 points each make 100.
    QCOMPARE(points, qint64(100));
    // The last question is checked in full, which shows that the options do not change with the
    // question's number.
    QCOMPARE(english.back()->options,
        QStringList({"Option A: Primary recommended design and implementation.",
            "Option B: Secondary alternative production technique.", "Option C: Deprecated legacy approach.",
            "Option D: Non-compliant configuration method."}));

    const auto arabic = generateDefaultQuestions(QStringLiteral("Rigging"), 1, true);
    QCOMPARE(arabic.front()->options,
        QStringList({"الخيار أ: المواصفة والتنفيذ الأساسي الموصى به.", "الخيار ب: تقنية إنتاج بديلة ثانوية.",
            "الخيار ج: أسلوب قديم لم يعد مستخدماً.", "الخيار د: طريقة إعداد غير متوافقة."}));
}

// The class is declared in a .cpp file, so the .moc include that follows has to bring in its
// generated meta-object code; without it the Q_OBJECT class would not link.
ORVANA_GUILESS_TEST(CreatorDraftsTest)
#include "tst_creator_drafts.moc"
