/*
 * Runs the administrator console as a scrolling column of section widgets, with one state object
 * deciding which of them show. Signals from the sections change that state or start a request;
 * answers are stored in it, and _applyState then hands the whole state back to the widgets. The
 * loaders run together for a dashboard reload and one at a time after a change, so a fresh listing
 * follows the change that needed it. Requests are bound to the page's lifetime, so an answer that
 * arrives after the page has gone touches nothing. The widgets must be built before the first
 * load, because loading the users reads their search box.
 */
#include "presentation/views/admin/admin_command_center_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/platform/secret_clipboard.h"
#include "core/utils/money_text.h"
#include "data/models/client_inquiry.h"
#include "data/models/issued_certificate.h"
#include "data/models/json_read.h"
#include "data/models/mailbox_credentials.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/admin/admin_console_rules.h"
#include "presentation/views/admin/admin_divisions_section.h"
#include "presentation/views/admin/admin_stand_in_section.h"
#include "presentation/views/admin/curation_rules.h"
#include "presentation/views/admin/curation_section.h"
#include "presentation/views/admin/exam_policy_card.h"
#include "presentation/views/admin/storage_drive_card.h"
#include "presentation/views/admin/system_health_panel.h"
#include "presentation/views/admin/team_mail_rules.h"
#include "presentation/views/admin/team_mail_section.h"
#include "presentation/views/admin/staff_account_dialog.h"
#include "presentation/views/admin/user_profile_stand_in_dialog.h"
#include "presentation/views/admin/users_roles_section.h"
#include "presentation/views/admin/video_profile_card.h"
#include "presentation/views/admin/video_profile_rules.h"
#include "data/models/off_thread.h"
#include "data/services/api_errors.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/choice_dialog.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/kpi_card.h"
#include "presentation/widgets/kpi_grid_layout.h"
#include "presentation/widgets/staff_notice.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QCoroTask>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// The sections that show a plain listing until their panels are built, with their titles.
const char *const consoleSectionKeys[adminconsole::sectionCount] = {"section_executive", "section_admin_users",
    "section_admin_policies", "section_admin_system", "section_admin_curation", "section_admin_certs_inquiries",
    "section_admin_mail", "section_admin_website", "section_sa_cms", "section_sa_economy"};

// The index goes straight into the key table, so it must lie between 0 and sectionCount - 1. The
// text is looked up at call time, which is why calling this again after a language change gives
// the title in the new language.
QString consoleSectionTitle(int section)
{
    return AppLocalizations::text(QString::fromLatin1(consoleSectionKeys[section]));
}

// The answers the console reads as records.
QCoro::Task<AdminOverview> readConsoleOverview(std::shared_ptr<ApiService> api)
{
    // The client arrives as a shared pointer by value, so the coroutine keeps it alive while
    // suspended, even if setContext puts another client into m_api meanwhile.
    auto request = api->getAdminOverview();
    const Json answer = co_await std::move(request);
    // Decoding happens inside the coroutine, so an exception from it ends the task as a failure in
    // the same way as one from the request.
    co_return AdminOverview::fromJson(answer);
}

// Works like readConsoleOverview: the raw answer stays inside the coroutine, and the caller sees
// either a finished record or the failure.
QCoro::Task<SystemHealth> readConsoleHealth(std::shared_ptr<ApiService> api)
{
    auto request = api->getAdminSystemHealth();
    const Json answer = co_await std::move(request);
    co_return SystemHealth::fromJson(answer);
}

// Both lists, read at once; a read that fails leaves its list empty with the failure's text.
QCoro::Task<CertsInquiriesView> readConsoleCertsAndInquiries(std::shared_ptr<ApiService> api)
{
    // Both requests are started before the first co_await. Awaiting the certificates before asking
    // for the inquiries would run them one after the other.
    auto certificates = resultOf(api->getAdminCertificates());
    auto inquiries = resultOf(api->getAdminInquiries());
    // resultOf turns a failure into a value, so a failed certificate read does not throw here and
    // the inquiries are still collected below.
    const Result<std::vector<Json>> certificateList = co_await std::move(certificates);
    const Result<std::vector<Json>> inquiryList = co_await std::move(inquiries);
    CertsInquiriesView view;
    if (certificateList.ok()) {
        for (const Json &entry : certificateList.value())
            view.certificates.push_back(IssuedCertificate::fromJson(entry));
    } else {
        view.certificatesError = certificateList.error();
    }
    if (inquiryList.ok()) {
        for (const Json &entry : inquiryList.value())
            view.inquiries.push_back(ClientInquiry::fromJson(entry));
    } else {
        view.inquiriesError = inquiryList.error();
    }
    // With certificates refused and three inquiries read, the view carries no certificates, the
    // error text for them, and the three inquiries; the task itself still succeeds.
    co_return view;
}

// Decodes the users answer into the directory (made outside the coroutine below: g++ 12 and
// init-captures in coroutine bodies).
std::function<std::optional<UserDirectory>()> consoleDirectoryReader(std::shared_ptr<const Json> answer)
{
    // The lambda holds its own share of the answer, so the JSON outlives the coroutine's use of it
    // for as long as the decoder may run, on whichever thread that is. An empty optional reports a
    // wrong shape instead of throwing from the worker.
    return [answer] { return UserDirectory::fromJson(*answer); };
}

// The directory of one filter and search; a long answer is decoded on a worker thread.
QCoro::Task<UserDirectory> readConsoleUsers(std::shared_ptr<ApiService> api, ApiService::AdminUserQuery query)
{
    auto request = api->getAdminUsers(std::move(query));
    // The answer lives behind a shared pointer so that the decoder can hold it without copying the
    // JSON.
    auto answer = std::make_shared<const Json>(co_await std::move(request));
    // This pointer looks into the answer and serves the size estimate alone; it must be read
    // before the answer is moved into the decoder below.
    const Json *users = jsonread::pick(*answer, "users");
    // A cheap estimate from the number of users, without measuring the text: 1,000 users count as
    // 256,000. A missing list, or one that is not an array, counts as 0 and is left for the
    // decoder to reject.
    const qsizetype size = users && users->is_array() ? qsizetype(users->size()) * 256 : 0;
    auto decoding = offThreadIfLarge(size, consoleDirectoryReader(std::move(answer)));
    std::optional<UserDirectory> directory = co_await std::move(decoding);
    // Turns the decoder's empty result into an exception, so an answer of the wrong shape ends the
    // load just as a failed request does and the directory already shown stays.
    if (!directory)
        throw ApiJsonShapeError(QStringLiteral("TypeError: the users in the server's answer are not a list of objects."));
    co_return std::move(*directory);
}

QCoro::Task<MailDirectory> readConsoleMailDirectory(std::shared_ptr<ApiService> api)
{
    auto request = api->getAdminMailboxes();
    const Json answer = co_await std::move(request);
    co_return MailDirectory::fromJson(answer);
}

} // namespace

// ----- State -----------------------------------------------------------------------------------

StorageDrive AdminCommandCenterViewState::shownDrive() const
{
    // The copy in storageDrive wins because overview and health answers both write to it, so it
    // holds the drive from whichever of the two came last. The health record is the second choice,
    // and a default drive stands in when neither has one.
    if (storageDrive)
        return *storageDrive;
    if (systemHealth.value().drive())
        return *systemHealth.value().drive();
    return {};
}

bool AdminCommandCenterViewState::hasNoMailboxes() const
{
    // An answer that lists no mailboxes counts the same as a directory that has not been read yet,
    // so entering the mail section asks again in both cases.
    return mail.value().mailboxes().empty();
}

// Gives the users section the accounts whose controls must be disabled.
std::set<qint64> AdminCommandCenterViewState::busyUserIds() const
{
    std::set<qint64> busy;
    // An entry stays in the map after its action has ended, so the running flag has to be tested;
    // the mere presence of an id does not mean busy.
    for (const auto &[id, action] : userActions) {
        if (action.isRunning())
            busy.insert(id);
    }
    return busy;
}

// ----- Creation and the shell's values -----------------------------------------------------------

AdminCommandCenterView::AdminCommandCenterView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(u"admin_command_center_view"_s);
    // The section must be known before _build, which ends by applying the state and would
    // otherwise show the wrong section first.
    m_state.sectionIndex = adminconsole::sectionForTab(m_context.tab);
    // Building precedes loading because the loaders apply the state to the section widgets, and
    // the users loader reads the search text from one of them.
    _build();
    _loadAdminDashboard();
    // The dashboard reload leaves the mailboxes out, so a page that opens on the mail section has
    // to start that load separately.
    if (m_state.sectionIndex == adminconsole::mailSection) {
        // After the first frame (dropped with the page).
        QTimer::singleShot(0, this, [this] { _startMailboxLoad(); });
    }
}

AdminCommandCenterView::~AdminCommandCenterView() = default;

// Takes a new context for a page that stays alive. The steps depend on each other: compare, store,
// replace the client, reload, then switch the section.
void AdminCommandCenterView::setContext(PageContext context)
{
    // The comparison needs the old context, so it has to come before the move below overwrites it.
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    // The client is replaced before the refresh flag is looked at, so a refresh that arrives
    // together with a change of user goes out through the new client.
    if (changed.user)
        m_api = m_context.makeClient();
    if (changed.refresh)
        _loadAdminDashboard(); // whatever the section
    const int section = adminconsole::sectionForTab(m_context.tab);
    if (section != m_state.sectionIndex) {
        m_state.sectionIndex = section;
        // A directory that already lists mailboxes is kept when the section is entered again, and
        // a load in progress is not doubled.
        if (section == adminconsole::mailSection && m_state.hasNoMailboxes() && !m_state.mail.isLoading())
            _startMailboxLoad();
    }
    // Runs even when nothing was loaded, since a mere change of tab still has to switch the
    // visible section.
    _applyState();
}

// ----- Building ----------------------------------------------------------------------------------

void AdminCommandCenterView::_build()
{
    // The column's parent widget is the scrolled content; the header, the notice, the grid and the
    // sections take it as their parent so that they scroll together.
    m_column = scrollingPageColumn(this);
    m_column->setSpacing(20);
    m_column->addWidget(_buildHeader());
    m_column->addWidget(_buildTelemetryNotice());
    m_column->addWidget(_buildKpiGrid());
    _buildSections();
    // The stretch takes the spare height and must stay the last item: _switchPanel finds its
    // insertion point by counting back from it.
    m_column->addStretch(1);
    _applyWidth();
    // Comes last because applying the state touches the widgets made above, the header included.
    _applyState();
}

QWidget *AdminCommandCenterView::_buildHeader()
{
    m_header = new QWidget(m_column->parentWidget());
    m_header->setObjectName(u"admin_console_header"_s);
    // A plain QBoxLayout, not a QHBoxLayout pointer, because _applyHeaderWidth turns its direction
    // between a row and a stack.
    m_headerRow = new QBoxLayout(QBoxLayout::LeftToRight, m_header);
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->setSpacing(16);

    auto *texts = new QWidget(m_header);
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    m_badge = new TextLabel(texts);
    m_badge->setObjectName(u"admin_console_badge"_s);
    // The fixed policy keeps the badge at the size of its text, while the title beside it has the
    // stretch and wraps within the remaining width.
    m_badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_title = new TextLabel(texts);
    m_title->setObjectName(u"admin_console_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    titleRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_title, 1);
    m_subtitle = new TextLabel(texts);
    m_subtitle->setObjectName(u"admin_console_subtitle"_s);
    m_subtitle->setWordWrap(true);
    column->addLayout(titleRow);
    column->addWidget(m_subtitle);

    m_refresh = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, m_header);
    m_refresh->setObjectName(u"admin_refresh_live_data_btn"_s);
    m_refresh->setIdleIcon(MaterialIcons::icon(u"refresh", AppColors::white));
    m_refresh->setAutoDefault(false);
    m_refresh->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_refresh, u"primary"_s);
    // The lambda drops the checked flag that clicked sends, which has no meaning for the optional
    // callback that _loadAdminDashboard takes.
    connect(m_refresh, &QPushButton::clicked, this, [this] { _loadAdminDashboard(); });

    m_headerRow->addWidget(texts, 1);
    m_headerRow->addWidget(m_refresh, 0, Qt::AlignVCenter);
    // The header is watched itself because its width differs from the page's by the column's
    // margins, and it can change when those margins do.
    m_header->installEventFilter(this);
    return m_header;
}

QFrame *AdminCommandCenterView::_buildTelemetryNotice()
{
    const QColor red = AppColors::argb(0xFFFF2A4B);
    m_telemetry = new QFrame(m_column->parentWidget());
    m_telemetry->setObjectName(u"admin_live_telemetry_notice"_s);
    // The rule names the frame by its object name, since a bare rule would be inherited by the
    // text inside and draw a second border around it.
    m_telemetry->setStyleSheet(u"QFrame#admin_live_telemetry_notice { background: %1; border: 1px solid %2;"
                               u" border-radius: 8px; }"_s.arg(AppColors::css(AppColors::withOpacity(red, 0.12)),
                                   AppColors::css(AppColors::withOpacity(red, 0.40))));
    auto *row = new QHBoxLayout(m_telemetry);
    row->setContentsMargins(14, 10, 14, 10);
    m_telemetryText = new TextLabel(m_telemetry);
    m_telemetryText->setObjectName(u"admin_live_telemetry_notice_text"_s);
    m_telemetryText->setWordWrap(true);
    row->addWidget(m_telemetryText);
    // Starts hidden; _applyState shows it once there is an overview error and hides it again when
    // the error has gone.
    m_telemetry->hide();
    return m_telemetry;
}

QWidget *AdminCommandCenterView::_buildKpiGrid()
{
    m_kpiGrid = new QWidget(m_column->parentWidget());
    m_kpiGrid->setObjectName(u"admin_kpi_grid"_s);
    auto *grid = new KpiGridLayout(3, m_kpiGrid);
    // This order fixes the indices that _applyKpis fills: 0 for revenue, 1 for users, 2 for
    // payouts. Reordering the keys here alone would put the figures under the wrong object names.
    const QString keys[3] = {u"admin_kpi_revenue"_s, u"admin_kpi_users"_s, u"admin_kpi_payouts"_s};
    for (int i = 0; i < 3; ++i) {
        m_kpis[std::size_t(i)] = new KpiCard(keys[i], m_kpiGrid);
        grid->addWidget(m_kpis[std::size_t(i)]);
    }
    return m_kpiGrid;
}

// Creates the lasting sections once and wires their signals. Their order here is their order in
// the column; they stay alive while hidden, so what is typed into one survives a visit to another
// section.
void AdminCommandCenterView::_buildSections()
{
    QWidget *content = m_column->parentWidget();
    // Sections 0 and 3 open with the storage drive card; one card serves both.
    m_driveCard = new StorageDriveCard(content);
    m_column->addWidget(m_driveCard);
    m_divisions = new AdminDivisionsSection(content);
    m_column->addWidget(m_divisions);
    m_healthPanel = new SystemHealthPanel(content);
    m_column->addWidget(m_healthPanel);
    m_videoCard = new VideoProfileCard(content);
    m_column->addWidget(m_videoCard);
    connect(m_videoCard, &VideoProfileCard::resolutionChosen, this, [this](const QString &value) { _chooseResolution(value); });
    // A choice on the card changes the page's profile and nothing else; the server hears of it
    // when the save is requested. Applying the state hands the changed profile back to the card.
    connect(m_videoCard, &VideoProfileCard::audioChosen, this, [this](int kbps) {
        m_state.videoProfile.audioBitrate = kbps;
        _applyState();
    });
    connect(m_videoCard, &VideoProfileCard::bitrateChosen, this, [this](qint64 kbps) {
        m_state.videoProfile.videoBitrate = kbps;
        _applyState();
    });
    connect(m_videoCard, &VideoProfileCard::saveRequested, this, [this] { _saveVideoProfile(); });

    m_users = new UsersRolesSection(content);
    m_column->addWidget(m_users);
    // The filter must be stored before the load starts, because the query takes its role from the
    // state at that moment.
    connect(m_users, &UsersRolesSection::filterChosen, this, [this](const QString &role) {
        m_state.roleFilter = role;
        _startUsersLoad();
    });
    connect(m_users, &UsersRolesSection::searchRequested, this, [this] { _startUsersLoad(); });
    connect(m_users, &UsersRolesSection::createRequested, this, [this] { _openCreateDepartmentUserDialog(); });
    connect(m_users, &UsersRolesSection::profileRequested, this,
        [this](const DirectoryUser &user) { _openUserProfileDialog(user); });
    connect(m_users, &UsersRolesSection::roleChangeRequested, this,
        [this](const DirectoryUser &user, const QString &role) { _changeUserRole(user, role); });
    connect(m_users, &UsersRolesSection::suspendRequested, this,
        [this](const DirectoryUser &user) { _toggleUserSuspend(user); });

    m_policyCard = new ExamPolicyCard(content);
    m_column->addWidget(m_policyCard);
    // Both buttons share one method that adds the signed step and holds the result within the
    // limits.
    connect(m_policyCard, &ExamPolicyCard::decreaseRequested, this, [this] { _changeExamQuestions(-1); });
    connect(m_policyCard, &ExamPolicyCard::increaseRequested, this, [this] { _changeExamQuestions(1); });
    connect(m_policyCard, &ExamPolicyCard::saveRequested, this, [this] { _saveMinExamQuestions(); });

    m_curation = new CurationSection(content);
    m_column->addWidget(m_curation);
    connect(m_curation, &CurationSection::recommendedFlipRequested, this,
        [this](const CourseModel &course, bool on) { _toggleRecommended(course, on); });
    connect(m_curation, &CurationSection::trendingFlipRequested, this,
        [this](const CourseModel &course, bool on) { _toggleTrending(course, on); });
    connect(m_curation, &CurationSection::programTypeChosen, this,
        [this](const CourseModel &course, const QString &value) { _chooseProgramType(course, value); });
    connect(m_curation, &CurationSection::deleteRequested, this,
        [this](const CourseModel &course) { _confirmAndDeleteAdminCourse(course); });

    m_certsInquiries = new CertsInquiriesSection(content);
    m_column->addWidget(m_certsInquiries);

    m_mail = new TeamMailSection(content);
    m_column->addWidget(m_mail);
    connect(m_mail, &TeamMailSection::refreshRequested, this, [this] { _startMailboxLoad(); });
    connect(m_mail, &TeamMailSection::createRequested, this, [this] { _createTeamMailbox(); });
    connect(m_mail, &TeamMailSection::resetRequested, this,
        [this](const QString &localPart) { _resetMailboxPassword(localPart); });
    connect(m_mail, &TeamMailSection::removeRequested, this,
        [this](const QString &localPart) { _deleteTeamMailbox(localPart); });
    connect(m_mail, &TeamMailSection::saveRelayRequested, this, [this] { _saveMailRelay(); });
    connect(m_mail, &TeamMailSection::copyRequested, this, [this] { _copyCredentials(); });
}

// ----- Applying the state ------------------------------------------------------------------------

void AdminCommandCenterView::_applyState()
{
    // Safe to repeat: it derives the texts, colours and views from the current state, language and
    // theme and sends no request. Callers change the state first and then call this, so a widget
    // never has to be told what exactly has changed.
    const AppTheme &theme = AppTheme::current();
    const QColor red = AppColors::argb(0xFFFF2A4B);

    m_badge->setText(lang::pick(u"PLATFORM EXECUTIVE SUITE"_s, u"الجناح التنفيذي للمنصة"_s));
    // The badge has a whole rule with a selector because it also sets a border and padding; the
    // subtitle below needs bare declarations for colour and font.
    m_badge->setStyleSheet(u"QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 6px;"
                           u" padding: 3px 8px; %4 }"_s.arg(AppColors::css(AppColors::danger),
                               AppColors::css(AppColors::withOpacity(red, 0.15)),
                               AppColors::css(AppColors::withOpacity(red, 0.40)), cssFont(theme.labelFont(10, 700))));
    m_title->setText(lang::pick(u"Universal Admin Command Center"_s, u"مركز القيادة الإدارية الشامل"_s));
    m_subtitle->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(13))));
    m_subtitle->setText(lang::pick(
        u"Live platform metrics, instructor payout approvals, certification regulations, and catalog curation."_s,
        u"مؤشرات المنصة المباشرة، واعتماد دفعات المدربين، ولوائح الشهادات، وتنسيق الواجهة الرئيسية."_s));
    const bool refreshing = m_state.isRefreshing();
    m_refresh->setLabel(refreshing ? lang::pick(u"Refreshing..."_s, u"جارٍ التحديث..."_s)
                                   : lang::pick(u"Refresh Live Data"_s, u"تحديث البيانات المباشرة"_s));
    m_refresh->setBusy(refreshing);

    // One optional drives both the visibility and the text, so the notice cannot show with an old
    // message: without an error the text is emptied as well.
    const std::optional<QString> error = m_state.overviewError();
    m_telemetry->setVisible(error.has_value());
    m_telemetryText->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::danger), cssFont(theme.bodyFont(12))));
    m_telemetryText->setText(
        error ? lang::pick(u"Live telemetry notice: "_s, u"تنبيه القياس المباشر: "_s) + *error : QString());

    _applyKpis();
    m_driveCard->setDrive(m_state.shownDrive());
    m_healthPanel->setHealth(m_state.systemHealth.value());
    // The loaded flag travels beside the count because the count is a plain number that has some
    // value even before the settings have been read.
    m_policyCard->setView({.count = m_state.requiredExamQuestions,
        .saving = m_state.isSavingExamRule(),
        .loaded = m_state.settings.hasLoaded()});
    m_videoCard->setView({.profile = m_state.videoProfile,
        .saving = m_state.videoProfileSave.isRunning(),
        .loaded = m_state.videoSettings.hasLoaded()});
    m_curation->setView({.courses = m_state.adminCourses.value(),
        .loading = m_state.isLoadingCourses(),
        .deleting = m_state.deletingCourseIds});
    m_certsInquiries->setView(m_state.certsAndInquiries.value());
    _applySectionViews();
    _applySections();
    // Needed here although resizes call it too: after a language change the remembered title size
    // is cleared, and no resize need follow to set the title's font again.
    _applyHeaderWidth();
}

void AdminCommandCenterView::_applyKpis()
{
    const AdminOverview &o = m_state.overviewStats.value();
    // Uses the overview's own figure if it has one and otherwise the size of the loaded course
    // list. With no figure and 12 courses loaded, the card reads "12 published courses", which is
    // why a course reload can change this card.
    const QString published = o.publishedCourses().value_or(QString::number(m_state.adminCourses.value().size()));
    m_kpis[0]->setContent({.caption = lang::pick(u"TOTAL ECOSYSTEM REVENUE"_s, u"إجمالي إيرادات المنظومة"_s),
        .value = moneyText(o.grossRevenue()),
        .subLabel = published + lang::pick(u" published courses"_s, u" دورة منشورة"_s),
        .icon = u"account_balance"_s,
        .accent = AppColors::argb(0xFF10B981)});
    m_kpis[1]->setContent({.caption = lang::pick(u"REGISTERED PLATFORM USERS"_s, u"مستخدمو المنصة المسجلون"_s),
        .value = QString::number(o.totalUsers()),
        .subLabel = QString::number(o.studentCount()) + lang::pick(u" students • "_s, u" طالب • "_s) +
                    QString::number(o.instructorCount()) + lang::pick(u" instructors"_s, u" مدرب"_s),
        .icon = u"groups"_s,
        .accent = AppColors::argb(0xFF00D2FF)});
    // The count and the amount come from the same overview, so the value and the line under it
    // describe the same moment.
    m_kpis[2]->setContent({.caption = lang::pick(u"PENDING PAYOUT REQUESTS"_s, u"طلبات السحب المعلقة"_s),
        .value = QString::number(o.pendingPayoutsCount()) + lang::pick(u" Pending"_s, u" معلق"_s),
        .subLabel = moneyText(o.pendingPayoutsAmount()) +
                    lang::pick(u" awaiting approval"_s, u" بانتظار الاعتماد"_s),
        .icon = u"hourglass_top"_s,
        .accent = AppColors::argb(0xFFFFC107)});
}

void AdminCommandCenterView::_applySectionViews()
{
    // Hands over the users and mail views, and renews the heading of the panel if one is shown.
    const AdminCommandCenterViewState &s = m_state;
    m_users->setView({.directory = s.users.value(),
        .roleOptions = s.roleOptions,
        .roleFilter = s.roleFilter,
        .busyUserIds = s.busyUserIds()});
    m_mail->setView({.directory = s.mail.value(),
        .loading = s.mail.isLoading(),
        .error = s.mail.error(),
        .busy = s.mailAction.isRunning(),
        .credentialsLine = s.credentialsLine});
    // The cast gives null when there is no panel, so the title is looked up only while
    // m_panelSection holds a real section and not -1. Setting the heading again keeps it in the
    // current language.
    if (auto *panel = qobject_cast<AdminStandInSection *>(m_panel))
        panel->setHeading(consoleSectionTitle(m_panelSection));
}

// Hidden widgets take no room in a box layout, so switching visibility is enough to make the
// column look like a single section.
void AdminCommandCenterView::_applySections()
{
    const int section = m_state.sectionIndex;
    m_kpiGrid->setVisible(section == adminconsole::overviewSection);
    // The one section widget with two homes: both conditions must stay together, or the shared
    // card vanishes from one of them.
    m_driveCard->setVisible(section == adminconsole::overviewSection || section == adminconsole::systemSection);
    m_divisions->setVisible(section == adminconsole::overviewSection);
    m_healthPanel->setVisible(section == adminconsole::systemSection);
    m_videoCard->setVisible(section == adminconsole::systemSection);
    m_policyCard->setVisible(section == adminconsole::policiesSection);
    m_curation->setVisible(section == adminconsole::curationSection);
    m_certsInquiries->setVisible(section == adminconsole::certsInquiriesSection);
    m_mail->setVisible(section == adminconsole::mailSection);
    m_users->setVisible(section == adminconsole::usersSection);
    _switchPanel();
}

// Sections 7 to 9 are made when shown and dropped when another section is shown.
void AdminCommandCenterView::_switchPanel()
{
    const int section = m_state.sectionIndex;
    // -1 stands for "no panel", so moving between two lasting sections compares equal below and
    // does nothing.
    const int wanted = section >= adminconsole::firstPanelSection ? section : -1;
    // This method runs with each _applyState; without the early return the panel would be rebuilt
    // whenever any answer arrives, losing what it holds.
    if (wanted == m_panelSection)
        return;
    discardWidget(m_panel);
    // Cleared at once, because _applySectionViews reads this pointer and must not reach a widget
    // that has been discarded.
    m_panel = nullptr;
    m_panelSection = wanted;
    if (wanted < 0)
        return;
    // Indexed by the distance from the first panel section, so the order must follow the section
    // numbers: section 8 gives 8 - 7 = 1, the division panel.
    static const char *const keys[] = {
        "admin_website_settings_panel", "admin_division_cms_panel", "admin_economy_referral_panel"};
    auto *panel = new AdminStandInSection(
        QString::fromLatin1(keys[wanted - adminconsole::firstPanelSection]), m_column->parentWidget());
    panel->setHeading(consoleSectionTitle(wanted));
    panel->setLines({}, false);
    // Goes in just before the closing stretch. In a column of 13 items the panel takes index 12
    // and the stretch moves to 13; appending it would leave the empty space above the panel.
    m_column->insertWidget(m_column->count() - 1, panel);
    m_panel = panel;
}

void AdminCommandCenterView::_applyHeaderWidth()
{
    // The limits apply to the header, not the page: with side margins of 28, a page 1000 wide
    // leaves it at most 944, which is still stacked. The two limits are independent, so a header
    // 700 wide is stacked but keeps the larger title.
    const int width = m_header->width();
    const bool wide = width >= 960;
    const bool smallTitle = width < 600;
    // Turning the layout can resize the header and so lead back here through the event filter;
    // comparing with the remembered value ends that round and spares needless layout work.
    if (m_shownWideHeader != wide) {
        m_shownWideHeader = wide;
        m_headerRow->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // In a row the button is centred against the texts. In a stack it keeps its own width at
        // the leading edge, which Qt mirrors to the right in a right-to-left layout.
        m_headerRow->setAlignment(m_refresh, wide ? Qt::AlignVCenter : (Qt::AlignLeading | Qt::AlignTop));
    }
    // The title's style is set nowhere else, so an unset remembered value makes the first call
    // apply it: 20 below a width of 600, 24 from there on.
    if (m_shownSmallTitle != smallTitle) {
        m_shownSmallTitle = smallTitle;
        m_title->setStyleSheet(u"color: %1; %2"_s.arg(
            AppColors::css(AppColors::white), cssFont(AppTheme::current().headingFont(smallTitle ? 20 : 24, 800))));
    }
}

void AdminCommandCenterView::_applyWidth()
{
    const bool narrow = width() < narrowBelow;
    // The remembered value starts a change of margins only when the limit is crossed, not at each
    // step of a drag.
    if (m_shownNarrow == narrow)
        return;
    m_shownNarrow = narrow;
    // Left, top and right shrink on a narrow page, while the bottom margin is 28 in both cases.
    // New side margins change the header's width, which the event filter then picks up.
    m_column->setContentsMargins(narrow ? 16 : 28, narrow ? 16 : 24, narrow ? 16 : 28, 28);
}

void AdminCommandCenterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Comes after the base class and uses the page's own width, which already has its new value
    // when a resize event arrives.
    _applyWidth();
}

bool AdminCommandCenterView::eventFilter(QObject *watched, QEvent *event)
{
    // The event is looked at but not consumed, so the header still handles its own resize.
    if (watched == m_header && event->type() == QEvent::Resize)
        _applyHeaderWidth();
    return QWidget::eventFilter(watched, event);
}

void AdminCommandCenterView::changeEvent(QEvent *event)
{
    // The page's own texts are chosen inside _applyState, so applying the state again is enough to
    // translate them without loading anything.
    if (event->type() == QEvent::LanguageChange) {
        m_shownSmallTitle.reset(); // the faces follow the language's theme
        _applyState();
    }
    QWidget::changeEvent(event);
}

// ----- Loading -----------------------------------------------------------------------------------

// The full reload: the seven loaders at once, in this order; each applies its own answer.
void AdminCommandCenterView::_loadAdminDashboard(std::function<void()> afterwards)
{
    // A QCoro task starts running when its loader is called, so the requests are already under way
    // while the list is being filled; the list serves to wait for the last of them.
    std::vector<QCoro::Task<bool>> loads;
    loads.push_back(_loadOverview());
    loads.push_back(_loadSystemHealth());
    loads.push_back(_loadVideoSettings());
    loads.push_back(_loadAdminUsers());
    loads.push_back(_loadCertsAndInquiries());
    loads.push_back(_loadSettings());
    loads.push_back(_loadAdminCourses());
    // This tracks the round as a whole, apart from the state of the single loads. The callback
    // ignores the result, so `afterwards` runs once the round has ended even if some loads failed.
    trackAction(
        this, m_state.refreshing, allEnded(std::move(loads)),
        [afterwards = std::move(afterwards)](const Result<void> &) {
            if (afterwards)
                afterwards();
        },
        [this] { _applyState(); });
}

namespace {

// True right after a load of `value` took a new answer (not at its start, not after a failure).
template <typename T>
bool consoleTookAnswer(const Refreshable<T> &value)
{
    // Needed because a loader's callback also runs when a load starts, while the value is still
    // the earlier answer. Acting then would treat old data as new.
    return !value.isLoading() && !value.isFailed();
}

} // namespace

QCoro::Task<bool> AdminCommandCenterView::_loadOverview()
{
    return trackAwaited(this, m_state.overviewStats, readConsoleOverview(m_api), [this] {
        // An overview without a drive leaves the last known drive in place instead of blanking the
        // card.
        if (consoleTookAnswer(m_state.overviewStats) && m_state.overviewStats.value().drive())
            m_state.storageDrive = *m_state.overviewStats.value().drive();
        _applyState();
    });
}

QCoro::Task<bool> AdminCommandCenterView::_loadSystemHealth()
{
    // A failure is silent: the panel keeps what it showed.
    return trackAwaited(this, m_state.systemHealth, readConsoleHealth(m_api), [this] {
        // Writes to the same field as the overview load. In a full reload the two run side by
        // side, so the answer that arrives later decides what the card shows.
        if (consoleTookAnswer(m_state.systemHealth) && m_state.systemHealth.value().drive())
            m_state.storageDrive = *m_state.systemHealth.value().drive();
        _applyState();
    });
}

QCoro::Task<bool> AdminCommandCenterView::_loadVideoSettings()
{
    // A failure is silent: the card keeps its values.
    return trackAwaited(this, m_state.videoSettings, m_api->getVideoSettings(), [this] {
        // The check matters for unsaved choices: without it, the callback at the start of a reload
        // would already put the previous answer over them. A new answer replaces the whole
        // profile.
        if (consoleTookAnswer(m_state.videoSettings))
            m_state.videoProfile = m_state.videoSettings.value();
        _applyState();
    });
}

// ----- Users and roles ---------------------------------------------------------------------------

// The directory for the chosen chip and the search text; an answer that offers roles replaces the
// role options. A failure changes nothing and shows nothing.
QCoro::Task<bool> AdminCommandCenterView::_loadAdminUsers()
{
    // Role and search text are read once, when the load starts; what is typed while it runs counts
    // for the next load.
    ApiService::AdminUserQuery query{.role = m_state.roleFilter, .search = m_users->searchText()};
    return trackAwaited(this, m_state.users, readConsoleUsers(m_api, std::move(query)), [this] {
        // An answer without assignable roles keeps the earlier options, so the role menus and the
        // account dialog do not go empty after such an answer.
        if (consoleTookAnswer(m_state.users) && !m_state.users.value().assignableRoles().isEmpty())
            m_state.roleOptions = m_state.users.value().assignableRoles();
        _applyState();
    });
}

// For callers that do not wait, such as a filter or search. Letting go of a QCoro task does not
// cancel it; the load ends by itself and applies the state.
void AdminCommandCenterView::_startUsersLoad()
{
    auto loading = _loadAdminUsers();
    Q_UNUSED(loading); // runs on by itself
}

void AdminCommandCenterView::_showUsersNotice(const QString &message, bool isError)
{
    staffnotice::showSectionNotice(this, message, isError);
}

// The account's controls are disabled until its request (and the reload after a success) ends; a
// failure shows its text and reloads nothing.
void AdminCommandCenterView::_runUserAction(qint64 userId, QCoro::Task<void> action)
{
    // Each user id has its own tracked action, created on first use, so work on one account leaves
    // the controls of the others usable.
    trackAction(
        this, m_state.userActions[userId], std::move(action),
        [this](const Result<void> &result) {
            if (!result.ok())
                _showUsersNotice(result.error(), true);
        },
        [this] { _applyState(); });
}

// After a change: the directory is read again, then the answer's message (or `fallback`) shows.
QCoro::Task<void> AdminCommandCenterView::_reloadUsersThenNotice(const Json &answer, const QString &fallback)
{
    // The message is copied out first because `answer` is a reference that need not last until the
    // reload has ended.
    const QString message = jsonread::answerMessage(answer).value_or(fallback);
    // The reload's outcome is ignored: the change has already succeeded, so its notice shows even
    // if the directory could not be read again.
    return thenWhileAlive(this, _loadAdminUsers(),
        [message](AdminCommandCenterView *page, bool) { page->_showUsersNotice(message); });
}

void AdminCommandCenterView::_changeUserRole(const DirectoryUser &user, const QString &role)
{
    // The continuation returns the reload as a task, so the tracked action covers both the request
    // and the reload. It gets the page as an argument and runs only if the page still exists.
    _runUserAction(user.id(), thenWhileAlive(this, m_api->updateAdminUserRole(role, user.id()),
        [](AdminCommandCenterView *page, const Json &answer) {
            return page->_reloadUsersThenNotice(
                answer, lang::pick(u"User role updated."_s, u"تم تحديث دور المستخدم."_s));
        }));
}

void AdminCommandCenterView::_toggleUserSuspend(const DirectoryUser &user)
{
    // Sends the id alone and no wanted state, so the reload is what tells the page whether the
    // account is now suspended.
    _runUserAction(user.id(), thenWhileAlive(this, m_api->toggleAdminSuspendUser(user.id()),
        [](AdminCommandCenterView *page, const Json &answer) {
            return page->_reloadUsersThenNotice(
                answer, lang::pick(u"Account status updated."_s, u"تم تحديث حالة الحساب."_s));
        }));
}

// The dialog is the console's child: it goes with the console, and nothing is sent then.
void AdminCommandCenterView::_openCreateDepartmentUserDialog()
{
    // The dialog gets the role options as they stand when it opens; they come from the latest
    // directory answer that offered some.
    StaffAccountDialog::ask(this, m_state.roleOptions, [this](const StaffAccountDialog::Entries &entries) {
        _createDepartmentUser(
            {.name = entries.name, .email = entries.email, .password = entries.password, .role = entries.role});
    });
}

void AdminCommandCenterView::_createDepartmentUser(ApiService::DepartmentUserDraft draft)
{
    // Each creation gets its own tracked entry, so a second one can start while the first is
    // running. The number is one above the highest key, so with entries 1 and 2 present the next
    // is 3, and an empty map starts at 1.
    const int serial = m_state.staffCreations.empty() ? 1 : m_state.staffCreations.rbegin()->first + 1;
    trackAction(
        this, m_state.staffCreations[serial],
        thenWhileAlive(this, m_api->createDepartmentUser(std::move(draft)),
            [](AdminCommandCenterView *page, const Json &answer) {
                return page->_reloadUsersThenNotice(
                    answer, lang::pick(u"Account created successfully."_s, u"تم إنشاء الحساب بنجاح."_s));
            }),
        [this](const Result<void> &result) {
            // A failure shows its text and skips the reload, which sits in the success branch
            // above. No state is applied at this point, since no widget shows whether a creation
            // is running.
            if (!result.ok())
                _showUsersNotice(result.error(), true);
        });
}

void AdminCommandCenterView::_openUserProfileDialog(const DirectoryUser &user)
{
    // A record without a positive id cannot be addressed as a user, so the request to open its
    // profile is ignored.
    if (user.id() <= 0)
        return;
    UserProfileStandInDialog::open(this, user);
}

// A refused list does not fail this load: it is reported in the view's own error texts, so one
// half can show entries while the other shows its error.
QCoro::Task<bool> AdminCommandCenterView::_loadCertsAndInquiries()
{
    return trackAwaited(
        this, m_state.certsAndInquiries, readConsoleCertsAndInquiries(m_api), [this] { _applyState(); });
}

QCoro::Task<bool> AdminCommandCenterView::_loadSettings()
{
    // A failure, or a rule that is not a usable number, leaves the counter as it is.
    return trackAwaited(this, m_state.settings, m_api->getAdminSettings(), [this] {
        // As with the video profile, this keeps the callback at the start of a reload from putting
        // the previously loaded rule over a count changed with the buttons.
        if (consoleTookAnswer(m_state.settings)) {
            if (const std::optional<int> rule = adminconsole::examQuestionsFromSettings(m_state.settings.value()))
                m_state.requiredExamQuestions = *rule;
        }
        _applyState();
    });
}

// Returned as a task because the course changes and the deletion wait for it before they show
// their notice; the dashboard reload waits for it too.
QCoro::Task<bool> AdminCommandCenterView::_loadAdminCourses()
{
    // Never fails: the client falls back to the catalogue.
    return trackAwaited(this, m_state.adminCourses, m_api->getAdminAllCourses(), [this] { _applyState(); });
}

// ----- Certified-course policy ------------------------------------------------------------------

void AdminCommandCenterView::_changeExamQuestions(int delta)
{
    // At the upper limit an increase gives one too many and is clamped back, so the buttons need
    // no guard of their own. The new count stays on the page until it is saved.
    m_state.requiredExamQuestions = std::clamp(
        m_state.requiredExamQuestions + delta, adminconsole::minExamQuestions, adminconsole::maxExamQuestions);
    _applyState();
}

void AdminCommandCenterView::_saveMinExamQuestions()
{
    const int sent = m_state.requiredExamQuestions; // the notice names this one, whatever "+" does meanwhile
    // The setting is sent as text, so 40 goes out as "40". A failed save keeps the chosen count on
    // the card, ready for another try.
    trackAction(
        this, m_state.examRuleSave, m_api->updateAdminSettings({{u"min_exam_questions"_s, QString::number(sent)}}),
        [this, sent](const Result<Json> &result) {
            if (!result.ok()) {
                staffnotice::showSectionNotice(this, result.error(), true);
                return;
            }
            staffnotice::showSectionNotice(this,
                lang::pick(u"Platform Rule Saved: Instructors must provide at least %1 exam questions for certified courses."_s,
                    u"تم حفظ سياسة المنصة: يجب على المدربين توفير %1 سؤال اختبار على الأقل للدورات المعتمدة."_s)
                    .arg(sent));
        },
        [this] { _applyState(); });
}

// ----- Video profile -------------------------------------------------------------------------------

void AdminCommandCenterView::_chooseResolution(const QString &value)
{
    // The choice arrives as text; one that cannot be read changes nothing, so width and height are
    // replaced together or not at all.
    const std::optional<videoprofile::Resolution> resolution = videoprofile::parseResolution(value);
    if (!resolution)
        return;
    m_state.videoProfile.videoWidth = resolution->width;
    m_state.videoProfile.videoHeight = resolution->height;
    _applyState();
}

void AdminCommandCenterView::_saveVideoProfile()
{
    // The stored values as they stand (the bitrate unclamped); nothing is read back afterwards.
    const ApiService::VideoSettings sent = m_state.videoProfile;
    // The callback holds its own copy of what was sent, so the notice describes the saved profile
    // even if other values are picked while the request runs.
    trackAction(
        this, m_state.videoProfileSave, m_api->updateVideoSettings(sent),
        [this, sent](const Result<Json> &result) {
            if (!result.ok()) {
                staffnotice::showSectionNotice(this, result.error(), true);
                return;
            }
            staffnotice::showSectionNotice(this,
                videoprofile::savedNotice(sent.videoWidth, sent.videoHeight, sent.videoBitrate, sent.audioBitrate));
        },
        [this] { _applyState(); });
}

// ----- Front-page curation -------------------------------------------------------------------------

namespace {

constexpr std::chrono::milliseconds courseChangeNoticeTime{2000};

} // namespace

void AdminCommandCenterView::_toggleRecommended(const CourseModel &course, bool on)
{
    // The request carries only the course id; `on` goes into the notice alone. The notice is built
    // now and passed by value, so the course reference is not needed once the request is under
    // way.
    _runCourseChange(m_api->toggleCourseRecommended(course.id()),
        curation::recommendedNotice(curation::courseTitle(course), on), AppColors::argb(0xFFFF6F00));
}

void AdminCommandCenterView::_toggleTrending(const CourseModel &course, bool on)
{
    _runCourseChange(m_api->toggleCourseTrending(course.id()),
        curation::trendingNotice(curation::courseTitle(course), on), AppColors::argb(0xFFFF2A4B));
}

void AdminCommandCenterView::_chooseProgramType(const CourseModel &course, const QString &value)
{
    // The same value goes to the server and into the notice, and the page's own list changes only
    // through the reload that follows.
    _runCourseChange(m_api->updateCourseProgramType({.courseId = course.id(), .programType = value}),
        curation::programTypeNotice(curation::courseTitle(course), value), AppColors::argb(0xFF10B981));
}

// A change of a course's flags or type: the request, then the course list's reload, then the
// notice (none of them reloads the shell's list). No busy guard: every change sends its request.
void AdminCommandCenterView::_runCourseChange(QCoro::Task<void> request, QString notice, QColor color)
{
    // The lambda captures nothing on purpose: a coroutine keeps its parameters in its frame, but
    // captures would stay in the lambda object, which is destroyed when this method returns while
    // the coroutine is still suspended.
    auto flow = [](AdminCommandCenterView *page, QCoro::Task<void> sending, QString text,
                    QColor fill) -> QCoro::Task<void> {
        auto answering = resultWhileAlive(page, std::move(sending));
        // An empty optional means that the page was destroyed during the wait. It must be tested
        // after each wait and before `page` is used again, since the pointer is then dangling.
        const std::optional<Result<void>> sent = co_await std::move(answering);
        if (!sent)
            co_return; // the console is gone
        if (!sent->ok()) {
            staffnotice::showSectionNotice(page, sent->error(), true); // nothing reloads
            co_return;
        }
        auto reloading = resultWhileAlive(page, page->_loadAdminCourses());
        const std::optional<Result<bool>> reloaded = co_await std::move(reloading);
        // Only the page's survival is checked. A reload that failed still leads to the notice,
        // because the change itself was accepted.
        if (!reloaded)
            co_return;
        staffnotice::showColoredNotice(page, text, fill, courseChangeNoticeTime);
    };
    auto running = flow(this, std::move(request), std::move(notice), color);
    Q_UNUSED(running); // runs on by itself; it catches everything
}

// Asks first and leaves the work to _deleteAdminCourse. The answer's callback holds a copy of the
// course, since a reload can replace the list behind the reference while the question is open.
void AdminCommandCenterView::_confirmAndDeleteAdminCourse(const CourseModel &course)
{
    // A course without an id cannot be named in a request, and one that is already being deleted
    // must not be asked about again.
    if (course.id().isEmpty() || m_state.deletingCourseIds.contains(course.id()))
        return;
    const QString title = curation::courseTitle(course);
    // The dialog is the console's child: gone with it, and its answer with it. Only its confirming
    // button goes on; Cancel is the default button, so Enter deletes nothing.
    ChoiceDialog *dialog = ChoiceDialog::ask(this,
        {.key = u"admin_delete_course_dialog"_s,
            .icon = u"delete_forever"_s,
            .iconColor = AppColors::argb(0xFFFF4D6D),
            .title = lang::pick(u"Delete Course Permanently?"_s, u"حذف الدورة نهائياً؟"_s),
            .message = curation::deleteQuestion(title),
            .cancelText = lang::pick(u"Cancel"_s, u"إلغاء"_s),
            .confirmText = lang::pick(u"Delete Course"_s, u"حذف الدورة"_s),
            .confirmColor = AppColors::argb(0xFFD41838),
            .borderColor = AppColors::argb(0xFFFF2A4B)},
        [this, course](const QString &) { _deleteAdminCourse(course); });
    dialog->confirmButton()->setObjectName(u"admin_confirm_delete_course_btn"_s);
}

// The deletion once confirmed: the busy mark, the delete, the course list's reload, the shell's
// reload started without waiting, the notice; the mark goes whatever happened.
void AdminCommandCenterView::_deleteAdminCourse(const CourseModel &course)
{
    const QString id = course.id();
    // The mark is set and applied before the request starts, so the course shows as busy at once
    // and the check above turns away another attempt.
    m_state.deletingCourseIds.insert(id);
    _applyState();
    // Captures nothing, for the same reason as in _runCourseChange: the id and title must live in
    // the coroutine's frame across its waits.
    auto flow = [](AdminCommandCenterView *page, QString id, QString title) -> QCoro::Task<void> {
        auto deleting = resultWhileAlive(page, page->m_api->deleteAdminCourse(id));
        const std::optional<Result<Json>> deleted = co_await std::move(deleting);
        if (!deleted)
            co_return; // the console is gone
        if (deleted->ok()) {
            // The reload comes before the mark is removed, so the deleted course does not become
            // usable again for a moment in the old list.
            auto reloading = resultWhileAlive(page, page->_loadAdminCourses());
            const std::optional<Result<bool>> reloaded = co_await std::move(reloading);
            if (!reloaded)
                co_return;
            // The callback is optional in the context, so it is tested before the call.
            if (page->m_context.reloadCourses)
                page->m_context.reloadCourses();
            staffnotice::showSectionNotice(page, curation::deletedNotice(title));
        } else {
            staffnotice::showSectionNotice(page, deleted->error(), true);
        }
        // Reached after success and failure alike; a failed deletion thus makes the course usable
        // again. The early returns skip it because the state has gone with the page.
        page->m_state.deletingCourseIds.remove(id);
        page->_applyState();
    };
    auto running = flow(this, id, curation::courseTitle(course));
    Q_UNUSED(running); // runs on by itself; it catches everything
}

// ----- Team mail ---------------------------------------------------------------------------------

QCoro::Task<bool> AdminCommandCenterView::_loadMailboxes()
{
    return trackAwaited(this, m_state.mail, readConsoleMailDirectory(m_api), [this] {
        // A relay host in the answer fills the relay's host and port fields; login and key never.
        if (consoleTookAnswer(m_state.mail)) {
            const MailRelayState &relay = m_state.mail.value().relay();
            // An answer without a host leaves the fields alone, so a relay address that is being
            // typed is not wiped by a reload.
            if (!relay.host().isEmpty())
                m_mail->setRelayAddress(relay.host(), relay.portText());
        }
        _applyState();
    });
}

void AdminCommandCenterView::_startMailboxLoad()
{
    auto loading = _loadMailboxes();
    Q_UNUSED(loading); // runs on by itself
}

void AdminCommandCenterView::_showMailNotice(const QString &message, bool isError)
{
    staffnotice::showMailNotice(this, message, isError);
}

// Creating, resetting, removing and saving the relay share one tracked action, so the mail section
// is busy as a whole while one of them runs. On success the notice comes from the action itself.
void AdminCommandCenterView::_runMailAction(QCoro::Task<void> action)
{
    trackAction(
        this, m_state.mailAction, std::move(action),
        [this](const Result<void> &result) {
            if (!result.ok())
                _showMailNotice(result.error(), true);
        },
        [this] { _applyState(); });
}

void AdminCommandCenterView::_createTeamMailbox()
{
    // An unusable name gives an empty result and ends here with a notice; nothing is sent and the
    // typed text stays.
    const std::optional<QString> name = teammail::newMailboxName(m_mail->newUserName());
    if (!name) {
        _showMailNotice(lang::pick(u"Enter a mailbox username (at least 2 characters)."_s,
                            u"أدخل اسم مستخدم لصندوق البريد (حرفين على الأقل)."_s),
            true);
        return;
    }
    const QString password = m_mail->newPassword().trimmed();
    // The password is left unset when the field is blank, so an empty string is never sent as a
    // password. A field holding only spaces counts as blank because of the trim.
    ApiService::MailboxDraft draft{.localPart = *name};
    if (!password.isEmpty())
        draft.password = password;
    // The cleaned name is copied into the continuation, which needs it for the credentials after
    // the input field may have changed.
    _runMailAction(thenWhileAlive(this, m_api->createAdminMailbox(std::move(draft)),
        [name = *name](AdminCommandCenterView *page, const Json &answer) {
            return page->_mailboxCreated(name, answer);
        }));
}

QCoro::Task<bool> AdminCommandCenterView::_mailboxCreated(const QString &name, const Json &answer)
{
    // This refers into the state, so the domain and webmail values must be used before the reload
    // at the end can replace the directory.
    const MailDirectory &mail = m_state.mail.value();
    const MailboxCredentials credentials = MailboxCredentials::fromAnswer(answer, name, mail.domain());
    // Cleared only here, after the server has accepted the mailbox; a failed creation keeps the
    // entries for another try.
    m_mail->clearNewMailbox();
    m_state.credentialsLine = credentials.line(lang::isArabic(), mail.webmail());
    _showMailNotice(jsonread::answerMessage(answer).value_or(
        lang::pick(u"Mailbox %1 created."_s, u"تم إنشاء صندوق البريد %1."_s).arg(credentials.address())));
    // Shows the new credentials at once, without waiting for the reload.
    _applyState();
    // Returning the reload makes it part of the tracked action, so the section stays busy until
    // the new mailbox can be listed.
    return _loadMailboxes();
}

void AdminCommandCenterView::_resetMailboxPassword(const QString &localPart)
{
    // The full address is for the dialog's title; the request below sends the local part.
    const QString address = localPart + u'@' + m_state.mail.value().domain();
    // The dialog is the console's child: it goes with the console, and its answer with it.
    ChoiceDialog::ask(this,
        {.key = u"admin_mail_reset_dialog"_s,
            .icon = u"lock_reset"_s,
            .title = lang::pick(u"Reset Password: %1"_s, u"إعادة تعيين كلمة المرور: %1"_s).arg(address),
            .fieldLabel = lang::pick(u"New Password (optional — leave blank to auto-generate)"_s,
                u"كلمة المرور الجديدة (اختياري — اتركه فارغاً للتوليد التلقائي)"_s),
            .cancelText = lang::pick(u"Cancel"_s, u"إلغاء"_s),
            .confirmText = lang::pick(u"Reset Password"_s, u"إعادة تعيين كلمة المرور"_s),
            .confirmColor = AppColors::argb(0xFF00D2FF),
            .confirmTextColor = Qt::black},
        [this, localPart](const QString &typed) {
            // A blank entry leaves the password unset, which the field's label describes as asking
            // for a generated one. Other text is passed on as the dialog delivers it.
            ApiService::MailboxDraft draft{.localPart = localPart};
            if (!typed.isEmpty())
                draft.password = typed;
            // The continuation returns no task here, so the busy state ends with this request.
            _runMailAction(thenWhileAlive(this, m_api->resetAdminMailboxPassword(std::move(draft)),
                [localPart](AdminCommandCenterView *page, const Json &answer) {
                    page->_mailboxPasswordReset(localPart, answer); // no reload
                }));
        });
}

// Replaces the credentials line of whatever mailbox was created or reset before, so copying takes
// the latest one. It has to apply the state itself, because no reload follows to do so.
void AdminCommandCenterView::_mailboxPasswordReset(const QString &localPart, const Json &answer)
{
    const MailDirectory &mail = m_state.mail.value();
    const MailboxCredentials credentials = MailboxCredentials::fromAnswer(answer, localPart, mail.domain());
    m_state.credentialsLine = credentials.line(lang::isArabic(), mail.webmail());
    _showMailNotice(jsonread::answerMessage(answer).value_or(
        lang::pick(u"Password updated for %1."_s, u"تم تحديث كلمة المرور للحساب %1."_s).arg(credentials.address())));
    _applyState();
}

void AdminCommandCenterView::_deleteTeamMailbox(const QString &localPart)
{
    // Built before the question and captured, so the notice names the same address as the dialog
    // even if the directory has changed since.
    const QString address = localPart + u'@' + m_state.mail.value().domain();
    ChoiceDialog::ask(this,
        {.key = u"admin_mail_remove_dialog"_s,
            .icon = u"delete_forever"_s,
            .iconColor = AppColors::argb(0xFFFF4D6D),
            .title = lang::pick(u"Remove Team Mailbox?"_s, u"إزالة صندوق بريد الفريق؟"_s),
            .message = lang::pick(u"This revokes IMAP, SMTP, and Webmail login for %1."_s,
                u"سيؤدي هذا إلى إلغاء صلاحية الدخول عبر IMAP وSMTP وبريد الويب للحساب %1."_s)
                           .arg(address),
            .cancelText = lang::pick(u"Cancel"_s, u"إلغاء"_s),
            .confirmText = lang::pick(u"Remove Mailbox"_s, u"إزالة الصندوق"_s),
            .confirmColor = AppColors::argb(0xFFD41838)},
        [this, localPart, address](const QString &) {
            _runMailAction(thenWhileAlive(this, m_api->deleteAdminMailbox(localPart),
                [address](AdminCommandCenterView *page, const Json &answer) {
                    // The notice shows before the reload starts, so the removal is confirmed even
                    // if the list cannot be read afterwards.
                    page->_showMailNotice(jsonread::answerMessage(answer).value_or(
                        lang::pick(u"Removed %1."_s, u"تمت إزالة %1."_s).arg(address)));
                    return page->_loadMailboxes();
                }));
        });
}

void AdminCommandCenterView::_saveMailRelay()
{
    const QString host = m_mail->relayHost().trimmed();
    const int port = teammail::relayPort(m_mail->relayPortText());
    const QString login = m_mail->relayLogin().trimmed();
    // Host and login are trimmed, but the key is not: a space in it may belong to the secret, and
    // dropping one would change it.
    const QString key = m_mail->relayKey(); // as typed
    // The three texts must be present before anything is sent. The port is not among them; what
    // relayPort makes of its field goes along as it is.
    if (host.isEmpty() || login.isEmpty() || key.isEmpty()) {
        _showMailNotice(lang::pick(u"Enter SMTP relay host, username, and SMTP key."_s,
                            u"أدخل مضيف ترحيل SMTP واسم المستخدم ومفتاح SMTP."_s),
            true);
        return;
    }
    _runMailAction(thenWhileAlive(this,
        m_api->updateAdminMailRelay({.host = host, .port = port, .username = login, .password = key}),
        [](AdminCommandCenterView *page, const Json &answer) {
            // The key leaves the form once the relay has been accepted, while after a failure it
            // stays so that the save can be repeated without typing it again.
            page->m_mail->clearRelayKey();
            page->_showMailNotice(jsonread::answerMessage(answer).value_or(
                lang::pick(u"SMTP relay configured."_s, u"تم تكوين مرحّل SMTP بنجاح."_s)));
            // The reload also writes the host and port from the server's answer back into the
            // fields, so they show what was stored.
            return page->_loadMailboxes();
        }));
}

void AdminCommandCenterView::_copyCredentials()
{
    // There is nothing to copy until a mailbox has been created or its password reset on this
    // page, and then no notice shows either.
    if (!m_state.credentialsLine)
        return;
    SecretClipboard::copy(*m_state.credentialsLine);
    _showMailNotice(lang::pick(u"Credentials copied to clipboard."_s, u"تم نسخ بيانات الدخول إلى الحافظة."_s));
}
