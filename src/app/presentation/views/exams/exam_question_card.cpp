/*
 * Shows one exam question as a card whose option rows act as a single-choice control. Picking an
 * option only emits chosen; the card takes over the new choice when setChosen is called, which
 * stores it and repaints the rows. The constructor builds the rows without words, so applyTexts
 * has to run before the card shows a badge, a question or options. Rows, radios and labels sit in
 * three parallel lists where one index means the same option everywhere.
 */
#include "presentation/views/exams/exam_question_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ExamQuestionCard::ExamQuestionCard(ExamQuestionModel question, QString key, int position, QWidget *parent)
    : QFrame(parent), m_question(std::move(question)), m_key(std::move(key)), m_position(position)
{
    // Set before the style sheet below, which reads the name back for its selector. Selecting by
    // name keeps the card's border off the option rows, which are QFrames too.
    setObjectName(u"course_exam_question_"_s + m_key);
    setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }"_s.arg(
        objectName(), AppColors::css(AppColors::surface), AppColors::css(AppColors::hairline)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    m_badge = new TagLabel(this);
    m_badge->setObjectName(objectName() + u"_badge"_s);
    column->addWidget(m_badge, 0, Qt::AlignLeading);
    m_text = new TextLabel(TextRole::TitleMedium, this);
    m_text->setObjectName(objectName() + u"_text"_s);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    m_options = new QVBoxLayout;
    m_options->setSpacing(8);
    column->addLayout(m_options);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // With nothing chosen yet m_chosen is empty and differs from every index, so the first click
    // is reported; a click on the option already chosen is not.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        if (m_chosen != index)
            emit chosen(index);
    });
    _buildOptions(int(m_question.options().size()));
}

void ExamQuestionCard::_buildOptions(int count)
{
    for (int index = 0; index < count; ++index) {
        auto *row = new QFrame(this);
        row->setObjectName(u"course_exam_option_row_%1_%2"_s.arg(m_key).arg(index));
        row->setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(10);
        auto *radio = new QRadioButton(row);
        radio->setObjectName(u"course_exam_option_%1_%2"_s.arg(m_key).arg(index));
        auto *label = new TextLabel(TextRole::BodyLarge, row);
        label->setWordWrap(true);
        line->addWidget(radio, 0, Qt::AlignTop);
        line->addWidget(label, 1);
        // The option's index serves as the button id, so idClicked delivers the index directly.
        m_group->addButton(radio, index);
        // The label covers much of the row and receives the clicks made on it, so both are
        // watched. The radio needs no filter: its clicks arrive through the group.
        row->installEventFilter(this);
        label->installEventFilter(this);
        m_options->addWidget(row);
        m_rows.push_back(row);
        m_radios.push_back(radio);
        m_labels.push_back(label);
    }
    // Gives the new rows their unmarked style.
    setChosen(std::nullopt);
}

// Null for an index outside the built rows, negative ones included.
QRadioButton *ExamQuestionCard::optionButton(int index) const
{
    return index >= 0 && index < int(m_radios.size()) ? m_radios[std::size_t(index)] : nullptr;
}

void ExamQuestionCard::setChosen(std::optional<int> index)
{
    m_chosen = index;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const bool marked = index && *index == int(i);
        // Keeps the radio's own signals quiet while its mark is set from code.
        QSignalBlocker blocker(m_radios[i]);
        // An exclusive group keeps one button checked: leave it to clear every mark.
        m_group->setExclusive(false);
        m_radios[i]->setChecked(marked);
        m_group->setExclusive(true);
        const QColor border = marked ? AppColors::highlight : AppColors::hairline;
        m_rows[i]->setStyleSheet(
            u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }"_s.arg(m_rows[i]->objectName(),
                AppColors::css(marked ? AppColors::withOpacity(AppColors::highlight, 0.12) : AppColors::sunkenSurface),
                AppColors::css(border)));
    }
}

// The position counts from zero: position 2 with 5 points gives "Q3 (5 PTS)".
void ExamQuestionCard::applyTexts(bool ar)
{
    m_badge->setTag(
        lang::pick(ar, u"Q%1 (%2 PTS)"_s, u"السؤال %1 (%2 نقاط)"_s).arg(m_position + 1).arg(m_question.points()),
        TagLabel::Look{AppColors::gold, 0.14, 0.5, 11, 700, false, 8, 10, 4});
    m_text->setText(m_question.localizedQuestion(ar));
    const QStringList &options = m_question.localizedOptions(ar);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // The rows were counted from options(), and the localized list may be shorter: with 4 rows
        // and 3 texts, the row at index 3 is hidden and its text emptied.
        const bool shown = i < std::size_t(options.size());
        m_rows[i]->setVisible(shown);
        const QString text = shown ? options[qsizetype(i)] : QString();
        m_labels[i]->setText(text);
        // The radio carries no text of its own, so a screen reader gets the option's words from
        // here.
        m_radios[i]->setAccessibleName(text);
    }
}

bool ExamQuestionCard::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast is valid only for a mouse event.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (watched == m_rows[i] || watched == m_labels[i]) {
                m_radios[i]->setFocus(Qt::MouseFocusReason);
                if (m_chosen != int(i))
                    emit chosen(int(i));
                // Consumes the release, so one made on the label does not travel on to the row and
                // get handled twice.
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}
