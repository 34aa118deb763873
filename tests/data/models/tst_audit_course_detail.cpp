// The course details the auditor's inspector reads: the defaults of every key, the queue record's
// thumbnail when the details carry none, the overall verdict from the summary, the scan result's
// lists, and the shapes that fail the read.

#include "data/models/audit_course_detail.h"
#include "data/models/json_read.h"
#include "support/test_main.h"

#include <QTest>

namespace {

Json j(const char *text)
{
    return Json::parse(text);
}

} // namespace

class TestAuditCourseDetail : public QObject {
    Q_OBJECT

private slots:
    void absentKeysTakeTheirDefaults();
    void readsAFullCourse();
    void theThumbnailFallsBackToTheQueueRecord_data();
    void theThumbnailFallsBackToTheQueueRecord();
    void theOverallVerdictFollowsTheSummary_data();
    void theOverallVerdictFollowsTheSummary();
    void archiveEntriesKeepObjectsOnly();
    void aMemberOfTheWrongKindFailsTheRead_data();
    void aMemberOfTheWrongKindFailsTheRead();
};

void TestAuditCourseDetail::absentKeysTakeTheirDefaults()
{
    // No course, an empty course and a null one must read alike. Even then course() is an object
    // and sectionsJson() an empty array, so whoever takes them on needs no check for null.
    for (const char *answer : {R"({"success": true})", R"({"course": {}})", R"({"course": null})"}) {
        const AuditCourseDetail detail = AuditCourseDetail::fromJson(j(answer), QString());
        QCOMPARE(detail.title(), QString());
        QCOMPARE(detail.instructorName(), QString());
        QVERIFY(!detail.categoryName());
        QCOMPARE(detail.price(), QString("0"));
        QCOMPARE(detail.thumbnail(), QString());
        // Without a summary the course counts as clean, whereas an attachment without a scan,
        // further down, gets "warning".
        QCOMPARE(detail.securitySummary().overallVerdict(), QString("clean"));
        QVERIFY(detail.attachments().empty());
        QVERIFY(detail.sections().empty());
        QVERIFY(detail.course().is_object());
        QVERIFY(detail.sectionsJson().is_array() && detail.sectionsJson().empty());
    }
    // An attachment, its scan and a lesson with nothing in them.
    const AuditCourseDetail detail =
        AuditCourseDetail::fromJson(j(R"({"course": {"resources": [{}], "sections": [{"lessons": [{}]}]}})"), QString());
    const AuditAttachment &attachment = detail.attachments().front();
    QCOMPARE(attachment.id(), qint64(0));
    // The model keeps a missing title apart from the text shown for it: title() stays unset while
    // shownTitle() supplies "Resource".
    QVERIFY(!attachment.title());
    QCOMPARE(attachment.shownTitle(), QString("Resource"));
    QCOMPARE(attachment.fileSize(), QString());
    QVERIFY(!attachment.fileUrl());
    QCOMPARE(attachment.security().verdict(), QString("warning")); // no scan: inspect it
    QVERIFY(attachment.security().sha256().isEmpty());
    const AuditLesson &lesson = detail.sections().front().lessons().front();
    QCOMPARE(lesson.id(), qint64(0));
    QVERIFY(!lesson.title());
    QCOMPARE(lesson.processingStatus(), QString("ready"));
}

void TestAuditCourseDetail::readsAFullCourse()
{
    // The values are mixed on purpose of the checks below: an id with a fraction, a file size and
    // a finding sent as numbers, verdict and status in unusual case, and a lesson list that ends
    // in a bare 7.
    const Json answer = j(R"({"success": true, "course": {"id": 6, "title": "DIY Robotics", "instructor_name": "Omar",
        "instructor_email": "omar@orvana.test", "category_name": "Robotics", "price": 39.0, "thumbnail": "/t.png",
        "security_summary": {"blocked_count": 1, "warning_count": 2},
        "resources": [{"id": 12.9, "title": "Kit", "file_size": 2048, "file_url": "/files/kit.zip",
            "security": {"verdict": "Blocked", "detected_mime": "application/zip", "sha256": "ab12",
                "findings": ["Runs a script", 42]}}],
        "sections": [{"title": "Parts", "lessons": [{"id": 6001, "title": "Motors", "processing_status": "FAILED"}, 7]}]}})");
    const AuditCourseDetail detail = AuditCourseDetail::fromJson(answer, QStringLiteral("/queue.png"));
    QCOMPARE(detail.title(), QString("DIY Robotics"));
    QCOMPARE(detail.instructorEmail(), QString("omar@orvana.test"));
    QCOMPARE(detail.categoryName().value_or("-"), QString("Robotics"));
    QCOMPARE(detail.price(), QString("39.0")); // as received
    QCOMPARE(detail.thumbnail(), QString("/t.png"));
    QCOMPARE(detail.securitySummary().overallVerdict(), QString("blocked"));
    const AuditAttachment &attachment = detail.attachments().front();
    // The fraction of 12.9 is cut off; rounding would give 13.
    QCOMPARE(attachment.id(), qint64(12));
    QCOMPARE(attachment.fileSize(), QString("2048"));
    QCOMPARE(attachment.fileUrl().value_or("-"), QString("/files/kit.zip"));
    QCOMPARE(attachment.security().verdict(), QString("Blocked")); // as sent; the views compare it
    // A finding that is not a text is kept and turned into one, so 42 becomes "42" and the list
    // keeps its length.
    QCOMPARE(attachment.security().findings(), QStringList({"Runs a script", "42"}));
    const CurriculumSection &section = detail.sections().front();
    QCOMPARE(section.title(), QString("Parts"));
    QCOMPARE(section.lessons().size(), std::size_t(1)); // the entry that is not an object is skipped
    QCOMPARE(section.lessons().front().processingStatus(), QString("FAILED"));
    // The preview's inputs are the objects as sent.
    QVERIFY(detail.course() == answer["course"]);
    // The comparison covers the stray 7 in the lesson list too: lessons() skips it, but the JSON
    // handed on still holds it.
    QVERIFY(detail.sectionsJson() == answer["course"]["sections"]);
}

void TestAuditCourseDetail::theThumbnailFallsBackToTheQueueRecord_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("shown");
    // An absent key and null both count as no thumbnail and take the queue record's. An empty text
    // is a value that was sent, so it wins and nothing is filled in.
    QTest::newRow("absent") << R"({})" << "/queue.png";
    QTest::newRow("null") << R"({"thumbnail": null})" << "/queue.png";
    QTest::newRow("own") << R"({"thumbnail": "/own.png"})" << "/own.png";
    QTest::newRow("own, empty") << R"({"thumbnail": ""})" << "";
}

void TestAuditCourseDetail::theThumbnailFallsBackToTheQueueRecord()
{
    QFETCH(QString, course);
    // The cell holds just the course object; here it is wrapped under "course", the shape fromJson
    // expects of a whole answer.
    const Json answer{{"course", Json::parse(course.toStdString())}};
    // QTEST compares with the "shown" cell of the current row, which is why that column is not
    // fetched by hand.
    QTEST(AuditCourseDetail::fromJson(answer, QStringLiteral("/queue.png")).thumbnail(), "shown");
}

void TestAuditCourseDetail::theOverallVerdictFollowsTheSummary_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("verdict");
    // One blocked item outweighs any number of warnings: with counts 2 and 3 the verdict is
    // "blocked", and the warnings decide just when nothing is blocked.
    QTest::newRow("blocked wins") << R"({"blocked_count": 2, "warning_count": 3})" << "blocked";
    QTest::newRow("warnings only") << R"({"blocked_count": 0, "warning_count": 3})" << "warning";
    QTest::newRow("no counts") << R"({})" << "clean";
    // A count sent as text is not converted: "2" does not block the course. In the same way 0.5 in
    // the next row does not amount to a warning.
    QTest::newRow("counts as text") << R"({"blocked_count": "2"})" << "clean";
    QTest::newRow("a fraction") << R"({"warning_count": 0.5})" << "clean";
}

void TestAuditCourseDetail::theOverallVerdictFollowsTheSummary()
{
    QFETCH(QString, summary);
    const Json answer{{"course", Json{{"security_summary", Json::parse(summary.toStdString())}}}};
    QTEST(AuditCourseDetail::fromJson(answer, QString()).securitySummary().overallVerdict(), "verdict");
}

void TestAuditCourseDetail::archiveEntriesKeepObjectsOnly()
{
    // Five entries give three names. The text "b.c" and null are dropped, the object without a
    // name keeps its place as an empty text, and the name 7 becomes "7".
    const Json entries = j(R"({"archive_entries": [{"name": "a.c"}, "b.c", {"size": 3}, null, {"name": 7}]})");
    const AuditScanResult scan = AuditScanResult::fromJson(&entries);
    QCOMPARE(scan.archiveEntries(), QStringList({"a.c", "", "7"}));
    // Inside a scan result a wrong kind does not fail the read, unlike the course members tested
    // below. Lists of the wrong kind read as empty, and a verdict that is a list becomes
    // "warning", the same as having no scan.
    const Json notLists = j(R"({"findings": "one", "archive_entries": {"name": "x"}, "verdict": ["blocked"]})");
    const AuditScanResult lenient = AuditScanResult::fromJson(&notLists);
    QVERIFY(lenient.findings().isEmpty());
    QVERIFY(lenient.archiveEntries().isEmpty());
    QCOMPARE(lenient.verdict(), QString("warning"));
}

void TestAuditCourseDetail::aMemberOfTheWrongKindFailsTheRead_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("member");
    // The expected member name includes its quotation marks, so the message must name the key
    // itself; the word "course" in the message's fixed opening would otherwise satisfy this row.
    QTest::newRow("course a list") << R"({"course": []})" << "\"course\"";
    QTest::newRow("course a text") << R"({"course": "x"})" << "\"course\"";
    QTest::newRow("summary a number") << R"({"course": {"security_summary": 3}})" << "\"security_summary\"";
    QTest::newRow("resources an object") << R"({"course": {"resources": {}}})" << "\"resources\"";
    // The first resource is valid, the second is not, and the whole read fails. Resources and
    // sections are strict here, while a lesson that is not an object is skipped.
    QTest::newRow("a resource not an object") << R"({"course": {"resources": [{}, 5]}})" << "\"resources\"";
    QTest::newRow("sections a text") << R"({"course": {"sections": "none"}})" << "\"sections\"";
    QTest::newRow("a section not an object") << R"({"course": {"sections": [[]]}})" << "\"sections\"";
}

void TestAuditCourseDetail::aMemberOfTheWrongKindFailsTheRead()
{
    QFETCH(QString, answer);
    QFETCH(QString, member);
    try {
        // The result is dropped because this call has to throw. An exception of another type is
        // not caught here, so it cannot pass for the expected one.
        AuditCourseDetail::fromJson(Json::parse(answer.toStdString()), QString());
        // Without this line a read that succeeds would leave the try block quietly and the row
        // would pass.
        QFAIL("the read went through");
    } catch (const jsonread::JsonTypeError &error) {
        // Both the fixed opening and the member are checked, and the actual text is printed when
        // either is wrong.
        const QString text = QString::fromUtf8(error.what());
        QVERIFY2(text.startsWith("The course details could not be read: ") && text.contains(member), qPrintable(text));
    }
}

ORVANA_GUILESS_TEST(TestAuditCourseDetail)
#include "tst_audit_course_detail.moc"
