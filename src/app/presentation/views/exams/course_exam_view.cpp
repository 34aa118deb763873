/*
 * Loads a course's exam, collects one option per question, sends the choices for grading and shows
 * the result with any certificate. The actions change m_state, and _applyState() writes it into
 * widgets that are mostly built once and then shown or hidden. Requests go through track() and
 * trackAction(), whose callbacks lead back to _applyState(). Question cards are made only as they
 * come into view, so their choices live in m_state.answers under questionKey() and _applyCard()
 * puts them back. A running submission locks the answers; _retake() returns to the same exam with
 * none chosen.
 */
#include "presentation/views/exams/course_exam_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/json_read.h"
#include "data/services/api_service_purchase.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/exams/exam_question_card.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/built_list_row.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/official_certificate_dialog.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Grades the submission: the academy's answer read whole (a score or pass mark that is not a
// finite number refuses the answer with its own text).
QCoro::Task<ExamResultModel> graded(QCoro::Task<Json> submission, qint64 examPassingPercentage)
{
    // Both parameters are taken by value, so they live in the coroutine's frame through the wait.
    // A failure of the call or of the reading ends the task and reaches _submitExam() as a result
    // that is not ok().
    const Json answer = co_await std::move(submission);
    co_return ExamResultModel::fromJson(answer, examPassingPercentage);
}

// The key serves as object name and as style selector. The name in the selector matters because
// QLabel is itself a QFrame: without it the labels inside the box would get the border and rounded
// corners too.
QFrame *boxFrame(QWidget *parent, const QString &key, const QColor &border)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(key);
    frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 16px; }"_s.arg(
        key, AppColors::css(AppColors::surface), AppColors::css(border)));
    return frame;
}

} // namespace

// The client is made from m_context because the parameter has been moved from by then. _build()
// must precede the load, as the load's callback _applyState() writes to the widgets without
// checking them. That callback also supplies the texts, which _build() leaves out.
CourseExamView::CourseExamView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(u"course_exam_view"_s);
    setAutoFillBackground(true);
    _build();
    _loadCourseExam();
}

CourseExamView::~CourseExamView() = default;

// Gives the key under which a question's answer is stored, looked up and submitted. A question
// without an id falls back to its zero-based row, so the fourth one gets "3". Such a key holds
// only while the questions keep their order.
QString CourseExamView::questionKey(const ExamQuestionModel &question, int position)
{
    return question.id().isEmpty() ? QString::number(position) : question.id();
}

// ----- Building ------------------------------------------------------------------------------

void CourseExamView::_build()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(_buildTopBar());

    // Has no parent yet; setWidget() below hands it to the scroll area, which then owns it.
    auto *body = new QWidget;
    body->setObjectName(u"course_exam_body"_s);
    auto *centre = new QHBoxLayout(body);
    centre->setContentsMargins(20, 24, 20, 32);
    auto *column = new QWidget(body);
    column->setMaximumWidth(maximumBodyWidth);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(16);
    m_skeleton = new LedgerSkeletonList(4, column);
    columnLayout->addWidget(m_skeleton);
    columnLayout->addWidget(_buildQuestionsSection());
    columnLayout->addWidget(_buildResultSection());
    columnLayout->addStretch(1);
    centre->addStretch(1);
    // With stretches of 1, 100 and 1 the column gets nearly the whole width until maximumBodyWidth
    // stops it. From there on the two side stretches share the rest and keep it centred.
    centre->addWidget(column, 100);
    centre->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"course_exam_scroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The body follows the viewport's width, so long texts wrap and only the height scrolls.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    m_scroll->setWidget(body);
    page->addWidget(m_scroll, 1);
}

// Makes the bar without its texts and arrow. These depend on the language, so _applyState() sets
// them, and sets them again after a switch.
QWidget *CourseExamView::_buildTopBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(u"course_exam_top_bar"_s);
    AppTheme::setVariant(bar, u"appBar"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 20, 10);
    row->setSpacing(10);
    m_back = new QToolButton(bar);
    m_back->setObjectName(u"course_exam_back_btn"_s);
    m_back->setIconSize(QSize(22, 22));
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QToolButton::clicked, this, &QWidget::close);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_heading = new TextLabel(TextRole::TitleLarge, bar);
    m_heading->setObjectName(u"course_exam_heading"_s);
    accessibility::markAsHeading(m_heading);
    m_courseTitle = new TextLabel(TextRole::BodyMedium, bar);
    m_courseTitle->setObjectName(u"course_exam_course_title"_s);
    m_courseTitle->setWordWrap(true);
    titles->addWidget(m_heading);
    titles->addWidget(m_courseTitle);
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    row->addLayout(titles, 1);
    return bar;
}

// Builds both faces of the questions part: the empty box, and the header with the card list.
// _applyQuestions() shows one face or the other.
QWidget *CourseExamView::_buildQuestionsSection()
{
    m_questions = new QWidget;
    m_questions->setObjectName(u"course_exam_questions"_s);
    auto *column = new QVBoxLayout(m_questions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_empty = boxFrame(m_questions, u"course_exam_empty"_s, AppColors::hairline);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(24, 32, 24, 32);
    emptyColumn->setSpacing(12);
    emptyColumn->addWidget(decorativeGlyph(m_empty, u"quiz", 40, AppColors::textMuted), 0, Qt::AlignHCenter);
    m_emptyText = new TextLabel(TextRole::BodyLarge, m_empty);
    m_emptyText->setObjectName(u"course_exam_empty_text"_s);
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText);
    column->addWidget(m_empty);

    m_header = boxFrame(m_questions, u"course_exam_header"_s, AppColors::withOpacity(AppColors::gold, 0.45));
    auto *headerColumn = new QVBoxLayout(m_header);
    headerColumn->setContentsMargins(20, 18, 20, 18);
    headerColumn->setSpacing(12);
    m_examTitle = new TextLabel(TextRole::DisplayMedium, m_header);
    m_examTitle->setObjectName(u"course_exam_title"_s);
    m_examTitle->setWordWrap(true);
    accessibility::markAsHeading(m_examTitle);
    m_meta = new TextLabel(TextRole::BodyMedium, m_header);
    m_meta->setObjectName(u"course_exam_meta_text"_s);
    m_meta->setWordWrap(true);
    m_submit = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, m_header);
    m_submit->setObjectName(u"course_exam_submit_btn"_s);
    m_submit->setIdleIcon(MaterialIcons::icon(u"workspace_premium", AppColors::white));
    m_submit->setAutoDefault(false);
    m_submit->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_submit, u"primary"_s);
    connect(m_submit, &QPushButton::clicked, this, &CourseExamView::_submitExam);
    m_universityLabel = new TextLabel(TextRole::BodyMedium, m_header);
    m_universityLabel->setObjectName(u"course_exam_university_label"_s);
    m_universityLabel->setWordWrap(true);
    m_university = new TextField(m_header);
    m_university->setObjectName(u"course_exam_university_input"_s);
    m_university->setMaxLength(200);
    // The buddy link lets a screen reader name the field by this label; the placeholder is only an
    // example of what to type.
    m_universityLabel->setBuddy(m_university);
    m_submitError = new InlineBanner(m_header);
    m_submitError->setObjectName(u"course_exam_submit_error"_s);
    headerColumn->addWidget(m_examTitle);
    headerColumn->addWidget(m_meta);
    headerColumn->addWidget(m_submit, 0, Qt::AlignLeading);
    headerColumn->addWidget(m_universityLabel);
    headerColumn->addWidget(m_university);
    headerColumn->addWidget(m_submitError);
    column->addWidget(m_header);

    // An exam may have thousands of questions: only the cards on screen are made.
    m_cardModel = new RecordListModel<ExamQuestionModel>(this);
    m_cardList = new LongListView(m_questions);
    m_cardList->setObjectName(u"course_exam_question_list"_s);
    m_cardList->setSpacing(16);
    // Runs for each row the list makes, which may be long after the exam was loaded and answers
    // were chosen. The key is worked out once and given to the card, so that storing a choice and
    // looking it up use the same one.
    m_cardList->setRowFactory([this](QWidget *parent) {
        return new BuiltListRow(
            [this](const QModelIndex &index, QWidget *row) {
                const ExamQuestionModel &question = recordAt<ExamQuestionModel>(index);
                const QString key = questionKey(question, index.row());
                auto *card = new ExamQuestionCard(question, key, index.row(), row);
                // The inner lambda keeps its own copy of the key, since the local one is gone when
                // the builder returns.
                connect(card, &ExamQuestionCard::chosen, this, [this, key](int option) { _choose(key, option); });
                // A new card knows nothing of earlier choices or of a submission in progress, so
                // it is matched to the state before it is handed to the row.
                _applyCard(card, lang::isArabic());
                return card;
            },
            parent);
    });
    m_cardList->setModel(m_cardModel);
    column->addWidget(m_cardList);
    return m_questions;
}

// Builds the result part once, with its texts left to _applyResult(). The certificate slot starts
// empty; m_certificateLayout is kept so that a card can be added when the first certificate
// arrives.
QWidget *CourseExamView::_buildResultSection()
{
    m_resultSection = new QWidget;
    m_resultSection->setObjectName(u"course_exam_result"_s);
    auto *column = new QVBoxLayout(m_resultSection);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    m_resultPanel = new QFrame(m_resultSection);
    m_resultPanel->setObjectName(u"course_exam_result_panel"_s);
    auto *panelColumn = new QVBoxLayout(m_resultPanel);
    panelColumn->setContentsMargins(24, 24, 24, 24);
    panelColumn->setSpacing(12);
    m_resultIcon = new QLabel(m_resultPanel);
    m_resultIcon->setObjectName(u"course_exam_result_icon"_s);
    m_resultIcon->setAlignment(Qt::AlignCenter);
    accessibility::hideFromScreenReaders(m_resultIcon);
    m_resultTitle = new TextLabel(TextRole::DisplayMedium, m_resultPanel);
    m_resultTitle->setObjectName(u"course_exam_result_title"_s);
    m_resultTitle->setWordWrap(true);
    m_resultTitle->setAlignment(Qt::AlignCenter);
    accessibility::markAsHeading(m_resultTitle);
    m_scoreLine = new TextLabel(TextRole::TitleMedium, m_resultPanel);
    m_scoreLine->setObjectName(u"course_exam_score_text"_s);
    m_scoreLine->setWordWrap(true);
    m_scoreLine->setAlignment(Qt::AlignCenter);
    m_resultMessage = new TextLabel(TextRole::BodyLarge, m_resultPanel);
    m_resultMessage->setObjectName(u"course_exam_result_message"_s);
    m_resultMessage->setWordWrap(true);
    m_resultMessage->setAlignment(Qt::AlignCenter);
    panelColumn->addWidget(m_resultIcon, 0, Qt::AlignHCenter);
    panelColumn->addWidget(m_resultTitle);
    panelColumn->addWidget(m_scoreLine);
    panelColumn->addWidget(m_resultMessage);
    column->addWidget(m_resultPanel);

    m_certificateSlot = new QWidget(m_resultSection);
    m_certificateSlot->setObjectName(u"course_exam_certificate_slot"_s);
    m_certificateLayout = new QVBoxLayout(m_certificateSlot);
    m_certificateLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_certificateSlot);

    auto *buttons = new QWidget(m_resultSection);
    auto *flow = new FlowLayout(buttons, 10, 10);
    m_retake = new QPushButton(buttons);
    m_retake->setObjectName(u"course_exam_retake_btn"_s);
    m_retake->setIcon(MaterialIcons::icon(u"replay", AppColors::white));
    AppTheme::setVariant(m_retake, u"primary"_s);
    m_viewCertificate = new QPushButton(buttons);
    m_viewCertificate->setObjectName(u"exam_result_open_diploma_btn"_s);
    m_viewCertificate->setIcon(MaterialIcons::icon(u"workspace_premium", AppColors::gold));
    AppTheme::setVariant(m_viewCertificate, u"outlined"_s);
    m_backToCourse = new QPushButton(buttons);
    m_backToCourse->setObjectName(u"course_exam_back_to_course_btn"_s);
    AppTheme::setVariant(m_backToCourse, u"outlined"_s);
    for (QPushButton *button : {m_retake, m_viewCertificate, m_backToCourse}) {
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        flow->addWidget(button);
    }
    column->addWidget(buttons);
    connect(m_retake, &QPushButton::clicked, this, &CourseExamView::_retake);
    connect(m_viewCertificate, &QPushButton::clicked, this, [this] {
        // The button is hidden when there is no certificate, yet the tests are repeated because
        // the optional is dereferenced right after them.
        if (m_state.showResult && m_state.result.passed() && m_state.result.certificate())
            OfficialCertificateDialog::show(this, *m_state.result.certificate(), false);
    });
    connect(m_backToCourse, &QPushButton::clicked, this, &QWidget::close);
    return m_resultSection;
}

// ----- Applying the state --------------------------------------------------------------------

void CourseExamView::_applyState()
{
    // Every text and visibility is written anew from m_state, so this can run after any change,
    // however small. A new state field shows only once it is read here or in the two methods
    // called at the end.
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = texts.isAr();
    m_heading->setText(texts.translate(u"course_exam_section_title"));
    // Without a course the title is empty, and the line is hidden so that it leaves no gap.
    m_courseTitle->setText(m_context.course ? m_context.course->localizedTitle(ar) : QString());
    m_courseTitle->setVisible(!m_courseTitle->text().isEmpty());
    const QString back = lang::pick(ar, u"Back to Course"_s, u"العودة إلى الدورة"_s);
    // The arrow points back against the reading direction: to the right in Arabic, to the left
    // otherwise.
    m_back->setIcon(MaterialIcons::icon(ar ? u"arrow_forward" : u"arrow_back", AppColors::textPrimary));
    m_back->setToolTip(back);
    m_back->setAccessibleName(back);

    // Idle counts as loading, so the skeleton also covers the time before the request starts. The
    // three visibilities exclude each other: the skeleton while loading, then the result if
    // showResult is set, else the questions.
    const bool loading = m_state.exam.isLoading() || m_state.exam.isIdle();
    m_skeleton->setVisible(loading);
    m_resultSection->setVisible(!loading && m_state.showResult);
    m_questions->setVisible(!loading && !m_state.showResult);
    _applyQuestions(m_state.exam.valueIfReady(), ar);
    _applyResult(ar);
}

void CourseExamView::_applyQuestions(const ExamModel *exam, bool ar)
{
    // A null exam, meaning that none is ready, is drawn the same way as an exam without questions:
    // as the empty box.
    const bool hasQuestions = exam && !exam->questions().empty();
    m_empty->setVisible(!hasQuestions);
    m_header->setVisible(hasQuestions);
    m_cardList->setVisible(hasQuestions);
    m_emptyText->setText(lang::pick(ar, u"No certification exam questions are available for this course right now."_s,
        u"لا توجد أسئلة امتحان متاحة حالياً لهذه الدورة. يرجى المحاولة لاحقاً أو التواصل مع المدرب."_s));

    // The list shows the questions of one exam; its cards are made as they come into view.
    const std::optional<ExamModel> shown = hasQuestions ? std::optional<ExamModel>(*exam) : std::nullopt;
    // Every chosen answer leads through here, so the records are replaced only when the exam
    // differs by value from the one shown. Otherwise a single click would hand the list a whole
    // new set of questions.
    if (m_shownExam != shown) {
        m_shownExam = shown;
        m_cardModel->setRecords(hasQuestions ? shareList(exam->questions()) : emptyList<ExamQuestionModel>());
    }
    // Below this point exam is known not to be null.
    if (!hasQuestions)
        return;

    const bool submitting = m_state.submitting.isRunning();
    m_examTitle->setText(exam->localizedTitle(ar));
    // Counts stored keys, so changing an answer does not raise it: three answered out of twenty
    // gives "3 / 20". isolatedLtr() below keeps that order inside Arabic text.
    const QString answered =
        QString::number(m_state.answers.size()) + u" / "_s + QString::number(exam->questions().size());
    // The three-argument arg() fills all places in one pass, and the percent sign after %2 stays
    // as it is: a pass mark of 60 reads "60%".
    m_meta->setText(
        lang::pick(ar, u"Duration: %1 min • Passing Grade: %2% • Answered %3"_s,
            u"المدة: %1 دقيقة • علامة النجاح: %2% • تمت الإجابة على %3"_s)
            .arg(exam->timeLimitMinutes(), QString::number(exam->passingPercentage()), lang::isolatedLtr(answered)));
    m_submit->setLabel(submitting ? lang::pick(ar, u"Grading..."_s, u"جاري التصحيح..."_s)
                                  : AppLocalizations::current().translate(u"exam_submit_quiz"));
    m_submit->setBusy(submitting);
    m_universityLabel->setText(lang::pick(ar, u"University / Organization (printed on official certificate)"_s,
        u"الجامعة أو المؤسسة (تظهر على الشهادة الرسمية)"_s));
    m_university->setPlaceholderText(
        lang::pick(ar, u"e.g. DI Voduva / Independent Creator"_s, u"مثال: الجامعة الأردنية / مبدع مستقل"_s));
    // The university is read when the submission starts, so anything typed after that could not
    // reach it.
    m_university->setEnabled(!submitting);
    m_submitError->setMessage(m_state.submitError, InlineBanner::Tone::Error);
    // Only cards that exist are updated here; the others get the same treatment from the row
    // factory when they are made.
    for (ExamQuestionCard *card : _shownCards())
        _applyCard(card, ar);
}

// Collects the question cards that are built at this moment. The set changes as the list scrolls,
// so use the pointers at once and do not keep them.
std::vector<ExamQuestionCard *> CourseExamView::_shownCards() const
{
    std::vector<ExamQuestionCard *> cards;
    for (LongListRow *row : m_cardList->builtRows()) {
        // The static cast holds because the row factory makes nothing but BuiltListRow; a change
        // there must be matched here. The content is checked at run time, and a row without a
        // question card is skipped.
        if (auto *card = qobject_cast<ExamQuestionCard *>(static_cast<BuiltListRow *>(row)->content()))
            cards.push_back(card);
    }
    return cards;
}

// Makes one card agree with the state. A question without a stored answer gets nullopt, which also
// clears the mark of an earlier attempt after _retake().
void CourseExamView::_applyCard(ExamQuestionCard *card, bool ar) const
{
    const auto chosen = m_state.answers.find(card->key());
    card->setChosen(chosen == m_state.answers.end() ? std::nullopt : std::optional<int>(chosen->second));
    card->applyTexts(ar);
    card->setEnabled(!m_state.submitting.isRunning());
}

// Runs on each _applyState(), also before anything was graded; it then fills the hidden section
// from the initial result.
void CourseExamView::_applyResult(bool ar)
{
    const ExamResultModel &result = m_state.result;
    // The verdict is taken from the result as it stands. The score and the pass mark are displayed
    // below but not compared here.
    const bool passed = result.passed();
    const QColor tone = passed ? AppColors::success : AppColors::danger;
    m_resultPanel->setStyleSheet(
        u"QFrame#course_exam_result_panel { background: %1; border: 2px solid %2;"
        " border-radius: 18px; }"_s.arg(AppColors::css(AppColors::withOpacity(tone, 0.08)), AppColors::css(tone)));
    // Drawn at the label's device pixel ratio, so that the icon stays sharp on dense screens.
    m_resultIcon->setPixmap(MaterialIcons::pixmap(passed ? u"workspace_premium" : u"sentiment_dissatisfied", 56, tone,
        MaterialIcons::Style::Filled, m_resultIcon->devicePixelRatioF()));
    m_resultTitle->setText(passed
            ? lang::pick(ar, u"Congratulations! Your Official Diploma Has Been Issued"_s,
                  u"تهانينا! تم إصدار شهادتك الرسمية الموثقة"_s)
            : lang::pick(ar, u"Passing Threshold Not Met"_s, u"لم يتم بلوغ الحد الأدنى لعلامة النجاح"_s));
    // A score of 80 with a pass mark of 70 gives "Your Verified Score: 80% (Required: 70%)".
    const QString score = QString::number(result.scorePercentage());
    const QString required = QString::number(result.passingPercentage());
    m_scoreLine->setText(ar ? AppLocalizations::current().translate(u"exam_score") + u" "_s + score +
                u"% (المطلوب: "_s + required + u"%)"_s
                            : u"Your Verified Score: %1% (Required: %2%)"_s.arg(score, required));
    m_scoreLine->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(tone)));
    m_resultMessage->setText(result.message());
    m_resultMessage->setVisible(!result.message().isEmpty());

    // A pass may come without a certificate. The slot and the view button then stay hidden, and so
    // does the retake button, which leaves only the way back to the course.
    const bool withCertificate = passed && result.certificate().has_value();
    if (withCertificate) {
        // The card is made for the first certificate and reused from then on, also across retakes.
        // It is refilled only when the certificate differs, because this method runs on every
        // redraw. Without a certificate it lives on in its hidden slot.
        if (!m_certificateCard) {
            m_certificateCard = new OfficialCertificateCard(*result.certificate(), false, m_certificateSlot);
            m_certificateCard->setObjectName(u"course_exam_certificate_card"_s);
            m_certificateLayout->addWidget(m_certificateCard);
        } else if (m_certificateCard->certificate() != *result.certificate()) {
            m_certificateCard->setCertificate(*result.certificate());
        }
    }
    m_certificateSlot->setVisible(withCertificate);

    m_retake->setVisible(!passed);
    m_retake->setText(lang::pick(ar, u"Retake Assessment"_s, u"إعادة تقديم الامتحان"_s));
    m_viewCertificate->setVisible(withCertificate);
    m_viewCertificate->setText(buttonText(AppLocalizations::current().translate(u"certs_view_diploma")));
    m_backToCourse->setText(lang::pick(ar, u"Back to Course"_s, u"العودة إلى الدورة"_s));
    m_backToCourse->setIcon(MaterialIcons::icon(ar ? u"arrow_forward" : u"arrow_back", AppColors::textPrimary));
}

// The texts are rebuilt from m_state, so switching the language in the middle of the exam keeps
// the answers, the typed university and the result.
void CourseExamView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyState();
    QWidget::changeEvent(event);
}

// ----- Actions -------------------------------------------------------------------------------

void CourseExamView::_loadCourseExam()
{
    m_state.submitError.reset();
    // With no course in the context the request still goes out, with an empty id.
    const QString courseId = m_context.course ? m_context.course->id() : QString();
    track(this, m_state.exam, m_api->getCourseExam(courseId), [this] { _applyState(); });
}

// Keeps one option per question: choosing 2 and then 0 leaves 0, and the answered count stays the
// same. While a submission runs the choice is dropped, so that the answers on screen remain the
// ones being graded.
void CourseExamView::_choose(const QString &key, int index)
{
    if (m_state.submitting.isRunning())
        return;
    m_state.answers[key] = index;
    _applyState();
}

void CourseExamView::_submitExam()
{
    const ExamModel *exam = m_state.exam.valueIfReady();
    // Nothing can be sent before an exam is ready, and a second click during grading must not
    // submit again.
    if (!exam || m_state.submitting.isRunning())
        return;
    m_state.submitError.reset();
    // When the view was opened without a course, the exam's own courseId says where the answers
    // belong.
    const QString courseId = m_context.course ? m_context.course->id() : exam->courseId();
    // Whatever is chosen is sent, also a partial or empty set: the academy grades it.
    QCoro::Task<Json> submission = m_api->submitCourseExam(
        {.courseId = courseId, .answers = m_state.answers, .university = m_university->text().trimmed()});
    // The exam pointer is used only up to this call: the pass mark goes in by value and neither
    // callback captures the pointer, so a later change of m_state.exam cannot leave them with a
    // stale one.
    trackAction(
        this, m_state.submitting, graded(std::move(submission), exam->passingPercentage()),
        [this](const Result<ExamResultModel> &result) {
            if (!result.ok()) {
                m_state.submitError = result.error(); // the answers stay chosen
                // The error is told twice because the banner in the header may be scrolled out of
                // view. The banner stays until the next submission or retake clears it.
                NoticeHost::show(this, Notice(result.error(), AppColors::primary).withIcon(u"error"_s));
                return;
            }
            // Only the state is written here; the redraw is left to the callback below.
            m_state.result = result.value();
            m_state.showResult = true;
        },
        [this] {
            _applyState();
            // The submit button shows only while showResult is false, so it is true here only once
            // a result has arrived. The sections have then been swapped, and the old scroll
            // position means nothing in the new one.
            if (m_state.showResult)
                m_scroll->ensureVisible(0, 0);
        });
}

// Goes back to the questions without loading the exam again. m_state.result keeps the old outcome,
// hidden by showResult until the next grading replaces it.
void CourseExamView::_retake()
{
    m_state.answers.clear(); // the university stays
    m_state.showResult = false;
    m_state.submitError.reset();
    // The answers have to be cleared before this call, since the cards already built take their
    // marks from them here. The scroll comes last, when the questions are back in place.
    _applyState();
    m_scroll->ensureVisible(0, 0);
}
