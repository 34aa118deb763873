// The course creator's certificate and exam step, driven through its widgets: the two choice
// cards by mouse and keyboard, the policy strip at and below the minimum, the settings kept while
// the certificate is off, the question actions (add, remove down to one and the refusal, generate
// the minimum anew), the total of points, the option letters in both languages, and a question's
// error cleared by typing.

#include "core/localization/app_localizations.h"
#include "presentation/views/studio/course_creator_dialog.h"
#include "presentation/views/studio/course_creator_exam_step.h"
#include "presentation/views/studio/exam_question_editor_card.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/modal_dialog.h"
#include "support/api_test_fixture.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The shown widget with that key (a removed question's card goes only once the event loop runs).
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    // A null root gives null instead of a crash, so text() can still answer with its "<no ...>"
    // string when handed no widget.
    if (!root)
        return nullptr;
    // The search goes through all descendants, and two widgets can share a name for a while: a
    // removed card waits for its deferred deletion while the card that moved up already carries
    // its number. The visible one wins.
    for (T *found : root->findChildren<T *>(name)) {
        if (found->isVisible())
            return found;
    }
    // With no visible match a hidden widget is returned, which lets the tests ask for a section
    // and check that it is not visible. Null means that no widget has the name at all.
    return root->findChild<T *>(name);
}

// Lays the dialog out and scrolls the widget into view, as a user sees it before a click.
void bringIntoView(QWidget *widget)
{
    // A null receiver delivers the pending layout requests of all objects at once. Without this
    // the scroll area would work with positions from before the last card was added or removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The walk stops at the innermost scroll area. A widget outside any scroll area is left where
    // it is.
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            area->ensureWidgetVisible(widget);
            break;
        }
    }
}

// A failed QVERIFY2 returns from this helper and not from the test function that called it. The
// failure is recorded, but the test goes on, so later failures in the same test may only follow
// from this one.
void click(QWidget *root, const QString &name)
{
    auto *button = key<QAbstractButton>(root, name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(name));
    bringIntoView(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Selects the entry by its data, not by its label or position. Setting the index from code does
// not make a combo box emit activated, which Qt keeps for a user's choice, so the signal is
// emitted by hand. A value that is not in the list gives index -1.
void choose(QComboBox *choice, const QVariant &value)
{
    const int index = choice->findData(value);
    choice->setCurrentIndex(index);
    emit choice->activated(index);
}

// A missing label yields a text with its name in it, so a comparison fails with a readable message
// instead of a null access.
QString text(QWidget *root, const QString &name)
{
    auto *label = key<QLabel>(root, name);
    return label ? label->text() : u"<no %1>"_s.arg(name);
}

// Counts the visible cards only, because the cards of a hidden exam section and removed cards
// awaiting deletion can still be children of the dialog. A card counts as visible only if its
// ancestors are visible too.
int shownCards(QWidget *root)
{
    int shown = 0;
    for (auto *card : root->findChildren<ExamQuestionEditorCard *>()) {
        if (card->isVisible())
            ++shown;
    }
    return shown;
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, while the
// object itself lives through the whole run. Members changed by one test must therefore be set
// back in init().
class TestCourseCreatorExamStep : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void certificateChosenByMouseAndKeyboard();
    void policyStripAtAndBelowTheMinimum_data();
    void policyStripAtAndBelowTheMinimum();
    void settingsAndQuestionsKeptWithoutCertificate();
    void totalFollowsPoints();
    void addRemoveAndTheLastQuestion();
    void generateReplacesEditedQuestions();
    void optionLettersAndTheRightAnswer_data();
    void optionLettersAndTheRightAnswer();
    void blankQuestionMarkedUntilTyped();

private:
    // Returns null if the dialog does not open, does not finish its load or does not reach the
    // exam step, so each test checks the result before using it.
    CourseCreatorDialog *openOnExamStep(bool certified = true);

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<QWidget> m_page;
    // A QPointer turns null when the dialog is deleted by something else, which keeps the delete
    // in cleanup() from hitting a frame that is already gone.
    QPointer<ModalDialog> m_frame;
    // The minimum that the server replies with. openOnExamStep() reads it when it registers the
    // reply, so a test that wants another value has to set it before that call.
    qint64 m_minimum = 20;
};

void TestCourseCreatorExamStep::init()
{
    m_fx.start();
    m_fx.server->on("GET", "/api/categories").reply(200, Json{{"data", Json::array()}});
    // Set back here because generateReplacesEditedQuestions() raises it to 25 and the same object
    // runs the other tests.
    m_minimum = 20;
    m_page = std::make_unique<QWidget>();
    m_page->resize(1200, 960);
    m_page->show();
    // The page has to be on screen first: isVisible() is false for the children of a window that
    // is not shown, and most checks here rest on it.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestCourseCreatorExamStep::cleanup()
{
    // The frame goes before the page it was opened on. If it has been deleted already the pointer
    // is null, and deleting null does nothing.
    delete m_frame.data();
    m_page.reset();
    // The language is a setting of the whole application, so an Arabic row would otherwise leak
    // into the tests that run after it.
    AppLocalizations::setCurrentLanguage(u"en"_s);
}

// A new course titled "Color Grading" at 25 dollars, moved on to the exam step; with the certificate
// chosen by a click on its card.
CourseCreatorDialog *TestCourseCreatorExamStep::openOnExamStep(bool certified)
{
    // Registered here and not in init(), so that the reply carries whatever minimum the test has
    // chosen by now.
    m_fx.server->on("GET", "/api/courses/certification-config").reply(200, Json{{"min_exam_questions", m_minimum}});
    m_frame = CourseCreatorDialog::open(CourseCreatorRequest{m_page.get(), false, std::nullopt, std::nullopt});
    if (!m_frame)
        return nullptr;
    auto *dialog = qobject_cast<CourseCreatorDialog *>(m_frame->content());
    // Waits for the load of the minimum to end, because its answer can append questions. Counting
    // or removing questions before that would make the results depend on timing.
    if (!QTest::qWaitForWindowExposed(m_frame) ||
        !QTest::qWaitFor([dialog] { return !dialog->state().certificationLoad.isRunning(); }))
        return nullptr;
    // Title and price are what the basics step asks for; with either missing the first press below
    // would be refused. The title also ends up in the text of generated questions.
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_title_field"_s), u"Color Grading"_s);
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_price_field"_s), u"25"_s);
    // Two presses lead from step 0 over step 1 to step 2. The curriculum step passes untouched
    // because a new course opens with one module that holds one lesson.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(key<QAbstractButton>(dialog, u"course_creator_primary_action_btn"_s), Qt::LeftButton);
    if (dialog->state().currentStep != 2)
        return nullptr;
    // A new course starts without a certificate, so with certified set to false the dialog is
    // handed over in that first state.
    if (certified)
        QTest::mouseClick(key(dialog, u"course_creator_certificate_yes_card"_s), Qt::LeftButton);
    return dialog;
}

void TestCourseCreatorExamStep::certificateChosenByMouseAndKeyboard()
{
    CourseCreatorDialog *dialog = openOnExamStep(false);
    QVERIFY(dialog);
    QVERIFY(!dialog->state().hasCertificate);
    QVERIFY(key(dialog, u"course_creator_no_certificate_panel"_s)->isVisible());
    QVERIFY(!key(dialog, u"course_creator_exam_section"_s)->isVisible());
    // No card is visible while the certificate is off, whether or not the questions exist in the
    // state.
    QCOMPARE(shownCards(dialog), 0);

    auto *yes = key(dialog, u"course_creator_certificate_yes_card"_s);
    auto *no = key(dialog, u"course_creator_certificate_no_card"_s);
    // Key events sent to the card act as a user's would only if it holds the focus, and the Tab
    // press further down has to start from this card.
    yes->setFocus(Qt::TabFocusReason);
    QTest::keyClick(yes, Qt::Key_Space);
    QVERIFY(dialog->state().hasCertificate);
    QVERIFY(key(dialog, u"course_creator_exam_section"_s)->isVisible());
    QVERIFY(!key(dialog, u"course_creator_no_certificate_panel"_s)->isVisible());
    QCOMPARE(shownCards(dialog), 20);
    // Tab from the first card reaches the second, which Enter chooses.
    QTest::keyClick(yes, Qt::Key_Tab);
    // The window's own focusWidget() is asked, not the application's, so the answer does not
    // depend on whether the window system has made this window active.
    QCOMPARE(dialog->window()->focusWidget(), no);
    QTest::keyClick(no, Qt::Key_Return);
    QVERIFY(!dialog->state().hasCertificate);
    // Widget names count the steps from 0 and the label from 1, so step_label_2 reads "3.".
    QCOMPARE(key<QLabel>(dialog, u"course_creator_step_label_2"_s)->text(), u"3. Certificate & Exam (Standard)"_s);
}

void TestCourseCreatorExamStep::policyStripAtAndBelowTheMinimum_data()
{
    // The column "removed" says how many questions are taken from the opening 20, so 1 gives the
    // counter 19 / 20. The policy line names the minimum and stays the same on both sides of it.
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("line");
    QTest::newRow("20 of 20") << false << 0 << "20 / 20 Questions (OK)"
                              << "Platform settings mandate at least 20 exam questions for certified courses.";
    QTest::newRow("19 of 20") << false << 1 << "19 / 20 Questions (Required)"
                              << "Platform settings mandate at least 20 exam questions for certified courses.";
    QTest::newRow("19 of 20 in Arabic") << true << 1 << "19 / 20 سؤال (مطلوب)"
                                        << "تتطلب إعدادات المنصة 20 سؤال اختبار على الأقل للدورات التي تمنح شهادة.";
}

void TestCourseCreatorExamStep::policyStripAtAndBelowTheMinimum()
{
    QFETCH(bool, arabic);
    QFETCH(int, removed);
    QFETCH(QString, counter);
    QFETCH(QString, line);
    // Set before the dialog opens, so that its texts are Arabic from the start.
    if (arabic)
        AppLocalizations::setCurrentLanguage(u"ar"_s);
    CourseCreatorDialog *dialog = openOnExamStep();
    QVERIFY(dialog);
    // The numbers in the names follow the position, so removing button 1 again and again takes
    // whichever question is first at that moment.
    for (int i = 0; i < removed; ++i)
        click(dialog, u"course_creator_question_remove_btn_1"_s);
    QCOMPARE(text(dialog, u"course_creator_exam_policy_counter"_s), counter);
    auto *strip = key(dialog, u"course_creator_exam_policy_strip"_s);
    QVERIFY(strip->findChildren<QLabel *>().size() > 0);
    bool lineShown = false;
    // The line is searched by its text among the labels of the strip, since the test relies on no
    // name for it.
    for (QLabel *label : strip->findChildren<QLabel *>())
        lineShown = lineShown || label->text() == line;
    QVERIFY(lineShown);
    // Amber below the minimum and green once it is met. The colour is read from the palette role a
    // label draws its text with.
    const QColor expected = removed ? QColor(0xF5, 0x9E, 0x0B) : QColor(0x10, 0xB9, 0x81);
    QCOMPARE(key<QLabel>(dialog, u"course_creator_exam_policy_counter"_s)->palette().color(QPalette::WindowText),
        expected);
    if (removed) {
        // The minimum is met again by adding one: green, "(OK)".
        click(dialog, u"course_creator_exam_add_question_btn"_s);
        // From 19 one addition leads back to 20. Only the ending is compared, as the whole counter
        // text was checked above.
        QVERIFY(text(dialog, u"course_creator_exam_policy_counter"_s).endsWith(arabic ? u"(مكتمل)"_s : u"(OK)"_s));
        QCOMPARE(key<QLabel>(dialog, u"course_creator_exam_policy_counter"_s)->palette().color(QPalette::WindowText),
            QColor(0x10, 0xB9, 0x81));
    }
}

void TestCourseCreatorExamStep::settingsAndQuestionsKeptWithoutCertificate()
{
    CourseCreatorDialog *dialog = openOnExamStep();
    QVERIFY(dialog);
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_exam_title_field"_s), u"Grading Final"_s);
    choose(key<QComboBox>(dialog, u"course_creator_exam_pass_grade_dropdown"_s), 90);
    choose(key<QComboBox>(dialog, u"course_creator_exam_duration_dropdown"_s), 45);
    // Going down to 19 shows that switching the certificate off and on does not fill the list up
    // to 20 again.
    click(dialog, u"course_creator_question_remove_btn_3"_s);
    // The key stands for the question's identity. An equal key after the switch shows that the
    // question was kept and not generated anew with the same text.
    const quint64 firstKey = dialog->state().examQuestions[0]->key();

    QTest::mouseClick(key(dialog, u"course_creator_certificate_no_card"_s), Qt::LeftButton);
    QVERIFY(!key(dialog, u"course_creator_exam_section"_s)->isVisible());
    QTest::mouseClick(key(dialog, u"course_creator_certificate_yes_card"_s), Qt::LeftButton);
    QCOMPARE(key<QLineEdit>(dialog, u"course_creator_exam_title_field"_s)->text(), u"Grading Final"_s);
    // The choice was made by the value 90 and is compared by label, which ties the value to the
    // text the user sees.
    QCOMPARE(key<QComboBox>(dialog, u"course_creator_exam_pass_grade_dropdown"_s)->currentText(), u"90% Honors"_s);
    QCOMPARE(key<QComboBox>(dialog, u"course_creator_exam_duration_dropdown"_s)->currentText(), u"45 Mins"_s);
    QCOMPARE(dialog->state().examQuestions.size(), size_t(19));
    QCOMPARE(dialog->state().examQuestions[0]->key(), firstKey);
    QCOMPARE(shownCards(dialog), 19);
}

void TestCourseCreatorExamStep::totalFollowsPoints()
{
    CourseCreatorDialog *dialog = openOnExamStep();
    QVERIFY(dialog);
    QCOMPARE(text(dialog, u"course_creator_exam_total_points"_s), u"100 Total Pts"_s);
    // The card's address and the cursor position are remembered to show that a change in question
    // 7 rebuilds no other card.
    auto *secondCard = key<ExamQuestionEditorCard>(dialog, u"course_creator_question_card_2"_s);
    auto *secondText = key<QPlainTextEdit>(dialog, u"course_creator_question_field_2"_s);
    secondText->setFocus();
    // Replacing a field's text puts its cursor back to the start, so a cursor still at the end
    // shows that the field was not rewritten.
    secondText->moveCursor(QTextCursor::End);
    choose(key<QComboBox>(dialog, u"course_creator_question_points_7"_s), 20);
    QCOMPARE(dialog->state().examQuestions[6]->points, qint64(20));
    // Twenty questions of 5 points make 100. Raising question 7 from 5 to 20 adds 15, which gives
    // 115.
    QCOMPARE(text(dialog, u"course_creator_exam_total_points"_s), u"115 Total Pts"_s);
    // The other cards were left as they were.
    QCOMPARE(key<ExamQuestionEditorCard>(dialog, u"course_creator_question_card_2"_s), secondCard);
    QCOMPARE(secondText->textCursor().position(), secondText->toPlainText().size());
}

void TestCourseCreatorExamStep::addRemoveAndTheLastQuestion()
{
    CourseCreatorDialog *dialog = openOnExamStep();
    QVERIFY(dialog);
    for (int i = 0; i < 16; ++i)
        click(dialog, u"course_creator_question_remove_btn_1"_s);
    // 20 less 16 leaves 4, and the added question becomes number 5, which its prompt text repeats.
    QCOMPARE(dialog->state().examQuestions.size(), size_t(4));
    QCOMPARE(shownCards(dialog), 4);
    click(dialog, u"course_creator_exam_add_question_btn"_s);
    QCOMPARE(dialog->state().examQuestions.size(), size_t(5));
    QCOMPARE(key<QPlainTextEdit>(dialog, u"course_creator_question_field_5"_s)->toPlainText(),
        u"Question 5: Enter your technical assessment prompt..."_s);
    QCOMPARE(key<QLineEdit>(dialog, u"course_creator_question_5_option_1"_s)->text(),
        u"Option A: Primary correct answer."_s);
    QCOMPARE(dialog->state().examQuestions[4]->points, qint64(5));

    // Removing the second question moves the later ones up, with their keys.
    const QString third = dialog->state().examQuestions[2]->question;
    // Five questions become four, and the old third one now stands in field 2. Two more removals
    // leave the two that the next check expects.
    click(dialog, u"course_creator_question_remove_btn_2"_s);
    QCOMPARE(key<QPlainTextEdit>(dialog, u"course_creator_question_field_2"_s)->toPlainText(), third);
    for (int i = 0; i < 2; ++i)
        click(dialog, u"course_creator_question_remove_btn_1"_s);
    QCOMPARE(dialog->state().examQuestions.size(), size_t(2));
    QVERIFY(key(dialog, u"course_creator_question_remove_btn_1"_s)->isVisible());
    click(dialog, u"course_creator_question_remove_btn_1"_s);
    QCOMPARE(dialog->state().examQuestions.size(), size_t(1));
    QCOMPARE(shownCards(dialog), 1);
    QVERIFY(!key(dialog, u"course_creator_question_remove_btn_1"_s)->isVisible());

    // The last question cannot go (the button is hidden; the action refuses with its notice).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the removed cards go
    // With the deferred deletions delivered a single card is left. The lookup below falls back to
    // a hidden button, and without this step it could find the button of a removed card.
    QCOMPARE(dialog->findChildren<ExamQuestionEditorCard *>().size(), 1);
    // click() on the button itself works although the button is hidden; the click() helper above
    // insists on a visible one.
    key<QAbstractButton>(dialog, u"course_creator_question_remove_btn_1"_s)->click();
    QCOMPARE(dialog->state().examQuestions.size(), size_t(1));
    QCOMPARE(testsupport::shownNotice(dialog, u"course_creator_exam_last_question_notice"_s),
        u"At least one question is required."_s);
}

void TestCourseCreatorExamStep::generateReplacesEditedQuestions()
{
    // Has to come before openOnExamStep(), which puts this number into the server's reply.
    m_minimum = 25;
    CourseCreatorDialog *dialog = openOnExamStep();
    QVERIFY(dialog);
    QCOMPARE(dialog->state().examQuestions.size(), size_t(25)); // topped up by the academy's minimum
    // 25 less 13 leaves 12, so the generation has to deal with a list that is neither empty nor
    // full.
    for (int i = 0; i < 13; ++i)
        click(dialog, u"course_creator_question_remove_btn_1"_s);
    QCOMPARE(dialog->state().examQuestions.size(), size_t(12));
    auto *first = key<QPlainTextEdit>(dialog, u"course_creator_question_field_1"_s);
    // Selecting everything first makes the typed text replace the default prompt instead of adding
    // to it.
    first->selectAll();
    QTest::keyClicks(first, u"What is a LUT?"_s);
    QCOMPARE(key<QAbstractButton>(dialog, u"course_creator_exam_generate_btn"_s)->text(), u"Generate 25 Questions"_s);

    click(dialog, u"course_creator_exam_generate_btn"_s);
    // The result is 25 and not 37: the 12 questions at hand are replaced, not added to. At 5
    // points each the total is 125.
    QCOMPARE(dialog->state().examQuestions.size(), size_t(25));
    QCOMPARE(dialog->state().totalExamPoints(), qint64(125));
    QCOMPARE(text(dialog, u"course_creator_exam_total_points"_s), u"125 Total Pts"_s);
    // The hand-typed text is gone, and the new prompt carries the title typed on the basics step.
    QCOMPARE(key<QPlainTextEdit>(dialog, u"course_creator_question_field_1"_s)->toPlainText(),
        u"Question 1: In Color Grading, what is the primary standard workflow for Module Topic 1?"_s);
    QCOMPARE(testsupport::shownNotice(dialog, u"course_creator_exam_generated_notice"_s),
        u"Generated 25 exam questions based on your course subject."_s);
    // Retries while the event loop runs, since the cards are allowed to settle after the click.
    QTRY_COMPARE(shownCards(dialog), 25);
}

void TestCourseCreatorExamStep::optionLettersAndTheRightAnswer_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<QString>("correct");
    QTest::newRow("English") << false << QStringList{u"A."_s, u"B."_s, u"C."_s, u"D."_s} << "✓ Correct";
    QTest::newRow("Arabic") << true << QStringList{u"أ."_s, u"ب."_s, u"ج."_s, u"د."_s} << "✓ صحيح";
}

void TestCourseCreatorExamStep::optionLettersAndTheRightAnswer()
{
    QFETCH(bool, arabic);
    QFETCH(QStringList, letters);
    QFETCH(QString, correct);
    if (arabic)
        AppLocalizations::setCurrentLanguage(u"ar"_s);
    CourseCreatorDialog *dialog = openOnExamStep();
    QVERIFY(dialog);
    auto *card = key<ExamQuestionEditorCard>(dialog, u"course_creator_question_card_1"_s);
    QStringList shownLetters;
    QStringList marks;
    // The letters are gathered in child order, so comparing the lists checks their order as well
    // as their presence. Of the marks only visible ones count, and exactly one option may show it.
    for (QLabel *label : card->findChildren<QLabel *>()) {
        if (letters.contains(label->text()))
            shownLetters << label->text();
        if (label->text() == correct && label->isVisible())
            marks << label->text();
    }
    QCOMPARE(shownLetters, letters);
    QCOMPARE(marks.size(), 1);

    // Choosing the third option makes it the right one, green.
    auto *third = key<QRadioButton>(dialog, u"course_creator_question_1_answer_3"_s);
    bringIntoView(third);
    QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    // Widget names count the options from 1 and the state from 0, so answer_3 gives index 2.
    QCOMPARE(dialog->state().examQuestions[0]->correctOptionIndex, qint64(2));
    QCOMPARE(key<QLineEdit>(dialog, u"course_creator_question_1_option_3"_s)->property("tone").toString(), u"success"_s);
    // The first option has lost its tone: a property without a value reads as an empty string.
    QCOMPARE(key<QLineEdit>(dialog, u"course_creator_question_1_option_1"_s)->property("tone").toString(), QString());
    // The typed text is added at the end of the option's default text, and it has to reach the
    // state without any further action.
    QTest::keyClicks(key<QLineEdit>(dialog, u"course_creator_question_1_option_3"_s), u" (2)"_s);
    QVERIFY(dialog->state().examQuestions[0]->options[2].endsWith(u" (2)"_s));
}

void TestCourseCreatorExamStep::blankQuestionMarkedUntilTyped()
{
    CourseCreatorDialog *dialog = openOnExamStep();
    QVERIFY(dialog);
    // Two blank questions are needed to tell the clearing of one mark from the clearing of the
    // banner. They are indexes 4 and 8 in the state.
    for (const int n : {5, 9}) {
        auto *field = key<QPlainTextEdit>(dialog, u"course_creator_question_field_%1"_s.arg(n));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
    }
    click(dialog, u"course_creator_primary_action_btn"_s);
    QCOMPARE(dialog->state().currentStep, 2);
    auto *fifth = key<QPlainTextEdit>(dialog, u"course_creator_question_field_5"_s);
    QCOMPARE(dialog->window()->focusWidget(), fifth); // the first question in red
    QVERIFY(fifth->property("error").toBool());
    QCOMPARE(key<QLabel>(dialog, u"course_creator_question_error_5"_s)->text(), u"Question 5 text cannot be empty."_s);
    auto *banner = key<InlineBanner>(dialog, u"course_creator_inline_error_banner"_s);
    QVERIFY(banner->isVisible());

    // Typing in one clears its mark; the banner stays until the other is typed in too.
    QTest::keyClicks(fifth, u"Why grade in log?"_s);
    QVERIFY(!fifth->property("error").toBool());
    QVERIFY(!key(dialog, u"course_creator_question_error_5"_s)->isVisible());
    QVERIFY(banner->isVisible());
    // Removing a question moves the ninth's mark up with it.
    click(dialog, u"course_creator_question_remove_btn_1"_s);
    // With the first question gone the ninth becomes the eighth. Its error has to move from index
    // 8 to index 7, or the mark would sit on the wrong question.
    auto *eighth = key<QPlainTextEdit>(dialog, u"course_creator_question_field_8"_s);
    QVERIFY(eighth->property("error").toBool());
    QTest::keyClicks(eighth, u"What is a node?"_s);
    QVERIFY(!banner->isVisible());
    // The removal above left 19 questions, which the minimum check would refuse. The added one
    // comes with a default prompt, so it passes the check for blank texts.
    click(dialog, u"course_creator_exam_add_question_btn"_s); // 20 again
    click(dialog, u"course_creator_primary_action_btn"_s);
    QCOMPARE(dialog->state().currentStep, 3);
}

// The class with Q_OBJECT is defined in this source file, so the generated .moc has to be included
// below it; without it the test would not link.
ORVANA_TEST(TestCourseCreatorExamStep)
#include "tst_course_creator_exam_step.moc"
