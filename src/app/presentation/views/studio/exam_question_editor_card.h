#pragma once
// ExamQuestionEditorCard: one question of the creator's exam step: the "QUESTION n" chip, its points
// (5, 10, 15, 20), the remove button (only while there is more than one question), the question
// text (two lines, red while it has an error, the error under it) and four options, each with its
// radio (the right answer), its letter and its text; the right one drawn green with "✓ Correct".
//
// A card is made once per question and kept while the question is in the exam; setQuestion() writes the
// question into it, touching only what differs, so typing keeps the caret and a change of one
// question's points leaves the other cards alone. What the instructor does goes to the actions
// with the question's identity (its draft key), never its position, which moves.
//
// Keys, n the question's number (1-based) and k the option's (1 to 4):
// course_creator_question_card_<n>, course_creator_question_points_<n>,
// course_creator_question_remove_btn_<n>, course_creator_question_field_<n>,
// course_creator_question_error_<n>, course_creator_question_<n>_answer_<k> (the radio),
// course_creator_question_<n>_option_<k>.

#include <QFrame>
#include <QList>

#include <array>
#include <functional>
#include <memory>

class ExamQuestionDraft;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TagLabel;
class TextLabel;

class ExamQuestionEditorCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int optionCount = 4;

    struct Actions {
        std::function<void(quint64 key, const QString &text)> questionEdited;
        std::function<void(quint64 key, int option, const QString &text)> optionEdited;
        std::function<void(quint64 key, int option)> answerChosen;
        std::function<void(quint64 key, qint64 points)> pointsChosen;
        std::function<void(quint64 key)> removeRequested;
    };

    ExamQuestionEditorCard(quint64 key, std::shared_ptr<const Actions> actions, QWidget *parent = nullptr);

    quint64 key() const { return m_key; }
    // Shows `question` as the one at 0-based `index`; `error` empty: none.
    void setQuestion(const ExamQuestionDraft &question, int index, bool canRemove, const QString &error, bool ar);

    // The controls in reading order (points, remove, question, then each option's radio and text),
    // for the step's Tab order.
    QList<QWidget *> controls() const;

private:
    void _build();
    void _applyTexts(bool ar);
    void _applyKeys(int number);
    void _applyAnswer(qint64 correct);

    const quint64 m_key;
    std::shared_ptr<const Actions> m_actions;
    int m_shownIndex = -1;
    int m_textsLanguage = -1;
    qint64 m_shownAnswer = -1;
    qint64 m_shownPoints = -1;

    TagLabel *m_chip = nullptr;
    QLabel *m_pointsLabel = nullptr;
    QComboBox *m_points = nullptr;
    QLabel *m_ptsLabel = nullptr;
    QToolButton *m_remove = nullptr;
    TextLabel *m_questionLabel = nullptr;
    QPlainTextEdit *m_question = nullptr;
    TextLabel *m_error = nullptr;
    TextLabel *m_optionsLine = nullptr;
    QButtonGroup *m_answers = nullptr;
    std::array<QRadioButton *, optionCount> m_radios{};
    std::array<QLabel *, optionCount> m_letters{};
    std::array<QLineEdit *, optionCount> m_options{};
    std::array<QLabel *, optionCount> m_correctMarks{};
};
