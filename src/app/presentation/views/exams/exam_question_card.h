#pragma once
// ExamQuestionCard: one single-choice question of the course exam: a badge with its number and
// points, the question, and one row per option with a radio mark. Clicking a row (or its radio
// mark, or Space on it) chooses that option; a choice can be changed but not withdrawn.
//
// Keys: the card "course_exam_question_<key>", each option's radio mark
// "course_exam_option_<key>_<index>" (the key: the question's id, else its position).

#include "data/models/exam_question_model.h"

#include <QFrame>
#include <QString>

#include <optional>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;
class TagLabel;
class TextLabel;

class ExamQuestionCard : public QFrame {
    Q_OBJECT
public:
    ExamQuestionCard(ExamQuestionModel question, QString key, int position, QWidget *parent = nullptr);

    const QString &key() const { return m_key; }
    // Marks and highlights the chosen row (none: no row).
    void setChosen(std::optional<int> index);
    // Writes the texts in the language (the Arabic texts when `ar` and the question has them).
    void applyTexts(bool ar);
    QRadioButton *optionButton(int index) const;

signals:
    void chosen(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _buildOptions(int count);

    ExamQuestionModel m_question;
    QString m_key;
    int m_position = 0;
    std::optional<int> m_chosen;

    TagLabel *m_badge = nullptr;
    TextLabel *m_text = nullptr;
    QVBoxLayout *m_options = nullptr;
    QButtonGroup *m_group = nullptr;
    std::vector<QFrame *> m_rows;
    std::vector<QRadioButton *> m_radios;
    std::vector<TextLabel *> m_labels;
};
