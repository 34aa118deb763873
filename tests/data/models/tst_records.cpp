/*
 * Feeds small JSON documents to the readers of exams, certificates, discussions, chats, inbox
 * courses, resources and notes, and compares what the resulting records return. The readers fall
 * into two groups: lenient ones put a default in place of a value they cannot use, and strict ones
 * throw JsonTypeError. A row's text is parsed by j, passed to a fromJson or list function, and
 * checked through the getters, with opt making a missing optional visible as text. Comparing a
 * record read from an empty object with a default-constructed one ties the defaults of the two
 * together. The last test runs both groups over the same hostile values and holds each to its way
 * of failing.
 */
#include "data/models/chat_conversation_model.h"
#include "data/models/chat_message_model.h"
#include "data/models/exam_model.h"
#include "data/models/inbox_course_model.h"
#include "data/models/instructor_stats.h"
#include "data/models/json_read.h"
#include "data/models/lecture_note_model.h"
#include "data/models/project_asset_model.h"
#include "data/models/qa_model.h"
#include "data/models/qa_readers.h"
#include "data/models/verified_certificate_model.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace jsonread;

namespace {

// The text goes to the parser as UTF-8, which keeps the Arabic and wide characters of the rows
// intact. Malformed JSON throws here, before a reader is reached, so the rows vary the shape and
// the values but not the syntax.
Json j(const QString &text)
{
    return Json::parse(text.toStdString());
}

QString opt(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("<none>");
}

} // namespace

// Each slot builds its own records and the class has no fields, so the tests can run alone or in
// another order.
class RecordsTest : public QObject {
    Q_OBJECT
private slots:
    void formatsTimestamps_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("minute") << qint64(75) << "01:15";
        // 3725 is 1 × 3600 + 2 × 60 + 5, giving "1:02:05". Hours appear only when there are some
        // and are not padded; minutes and seconds take two digits.
        QTest::newRow("hours") << qint64(3725) << "1:02:05";
        QTest::newRow("ten hours") << qint64(36000) << "10:00:00";
        QTest::newRow("negative") << qint64(-5) << "00:00";
        // Negative input is shown as zero. This value has no positive counterpart in qint64, so a
        // formatter that negated it first would overflow.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "00:00";
        // 9223372036854775807 seconds are 2562047788015215 hours with 1807 seconds left, and 1807
        // is 30 × 60 + 7. The hours need 64 bits; an int would not hold them.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "2562047788015215:30:07";
    }
    void formatsTimestamps()
    {
        QFETCH(qint64, seconds);
        QTEST(formatQaTimestamp(seconds), "text");
    }

    // ---- exam and questions ----

    void readsExam()
    {
        // The title comes from course_title because title is missing. The number 9 becomes the id
        // "9", and fractions are cut off, not rounded: 72.9 gives 72 and 7.9 points give 7.
        const ExamModel exam = ExamModel::fromJson(j(R"({"id":9,"course_id":"c1","course_title":"Comp","title_ar":"ت",
            "time_limit_minutes":45,"passing_percentage":72.9,
            "questions":[{"id":1,"question":"Q?","options":["a",2,true,null],"points":7.9},{"question_text":"R?"}]})"));
        QCOMPARE(exam.id(), QStringLiteral("9"));
        QCOMPARE(exam.courseId(), QStringLiteral("c1"));
        QCOMPARE(exam.title(), QStringLiteral("Comp"));
        QCOMPARE(exam.timeLimitMinutes(), QStringLiteral("45"));
        QCOMPARE(exam.passingPercentage(), qint64(72));
        QCOMPARE(exam.questions().size(), size_t(2));
        const ExamQuestionModel &q = exam.questions()[0];
        QCOMPARE(q.question(), QStringLiteral("Q?"));
        // Options of other kinds become texts, and null keeps its place as an empty one. Four
        // entries in give four entries out, so an option's index still matches the server's list.
        QCOMPARE(q.options(), QStringList({"a", "2", "true", ""}));
        QCOMPARE(q.points(), qint64(7));
        // The second question arrives under question_text instead of question and has no points,
        // which then default to 10.
        QCOMPARE(exam.questions()[1].question(), QStringLiteral("R?"));
        QCOMPARE(exam.questions()[1].points(), qint64(10));
        QCOMPARE(exam.localizedTitle(true), QStringLiteral("ت"));
        QCOMPARE(exam.localizedTitle(false), QStringLiteral("Comp"));
    }

    void examDefaults()
    {
        // Null is treated as missing, so neither key raises an error even though this reader is
        // strict about wrong types. The comparison with ExamModel() also covers the fields not
        // checked one by one.
        const ExamModel exam = ExamModel::fromJson(j(R"({"questions":null,"title":null})"));
        QCOMPARE(exam.timeLimitMinutes(), QStringLiteral("30"));
        QCOMPARE(exam.passingPercentage(), qint64(80));
        QVERIFY(exam.questions().empty());
        QCOMPARE(exam, ExamModel());
        // The Arabic title of two spaces is blank and is passed over for the plain title, which is
        // empty too. QString() and "" compare equal, so this asks for an empty result, not for a
        // null string.
        QCOMPARE(ExamModel::fromJson(j(R"({"title":"","title_ar":"  "})")).localizedTitle(true), QString());
    }

    void strictExamReads_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("questions an object") << R"({"questions":{"id":1}})";
        // One bad entry refuses the whole exam, although the entry before it is good. The mail
        // directory, in contrast, skips such an entry.
        QTest::newRow("question entry a number") << R"({"questions":[{"question":"a"},5]})";
        // A value of the wrong type does not fall through to the next key: question_text is 5, so
        // the usable "ok" under question is not taken. The "title a list" row shows the same for
        // titles.
        QTest::newRow("question text a number") << R"({"questions":[{"question_text":5,"question":"ok"}]})";
        QTest::newRow("points a text") << R"({"questions":[{"points":"10"}]})";
        // 1e300 is a number but lies outside qint64, where converting a double is undefined
        // behaviour. It has to be refused before the conversion.
        QTest::newRow("points too large") << R"({"questions":[{"points":1e300}]})";
        QTest::newRow("title a list") << R"({"title":["x"],"course_title":"ok"})";
        QTest::newRow("course title a number") << R"({"course_title":3})";
        QTest::newRow("passing a text") << R"({"passing_percentage":"80"})";
        // This is 2^64 - 1, which fits an unsigned 64-bit integer but not qint64. An unchecked
        // cast would turn it into -1.
        QTest::newRow("passing beyond integers") << R"({"passing_percentage":18446744073709551615})";
    }
    void strictExamReads()
    {
        QFETCH(QString, json);
        // Passes only when a JsonTypeError is thrown: a normal return, or an exception of an
        // unrelated type, fails the row.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ExamModel::fromJson(j(json)));
    }

    void localizedQuestion_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("options");
        // The question and its options are chosen separately. Two Arabic options against three
        // plain ones are dropped as a whole, never mixed with the plain list, while the Arabic
        // question is still used.
        QTest::newRow("fewer arabic options")
            << R"({"question":"Q","question_text_ar":"س","options":["a","b","c"],"options_ar":["أ","ب"]})"
            << "س" << QStringList({"a", "b", "c"});
        QTest::newRow("as many arabic options")
            << R"({"question":"Q","question_text_ar":"س","options":["a","b","c"],"options_ar":["أ","ب","ج"]})"
            << "س" << QStringList({"أ", "ب", "ج"});
        // An Arabic question of spaces counts as missing, so "Q" is shown in Arabic as well.
        QTest::newRow("blank arabic question")
            << R"({"question":"Q","question_text_ar":"  ","options":[],"options_ar":[]})"
            << "Q" << QStringList();
        // Options that are not a list give an empty list and no exception, although the question's
        // text and points are read strictly.
        QTest::newRow("options not lists") << R"({"question":"Q","options":"a,b","options_ar":{"0":"x"}})"
                                           << "Q" << QStringList();
    }
    void localizedQuestion()
    {
        QFETCH(QString, json);
        const ExamQuestionModel q = ExamQuestionModel::fromJson(j(json));
        QTEST(q.localizedQuestion(true), "question");
        QTEST(q.localizedOptions(true), "options");
        // The Arabic fields must not leak into the other language. The rows share "Q" as their
        // plain question, which is why it is written here and has no column.
        QCOMPARE(q.localizedQuestion(false), QStringLiteral("Q"));
        QCOMPARE(q.localizedOptions(false), q.options());
    }

    // ---- certificates ----

    void readsCertificate_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("verifyUrl");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("verified");
        // A score beats a grade: 87.5 gives "87.5%" and the "A" is ignored. With neither a hash
        // nor an address sent, both take the certificate's code.
        QTest::newRow("score") << R"({"certificate_code":"C1","score_percentage":87.5,"grade":"A"})"
                               << "C1"
                               << "87.5%"
                               << "C1"
                               << "C1"
                               << "valid" << true;
        // A whole score is written without decimals, "90%" and not "90.0%". The code is also
        // accepted under the key certificateId.
        QTest::newRow("whole score") << R"({"certificateId":"C2","score_percentage":90})"
                                     << "C2"
                                     << "90%"
                                     << "C2"
                                     << "C2"
                                     << "valid" << true;
        QTest::newRow("grade only") << R"({"grade":"A+","verify_url":"https://v/1"})"
                                    << "VQ-CERT"
                                    << "A+"
                                    << "VQ-CERT"
                                    << "https://v/1"
                                    << "valid" << true;
        // An empty object still gives a verified record, with a stand-by code, "100%" and the
        // status "valid". Screens that show a record therefore cannot tell from these fields that
        // nothing was sent.
        QTest::newRow("nothing") << "{}"
                                 << "VQ-CERT"
                                 << "100%"
                                 << "VQ-CERT"
                                 << "VQ-CERT"
                                 << "valid" << true;
        QTest::newRow("revoked status") << R"({"status":"revoked"})"
                                        << "VQ-CERT"
                                        << "100%"
                                        << "VQ-CERT"
                                        << "VQ-CERT"
                                        << "revoked" << false;
        // Status and flag fill in for each other. A status of "revoked" alone makes the flag
        // false, as above, and here a false flag alone makes the status "revoked".
        QTest::newRow("not verified, no status") << R"({"is_verified":false,"verification_hash":"h"})"
                                                 << "VQ-CERT"
                                                 << "100%"
                                                 << "h"
                                                 << "VQ-CERT"
                                                 << "revoked" << false;
        // "expired" does not clear the flag, unlike "revoked". An empty verify_url counts as
        // missing and gives way to the code, whereas a resource keeps an empty file_url.
        QTest::newRow("other status") << R"({"status":"expired","verify_url":""})"
                                      << "VQ-CERT"
                                      << "100%"
                                      << "VQ-CERT"
                                      << "VQ-CERT"
                                      << "expired" << true;
        // When both are sent, neither corrects the other: the record is "revoked" and verified at
        // once. Code that needs one answer has to choose which of the two to ask.
        QTest::newRow("flag and status disagree") << R"({"status":"revoked","is_verified":true})"
                                                  << "VQ-CERT"
                                                  << "100%"
                                                  << "VQ-CERT"
                                                  << "VQ-CERT"
                                                  << "revoked" << true;
    }
    void readsCertificate()
    {
        QFETCH(QString, json);
        const VerifiedCertificateModel c = VerifiedCertificateModel::fromJson(j(json));
        QTEST(c.certificateId(), "code");
        QTEST(c.grade(), "grade");
        QTEST(c.verificationHash(), "hash");
        QTEST(c.verifyUrl(), "verifyUrl");
        QTEST(c.status(), "status");
        QTEST(c.isVerified(), "verified");
    }

    void certificateTexts()
    {
        // Snake-case and camel-case keys are mixed on purpose of coverage, since the reader takes
        // both. Of the two dates the formatted one wins, so issueDate() is text for display and
        // not a date to parse.
        const auto c = VerifiedCertificateModel::fromJson(j(R"({"studentName":"Rana","course_title":"VFX",
            "category_name":"Cat","instructor_name":"Ali","universityOrOrg":"Uni","issue_date":"2024-05-01",
            "issue_date_formatted":"May 1, 2024","qr_code_url":"q.png"})"));
        QCOMPARE(c.studentName(), QStringLiteral("Rana"));
        QCOMPARE(c.courseTitle(), QStringLiteral("VFX"));
        QCOMPARE(c.categoryName(), QStringLiteral("Cat"));
        QCOMPARE(c.instructorName(), QStringLiteral("Ali"));
        QCOMPARE(c.universityOrOrg(), QStringLiteral("Uni"));
        QCOMPARE(c.issueDate(), QStringLiteral("May 1, 2024"));
        QCOMPARE(c.qrCodeUrl(), QStringLiteral("q.png"));
        QCOMPARE(VerifiedCertificateModel::fromJson(Json::object()), VerifiedCertificateModel());
        // The flag must be a JSON boolean. Text and numbers are refused here, while TeamMailbox
        // reads the same values as false.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, VerifiedCertificateModel::fromJson(j(R"({"is_verified":"true"})")));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, VerifiedCertificateModel::fromJson(j(R"({"is_verified":1})")));
    }

    // ---- discussions ----

    void readsDiscussion_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("answerBody");
        QTest::addColumn<QString>("answerAuthor");
        QTest::addColumn<QString>("answerCreatedAt");

        // The flagged answer is taken although another comes first, and the text "1" is enough as
        // a flag. The user's name beats authorName, the initial is put in upper case, and 75
        // seconds give the tag "01:15".
        QTest::newRow("flagged second answer") << R"({"user":{"name":"maya"},"authorName":"X","timestamp_seconds":75,
                  "answers":[{"body":"first"},{"body":"second","is_instructor_answer":"1","user":{"name":"Dr K"},"created_at":"now"}]})"
                                               << "maya"
                                               << "M"
                                               << "01:15"
                                               << "second"
                                               << "Dr K"
                                               << "now";
        // With no flagged answer the first object is used; the 7 before it is skipped. An empty
        // authorName is kept as the name, but the initial still needs a letter and becomes "S".
        // Seconds sent as the text "3725" are read as a number.
        QTest::newRow("no flagged answer")
            << R"({"authorName":"","seconds":"3725","answers":[7,{"body":"first","user":{"id":1}},{"body":"b"}]})"
            << ""
            << "S"
            << "1:02:05"
            << "first"
            << "Instructor"
            << "<none>";
        // The entry is an object, so an answer exists: it has an author, "Instructor", but no
        // body. The next row has no object among its answers, and there the author is missing too.
        QTest::newRow("answer user not an object") << R"({"answers":[{"user":"Dr K"}]})"
                                                   << "Student"
                                                   << "S"
                                                   << "General"
                                                   << "<none>"
                                                   << "Instructor"
                                                   << "<none>";
        // Negative seconds give no tag of their own, so timestampTag is used. Without that, as in
        // the row below, the tag is "General"; it is never "00:00" here.
        QTest::newRow("answers only numbers") << R"({"answers":[1,2],"timestamp_seconds":-5,"timestampTag":"Intro"})"
                                              << "Student"
                                              << "S"
                                              << "Intro"
                                              << "<none>"
                                              << "<none>"
                                              << "<none>";
        QTest::newRow("answers empty") << R"({"answers":[],"timestamp_seconds":-5})"
                                       << "Student"
                                       << "S"
                                       << "General"
                                       << "<none>"
                                       << "<none>"
                                       << "<none>";
        // An object under answers is not searched for a body, and "soon" cannot be read as
        // seconds. Both are passed over without an exception.
        QTest::newRow("answers an object") << R"({"answers":{"body":"x"},"seconds":"soon"})"
                                           << "Student"
                                           << "S"
                                           << "General"
                                           << "<none>"
                                           << "<none>"
                                           << "<none>";
        // Only an object under user can supply a name. The text "bob" is ignored and authorName is
        // used, as it is when the user object has no name.
        QTest::newRow("user text ignored") << R"({"user":"bob","authorName":"amal"})"
                                           << "amal"
                                           << "A"
                                           << "General"
                                           << "<none>"
                                           << "<none>"
                                           << "<none>";
        QTest::newRow("user without name") << R"({"user":{"id":3},"authorName":"amal"})"
                                           << "amal"
                                           << "A"
                                           << "General"
                                           << "<none>"
                                           << "<none>"
                                           << "<none>";
        // 𝒜 lies outside the Basic Multilingual Plane and takes two UTF-16 units in a QString.
        // Taking only the first QChar would leave half a surrogate pair, which is not a character.
        QTest::newRow("initial of a wide character") << R"({"authorName":"𝒜lex"})"
                                                     << "𝒜lex"
                                                     << "𝒜"
                                                     << "General"
                                                     << "<none>"
                                                     << "<none>"
                                                     << "<none>";
        QTest::newRow("arabic initial") << R"({"authorName":"سارة"})"
                                        << "سارة"
                                        << "س"
                                        << "General"
                                        << "<none>"
                                        << "<none>"
                                        << "<none>";
        // Seconds too large for qint64 count as not sent, so the given tag "T" is used.
        QTest::newRow("huge seconds") << R"({"timestamp_seconds":1e300,"timestampTag":"T"})"
                                      << "Student"
                                      << "S"
                                      << "T"
                                      << "<none>"
                                      << "<none>"
                                      << "<none>";
    }
    void readsDiscussion()
    {
        QFETCH(QString, json);
        const QaDiscussionModel d = QaDiscussionModel::fromJson(j(json));
        QTEST(d.authorName(), "author");
        QTEST(d.authorInitial(), "initial");
        QTEST(d.timestampTag(), "tag");
        QTEST(opt(d.answerBody()), "answerBody");
        QTEST(opt(d.answerAuthor()), "answerAuthor");
        QTEST(opt(d.answerCreatedAt()), "answerCreatedAt");
    }

    void discussionTexts()
    {
        // Numeric ids become texts, and upvotes sent as the text "12" become the number 12.
        const auto d = QaDiscussionModel::fromJson(j(R"({"id":4,"courseId":"c","lessonId":8,"questionTitle":"T",
            "questionBody":"B","timeAgo":"2h","upvotes":"12"})"));
        QCOMPARE(d.id(), QStringLiteral("4"));
        QCOMPARE(d.courseId(), QStringLiteral("c"));
        QCOMPARE(d.lessonId(), QStringLiteral("8"));
        QCOMPARE(d.title(), QStringLiteral("T"));
        QCOMPARE(d.body(), QStringLiteral("B"));
        QCOMPARE(d.timeAgo(), QStringLiteral("2h"));
        QCOMPARE(d.upvotes(), qint64(12));
        // A count that does not fit becomes 0 here, where the exam reader would throw for its
        // points.
        QCOMPARE(QaDiscussionModel::fromJson(j(R"({"upvotes":1e300})")).upvotes(), qint64(0));
        QCOMPARE(QaDiscussionModel::fromJson(Json::object()), QaDiscussionModel());
    }

    // ---- chat messages ----

    void readsChatMessage_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("fromInstructor");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("label");
        // A message with no flags is taken to come from the instructor. is_me means the opposite
        // side, so true gives false and false gives true.
        QTest::newRow("no flags") << "{}" << true << "<none>"
                                  << "<none>";
        QTest::newRow("is me") << R"({"is_me":true})" << false << "<none>"
                               << "<none>";
        QTest::newRow("not me") << R"({"is_me":false})" << true << "<none>"
                                << "<none>";
        // "perhaps" is not a readable flag and counts as missing, so is_me decides. Reading it as
        // a plain false would give the same result here but would hide is_me.
        QTest::newRow("unreadable flag, is me")
            << R"({"is_from_instructor":"perhaps","is_me":true})" << false << "<none>"
            << "<none>";
        // "yes" is readable as true and outranks is_me, which alone would have given false.
        QTest::newRow("flag wins over is me") << R"({"isFromInstructor":"yes","is_me":true})" << true << "<none>"
                                              << "<none>";
        // The camel-case key is asked first, and its 0 is a real false. A test for truth instead
        // of presence would go on to the second key and give true.
        QTest::newRow("camel flag before snake")
            << R"({"isFromInstructor":0,"is_from_instructor":1})" << false << "<none>"
            << "<none>";
        QTest::newRow("seconds give label") << R"({"video_timestamp_seconds":90})" << true << "90"
                                            << "01:30";
        // A label of spaces counts as missing and is made from the seconds: 3725 gives "1:02:05".
        // A usable label is trimmed and kept, as " Intro " in the next row becomes "Intro".
        QTest::newRow("blank label replaced") << R"({"videoTimestampLabel":"  ","seconds":"3725"})" << true << "3725"
                                              << "1:02:05";
        QTest::newRow("label trimmed") << R"({"video_timestamp_label":" Intro ","timestamp_seconds":5})" << true << "5"
                                       << "Intro";
        // The -1 is kept as the value but gives no label, even though formatQaTimestamp alone
        // would return "00:00" for it. The sign therefore has to be checked before formatting.
        QTest::newRow("negative seconds") << R"({"videoTimestampSeconds":-1})" << true << "-1"
                                          << "<none>";
        QTest::newRow("unreadable seconds") << R"({"videoTimestampSeconds":"later"})" << true << "<none>"
                                            << "<none>";
        // The value is below the range of qint64, so the seconds are missing altogether, unlike
        // the -1 above, which is kept.
        QTest::newRow("huge seconds") << R"({"videoTimestampSeconds":-1e300})" << true << "<none>"
                                      << "<none>";
    }
    void readsChatMessage()
    {
        QFETCH(QString, json);
        const ChatMessageModel m = ChatMessageModel::fromJson(j(json));
        QTEST(m.isFromInstructor(), "fromInstructor");
        // Turned into text so that missing seconds differ from 0 and from -1, both of which are
        // possible values.
        QTEST(m.videoTimestampSeconds() ? QString::number(*m.videoTimestampSeconds()) : QStringLiteral("<none>"),
            "seconds");
        QTEST(opt(m.videoTimestampLabel()), "label");
    }

    void chatTexts()
    {
        const auto m = ChatMessageModel::fromJson(j(R"({"senderName":"Ali","text":"hi","timestamp":"10:02"})"));
        QCOMPARE(m.senderName(), QStringLiteral("Ali"));
        QCOMPARE(m.message(), QStringLiteral("hi"));
        QCOMPARE(m.time(), QStringLiteral("10:02"));
        // A missing sender becomes "Participant". The line below then checks that the default
        // constructor sets the same values as reading an empty object.
        QCOMPARE(ChatMessageModel::fromJson(Json::object()).senderName(), QStringLiteral("Participant"));
        QCOMPARE(ChatMessageModel::fromJson(Json::object()), ChatMessageModel());
    }

    // ---- the instructor's inbox ----

    void readsConversation_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("idText");
        QTest::addColumn<QString>("name");
        QTest::newRow("whole") << R"({"id":7,"participant":{"name":"Mona"},"last_message":"hi"})"
                               << "7" << "7" << "Mona";
        // The record keeps the id twice: as an integer, cut from 7.9 to 7, and as the text
        // received, "7.9". The two can differ, so one must not be derived from the other.
        QTest::newRow("real id truncated") << R"({"id":7.9,"participant":{"name":"Mona"}})"
                                           << "7" << "7.9" << "Mona";
        // A text id is not converted, even when it holds only digits. It survives in idText, but
        // id() is empty.
        QTest::newRow("text id cannot open") << R"({"id":"7","participant":{"name":"Mona"}})"
                                             << "<none>" << "7" << "Mona";
        QTest::newRow("id out of range") << R"({"id":1e300})"
                                         << "<none>" << "1e+300" << "Student";
        // This is 2^64 - 1. A plain cast to a signed 64-bit integer would give -1 and so look like
        // an id; the reader has to check the range and leave id() empty.
        QTest::newRow("unsigned beyond range") << R"({"id":18446744073709551615})"
                                               << "<none>" << "18446744073709551615" << "Student";
        QTest::newRow("no id") << R"({"participant":{"name":"Mona"}})"
                               << "<none>" << "" << "Mona";
        QTest::newRow("null id") << R"({"id":null})"
                                 << "<none>" << "" << "Student";
        // A participant without a name, or one that is not an object, gives "Student".
        QTest::newRow("participant without name") << R"({"id":1,"participant":{}})"
                                                  << "1" << "1" << "Student";
        QTest::newRow("participant not an object") << R"({"id":1,"participant":"Mona"})"
                                                   << "1" << "1" << "Student";
        // A name that was sent empty stays empty; the default fills in only for a missing one.
        QTest::newRow("empty name kept") << R"({"id":1,"participant":{"name":""}})"
                                         << "1" << "1" << "";
        QTest::newRow("number name as text") << R"({"id":1,"participant":{"name":42}})"
                                             << "1" << "1" << "42";
    }
    void readsConversation()
    {
        QFETCH(QString, json);
        const ChatConversationModel c = ChatConversationModel::fromJson(j(json));
        QTEST(c.id() ? QString::number(*c.id()) : QStringLiteral("<none>"), "id");
        QTEST(c.idText(), "idText");
        QTEST(c.participantName(), "name");
    }

    void conversationTexts()
    {
        QCOMPARE(ChatConversationModel::fromJson(j(R"({"last_message":5})")).lastMessage(), QStringLiteral("5"));
        QCOMPARE(ChatConversationModel::fromJson(Json::object()), ChatConversationModel());
        // A list instead of an object gives the default record, without an exception.
        QCOMPARE(ChatConversationModel::fromJson(Json::array()), ChatConversationModel());
    }

    void readsInboxCourses_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("ids");
        // Entries that are not objects are left out and the rest keep their order. Ids may be
        // numbers or texts and come out as texts: 1 and "b" give "1" and "b".
        QTest::newRow("objects only") << R"({"data":{"courses":[{"id":1},5,null,{"id":"b"},[]]}})"
                                      << QStringList{"1", "b"};
        // The courses are looked for only under data. A wrong shape at any step of the path, as in
        // the rows that follow, gives an empty list and no exception.
        QTest::newRow("no data") << R"({"courses":[{"id":1}]})" << QStringList{};
        QTest::newRow("data not an object") << R"({"data":[{"courses":[{"id":1}]}]})" << QStringList{};
        QTest::newRow("courses not a list") << R"({"data":{"courses":{"id":1}}})" << QStringList{};
        QTest::newRow("not an object") << R"([1])" << QStringList{};
        // The course is kept with an empty id. QStringList{""} holds one entry, so this is not the
        // same result as the empty lists above.
        QTest::newRow("course without id") << R"({"data":{"courses":[{"title":"A"}]}})" << QStringList{""};
        // Figures the studio refuses (a price as text, a count as a boolean) hide no course here.
        QTest::newRow("figures of other kinds")
            << R"({"data":{"courses":[{"id":4,"title":"Pyro","price":"49","lessons_count":true}]}})" << QStringList{"4"};
    }
    void readsInboxCourses()
    {
        QFETCH(QString, json);
        QStringList ids;
        for (const InboxCourseModel &course : InboxCourseModel::listFromStatistics(j(json)))
            ids << course.id();
        QTEST(ids, "ids");
        // The statistics record hands the inbox the same courses, whatever the studio makes of them.
        QStringList fromStatistics;
        // The record is a named local so that it outlives the loop. Written directly in the
        // range-for, the temporary record would end before the first pass under the rules before
        // C++23.
        const InstructorStats stats = InstructorStats::fromJson(j(json));
        for (const InboxCourseModel &course : stats.fields().inboxCourses)
            fromStatistics << course.id();
        QTEST(fromStatistics, "ids");
    }

    void inboxCourseLabels_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        QTest::newRow("both titles") << R"({"title":"Agents","title_ar":"الوكلاء"})" << "Agents" << "الوكلاء";
        // An empty Arabic title falls back to the plain title, not to the Arabic default word.
        QTest::newRow("empty Arabic title") << R"({"title":"Agents","title_ar":""})" << "Agents" << "Agents";
        // The default words are used only when no title fits the language. In the next row the
        // Arabic title serves the Arabic label, but the English label stays "Course" and does not
        // borrow it.
        QTest::newRow("no title") << R"({"id":3})" << "Course" << "دورة";
        QTest::newRow("Arabic title only") << R"({"title_ar":"الوكلاء"})" << "Course" << "الوكلاء";
        QTest::newRow("number title") << R"({"title":12})" << "12" << "12";
    }
    void inboxCourseLabels()
    {
        QFETCH(QString, json);
        const InboxCourseModel course = InboxCourseModel::fromJson(j(json));
        QTEST(course.label(false), "english");
        QTEST(course.label(true), "arabic");
    }

    // ---- resources ----

    void readsResource_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("courseId");
        QTest::addColumn<bool>("canDownload");
        QTest::addColumn<QString>("fileUrl");
        // With no flag, having an address decides whether the file can be downloaded. The course
        // id "given" is the second argument of fromJson and is used because the document names no
        // course.
        QTest::newRow("address, no flag") << R"({"file_url":"/f.zip"})"
                                          << "given" << true << "/f.zip";
        QTest::newRow("no address") << R"({"course_id":7})"
                                    << "7" << false << "<none>";
        // A null address is the same as none, so nothing can be downloaded.
        QTest::newRow("null address") << R"({"file_url":null,"courseId":"c"})"
                                      << "c" << false << "<none>";
        // An address that is present but empty still counts as one, so canDownload() is true.
        // Callers must not take that as proof that fileUrl() holds some text.
        QTest::newRow("empty address counts") << R"({"file_url":""})"
                                              << "given" << true << "";
        // A flag that was sent outranks the rule about the address, and the address itself is
        // still kept.
        QTest::newRow("flag wins") << R"({"file_url":"/f.zip","can_download":false})"
                                   << "given" << false << "/f.zip";
    }
    void readsResource()
    {
        QFETCH(QString, json);
        const ProjectAssetModel a = ProjectAssetModel::fromJson(j(json), QStringLiteral("given"));
        QTEST(a.courseId(), "courseId");
        QTEST(a.canDownload(), "canDownload");
        QTEST(opt(a.fileUrl()), "fileUrl");
    }

    void resourceStrictFlags_data()
    {
        QTest::addColumn<QString>("json");
        // Each row has one flag of the wrong type. None is converted, so "yes", 1 and "false" are
        // refused instead of being read as true or false.
        QTest::newRow("downloaded text") << R"({"isDownloaded":"yes"})";
        QTest::newRow("can download number") << R"({"can_download":1})";
        QTest::newRow("free sample text") << R"({"is_free_sample":"false"})";
    }
    void resourceStrictFlags()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ProjectAssetModel::fromJson(j(json), QString()));
    }

    void resourceWritesAndRoundTrips()
    {
        const ProjectAssetModel a = ProjectAssetModel::fromJson(
            j(R"({"id":3,"title":"Scenes","file_size":"2 GB","file_type":"ZIP","file_name":"s.zip","isDownloaded":true,
                  "file_url":"/d/s.zip","is_free_sample":true})"),
            QStringLiteral("c9"));
        // Kept as a named value because items() refers to the document it walks and does not own
        // it. A temporary in the loop header could be gone before the first key is read.
        const Json written = a.toJson();
        QStringList keys;
        for (const auto &item : written.items())
            keys << QString::fromStdString(item.key());
        // The list is compared in order, so moving a field in toJson() fails this test as surely
        // as renaming one. Written names mix both styles and must be ones that fromJson reads, or
        // the next check breaks.
        QCOMPARE(keys,
            QStringList({"id", "courseId", "title", "description", "fileSize", "fileType", "fileName", "isDownloaded",
                "file_url", "can_download", "is_free_sample"}));
        // Reading back with "other" as the course id must still give "c9", which shows that the
        // written id outranks the argument.
        QCOMPARE(ProjectAssetModel::fromJson(written, QStringLiteral("other")), a);
        const ProjectAssetModel plain = ProjectAssetModel::fromJson(Json::object(), QString());
        QCOMPARE(plain, ProjectAssetModel());
        QVERIFY(plain.toJson()["file_url"].is_null());
        // The written courseId is an empty text, and it counts as present: the "x" passed here
        // must not replace it, or the two records would differ.
        QCOMPARE(ProjectAssetModel::fromJson(plain.toJson(), QStringLiteral("x")), plain);
    }

    // ---- notes ----

    void readsNote_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("timeCode");
        QTest::newRow("seconds") << R"({"seconds":61})" << qint64(61) << "01:01";
        // Seconds that are no number give 0, and the time code follows from that.
        QTest::newRow("seconds text") << R"({"seconds":"x"})" << qint64(0) << "00:00";
        // timestamp_seconds is asked before seconds, so the 1 is ignored.
        QTest::newRow("timestamp first") << R"({"timestamp_seconds":3725,"seconds":1})" << qint64(3725) << "1:02:05";
        // A time code that was sent is kept even when it disagrees with the seconds: "02:00"
        // stands beside 5.
        QTest::newRow("time code given") << R"({"time_code":"02:00","seconds":5})" << qint64(5) << "02:00";
        // The negative value itself is kept; only the derived time code is held at "00:00".
        QTest::newRow("negative") << R"({"seconds":-9})" << qint64(-9) << "00:00";
        QTest::newRow("huge") << R"({"seconds":1e300})" << qint64(0) << "00:00";
    }
    void readsNote()
    {
        QFETCH(QString, json);
        const LectureNoteModel n = LectureNoteModel::fromJson(j(json));
        QTEST(n.seconds(), "seconds");
        QTEST(n.timeCode(), "timeCode");
    }

    void noteTexts()
    {
        // With both spellings present, note_text wins over noteText. The order of the keys in the
        // document plays no part, as the losing one comes first.
        const auto n = LectureNoteModel::fromJson(j(R"({"id":5,"noteText":"b","note_text":"a"})"));
        QCOMPARE(n.id(), QStringLiteral("5"));
        QCOMPARE(n.noteText(), QStringLiteral("a"));
        QCOMPARE(LectureNoteModel::fromJson(Json::object()), LectureNoteModel());
    }

    // ---- every reader against hostile values ----

    void hostileValues()
    {
        // The results are thrown away, because this test asks only whether a reader returns. Calls
        // in this list stand outside a try, so an exception from one fails the test.
        const std::vector<std::pair<const char *, std::function<void(const Json &)>>> lenient = {
            {"discussion", [](const Json &d) { QaDiscussionModel::fromJson(d); }},
            {"chat", [](const Json &d) { ChatMessageModel::fromJson(d); }},
            {"conversation", [](const Json &d) { ChatConversationModel::fromJson(d); }},
            {"inbox courses", [](const Json &d) { InboxCourseModel::listFromStatistics(d); }},
            {"note", [](const Json &d) { LectureNoteModel::fromJson(d); }},
        };
        // These may refuse, but only with JsonTypeError. The resource is also written back with
        // toJson(), so a record that was accepted has to be writable as well.
        const std::vector<std::pair<const char *, std::function<void(const Json &)>>> strict = {
            {"exam", [](const Json &d) { ExamModel::fromJson(d); }},
            {"question", [](const Json &d) { ExamQuestionModel::fromJson(d); }},
            {"certificate", [](const Json &d) { VerifiedCertificateModel::fromJson(d); }},
            {"resource", [](const Json &d) { ProjectAssetModel::fromJson(d, QStringLiteral("c")).toJson(); }},
        };
        const QStringList keys = {"id", "title", "course_title", "passing_percentage", "questions", "question_text",
            "options", "options_ar", "points", "score_percentage", "status", "is_verified", "verify_url", "user",
            "answers", "timestamp_seconds", "seconds", "upvotes", "authorName", "is_me", "isFromInstructor",
            "videoTimestampSeconds", "video_timestamp_label", "file_url", "can_download", "timeCode", "participant", "last_message",
            "data", "courses", "title_ar"};
        // 250 lists, one inside another, make a valid but deep document for code that walks or
        // copies values recursively.
        std::string deep(250, '[');
        deep += std::string(250, ']');
        // NaN, infinity and the broken UTF-8 bytes are built directly, because JSON text has no
        // way to write the first two and the parser rejects the third. The integers sit at the
        // ends of the 64-bit ranges, and "9e9999" is a text whose number is too large for a
        // double.
        const std::vector<Json> hostile = {Json::parse(deep), Json::parse("1e308"),
            Json(std::numeric_limits<std::uint64_t>::max()), Json(std::numeric_limits<std::int64_t>::min()),
            Json(std::numeric_limits<double>::quiet_NaN()), Json(-std::numeric_limits<double>::infinity()),
            Json("\xc3\x28\xff"), Json("9e9999"),
            Json::parse(R"([{"user":[],"is_instructor_answer":{"a":1}},null,{"user":{"name":[1]}}])"), Json(false),
            Json(""), Json::object()};
        for (const QString &key : keys) {
            for (const Json &value : hostile) {
                // A fresh object per pass holds one key and one value, so a failure comes from
                // that pair alone. With 31 keys and 12 values, each reader sees 372 documents.
                Json doc = Json::object();
                doc[key.toStdString()] = value;
                for (const auto &reader : lenient)
                    reader.second(doc); // never throws
                for (const auto &reader : strict) {
                    // The try stands inside the loop so that a refusal by one strict reader does
                    // not keep the others from being called with the same document.
                    try {
                        reader.second(doc);
                    } catch (const JsonTypeError &) {
                        // the strict readers' one way to refuse
                    }
                }
            }
        }
        // The whole answer can be of the wrong kind too. Only the lenient readers are held to
        // accepting a bare text.
        for (const auto &reader : lenient)
            reader.second(Json("not an object"));
    }
};

ORVANA_GUILESS_TEST(RecordsTest)
#include "tst_records.moc"
