/*
 * Shows one course as a scrolling page and leads from it to sign-in, enrolment, the lesson player
 * and the final exam. What the page shows comes from m_state: an action or an answer changes
 * m_state, then calls _applyState, which discards the body and the bottom bar and builds them
 * again. Requests and dialogs run on after the method that started them returns, so what follows a
 * wait must not assume that the page still exists or still shows the same course. The teaser
 * controller and its viewport outlive the rebuilds, and _applyTeaser updates them without one.
 */
#include "presentation/views/catalog/course_detail_view.h"

#include "core/constants/app_colors.h"
#include "core/constants/guest_profile.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/project_asset_model.h"
#include "data/services/api_service_catalogue.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/page_task.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/auth/login_view.h"
#include "presentation/views/catalog/course_curriculum.h"
#include "presentation/views/catalog/course_teaser_source.h"
#include "presentation/views/catalog/course_teaser_viewport.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/built_list_row.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/line_clamp_label.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/modal_dialog.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/record_list_model.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// The first byte is the alpha, so 0xFF marks a solid colour. Where a see-through shade is needed,
// the badges pass these through AppColors::withOpacity instead of defining a second constant.
const QColor noticeRed = AppColors::argb(0xFFFF2A4B);
const QColor purple = AppColors::argb(0xFF6B21A8);
const QColor purpleBorder = AppColors::argb(0xFFA855F7);
const QColor blue = AppColors::argb(0xFF0369A1);
const QColor blueBorder = AppColors::argb(0xFF38BDF8);
const QColor teal = AppColors::argb(0xFF0F766E);
const QColor tealBorder = AppColors::argb(0xFF2DD4BF);

// Looks up a text by its key in the localization table. The key is read as Latin-1 up to its
// terminating null, so it has to be plain ASCII and must stay valid for the length of the call.
QString tableText(const char *key)
{
    return AppLocalizations::text(QString::fromLatin1(key));
}

// The key becomes the object name. It is more than a label: _applyState finds the focused widget
// again by that name after a rebuild, so names have to be unique on the page and stay the same
// from one build to the next.
QLabel *textLabel(QWidget *parent, const QString &text, const QFont &font, const QColor &color, const QString &key = {},
    bool wrap = false)
{
    auto *label = new QLabel(parent);
    // Plain text has to be asked for, as QLabel otherwise guesses the format: a course title that
    // contains "<b>" would be shown as markup rather than as written.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wrap);
    // arg() binds to the second literal alone, so a percent sign inside the font part is not taken
    // for a placeholder.
    label->setStyleSheet(cssFont(font) + u" color: %1; background: transparent;"_s.arg(AppColors::css(color)));
    if (!key.isEmpty())
        label->setObjectName(key);
    return label;
}

// Same look as textLabel, for a text that may be longer than its row, such as an instructor's name
// or a lesson title. It is cut to the width at hand instead of widening the page, which has no
// horizontal scroll bar.
ElidingLabel *oneLine(
    QWidget *parent, const QString &text, const QFont &font, const QColor &color, const QString &key = {})
{
    auto *label = new ElidingLabel(parent);
    label->setText(text);
    label->setStyleSheet(cssFont(font) + u" color: %1; background: transparent;"_s.arg(AppColors::css(color)));
    if (!key.isEmpty())
        label->setObjectName(key);
    return label;
}

// A rounded frame whose style is tied to its object name. QLabel is a QFrame too, so a rule for
// plain QFrame would also draw a border round the labels inside the card.
QFrame *card(QWidget *parent, const QString &key, const QColor &border, int radius = 16)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(key);
    // The first arg() fills %1 to %3 in one pass; the second then fills the lowest placeholder
    // left, %4, with the radius.
    frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }"_s
                             .arg(key, AppColors::css(AppColors::surface), AppColors::css(border))
                             .arg(radius));
    return frame;
}

// A small badge: an optional glyph and a text on a fill with a border.
QFrame *badge(QWidget *parent, const QString &key, QStringView icon, const QString &text, const QColor &fill,
    const QColor &border, const QColor &ink)
{
    // Callers pass no parent here and hand the badge to flowOf, which gives it one. Used without
    // that step, the badge would be a window of its own and nobody would delete it.
    auto *frame = new QFrame(parent);
    frame->setObjectName(key);
    frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }"_s.arg(
        key, AppColors::css(fill), AppColors::css(border)));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(5);
    if (!icon.isEmpty())
        row->addWidget(decorativeGlyph(frame, icon, 14, ink));
    QLabel *label = textLabel(frame, text, AppTheme::current().labelFont(10.5, 800), ink, key + u"_text"_s);
    label->setStyleSheet(label->styleSheet() + u" border: none;"_s);
    row->addWidget(label);
    // The frame itself carries the text for screen readers, so the badge is announced as one item.
    frame->setAccessibleName(text);
    return frame;
}

// Common base of filledButton and outlinedButton. The compact form has smaller padding and type (9
// by 14 px and 12.5 against 12 by 20 px and 13.5) and is used in narrow layouts and for secondary
// buttons.
QPushButton *actionButton(QWidget *parent, const QString &key, const QString &text, QStringView icon,
    const QColor &fill, const QColor &ink, const QColor &border, bool compact)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(key);
    button->setText(buttonText(text));
    button->setCursor(Qt::PointingHandCursor);
    // Without this, a button inside a QDialog becomes auto-default, and Enter pressed elsewhere in
    // the dialog could trigger it.
    button->setAutoDefault(false);
    if (!icon.isEmpty())
        button->setIcon(MaterialIcons::icon(icon, ink));
    const QString padding = compact ? u"9px 14px"_s : u"12px 20px"_s;
    const QString font = cssFont(AppTheme::current().bodyFont(compact ? 12.5 : 13.5, 700));
    // The nine values go in through a single arg() call, which replaces all placeholders in one
    // pass, so a percent sign within a value is not replaced again. The font comes last in that
    // list, hence %9 in the first rule.
    button->setStyleSheet(
        u"QPushButton#%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 10px; padding: %5; %9 }"
        "QPushButton#%1:hover { border-color: %6; }"
        "QPushButton#%1:focus { border: 2px solid %6; }"
        "QPushButton#%1:disabled { color: %7; border-color: %8; }"_s.arg(key, AppColors::css(fill), AppColors::css(ink),
            AppColors::css(border), padding, AppColors::css(AppColors::highlight), AppColors::css(AppColors::textMuted),
            AppColors::css(AppColors::hairline), font));
    return button;
}

// The border has the colour of the fill: it can't be seen, but it keeps the button the same size
// as an outlined one next to it.
QPushButton *filledButton(QWidget *parent, const QString &key, const QString &text, QStringView icon,
    const QColor &fill, bool compact = false)
{
    return actionButton(parent, key, text, icon, fill, AppColors::white, fill, compact);
}

// No fill, and a border in the text colour at 60 percent opacity, so a single colour sets the
// whole look.
QPushButton *outlinedButton(
    QWidget *parent, const QString &key, const QString &text, QStringView icon, const QColor &ink, bool compact = false)
{
    return actionButton(parent, key, text, icon, Qt::transparent, ink, AppColors::withOpacity(ink, 0.6), compact);
}

// A row of a clickable card (a section header, a lesson): a flat button holding a layout.
QPushButton *rowButton(QWidget *parent, const QString &key)
{
    // The button has no text or icon of its own. The caller puts a layout on it, then calls
    // passClicksThrough and sets a minimum height, as a QPushButton works out its size from its
    // own text and icon and not from a layout inside it.
    auto *button = new QPushButton(parent);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setFlat(true);
    button->setStyleSheet(
        u"QPushButton#%1 { background: transparent; border: none; border-radius: 12px; "
        "text-align: left; padding: 0; }"
        "QPushButton#%1:hover { background: rgba(255, 255, 255, 0.04); }"
        "QPushButton#%1:focus { border: 2px solid %2; }"_s.arg(key, AppColors::css(AppColors::highlight)));
    return button;
}

// Makes the widgets inside a row button invisible to the mouse, so a click on a label reaches the
// button underneath. findChildren looks at all levels but only at what exists now: call it after
// the last child has been added.
void passClicksThrough(QWidget *row)
{
    for (QWidget *child : row->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Puts the items in a holder that wraps them onto further lines as the width shrinks. The holder
// takes ownership, so items may be made without a parent. The same spacing applies between items
// and between lines.
QWidget *flowOf(QWidget *parent, const QString &key, int spacing, const QList<QWidget *> &items)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(key);
    auto *flow = new FlowLayout(holder, spacing, spacing);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *item : items) {
        item->setParent(holder);
        flow->addWidget(item);
    }
    return holder;
}

} // namespace

// ===== Lifecycle =====================================================================================

CourseDetailView::CourseDetailView(PageContext context, QWidget *parent)
    : CourseDetailView(std::move(context), Options{}, parent)
{
}

// The order matters. The teaser controller has to exist before _build, which hands it to the
// viewport, and _build has to come before _start, whose _applyState fills widgets that _build has
// made.
CourseDetailView::CourseDetailView(PageContext context, Options options, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)),
      // The course and its resources are read for the session (its token, when there is one).
      m_api(std::make_shared<ApiService>())
{
    setObjectName(u"course_detail_view"_s);
    m_teaser = new CourseTeaserController(std::move(options.teaser), this);
    // The controller reports each change through this one signal, and only the teaser parts are
    // updated: a full _applyState would rebuild the page while the video starts or stops.
    connect(m_teaser, &CourseTeaserController::changed, this, [this] { _applyTeaser(); });
    connect(m_teaser, &CourseTeaserController::failed, this, [this](const QString &message) {
        NoticeHost::show(this,
            Notice(
                lang::pick(u"Could not play preview video: "_s, u"تعذر تشغيل فيديو المعاينة: "_s) + message, noticeRed)
                .withKey(u"course_detail_teaser_notice"_s));
    });
    _build();
    _start();
}

// The flag is set before the members and child widgets go, so that a late callback which tests
// m_closed does nothing.
CourseDetailView::~CourseDetailView()
{
    m_closed = true;
}

// Shows the opener's copy of the course at once, then asks the server for the current one. With no
// course in the context, m_state.course stays a default one, its id is empty and nothing is
// requested.
void CourseDetailView::_start()
{
    if (m_context.course)
        m_state.course = *m_context.course;
    m_state.hasAccess = m_state.course.isEnrolled() || hasAdminAllAccess();
    // Has to run before _applyState, since it picks the preview lesson and the section to open,
    // and the build reads both.
    _refreshCourseState();
    _applyState();
    if (!m_state.course.id().isEmpty()) {
        auto refreshing = _fetchLiveCourseDetails();
        Q_UNUSED(refreshing); // runs on by itself; it catches everything
    }
}

// Takes over a new context and rebuilds only if the course or the account differs. The same course
// id with another enrolment or certificate flag counts as different: if the opener now passes the
// course as enrolled, the page unlocks.
void CourseDetailView::setContext(PageContext context)
{
    // These point into the two contexts, so the comparison must be finished before the move below
    // replaces m_context.
    const CourseModel *before = m_context.course.get();
    const CourseModel *after = context.course.get();
    const bool otherCourse = (before == nullptr) != (after == nullptr) ||
        (before && after &&
            (before->id() != after->id() || before->hasCertificate() != after->hasCertificate() ||
                before->isEnrolled() != after->isEnrolled()));
    const bool otherUser = !sameAccount(m_context.user, context.user);
    // Stored even when nothing visible changed, because the callbacks and holders in the new
    // context may differ from the old ones.
    m_context = std::move(context);
    if (!otherCourse && !otherUser)
        return;
    // Answers and dialog outcomes about the previous course are dropped.
    m_state.liveCourse.reset();
    m_state.resources.reset();
    m_state.enrolment = ActionState();
    m_state.resourceCount = 0;
    m_state.course = m_context.course ? *m_context.course : CourseModel();
    m_state.hasAccess = m_state.course.isEnrolled() || hasAdminAllAccess();
    // Emptied so that _refreshCourseState opens the first section of the new course; it opens one
    // only when none is open.
    m_state.expandedSections.clear();
    _refreshCourseState();
    _applyState();
}

// The base class decides first whether the window may close. If the event was not accepted, the
// page stays in use and nothing may be torn down.
void CourseDetailView::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Closing does not have to delete the page, so the flag tells callbacks that still find the
    // object that its work is over.
    m_closed = true;
    m_state.liveCourse.reset(); // late answers and dialog outcomes are dropped
    m_state.resources.reset();
    m_state.enrolment = ActionState();
    // The teaser goes with the page.
    delete m_teaser;
    // _applyTeaser, _startTeaser and _stopTeaser test this pointer, so they remain callable after
    // the close. The viewport is then told to update itself.
    m_teaser = nullptr;
    if (m_viewport)
        m_viewport->apply();
}

ModalDialog *CourseDetailView::signInPrompt() const
{
    return m_prompt.data();
}

// The account the page acts for, or null for a visitor. The user who signed in through this page's
// own dialog comes first, because the context was filled before that and may still hold none; then
// the context's user, then the session's.
std::shared_ptr<const UserModel> CourseDetailView::activeStudent() const
{
    if (m_state.signedInUser)
        return m_state.signedInUser;
    if (m_context.user)
        return m_context.user;
    if (m_context.session)
        return m_context.session->currentUser();
    return nullptr;
}

// An account that may enter the admin area sees the whole course without being enrolled.
bool CourseDetailView::hasAdminAllAccess() const
{
    const std::shared_ptr<const UserModel> student = activeStudent();
    return student && student->canAccessAdmin();
}

// The one rule for what may be played: with access, all lessons; without it, only those marked as
// a preview. _playLesson enforces it and _buildLessonRow draws the lock from it, so the two can't
// disagree.
bool CourseDetailView::isPlayable(const LessonModel &lesson) const
{
    return m_state.hasAccess || lesson.isPreview();
}

// Derives the preview lesson and the open section from m_state.course. It has to run after a
// change of the course and before _applyState.
void CourseDetailView::_refreshCourseState()
{
    const std::vector<LessonModel> &lessons = m_state.course.lessons();
    if (!lessons.empty()) {
        const auto preview =
            std::find_if(lessons.begin(), lessons.end(), [](const LessonModel &lesson) { return lesson.isPreview(); });
        // The first lesson marked as a preview, or else the first lesson. For A, B and C with B
        // and C marked, it is B; with none marked it is A, so previewLesson may be a lesson that
        // isPlayable refuses.
        m_state.previewLesson = preview != lessons.end() ? *preview : lessons.front();
    }
    const std::vector<CourseCurriculum::Section> sections = CourseCurriculum::groupedSections(m_state.course);
    // Opens the first section only when none is open, so an answer that arrives while the user
    // reads does not undo the sections opened by hand.
    if (!sections.empty() && m_state.expandedSections.isEmpty())
        m_state.expandedSections.append(sections.front().title);
}

// Loads the course and its resources and gives true only when both waits gave true.
// _continueAfterSignIn and _afterEnrolment go on with the page only after a true, as otherwise it
// may be gone or show something else.
QCoro::Task<bool> CourseDetailView::_fetchLiveCourseDetails()
{
    // Copied once, so both requests ask about the same course even if m_state.course is replaced
    // while they run.
    const QString courseId = m_state.course.id();
    // Both requests run together; neither failure shows anything. The page keeps what it shows
    // while they run.
    auto details =
        trackAwaited(this, m_state.liveCourse, m_api->getCourseDetails(courseId), [this] { _takeLiveCourse(); });
    auto resources = trackAwaited(this, m_state.resources, m_api->getProjectAssets(courseId), [this] {
        // While the load is under way the old count stays, so the asset entries do not flicker.
        if (m_state.resources.isLoading())
            return;
        const std::vector<ProjectAssetModel> *assets = m_state.resources.valueIfReady();
        // No list counts as 0, and at 0 _buildMetaPills and _buildSidebar leave out their asset
        // entries.
        m_state.resourceCount = assets ? int(assets->size()) : 0;
        _applyState();
    });
    // Only the locals are touched after a wait: the page may be gone.
    const bool detailsTaken = co_await std::move(details);
    // Waited for whatever the first one gave; both were started above, so this second wait adds
    // only the time the slower request still needs.
    const bool resourcesTaken = co_await std::move(resources);
    co_return detailsTaken &&resourcesTaken;
}

// Puts the server's course in place of the opener's copy. With no value, after a failure or while
// loading, the page keeps what it shows.
void CourseDetailView::_takeLiveCourse()
{
    const CourseModel *course = m_state.liveCourse.valueIfReady();
    if (!course)
        return;
    // Access is never taken away by a refresh.
    m_state.hasAccess = m_state.hasAccess || course->isEnrolled() || hasAdminAllAccess();
    // The copy carries the access found here and not the server's flag. For an admin who is not
    // enrolled the server says false, hasAccess is true, and the copy says enrolled; the player
    // and the exam page, which receive this course, then agree with this page.
    m_state.course = course->copyWith({.isEnrolled = m_state.hasAccess});
    _refreshCourseState();
    _applyState();
}

// ===== Actions =======================================================================================

void CourseDetailView::_changed()
{
    // An opener that gave no callback is simply not told.
    if (const std::function<void()> onChanged = m_context.onChanged)
        onChanged();
}

// Three outcomes: a playable lesson opens in the player, a visitor is asked to sign in with the
// lesson kept for afterwards, and a signed-in user without access gets the locked notice. Callers
// need not test access first.
void CourseDetailView::_playLesson(const LessonModel &lesson)
{
    if (isPlayable(lesson)) {
        // Stopped before the player opens, so the teaser does not play on behind it.
        _stopTeaser();
        std::shared_ptr<const UserModel> viewer = activeStudent();
        PageContext next = m_context;
        next.user = viewer ? viewer : GuestProfile::user();
        // The player gets its own copy of the course and the lesson. A refresh that replaces
        // m_state.course later does not change what is being played.
        next.course = std::make_shared<const CourseModel>(m_state.course);
        next.lesson = std::make_shared<const LessonModel>(lesson);
        // The callback belongs to whoever opened this page, so the copied context must not carry
        // it on to the next one.
        next.onChanged = {};
        openPage(next, PageKind::lessonPlayer);
        return;
    }
    if (!activeStudent()) {
        _promptAuthAndContinue(lesson);
        return;
    }
    _showLockedNotice();
}

// The button of the notice may be pressed much later, so it reaches the page through whileAlive
// and not through a plain pointer.
void CourseDetailView::_showLockedNotice()
{
    NoticeHost::show(this,
        Notice(lang::pick(u"This lesson is locked. Enroll in the course to stream all of its lessons."_s,
                   u"هذا الدرس مقفل. اشترك في الدورة لمشاهدة جميع دروسها."_s),
            noticeRed)
            .withIcon(u"lock"_s)
            .withAction(lang::pick(u"Enroll Now"_s, u"تسجيل الآن"_s),
                whileAlive(this, [](CourseDetailView *page) { page->_runEnroll(); }), AppColors::white)
            .withKey(u"course_detail_locked_notice"_s));
}

// Opens the sign-in dialog and returns at once; the rest happens in the two callbacks. The pending
// lesson is the one to play after the sign-in, and nullopt means that the user wanted to enrol or
// take the exam.
void CourseDetailView::_promptAuthAndContinue(std::optional<LessonModel> pendingLesson)
{
    // A second request brings the open dialog to the front instead of stacking another one on it.
    // That dialog keeps the lesson it was opened with.
    if (m_prompt) {
        m_prompt->raise();
        return;
    }
    AuthViewModel *session = m_context.session;
    AuthViewModel *ownHolder = nullptr;
    if (!session) {
        // No shared session holder above the page: the dialog signs in through its own.
        ownHolder = new AuthViewModel();
        session = ownHolder;
    }
    auto *view = new LoginView(session, true);
    auto *dialog = new ModalDialog(view,
        ModalDialog::Options{.maximumWidth = 480, .dismissible = true, .fillHeight = true, .cornerRadius = 16}, this);
    // LoginView needs the holder before there is a dialog, so it gets its owner only now. As the
    // dialog's child it is deleted together with it; a shared session is left alone.
    if (ownHolder)
        ownHolder->setParent(dialog);
    dialog->setObjectName(u"guest_auth_redirect_dialog"_s);
    // The dialog deletes itself when it closes, which is why the callbacks below hold it through
    // QPointer and test that before use.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_prompt = dialog;

    QPointer<ModalDialog> guard(dialog);
    QPointer<AuthViewModel> holder(session);
    view->onContinueAsGuest = [guard] {
        if (guard)
            guard->reject();
    };
    // The dialog is the page's child: with the page gone there is nothing left to close.
    view->onLoginSuccess = whileAlive(this, [guard, holder, pendingLesson](CourseDetailView *page) {
        // Read before accept(): closing the dialog takes it down, and with it the page's own
        // session holder if there is one.
        const std::shared_ptr<const UserModel> user = holder ? holder->currentUser() : nullptr;
        if (guard)
            guard->accept();
        // After a close there is no page to continue on, and without a user there was no sign-in
        // to act on.
        if (page->m_closed || !user)
            return;
        auto continuing = page->_continueAfterSignIn(user, pendingLesson);
        Q_UNUSED(continuing); // runs on by itself; it catches everything
    });
    dialog->open();
}

// Both arguments are taken by value, because a coroutine runs on after its caller has returned and
// a reference could then point to nothing.
QCoro::Task<void> CourseDetailView::_continueAfterSignIn(
    std::shared_ptr<const UserModel> user, std::optional<LessonModel> pending)
{
    // Set first, so that activeStudent gives the new account to everything that follows, including
    // the rebuild and a later _runEnroll.
    m_state.signedInUser = user;
    // Only ever grants access. An ordinary account gets it later, in _takeLiveCourse, if the
    // server's course says that it is enrolled.
    if (!m_state.hasAccess)
        m_state.hasAccess = user->canAccessAdmin() && ApiService::isOperatingInAdminMode();
    _applyState();

    // The opener is told of the sign-in even when the page closes or shows another course
    // meanwhile: its callback is taken now, as the page may be gone after the wait.
    const std::function<void()> onChanged = m_context.onChanged;
    // The opener's callback may close the page: what follows runs only while it is there.
    const std::function<void()> goOn = whileAlive(this, [pending](CourseDetailView *page) {
        if (page->m_closed)
            return;
        // By now the live course has been taken, so access reflects the new account. A visitor who
        // pressed Enroll and turns out to be enrolled already sees no enrolment dialog: hasAccess
        // is true, no lesson is pending, and this simply returns.
        if (page->m_state.hasAccess) {
            if (pending)
                page->_playLesson(*pending);
            return;
        }
        // Signed in without access: on to the enrolment; the pending lesson is not played after it.
        page->_runEnroll();
    });
    auto refreshing = _fetchLiveCourseDetails();
    // The wait keeps the enrolment question until the server has answered for the new account.
    // Asked earlier, an enrolled user could be offered the course again.
    const bool current = co_await std::move(refreshing);
    // Only the locals are touched from here on.
    if (onChanged)
        onChanged();
    if (current)
        goOn();
}

// The exam needs access and a real account, so there is no guest profile here. If either is
// missing, the press leads to _runEnroll, which asks a visitor to sign in first.
void CourseDetailView::_openCourseExam()
{
    const std::shared_ptr<const UserModel> student = activeStudent();
    if (m_state.hasAccess && student) {
        PageContext next = m_context;
        next.user = student;
        next.course = std::make_shared<const CourseModel>(m_state.course);
        // The exam is about the whole course, so a lesson that came with this page's context is
        // not passed on.
        next.lesson = nullptr;
        next.onChanged = {};
        openPage(next, PageKind::courseExam);
        return;
    }
    _runEnroll();
}

// A visitor is sent to sign in first, and _continueAfterSignIn calls this again if the account has
// no access. That second call finds the user in m_state.signedInUser, so it does not ask again.
void CourseDetailView::_runEnroll()
{
    const std::shared_ptr<const UserModel> student = activeStudent();
    if (!student) {
        _promptAuthAndContinue(std::nullopt);
        return;
    }
    // The context may come without a page registry. The empty function made then takes the same
    // way out as a registry that offers no dialog.
    const EnrolmentDialog dialog = m_context.pages ? m_context.pages->enrolmentDialog() : EnrolmentDialog();
    if (!dialog)
        return; // no enrolment dialog in this build of the app
    // A dialog that fails counts as closed; an outcome that arrives after the page closed or moved to
    // another course is dropped.
    trackAction(this, m_state.enrolment, dialog(EnrolmentRequest{this, m_state.course, student}),
        [this](const Result<EnrolmentOutcome> &result) {
            // A failed or closed dialog leaves the page as it was. The remaining outcomes mean
            // that the user is enrolled.
            if (!result.ok() || result.value() == EnrolmentOutcome::closed)
                return;
            auto finishing = _afterEnrolment(result.value());
            Q_UNUSED(finishing); // runs on by itself; it catches everything
        });
}

QCoro::Task<void> CourseDetailView::_afterEnrolment(EnrolmentOutcome outcome)
{
    // Unlocked at once, without waiting for the server. The refresh below can't lock it again,
    // because _takeLiveCourse combines the old access with the new.
    m_state.hasAccess = true;
    _applyState();
    // The rest of the app follows the enrolment: the course list (catalogue cards, My Courses,
    // the home page) and the signed-in user's record (the wallet balance the payment changed).
    if (m_context.reloadCourses)
        m_context.reloadCourses();
    if (m_context.session) {
        auto refreshing = m_context.session->refreshUser();
        Q_UNUSED(refreshing); // runs on by itself; it catches everything
    }
    auto refreshing = _fetchLiveCourseDetails();
    const bool current = co_await std::move(refreshing);
    // Without a true the page may be gone or show another course, so neither the notice nor the
    // callback may run.
    if (!current)
        co_return;
    // closed was sorted out in _runEnroll, so the other branch covers the enrolments that were not
    // paid from the wallet.
    if (outcome == EnrolmentOutcome::enrolledByWallet) {
        NoticeHost::show(this,
            Notice(lang::pick(u"Successfully enrolled via Wallet! Masterclass unlocked."_s,
                       u"تم الاشتراك بنجاح عبر المحفظة! الدورة نشطة الآن."_s),
                AppColors::success)
                .withKey(u"course_detail_enrolled_notice"_s));
    } else {
        NoticeHost::show(this,
            Notice(lang::pick(u"MEPS payment verified! Masterclass unlocked in My Learning."_s,
                       u"تم التحقق من دفعة MEPS وتفعيل الدورة بنجاح."_s),
                AppColors::successDeep)
                .withKey(u"course_detail_enrolled_notice"_s));
    }
    // Last on purpose: the opener's callback may close the page, so no member should be used after
    // it.
    _changed();
}

// Shared by the main button in the header and the one in the bottom bar; both take their label
// from the same hasAccess. With access but no lessons, a press does nothing.
void CourseDetailView::_primaryAction()
{
    if (!m_state.hasAccess) {
        _runEnroll();
        return;
    }
    if (!m_state.course.lessons().empty())
        _playLesson(m_state.course.lessons().front());
}

// removeOne tells whether the title was in the list: if so the section is now closed, if not it is
// added and opens. Sections are remembered by title rather than by widget, so their state survives
// the rebuild that follows.
void CourseDetailView::_toggleSection(const QString &title)
{
    if (!m_state.expandedSections.removeOne(title))
        m_state.expandedSections.append(title);
    _applyState();
}

void CourseDetailView::_toggleAllSections()
{
    if (m_state.allSectionsExpanded) {
        m_state.expandedSections.clear();
        m_state.allSectionsExpanded = false;
    } else {
        for (const CourseCurriculum::Section &section : CourseCurriculum::groupedSections(m_state.course)) {
            // A title may be in the list only once. _toggleSection removes a single entry, so a
            // section listed twice would stay open after the first click.
            if (!m_state.expandedSections.contains(section.title))
                m_state.expandedSections.append(section.title);
        }
        m_state.allSectionsExpanded = true;
    }
    _applyState();
}

// A press while the teaser loads is ignored, as is one after closeEvent has deleted the
// controller. The outcome comes back through the signals connected in the constructor.
void CourseDetailView::_startTeaser()
{
    if (!m_teaser || m_teaser->isLoading())
        return;
    // The viewer's own token (none for a visitor: the guest profile is not used here).
    const std::shared_ptr<const UserModel> student = activeStudent();
    auto starting = m_teaser->start(m_state.course, m_state.previewLesson, student ? student->token() : QString());
    Q_UNUSED(starting); // runs on by itself; it never throws
}

// Can be called at any time, also when nothing plays or the controller is gone.
void CourseDetailView::_stopTeaser()
{
    if (m_teaser)
        m_teaser->stop();
}

// ===== Building ======================================================================================

void CourseDetailView::_build()
{
    // A subclass of QWidget does not paint a background from its style sheet unless this attribute
    // is set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#course_detail_view { background: %1; }"_s.arg(AppColors::css(AppColors::background)));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(_buildAppBar());

    // The scroll area, its content widget and the column in it are made once. Only m_body inside
    // the column is replaced, so the scroll bar remains the same object and _applyState can
    // restore its position.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"course_detail_scroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto *content = new QWidget(m_scroll);
    m_bodyColumn = new QVBoxLayout(content);
    m_bodyColumn->setSpacing(0);
    m_scroll->setWidget(content);
    page->addWidget(m_scroll, 1);

    // A fixed place below the scroll area. _applyState puts a new bottom bar in it, and the bar
    // stays in view while the body scrolls.
    auto *bottom = new QWidget(this);
    m_bottomSlot = new QVBoxLayout(bottom);
    m_bottomSlot->setContentsMargins(0, 0, 0, 0);
    page->addWidget(bottom);

    // Made once and moved from header to header, so a rebuild does not end a teaser that is
    // playing. It has no place in a layout yet and stays hidden until _applyState gives it one.
    m_viewport = new CourseTeaserViewport(m_teaser, this);
    m_viewport->hide();
    m_viewport->onStart = [this] { _startTeaser(); };
    m_viewport->onClose = [this] { _stopTeaser(); };
    // previewLesson is empty for a course without lessons, so there may be nothing to open.
    m_viewport->onFullPlayer = [this] {
        if (m_state.previewLesson)
            _playLesson(*m_state.previewLesson);
    };
    // Starting values for the first build. From then on resizeEvent keeps both flags up to date.
    m_wide = width() >= wideWidth;
    m_wideBottom = width() >= wideBottomBar;
}

// Built once, unlike the body. It leaves the texts and the back arrow empty: _applyState sets
// them, so they follow the language and the course.
QWidget *CourseDetailView::_buildAppBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(u"course_detail_app_bar"_s);
    bar->setStyleSheet(u"QFrame#course_detail_app_bar { background: %1; border-bottom: 1px solid %2; }"_s.arg(
        AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(10);
    m_backButton = new QPushButton(bar);
    m_backButton->setObjectName(u"course_detail_back_btn"_s);
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setFlat(true);
    m_backButton->setIconSize(QSize(22, 22));
    m_backButton->setStyleSheet(
        u"QPushButton#course_detail_back_btn { border: none; padding: 6px; border-radius: 8px; }"
        "QPushButton#course_detail_back_btn:hover { background: rgba(255,255,255,0.08); }"
        "QPushButton#course_detail_back_btn:focus { border: 2px solid %1; }"_s.arg(
            AppColors::css(AppColors::highlight)));
    // Goes through close() so that closeEvent does the clean-up for this button as for other ways
    // of closing.
    connect(m_backButton, &QPushButton::clicked, this, [this] { close(); });
    m_appBarTitle = new ElidingLabel(bar);
    m_appBarTitle->setObjectName(u"course_detail_app_bar_title"_s);
    accessibility::markAsHeading(m_appBarTitle);
    m_rating = textLabel(
        bar, QString(), AppTheme::current().labelFont(12, 700), AppColors::warning, u"course_detail_rating"_s);
    m_rating->setStyleSheet(m_rating->styleSheet() +
        u" border: 1px solid %1; border-radius: 10px; padding: 3px 10px;"_s.arg(
            AppColors::css(AppColors::withOpacity(AppColors::warning, 0.45))));
    row->addWidget(m_backButton);
    row->addWidget(m_appBarTitle, 1);
    row->addWidget(m_rating);
    return bar;
}

// Brings the whole page in line with m_state, and has to be called after a change to it. The app
// bar is updated in place; the body and the bottom bar are thrown away and built again, so
// pointers to widgets inside them do not outlast a call.
void CourseDetailView::_applyState()
{
    const bool ar = lang::isArabic();
    const CourseModel &course = m_state.course;

    // App bar.
    m_backButton->setIcon(MaterialIcons::icon(ar ? u"arrow_forward" : u"arrow_back", AppColors::textPrimary));
    m_backButton->setToolTip(lang::pick(ar, u"Back"_s, u"رجوع"_s));
    m_backButton->setAccessibleName(m_backButton->toolTip());
    QFont titleFont = AppTheme::current().headingFont(15, 800);
    // Extra letter spacing would pull apart the joined letters of Arabic, so only the other
    // language gets it.
    if (!ar)
        titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    m_appBarTitle->setStyleSheet(cssFont(titleFont) + u" color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    m_appBarTitle->setFont(titleFont);
    m_appBarTitle->setText(course.localizedCategory(ar).toUpper());
    m_rating->setText(u"★ "_s + course.rating());

    // Body and bottom bar, built anew; the teaser viewport moves from the old header to the new.
    QWidget *focused = focusWidget();
    // The widget itself is about to be discarded, so its name is kept. A toggle button pressed
    // from the keyboard thus has the focus again afterwards, on its new copy.
    const QString focusKey = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_viewport->hide();
    // Taken out of the old header before that is discarded; left there, the viewport and its video
    // would go with it.
    m_viewport->setParent(this);
    // The old button goes with the body. _buildHeroButtons sets the pointer again only if there is
    // a teaser to play, and until then _applyTeaser must not find the old one.
    m_teaserButton = nullptr;
    discardWidget(m_body);
    discardWidget(m_bottomBar);

    // Has to be set before the builders below run, as they use m_body as the parent of what they
    // make.
    m_body = new QWidget(m_scroll->widget());
    m_body->setObjectName(u"course_detail_body"_s);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(m_wide ? 36 : 16, m_wide ? 28 : 18, m_wide ? 36 : 16, m_wide ? 28 : 18);
    column->setSpacing(28);
    column->addWidget(_buildHeader(m_wide));
    auto *panels = new QBoxLayout(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    panels->setSpacing(28);
    // When wide, the curriculum and the sidebar share the width 6 to 4: of 1000 px, less the gap
    // of 28, about 583 and 389, as far as their minimum sizes allow. AlignTop keeps the shorter
    // one from being stretched. When narrow they stack and need no shares.
    panels->addWidget(_buildCurriculumAccordion(ar), m_wide ? 6 : 0, m_wide ? Qt::AlignTop : Qt::Alignment());
    panels->addWidget(_buildSidebar(ar), m_wide ? 4 : 0, m_wide ? Qt::AlignTop : Qt::Alignment());
    column->addLayout(panels);
    column->addStretch(1);
    m_bodyColumn->addWidget(m_body);

    m_bottomBar = _buildBottomBar(ar);
    m_bottomSlot->addWidget(m_bottomBar);

    m_viewport->setContent(course, m_state.previewLesson, !m_wide);
    // It was hidden explicitly above, and a widget hidden that way does not reappear just because
    // its new parent is shown.
    m_viewport->show();
    // The teaser button was made without a text; this call gives it the right one.
    _applyTeaser();

    // The content needs its new height before the position is restored. A scroll bar cuts a value
    // down to its range, so with the old or an empty range the page would jump.
    m_scroll->widget()->adjustSize();
    m_scroll->verticalScrollBar()->setValue(scrolled);
    if (!focusKey.isEmpty()) {
        // The new build may lack the widget, for example the preview button after an enrolment.
        // Then the focus is not set.
        if (auto *again = findChild<QWidget *>(focusKey); again && again->isVisibleTo(this))
            again->setFocus();
    }
}

// Updates the viewport and the teaser button alone. It runs on signals from the controller and at
// the end of _applyState, and the button may be missing if the course has no teaser.
void CourseDetailView::_applyTeaser()
{
    if (m_viewport)
        m_viewport->apply();
    if (!m_teaserButton)
        return;
    const bool ar = lang::isArabic();
    const bool active = m_teaser && m_teaser->isActive();
    const bool loading = m_teaser && m_teaser->isLoading();
    // While a teaser is active the button leads on to the full player, which needs a lesson to
    // open. In the other state it starts the teaser, and is disabled while one loads so that it
    // can't be pressed twice.
    if (active && m_state.previewLesson) {
        m_teaserButton->setText(lang::pick(ar, u"Open in Full Player"_s, u"فتح في المشغل الكامل"_s));
        m_teaserButton->setIcon(MaterialIcons::icon(u"open_in_full", AppColors::highlight));
        m_teaserButton->setEnabled(true);
    } else {
        m_teaserButton->setText(m_state.course.hasPromoVideo()
                ? lang::pick(ar, u"Watch Promotional Video"_s, u"مشاهدة الفيديو الترويجي"_s)
                : lang::pick(ar, u"Watch Free Preview"_s, u"معاينة تجريبية مجانية"_s));
        m_teaserButton->setIcon(MaterialIcons::icon(u"smart_display", AppColors::highlight));
        m_teaserButton->setEnabled(!loading);
    }
}

// Lays out the same parts in two ways. Narrow: one column with the viewport on top and no
// description. Wide: the texts at the start and the viewport beside them. Adding m_viewport to a
// layout here also makes it a child of the new header.
QWidget *CourseDetailView::_buildHeader(bool wide)
{
    const bool ar = lang::isArabic();
    const AppTheme &theme = AppTheme::current();
    QFrame *header = card(m_body, u"course_detail_header"_s, AppColors::hairline, 20);
    auto *titleLabel = textLabel(header, m_state.course.localizedTitle(ar), theme.headingFont(wide ? 27 : 21, 800),
        AppColors::white, u"course_detail_title"_s, true);
    accessibility::markAsHeading(titleLabel);

    if (!wide) {
        auto *column = new QVBoxLayout(header);
        column->setContentsMargins(14, 14, 14, 16);
        column->setSpacing(12);
        column->addWidget(m_viewport);
        column->addWidget(_buildBadgesRow(ar));
        column->addWidget(titleLabel);
        column->addWidget(_buildInstructorRow(ar));
        column->addWidget(_buildMetaPills(ar));
        column->addWidget(_buildHeroButtons(false, ar));
        return header;
    }
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(28, 26, 26, 26);
    row->setSpacing(32);
    auto *start = new QVBoxLayout;
    start->setSpacing(14);
    start->addWidget(_buildBadgesRow(ar));
    start->addWidget(titleLabel);
    const QString description = m_state.course.localizedDescription(ar);
    if (!description.isEmpty()) {
        auto *text = new LineClampLabel(2, header);
        text->setObjectName(u"course_detail_description"_s);
        text->setText(description);
        text->setColor(AppColors::textSecondary);
        text->setFont(theme.bodyFont(14));
        start->addWidget(text);
    }
    start->addWidget(_buildInstructorRow(ar));
    start->addWidget(_buildMetaPills(ar));
    start->addWidget(_buildHeroButtons(true, ar));
    start->addStretch(1);
    // The two columns share the width 7 to 5. In a header 1000 px wide, 54 px of margins and a gap
    // of 32 leave 914, so about 533 for the texts and 381 for the viewport.
    row->addLayout(start, 7);
    row->addWidget(m_viewport, 5, Qt::AlignTop);
    return header;
}

// The program type picks the first badge: masterclass and bootcamp have their own colours, and an
// unknown or empty type falls to the last branch. The category is shown in any case, the
// certificate only if the course has one.
QWidget *CourseDetailView::_buildBadgesRow(bool ar)
{
    const CourseModel &course = m_state.course;
    QList<QWidget *> items;
    // The temporary byte array lives to the end of this full expression, so the pointer is valid
    // while tableText reads it. Stored in a variable for later use, it would dangle.
    const QString program = tableText(CourseCurriculum::programLabelKey(course.programType()).toLatin1().constData());
    if (course.programType() == u"masterclass")
        items << badge(nullptr, u"course_detail_program_badge"_s, u"workspace_premium", program,
            AppColors::withOpacity(purple, 0.92), purpleBorder, AppColors::white);
    else if (course.programType() == u"bootcamp")
        items << badge(nullptr, u"course_detail_program_badge"_s, u"bolt", program, blue, blueBorder, AppColors::white);
    else
        items << badge(nullptr, u"course_detail_program_badge"_s, u"public", program,
            AppColors::withOpacity(teal, 0.92), tealBorder, AppColors::white);
    // The empty icon makes badge leave out the glyph.
    items << badge(nullptr, u"course_detail_category_badge"_s, {}, course.localizedCategory(ar),
        AppColors::withOpacity(AppColors::highlight, 0.12), AppColors::withOpacity(AppColors::highlight, 0.4),
        AppColors::highlight);
    if (course.hasCertificate())
        items << badge(nullptr, u"course_detail_certificate_badge"_s, u"military_tech",
            lang::pick(ar, u"Studio Accredited Certificate"_s, u"شهادة استوديو معتمدة"_s),
            AppColors::withOpacity(AppColors::gold, 0.14), AppColors::withOpacity(AppColors::gold, 0.5),
            AppColors::gold);
    return flowOf(m_body, u"course_detail_badges"_s, 8, items);
}

QWidget *CourseDetailView::_buildInstructorRow(bool ar)
{
    const AppTheme &theme = AppTheme::current();
    auto *holder = new QWidget(m_body);
    holder->setObjectName(u"course_detail_instructor"_s);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *avatar = new QLabel(holder);
    avatar->setFixedSize(38, 38);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(MaterialIcons::pixmap(u"person", 22, AppColors::white));
    // The radius of 19 px is half of the 38 px side, which turns the square label into a circle.
    // The picture adds nothing to the name beside it, so screen readers skip it.
    avatar->setStyleSheet(u"background: %1; border-radius: 19px;"_s.arg(AppColors::css(AppColors::primary)));
    accessibility::hideFromScreenReaders(avatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(oneLine(holder, m_state.course.localizedInstructor(ar), theme.bodyFont(14, 700),
        AppColors::textPrimary, u"course_detail_instructor_name"_s));
    names->addWidget(textLabel(holder,
        lang::pick(ar, u"Senior Studio Supervisor & Certified Mentor"_s, u"مشرف استوديو أول ومرشد معتمد"_s),
        theme.bodyFont(12), AppColors::textMuted));
    row->addWidget(avatar);
    row->addLayout(names, 1);
    return holder;
}

// Lists the course's figures as small icon and text pairs that wrap onto further lines. Sections
// and lessons are counted from the course itself, so the figures follow a refresh.
QWidget *CourseDetailView::_buildMetaPills(bool ar)
{
    const CourseModel &course = m_state.course;
    const qint64 sections = qint64(CourseCurriculum::groupedSections(course).size());
    const qint64 lessons = CourseCurriculum::lessonCount(course);
    const QFont mono = AppTheme::current().labelFont(11.5, 600);
    const auto pill = [&](QStringView icon, const QString &text, const QString &key) -> QWidget * {
        // Made without a parent; flowOf at the end of the method adopts it.
        auto *holder = new QWidget;
        holder->setObjectName(key);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 6, 0);
        row->setSpacing(5);
        row->addWidget(decorativeGlyph(holder, icon, 15, AppColors::textMuted));
        row->addWidget(textLabel(holder, text, mono, AppColors::textMuted, key + u"_text"_s));
        return holder;
    };
    QList<QWidget *> items;
    items << pill(u"schedule", course.duration(), u"course_detail_meta_duration"_s)
          << pill(u"groups", course.localizedStudentsCount(ar), u"course_detail_meta_students"_s)
          << pill(u"view_module", QString::number(sections) + lang::pick(ar, u" Sections"_s, u" وحدات تدريبية"_s),
                 u"course_detail_meta_sections"_s)
          << pill(u"play_lesson", QString::number(lessons) + lang::pick(ar, u" Lessons"_s, u" درساً"_s),
                 u"course_detail_meta_lessons"_s);
    // The count is 0 until the resources have arrived, so this pill may appear a moment after the
    // others, through the rebuild that the answer triggers.
    if (m_state.resourceCount > 0)
        items << pill(u"folder_zip",
            QString::number(m_state.resourceCount) +
                lang::pick(ar, u" Downloadable Assets"_s, u" ملفات مشاريع مرفقة"_s),
            u"course_detail_meta_assets"_s);
    return flowOf(m_body, u"course_detail_meta"_s, 10, items);
}

// Which buttons appear depends on access, account and course, so they are picked afresh in a
// rebuild. The viewer's state changes by sign-in and enrolment, and both end in _applyState.
QWidget *CourseDetailView::_buildHeroButtons(bool wide, bool ar)
{
    const bool compact = !wide;
    QList<QWidget *> items;
    // Label and colour follow hasAccess, the same value that _primaryAction tests at the press, so
    // the button does what it says.
    QPushButton *primary = m_state.hasAccess
        ? filledButton(nullptr, u"course_detail_primary_btn"_s,
              lang::pick(ar, u"Start Masterclass (Lesson 01)"_s, u"بدء الدورة (الدرس 01)"_s), u"play_arrow",
              AppColors::successDeep, compact)
        : filledButton(nullptr, u"course_detail_primary_btn"_s, lang::pick(ar, u"Enroll Now"_s, u"الاشتراك الآن"_s),
              u"lock_open", AppColors::primary, compact);
    connect(primary, &QPushButton::clicked, this, [this] { _primaryAction(); });
    items << primary;
    if (hasAdminAllAccess())
        items << badge(nullptr, u"course_detail_admin_access_badge"_s, u"admin_panel_settings",
            lang::pick(ar, u"ADMIN ALL-ACCESS"_s, u"وصول المدير الكامل"_s),
            AppColors::withOpacity(AppColors::highlight, 0.14), AppColors::withOpacity(AppColors::highlight, 0.55),
            AppColors::highlight);
    // Asks for the same access and account as _openCourseExam, so a press on this button goes to
    // the exam and not to the enrolment.
    if (m_state.course.hasCertificate() && m_state.hasAccess && activeStudent()) {
        QPushButton *exam = outlinedButton(nullptr, u"course_detail_hero_exam_btn"_s, tableText("course_exam_take_btn"),
            u"military_tech", AppColors::gold, compact);
        connect(exam, &QPushButton::clicked, this, [this] { _openCourseExam(); });
        items << exam;
    }
    // Without a playable teaser m_teaserButton stays null, as _applyState left it. The text is
    // empty here because _applyTeaser sets it.
    if (CourseTeaserSource::isPlayable(m_state.course, m_state.previewLesson)) {
        m_teaserButton = outlinedButton(
            nullptr, u"course_detail_promo_play_btn"_s, QString(), u"smart_display", AppColors::highlight, compact);
        // What to do is decided at the press and not when the button is built, since _applyTeaser
        // changes its meaning from "watch" to "open in full player" without making a new button.
        connect(m_teaserButton, &QPushButton::clicked, this, [this] {
            if (m_teaser && m_teaser->isActive() && m_state.previewLesson)
                _playLesson(*m_state.previewLesson);
            else
                _startTeaser();
        });
        items << m_teaserButton;
    }
    return flowOf(m_body, u"course_detail_hero_buttons"_s, 10, items);
}

// Builds the heading with its counts, the expand or collapse button, the list of sections and, for
// a course with a certificate, the exam card below.
QWidget *CourseDetailView::_buildCurriculumAccordion(bool ar)
{
    const AppTheme &theme = AppTheme::current();
    std::vector<CourseCurriculum::Section> sections = CourseCurriculum::groupedSections(m_state.course);
    auto *panel = new QWidget(m_body);
    panel->setObjectName(u"course_detail_curriculum"_s);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *headerRow = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *heading = textLabel(panel, lang::pick(ar, u"CURRICULUM SYLLABUS"_s, u"المنهج الأكاديمي الشامل"_s),
        theme.headingFont(17, 800, ar ? 0.0 : 0.8), AppColors::textPrimary, u"course_detail_curriculum_title"_s);
    accessibility::markAsHeading(heading);
    const QString counts = ar ? QString::number(sections.size()) + u" وحدات تدريبية • "_s +
            QString::number(CourseCurriculum::lessonCount(m_state.course)) + u" درساً متقدماً"_s
                              : QString::number(sections.size()) + u" Sections • "_s +
            QString::number(CourseCurriculum::lessonCount(m_state.course)) + u" Production Lessons"_s;
    titles->addWidget(heading);
    titles->addWidget(
        oneLine(panel, counts, theme.labelFont(11.5, 600), AppColors::textMuted, u"course_detail_curriculum_counts"_s));
    QPushButton *toggleAll = m_state.allSectionsExpanded
        ? outlinedButton(panel, u"course_detail_toggle_all_btn"_s, lang::pick(ar, u"Collapse All"_s, u"طي الكل"_s),
              u"unfold_less", AppColors::highlight, true)
        : outlinedButton(panel, u"course_detail_toggle_all_btn"_s, lang::pick(ar, u"Expand All"_s, u"توسيع الكل"_s),
              u"unfold_more", AppColors::highlight, true);
    connect(toggleAll, &QPushButton::clicked, this, [this] { _toggleAllSections(); });
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(toggleAll, 0, Qt::AlignVCenter);
    column->addLayout(headerRow);
    column->addSpacing(4);

    // A course may have thousands of sections: only the cards on screen are made, as the page
    // scrolls.
    auto *model = new RecordListModel<CourseCurriculum::Section>(panel);
    // The sections are moved into the model, so the counts above had to be made before, and the
    // local list must not be read after this.
    model->setRecords(shareList(std::move(sections)));
    auto *list = new LongListView(panel);
    list->setObjectName(u"course_detail_sections"_s);
    list->setSpacing(10);
    // Rows are made on demand, long after this method has returned, so the factory captures only
    // the page and reads the open sections and the language when a row is built.
    list->setRowFactory([this](QWidget *parent) {
        return new BuiltListRow(
            [this](const QModelIndex &index, QWidget *row) {
                const auto &section = recordAt<CourseCurriculum::Section>(index);
                return _buildSectionCard(index.row() + 1, section.title, section.lessons,
                    m_state.expandedSections.contains(section.title), lang::isArabic(), row);
            },
            parent);
    });
    list->setModel(model);
    // Enter on a section opens or closes it, as a click on its header does.
    connect(list, &LongListView::activated, this,
        [this, model](int row) { _toggleSection(model->record(row).title); });
    column->addWidget(list);
    if (m_state.course.hasCertificate()) {
        column->addSpacing(12);
        column->addWidget(_buildCertificationExamCard(ar));
    }
    return panel;
}

// One section with its header and, when open, its lessons. The number counts from 1 and becomes
// part of the object names: the first card is course_detail_section_1 and its header
// course_detail_section_1_header, the same after a rebuild.
QWidget *CourseDetailView::_buildSectionCard(int number, const QString &title, const std::vector<LessonModel> &lessons,
    bool expanded, bool ar, QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    const QString key = u"course_detail_section_"_s + QString::number(number);
    // An open section has a highlighted border. A closed one has white at alpha 0x14, which is 20
    // of 255 or about 8 percent.
    QFrame *frame = card(
        parent, key, expanded ? AppColors::withOpacity(AppColors::highlight, 0.35) : AppColors::argb(0x14FFFFFF), 14);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);

    // The title shown may depend on the language, while the raw title is the key in
    // expandedSections. The click below therefore passes title and not shown, so that a section
    // stays open when the language changes.
    const QString shown = CourseCurriculum::shownSectionTitle(CourseCurriculum::Section{title, lessons}, ar);
    QPushButton *header = rowButton(frame, key + u"_header"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    QLabel *numberBadge =
        textLabel(header, CourseCurriculum::twoDigits(number), theme.labelFont(12, 800), AppColors::highlight);
    numberBadge->setFixedSize(34, 34);
    numberBadge->setAlignment(Qt::AlignCenter);
    numberBadge->setStyleSheet(numberBadge->styleSheet() +
        u" background: %1; border-radius: 9px;"_s.arg(
            AppColors::css(AppColors::withOpacity(AppColors::highlight, 0.12))));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(oneLine(header, shown, theme.bodyFont(14.5, 700), AppColors::textPrimary, key + u"_title"_s));
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    const int count = int(lessons.size());
    line->addWidget(textLabel(header, QString::number(count) + lang::pick(ar, u" Lectures"_s, u" محاضرات"_s),
        theme.labelFont(11, 600), AppColors::textMuted, key + u"_count"_s));
    // Counted so that a closed section can tell visitors that it holds free lessons; at 0 the chip
    // is left out.
    const int previews =
        int(std::count_if(lessons.begin(), lessons.end(), [](const LessonModel &l) { return l.isPreview(); }));
    if (previews > 0) {
        QLabel *chip =
            textLabel(header, QString::number(previews) + lang::pick(ar, u" Free Preview"_s, u" درس متاح مجاناً"_s),
                theme.labelFont(10, 700), AppColors::success, key + u"_previews"_s);
        chip->setStyleSheet(chip->styleSheet() +
            u" background: %1; border-radius: 6px; padding: 1px 6px;"_s.arg(
                AppColors::css(AppColors::withOpacity(AppColors::success, 0.14))));
        line->addWidget(chip);
    }
    line->addStretch(1);
    texts->addLayout(line);
    QLabel *arrow = decorativeGlyph(header, expanded ? u"keyboard_arrow_up" : u"keyboard_arrow_down", 22,
        expanded ? AppColors::highlight : AppColors::textMuted);
    row->addWidget(numberBadge);
    row->addLayout(texts, 1);
    row->addWidget(arrow);
    // Only now, after the last label has been added to the header: a label added later would
    // swallow clicks.
    passClicksThrough(header);
    // Takes the height from the layout. By its own size hint the button, which has no text, would
    // be too low and would cut off its contents.
    header->setMinimumHeight(row->sizeHint().height());
    header->setAccessibleName(ar ? shown + u"، "_s + QString::number(count) + u" محاضرات"_s
                                 : title + u", "_s + QString::number(count) + u" lectures"_s);
    header->setAccessibleDescription(
        expanded ? lang::pick(ar, u"Expanded"_s, u"مفتوح"_s) : lang::pick(ar, u"Collapsed"_s, u"مطوي"_s));
    // The checked state tells accessibility tools whether the section is open. A click flips it,
    // and the rebuild started by _toggleSection then sets it from the list of open sections.
    header->setCheckable(true);
    header->setChecked(expanded);
    connect(header, &QPushButton::clicked, this, [this, title] { _toggleSection(title); });
    column->addWidget(header);

    // The rows of a closed section are not made at all, which keeps the page light. Positions
    // start again at 1 in the next section.
    if (expanded) {
        int position = 1;
        for (const LessonModel &lesson : lessons) {
            column->addWidget(hairlineDivider(frame));
            column->addWidget(_buildLessonRow(position, lesson, ar, frame));
            ++position;
        }
    }
    return frame;
}

// A locked lesson looks different but can still be pressed: _playLesson then asks for a sign-in or
// shows the locked notice, which is a way to the enrolment.
QWidget *CourseDetailView::_buildLessonRow(int position, const LessonModel &lesson, bool ar, QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    const bool playable = isPlayable(lesson);
    // Named after the lesson's id and not its position, so the focus returns to the same lesson
    // even if a refresh has changed the order.
    const QString key = u"course_detail_lesson_"_s + lesson.id();
    QPushButton *button = rowButton(parent, key);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(12);
    QLabel *number = textLabel(button, CourseCurriculum::twoDigits(position), theme.labelFont(11, 700),
        playable ? AppColors::highlight : AppColors::textMuted);
    number->setFixedSize(28, 28);
    number->setAlignment(Qt::AlignCenter);
    // A locked lesson's number sits on white at alpha 0x10, which is 16 of 255 or about 6 percent.
    number->setStyleSheet(number->styleSheet() +
        u" background: %1; border-radius: 7px;"_s.arg(AppColors::css(
            playable ? AppColors::withOpacity(AppColors::highlight, 0.12) : AppColors::argb(0x10FFFFFF))));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(oneLine(
        button, lesson.localizedTitle(ar), theme.bodyFont(13.5, 600), AppColors::textPrimary, key + u"_title"_s));
    if (lesson.isPreview()) {
        QLabel *chip = textLabel(button, lang::pick(ar, u"FREE PREVIEW"_s, u"معاينة مجانية"_s),
            theme.labelFont(9.5, 800), AppColors::success, key + u"_preview"_s);
        chip->setStyleSheet(chip->styleSheet() +
            u" background: %1; border-radius: 5px; padding: 1px 6px;"_s.arg(
                AppColors::css(AppColors::withOpacity(AppColors::success, 0.14))));
        // With an alignment the chip keeps its own width instead of filling the column, and
        // leading means the right side in a right-to-left layout.
        texts->addWidget(chip, 0, Qt::AlignLeading);
    }
    QLabel *duration = textLabel(button, lesson.duration(), theme.labelFont(11, 600), AppColors::textMuted);
    const QString iconLabel = playable ? lang::pick(ar, u"Play Lesson"_s, u"تشغيل المحاضرة"_s)
                                       : lang::pick(ar, u"Locked - Enroll to Access"_s, u"الدرس مقفل - اشترك للوصول"_s);
    QLabel *icon = decorativeGlyph(
        button, playable ? u"play_circle" : u"lock", 22, playable ? AppColors::success : AppColors::textMuted);
    icon->setObjectName(key + (playable ? u"_play"_s : u"_locked"_s));
    icon->setToolTip(iconLabel);
    row->addWidget(number);
    row->addLayout(texts, 1);
    row->addWidget(duration);
    row->addWidget(icon);
    passClicksThrough(button);
    button->setMinimumHeight(row->sizeHint().height());
    // Title and state are joined into one name, because the lock is otherwise shown only as an
    // icon.
    button->setAccessibleName(lesson.localizedTitle(ar) + u", "_s + iconLabel);
    // Captures a copy of the lesson. The reference points into a record of the list, which the
    // next rebuild replaces.
    connect(button, &QPushButton::clicked, this, [this, lesson] { _playLesson(lesson); });
    return button;
}

// The caller adds this card only for a course with a certificate. It has two forms: a button for
// those who may take the exam, and a hint with a lock for the rest.
QWidget *CourseDetailView::_buildCertificationExamCard(bool ar)
{
    const AppTheme &theme = AppTheme::current();
    // The same test as in _openCourseExam. If one is changed the other has to follow, or the
    // button would lead to the enrolment instead of the exam.
    const bool mayTake = m_state.hasAccess && activeStudent();
    QFrame *frame = card(m_body, u"course_detail_exam_section"_s, AppColors::withOpacity(AppColors::gold, 0.5), 16);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(14);
    row->addWidget(decorativeGlyph(frame, u"military_tech", 34, AppColors::gold), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    QLabel *heading = textLabel(frame, tableText("course_exam_section_title"), theme.headingFont(15.5, 800),
        AppColors::textPrimary, u"course_detail_exam_title"_s, true);
    accessibility::markAsHeading(heading);
    QLabel *text = textLabel(frame,
        mayTake ? lang::pick(ar,
                      u"Complete the curriculum and pass this course’s final assessment to receive your official QR & "
                      "SHA-256 verified RO Roded Diploma."_s,
                      u"أتمّ المحاضرات واجتز الامتحان النهائي لهذه الدورة لإصدار شهادتك الرسمية الموثقة برمز QR وتجزئة "
                      "SHA-256."_s)
                : tableText("course_exam_locked_hint"),
        theme.bodyFont(13), AppColors::textSecondary, u"course_detail_exam_text"_s, true);
    column->addWidget(heading);
    column->addWidget(text);
    if (mayTake) {
        QPushButton *take = filledButton(frame, u"course_detail_take_exam_btn"_s, tableText("course_exam_take_btn"),
            u"assignment_turned_in", AppColors::successDeep, true);
        connect(take, &QPushButton::clicked, this, [this] { _openCourseExam(); });
        column->addWidget(take, 0, Qt::AlignLeading);
    } else {
        auto *locked = new QWidget(frame);
        locked->setObjectName(u"course_detail_exam_locked"_s);
        auto *lockRow = new QHBoxLayout(locked);
        lockRow->setContentsMargins(0, 0, 0, 0);
        lockRow->setSpacing(6);
        lockRow->addWidget(decorativeGlyph(locked, u"lock", 16, AppColors::textMuted));
        lockRow->addWidget(textLabel(locked, lang::pick(ar, u"Unlocks on Enrollment"_s, u"متاح بعد الاشتراك"_s),
            theme.labelFont(11.5, 700), AppColors::textMuted));
        lockRow->addStretch(1);
        column->addWidget(locked);
    }
    row->addLayout(column, 1);
    return frame;
}

// Three cards, one below the other: what is learnt, the key facts and what the enrolment includes.
// They are built through the local helpers below, and the order of the calls is the order on the
// page.
QWidget *CourseDetailView::_buildSidebar(bool ar)
{
    const AppTheme &theme = AppTheme::current();
    const CourseModel &course = m_state.course;
    auto *panel = new QWidget(m_body);
    panel->setObjectName(u"course_detail_sidebar"_s);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    // Makes a card with a heading and adds it to the sidebar. It returns the frame, as the parent
    // for further labels, together with the layout that takes further rows.
    const auto section = [&](const QString &key, QStringView icon, const QString &heading) {
        QFrame *frame = card(panel, key, AppColors::hairline, 16);
        auto *inner = new QVBoxLayout(frame);
        inner->setContentsMargins(18, 16, 18, 18);
        inner->setSpacing(10);
        auto *headRow = new QHBoxLayout;
        headRow->setSpacing(8);
        if (!icon.isEmpty())
            headRow->addWidget(decorativeGlyph(frame, icon, 20, AppColors::highlight));
        QLabel *title =
            textLabel(frame, heading, theme.headingFont(15, 800), AppColors::textPrimary, key + u"_title"_s, true);
        accessibility::markAsHeading(title);
        headRow->addWidget(title, 1);
        inner->addLayout(headRow);
        column->addWidget(frame);
        return std::pair<QFrame *, QVBoxLayout *>(frame, inner);
    };
    // One row with an icon and a text that may wrap. The icon is aligned to the top, so it stays
    // beside the first line of a longer text.
    const auto item = [&](QFrame *frame, QVBoxLayout *inner, QStringView icon, const QColor &color, const QString &text,
                          const QString &key) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(decorativeGlyph(frame, icon, 17, color), 0, Qt::AlignTop);
        row->addWidget(textLabel(frame, text, theme.bodyFont(13), AppColors::textSecondary, key, true), 1);
        inner->addLayout(row);
    };

    // Outcomes.
    auto [outcomes, outcomesColumn] =
        section(u"course_detail_outcomes"_s, u"checklist", tableText("detail_what_learn"));
    // Numbers the object names from 0, so the first outcome is course_detail_outcome_0. The
    // section cards count from 1.
    int index = 0;
    for (const QString &outcome : CourseCurriculum::learningOutcomes(course, ar))
        item(outcomes, outcomesColumn, u"check_circle", AppColors::success, outcome,
            u"course_detail_outcome_"_s + QString::number(index++));

    // Specifications.
    auto [specs, specsColumn] = section(u"course_detail_specs"_s, {}, tableText("detail_specs_heading"));
    // A label at the start and its value at the end, pushed apart by the stretch between them.
    // Trailing alignment follows the layout direction, so Arabic needs no case of its own.
    const auto spec = [&](const QString &label, const QString &value, const QString &key) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(textLabel(specs, label, theme.bodyFont(12.5), AppColors::textMuted));
        row->addStretch(1);
        QLabel *shown = textLabel(specs, value, theme.bodyFont(12.5, 700), AppColors::textPrimary, key);
        shown->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        row->addWidget(shown);
        specsColumn->addLayout(row);
    };
    spec(lang::pick(ar, u"Track & Category"_s, u"التصنيف الأكاديمي"_s), course.localizedCategory(ar),
        u"course_detail_spec_category"_s);
    spec(lang::pick(ar, u"Program Tier"_s, u"نوع البرنامج"_s),
        tableText(CourseCurriculum::programLabelKey(course.programType()).toLatin1().constData()),
        u"course_detail_spec_program"_s);
    spec(lang::pick(ar, u"Difficulty Level"_s, u"المستوى"_s), CourseCurriculum::levelLabel(course.level(), ar),
        u"course_detail_spec_level"_s);
    spec(
        lang::pick(ar, u"Total Duration"_s, u"المدة الإجمالية"_s), course.duration(), u"course_detail_spec_duration"_s);

    // Included with enrolment.
    auto [included, includedColumn] = section(u"course_detail_included"_s, {},
        lang::pick(ar, u"Included With Enrollment"_s, u"محتويات الاشتراك والمرفقات"_s));
    const QString lessons = QString::number(CourseCurriculum::lessonCount(course));
    const QString sections = QString::number(CourseCurriculum::groupedSections(course).size());
    item(included, includedColumn, u"video_library", AppColors::highlight,
        ar ? lessons + u" محاضرة منظمة في "_s + sections + u" وحدات تدريبية"_s
           : lessons + u" Structured Lectures across "_s + sections + u" Sections"_s,
        u"course_detail_included_lectures"_s);
    // The same rule as for the pill in _buildMetaPills: no entry until there is at least one
    // resource.
    if (m_state.resourceCount > 0)
        item(included, includedColumn, u"folder_zip", AppColors::highlight,
            QString::number(m_state.resourceCount) +
                lang::pick(ar, u" Downloadable Project Resource Packs"_s, u" حزم ملفات وموارد مشاريع قابلة للتحميل"_s),
            u"course_detail_included_resources"_s);
    item(included, includedColumn, u"forum", AppColors::highlight,
        lang::pick(
            ar, u"Direct Instructor Chat & Lecture Q&A Forum"_s, u"تواصل مباشر مع المدرب ومنتدى أسئلة المحاضرات"_s),
        u"course_detail_included_chat"_s);
    if (course.hasCertificate())
        item(included, includedColumn, u"verified", AppColors::gold,
            lang::pick(ar, u"Verified Accredited Certificate (SHA-256 & QR)"_s,
                u"شهادة إتمام معتمدة موثقة برمز SHA-256 و QR"_s),
            u"course_detail_included_certificate"_s);
    return panel;
}

// Shows the status or the price beside the main action. It turns from a row into a column at its
// own width limit, m_wideBottom, and not at that of the body, so one can be wide while the other
// is narrow.
QWidget *CourseDetailView::_buildBottomBar(bool ar)
{
    const AppTheme &theme = AppTheme::current();
    const CourseModel &course = m_state.course;
    auto *bar = new QFrame(this);
    bar->setObjectName(u"course_detail_bottom_bar"_s);
    bar->setStyleSheet(u"QFrame#course_detail_bottom_bar { background: %1; border-top: 1px solid %2; }"_s.arg(
        AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    auto *layout = new QBoxLayout(m_wideBottom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, bar);
    layout->setContentsMargins(m_wideBottom ? 28 : 16, 12, m_wideBottom ? 28 : 16, 12);
    layout->setSpacing(m_wideBottom ? 20 : 10);

    auto *status = new QVBoxLayout;
    status->setSpacing(3);
    status->addWidget(textLabel(bar, lang::pick(ar, u"ENROLLMENT STATUS / VALUE"_s, u"حالة الاشتراك / القيمة"_s),
        theme.labelFont(10.5, 700), AppColors::textMuted));
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    // With access the price no longer matters and the number of lessons is shown instead. This
    // value changes with sign-in, enrolment and refresh.
    if (m_state.hasAccess) {
        auto *dot = new QLabel(bar);
        dot->setFixedSize(9, 9);
        dot->setStyleSheet(u"background: %1; border-radius: 4px;"_s.arg(AppColors::css(AppColors::success)));
        const QString count = QString::number(CourseCurriculum::lessonCount(course));
        statusRow->addWidget(dot);
        statusRow->addWidget(
            oneLine(bar,
                ar ? u"مشترك ونشط ("_s + count + u" درساً متاحاً)"_s : u"ENROLLED & ACTIVE ("_s + count + u" Lessons)"_s,
                theme.headingFont(14, 800), AppColors::success, u"course_detail_status"_s),
            1);
    } else {
        // The large figure is what the user would pay. The list price follows struck through only
        // if CourseCurriculum says so, with two decimals: 49.5 is shown as $49.50.
        statusRow->addWidget(textLabel(bar, CourseCurriculum::priceText(CourseCurriculum::effectivePrice(course), ar),
            theme.headingFont(18, 800), AppColors::textPrimary, u"course_detail_price"_s));
        if (CourseCurriculum::showsStruckPrice(course)) {
            QFont struck = theme.bodyFont(13, 600);
            struck.setStrikeOut(true);
            QLabel *full = textLabel(bar, u"$"_s + QString::number(course.price(), 'f', 2), struck,
                AppColors::textMuted, u"course_detail_full_price"_s);
            full->setFont(struck);
            statusRow->addWidget(full);
        }
        statusRow->addStretch(1);
    }
    status->addLayout(statusRow);
    layout->addLayout(status, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    // The preview lesson may be a locked one if the course marks none as free. The press goes
    // through _playLesson, which then asks for the sign-in or shows the locked notice.
    if (!m_state.hasAccess && m_state.previewLesson) {
        QPushButton *preview = outlinedButton(bar, u"course_detail_free_preview_btn"_s,
            lang::pick(ar, u"Free Preview"_s, u"معاينة مجانية"_s), u"visibility", AppColors::highlight, !m_wideBottom);
        connect(preview, &QPushButton::clicked, this, [this] {
            // Tested again at the press, as the lesson is read from m_state then and not captured
            // when the button is made.
            if (m_state.previewLesson)
                _playLesson(*m_state.previewLesson);
        });
        buttons->addWidget(preview);
    }
    QPushButton *main = m_state.hasAccess
        ? filledButton(bar, u"course_detail_bottom_primary_btn"_s,
              lang::pick(ar, u"Start Masterclass (Lesson 01)"_s, u"بدء الدورة التدريبية (الدرس 01)"_s), u"play_arrow",
              AppColors::successDeep, !m_wideBottom)
        : filledButton(bar, u"course_detail_bottom_primary_btn"_s,
              lang::pick(ar, u"Enroll in Full Masterclass"_s, u"الاشتراك في الدورة الكاملة"_s), u"shopping_bag",
              AppColors::primary, !m_wideBottom);
    // Runs the same action as the main button in the header, so the two can't drift apart.
    connect(main, &QPushButton::clicked, this, [this] { _primaryAction(); });
    buttons->addWidget(main);
    layout->addLayout(buttons);
    return bar;
}

// ===== Events ========================================================================================

void CourseDetailView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Texts are picked while the page is built, so another language needs a rebuild. Change events
    // can also arrive during construction, before the first build; m_body is still empty then, and
    // so may be the widgets that _applyState uses.
    if (event->type() == QEvent::LanguageChange && m_body)
        _applyState();
}

// Rebuilds only when the width crosses one of the two limits. Between them the layouts adapt by
// themselves, so dragging the window edge does not build the page anew at each step.
void CourseDetailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= wideWidth;
    const bool wideBottom = event->size().width() >= wideBottomBar;
    if (wide != m_wide || wideBottom != m_wideBottom) {
        // Both flags are stored before the rebuild, because the builders read them and not the
        // width itself.
        m_wide = wide;
        m_wideBottom = wideBottom;
        _applyState();
    }
}
