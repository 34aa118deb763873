/*
 * Shows one exam question as a form and reports what the user changes, without holding the draft
 * itself. _build makes the widgets once and wires them to the shared callbacks, which get the
 * card's key and the new value. setQuestion goes the other way: it reads a draft and updates the
 * widgets that differ from it, so it can run after an edit without disturbing the typing. _build
 * sets no captions, so a new card needs a setQuestion call before it is readable.
 */
#include "presentation/views/studio/exam_question_editor_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/studio/course_creator_exam.h"
#include "presentation/views/studio/exam_question_draft.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor questionAccent = AppColors::argb(0xFF00D2FF);

// Changes WindowText alone, the palette role a QLabel draws its text with, and leaves the widget's
// other colours as they were.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

// The actions object must not be null, since the handlers dereference it untested; a single
// callback in it may be empty. Handlers send the key and not the position, so an edit still names
// its question after the card has moved.
ExamQuestionEditorCard::ExamQuestionEditorCard(quint64 key, std::shared_ptr<const Actions> actions, QWidget *parent)
    : QFrame(parent), m_key(key), m_actions(std::move(actions))
{
    AppTheme::setVariant(this, u"panel"_s);
    _build();
}

void ExamQuestionEditorCard::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    m_chip = new TagLabel(this);
    head->addWidget(m_chip);
    head->addStretch(1);
    m_pointsLabel = new QLabel(this);
    m_points = new QComboBox(this);
    // Each item carries its points as item data; the handler below reads them back from there, and
    // setQuestion finds the item by them.
    for (const creatorexam::Choice &choice : creatorexam::pointsChoices())
        m_points->addItem(choice.label, choice.value);
    m_pointsLabel->setBuddy(m_points);
    m_ptsLabel = new QLabel(this);
    m_remove = new QToolButton(this);
    m_remove->setIcon(MaterialIcons::icon(u"delete_outline", AppColors::danger));
    m_remove->setCursor(Qt::PointingHandCursor);
    head->addWidget(m_pointsLabel);
    head->addWidget(m_points);
    head->addWidget(m_ptsLabel);
    head->addWidget(m_remove);
    column->addLayout(head);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so setQuestion
    // causes no callback here.
    connect(m_points, &QComboBox::activated, this, [this](int index) {
        if (m_actions->pointsChosen && index >= 0)
            m_actions->pointsChosen(m_key, m_points->itemData(index).toLongLong());
    });
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_actions->removeRequested)
            m_actions->removeRequested(m_key);
    });

    m_questionLabel = new TextLabel(this);
    m_questionLabel->setRole(u"fieldLabel"_s);
    m_question = new QPlainTextEdit(this);
    // Tab moves on to the next control instead of typing a tab character into the question.
    m_question->setTabChangesFocus(true);
    // Room for two lines of text plus 22 pixels; with a line spacing of 17 that gives 56.
    m_question->setFixedHeight(m_question->fontMetrics().lineSpacing() * 2 + 22);
    m_questionLabel->setBuddy(m_question);
    m_error = new TextLabel(this);
    m_error->setRole(u"fieldError"_s);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_questionLabel);
    column->addWidget(m_question);
    column->addWidget(m_error);
    // Unlike the signals used for the other fields, textChanged also fires when code sets the
    // text, so setQuestion has to block it.
    connect(m_question, &QPlainTextEdit::textChanged, this, [this] {
        if (m_actions->questionEdited)
            m_actions->questionEdited(m_key, m_question->toPlainText());
    });

    m_optionsLine = new TextLabel(this);
    m_optionsLine->setRole(TextRole::BodyMedium);
    column->addWidget(m_optionsLine);
    m_answers = new QButtonGroup(this);
    for (int k = 0; k < optionCount; ++k) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *radio = new QRadioButton(this);
        // The button id is the 0-based option index, so idClicked delivers a number in the same
        // form as correctOptionIndex.
        m_answers->addButton(radio, k);
        auto *letter = new QLabel(this);
        letter->setMinimumWidth(24);
        QFont bold = letter->font();
        bold.setBold(true);
        letter->setFont(bold);
        auto *option = new QLineEdit(this);
        auto *mark = new QLabel(this);
        setTextColor(mark, AppColors::success);
        mark->setFont(bold);
        row->addWidget(radio);
        row->addWidget(letter);
        row->addWidget(option, 1);
        row->addWidget(mark);
        column->addLayout(row);
        m_radios[size_t(k)] = radio;
        m_letters[size_t(k)] = letter;
        m_options[size_t(k)] = option;
        m_correctMarks[size_t(k)] = mark;
        // textEdited stays silent on setText, so filling the field from a draft isn't reported as
        // an edit. k is captured by value because the loop variable is gone when the handler runs.
        connect(option, &QLineEdit::textEdited, this, [this, k](const QString &text) {
            if (m_actions->optionEdited)
                m_actions->optionEdited(m_key, k, text);
        });
    }
    connect(m_answers, &QButtonGroup::idClicked, this, [this](int k) {
        if (m_actions->answerChosen)
            m_actions->answerChosen(m_key, k);
    });
}

// Listed in the order they appear on the card: the head row, the question, then each radio
// followed by its option field.
QList<QWidget *> ExamQuestionEditorCard::controls() const
{
    QList<QWidget *> ordered{m_points, m_remove, m_question};
    for (int k = 0; k < optionCount; ++k)
        ordered << m_radios[size_t(k)] << m_options[size_t(k)];
    return ordered;
}

// index is 0-based and shown as index + 1. Apart from a few cheap setters, each part is compared
// with what is already shown before it is touched.
void ExamQuestionEditorCard::setQuestion(const ExamQuestionDraft &question, int index, bool canRemove, const QString &error, bool ar)
{
    // The chip and the object names contain the position, and the chip also the language, so a
    // change of either redoes both; the captions are redone only for a new language.
    if (m_textsLanguage != int(ar) || m_shownIndex != index) {
        const bool languageChanged = m_textsLanguage != int(ar);
        m_textsLanguage = int(ar);
        m_shownIndex = index;
        if (languageChanged)
            _applyTexts(ar);
        const QString number = QString::number(index + 1);
        m_chip->setTag(lang::pick(ar, u"QUESTION "_s, u"السؤال "_s) + number,
            TagLabel::Look{.color = questionAccent, .fillOpacity = 0.15, .borderOpacity = 0.4});
        _applyKeys(index + 1);
    }
    m_remove->setVisible(canRemove);

    // setPlainText puts the cursor at the start and drops the undo history, so it must not run
    // when the draft merely returns what the user just typed. The blocker keeps a real replacement
    // from being reported as an edit.
    if (m_question->toPlainText() != question.question) {
        const QSignalBlocker blocker(m_question);
        m_question->setPlainText(question.question);
    }
    const bool hasError = !error.isEmpty();
    if (m_error->text() != error)
        m_error->setText(error);
    // isVisibleTo(this) tells whether the label would show once the card does; isVisible would be
    // false for a card that is still hidden, even with the error label switched on.
    if (m_error->isVisibleTo(this) != hasError)
        m_error->setVisible(hasError);
    if (m_question->property("error").toBool() != hasError)
        AppTheme::setError(m_question, hasError);
    m_question->setAccessibleDescription(error);

    for (int k = 0; k < optionCount; ++k) {
        // A draft with fewer options leaves the remaining fields empty: with two options, the
        // fields at index 2 and up are cleared. Options past optionCount aren't shown.
        const QString text = k < question.options.size() ? question.options[k] : QString();
        if (m_options[size_t(k)]->text() != text)
            m_options[size_t(k)]->setText(text);
    }
    if (m_shownPoints != question.points) {
        m_shownPoints = question.points;
        // findData returns -1 for points that aren't among the choices, which leaves the box
        // without a selection.
        m_points->setCurrentIndex(m_points->findData(question.points));
    }
    _applyAnswer(question.correctOptionIndex);
}

// Marks the right option by its radio, letter colour, field tone and check mark, and returns early
// if that answer is already shown.
void ExamQuestionEditorCard::_applyAnswer(qint64 correct)
{
    if (m_shownAnswer == correct)
        return;
    m_shownAnswer = correct;
    for (int k = 0; k < optionCount; ++k) {
        const bool right = k == correct;
        // Going from answer 0 to 2, unchecking radio 0 has no effect, because an exclusive group
        // keeps its checked button; checking radio 2 is what then clears it. setChecked doesn't
        // emit idClicked, so no answer is reported.
        if (m_radios[size_t(k)]->isChecked() != right)
            m_radios[size_t(k)]->setChecked(right);
        setTextColor(m_letters[size_t(k)], right ? AppColors::success : AppColors::textMuted);
        AppTheme::setTone(m_options[size_t(k)], right ? u"success"_s : QString());
        m_correctMarks[size_t(k)]->setVisible(right);
    }
}

// Accessible names are read back from the captions just set, so each caption has to be assigned
// before the name that copies it.
void ExamQuestionEditorCard::_applyTexts(bool ar)
{
    m_pointsLabel->setText(lang::pick(ar, u"Points: "_s, u"النقاط: "_s));
    m_ptsLabel->setText(lang::pick(ar, u" pts"_s, u" نقطة"_s));
    m_remove->setToolTip(lang::pick(ar, u"Remove Question"_s, u"حذف السؤال"_s));
    m_remove->setAccessibleName(m_remove->toolTip());
    m_questionLabel->setText(lang::pick(ar, u"Question Text *"_s, u"نص السؤال *"_s));
    m_question->setAccessibleName(m_questionLabel->text());
    m_optionsLine->setText(lang::pick(ar, u"Options (Select the correct answer with the radio):"_s,
        u"الخيارات (اختر الإجابة الصحيحة باستخدام زر الاختيار):"_s));
    for (int k = 0; k < optionCount; ++k) {
        m_letters[size_t(k)]->setText(creatorexam::optionLetter(k, ar));
        m_correctMarks[size_t(k)]->setText(lang::pick(ar, u"✓ Correct"_s, u"✓ صحيح"_s));
        m_radios[size_t(k)]->setAccessibleName(m_letters[size_t(k)]->text());
        m_options[size_t(k)]->setAccessibleName(m_letters[size_t(k)]->text());
    }
}

// Names follow the 1-based position, not the key: the second option of the first card is
// "course_creator_question_1_option_2". They have to be set again whenever the card moves.
void ExamQuestionEditorCard::_applyKeys(int number)
{
    const QString n = QString::number(number);
    setObjectName(u"course_creator_question_card_"_s + n);
    m_points->setObjectName(u"course_creator_question_points_"_s + n);
    m_remove->setObjectName(u"course_creator_question_remove_btn_"_s + n);
    m_question->setObjectName(u"course_creator_question_field_"_s + n);
    m_error->setObjectName(u"course_creator_question_error_"_s + n);
    for (int k = 0; k < optionCount; ++k) {
        const QString option = QString::number(k + 1);
        m_radios[size_t(k)]->setObjectName(u"course_creator_question_"_s + n + u"_answer_"_s + option);
        m_options[size_t(k)]->setObjectName(u"course_creator_question_"_s + n + u"_option_"_s + option);
    }
}
