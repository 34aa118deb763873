/*
 * Runs the course creator's window: a header, a bar of numbered steps, one scroll area holding the
 * steps' contents, an error banner and a footer. Everything shown is derived from the single
 * m_state: a step or a button changes it, then _applyState writes it back into the widgets. The
 * rules for opening, moving between steps and enabling the primary button come from creatorflow,
 * so this code mostly wires widgets to them. Live categories and the exam minimum arrive later
 * through trackAction and go through the same refresh. Callers normally use run(), which opens the
 * creator in a ModalDialog and waits for its end; _close must store the result before it ends that
 * dialog.
 */
#include "presentation/views/studio/course_creator_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/platform/dialog_end.h"
#include "core/services/native_drop_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/category_model.h"
#include "data/models/certification_config_model.h"
#include "data/services/api_service_instructor.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/studio/course_creator_basics_step.h"
#include "presentation/views/studio/course_creator_exam_step.h"
#include "presentation/views/studio/course_creator_flow.h"
#include "presentation/views/studio/course_creator_prefill.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/modal_dialog.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Used for both the dialog's style sheet and the ModalDialog options in open(), so the painted
// border and the frame round their corners alike.
constexpr int creatorCornerRadius = 18;
constexpr int stepCircleSide = 26;
const QColor creatorBackground = AppColors::argb(0xFF0F131A);
const QColor stepDone = AppColors::argb(0xFF10B981);
const QColor stepCurrent = AppColors::argb(0xFF00D2FF);

// The radius is half the fixed side, 26 / 2 = 13 px, which turns the square label into a circle. A
// change of stepCircleSide carries through to here and to the bar's height.
QString stepCircleStyle(const QColor &fill, const QColor &border, const QColor &text)
{
    return u"QLabel { background: %1; border: 2px solid %2; border-radius: %3px; color: %4; }"_s.arg(
        AppColors::css(fill), AppColors::css(border), QString::number(stepCircleSide / 2), AppColors::css(text));
}

// The selector names the button's object name, so it must stay equal to the one set in
// _buildFooter or the style no longer applies. The disabled look is the same fill at 0.35 opacity,
// so it follows whichever step colour is passed in.
QString primaryStyle(const QColor &fill)
{
    return u"QPushButton#course_creator_primary_action_btn { background: %1; color: %2; border: none; "
           u"border-radius: 10px; padding: 10px 22px; font-weight: 700; }"
           u"QPushButton#course_creator_primary_action_btn:disabled { background: %3; color: %4; }"_s.arg(
               AppColors::css(fill), AppColors::css(AppColors::background),
               AppColors::css(AppColors::withOpacity(fill, 0.35)), AppColors::css(AppColors::textMuted));
}

} // namespace

// The order matters. _open fills m_state first, because _build hands it to the steps and
// _applyState reads it; the widgets must all exist before _applyState; and the two loads come last
// because their refresh calls _applyState again.
CourseCreatorDialog::CourseCreatorDialog(CourseCreatorRequest request, QWidget *parent)
    : QWidget(parent), m_request(std::move(request))
{
    setObjectName(u"course_creator_dialog"_s);
    // A plain QWidget subclass does not paint a style sheet background without this attribute. The
    // selector below names this object alone, so child widgets do not pick up its border and
    // radius.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#course_creator_dialog { background: %1; border: 1px solid %2; border-radius: %3px; }"_s.arg(
        AppColors::css(creatorBackground), AppColors::css(AppColors::hairline), QString::number(creatorCornerRadius)));
    _open();
    creatorflow::localizeDefaults(m_state, lang::isArabic(), isEditMode());
    _build();
    _applyState();
    _loadLiveCategories();
    _loadLiveCertificationConfig();
}

// Covers a creator destroyed without passing through _close, for example together with its parent
// window. After a normal close this is a second pass over drafts that are already empty.
CourseCreatorDialog::~CourseCreatorDialog()
{
    _release();
}

// Returns null when the request has no page, since the page's window becomes the dialog's parent.
// Otherwise it shows the dialog and returns without waiting for it to end.
ModalDialog *CourseCreatorDialog::open(CourseCreatorRequest request)
{
    // Read before the request is moved into the content; after the move below, request must not be
    // used again.
    QWidget *page = request.page;
    if (!page)
        return nullptr;
    auto *content = new CourseCreatorDialog(std::move(request));
    auto *frame = new ModalDialog(content,
        {.maximumWidth = maximumWidth, .dismissible = false, .cornerRadius = creatorCornerRadius}, page->window());
    // The content was built without a parent, so it was its own window and _applyTexts skipped the
    // title. It is set here for the first time; later language changes go through _applyTexts.
    frame->setWindowTitle(creatorflow::dialogTitle(content->isEditMode(), lang::isArabic()));
    frame->open();
    content->m_basics->firstControl()->setFocus(Qt::OtherFocusReason);
    return frame;
}

// The callback writes into a shared optional that starts empty, and the coroutine reads it once
// the dialog has ended. A cancelled creator, a missing page or a dialog that ends without _close
// therefore all give nullopt.
QCoro::Task<std::optional<CourseCreatorResult>> CourseCreatorDialog::run(CourseCreatorRequest request)
{
    auto result = std::make_shared<std::optional<CourseCreatorResult>>();
    ModalDialog *frame = open(std::move(request));
    if (!frame)
        co_return std::nullopt;
    // Attaching the callback after open() is early enough: open() does not wait, so no click can
    // be handled before this line has run.
    if (auto *content = qobject_cast<CourseCreatorDialog *>(frame->content()))
        content->setOnClosed([result](const std::optional<CourseCreatorResult> &closedWith) { *result = closedWith; });
    // The dialog belongs to the page's window and may be destroyed with it during the wait. The
    // guard then becomes null and the delete further down does nothing.
    QPointer<QDialog> guard(frame);
    auto ending = awaitDialogEnd(guard);
    co_await std::move(ending);
    // Resumed from the event loop, outside the dialog's own signals.
    delete guard.data();
    co_return *result;
}

void CourseCreatorDialog::setOnClosed(std::function<void(const std::optional<CourseCreatorResult> &)> onClosed)
{
    m_onClosed = std::move(onClosed);
}

// Asks for the full width and for as much height as the window behind leaves after a margin above
// and below, capped at maximumHeight. The minimum of 420 wins over both: above a window 400 px
// high the hint is still 420, not something smaller.
QSize CourseCreatorDialog::sizeHint() const
{
    int height = maximumHeight;
    // Without a frame window() returns this widget itself, so there is no window behind to measure
    // and maximumHeight stands.
    if (const QWidget *frame = window(); frame && frame != this) {
        if (const QWidget *over = frame->parentWidget())
            height = qMin(height, over->window()->height() - 2 * ModalDialog::fillMargin);
    }
    return QSize(maximumWidth, qMax(height, minimumSizeHint().height()));
}

QSize CourseCreatorDialog::minimumSizeHint() const
{
    return QSize(360, 420);
}

// ----- The opening ---------------------------------------------------------------------------

void CourseCreatorDialog::_open()
{
    creatorflow::Opening opening;
    opening.isAdmin = m_request.isAdmin;
    opening.isEditMode = isEditMode();
    // Only a request with a course detail sets a minimum and a prefill; without one, both keep the
    // defaults of Opening. The prefill reads m_request, a member, so the detail is not a local
    // that ends with this method.
    if (m_request.courseDetail) {
        opening.detailMinimum = m_request.courseDetail->minExamQuestions();
        opening.prefill = [this](CourseCreatorState &state) {
            creatorprefill::apply(state, *m_request.courseDetail);
            return true;
        };
    }
    creatorflow::open(m_state, opening);
    m_dropSubscription = NativeDropService::instance().onFilesDropped(
        [this](const QStringList &paths) { _handleNativeDrop(paths); });
}

// A failed answer applies no categories, so the choices already in m_state stay.
// m_state.categoriesLoad tracks the request, and _release finishes it to make a late answer stale.
void CourseCreatorDialog::_loadLiveCategories()
{
    const auto api = std::make_shared<ApiService>();
    trackAction(
        this, m_state.categoriesLoad, api->getCategories(),
        [this](const Result<std::vector<CategoryModel>> &categories) {
            if (categories.ok())
                creatorflow::applyLiveCategories(m_state, categories.value(), isEditMode());
        },
        [this] { _applyState(); });
}

// Works like _loadLiveCategories, with its own load so that the two requests can end in either
// order. The language is read when the answer arrives, not when the request starts, so a switch in
// between is respected.
void CourseCreatorDialog::_loadLiveCertificationConfig()
{
    const auto api = std::make_shared<ApiService>();
    trackAction(
        this, m_state.certificationLoad, api->getCertificationConfig(),
        [this](const Result<CertificationConfigModel> &config) {
            if (config.ok())
                creatorflow::applyLiveMinimum(
                    m_state, config.value().minimumOrFallback(), isEditMode(), lang::isArabic());
        },
        [this] { _applyState(); });
}

void CourseCreatorDialog::_handleNativeDrop(const QStringList &paths)
{
    // Dropped lesson videos and resources join the curriculum step.
    Q_UNUSED(paths);
}

// ----- The frame -----------------------------------------------------------------------------

void CourseCreatorDialog::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(14);
    column->addWidget(_buildHeader());
    column->addWidget(_buildStepBar());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"course_creator_scroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(u"QScrollArea#course_creator_scroll { background: transparent; }"_s);
    auto *contents = new QWidget(m_scroll->viewport());
    contents->setObjectName(u"course_creator_contents"_s);
    contents->setStyleSheet(u"QWidget#course_creator_contents { background: transparent; }"_s);
    m_scroll->setWidget(contents);
    auto *steps = new QVBoxLayout(contents);
    steps->setContentsMargins(0, 0, 8, 0);
    steps->setSpacing(0);
    // The steps are given m_state itself and a callback to _applyState, so an edit in one step can
    // also update the step bar, the banner and the footer.
    m_basics = new CourseCreatorBasicsStep(m_state, isAdmin(), [this] { _applyState(); }, contents);
    m_stepContents[0] = m_basics;
    steps->addWidget(m_basics);
    // Created here but not yet added to the layout: the loop below adds it at its own index, which
    // keeps the layout in step order.
    m_exam = new CourseCreatorExamStep(m_state, [this] { _applyState(); }, contents);
    m_stepContents[2] = m_exam;
    // Starts at 1 because step 0 is already in the layout. A slot that is still null gets an empty
    // widget, so _applyState can show or hide every index without a null check. Slot 2 holds the
    // exam step and is only named and added.
    for (int i = 1; i < CourseCreatorState::stepCount; ++i) {
        // The curriculum and preview steps fill these.
        if (!m_stepContents[size_t(i)]) {
            auto *content = new QWidget(contents);
            new QVBoxLayout(content);
            m_stepContents[size_t(i)] = content;
        }
        m_stepContents[size_t(i)]->setObjectName(u"course_creator_step_content_%1"_s.arg(i));
        steps->addWidget(m_stepContents[size_t(i)]);
    }
    m_basics->setObjectName(u"course_creator_step_content_0"_s);
    column->addWidget(m_scroll, 1);

    m_banner = new InlineBanner(this);
    m_banner->setObjectName(u"course_creator_inline_error_banner"_s);
    m_bannerClose = new QToolButton(m_banner);
    m_bannerClose->setObjectName(u"course_creator_inline_error_close_btn"_s);
    m_bannerClose->setIcon(MaterialIcons::icon(u"close", AppColors::danger));
    m_bannerClose->setAutoRaise(true);
    m_bannerClose->setCursor(Qt::PointingHandCursor);
    if (m_banner->layout())
        m_banner->layout()->addWidget(m_bannerClose);
    // Clearing the error is enough: _applyState hides the banner whenever inlineError is empty.
    connect(m_bannerClose, &QToolButton::clicked, this, [this] {
        m_state.inlineError.reset();
        _applyState();
    });
    column->addWidget(m_banner);
    column->addWidget(_buildFooter());

    _applyTabOrder();
}

void CourseCreatorDialog::_applyTabOrder()
{
    // The current step's controls, then the footer, then the header's close button.
    QWidget *last = m_state.currentStep == 2 ? m_exam->lastControl() : m_basics->lastControl();
    // Each call links one pair, so they are written in the order that focus travels. Qt passes
    // over hidden buttons: on step 0 Back is hidden and Tab goes from Cancel to the primary
    // button, while on later steps Cancel is the one skipped.
    setTabOrder(last, m_cancel);
    setTabOrder(m_cancel, m_back);
    setTabOrder(m_back, m_primary);
    setTabOrder(m_primary, m_close);
}

QWidget *CourseCreatorDialog::_buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_icon = new QLabel(header);
    MaterialIcons::setOn(m_icon, u"video_call", 30, stepCurrent);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new TextLabel(TextRole::TitleLarge, header);
    m_title->setObjectName(u"course_creator_title"_s);
    m_subtitle = new TextLabel(TextRole::BodyMedium, header);
    m_subtitle->setObjectName(u"course_creator_subtitle"_s);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_close = new QToolButton(header);
    m_close->setObjectName(u"course_creator_close_btn"_s);
    m_close->setIcon(MaterialIcons::icon(u"close", AppColors::textMuted));
    m_close->setIconSize(QSize(22, 22));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_close, 0, Qt::AlignTop);
    // The button is also disabled during a submission, but only from the next _applyState on.
    // Checking the state here covers the time in between.
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (!m_state.isSubmitting)
            _close(std::nullopt);
    });
    return header;
}

QWidget *CourseCreatorDialog::_buildStepBar()
{
    m_stepBar = new QScrollArea(this);
    m_stepBar->setObjectName(u"course_creator_step_bar"_s);
    m_stepBar->setFrameShape(QFrame::NoFrame);
    m_stepBar->setWidgetResizable(true);
    m_stepBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stepBar->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Keeps the bar out of the Tab order; it shows progress and has nothing to activate.
    m_stepBar->setFocusPolicy(Qt::NoFocus);
    m_stepBar->setStyleSheet(u"QScrollArea#course_creator_step_bar { background: transparent; }"_s);
    auto *bar = new QWidget(m_stepBar->viewport());
    bar->setObjectName(u"course_creator_step_row"_s);
    bar->setStyleSheet(u"QWidget#course_creator_step_row { background: transparent; }"_s);
    m_stepBar->setWidget(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 8);
    row->setSpacing(8);
    // Puts a divider before each step except the first and keeps the circle and label of each
    // index, so that _applyState can restyle them without searching for them.
    for (int i = 0; i < CourseCreatorState::stepCount; ++i) {
        if (i > 0) {
            auto *divider = new QFrame(bar);
            divider->setFixedSize(22, 2);
            divider->setStyleSheet(u"background: %1;"_s.arg(AppColors::css(AppColors::hairline)));
            row->addWidget(divider, 0, Qt::AlignVCenter);
        }
        auto *indicator = new QWidget(bar);
        indicator->setObjectName(u"course_creator_step_%1"_s.arg(i));
        auto *line = new QHBoxLayout(indicator);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *circle = new QLabel(indicator);
        circle->setFixedSize(stepCircleSide, stepCircleSide);
        circle->setAlignment(Qt::AlignCenter);
        auto *label = new QLabel(indicator);
        label->setObjectName(u"course_creator_step_label_%1"_s.arg(i));
        label->setTextFormat(Qt::PlainText);
        line->addWidget(circle);
        line->addWidget(label);
        m_stepCircles[size_t(i)] = circle;
        m_stepLabels[size_t(i)] = label;
        row->addWidget(indicator);
    }
    row->addStretch(1);
    // The 12 is the row's top and bottom margins, 4 + 8. The scroll bar's height is always
    // reserved, so when a narrow window makes it appear it does not cover the circles.
    m_stepBar->setFixedHeight(stepCircleSide + 12 + m_stepBar->horizontalScrollBar()->sizeHint().height());
    return m_stepBar;
}

QWidget *CourseCreatorDialog::_buildFooter()
{
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(10);
    m_cancel = new QPushButton(footer);
    m_cancel->setObjectName(u"course_creator_cancel_btn"_s);
    m_cancel->setAutoDefault(false);
    AppTheme::setVariant(m_cancel, u"text"_s);
    m_back = new QPushButton(footer);
    m_back->setObjectName(u"course_creator_back_btn"_s);
    // With autoDefault off here and on Cancel, neither takes over as the default button when
    // focused. The primary button stays the one that Enter clicks from a field that does not use
    // the key itself.
    m_back->setAutoDefault(false);
    m_primary = new BusyButton(BusyButton::RingPlace::Icon, AppColors::background, footer);
    m_primary->setObjectName(u"course_creator_primary_action_btn"_s);
    m_primary->setAutoDefault(false);
    m_primary->setDefault(true);
    m_primary->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_cancel);
    row->addWidget(m_back);
    row->addStretch(1);
    row->addWidget(m_primary);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_state.isSubmitting)
            _close(std::nullopt);
    });
    connect(m_back, &QPushButton::clicked, this, &CourseCreatorDialog::_prevStep);
    connect(m_primary, &QPushButton::clicked, this, &CourseCreatorDialog::_nextStep);
    return footer;
}

// Holds the texts that depend on the language and mode alone; those that follow the step or the
// drafts are set in _applyState. The Back arrow points right in Arabic, where the reading
// direction is reversed.
void CourseCreatorDialog::_applyTexts(bool ar)
{
    m_title->setText(creatorflow::dialogTitle(isEditMode(), ar));
    m_close->setToolTip(lang::pick(ar, u"Close"_s, u"إغلاق"_s));
    m_bannerClose->setToolTip(lang::pick(ar, u"Dismiss"_s, u"إخفاء"_s));
    m_cancel->setText(buttonText(lang::pick(ar, u"Cancel"_s, u"إلغاء"_s)));
    m_back->setText(buttonText(lang::pick(ar, u"Back"_s, u"السابق"_s)));
    m_back->setIcon(MaterialIcons::icon(ar ? u"arrow_forward" : u"arrow_back", AppColors::textSecondary));
    // Until the dialog sits in a frame, window() is this widget, and the title is left for open()
    // to set.
    if (QWidget *frame = window(); frame != this)
        frame->setWindowTitle(m_title->text());
}

// Writes the whole of m_state into the widgets and can be called at any time after _build. Code
// that changes the state calls this afterwards instead of touching single widgets, so the header,
// steps, banner and footer cannot disagree.
void CourseCreatorDialog::_applyState()
{
    const bool ar = lang::isArabic();
    // The fixed texts are rewritten only when the language differs from the one last written,
    // which spares that work on the frequent refreshes after edits.
    if (m_textsLanguage != int(ar)) {
        m_textsLanguage = int(ar);
        _applyTexts(ar);
    }
    const bool busy = m_state.isSubmitting;
    const int current = m_state.currentStep;
    m_subtitle->setText(creatorflow::subtitle(m_state, ar));
    m_close->setEnabled(!busy);

    // With currentStep 1, circle 0 turns green with a check mark, circle 1 is filled and shows 2,
    // and circle 2 is only outlined and shows 3. The numbers shown are the index plus one.
    for (int i = 0; i < CourseCreatorState::stepCount; ++i) {
        QLabel *circle = m_stepCircles[size_t(i)];
        QLabel *label = m_stepLabels[size_t(i)];
        label->setText(creatorflow::stepLabel(m_state, i, ar));
        if (i < current) {
            circle->setFont(MaterialIcons::font(16));
            circle->setText(MaterialIcons::glyph(u"check"));
            circle->setStyleSheet(stepCircleStyle(stepDone, stepDone, AppColors::white));
            label->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(stepDone)));
        } else {
            // A step that was done has the icon font on its circle. Going back must restore the
            // normal font, or the number would be drawn with the icon font.
            circle->setFont(font());
            circle->setText(QString::number(i + 1));
            if (i == current) {
                circle->setStyleSheet(stepCircleStyle(stepCurrent, stepCurrent, AppColors::background));
                label->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(AppColors::white)));
            } else {
                circle->setStyleSheet(stepCircleStyle(Qt::transparent, AppColors::outline, AppColors::textMuted));
                label->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
            }
        }
    }
    for (int i = 0; i < CourseCreatorState::stepCount; ++i)
        m_stepContents[size_t(i)]->setVisible(i == current);
    // Both steps are refreshed even while hidden, so a step already shows current data when it
    // becomes visible.
    m_basics->applyState();
    m_exam->applyState();
    // Repeated on each refresh because the control that leads into the footer depends on the
    // current step.
    _applyTabOrder();

    m_banner->setMessage(m_state.inlineError, InlineBanner::Tone::Error);
    m_banner->setVisible(m_state.inlineError.has_value());

    // Cancel and Back share the left of the footer: the first step offers Cancel, every later one
    // Back. The header's close button is there on all steps.
    m_cancel->setVisible(current == 0);
    m_back->setVisible(current > 0);
    m_cancel->setEnabled(!busy);
    m_back->setEnabled(!busy);
    // The last step swaps the arrow for the rocket and the blue for the green. On the others the
    // forward arrow is mirrored in Arabic, opposite to the one on Back.
    const bool last = current >= CourseCreatorState::stepCount - 1;
    m_primary->setLabel(creatorflow::primaryActionText(m_state, isEditMode(), ar));
    m_primary->setIdleIcon(MaterialIcons::icon(
        last ? u"rocket_launch" : (ar ? u"arrow_back" : u"arrow_forward"), AppColors::background));
    m_primary->setStyleSheet(primaryStyle(last ? stepDone : stepCurrent));
    m_primary->setBusy(busy);
    // Set after setBusy, so the rule in creatorflow has the last word on whether the button can be
    // pressed.
    m_primary->setEnabled(creatorflow::primaryActionEnabled(m_state, isEditMode()));
}

void CourseCreatorDialog::changeEvent(QEvent *event)
{
    // A language change can reach the widget before _build has made the labels; a null m_title
    // means there is nothing to write yet.
    if (event->type() == QEvent::LanguageChange && m_title)
        _applyState();
    QWidget::changeEvent(event);
}

// ----- Moving between steps ------------------------------------------------------------------

void CourseCreatorDialog::_nextStep()
{
    if (!creatorflow::primaryActionEnabled(m_state, isEditMode()))
        return;
    const int before = m_state.currentStep;
    const creatorflow::StepMove move = creatorflow::nextStep(m_state, isEditMode(), lang::isArabic());
    // Runs before the switch, so error marks and the newly visible step are in place before
    // anything is scrolled to or focused.
    _applyState();
    switch (move) {
    case creatorflow::StepMove::stayed:
        // Steps 0 and 2 can name a field to correct; on the others the pointer stays null and
        // neither scroll nor focus moves.
        if (QWidget *field = before == 0 ? m_basics->firstFieldInError()
                                         : before == 2 ? m_exam->firstQuestionInError() : nullptr) {
            m_scroll->ensureWidgetVisible(field);
            field->setFocus(Qt::OtherFocusReason);
        }
        break;
    case creatorflow::StepMove::advanced:
        // All steps share one scroll area, so without this the new step would open at the previous
        // one's scroll position.
        m_scroll->verticalScrollBar()->setValue(0);
        if (m_stepBar)
            m_stepBar->ensureWidgetVisible(m_stepLabels[size_t(m_state.currentStep)]);
        break;
    case creatorflow::StepMove::submit:
        _submitCourse();
        break;
    }
}

// Goes back without validating anything; the drafts of the step being left stay in m_state.
void CourseCreatorDialog::_prevStep()
{
    creatorflow::prevStep(m_state);
    m_scroll->verticalScrollBar()->setValue(0);
    _applyState();
}

void CourseCreatorDialog::_submitCourse()
{
    // The publication (validation, uploads, the create or update request) comes with the preview
    // step; it closes the creator with the saved course's summary.
}

// ----- Closing -------------------------------------------------------------------------------

void CourseCreatorDialog::_close(std::optional<CourseCreatorResult> result)
{
    if (m_closed)
        return;
    m_closed = true;
    // The drafts can be cleared before the callback because result is passed by value and does not
    // live in m_state.
    _release();
    // Must come before done(): run() reads the stored result once the dialog has ended. Moving the
    // callback into a local also keeps it alive for the whole call.
    if (const auto onClosed = std::move(m_onClosed))
        onClosed(result);
    // Content that is not inside a QDialog has no frame to end, so it only hides itself.
    if (auto *frame = qobject_cast<QDialog *>(window()); frame && frame != static_cast<QWidget *>(this))
        frame->done(result ? QDialog::Accepted : QDialog::Rejected);
    else
        hide();
}

void CourseCreatorDialog::_release()
{
    // The drop subscription first, then the texts and every draft. Answers under way are dropped
    // when they arrive: none of the dialog's requests is current any more.
    m_dropSubscription.cancel();
    // Finishing the loads and picks must accompany the clearing below; an answer still accepted
    // afterwards would write into emptied drafts.
    m_state.categoriesLoad.finish();
    m_state.certificationLoad.finish();
    m_state.thumbnailPick.finish();
    m_state.promoVideoPick.finish();
    for (QString *text : {&m_state.title, &m_state.price, &m_state.description, &m_state.thumbnail,
             &m_state.promoVideo, &m_state.examTitle, &m_state.folderPath, &m_state.customCategory})
        text->clear();
    m_state.modules.clear();
    m_state.projectAssets.clear();
    m_state.examQuestions.clear();
}
