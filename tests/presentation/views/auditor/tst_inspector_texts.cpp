// The course inspector's words and the lesson preview's course: the verdict's badge (any case)
// and the card's colours (exact words), the digest as shown, an archive's listing, processing
// statuses, the metadata lines, and the course object and first lesson the player opens with.

#include "data/models/audit_course_detail.h"
#include "data/models/audit_lesson.h"
#include "data/models/course_model.h"
#include "data/models/json_read.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/views/auditor/inspector_texts.h"
#include "presentation/views/auditor/lesson_preview.h"
#include "presentation/views/auditor/security_badge.h"
#include "support/test_main.h"

#include <QTest>

using namespace inspectortexts;

namespace {

// Strips U+2066, U+2068 and U+2069, the invisible direction isolates, so expected lines can be
// written as they look on screen. Other invisible marks stay in and would still fail a comparison.
// The text comes in by value, so the caller's copy keeps its marks.
QString plainText(QString text)
{
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        text.remove(mark);
    return text;
}

// Counts from one: names(2) gives f1.c and f2.c, and names(0) gives an empty list, the case of an
// archive with no entries.
QStringList names(int count)
{
    QStringList entries;
    for (int i = 1; i <= count; ++i)
        entries.append(QStringLiteral("f%1.c").arg(i));
    return entries;
}

// Two lessons in the first section and one in the second, so 6003 sits at index 2 once the
// sections are joined. The preview tests rely on these ids and on that order.
const Json sampleSections = Json::parse(R"([
    {"title": "Parts", "lessons": [{"id": 6001, "title": "Motors", "video_url": "/v/1.mp4"},
                                   {"id": 6002, "title": "Sensors", "video_url": "/v/2.mp4"}]},
    {"title": "Build", "lessons": [{"id": 6003, "title": "Wiring", "video_url": "/v/3.mp4"}]}])");

} // namespace

// Qt Test finds the private slots through the meta-object and runs a slot once for each row of the
// slot with the same name plus _data. Renaming one of the pair without the other leaves the test
// with no rows to fetch from.
class TestInspectorTexts : public QObject {
    Q_OBJECT

private slots:
    void theBadgeReadsTheVerdictInAnyCase_data();
    void theBadgeReadsTheVerdictInAnyCase();
    void theCardColoursReadTheExactWord_data();
    void theCardColoursReadTheExactWord();
    void theDigestIsShortenedAfterSixteen_data();
    void theDigestIsShortenedAfterSixteen();
    void theArchiveListsTwelveNames_data();
    void theArchiveListsTwelveNames();
    void processingStatuses_data();
    void processingStatuses();
    void theMetadataLines();
    void thePreviewCourseObject();
    void thePreviewStartsOnTheChosenLesson_data();
    void thePreviewStartsOnTheChosenLesson();
};

// An unknown word and an empty verdict both land on the amber warning, not on the green of a clean
// file. "Clean" and "BLOCKED" show that case is ignored here, unlike in the card colours below.
void TestInspectorTexts::theBadgeReadsTheVerdictInAnyCase_data()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QColor>("color");
    QTest::newRow("clean") << "clean" << "SAFE / CLEAN" << "آمن / سليم" << QColor(0x10, 0xB9, 0x81);
    QTest::newRow("Clean") << "Clean" << "SAFE / CLEAN" << "آمن / سليم" << QColor(0x10, 0xB9, 0x81);
    QTest::newRow("BLOCKED") << "BLOCKED" << "FLAGGED / THREAT" << "خطر / محظور" << QColor(0xFF, 0x4D, 0x6D);
    QTest::newRow("warning") << "warning" << "WARNING — INSPECT" << "تحذير — افحص بعناية" << QColor(0xFF, 0xC1, 0x07);
    QTest::newRow("unknown") << "quarantined" << "WARNING — INSPECT" << "تحذير — افحص بعناية" << QColor(0xFF, 0xC1, 0x07);
    QTest::newRow("none") << "" << "WARNING — INSPECT" << "تحذير — افحص بعناية" << QColor(0xFF, 0xC1, 0x07);
}

// One badge is set twice, first in English and then in Arabic, so the second call must replace the
// text the first one left. The opacities are constants here because they stay the same for each
// verdict; the colour is what changes.
void TestInspectorTexts::theBadgeReadsTheVerdictInAnyCase()
{
    QFETCH(QString, verdict);
    QFETCH(QColor, color);
    SecurityBadge badge;
    badge.setVerdict(verdict, false);
    QTEST(badge.text(), "english");
    QCOMPARE(badge.look().color, color);
    QCOMPARE(badge.look().fillOpacity, 0.15);
    QCOMPARE(badge.look().borderOpacity, 0.45);
    badge.setVerdict(verdict, true);
    QTEST(badge.text(), "arabic");
}

// The last QColor argument is alpha out of 255: 153 is 0.6, 128 about 0.5 and 31 about 0.12. Just
// the lower-case words "blocked" and "warning" tint the border. "Warning" gets the same faint
// white border as "clean", and findings are red for "blocked" alone.
void TestInspectorTexts::theCardColoursReadTheExactWord_data()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("findings");
    const QColor red(0xFF, 0x4D, 0x6D);
    const QColor amber(0xFF, 0xC1, 0x07);
    QTest::newRow("blocked") << "blocked" << QColor(0xFF, 0x4D, 0x6D, 153) << red;
    QTest::newRow("BLOCKED: red badge, faint card, amber findings") << "BLOCKED" << QColor(255, 255, 255, 31) << amber;
    QTest::newRow("warning") << "warning" << QColor(0xFF, 0xC1, 0x07, 128) << amber;
    QTest::newRow("Warning") << "Warning" << QColor(255, 255, 255, 31) << amber;
    QTest::newRow("clean") << "clean" << QColor(255, 255, 255, 31) << amber;
}

void TestInspectorTexts::theCardColoursReadTheExactWord()
{
    QFETCH(QString, verdict);
    QTEST(attachmentBorder(verdict), "border");
    QTEST(findingColor(verdict), "findings");
}

// Sixteen characters is the longest digest shown whole. At seventeen the last one gives way to
// three dots, so the shown text grows to 19 characters. The row of 64 has the length of a real
// SHA-256 in hex.
void TestInspectorTexts::theDigestIsShortenedAfterSixteen_data()
{
    QTest::addColumn<QString>("digest");
    QTest::addColumn<QString>("shown");
    QTest::newRow("16") << "0123456789abcdef" << "0123456789abcdef";
    QTest::newRow("17") << "0123456789abcdef0" << "0123456789abcdef...";
    QTest::newRow("64") << QString(64, QLatin1Char('e')) << QString(16, QLatin1Char('e')) + "...";
}

// shownDigest is compared as it comes, so it must add no direction marks of its own; digestLine
// may, and has them stripped first.
void TestInspectorTexts::theDigestIsShortenedAfterSixteen()
{
    QFETCH(QString, digest);
    QFETCH(QString, shown);
    QCOMPARE(shownDigest(digest), shown);
    QCOMPARE(plainText(digestLine(digest, false)), "SHA-256: " + shown + " (Copy)");
}

// An archive without entries gives no lines, not even a heading. Twelve entries give 13 lines, the
// heading plus the names. Thirteen give 14: the heading counts 13, twelve names follow, and the
// last line reports 13 - 12 = 1 more.
void TestInspectorTexts::theArchiveListsTwelveNames_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QString>("arabicLast");
    QTest::newRow("none") << 0 << QStringList() << "";
    QStringList twelve{"ZIP Archive Contents (12 files):"};
    for (const QString &name : names(12))
        twelve.append("  - " + name);
    QTest::newRow("12") << 12 << twelve << "  - f12.c";
    // A copy, so changing the heading and adding the closing line leaves the twelve-entry list as
    // it was.
    QStringList thirteen = twelve;
    thirteen[0] = "ZIP Archive Contents (13 files):";
    thirteen.append("  ... and 1 more files");
    QTest::newRow("13") << 13 << thirteen << "  ... و1 ملفات أخرى";
}

// The English list is compared line by line, the Arabic one by its last line, where a name or the
// count of the rest stands. last() must not be called on an empty list, hence the check for the
// row without entries.
void TestInspectorTexts::theArchiveListsTwelveNames()
{
    QFETCH(int, entries);
    QFETCH(QString, arabicLast);
    QStringList english = archiveLines(names(entries), false);
    for (QString &line : english)
        line = plainText(line);
    QTEST(english, "english");
    const QStringList arabic = archiveLines(names(entries), true);
    QCOMPARE(arabic.isEmpty() ? QString() : plainText(arabic.last()), arabicLast);
}

// The English line repeats the status exactly as received, case included. The Arabic label is
// looked up without regard to case, and a word it does not know, such as "transcoding", comes
// through untranslated.
void TestInspectorTexts::processingStatuses_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("englishLine");
    QTest::addColumn<QString>("arabicLabel");
    QTest::newRow("ready") << "ready" << "Motors (ready)" << "جاهز";
    QTest::newRow("Processing") << "Processing" << "Motors (Processing)" << "قيد المعالجة";
    QTest::newRow("pending") << "pending" << "Motors (pending)" << "قيد الانتظار";
    QTest::newRow("FAILED") << "FAILED" << "Motors (FAILED)" << "فشل";
    QTest::newRow("other word") << "transcoding" << "Motors (transcoding)" << "transcoding";
}

// Checks the label alone and inside the lesson's line, so both must agree. The closing check
// builds a lesson from an empty object: the title falls back to the Arabic word for lesson and the
// status to ready.
void TestInspectorTexts::processingStatuses()
{
    QFETCH(QString, status);
    QFETCH(QString, arabicLabel);
    const AuditLesson lesson = AuditLesson::fromJson(Json{{"title", "Motors"}, {"processing_status", status.toStdString()}});
    QTEST(plainText(lessonLine(lesson, false)), "englishLine");
    QCOMPARE(processingStatusLabel(status, true), arabicLabel);
    QCOMPARE(plainText(lessonLine(lesson, true)), "Motors (" + arabicLabel + ")");
    // A lesson without its title or status.
    QCOMPARE(plainText(lessonLine(AuditLesson::fromJson(Json::object()), true)), QString("درس (جاهز)"));
}

// The price keeps the form it had in the JSON: 50 reads "$50" while 50.0 reads "$50.0". Two empty
// resource objects still count as two attachments. Without a category the line says General, and
// an attachment without a name is called Resource, with two blanks before its size.
void TestInspectorTexts::theMetadataLines()
{
    const AuditCourseDetail full = AuditCourseDetail::fromJson(
        Json::parse(R"({"course": {"title": "Robots", "instructor_name": "Omar", "instructor_email": "o@x.test",
            "category_name": "Robotics", "price": 50, "resources": [{}, {}]}})"),
        QString());
    QCOMPARE(plainText(inspectorTitle(full, false)), QString("Course QA Inspector — Robots"));
    QCOMPARE(plainText(instructorLine(full, false)), QString("Instructor: Omar (o@x.test)"));
    QCOMPARE(plainText(metadataLine(full, false)), QString("Category: Robotics  •  Price: $50  •  Attachments: 2"));
    const AuditCourseDetail bare = AuditCourseDetail::fromJson(Json::parse(R"({"course": {"price": 50.0}})"), QString());
    QCOMPARE(plainText(metadataLine(bare, false)), QString("Category: General  •  Price: $50.0  •  Attachments: 0"));
    QCOMPARE(plainText(metadataLine(bare, true)), QString("التصنيف: عام  •  السعر: $50.0  •  المرفقات: 0"));
    QCOMPARE(plainText(attachmentsHeading(3, false)), QString("Attached Course Files & Security Scan (3)"));
    QCOMPARE(plainText(sectionHeading(2, "Build", false)), QString("Section 2: Build"));
    QCOMPARE(plainText(attachmentTitle(AuditAttachment::fromJson(Json{{"file_size", "2 MB"}}))), QString("Resource  (2 MB)"));
}

// Flat fields become the nested ones the player reads: category_name turns into category.name,
// instructor_name into instructor.name, and thumbnail is repeated as thumbnail_url. The status is
// left out.
void TestInspectorTexts::thePreviewCourseObject()
{
    const Json course = Json::parse(R"({"id": 6, "title": "Robots", "slug": "robots", "description": "Build one.",
        "price": 39.0, "level": "beginner", "thumbnail": "/t.png", "category_name": "Robotics",
        "instructor_name": "Omar", "status": "pending_review"})");
    const Json object = lessonpreview::courseObject(course, sampleSections);
    // Both sides end as dumps of the same Json type, so the layout of the raw text does not
    // matter, but an added or dropped key does, and so does 39 in place of 39.0.
    QCOMPARE(QString::fromStdString(object.dump()), QString::fromStdString(Json::parse(R"({"id": 6, "title": "Robots", "slug": "robots", "description": "Build one.",
        "price": 39.0, "level": "beginner", "thumbnail": "/t.png", "thumbnail_url": "/t.png",
        "category": {"name": "Robotics"}, "instructor": {"name": "Omar"}, "sections": )" + sampleSections.dump() + "}").dump()));
    // An empty course still yields each key, filled with a default; the id alone is null.
    const Json bare = lessonpreview::courseObject(Json::object(), Json::array());
    QCOMPARE(QString::fromStdString(bare.dump()), QString::fromStdString(Json::parse(R"({"id": null, "title": "Course Audit", "slug": "", "description": "", "price": 0,
        "level": "intermediate", "thumbnail": "", "thumbnail_url": "", "category": {"name": "General"},
        "instructor": {"name": "Instructor"}, "sections": []})").dump()));
    // Feeds the object to the real model, so a renamed key that the model needs shows up here. The
    // numeric id 6003 comes back as text.
    const CourseModel model = CourseModel::fromJson(object);
    QCOMPARE(model.lessons().size(), std::size_t(3)); // section after section
    QCOMPARE(model.lessons()[2].id(), QString("6003"));
}

// An empty "initial" stands for no lesson. 6001 is a real id in sampleSections, so the last row
// comes out empty because the course has no sections, not because the id is unknown.
void TestInspectorTexts::thePreviewStartsOnTheChosenLesson_data()
{
    QTest::addColumn<bool>("withSections");
    QTest::addColumn<qint64>("lessonId");
    QTest::addColumn<QString>("initial");
    QTest::newRow("none chosen") << true << qint64(0) << "";
    QTest::newRow("a lesson of the second section") << true << qint64(6003) << "6003";
    QTest::newRow("no match") << true << qint64(9999) << "";
    QTest::newRow("no sections") << false << qint64(6001) << "";
}

// The course carries just an id, which leaves the other fields to courseObject's defaults. The
// absent lesson is turned into an empty string so one column can hold both outcomes.
void TestInspectorTexts::thePreviewStartsOnTheChosenLesson()
{
    QFETCH(bool, withSections);
    QFETCH(qint64, lessonId);
    const CourseModel model =
        CourseModel::fromJson(lessonpreview::courseObject(Json{{"id", 6}}, withSections ? sampleSections : Json::array()));
    const std::optional<LessonModel> lesson = lessonpreview::initialLesson(model, lessonId);
    QTEST(lesson ? lesson->id() : QString(), "initial");
}

// The generated include below must stay after the class, because the Q_OBJECT type is defined in
// this source and not in a header.
ORVANA_TEST(TestInspectorTexts)
#include "tst_inspector_texts.moc"
