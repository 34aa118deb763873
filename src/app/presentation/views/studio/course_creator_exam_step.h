#pragma once
// CourseCreatorExamStep: the third step of the course creator, whether the course issues a
// certificate and, when it does, its final exam: the title, the pass grade, the duration, the total
// of points and one card per question (ExamQuestionEditorCard), with the actions to add, remove and
// generate questions (creatorexam, course_creator_exam.h).
//
// It edits the creator's state and nothing else: every change is written into the state at once,
// then `changed` runs (the dialog applies the whole state again). applyState() writes the state
// into the widgets without recreating any: a question's card is made when the exam is first shown
// with that question and kept while the question stays, so typing keeps the caret and changing
// one question's points touches only its card and the total. A long exam's cards are made in
// slices of time, first ones first, so the step shows at once. Without a certificate only the
// information panel shows; the exam's settings and questions stay and come back.
//
// Keys: course_creator_certificate_yes_card, course_creator_certificate_no_card,
// course_creator_no_certificate_panel, course_creator_exam_section,
// course_creator_exam_policy_strip (course_creator_exam_policy_counter),
// course_creator_exam_title_field, course_creator_exam_pass_grade_dropdown,
// course_creator_exam_duration_dropdown, course_creator_exam_total_points,
// course_creator_exam_generate_btn, course_creator_exam_add_question_btn, and the cards' keys
// (exam_question_editor_card.h).

#include <QHash>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "presentation/views/studio/exam_question_editor_card.h"

struct CourseCreatorState;
class CertificateChoiceCard;
class FormField;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TextLabel;

class CourseCreatorExamStep : public QWidget {
    Q_OBJECT
public:
    // Up to this many missing question cards are made at once; more are made in slices of time.
    static constexpr qint64 cardsMadeAtOnce = 24;
    static constexpr qint64 firstCardSliceMs = 15;
    static constexpr qint64 laterCardSliceMs = 10;

    CourseCreatorExamStep(CourseCreatorState &state, std::function<void()> changed, QWidget *parent = nullptr);
    ~CourseCreatorExamStep() override;

    void applyState();
    // The first question marked in red, in order; null: none.
    QWidget *firstQuestionInError() const;
    // The first and last controls of the step, for the dialog's Tab order.
    QWidget *firstControl() const;
    QWidget *lastControl() const;
    // The cards shown, in question order.
    const std::vector<ExamQuestionEditorCard *> &cards() const { return m_shownCards; }

private:
    void _build();
    QWidget *_buildExamSection();
    void _applyTexts(bool ar);
    void _applyCards(bool ar);
    void _changed();
    // The question with that draft key, or -1.
    qint64 _indexOf(quint64 key) const;

    void _addQuestion();
    void _removeQuestion(quint64 key);
    void _regenerateQuestions();

    CourseCreatorState &m_state;
    std::function<void()> m_changed;
    int m_textsLanguage = -1;
    int m_policyShown = -1; // 1 met, 0 not, -1 not yet shown

    TextLabel *m_heading = nullptr;
    TextLabel *m_line = nullptr;
    CertificateChoiceCard *m_yes = nullptr;
    CertificateChoiceCard *m_no = nullptr;
    QFrame *m_standardPanel = nullptr;
    TextLabel *m_standardText = nullptr;
    QWidget *m_examSection = nullptr;
    QFrame *m_policyStrip = nullptr;
    QLabel *m_policyIcon = nullptr;
    TextLabel *m_policyTitle = nullptr;
    TextLabel *m_policyLine = nullptr;
    QLabel *m_policyCounter = nullptr;
    FormField *m_examTitle = nullptr;
    TextLabel *m_passLabel = nullptr;
    QComboBox *m_passGrade = nullptr;
    TextLabel *m_durationLabel = nullptr;
    QComboBox *m_duration = nullptr;
    QLabel *m_totalPoints = nullptr;
    TextLabel *m_questionsHeading = nullptr;
    QPushButton *m_generate = nullptr;
    QPushButton *m_addQuestion = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;

    std::shared_ptr<const ExamQuestionEditorCard::Actions> m_cardActions;
    QHash<quint64, ExamQuestionEditorCard *> m_cards; // by the question's draft key
    std::vector<ExamQuestionEditorCard *> m_shownCards;
    QTimer m_moreCards; // the next slice of cards to make
};
