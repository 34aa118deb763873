// The course creator's frame and its basics step against the fake academy server: the opening in
// both languages and both roles, the live categories and minimum answered late, refused and after
// the creator closed, Continue with its field errors, banner and focus, Back, the category and
// programme choices, the cover preview's sources, the two pickers with their notices, and what
// publishing disables.

#include "core/localization/app_localizations.h"
#include "data/models/certification_config_model.h"
#include "data/services/api_service_instructor.h"
#include "data/services/local_picture_loader.h"
#include "presentation/views/studio/course_creator_basics_step.h"
#include "presentation/views/studio/course_creator_dialog.h"
#include "presentation/views/studio/thumbnail_preview_box.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/modal_dialog.h"
#include "presentation/widgets/text_label.h"
#include "support/api_test_fixture.h"
#include "support/fake_file_picker.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::await;

namespace {

// Numeric ids in the answer reach the dialog's state as strings, such as "1" and "7". The dropdown
// keeps its custom entry at index 0, so these three categories sit at indexes 1 to 3 and the list
// counts 4 entries.
Json categoryList()
{
    return Json{{"data", Json::array({Json{{"id", 1}, {"name", "Artificial Intelligence & Agents"}},
                             Json{{"id", 7}, {"name", "3D Production & Cinema VFX"}},
                             Json{{"id", 8}, {"name", "General & Other"}}})}};
}

// Encodes a 64 by 36 picture of one colour in memory. PNG is lossless, so a test can compare a
// single pixel with the exact colour it filled in.
QByteArray pngBytes(const QColor &color)
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Searches all descendants of root by object name and type. A wrong name or a widget of another
// type gives null, as does a null root, and many callers use the result unchecked, so object names
// must stay in step with the widgets.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

// A missing label comes back as text such as "<no course_creator_title>", so a comparison fails
// with the name in its message instead of reading through a null pointer.
QString labelText(QWidget *root, const QString &name)
{
    if (auto *label = key<TextLabel>(root, name))
        return label->text();
    if (auto *label = key<QLabel>(root, name))
        return label->text();
    return u"<no %1>"_s.arg(name);
}

// The error line under a field of a FormField ("" while hidden).
QString fieldError(QWidget *root, const QString &field)
{
    // A label that does not exist gives the same empty text as a hidden one, so an empty result
    // alone does not prove that the field has an error line. isVisible() is also false while a
    // parent is hidden.
    auto *label = key<TextLabel>(root, field + u"_error"_s);
    return label && label->isVisible() ? label->text() : QString();
}

// QVERIFY2 returns only from this helper: the test is marked as failed, but the caller runs on
// after the click that did not happen. The visible and enabled checks matter because a disabled
// button would swallow the mouse click silently.
void click(QWidget *root, const QString &name)
{
    auto *button = key<QAbstractButton>(root, name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isVisible(), qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(), so
// the signal is emitted by hand after the index is set. Nothing here checks whether the entry is
// enabled.
void choose(QComboBox *choice, int index)
{
    choice->setCurrentIndex(index);
    emit choice->activated(index);
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so the
// page, the frame and the recorded result start afresh every time. Tests register their own server
// answers after init() and before opening the dialog, and those take the place of the default
// ones.
class TestCourseCreatorDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opens_data();
    void opens();
    void liveLoadsAnsweredLate_data();
    void liveLoadsAnsweredLate();
    void refusedLiveLoadsKeepTheFixedList();
    void answersAfterClosingChangeNothing();
    void closesOnlyByItsButtons();
    void continueRefusesThenMovesOnAndBack();
    void customCategoryFieldComesAndGoes();
    void programTypeForInstructorAndAdministrator();
    void previewSources();
    void pickers();
    void publishingDisablesPickersOnly();
    void languageChangeKeepsTheQuestions();

private:
    CourseCreatorDialog *open(bool isAdmin = false);

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<QWidget> m_page;
    // Turns null by itself when the frame is destroyed, so cleanup() can delete it without knowing
    // whether it is already gone.
    QPointer<ModalDialog> m_frame;
    // Two levels of optional keep two cases apart: the outer one is empty until the closed
    // callback has run, and the inner one is empty when the creator closed without a result. Hence
    // "m_result && !*m_result" means closed with nothing, while "!m_result" means not closed.
    std::optional<std::optional<CourseCreatorResult>> m_result;
};

void TestCourseCreatorDialog::init()
{
    m_fx.start();
    m_fx.server->on("GET", "/api/categories").reply(200, categoryList());
    // The live minimum equals the dialog's fallback of 20, so tests that do not care about this
    // load see 20 questions whether or not the answer has come.
    m_fx.server->on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", 20}});
    m_page = std::make_unique<QWidget>();
    m_page->resize(1200, 960);
    m_page->show();
    // The page has to be on screen first, since isVisible() is false for any widget whose window
    // is not shown. A failure here makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_result.reset();
}

// This runs after a failed check too, so the language is put back here and not at the end of the
// Arabic tests; otherwise one failure would leave the following tests in Arabic.
void TestCourseCreatorDialog::cleanup()
{
    delete m_frame.data();
    m_page.reset();
    AppLocalizations::setCurrentLanguage(u"en"_s);
}

// Shows the creator over the page with no optional request values and records how it closes in
// m_result. The callback is attached once the frame is open, and it captures this, so the frame
// must not outlive the test object; cleanup() deletes it. Returns null when no frame was opened.
CourseCreatorDialog *TestCourseCreatorDialog::open(bool isAdmin)
{
    m_frame = CourseCreatorDialog::open(CourseCreatorRequest{m_page.get(), isAdmin, std::nullopt, std::nullopt});
    if (!m_frame)
        return nullptr;
    auto *dialog = qobject_cast<CourseCreatorDialog *>(m_frame->content());
    dialog->setOnClosed([this](const std::optional<CourseCreatorResult> &result) { m_result = result; });
    return dialog;
}

// Column names and types must match the QFETCH calls in opens(). An instructor starts on the
// public course and an administrator on the official masterclass, while the first question depends
// on the language alone.
void TestCourseCreatorDialog::opens_data()
{
    QTest::addColumn<bool>("isAdmin");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("programType");
    QTest::addColumn<QString>("firstQuestion");
    QTest::newRow("instructor") << false << false << "Course (Public Creator Track)"
                                << "Question 1: In Course Curriculum, what is the primary standard workflow for "
                                   "Module Topic 1?";
    QTest::newRow("administrator") << true << false << "Masterclass (Official Production)"
                                   << "Question 1: In Course Curriculum, what is the primary standard workflow for "
                                      "Module Topic 1?";
    QTest::newRow("instructor in Arabic")
        << false << true << "دورة تدريبية (مسار المدربين العام)"
        << "السؤال 1: في منهج الدورة، ما هو سير العمل القياسي الأساسي لموضوع الوحدة 1؟";
}

void TestCourseCreatorDialog::opens()
{
    QFETCH(bool, isAdmin);
    QFETCH(bool, arabic);
    QFETCH(QString, programType);
    QFETCH(QString, firstQuestion);
    // The language must be set before the dialog is built, because the exam questions are written
    // once in the language of that moment and are not translated later.
    if (arabic)
        AppLocalizations::setCurrentLanguage(u"ar"_s);
    CourseCreatorDialog *dialog = open(isAdmin);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    QVERIFY(dialog->width() <= CourseCreatorDialog::maximumWidth);
    QVERIFY(dialog->height() <= CourseCreatorDialog::maximumHeight);
    QCOMPARE(key<QComboBox>(dialog, u"course_program_type_dropdown"_s)->currentText(), programType);
    QCOMPARE(dialog->state().examQuestions.size(), size_t(20));
    // No title has been typed yet, so the question speaks of "Course Curriculum", or its Arabic
    // wording, in place of the title.
    QCOMPARE(dialog->state().examQuestions[0]->question, firstQuestion);
    QCOMPARE(labelText(dialog, u"course_creator_title"_s),
        arabic ? u"استوديو الماستركلاس: إنشاء ورفع دورة"_s : u"Masterclass Studio: Create & Upload Course"_s);
    QVERIFY(labelText(dialog, u"course_creator_subtitle"_s).startsWith(arabic ? u"الخطوة 1 من 4"_s : u"Step 1 of 4"_s));
    // Names count steps from 0 and the shown text from 1, so step_label_1 reads "2.". A new course
    // already holds one lesson and no files.
    QCOMPARE(labelText(dialog, u"course_creator_step_label_1"_s),
        arabic ? u"2. المنهج والمصادر (1 درساً • 0 ملفات)"_s : u"2. Curriculum & Resources (1 Lessons • 0 Files)"_s);
    // focusWidget() tells which widget of the window would take the keys even when the window is
    // not active, so this does not depend on the desktop giving the test window the focus.
    QCOMPARE(dialog->window()->focusWidget(), key<QWidget>(dialog, u"course_title_field"_s));
    QVERIFY(key<QAbstractButton>(dialog, u"course_creator_cancel_btn"_s)->isVisible());
    QVERIFY(!key<QAbstractButton>(dialog, u"course_creator_back_btn"_s)->isVisible());
    QVERIFY(!key<QWidget>(dialog, u"course_creator_inline_error_banner"_s)->isVisible());
    // Both loads are waited for so that Cancel is pressed here with nothing under way; closing
    // during a load has its own test.
    QTRY_VERIFY(!dialog->state().categoriesLoad.isRunning() && !dialog->state().certificationLoad.isRunning());

    // Cancel closes it with no result.
    click(dialog, u"course_creator_cancel_btn"_s);
    QVERIFY(m_result && !*m_result); // closed, with no result
    QTRY_VERIFY(!m_frame->isVisible());
}

void TestCourseCreatorDialog::liveLoadsAnsweredLate_data()
{
    QTest::addColumn<bool>("customChosen");
    QTest::newRow("a fixed category chosen before") << false;
    QTest::newRow("the custom category chosen before") << true;
}

// Both answers come after the instructor has typed and chosen: the first live category replaces a
// fixed choice (a custom choice stays chosen), and the live minimum appends questions 21 to 25.
void TestCourseCreatorDialog::liveLoadsAnsweredLate()
{
    QFETCH(bool, customChosen);
    // The delay of 400 ms leaves time to type and choose while the fixed list is still showing.
    m_fx.server->on("GET", "/api/categories").reply(200, categoryList()).delay(400);
    m_fx.server->on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", 25}}).delay(400);
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    auto *category = key<QComboBox>(dialog, u"course_category_dropdown"_s);
    // 19 entries are the fixed list, with the custom entry at index 0. Once the live answer is in,
    // the count drops to 4: the custom entry and three live ones.
    QCOMPARE(category->count(), 19);
    QCOMPARE(category->currentText(), u"Development & Programming"_s);
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_title_field"_s), u"Color Grading"_s);
    // Index 10 exists in the fixed list of 19 but not in the live list of 4, so the choice cannot
    // simply be carried over by its index.
    choose(category, customChosen ? 0 : 10);
    // Proves that the choice was made before the answer. Without this check a fast answer would
    // let the test pass without covering the late case.
    QVERIFY(dialog->state().categoriesLoad.isRunning());

    QTRY_VERIFY(!dialog->state().categoriesLoad.isRunning() && !dialog->state().certificationLoad.isRunning());
    QCOMPARE(category->count(), 4);
    QCOMPARE(category->itemText(1), u"Artificial Intelligence & Agents"_s);
    // The first live category is stored in both rows, even when the custom entry stays chosen.
    // Only useCustomCategory and the dropdown's index tell the two rows apart.
    QCOMPARE(dialog->state().selectedCategoryId, std::optional(u"1"_s));
    QCOMPARE(dialog->state().selectedCategory, u"Artificial Intelligence & Agents"_s);
    QCOMPARE(dialog->state().useCustomCategory, customChosen);
    QCOMPARE(category->currentIndex(), customChosen ? 0 : 1);
    QCOMPARE(key<QWidget>(dialog, u"course_custom_category_field"_s)->isVisible(), customChosen);
    QCOMPARE(key<QLineEdit>(dialog, u"course_title_field"_s)->text(), u"Color Grading"_s);

    QCOMPARE(dialog->state().minExamQuestions, qint64(25));
    QCOMPARE(dialog->state().examQuestions.size(), size_t(25));
    // Index 20 is question 21, the first one appended. It uses the title as it stands when the
    // answer arrives, whereas question 1 below keeps the wording it got before the title was
    // typed.
    QCOMPARE(dialog->state().examQuestions[20]->question,
        u"Question 21: In Color Grading, what is the primary standard workflow for Module Topic 21?"_s);
    QCOMPARE(dialog->state().examQuestions[0]->question,
        u"Question 1: In Course Curriculum, what is the primary standard workflow for Module Topic 1?"_s);
}

// One load fails with a message body and the other with a bare status. Neither failure reaches the
// user: the fixed list and the minimum of 20 stay, and the banner remains hidden.
void TestCourseCreatorDialog::refusedLiveLoadsKeepTheFixedList()
{
    m_fx.server->on("GET", "/api/categories").reply(500, Json{{"message", "down"}});
    m_fx.server->on("GET", "/api/courses/certification-config").reply(503);
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->state().categoriesLoad.isRunning() && !dialog->state().certificationLoad.isRunning());
    QCOMPARE(key<QComboBox>(dialog, u"course_category_dropdown"_s)->count(), 19);
    QVERIFY(dialog->state().liveCategories.empty());
    QCOMPARE(dialog->state().minExamQuestions, qint64(20)); // the fallback
    QCOMPARE(dialog->state().examQuestions.size(), size_t(20));
    QVERIFY(!key<QWidget>(dialog, u"course_creator_inline_error_banner"_s)->isVisible());
}

// Both answers arrive after Cancel: they change nothing and nothing crashes (also under the
// sanitizers); run() completes with no result.
void TestCourseCreatorDialog::answersAfterClosingChangeNothing()
{
    m_fx.server->on("GET", "/api/categories").reply(200, categoryList()).delay(300);
    m_fx.server->on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", 30}}).delay(300);
    QCoro::Task<std::optional<CourseCreatorResult>> running =
        CourseCreatorDialog::run(CourseCreatorRequest{m_page.get(), false, std::nullopt, std::nullopt});
    QPointer<CourseCreatorDialog> dialog;
    // The assignment inside the check is intended: each retry searches the page again until the
    // dialog that run() opens has appeared.
    QTRY_VERIFY((dialog = m_page->findChild<CourseCreatorDialog *>()));
    // Both requests must have reached the server before Cancel is pressed, otherwise no answer
    // would be outstanding and nothing would arrive late.
    QVERIFY(m_fx.server->waitForRequests(2));
    click(dialog, u"course_creator_cancel_btn"_s);
    QVERIFY(!await(std::move(running)));
    QVERIFY(!dialog); // released and gone
    // A read sent now is answered after both late answers have arrived.
    m_fx.server->on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", 30}}).delay(400);
    ApiService probe;
    await(probe.getCertificationConfig());
    // With run() the frame goes away together with its dialog, so none is left under the page.
    QVERIFY(m_page->findChildren<ModalDialog *>().isEmpty());

    // Closed while both loads are under way, with the dialog still there: the answers are dropped.
    m_fx.server->on("GET", "/api/categories").reply(200, categoryList()).delay(300);
    // A dialog from open() stays alive after closing until cleanup() deletes its frame, so its
    // state can still be read below. Its certification request gets the 400 ms answer set above,
    // and the later probe gets the same delay, so the probe finishes after both loads were due.
    CourseCreatorDialog *second = open();
    QVERIFY(second);
    click(second, u"course_creator_close_btn"_s);
    // Closing ends the load at once; it does not wait for the answer.
    QVERIFY(!second->state().categoriesLoad.isRunning());
    QVERIFY(second->state().examQuestions.empty()); // released
    await(probe.getCertificationConfig());
    QVERIFY(second->state().liveCategories.empty());
    // The late answer carried 30, so a value of 20 shows that it was not applied.
    QCOMPARE(second->state().minExamQuestions, qint64(20));
}

void TestCourseCreatorDialog::closesOnlyByItsButtons()
{
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    // The key goes to a field inside the dialog, as it would while someone is typing, so neither
    // the field nor its parents may turn Escape into closing.
    QTest::keyClick(key<QLineEdit>(dialog, u"course_title_field"_s), Qt::Key_Escape);
    QVERIFY(m_frame->isVisible());
    QTest::mouseClick(m_frame, Qt::LeftButton, {}, QPoint(4, 4)); // outside the content
    QVERIFY(m_frame->isVisible());
    // close() delivers the same close event as the window system would, and the frame has to
    // refuse it.
    m_frame->close();
    QVERIFY(m_frame->isVisible());
    // The outer optional is still empty: none of the three refused attempts ran the closed
    // callback.
    QVERIFY(!m_result);
    click(dialog, u"course_creator_close_btn"_s);
    QVERIFY(!m_frame->isVisible());
    QVERIFY(m_result && !*m_result); // closed, with no result
}

void TestCourseCreatorDialog::continueRefusesThenMovesOnAndBack()
{
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    auto *title = key<QLineEdit>(dialog, u"course_title_field"_s);
    auto *price = key<QLineEdit>(dialog, u"course_price_field"_s);
    // The empty title and a price that is not a number fail together, so the test can tell that
    // focus goes to the first of several fields in error.
    QTest::keyClicks(price, u"abc"_s);
    // Focus is parked on a field without an error, so finding it on the title afterwards proves
    // that Continue moved it.
    key<QWidget>(dialog, u"course_description_field"_s)->setFocus();
    click(dialog, u"course_creator_primary_action_btn"_s);

    QCOMPARE(dialog->state().currentStep, 0);
    QCOMPARE(fieldError(dialog, u"course_title_field"_s), u"Please enter a course title."_s);
    QCOMPARE(fieldError(dialog, u"course_price_field"_s), u"Please enter a valid price (USD)."_s);
    auto *banner = key<InlineBanner>(dialog, u"course_creator_inline_error_banner"_s);
    QVERIFY(banner->isVisible());
    QCOMPARE(banner->message(), std::optional(u"Please fix the highlighted fields above before continuing."_s));
    QCOMPARE(dialog->window()->focusWidget(), title); // the first field in red

    // Typing clears the title's error; the banner stays until the price is mended too.
    QTest::keyClicks(title, u"Color Grading"_s);
    QCOMPARE(fieldError(dialog, u"course_title_field"_s), QString());
    QVERIFY(banner->isVisible());
    // Selecting all makes the typed "49" replace "abc" instead of being added to it. The banner
    // then goes with the last error, without another press of Continue.
    price->selectAll();
    QTest::keyClicks(price, u"49"_s);
    QVERIFY(!banner->isVisible());
    QCOMPARE(title->text(), u"Color Grading"_s); // typing never recreated the field

    // Enter on the primary button moves on.
    auto *primary = key<BusyButton>(dialog, u"course_creator_primary_action_btn"_s);
    primary->setFocus();
    QTest::keyClick(primary, Qt::Key_Return);
    QTRY_COMPARE(dialog->state().currentStep, 1);
    QVERIFY(labelText(dialog, u"course_creator_subtitle"_s).startsWith(u"Step 2 of 4"_s));
    // The first step's content is hidden, not destroyed, which is why the title pointer taken at
    // the start can still be used after going back.
    QVERIFY(!key<QWidget>(dialog, u"course_creator_step_content_0"_s)->isVisible());
    QVERIFY(key<QWidget>(dialog, u"course_creator_step_content_1"_s)->isVisible());
    QVERIFY(!key<QAbstractButton>(dialog, u"course_creator_cancel_btn"_s)->isVisible());
    QCOMPARE(primary->label(), u"Continue"_s);

    // The two middle steps accept a new course as it is, so two clicks lead from step 1 to step 3,
    // the last one. The same button then changes its text and is disabled.
    click(dialog, u"course_creator_primary_action_btn"_s);
    click(dialog, u"course_creator_primary_action_btn"_s);
    QCOMPARE(dialog->state().currentStep, 3);
    QCOMPARE(primary->label(), u"Launch & Publish Live"_s);
    QVERIFY(!primary->isEnabled()); // until the policies are accepted

    // Back works while the primary button is disabled. Three clicks go from 3 to 0, where Cancel
    // shows again.
    click(dialog, u"course_creator_back_btn"_s);
    click(dialog, u"course_creator_back_btn"_s);
    click(dialog, u"course_creator_back_btn"_s);
    QCOMPARE(dialog->state().currentStep, 0);
    QVERIFY(key<QAbstractButton>(dialog, u"course_creator_cancel_btn"_s)->isVisible());
    QCOMPARE(title->text(), u"Color Grading"_s);
}

void TestCourseCreatorDialog::customCategoryFieldComesAndGoes()
{
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    // The indexes used below belong to the live list, where 2 is the category with id "7".
    // Choosing before the answer would pick from the fixed list and then be replaced.
    QTRY_VERIFY(!dialog->state().categoriesLoad.isRunning());
    auto *category = key<QComboBox>(dialog, u"course_category_dropdown"_s);
    auto *custom = key<QLineEdit>(dialog, u"course_custom_category_field"_s);
    QVERIFY(!custom->isVisible());
    QCOMPARE(category->itemData(0, Qt::ForegroundRole).value<QBrush>().color(), QColor(0xFF00D2FF));
    choose(category, 0);
    QVERIFY(custom->isVisible());
    // One letter is under the minimum of two, so Continue refuses it. Typing "viation" after it
    // makes "Aviation" and clears the error without a second Continue.
    QTest::keyClicks(custom, u"A"_s);
    click(dialog, u"course_creator_primary_action_btn"_s);
    QCOMPARE(fieldError(dialog, u"course_custom_category_field"_s),
        u"Enter a custom category name (at least 2 characters)."_s);
    QTest::keyClicks(custom, u"viation"_s);
    QCOMPARE(fieldError(dialog, u"course_custom_category_field"_s), QString());
    choose(category, 2);
    QVERIFY(!custom->isVisible());
    QCOMPARE(dialog->state().selectedCategoryId, std::optional(u"7"_s));
    QCOMPARE(dialog->state().selectedCategory, u"3D Production & Cinema VFX"_s);
    choose(category, 0);
    // Choosing another category only hides the custom field; its text is kept and returns with the
    // custom entry.
    QCOMPARE(custom->text(), u"Aviation"_s);
}

void TestCourseCreatorDialog::programTypeForInstructorAndAdministrator()
{
    // An instructor: the masterclass entry is greyed and cannot be chosen.
    CourseCreatorState state;
    // The step works directly on this state and writes choices back into it, so the state is
    // declared first and outlives the step.
    state.programType = u"masterclass"_s; // a course that already is one
    CourseCreatorBasicsStep step(state, false, {});
    auto *program = key<QComboBox>(&step, u"course_program_type_dropdown"_s);
    QCOMPARE(program->currentText(), u"Masterclass (Admin Only)"_s);
    auto *model = qobject_cast<QStandardItemModel *>(program->model());
    QVERIFY(!model->item(2)->isEnabled());
    choose(program, 1);
    QCOMPARE(state.programType, u"bootcamp"_s);
    // Sends the signal for the greyed entry without going through the list. Greying alone would
    // not stop this, so the step's own handler has to refuse it, and "bootcamp" stays.
    emit program->activated(2);
    QCOMPARE(state.programType, u"bootcamp"_s);

    CourseCreatorState adminState;
    CourseCreatorBasicsStep adminStep(adminState, true, {});
    auto *adminProgram = key<QComboBox>(&adminStep, u"course_program_type_dropdown"_s);
    auto *adminModel = qobject_cast<QStandardItemModel *>(adminProgram->model());
    QVERIFY(adminModel->item(2)->isEnabled());
    choose(adminProgram, 2);
    QCOMPARE(adminState.programType, u"masterclass"_s);
}

// A red local file and a blue server picture show by colour which source was really drawn. The
// third file has a picture's extension but only text inside.
void TestCourseCreatorDialog::previewSources()
{
    QTemporaryDir folder;
    const QString local = folder.filePath(u"cover.png"_s);
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(Qt::red));
    file.close();
    QFile junk(folder.filePath(u"junk.png"_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    m_fx.server->on("GET", "/storage/covers/a.png").reply(200, pngBytes(Qt::blue), "image/png");

    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    auto *path = key<QLineEdit>(dialog, u"course_thumbnail_field"_s);
    auto *preview = key<ThumbnailPreviewBox>(dialog, u"course_thumbnail_preview"_s);
    using S = creatorbasics::PreviewSource;
    QCOMPARE(preview->source(), S::placeholder);
    QVERIFY(!key<QWidget>(dialog, u"course_thumbnail_clear_btn"_s)->isVisible());

    QTest::keyClicks(path, local);
    // The source is decided from the text at once, so it is compared directly, while the picture
    // is loaded afterwards and has to be waited for.
    QCOMPARE(preview->source(), S::localFile);
    QTRY_VERIFY(!preview->picture().isNull());
    QCOMPARE(preview->picture().pixelColor(1, 1), QColor(Qt::red));
    QVERIFY(key<QWidget>(dialog, u"course_thumbnail_clear_btn"_s)->isVisible());

    path->clear();
    // A path under /storage/ is fetched from the server although it looks like an absolute local
    // path.
    QTest::keyClicks(path, u"/storage/covers/a.png"_s);
    QCOMPARE(preview->source(), S::server);
    // If the red picture were still held, this wait would pass at once and the colour check below
    // would fail, so the pair also proves that the old picture was dropped.
    QTRY_VERIFY(!preview->picture().isNull());
    QCOMPARE(preview->picture().pixelColor(1, 1), QColor(Qt::blue));
    QCOMPARE(m_fx.server->last().path, u"/storage/covers/a.png"_s);

    path->clear();
    QTest::keyClicks(path, folder.filePath(u"junk.png"_s));
    QCOMPARE(preview->source(), S::localFile);
    // A picture that stays null gives nothing to wait for, so the test waits until the shared
    // loader has no work left. Checking earlier would pass merely because loading had not
    // finished.
    QTRY_VERIFY(!LocalPictureLoader::shared().pendingCount());
    QVERIFY(preview->picture().isNull()); // not a picture: the placeholder

    click(dialog, u"course_thumbnail_clear_btn"_s);
    QCOMPARE(path->text(), QString());
    QCOMPARE(preview->source(), S::placeholder);
}

void TestCourseCreatorDialog::pickers()
{
    QTemporaryDir folder;
    const QString cover = folder.filePath(u"cover.png"_s);
    QFile coverFile(cover);
    QVERIFY(coverFile.open(QIODevice::WriteOnly));
    // Only the size matters to the picker, so the file is stretched without real content.
    // 3,500,000 / 1,048,576 is about 3.34, shown as "3.3 MB"; dividing by 1,000,000 would show
    // 3.5.
    QVERIFY(coverFile.resize(3'500'000));
    coverFile.close();
    const QString promo = folder.filePath(u"trailer.mp4"_s);
    QFile promoFile(promo);
    QVERIFY(promoFile.open(QIODevice::WriteOnly));
    QVERIFY(promoFile.resize(3'500'000));
    promoFile.close();
    const QString empty = folder.filePath(u"empty.webm"_s);
    QFile emptyFile(empty);
    QVERIFY(emptyFile.open(QIODevice::WriteOnly));
    emptyFile.close();

    testsupport::FakeFilePicker picker;
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));

    // The answer is set before the click that asks for it. The pick completes asynchronously, so
    // its effect on the state is waited for.
    picker.answerFile(cover);
    click(dialog, u"course_upload_thumbnail_btn"_s);
    QTRY_COMPARE(dialog->state().thumbnail, cover);
    QCOMPARE(picker.fileRequests().back().filter,
        u"Image Files (*.jpg, *.jpeg, *.png, *.webp)|*.jpg;*.jpeg;*.png;*.webp|All Files (*.*)|*.*"_s);
    QCOMPARE(picker.fileRequests().back().title, u"Select Course Thumbnail Image (16:9 JPG/PNG/WebP)"_s);
    QCOMPARE(key<QLineEdit>(dialog, u"course_thumbnail_field"_s)->text(), cover);
    QCOMPARE(labelText(dialog, u"course_thumbnail_status"_s), u"3.3 MB"_s);
    QCOMPARE(testsupport::shownNotice(dialog, u"course_thumbnail_selected_notice"_s),
        u"Course thumbnail selected: cover.png (3.3 MB)"_s);
    click(dialog, u"course_thumbnail_clear_btn"_s);
    QCOMPARE(dialog->state().thumbnailStatus, QString());
    QVERIFY(!key<QWidget>(dialog, u"course_thumbnail_status"_s)->isVisible());

    auto *browse = key<QAbstractButton>(dialog, u"course_promo_video_browse_btn"_s);
    QCOMPARE(browse->text(), u"Upload Promo Video"_s);
    QVERIFY(!key<QWidget>(dialog, u"course_promo_video_clear_btn"_s)->isVisible());
    picker.answerFile(promo);
    click(dialog, u"course_promo_video_browse_btn"_s);
    QTRY_COMPARE(dialog->state().promoVideo, promo);
    QCOMPARE(picker.fileRequests().back().filter,
        u"Video Files (*.mp4, *.mov, *.mkv, *.webm)|*.mp4;*.mov;*.mkv;*.webm|All Files (*.*)|*.*"_s);
    QCOMPARE(picker.fileRequests().back().title, u"Select Promotional Video (Course Trailer)"_s);
    // The state keeps the exact byte count beside the rounded text used by the chip and the
    // notice.
    QCOMPARE(dialog->state().promoVideoSizeBytes, qint64(3'500'000));
    QCOMPARE(browse->text(), u"Replace Video"_s);
    QCOMPARE(labelText(dialog, u"course_promo_video_size_chip"_s), u"Promotional Video Size: 3.3 MB"_s);
    QVERIFY(key<QWidget>(dialog, u"course_promo_video_size_chip"_s)->isVisible());
    QCOMPARE(testsupport::shownNotice(dialog, u"course_promo_video_selected_notice"_s),
        u"Promotional video selected: trailer.mp4 (3.3 MB)"_s);

    // A file without a size: taken, without a size text or chip.
    picker.answerFile(empty);
    click(dialog, u"course_promo_video_browse_btn"_s);
    QTRY_COMPARE(dialog->state().promoVideo, empty);
    QCOMPARE(dialog->state().promoVideoSizeFormatted, QString());
    QVERIFY(!key<QWidget>(dialog, u"course_promo_video_size_chip"_s)->isVisible());
    QCOMPARE(testsupport::shownNotice(dialog, u"course_promo_video_selected_notice"_s),
        u"Promotional video selected: empty.webm"_s);

    // Nothing chosen changes nothing.
    picker.answerFile(std::nullopt);
    click(dialog, u"course_promo_video_browse_btn"_s);
    // No value changes when the picker is dismissed, so the end of the pick itself is the only
    // thing to wait for.
    QTRY_VERIFY(!dialog->state().promoVideoPick.isRunning());
    QCOMPARE(dialog->state().promoVideo, empty);

    // The state now holds the empty file, so a video with a size is picked again to give Clear a
    // byte count to reset from 3,500,000 to 0.
    picker.answerFile(promo);
    click(dialog, u"course_promo_video_browse_btn"_s);
    QTRY_COMPARE(dialog->state().promoVideoSizeBytes, qint64(3'500'000));
    click(dialog, u"course_promo_video_clear_btn"_s);
    QCOMPARE(dialog->state().promoVideo, QString());
    QCOMPARE(dialog->state().promoVideoSizeBytes, qint64(0));
    QVERIFY(!key<QWidget>(dialog, u"course_promo_video_size_chip"_s)->isVisible());
    QCOMPARE(browse->text(), u"Upload Promo Video"_s);

    // A pick answered after the creator closed changes nothing.
    picker.holdAnswers();
    picker.answerFile(cover);
    click(dialog, u"course_upload_thumbnail_btn"_s);
    QTRY_COMPARE(picker.waiting(), 1);
    click(dialog, u"course_creator_cancel_btn"_s);
    picker.release();
    QTRY_COMPARE(picker.waiting(), 0);
    QCOMPARE(dialog->state().thumbnail, QString());
}

void TestCourseCreatorDialog::publishingDisablesPickersOnly()
{
    CourseCreatorState state;
    // A video has to be set before the step is built, because the clear button is hidden without
    // one.
    state.promoVideo = u"/videos/trailer.mp4"_s;
    state.isSubmitting = true;
    CourseCreatorBasicsStep step(state, false, {});
    step.show();
    for (const QString &name :
        {u"course_upload_thumbnail_btn"_s, u"course_promo_video_browse_btn"_s, u"course_promo_video_clear_btn"_s})
        QVERIFY2(!key<QWidget>(&step, name)->isEnabled(), qPrintable(name));
    for (const QString &name : {u"course_title_field"_s, u"course_price_field"_s, u"course_thumbnail_field"_s,
             u"course_promo_video_field"_s}) {
        auto *field = key<QLineEdit>(&step, name);
        // A field could be locked by disabling it or by making it read-only, so both are checked:
        // while publishing, text can still be edited and only the picker and clear buttons are
        // off.
        QVERIFY2(field->isEnabled() && !field->isReadOnly(), qPrintable(name));
    }
    QVERIFY(!key<QPlainTextEdit>(&step, u"course_description_field"_s)->isReadOnly());
}

// Labels, buttons and the custom category entry are translated in place in the open dialog. The
// questions are content held in the state, so they keep the English they were created in.
void TestCourseCreatorDialog::languageChangeKeepsTheQuestions()
{
    CourseCreatorDialog *dialog = open();
    QVERIFY(dialog);
    AppLocalizations::setCurrentLanguage(u"ar"_s);
    QTRY_COMPARE(labelText(dialog, u"course_creator_title"_s), u"استوديو الماستركلاس: إنشاء ورفع دورة"_s);
    QCOMPARE(key<QAbstractButton>(dialog, u"course_creator_cancel_btn"_s)->text(), u"إلغاء"_s);
    QCOMPARE(key<QComboBox>(dialog, u"course_category_dropdown"_s)->itemText(0), u"+ تصنيف مخصص..."_s);
    QVERIFY(dialog->state().examQuestions[0]->question.startsWith(u"Question 1"_s));
}

// The class with Q_OBJECT is declared in this .cpp, so the moc file has to be included after it
// for the test slots to be known to Qt.
ORVANA_TEST(TestCourseCreatorDialog)
#include "tst_course_creator_dialog.moc"
