/*
 * Shows and edits the certificate choice and the exam of a course. User actions write straight
 * into the shared CourseCreatorState and then call the owner's callback through _changed();
 * applyState() carries the state back into the widgets. Question cards are tied to their questions
 * by key, not by position, and are kept across refreshes, so _applyCards() creates, drops or moves
 * only what differs. A long list of missing cards is built over several turns of the event loop,
 * which means m_shownCards can for a while cover just the first questions.
 */
#include "presentation/views/studio/course_creator_exam_step.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/studio/certificate_choice_card.h"
#include "presentation/views/studio/course_creator_exam.h"
#include "presentation/views/studio/course_creator_flow.h"
#include "presentation/views/studio/course_creator_state.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QSet>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor certificateAccent = AppColors::argb(0xFF00D2FF);
const QColor standardAccent = AppColors::argb(0xFF94A3B8);
const QColor policyGreen = AppColors::argb(0xFF10B981);
const QColor policyAmber = AppColors::argb(0xFFF59E0B);
const QColor noticeGreen = AppColors::argb(0xFF10B981);
const QColor noticeRed = AppColors::argb(0xFFFF2A4B);

TextLabel *examFieldLabel(QWidget *parent)
{
    auto *label = new TextLabel(parent);
    label->setRole(u"fieldLabel"_s);
    return label;
}

// Used when the language changes: the labels are replaced while the selected value is kept. The
// value is read before clear(), which would lose it, and the index is set last because a combo box
// selects its first entry by itself when it is filled from empty. If the old value is not found,
// findData() gives -1 and nothing is selected until showChoice() runs.
void fillChoices(QComboBox *choice, const std::vector<creatorexam::Choice> &choices)
{
    const QSignalBlocker blocker(choice);
    const QVariant shown = choice->currentData();
    choice->clear();
    for (const creatorexam::Choice &entry : choices)
        choice->addItem(entry.label, entry.value);
    choice->setCurrentIndex(choice->findData(shown));
}

// A value that is not among the entries gives index -1, so the box shows no selection. The state
// keeps its value all the same, since the step listens to activated, which a change made in code
// does not emit.
void showChoice(QComboBox *choice, qint64 value)
{
    const int index = choice->findData(value);
    if (choice->currentIndex() != index) {
        const QSignalBlocker blocker(choice);
        choice->setCurrentIndex(index);
    }
}

QString policyStyle(const QColor &accent)
{
    // The selector names the strip's object name from _buildExamSection(), so the two must change
    // together. It also keeps the border and background off the labels inside the strip.
    return u"QFrame#course_creator_exam_policy_strip { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        AppColors::css(AppColors::withOpacity(accent, 0.10)), AppColors::css(AppColors::withOpacity(accent, 0.55)));
}

} // namespace

// The step works on the caller's state, not on a copy, so the state has to outlive it. The card
// actions are set before applyState() because that call can already create cards, which receive
// m_cardActions.
CourseCreatorExamStep::CourseCreatorExamStep(CourseCreatorState &state, std::function<void()> changed, QWidget *parent)
    : QWidget(parent), m_state(state), m_changed(std::move(changed))
{
    setObjectName(u"course_creator_exam_step"_s);
    // One set of actions is shared by the cards. Each call names its question by key and looks up
    // the position at that moment, because an index kept by a card would be off after an earlier
    // question is removed.
    auto actions = std::make_shared<ExamQuestionEditorCard::Actions>();
    actions->questionEdited = [this](quint64 key, const QString &text) {
        const qint64 index = _indexOf(key);
        // A question that is gone or a text that did not change ends here, without touching its
        // error or causing a refresh.
        if (index < 0 || m_state.examQuestions[size_t(index)]->question == text)
            return;
        m_state.examQuestions[size_t(index)]->question = text;
        // Runs after the new text is stored, so that it sees the question as edited.
        creatorflow::questionEdited(m_state, index);
        _changed();
    };
    actions->optionEdited = [this](quint64 key, int option, const QString &text) {
        const qint64 index = _indexOf(key);
        if (index < 0)
            return;
        QStringList &options = m_state.examQuestions[size_t(index)]->options;
        // Fills up a short option list before writing. Example: with two options, an edit of
        // option 3 first appends two empty ones, then sets the fourth.
        while (options.size() <= option)
            options << QString();
        options[option] = text;
        _changed();
    };
    actions->answerChosen = [this](quint64 key, int option) {
        if (const qint64 index = _indexOf(key); index >= 0) {
            m_state.examQuestions[size_t(index)]->correctOptionIndex = option;
            _changed();
        }
    };
    actions->pointsChosen = [this](quint64 key, qint64 points) {
        // Points outside the offered 5, 10, 15 and 20 are dropped and the question keeps its
        // value; 7, for example, changes nothing.
        if (const qint64 index = _indexOf(key); index >= 0 && creatorexam::isPoints(points)) {
            m_state.examQuestions[size_t(index)]->points = points;
            _changed();
        }
    };
    actions->removeRequested = [this](quint64 key) { _removeQuestion(key); };
    m_cardActions = std::move(actions);
    m_moreCards.setSingleShot(true);
    m_moreCards.setInterval(0);
    // With interval 0 and single shot, the timer fires once when the event loop comes round again.
    // It goes through _changed() like an edit, so the owner hears about the additional cards as
    // well.
    connect(&m_moreCards, &QTimer::timeout, this, &CourseCreatorExamStep::_changed);
    _build();
    applyState();
}

CourseCreatorExamStep::~CourseCreatorExamStep() = default;

void CourseCreatorExamStep::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_heading = new TextLabel(TextRole::TitleLarge, this);
    m_heading->setWordWrap(true);
    m_line = new TextLabel(TextRole::BodyMedium, this);
    m_line->setWordWrap(true);
    column->addWidget(m_heading);
    column->addWidget(m_line);

    auto *choices = new QHBoxLayout;
    choices->setSpacing(14);
    m_yes = new CertificateChoiceCard(u"course_creator_certificate_yes_card"_s, certificateAccent, this);
    m_no = new CertificateChoiceCard(u"course_creator_certificate_no_card"_s, standardAccent, this);
    choices->addWidget(m_yes, 1);
    choices->addWidget(m_no, 1);
    column->addLayout(choices);
    // Both cards change only the flag. Title, pass grade, duration and questions stay in the
    // state, so choosing No and then Yes again brings the same exam back.
    connect(m_yes, &CertificateChoiceCard::chosen, this, [this] {
        m_state.hasCertificate = true;
        _changed();
    });
    connect(m_no, &CertificateChoiceCard::chosen, this, [this] {
        m_state.hasCertificate = false;
        _changed();
    });

    m_standardPanel = new QFrame(this);
    m_standardPanel->setObjectName(u"course_creator_no_certificate_panel"_s);
    AppTheme::setVariant(m_standardPanel, u"panel"_s);
    auto *standardRow = new QHBoxLayout(m_standardPanel);
    standardRow->setContentsMargins(16, 14, 16, 14);
    standardRow->setSpacing(12);
    auto *info = new QLabel(m_standardPanel);
    MaterialIcons::setOn(info, u"info_outline", 22, standardAccent);
    m_standardText = new TextLabel(TextRole::BodyMedium, m_standardPanel);
    m_standardText->setWordWrap(true);
    standardRow->addWidget(info, 0, Qt::AlignTop);
    standardRow->addWidget(m_standardText, 1);
    column->addWidget(m_standardPanel);

    column->addWidget(_buildExamSection());
    column->addStretch(1);
    setTabOrder(m_yes, m_no);
}

// Builds the frame of the exam without language-dependent texts, values or cards: those come from
// _applyTexts(), applyState() and _applyCards(). The section's visibility follows hasCertificate.
QWidget *CourseCreatorExamStep::_buildExamSection()
{
    m_examSection = new QWidget(this);
    m_examSection->setObjectName(u"course_creator_exam_section"_s);
    auto *column = new QVBoxLayout(m_examSection);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_policyStrip = new QFrame(m_examSection);
    m_policyStrip->setObjectName(u"course_creator_exam_policy_strip"_s);
    auto *strip = new QHBoxLayout(m_policyStrip);
    strip->setContentsMargins(16, 12, 16, 12);
    strip->setSpacing(12);
    m_policyIcon = new QLabel(m_policyStrip);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_policyTitle = new TextLabel(TextRole::TitleMedium, m_policyStrip);
    m_policyLine = new TextLabel(TextRole::BodyMedium, m_policyStrip);
    m_policyLine->setWordWrap(true);
    texts->addWidget(m_policyTitle);
    texts->addWidget(m_policyLine);
    m_policyCounter = new QLabel(m_policyStrip);
    m_policyCounter->setObjectName(u"course_creator_exam_policy_counter"_s);
    m_policyCounter->setTextFormat(Qt::PlainText);
    // This font is used again below for the total points box.
    QFont bold = m_policyCounter->font();
    bold.setBold(true);
    m_policyCounter->setFont(bold);
    strip->addWidget(m_policyIcon, 0, Qt::AlignTop);
    strip->addLayout(texts, 1);
    strip->addWidget(m_policyCounter, 0, Qt::AlignVCenter);
    column->addWidget(m_policyStrip);

    // The exam title twice as wide as each of the two choices.
    auto *settings = new QHBoxLayout;
    settings->setSpacing(12);
    m_examTitle = new FormField(u"course_creator_exam_title_field"_s, m_examSection);
    settings->addWidget(m_examTitle, 2, Qt::AlignTop);
    // textEdited reports typing but not setText(), so the refresh in applyState() does not come
    // back here as an edit.
    connect(m_examTitle->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.examTitle = text;
        _changed();
    });
    auto *passColumn = new QVBoxLayout;
    passColumn->setSpacing(6);
    m_passLabel = examFieldLabel(m_examSection);
    m_passGrade = new QComboBox(m_examSection);
    m_passGrade->setObjectName(u"course_creator_exam_pass_grade_dropdown"_s);
    m_passLabel->setBuddy(m_passGrade);
    passColumn->addWidget(m_passLabel);
    passColumn->addWidget(m_passGrade);
    passColumn->addStretch(1);
    settings->addLayout(passColumn, 1);
    // activated is emitted for a choice made by the user, even of the entry already selected, and
    // not for the index changes made by fillChoices() and showChoice(). The number comes from the
    // item's data, since the label depends on the language.
    connect(m_passGrade, &QComboBox::activated, this, [this](int index) {
        m_state.passingPercentage = m_passGrade->itemData(index).toLongLong();
        _changed();
    });
    auto *durationColumn = new QVBoxLayout;
    durationColumn->setSpacing(6);
    m_durationLabel = examFieldLabel(m_examSection);
    m_duration = new QComboBox(m_examSection);
    m_duration->setObjectName(u"course_creator_exam_duration_dropdown"_s);
    m_durationLabel->setBuddy(m_duration);
    durationColumn->addWidget(m_durationLabel);
    durationColumn->addWidget(m_duration);
    durationColumn->addStretch(1);
    settings->addLayout(durationColumn, 1);
    connect(m_duration, &QComboBox::activated, this, [this](int index) {
        m_state.timeLimitMinutes = m_duration->itemData(index).toLongLong();
        _changed();
    });
    m_totalPoints = new QLabel(m_examSection);
    m_totalPoints->setObjectName(u"course_creator_exam_total_points"_s);
    m_totalPoints->setTextFormat(Qt::PlainText);
    m_totalPoints->setAlignment(Qt::AlignCenter);
    m_totalPoints->setFont(bold);
    m_totalPoints->setMinimumWidth(110);
    m_totalPoints->setStyleSheet(u"QLabel#course_creator_exam_total_points { color: %1; background: %2; "
                                 u"border: 1px solid %3; border-radius: 10px; padding: 12px 14px; }"_s.arg(
        AppColors::css(certificateAccent), AppColors::css(AppColors::withOpacity(certificateAccent, 0.08)),
        AppColors::css(AppColors::withOpacity(certificateAccent, 0.4))));
    settings->addWidget(m_totalPoints, 0, Qt::AlignBottom);
    column->addLayout(settings);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    m_questionsHeading = new TextLabel(TextRole::TitleMedium, m_examSection);
    m_questionsHeading->setWordWrap(true);
    m_generate = new QPushButton(m_examSection);
    m_generate->setObjectName(u"course_creator_exam_generate_btn"_s);
    // In a QDialog, an auto-default button can be pressed by Enter in a text field. Switched off
    // here, as a stray press would replace the written questions.
    m_generate->setAutoDefault(false);
    m_generate->setIcon(MaterialIcons::icon(u"auto_awesome", certificateAccent));
    m_addQuestion = new QPushButton(m_examSection);
    m_addQuestion->setObjectName(u"course_creator_exam_add_question_btn"_s);
    m_addQuestion->setAutoDefault(false);
    m_addQuestion->setIcon(MaterialIcons::icon(u"add", AppColors::textPrimary));
    header->addWidget(m_questionsHeading, 1);
    header->addWidget(m_generate);
    header->addWidget(m_addQuestion);
    column->addLayout(header);
    connect(m_generate, &QPushButton::clicked, this, &CourseCreatorExamStep::_regenerateQuestions);
    connect(m_addQuestion, &QPushButton::clicked, this, &CourseCreatorExamStep::_addQuestion);

    // A layout of its own, holding nothing but cards: _applyCards() relies on a card's layout
    // index being equal to its question's index.
    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setSpacing(12);
    column->addLayout(m_cardColumn);
    return m_examSection;
}

// Sets the texts that depend on the language alone. Those that also depend on the state, such as
// the policy line, the counter and the Generate button, are written in applyState() on each
// visible refresh.
void CourseCreatorExamStep::_applyTexts(bool ar)
{
    m_heading->setText(lang::pick(
        ar, u"Is there going to be a certificate for this course?"_s, u"هل ستتضمن هذه الدورة شهادة معتمدة؟"_s));
    m_line->setText(lang::pick(ar,
        u"Choose whether students can take an automated exam to earn a verified VA Vedoruz diploma."_s,
        u"اختر ما إذا كان بإمكان الطلاب اجتياز اختبار إلكتروني للحصول على شهادة معتمدة من أكاديمية VQ."_s));
    m_yes->setTexts(lang::pick(ar, u"Yes, Issue Certificate"_s, u"نعم، إصدار شهادة"_s),
        lang::pick(ar, u"Min: 20 Questions Policy"_s, u"الحد الأدنى: 20 سؤالاً"_s),
        lang::pick(ar,
            u"Author technical exam questions, define 4 options, mark the correct answer, and assign custom points."_s,
            u"أنشئ أسئلة الاختبار التقني وحدد 4 خيارات، وعيّن الإجابة الصحيحة والنقاط المخصصة لكل سؤال."_s));
    m_no->setTexts(lang::pick(ar, u"No Certificate (Standard)"_s, u"بدون شهادة (دورة قياسية)"_s), QString(),
        lang::pick(ar, u"Students complete the lessons directly, without a final assessment."_s,
            u"يكمل الطلاب الدروس مباشرة، دون تقييم نهائي."_s));
    m_standardText->setText(lang::pick(ar,
        u"Standard course mode: students follow the curriculum and its lessons without a final exam and without "
        u"an automated certificate."_s,
        u"وضع الدورة القياسية: يتابع الطلاب المنهج ودروسه دون اختبار نهائي ودون شهادة تلقائية."_s));
    m_policyTitle->setText(lang::pick(ar, u"Admin Platform Regulation Policy"_s, u"سياسة تنظيم المنصة"_s));
    m_examTitle->setLabelText(lang::pick(ar, u"Exam Assessment Title *"_s, u"عنوان الاختبار التقييمي *"_s));
    m_examTitle->setHint(lang::pick(
        ar, u"e.g. Production Masterclass Certification Exam"_s, u"مثال: اختبار الشهادة المهنية للدورة"_s));
    m_passLabel->setText(lang::pick(ar, u"Pass Grade"_s, u"درجة النجاح"_s));
    fillChoices(m_passGrade, creatorexam::passGradeChoices(ar));
    m_durationLabel->setText(lang::pick(ar, u"Duration"_s, u"مدة الاختبار"_s));
    fillChoices(m_duration, creatorexam::durationChoices(ar));
    m_questionsHeading->setText(
        lang::pick(ar, u"Author Questions, Answers & Assign Points"_s, u"إعداد الأسئلة والإجابات وتوزيع النقاط"_s));
    m_addQuestion->setText(buttonText(lang::pick(ar, u"Add Question"_s, u"إضافة سؤال"_s)));
}

// Safe to call repeatedly with an unchanged state, as it compares before the costlier updates. The
// certificate choice and the visibility of the two panels are applied in any step of the creator;
// the rest needs a certified course and step 2 on screen.
void CourseCreatorExamStep::applyState()
{
    const bool ar = lang::isArabic();
    if (m_textsLanguage != int(ar)) {
        m_textsLanguage = int(ar);
        _applyTexts(ar);
        // The policy state compared below is 0 or 1, so -1 matches neither and forces the strip to
        // be styled again at the next visible refresh.
        m_policyShown = -1;
    }
    const bool certified = m_state.hasCertificate;
    m_yes->setChosen(certified);
    m_no->setChosen(!certified);
    m_standardPanel->setVisible(!certified);
    m_examSection->setVisible(certified);
    // The exam's widgets follow the state only while they can be seen: the cards are made the first
    // time the exam is shown, not when the creator opens.
    if (!certified || m_state.currentStep != 2)
        return;

    // Style sheet, icon and counter colour are set only when the minimum is crossed. With a
    // minimum of 20, going from 19 to 20 restyles the strip, while going from 20 to 21 changes
    // just the counter's text.
    const int met = int(creatorexam::meetsMinimum(m_state));
    if (m_policyShown != met) {
        m_policyShown = met;
        const QColor accent = met ? policyGreen : policyAmber;
        m_policyStrip->setStyleSheet(policyStyle(accent));
        MaterialIcons::setOn(m_policyIcon, met ? u"verified" : u"warning_amber", 26, accent);
        QPalette palette = m_policyCounter->palette();
        palette.setColor(QPalette::WindowText, accent);
        m_policyCounter->setPalette(palette);
    }
    m_policyLine->setText(creatorexam::policyLine(m_state, ar));
    m_policyCounter->setText(creatorexam::policyCounter(m_state, ar));
    // setText() moves the cursor to the end and clears the undo history. Without the comparison,
    // typing in the middle of the title would lose its place at each refresh.
    if (m_examTitle->edit()->text() != m_state.examTitle)
        m_examTitle->edit()->setText(m_state.examTitle);
    showChoice(m_passGrade, m_state.passingPercentage);
    showChoice(m_duration, m_state.timeLimitMinutes);
    m_totalPoints->setText(creatorexam::totalPointsText(m_state, ar));
    m_generate->setText(buttonText(creatorexam::generateButtonText(m_state, ar)));
    _applyCards(ar);
}

// Brings the cards in line with the question list in three passes: collect the wanted cards in
// question order, creating missing ones; update the layout if that list differs from the shown
// one; then hand each shown card its question again. Since the collecting can stop early but never
// skips a question, the wanted list is a leading part of the question list, and m_shownCards[i]
// belongs to examQuestions[i].
void CourseCreatorExamStep::_applyCards(bool ar)
{
    // A few missing cards are made at once. Many (a long exam shown for the first time, or
    // generated anew) are made in question order for a slice of time per turn of the event loop:
    // the first ones show at once and the rest follow without holding the window up.
    qint64 missing = 0;
    // Holds the keys of the whole list, not just of the cards reached in this turn. The clean-up
    // below checks against it, so a card whose question lies beyond the stopping point is not
    // mistaken for one whose question was removed.
    QSet<quint64> questionKeys;
    questionKeys.reserve(qsizetype(m_state.examQuestions.size()));
    for (const auto &question : m_state.examQuestions) {
        questionKeys.insert(question->key());
        if (!m_cards.contains(question->key()))
            ++missing;
    }
    const bool inSlices = missing > cardsMadeAtOnce;
    QElapsedTimer clock;
    clock.start();
    // The first slice has its own length and applies while no card is shown yet; later turns use
    // the other one.
    const qint64 slice = m_shownCards.empty() ? firstCardSliceMs : laterCardSliceMs;

    std::vector<ExamQuestionEditorCard *> wanted;
    wanted.reserve(m_state.examQuestions.size());
    bool pending = false;
    for (const auto &question : m_state.examQuestions) {
        ExamQuestionEditorCard *card = m_cards.value(question->key());
        if (!card) {
            // Checked only when a card is missing, so existing cards are collected without regard
            // to the clock. When missing is at most cardsMadeAtOnce, the time is ignored and the
            // list is completed in this call.
            if (inSlices && clock.elapsed() >= slice) {
                pending = true;
                break;
            }
            // Made in question order, a card's controls join the window's Tab order in reading
            // order after the cards made before it; the dialog puts its footer after the last.
            card = new ExamQuestionEditorCard(question->key(), m_cardActions, m_examSection);
            m_cards.insert(question->key(), card);
        }
        wanted.push_back(card);
    }
    // The lists are compared by pointer and order. Typing in a question leaves them equal, so the
    // layout is left alone and the focused field stays where it is.
    if (wanted != m_shownCards) {
        // Cards of questions that went: gone too (later, as one may be the sender of the removal).
        for (auto it = m_cards.begin(); it != m_cards.end();) {
            if (!questionKeys.contains(it.key())) {
                // deleteLater() takes effect only when control returns to the event loop. Until
                // then the card would still be seen and take up a layout index, so it is hidden
                // and taken out at once.
                it.value()->hide();
                m_cardColumn->removeWidget(it.value());
                it.value()->deleteLater();
                it = m_cards.erase(it);
            } else {
                ++it;
            }
        }
        // Runs after the removed cards have left the layout, so the remaining ones have already
        // moved up. Example: after A is removed from A, B, C, B and C are at 0 and 1 and are
        // skipped; a new card D is not in the layout, gets -1 from indexOf() and is inserted at 2.
        for (int i = 0; i < int(wanted.size()); ++i) {
            ExamQuestionEditorCard *card = wanted[size_t(i)];
            if (m_cardColumn->indexOf(card) == i)
                continue;
            m_cardColumn->removeWidget(card);
            m_cardColumn->insertWidget(i, card);
            card->setVisible(true);
        }
        m_shownCards = std::move(wanted);
    }
    // The same limit as in creatorexam::removeQuestion(), which refuses to remove the only
    // question.
    const bool canRemove = m_state.examQuestions.size() > 1;
    // Runs even when the list of cards did not change, because texts, errors, language and
    // positions may have. It goes by the number of shown cards, which can be lower than that of
    // the questions. A question without an error entry gets an empty string.
    for (int i = 0; i < int(m_shownCards.size()); ++i) {
        m_shownCards[size_t(i)]->setQuestion(
            *m_state.examQuestions[size_t(i)], i, canRemove, m_state.questionErrors.value(i), ar);
    }
    // Starts the next slice. The cycle ends with the first pass that finds no card missing or
    // finishes within its time. A timer that is already waiting is not restarted by refreshes in
    // between.
    if (pending && !m_moreCards.isActive())
        m_moreCards.start();
}

QWidget *CourseCreatorExamStep::firstQuestionInError() const
{
    if (m_state.questionErrors.isEmpty())
        return nullptr;
    // QMap keeps its keys sorted, so this is the lowest question index with an error. If its card
    // has not been made yet, the result is null, and the caller has to allow for that.
    const qint64 first = m_state.questionErrors.firstKey();
    if (first < 0 || first >= qint64(m_shownCards.size()))
        return nullptr;
    const QList<QWidget *> controls = m_shownCards[size_t(first)]->controls();
    // Takes the third entry of the card's control list, so this depends on the order in which
    // controls() returns them; a shorter list gives null.
    return controls.size() > 2 ? controls[2] : nullptr;
}

QWidget *CourseCreatorExamStep::firstControl() const
{
    return m_yes;
}

// The answer changes with the state: the No card without a certificate, else the last control of
// the last shown card, or the Add button before any card exists. It therefore has to be asked for
// again after cards are added or removed. A card's controls() must not be empty, as constLast()
// requires an element.
QWidget *CourseCreatorExamStep::lastControl() const
{
    if (!m_state.hasCertificate)
        return m_no;
    if (!m_shownCards.empty())
        return m_shownCards.back()->controls().constLast();
    return m_addQuestion;
}

// A linear search, done anew at each call because positions shift with removals. -1 means that the
// question is no longer in the state, and the callers then do nothing.
qint64 CourseCreatorExamStep::_indexOf(quint64 key) const
{
    for (size_t i = 0; i < m_state.examQuestions.size(); ++i) {
        if (m_state.examQuestions[i]->key() == key)
            return qint64(i);
    }
    return -1;
}

// The step does not refresh itself after an edit; it tells the owner, if a callback was given. The
// state must be complete before this call, as the callback may read it at once.
void CourseCreatorExamStep::_changed()
{
    if (m_changed)
        m_changed();
}

void CourseCreatorExamStep::_addQuestion()
{
    creatorexam::addQuestion(m_state, lang::isArabic());
    _changed();
}

void CourseCreatorExamStep::_removeQuestion(quint64 key)
{
    const qint64 index = _indexOf(key);
    if (index < 0)
        return;
    const bool ar = lang::isArabic();
    // A refusal leaves the state as it was, so the user gets the notice and no change is reported.
    // A successful removal can be running inside a call from the very card that is going away.
    if (!creatorexam::removeQuestion(m_state, index)) {
        NoticeHost::show(this,
            Notice(creatorexam::lastQuestionNotice(ar), noticeRed).withKey(u"course_creator_exam_last_question_notice"_s));
        return;
    }
    _changed();
}

void CourseCreatorExamStep::_regenerateQuestions()
{
    const bool ar = lang::isArabic();
    const QString notice = creatorexam::regenerateQuestions(m_state, ar);
    // The state already holds the new questions here, so the refresh runs first and the notice is
    // shown afterwards. With many new questions, the notice can appear while later cards are still
    // being made.
    _changed();
    NoticeHost::show(this, Notice(notice, noticeGreen).withKey(u"course_creator_exam_generated_notice"_s));
}
