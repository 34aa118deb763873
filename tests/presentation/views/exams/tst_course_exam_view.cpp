// The course exam page against the fake academy server: the load (and its failure), answers keyed
// by id or position, a partial submission, the result for a pass and a fail, retake, the
// certificate button rule, a refused submission and a result that cannot be read.

#include "presentation/views/exams/course_exam_view.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/official_certificate_dialog.h"
#include "support/api_test_fixture.h"
#include "support/certificate_samples.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace testsupport;

namespace {

// Three questions; the third has no id (its key is its position, "2").
Json exam()
{
    // Only q1 states its points, and the badge test expects 10 for the third question too, so the
    // missing field exercises the default. The third question also has a single Arabic option
    // against two English ones.
    return Json{{"exam",
        {{"id", "e1"}, {"title", "Agents Exam"}, {"title_ar", "امتحان الوكلاء"}, {"time_limit_minutes", 20},
            {"passing_percentage", 70},
            {"questions",
                Json::array(
                    {{{"id", "q1"}, {"question_text", "What acts?"}, {"options", {"Tools", "Wishes"}}, {"points", 10}},
                        {{"id", "q2"}, {"question_text", "What plans?"}, {"options", {"A loop", "Luck", "Noise"}}},
                        {{"question_text", "Which is safe?"}, {"options", {"Checked", "Unchecked"}},
                            {"options_ar", {"المفحوص"}}}})}}}};
}

// Passing and having a certificate are separate arguments, so a test can build combinations such
// as a fail that still carries a certificate. The message follows the pass flag.
Json gradedAnswer(bool passed, int score, bool withCertificate, bool withPassMark = true)
{
    Json body = {{"success", true}, {"passed", passed}, {"score_percentage", score},
        {"message", passed ? "Well done." : "Review the lessons."}};
    // The mark of 75 differs on purpose from the 70 in exam(): a result that says "Required: 75%"
    // took it from the graded answer, and one that says 70% fell back to the exam.
    if (withPassMark)
        body["passing_percentage"] = 75;
    if (withCertificate)
        body["certificate"] = certificateJson("VQ-CERT-2026-0042", "Layla Nasser", "Agents");
    return body;
}

template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    // The rows of a long list are made once the layout work already posted is done.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    // The search goes through all descendants and gives null when no widget has both this name and
    // this type, so a caller that uses the result directly relies on the widget being there.
    return root->findChild<T *>(name);
}

// A missing widget and a hidden one both count as not shown. isVisible() also needs every ancestor
// to be visible, so the page itself must be on screen first.
bool shown(QWidget *root, const QString &name)
{
    QWidget *widget = key(root, name);
    return widget && widget->isVisible();
}

// The button is tried first, then the label. A button writes a literal ampersand as "&&", which is
// undone here; a label loses the direction marks U+2066 and U+2069, so expected strings can be
// written plainly. If neither widget exists the label lookup gives null, so use it for names known
// to be present.
QString text(QWidget *root, const QString &name)
{
    if (auto *button = key<QPushButton>(root, name))
        return button->text().replace("&&", "&");
    return key<QLabel>(root, name)->text().remove(QChar(0x2066)).remove(QChar(0x2069));
}

} // namespace

// Tests that submit register their reply first, then call open(), which shows the page and waits
// for the exam; choose() and submit() act through mouse clicks. The checks read both state() and
// the named widgets, so a state change that never reaches the screen is noticed.
class TestCourseExamView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFailedLoadShowsTheNoQuestionsBox();
    void answersAreKeyedAndAPartialSetIsSent();
    void result_data();
    void result();
    void retakeEmptiesTheAnswersAndKeepsTheUniversity();
    void viewCertificateOpensTheDialog();
    void aRefusedSubmissionKeepsTheAnswers_data();
    void aRefusedSubmissionKeepsTheAnswers();
    void backToCourseClosesThePage();

private:
    CourseExamView *open();
    void choose(const QString &questionKey, int option);
    void submit();

    ApiTestFixture m_fx;
    // Kept as a member so that cleanup() can destroy the page even when a failed check has
    // returned early from the test function.
    std::unique_ptr<CourseExamView> m_page;
};

void TestCourseExamView::init()
{
    // The server has to be running before a route can be registered on it. This exam reply is the
    // default; a test that needs another one registers the same route again before it makes the
    // page.
    m_fx.start();
    m_fx.server->on("GET", "/api/courses/12/exam").reply(200, exam());
}

void TestCourseExamView::cleanup()
{
    // Dialogs go first: the certificate test searches all top-level widgets of the application, so
    // one left over could be taken for its own. The page is then destroyed while the server is
    // still up, and the server stops last.
    deleteTopLevelWidgets<OfficialCertificateDialog>();
    m_page.reset();
    m_fx.stop();
}

// The id "12" must match the number in the routes the tests register. The call returns once the
// exam is ready, so option buttons can be looked up straight away. The pointer stays owned by
// m_page and is valid until cleanup().
CourseExamView *TestCourseExamView::open()
{
    CourseModel::Fields course;
    course.id = "12";
    course.titleEn = "Building Autonomous Agents";
    PageContext context;
    context.user = userWithToken("student-token");
    context.course = std::make_shared<const CourseModel>(CourseModel(course));
    m_page = std::make_unique<CourseExamView>(context);
    m_page->resize(1000, 900);
    m_page->show();
    QTest::qWaitFor([this] { return m_page->state().exam.isReady(); }, 10000);
    return m_page.get();
}

// The widget name joins the question's key and the option's index from 0, so choose("2", 1) clicks
// course_exam_option_2_1, the second option of the question without an id.
void TestCourseExamView::choose(const QString &questionKey, int option)
{
    auto *radio = key<QRadioButton>(m_page.get(), QString("course_exam_option_%1_%2").arg(questionKey).arg(option));
    QVERIFY(radio);
    m_page->findChild<QWidget *>("course_exam_scroll")->setFocus();
    // A radio button reacts only on its indicator and text, and the default click point, the
    // centre, can lie beyond a short text. Four pixels from the left edge at half height hits the
    // indicator.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
}

// The click is delivered before this returns, so a test can check the busy button directly
// afterwards, without waiting.
void TestCourseExamView::submit()
{
    QTest::mouseClick(key<QPushButton>(m_page.get(), "course_exam_submit_btn"), Qt::LeftButton);
}

void TestCourseExamView::aFailedLoadShowsTheNoQuestionsBox()
{
    // The delay keeps the load open long enough to check the page before the answer. The page is
    // built by hand below because open() would wait past that moment.
    m_fx.server->on("GET", "/api/courses/12/exam").reply(503, Json{{"message", "Down."}}).delay(300);
    CourseModel::Fields course;
    course.id = "12";
    PageContext context;
    context.user = userWithToken("student-token");
    context.course = std::make_shared<const CourseModel>(CourseModel(course));
    m_page = std::make_unique<CourseExamView>(context);
    m_page->show();
    QVERIFY(shown(m_page.get(), "course_exam_body"));
    QVERIFY(!shown(m_page.get(), "course_exam_questions"));
    // A failed load also ends as ready, not in a state of its own; what tells it apart on screen
    // is the box without questions and the missing submit button.
    QTRY_VERIFY(m_page->state().exam.isReady());
    QVERIFY(shown(m_page.get(), "course_exam_empty"));
    QCOMPARE(text(m_page.get(), "course_exam_empty_text"),
        QString("No certification exam questions are available for this course right now."));
    QVERIFY(!shown(m_page.get(), "course_exam_submit_btn"));
    QCOMPARE(m_fx.server->last().header("Authorization"), QByteArray("Bearer student-token"));
}

void TestCourseExamView::answersAreKeyedAndAPartialSetIsSent()
{
    // Without the delay the answer could arrive before the "Grading..." text and the busy button
    // are checked.
    m_fx.server->on("POST", "/api/courses/12/exam-submit").reply(200, gradedAnswer(false, 33, false)).delay(300);
    CourseExamView *page = open();
    QCOMPARE(text(page, "course_exam_title"), QString("Agents Exam"));
    QCOMPARE(text(page, "course_exam_meta_text"), QString("Duration: 20 min • Passing Grade: 70% • Answered 0 / 3"));
    QCOMPARE(text(page, "course_exam_question_q1_badge"), QString("Q1 (10 PTS)"));
    // The name uses the position from 0 and the badge counts from 1, so key "2" shows as Q3. Its
    // 10 points are the default, as the question states none.
    QCOMPARE(text(page, "course_exam_question_2_badge"), QString("Q3 (10 PTS)"));

    choose("q1", 1);
    choose("q1", 0); // a choice changes, the count does not grow
    choose("2", 1);
    // The values are option indexes, not option texts. The second click on q1 replaced 1 with 0,
    // so two entries remain for three clicks.
    QCOMPARE(page->state().answers, (ApiService::ExamAnswers{{"q1", 0}, {"2", 1}}));
    QVERIFY(key<QRadioButton>(page, "course_exam_option_q1_0")->isChecked());
    QVERIFY(!key<QRadioButton>(page, "course_exam_option_q1_1")->isChecked());
    QCOMPARE(text(page, "course_exam_meta_text"), QString("Duration: 20 min • Passing Grade: 70% • Answered 2 / 3"));

    key<QLineEdit>(page, "course_exam_university_input")->setText("  Amman Institute ");
    submit();
    QVERIFY(key<BusyButton>(page, "course_exam_submit_btn")->isBusy());
    QCOMPARE(text(page, "course_exam_submit_btn"), QString("Grading..."));
    QTRY_VERIFY(page->state().showResult);
    const RecordedRequest sent = m_fx.server->requestsTo("POST", "/api/courses/12/exam-submit").first();
    // Comparing the whole body also proves what is left out: q2 was not answered and has no entry
    // at all, not even a null. The spaces around the university are gone.
    QCOMPARE(sent.json()->dump(), std::string(R"({"answers":{"2":1,"q1":0},"university":"Amman Institute"})"));
}

// Each row is one graded answer with what the page must show for it. "card" stands for both the
// certificate card and the button that opens it, and "retake" for the retake button.
void TestCourseExamView::result_data()
{
    QTest::addColumn<Json>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("score");
    QTest::addColumn<bool>("card");
    QTest::addColumn<bool>("retake");

    QTest::newRow("passed with a certificate")
        << gradedAnswer(true, 90, true) << "Congratulations! Your Official Diploma Has Been Issued"
        << "Your Verified Score: 90% (Required: 75%)" << true << false;
    QTest::newRow("passed without a certificate")
        << gradedAnswer(true, 80, false) << "Congratulations! Your Official Diploma Has Been Issued"
        << "Your Verified Score: 80% (Required: 75%)" << false << false;
    QTest::newRow("failed") << gradedAnswer(false, 40, false) << "Passing Threshold Not Met"
                            << "Your Verified Score: 40% (Required: 75%)" << false << true;
    // The certificate alone must not bring up the card; the pass flag has to be true as well.
    QTest::newRow("a certificate with a fail is not shown")
        << gradedAnswer(false, 40, true) << "Passing Threshold Not Met"
        << "Your Verified Score: 40% (Required: 75%)" << false << true;
    QTest::newRow("no pass mark: the exam's") << gradedAnswer(false, 55, false, false) << "Passing Threshold Not Met"
                                              << "Your Verified Score: 55% (Required: 70%)" << false << true;
    Json truncated = gradedAnswer(true, 0, false);
    // Replaces the whole score given above. Rounding would show 88%, so the expected 87% can only
    // come from cutting off the fraction.
    truncated["score_percentage"] = 87.9;
    QTest::newRow("a real score is truncated") << truncated << "Congratulations! Your Official Diploma Has Been Issued"
                                               << "Your Verified Score: 87% (Required: 75%)" << false << false;
}

void TestCourseExamView::result()
{
    QFETCH(Json, answer);
    QFETCH(QString, title);
    QFETCH(QString, score);
    QFETCH(bool, card);
    QFETCH(bool, retake);
    m_fx.server->on("POST", "/api/courses/12/exam-submit").reply(200, answer);
    CourseExamView *page = open();
    submit(); // nothing chosen: an empty set is sent, the academy grades it
    QTRY_VERIFY(page->state().showResult);
    // The university field was left empty, and then the key is absent from the body instead of
    // being sent as an empty string.
    QCOMPARE(m_fx.server->last().json()->dump(), std::string(R"({"answers":{}})"));
    QVERIFY(!shown(page, "course_exam_questions"));
    QCOMPARE(text(page, "course_exam_result_title"), title);
    QCOMPARE(text(page, "course_exam_score_text"), score);
    QCOMPARE(text(page, "course_exam_result_message"), QString::fromStdString(answer["message"].get<std::string>()));
    QCOMPARE(shown(page, "course_exam_certificate_card"), card);
    QCOMPARE(shown(page, "exam_result_open_diploma_btn"), card);
    QCOMPARE(shown(page, "course_exam_retake_btn"), retake);
    QVERIFY(shown(page, "course_exam_back_to_course_btn"));
    // The card is looked up only in rows that expect one, since the lookup may give null in the
    // others.
    if (card)
        QCOMPARE(key<OfficialCertificateCard>(page, "course_exam_certificate_card")->certificate().certificateId(),
            QString("VQ-CERT-2026-0042"));
}

void TestCourseExamView::retakeEmptiesTheAnswersAndKeepsTheUniversity()
{
    m_fx.server->on("POST", "/api/courses/12/exam-submit").reply(200, gradedAnswer(false, 10, false));
    CourseExamView *page = open();
    choose("q2", 2);
    key<QLineEdit>(page, "course_exam_university_input")->setText("Amman Institute");
    submit();
    QTRY_VERIFY(page->state().showResult);
    QTest::mouseClick(key<QPushButton>(page, "course_exam_retake_btn"), Qt::LeftButton);
    // Nothing is waited for after the click: retake must return to the exam already loaded, at
    // once. The answers are checked in the state, in the radio button and in the counter, because
    // clearing one does not clear the others by itself.
    QVERIFY(!page->state().showResult);
    QVERIFY(page->state().answers.empty());
    QVERIFY(shown(page, "course_exam_questions"));
    QVERIFY(!key<QRadioButton>(page, "course_exam_option_q2_2")->isChecked());
    QCOMPARE(key<QLineEdit>(page, "course_exam_university_input")->text(), QString("Amman Institute"));
    QCOMPARE(text(page, "course_exam_meta_text"), QString("Duration: 20 min • Passing Grade: 70% • Answered 0 / 3"));
}

void TestCourseExamView::viewCertificateOpensTheDialog()
{
    m_fx.server->on("POST", "/api/courses/12/exam-submit").reply(200, gradedAnswer(true, 100, true));
    CourseExamView *page = open();
    submit();
    QTRY_VERIFY(page->state().showResult);
    // Counted before the dialog opens, so the comparison at the end shows that opening it sent
    // nothing.
    const int requests = int(m_fx.server->requests().size());
    QTest::mouseClick(key<QPushButton>(page, "exam_result_open_diploma_btn"), Qt::LeftButton);
    OfficialCertificateDialog *dialog = nullptr;
    // The dialog is looked for among the application's top-level windows, not below the page.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<OfficialCertificateDialog *>(widget))
            dialog = found;
    }
    QVERIFY(dialog);
    QCOMPARE(dialog->state().displayCert.certificateId(), QString("VQ-CERT-2026-0042"));
    QVERIFY(!dialog->isVerifying()); // no live check
    // Runs the event loop for a moment, so that a request started late by the dialog would still
    // reach the server and be counted.
    QTest::qWait(50);
    QCOMPARE(int(m_fx.server->requests().size()), requests);
}

// The first two rows are refused by their HTTP status; the others arrive with 200 but hold a value
// that cannot be read, and must end the same way. The bodies are raw bytes, so the numbers reach
// the page exactly as written.
void TestCourseExamView::aRefusedSubmissionKeepsTheAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("error");
    QTest::newRow("refused") << 403 << QByteArray(R"({"message":"Enrol in this course to take its exam."})")
                             << "Enrol in this course to take its exam.";
    QTest::newRow("refused without a message") << 500 << QByteArray("{}") << "Failed to submit exam (HTTP 500).";
    // 1e300 is valid JSON but far outside the range of an integer, so it must be refused, unlike
    // 87.9 in the result rows, which is cut to 87.
    QTest::newRow("score too large for a whole number")
        << 200 << QByteArray(R"({"success":true,"passed":true,"score_percentage":1e300})")
        << "The academy sent an exam score that is not a valid number.";
    QTest::newRow("score as text") << 200 << QByteArray(R"({"success":true,"passed":true,"score_percentage":"90"})")
                                   << "The academy sent an exam score that is not a valid number.";
    QTest::newRow("pass mark that is not a number")
        << 200 << QByteArray(R"({"success":true,"passed":false,"score_percentage":10,"passing_percentage":"x"})")
        << "The academy sent a passing grade that is not a valid number.";
}

// The same text must appear in the state, in the banner and in the notice. The answers stay and
// the button is enabled again, so the student can send the same set once more.
void TestCourseExamView::aRefusedSubmissionKeepsTheAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, error);
    m_fx.server->on("POST", "/api/courses/12/exam-submit").reply(status, answer, "application/json");
    CourseExamView *page = open();
    choose("q1", 0);
    submit();
    QTRY_VERIFY(page->state().submitError.has_value());
    QCOMPARE(*page->state().submitError, error);
    QVERIFY(!page->state().showResult);
    QCOMPARE(key<InlineBanner>(page, "course_exam_submit_error")->message(), std::optional<QString>(error));
    QVERIFY(shown(page, "course_exam_submit_error"));
    QFrame *notice = NoticeHost::of(page)->currentNotice();
    QVERIFY(notice);
    QCOMPARE(notice->findChild<QLabel *>("app_notice_text")->text(), error);
    QCOMPARE(page->state().answers, (ApiService::ExamAnswers{{"q1", 0}}));
    QVERIFY(key<QPushButton>(page, "course_exam_submit_btn")->isEnabled());
}

void TestCourseExamView::backToCourseClosesThePage()
{
    CourseExamView *page = open();
    QTest::mouseClick(key<QToolButton>(page, "course_exam_back_btn"), Qt::LeftButton);
    // The page must already be hidden when the click returns; no load or answer is waited for.
    QVERIFY(!page->isVisible());
}

// The moc include below is needed because the class with Q_OBJECT is declared in this source file
// and not in a header.
ORVANA_TEST(TestCourseExamView)
#include "tst_course_exam_view.moc"
