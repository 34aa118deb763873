/*
 * Runs the instructor studio page: a header with actions, an error banner and four sections, one
 * of them shown at a time. Requests record their progress in one shared state, and a single method
 * redraws the widgets from it, so callbacks change the state first and then ask for a redraw. The
 * course creator and the payout request end alike: a successful result starts a reload of the
 * figures, and a notice follows once that has ended. Follow-up work that outlasts a request goes
 * through a guard against the page being gone.
 */
#include "presentation/views/studio/creator_studio_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/navigation/app_destination.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/payout_receipt.h"
#include "data/services/api_service_instructor.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/page_task.h"
#include "presentation/pages/settled.h"
#include "presentation/views/studio/studio_courses_section.h"
#include "presentation/views/studio/studio_earnings_section.h"
#include "presentation/views/studio/studio_overview_section.h"
#include "presentation/views/studio/studio_payout_dialog.h"
#include "presentation/views/studio/studio_policies_section.h"
#include "presentation/views/studio/studio_texts.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/modal_progress.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// Statistics and analytics, requested together, applied over the figures the page holds.
QCoro::Task<StudioFigures> loadStudioFigures(std::shared_ptr<ApiService> api, StudioFigures held)
{
    // Both requests report into this one pointer, so the second answer is still awaited when the
    // first fails.
    std::exception_ptr failure;
    auto stats = settled(api->getInstructorStats(), &failure);
    auto analytics = settled(api->getInstructorAnalytics(), &failure);
    const std::optional<InstructorStats> statsAnswer = co_await std::move(stats);
    const std::optional<InstructorAnalytics> analyticsAnswer = co_await std::move(analytics);
    // Must come before the answers are dereferenced below: both are taken to be present once no
    // failure was recorded.
    if (failure)
        std::rethrow_exception(failure);
    StudioFigures::Update update = held.updatedWith(*statsAnswer, *analyticsAnswer);
    // An answer that is only partly usable leaves as an exception that carries the merged figures,
    // so the usable part is not lost with the error.
    if (update.error)
        throw PartialAnswer<StudioFigures>(std::move(update.figures), *update.error);
    co_return std::move(update.figures);
}

constexpr QColor studioNoticeGreen = AppColors::argb(0xFF10B981);
constexpr QColor studioNoticeRed = AppColors::argb(0xFFFF2A4B);

} // namespace

// Building comes before loading, because the load's callback writes into the widgets. m_api is
// made from m_context, so m_context has to be declared first in the class.
CreatorStudioView::CreatorStudioView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(u"creator_studio_view"_s);
    _build();
    _loadStudioData();
}

CreatorStudioView::~CreatorStudioView()
{
    if (m_payoutDialog)
        m_payoutDialog->deleteLater(); // it sits over the window; nothing is left to ask for it
}

void CreatorStudioView::setContext(PageContext context)
{
    // Compared before the move, while both the old and the new context are still intact.
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    // The client is replaced before any reload, so a load started in the same call already runs
    // for the new user.
    if (changed.user)
        m_api = m_context.makeClient();
    if (changed.refresh)
        _loadStudioData();
    else
        _applyState();
}

InstructorStudioSection CreatorStudioView::section() const
{
    // Numbers outside the four sections are pulled to the nearest end: 7 reads as 3, -1 as 0.
    return InstructorStudioSection(std::clamp(m_context.tab, 0, 3));
}

// Decides which rights the course creator is opened with and which status the saved notice assumes
// when the result names none.
bool CreatorStudioView::isAdmin() const
{
    return m_context.workspaceMode == WorkspaceMode::admin || m_context.workspaceMode == WorkspaceMode::superadmin;
}

// ----- Building ------------------------------------------------------------------------------

void CreatorStudioView::_build()
{
    m_column = scrollingPageColumn(this);
    // The widget that scrolls. The banner and the sections are made as its children so that they
    // move with the page.
    QWidget *content = m_column->parentWidget();
    m_column->setSpacing(20);
    m_column->addWidget(_buildHeader());
    m_error = new InlineBanner(content);
    m_error->setObjectName(u"studio_error_banner"_s);
    m_error->setRetry([this] { _loadStudioData(); });
    m_column->addWidget(m_error);
    // Sections are made later, on demand. Their own layout keeps the place between the banner and
    // the stretch; adding them to the column directly would put them below the stretch.
    m_sectionsLayout = new QVBoxLayout;
    m_sectionsLayout->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_sectionsLayout);
    m_column->addStretch(1);
}

QWidget *CreatorStudioView::_buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(u"studio_header"_s);
    m_headerLayout = new QBoxLayout(QBoxLayout::LeftToRight, header);
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    m_headerLayout->setSpacing(16);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    m_eyebrow = new TagLabel(header);
    m_eyebrow->setObjectName(u"studio_eyebrow"_s);
    m_title = new TextLabel(TextRole::DisplayMedium, header);
    m_title->setObjectName(u"studio_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    m_subtitle = new TextLabel(TextRole::BodyMedium, header);
    m_subtitle->setObjectName(u"studio_subtitle"_s);
    m_subtitle->setWordWrap(true);
    // The alignment keeps the tag at its natural width; without it the layout would stretch it
    // across the column.
    texts->addWidget(m_eyebrow, 0, Qt::AlignLeading);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // The stretch gives the spare width to the texts, so the buttons keep their own size.
    m_headerLayout->addLayout(texts, 1);

    m_buttons = new QWidget(header);
    m_buttonsLayout = new QHBoxLayout(m_buttons);
    m_buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonsLayout->setSpacing(10);
    m_refresh = new QPushButton(m_buttons);
    m_refresh->setObjectName(u"studio_refresh_btn"_s);
    m_refresh->setAutoDefault(false);
    m_refresh->setIcon(MaterialIcons::icon(u"refresh", AppColors::highlight));
    AppTheme::setVariant(m_refresh, u"outlined"_s);
    connect(m_refresh, &QPushButton::clicked, this, &CreatorStudioView::_loadStudioData);
    m_create = new QPushButton(m_buttons);
    m_create->setObjectName(u"studio_create_course_btn"_s);
    m_create->setAutoDefault(false);
    m_create->setIcon(MaterialIcons::icon(u"add_circle_outline", AppColors::white));
    AppTheme::setVariant(m_create, u"primary"_s);
    connect(m_create, &QPushButton::clicked, this, &CreatorStudioView::_openCourseCreatorDialog);
    m_payout = new QPushButton(m_buttons);
    m_payout->setObjectName(u"studio_request_payout_btn"_s);
    m_payout->setAutoDefault(false);
    m_payout->setIcon(MaterialIcons::icon(u"payments", AppColors::white));
    // The focus border must not change the button's size: 2px of border plus padding of 12px and
    // 18px equals the normal 14px and 20px. Change these numbers together.
    m_payout->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 14px 20px; font-weight: 700; }"
        u" QPushButton:hover { background: %3; } QPushButton:focus { border: 2px solid %4; padding: 12px 18px; }"_s.arg(
            AppColors::css(studioNoticeGreen), AppColors::css(AppColors::white),
            AppColors::css(AppColors::argb(0xFF059669)), AppColors::css(AppColors::highlight)));
    connect(m_payout, &QPushButton::clicked, this, &CreatorStudioView::_openPayoutRequestDialog);
    m_buttonsLayout->addWidget(m_refresh);
    m_buttonsLayout->addWidget(m_create);
    m_buttonsLayout->addWidget(m_payout);
    // The wide arrangement; _applyWidth changes this alignment together with the layout's
    // direction.
    m_headerLayout->addWidget(m_buttons, 0, Qt::AlignBottom | Qt::AlignTrailing);
    return header;
}

QWidget *CreatorStudioView::_sectionWidget(InstructorStudioSection section)
{
    // Each section is made the first time it is shown, then kept.
    QWidget *content = m_column->parentWidget();
    // Set only when the section is created in this call, so that each section enters the layout
    // once.
    QWidget *made = nullptr;
    switch (section) {
    case InstructorStudioSection::overview:
        if (!m_overview) {
            made = m_overview = new StudioOverviewSection(content);
            // Capturing `this` works because the section is a child within this page and is
            // destroyed with it.
            m_overview->setOnEdit([this](const StudioCourseRow &row) { _openCourseEditorDialog(row); });
        }
        break;
    case InstructorStudioSection::courses:
        if (!m_courses) {
            made = m_courses = new StudioCoursesSection(
                {.create = [this] { _openCourseCreatorDialog(); },
                    .edit = [this](const StudioCourseRow &row) { _openCourseEditorDialog(row); },
                    .resubmit = [this](const StudioCourseRow &row) { _resubmitCourse(row); }},
                content);
        }
        break;
    case InstructorStudioSection::earnings:
        if (!m_earnings)
            made = m_earnings = new StudioEarningsSection(content);
        break;
    case InstructorStudioSection::policies:
        if (!m_policies)
            made = m_policies = new StudioPoliciesSection(content);
        break;
    }
    if (made)
        m_sectionsLayout->addWidget(made);
    // Separate from the first switch because a new section must be added to the layout before it
    // is returned.
    switch (section) {
    case InstructorStudioSection::overview:
        return m_overview;
    case InstructorStudioSection::courses:
        return m_courses;
    case InstructorStudioSection::earnings:
        return m_earnings;
    case InstructorStudioSection::policies:
        return m_policies;
    }
    // Reached only for a value outside the four sections; section() clamps the tab before it gets
    // here.
    return nullptr;
}

// ----- Applying the state --------------------------------------------------------------------

void CreatorStudioView::_applyState()
{
    // From here on the widgets are written from m_state, the context and the language alone, so
    // this can run again after any change. Nothing in it starts a request.
    const bool ar = lang::isArabic();
    const InstructorStudioSection current = section();
    const bool loading = m_state.figures.isLoading();
    // The figures stay available during a load, so the sections go on showing the held ones with
    // `loading` set.
    const StudioFigures &figures = m_state.figures.value();

    const studiotext::SectionHeader header = studiotext::sectionHeader(current, ar);
    m_eyebrow->setTag(header.eyebrow, TagLabel::Look{AppColors::accent, 0.12, 0.45, 10, 700, true, 12, 10, 4});
    m_title->setText(header.title);
    m_subtitle->setText(header.subtitle);
    m_refresh->setText(buttonText(lang::pick(ar, u"Refresh"_s, u"تحديث"_s)));
    m_refresh->setEnabled(!loading);
    m_create->setText(buttonText(lang::pick(ar, u"Create & Upload Course"_s, u"إنشاء ورفع دورة"_s)));
    m_create->setVisible(current == InstructorStudioSection::overview || current == InstructorStudioSection::courses);
    m_payout->setText(buttonText(studiotext::payoutButtonLabel(figures.walletBalance(), ar)));
    m_payout->setVisible(current == InstructorStudioSection::overview || current == InstructorStudioSection::earnings);
    // The payout request can start or end while the dialog is open, so each redraw passes the
    // running state on.
    if (m_payoutDialog)
        m_payoutDialog->setSubmitting(m_state.payout.isRunning());

    const std::optional<QString> &error = m_state.figures.error();
    m_error->setMessage(error ? std::optional<QString>(lang::pick(ar, u"Unable to sync studio metrics: "_s,
                                                           u"تعذر مزامنة إحصائيات الاستوديو: "_s) +
                                    *error)
                              : std::nullopt,
        InlineBanner::Tone::Error);

    // Must run before the loop: it creates the section if needed, and the list below copies the
    // member pointers as they are at that moment.
    QWidget *shown = _sectionWidget(current);
    // The casts give the differing section types one common type, which the list needs. Sections
    // not shown yet are null and are skipped.
    for (QWidget *sectionWidget : {static_cast<QWidget *>(m_overview), static_cast<QWidget *>(m_courses),
             static_cast<QWidget *>(m_earnings), static_cast<QWidget *>(m_policies)}) {
        if (sectionWidget)
            sectionWidget->setVisible(sectionWidget == shown);
    }
    // Only the visible section gets the figures. A hidden one receives the current ones when a
    // context change brings it up, since that runs this method again. The policies section takes
    // no figures.
    if (current == InstructorStudioSection::overview)
        m_overview->apply(figures, loading);
    else if (current == InstructorStudioSection::courses)
        m_courses->apply(figures, loading);
    else if (current == InstructorStudioSection::earnings)
        m_earnings->apply(figures, loading);
    _applyWidth();
}

void CreatorStudioView::_applyWidth()
{
    const bool narrow = width() < narrowBelow;
    // m_shownNarrow is empty at first and after a language change, and an empty optional equals
    // neither true nor false, so the first pass after that applies in full. Later resizes on the
    // same side of the limit stop here.
    if (m_shownNarrow == narrow)
        return;
    m_shownNarrow = narrow;
    m_column->setContentsMargins(narrow ? 16 : 28, narrow ? 16 : 24, narrow ? 16 : 28, 28);
    m_headerLayout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Below the texts the buttons start at the leading edge; beside them they sit at the bottom of
    // the trailing edge.
    m_headerLayout->setAlignment(m_buttons, narrow ? Qt::AlignLeading : (Qt::AlignBottom | Qt::AlignTrailing));
    m_title->setRole(narrow ? TextRole::TitleLarge : TextRole::DisplayMedium);
}

void CreatorStudioView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

void CreatorStudioView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_shownNarrow.reset(); // fonts follow the language's theme
        // _applyState hands nothing to the policies section, so the language change has to reach
        // it here. It is null until first shown.
        if (m_policies)
            m_policies->applyLanguage();
        _applyState();
    }
    QWidget::changeEvent(event);
}

// ----- Requests and the creator --------------------------------------------------------------

void CreatorStudioView::_loadStudioData()
{
    // The held figures go in as the base of the merge, so a new answer is applied over them rather
    // than over nothing.
    track(this, m_state.figures, loadStudioFigures(m_api, m_state.figures.value()), [this] { _applyState(); });
}

void CreatorStudioView::_openCourseCreatorDialog()
{
    // Two empty options, no course id and no detail, ask for a new course.
    _runCourseCreator(CourseCreatorRequest{this, isAdmin(), std::nullopt, std::nullopt});
}

void CreatorStudioView::_openCourseEditorDialog(const StudioCourseRow &row)
{
    // One editor at a time: a second click while a course loads or a creator is open does nothing,
    // and neither does a row without an id.
    if (row.id().isEmpty() || m_state.editLoad.isRunning() || m_state.creator.isRunning())
        return;
    // Copied because the row is a reference and the callback runs later, when a reload may have
    // replaced it.
    const QString id = row.id();
    // A guarded pointer, since the indicator may be gone by the time the answer comes.
    QPointer<ModalProgress> progress = ModalProgress::open(this);
    trackAction(
        this, m_state.editLoad, m_api->getInstructorCourseDetail(id),
        [this, progress, id](const Result<InstructorCourseDetail> &detail) {
            // Closed first for success and failure alike, so it does not stay over the notice or
            // the creator.
            if (progress)
                progress->finish();
            if (!detail.ok()) {
                const bool ar = lang::isArabic();
                const QString message =
                    detail.error().isEmpty() ? lang::pick(ar, u"Unknown error"_s, u"خطأ غير معروف"_s) : detail.error();
                NoticeHost::show(this,
                    Notice(lang::pick(ar, u"Unable to load course for editing: "_s, u"تعذر تحميل الدورة للتعديل: "_s) +
                            message,
                        studioNoticeRed)
                        .withKey(u"studio_edit_failed_notice"_s));
                return;
            }
            _runCourseCreator(CourseCreatorRequest{this, isAdmin(), id, detail.value()});
        },
        [this] { _applyState(); });
}

// Shared end of the create and edit paths. The running check is repeated here because the create
// button comes straight to it, without the editor's guard.
void CreatorStudioView::_runCourseCreator(CourseCreatorRequest request)
{
    const CourseCreator creator = m_context.pages ? m_context.pages->courseCreator() : CourseCreator();
    if (!creator || m_state.creator.isRunning())
        return; // no creator in this build of the app, or one is open
    // Read now because the request is moved into the creator on the next line.
    const bool edited = request.isEditMode();
    // The open creator is tracked like a request, so m_state.creator counts as running until it
    // closes; the guards against a second one depend on that.
    trackAction(this, m_state.creator, creator(std::move(request)),
        [this, edited](const Result<std::optional<CourseCreatorResult>> &result) {
            // A creator that fails counts as closed.
            if (!result.ok() || !result.value())
                return;
            // A result means something was saved; closing without one ended above with no reload
            // and no notice.
            auto finishing = _afterCourseSaved(*result.value(), edited);
            Q_UNUSED(finishing); // runs on by itself
        });
}

QCoro::Task<void> CreatorStudioView::_afterCourseSaved(CourseCreatorResult result, bool edited)
{
    // Reported once the studio's own reload has ended, also when a newer load overtook it.
    const std::function<void()> report = whileAlive(this, [result, edited](CreatorStudioView *page) {
        page->_reportSavedCourse(result, edited, page->isAdmin());
    });
    auto reloading = trackAwaited(
        this, m_state.figures, loadStudioFigures(m_api, m_state.figures.value()), [this] { _applyState(); });
    // Waiting here puts the notice after the refreshed figures.
    co_await std::move(reloading);
    report();
}

void CreatorStudioView::_reportSavedCourse(const CourseCreatorResult &result, bool edited, bool admin)
{
    // The callback is optional, so a page without one skips the reload of the list.
    if (m_context.reloadCourses)
        m_context.reloadCourses(); // the gate's course list; not awaited
    const bool ar = lang::isArabic();
    const QString &title = result.title;
    QString text;
    // An edit is worded the same whatever the status. For a new course without a status the role
    // decides: an admin's counts as published, anyone else's as pending_review.
    if (edited) {
        text = lang::pick(ar, u"Course \"%1\" updated successfully."_s, u"تم تحديث الدورة \"%1\" بنجاح."_s).arg(title);
    } else if (result.status.value_or(admin ? u"published"_s : u"pending_review"_s) == u"pending_review") {
        text = lang::pick(ar,
            u"Course \"%1\" uploaded and submitted for Auditor review. It is visible now in My Courses and will "
            u"appear in the public Catalog once approved."_s,
            u"تم رفع الدورة \"%1\" وإرسالها للمراجعة. تظهر الآن في دوراتي وستظهر في الكتالوج العام فور اعتمادها."_s)
                   .arg(title);
    } else {
        text = lang::pick(ar, u"Course \"%1\" published live and synced across Home & Catalog."_s,
            u"تم نشر الدورة \"%1\" مباشرة ومزامنتها في الرئيسية والكتالوج."_s)
                   .arg(title);
    }
    Notice notice(text, studioNoticeGreen);
    notice = std::move(notice).withKey(u"studio_course_saved_notice"_s).withIcon(u"check_circle"_s);
    // The longer upload texts stay for five seconds; an edit keeps the notice's own duration.
    if (!edited)
        notice = std::move(notice).withDuration(std::chrono::seconds(5));
    NoticeHost::show(this, std::move(notice));
}

void CreatorStudioView::_resubmitCourse(const StudioCourseRow &row)
{
    const std::optional<qint64> id = row.integerId();
    // The request needs an integer id, so a row without one is ignored silently.
    if (!id)
        return;
    // Each course id has its own action state, so resubmitting one course does not occupy
    // another's.
    trackAction(this, m_state.resubmits[row.id()], m_api->resubmitInstructorCourse(*id),
        [this](const Result<void> &result) {
            const bool ar = lang::isArabic();
            if (!result.ok()) {
                NoticeHost::show(
                    this, Notice(result.error(), AppColors::argb(0xFFD41838)).withKey(u"studio_resubmit_notice"_s));
                return;
            }
            NoticeHost::show(this,
                Notice(lang::pick(ar, u"Course resubmitted to the Auditor review queue."_s,
                           u"تم إعادة إرسال الدورة إلى قائمة المراجعة."_s),
                    AppColors::argb(0xFF047857))
                    .withKey(u"studio_resubmit_notice"_s));
            // Fetches the figures again so that the course rows can show the new status. A failure
            // returns earlier and leaves them as they are.
            _loadStudioData();
        });
}

// ----- Payout request -------------------------------------------------------------------------

void CreatorStudioView::_openPayoutRequestDialog()
{
    // One payout dialog at a time; a second click leaves the open one with its entries alone.
    if (m_payoutDialog)
        return;
    // The balance is handed over as it stands at opening.
    StudioPayoutDialog *dialog = StudioPayoutDialog::openOver(this, m_state.figures.value().walletBalance());
    m_payoutDialog = dialog;
    dialog->setSubmitting(m_state.payout.isRunning()); // an earlier dialog's request still runs
    // With the page as context object the connection ends when either side is destroyed, so the
    // handler cannot run for a page that is gone.
    connect(dialog, &StudioPayoutDialog::submitted, this, [this, dialog](const StudioPayoutDialog::Submission &asked) {
        _requestPayout(dialog, asked.amount, asked.method, asked.details);
    });
}

// The dialog arrives as a guarded pointer because it may be closed before the answer comes; the
// request goes on without it.
void CreatorStudioView::_requestPayout(QPointer<StudioPayoutDialog> dialog, double amount, QString method, QString details)
{
    // Keeps a second submission, perhaps from a newly opened dialog, from sending another payout
    // while one is running.
    if (m_state.payout.isRunning())
        return;
    ApiService::PayoutRequest request{
        .amount = amount, .payoutMethod = std::move(method), .paymentDetails = std::move(details)};
    trackAction(
        this, m_state.payout, m_api->requestPayout(std::move(request)),
        [this, dialog](const Result<PayoutReceipt> &answer) {
            if (!answer.ok()) {
                // Shown in the dialog that sent it; dropped when that dialog was closed.
                if (dialog)
                    dialog->finishSubmitting(answer.error());
                return;
            }
            // Closed before the reload starts, so the user does not wait for the figures in a
            // finished dialog.
            if (dialog)
                dialog->accept();
            auto finishing = _afterPayout(answer.value().message());
            Q_UNUSED(finishing); // runs on by itself
        },
        [this] { _applyState(); });
}

QCoro::Task<void> CreatorStudioView::_afterPayout(std::optional<QString> message)
{
    // Guarded like the saved-course report. The language is read when the notice appears, so a
    // switch during the reload is respected; a message in the answer takes the place of the
    // built-in text.
    const std::function<void()> report = whileAlive(this, [message](CreatorStudioView *page) {
        const bool ar = lang::isArabic();
        NoticeHost::show(page,
            Notice(message.value_or(lang::pick(ar, u"Payout request submitted for Admin approval."_s,
                       u"تم إرسال طلب السحب للمراجعة والاعتماد من الإدارة."_s)),
                studioNoticeGreen)
                .withKey(u"studio_payout_notice"_s)
                .withIcon(u"check_circle"_s));
    });
    auto reloading = trackAwaited(
        this, m_state.figures, loadStudioFigures(m_api, m_state.figures.value()), [this] { _applyState(); });
    // The payout button's label shows the wallet balance, so the reload ends before the notice
    // confirms the request.
    co_await std::move(reloading);
    report();
}
