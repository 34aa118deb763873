// The auditor's words and records: role labels, statuses, the card's lines, the feedback rule,
// the tab rule, and reading the queue's records leniently.

#include "data/models/audit_course.h"
#include "data/models/audit_queue.h"
#include "data/models/json_read.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/views/auditor/auditor_workspace_view.h"
#include "support/test_main.h"

#include <QTest>


using namespace auditortexts;

namespace {

// Rows go through the real reader, so the defaults for missing or null keys are tested together
// with the words built from them.
AuditCourse course(const Json &object)
{
    return AuditCourse::fromJson(object);
}

// Without the direction isolates around the server's values.
QString plain(QString text)
{
    // Only these three isolates are removed. Any other direction control stays in the text and
    // makes the comparison fail.
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2068));
    text.remove(QChar(0x2069));
    return text;
}

} // namespace

// The functions under test take a word or a record and return a value, so the cases share no state
// and need no page or server. Most are tables with one row per input, and the language is passed
// as a flag.
class TestAuditorTexts : public QObject {
    Q_OBJECT

private slots:
    void roleLabels_data();
    void roleLabels();
    void statuses_data();
    void statuses();
    void instructorLine_data();
    void instructorLine();
    void reviewLine_data();
    void reviewLine();
    void feedbackNeedsFiveUnits_data();
    void feedbackNeedsFiveUnits();
    void tabIsClamped_data();
    void tabIsClamped();
    void queueRecordsAreReadWithTheirDefaults();
    void queueAnswers();
};

void TestAuditorTexts::roleLabels_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::newRow("Admin") << "Admin" << "ADMIN" << "مدير النظام";
    QTest::newRow("SuperAdmin") << "SuperAdmin" << "SUPERADMIN" << "المدير العام";
    QTest::newRow("AUDITOR") << "AUDITOR" << "AUDITOR" << "مدقق الجودة";
    QTest::newRow("Accountant") << "Accountant" << "ACCOUNTANT" << "محاسب";
    QTest::newRow("instructor") << "instructor" << "INSTRUCTOR" << "مدرب";
    QTest::newRow("Student") << "Student" << "STUDENT" << "طالب";
    // Known roles are matched without regard to case. The English label is the word in capitals;
    // the Arabic one is a translation.
    QTest::newRow("sTaFf") << "sTaFf" << "STAFF" << "موظف";
    QTest::newRow("empty") << "" << "" << "";
    // An unknown role has no translation, so both languages show the server's word in capitals.
    QTest::newRow("another word") << "partner" << "PARTNER" << "PARTNER";
}

void TestAuditorTexts::roleLabels()
{
    QFETCH(QString, word);
    QTEST(roleLabel(word, false), "english");
    QTEST(roleLabel(word, true), "arabic");
}

void TestAuditorTexts::statuses_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("approve");
    QTest::addColumn<bool>("decline");
    // The label shows a blank for the underscore, and only this status is amber.
    QTest::newRow("pending_review") << "pending_review" << "PENDING REVIEW" << "قيد المراجعة" << amber << true << true;
    QTest::newRow("published") << "published" << "PUBLISHED" << "منشورة" << green << false << true;
    // The label is not the status word: the server says "rejected", the auditor reads "DECLINED".
    QTest::newRow("rejected") << "rejected" << "DECLINED" << "مرفوضة" << red << true << false;
    QTest::newRow("draft") << "draft" << "DRAFT" << "مسودة" << grey << true << true;
    // Unlike roles, statuses are matched with their case. The capital P makes this an unknown
    // word, so it is grey and stays untranslated in Arabic.
    QTest::newRow("Published: another word") << "Published" << "PUBLISHED" << "PUBLISHED" << grey << true << true;
    QTest::newRow("archived") << "archived" << "ARCHIVED" << "ARCHIVED" << grey << true << true;
}

void TestAuditorTexts::statuses()
{
    QFETCH(QString, word);
    QTEST(statusLabel(word, false), "english");
    QTEST(statusLabel(word, true), "arabic");
    QTEST(statusColor(word), "colour");
}

void TestAuditorTexts::instructorLine_data()
{
    QTest::addColumn<QByteArray>("record"); // the record as JSON text
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("line");
    const Json full{{"instructor_name", "Omar Khalil"}, {"instructor_email", "omar@orvana.test"},
        {"category_name", "AI"}, {"lessons_count", 12}, {"resources_count", 3}, {"price", 50.0}};
    QTest::newRow("a real price keeps its decimal") << QByteArray::fromStdString(full.dump()) << false
        << "Instructor: Omar Khalil (omar@orvana.test)  •  Category: AI  •  12 lessons  •  3 files  •  $50.0";
    // Only the number's type changes. JSON text keeps it, 50.0 against 50, so the line must show
    // "$50.0" for one and "$50" for the other.
    Json integer = full;
    integer["price"] = 50;
    QTest::newRow("an integer price") << QByteArray::fromStdString(integer.dump()) << false
        << "Instructor: Omar Khalil (omar@orvana.test)  •  Category: AI  •  12 lessons  •  3 files  •  $50";
    QTest::newRow("missing keys") << QByteArray("{}") << false
        << "Instructor: Instructor ()  •  Category: General  •  0 lessons  •  0 files  •  $0";
    QTest::newRow("missing keys in Arabic") << QByteArray(R"({"instructor_name": null})") << true
        << "المدرب: مدرب ()  •  التصنيف: عام  •  0 دروس  •  0 ملفات  •  $0";
}

void TestAuditorTexts::instructorLine()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, arabic);
    // The namespace has to be written out: inside this class the plain name means the test method,
    // which hides the function. The same goes for reviewLine below.
    QTEST(plain(auditortexts::instructorLine(course(Json::parse(record.toStdString())), arabic)), "line");
}

void TestAuditorTexts::reviewLine_data()
{
    QTest::addColumn<QByteArray>("record"); // the record as JSON text
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("line"); // "-": none
    // Role and date have blanks around them on purpose; the expected lines show both trimmed, and
    // the role still finds its label.
    const Json reviewed{{"reviewed_by_name", "Huda Mansour"}, {"reviewed_by_role", " auditor "},
        {"reviewed_at_formatted", " Dec 18, 2026 10:02 "}};
    Json published = reviewed;
    published["status"] = "published";
    Json rejected = reviewed;
    rejected["status"] = "rejected";
    // A status that is neither published nor rejected gives the neutral "Reviewed by".
    Json pending = reviewed;
    pending["status"] = "pending_review";
    QTest::newRow("approved") << QByteArray::fromStdString(published.dump()) << false << "Approved by Huda Mansour (AUDITOR) • Dec 18, 2026 10:02";
    QTest::newRow("declined") << QByteArray::fromStdString(rejected.dump()) << false << "Declined by Huda Mansour (AUDITOR) • Dec 18, 2026 10:02";
    QTest::newRow("reviewed") << QByteArray::fromStdString(pending.dump()) << false << "Reviewed by Huda Mansour (AUDITOR) • Dec 18, 2026 10:02";
    QTest::newRow("approved in Arabic") << QByteArray::fromStdString(published.dump()) << true << "تم الاعتماد بواسطة Huda Mansour (مدقق الجودة) • Dec 18, 2026 10:02";
    QTest::newRow("declined in Arabic") << QByteArray::fromStdString(rejected.dump()) << true << "تم الرفض بواسطة Huda Mansour (مدقق الجودة) • Dec 18, 2026 10:02";
    QTest::newRow("reviewed in Arabic") << QByteArray::fromStdString(pending.dump()) << true << "تمت المراجعة بواسطة Huda Mansour (مدقق الجودة) • Dec 18, 2026 10:02";
    // Missing parts take their punctuation with them: no empty brackets and no dangling bullet.
    QTest::newRow("no role, no date") << QByteArray(R"({"status": "rejected", "reviewed_by_name": "Huda"})") << false << "Declined by Huda";
    QTest::newRow("a blank reviewer") << QByteArray(R"({"status": "rejected", "reviewed_by_name": "   "})") << false << "-";
    QTest::newRow("no reviewer") << QByteArray(R"({"status": "published"})") << true << "-";
}

void TestAuditorTexts::reviewLine()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, arabic);
    // An empty optional means that the card has no such line. It is compared as "-", which no real
    // line equals.
    const std::optional<QString> line = auditortexts::reviewLine(course(Json::parse(record.toStdString())), arabic);
    QTEST(line ? plain(*line) : QStringLiteral("-"), "line");
}

void TestAuditorTexts::feedbackNeedsFiveUnits_data()
{
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("4 letters") << "abcd" << false;
    // Blanks and line breaks at both ends don't count: ten characters are typed, four are left,
    // and that is one too few.
    QTest::newRow("4 letters with spaces around") << "   abcd \n " << false;
    QTest::newRow("5 letters") << "abcde" << true;
    // Length is counted in UTF-16 units, as QString does: 3 letters plus 2 units for the emoji
    // make 5. In the next row 2 emoji make 4 and are refused.
    QTest::newRow("5 UTF-16 units: 3 letters and one character outside the BMP") << QString::fromUtf8("abc\U0001F600")
                                                                                  << true;
    QTest::newRow("2 characters outside the BMP are 4 units") << QString::fromUtf8("\U0001F600\U0001F600") << false;
}

void TestAuditorTexts::feedbackNeedsFiveUnits()
{
    QFETCH(QString, feedback);
    QTEST(feedbackAccepted(feedback), "accepted");
}

void TestAuditorTexts::tabIsClamped_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("view");
    // Views run from 0 to 2; a tab outside that range goes to the nearest end, so 7 gives 2 and -1
    // gives 0.
    QTest::newRow("7: the log") << 7 << 2;
    QTest::newRow("-1: the queue") << -1 << 0;
    QTest::newRow("1: the certificates") << 1 << 1;
}

void TestAuditorTexts::tabIsClamped()
{
    QFETCH(int, tab);
    QTEST(AuditorWorkspaceViewState::clampTab(tab), "view");
}

void TestAuditorTexts::queueRecordsAreReadWithTheirDefaults()
{
    const AuditCourse bare = course(Json::object());
    QCOMPARE(bare.id(), 0);
    QCOMPARE(bare.status(), QString("draft"));
    QCOMPARE(auditortexts::title(bare, false), QString("Untitled Course"));
    QCOMPARE(auditortexts::title(bare, true), QString("دورة بدون عنوان"));
    QCOMPARE(auditortexts::title(course(Json{{"title", ""}}), false), QString()); // present, empty: stays empty
    // The fraction is cut off, not rounded: 12.9 gives 12.
    QCOMPARE(course(Json{{"id", 12.9}}).id(), 12);
    QCOMPARE(course(Json{{"id", "12"}}).id(), 0); // not a number: no usable id
    QCOMPARE(course(Json{{"id", nullptr}, {"status", nullptr}}).status(), QString("draft"));
    const Json sent{{"id", 7}, {"title", "Lighting"}, {"extra", Json::array({1, 2})}};
    // The record keeps keys the model has no use for, such as "extra".
    QVERIFY(course(sent).json() == sent); // handed on unchanged
    // Notes of blanks alone count as none, so no feedback line is made; real notes are trimmed
    // before the prefix is added.
    QVERIFY(!auditortexts::feedbackNote(course(Json{{"review_notes", "   "}}), false));
    QCOMPARE(*auditortexts::feedbackNote(course(Json{{"review_notes", " Fix the audio. "}}), false),
        QString("Feedback Note: Fix the audio."));
}

void TestAuditorTexts::queueAnswers()
{
    // Counts are held as text, so a number is shown just as the server wrote it.
    const AuditQueue::Counts before{{"pending_review", "4"}, {"total", "9"}};
    // Counts come only with an object; the courses are replaced.
    const AuditQueue kept = AuditQueue::fromJson(Json{{"courses", Json::array({Json{{"id", 1}}})}}, before);
    QCOMPARE(kept.counts(), before);
    QCOMPARE(kept.courses().size(), std::size_t(1));
    // Null courses give no error, and counts that are a string are ignored, so the earlier ones
    // stay.
    QCOMPARE(AuditQueue::fromJson(Json{{"courses", nullptr}, {"counts", "9"}}, before).counts(), before);
    // An object replaces the earlier counts as a whole and is not merged: pending_review was 4
    // before, is missing here and so reads 0. The 1.0 keeps its decimal.
    const AuditQueue counted = AuditQueue::fromJson(Json{{"counts", Json{{"total", 3}, {"draft", 1.0}}}}, before);
    QCOMPARE(counted.count("total"), QString("3"));
    QCOMPARE(counted.count("draft"), QString("1.0"));
    QCOMPARE(counted.count("pending_review"), QString("0"));
    QVERIFY(counted.courses().empty());
    // One entry that is not an object refuses the whole answer.
    QVERIFY_THROWS_EXCEPTION(jsonread::JsonTypeError,
        AuditQueue::fromJson(Json{{"courses", Json::array({Json{{"id", 1}}, 2})}}, before));
}

ORVANA_GUILESS_TEST(TestAuditorTexts)
#include "tst_auditor_texts.moc"
