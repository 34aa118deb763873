#pragma once
// AdminCommandCenterView: the administration console. One scrolling page that shows one of ten
// sections, chosen by the shell's side navigation (the context's tab, clamped to 0..9): the
// overview (0), users and roles (1), policies (2), the system (3), front-page curation (4),
// certificates and inquiries (5), team mail (6) and the site settings, division content and economy
// panels (7 to 9, made when shown and dropped when another section is shown).
//
// Creating it starts the full reload: the seven loaders (overview, system health, video profile,
// users, certificates and inquiries, settings, courses) start together and each applies its own
// answer when it arrives; the header's button reads "Refreshing..." until all have ended. A new
// refresh counter reloads all seven whatever the section; a new tab only switches the section,
// except that team mail with no mailboxes and no mailbox load running loads them (also after the
// first frame when the console opens on it). Only the overview's failure is shown: the live
// telemetry notice, in every section, until the next full reload starts. The storage drive card
// shows the drive of whichever answer (overview or health) was applied last.
//
// The policy card's counter and the video profile's values are the console's: a full reload puts
// the server's values in (when read), the cards' controls change them, and only their save buttons
// send them. Both save buttons stay disabled until their values were read once. The curation
// section's changes each send one request, reload the course list and then say what changed; a
// deletion asks first, marks the course busy until it has ended, reloads, and starts the shell's
// course-list reload without waiting for it.
//
// Sections whose panels are not built yet show a plain listing of what the console loaded.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "data/models/admin_overview.h"
#include "data/models/course_model.h"
#include "data/models/json_read.h"
#include "data/models/mail_directory.h"
#include "data/models/storage_drive.h"
#include "data/models/system_health.h"
#include "data/models/user_directory.h"
#include "data/services/api_service_admin.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/refreshable.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/admin/certs_inquiries_section.h"

#include <QColor>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorofwd.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class AdminDivisionsSection;
class AdminStandInSection;
class BusyButton;
class CurationSection;
class ExamPolicyCard;
class VideoProfileCard;
class KpiCard;
class QBoxLayout;
class QFrame;
class QVBoxLayout;
class StorageDriveCard;
class SystemHealthPanel;
class TeamMailSection;
class TextLabel;
class UsersRolesSection;

struct AdminCommandCenterViewState {
    int sectionIndex = 0;
    // The full reload: running from its start until its seven loaders have ended.
    ActionState refreshing;

    // Each loader's data stays on screen while it loads again and after a failure; only the newest
    // request's answer is taken.
    // The overview figures of the last answer (zeros before the first).
    Refreshable<AdminOverview> overviewStats;
    Refreshable<SystemHealth> systemHealth;
    // The drive of whichever answer holding one was applied last (overview or health).
    std::optional<StorageDrive> storageDrive;

    // The user directory (users and roles): the last answer stays on screen while it loads again
    // and after a failure; only the newest request's answer is taken.
    Refreshable<UserDirectory> users;
    // The roles an administrator may give: replaced only by an answer that offers some.
    QStringList roleOptions = UserDirectory::defaultRoles();
    QString roleFilter = QStringLiteral("all");
    // A role change or suspension per account (the account's controls are disabled meanwhile).
    std::map<qint64, ActionState> userActions;
    // The staff accounts asked for (two may run at once).
    std::map<int, ActionState> staffCreations;

    // The certified-course policy: the counter (1..50), its save, and whether the platform
    // settings were read once (the save stays disabled until then).
    int requiredExamQuestions = 20;
    ActionState examRuleSave;
    Refreshable<Json> settings;

    // The video profile as read (its last answer) and as shown and edited (what a save sends).
    Refreshable<ApiService::VideoSettings> videoSettings;
    ApiService::VideoSettings videoProfile;
    ActionState videoProfileSave;

    // Both lists with each read's failure; one update after both reads ended.
    Refreshable<CertsInquiriesView> certsAndInquiries;

    Refreshable<std::vector<CourseModel>> adminCourses;
    // The courses whose deletion runs.
    QSet<QString> deletingCourseIds;

    // Team mail: the last answer stays on screen while it loads again and after a failure.
    Refreshable<MailDirectory> mail;
    // A mail action (create, reset, remove, relay save) with the reload that follows it.
    ActionState mailAction;
    // The address and password of the last create or reset: shown only here, gone with the console.
    std::optional<QString> credentialsLine;

    bool isRefreshing() const { return refreshing.isRunning(); }
    bool isSavingExamRule() const { return examRuleSave.isRunning(); }
    bool isLoadingCourses() const { return adminCourses.isLoading(); }
    // The text of the last failed overview load; none once the next full reload starts.
    const std::optional<QString> &overviewError() const { return overviewStats.error(); }
    // The drive the card shows: the kept one, else the health answer's, else an empty one.
    StorageDrive shownDrive() const;
    // True while the mailbox list is empty (nothing loaded, or a list without entries).
    bool hasNoMailboxes() const;
    // The accounts with a role or suspension request under way.
    std::set<qint64> busyUserIds() const;
};

class AdminCommandCenterView : public QWidget {
    Q_OBJECT
public:
    explicit AdminCommandCenterView(PageContext context, QWidget *parent = nullptr);
    ~AdminCommandCenterView() override;

    void setContext(PageContext context);
    const AdminCommandCenterViewState &state() const { return m_state; }
    // The panel of section 7, 8 or 9 while it is shown, else null.
    QWidget *currentPanel() const { return m_panel; }

    // The page's outer margins shrink below this width.
    static constexpr int narrowBelow = 650;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _build();
    QWidget *_buildHeader();
    QFrame *_buildTelemetryNotice();
    QWidget *_buildKpiGrid();
    void _buildSections();
    void _applyState();
    void _applyKpis();
    void _applySections();
    void _applySectionViews();
    void _applyHeaderWidth();
    void _applyWidth();
    void _showSection(int section);
    void _switchPanel();

    // `afterwards` runs once this reload has ended, unless a newer one has started.
    void _loadAdminDashboard(std::function<void()> afterwards = {});
    QCoro::Task<bool> _loadOverview();
    QCoro::Task<bool> _loadSystemHealth();
    QCoro::Task<bool> _loadVideoSettings();
    QCoro::Task<bool> _loadAdminUsers();
    void _startUsersLoad();
    void _changeUserRole(const DirectoryUser &user, const QString &role);
    void _toggleUserSuspend(const DirectoryUser &user);
    void _runUserAction(qint64 userId, QCoro::Task<void> action);
    QCoro::Task<void> _reloadUsersThenNotice(const Json &answer, const QString &fallback);
    void _openCreateDepartmentUserDialog();
    void _createDepartmentUser(ApiService::DepartmentUserDraft draft);
    void _openUserProfileDialog(const DirectoryUser &user);
    void _showUsersNotice(const QString &message, bool isError = false);
    QCoro::Task<bool> _loadCertsAndInquiries();
    QCoro::Task<bool> _loadSettings();
    QCoro::Task<bool> _loadAdminCourses();
    QCoro::Task<bool> _loadMailboxes();
    void _startMailboxLoad();
    void _showMailNotice(const QString &message, bool isError = false);
    void _runMailAction(QCoro::Task<void> action);
    void _createTeamMailbox();
    QCoro::Task<bool> _mailboxCreated(const QString &name, const Json &answer);
    void _resetMailboxPassword(const QString &localPart);
    void _mailboxPasswordReset(const QString &localPart, const Json &answer);
    void _deleteTeamMailbox(const QString &localPart);
    void _saveMailRelay();
    void _copyCredentials();
    void _changeExamQuestions(int delta);
    void _saveMinExamQuestions();
    void _chooseResolution(const QString &value);
    void _saveVideoProfile();
    void _toggleRecommended(const CourseModel &course, bool on);
    void _toggleTrending(const CourseModel &course, bool on);
    void _chooseProgramType(const CourseModel &course, const QString &value);
    void _runCourseChange(QCoro::Task<void> request, QString notice, QColor color);
    void _confirmAndDeleteAdminCourse(const CourseModel &course);
    void _deleteAdminCourse(const CourseModel &course);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    AdminCommandCenterViewState m_state;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_header = nullptr;
    QBoxLayout *m_headerRow = nullptr;
    TextLabel *m_badge = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    BusyButton *m_refresh = nullptr;
    QFrame *m_telemetry = nullptr;
    TextLabel *m_telemetryText = nullptr;
    QWidget *m_kpiGrid = nullptr;
    std::array<KpiCard *, 3> m_kpis{};
    StorageDriveCard *m_driveCard = nullptr;
    AdminDivisionsSection *m_divisions = nullptr;
    SystemHealthPanel *m_healthPanel = nullptr;
    VideoProfileCard *m_videoCard = nullptr;
    ExamPolicyCard *m_policyCard = nullptr;
    CurationSection *m_curation = nullptr;
    CertsInquiriesSection *m_certsInquiries = nullptr;
    TeamMailSection *m_mail = nullptr;
    UsersRolesSection *m_users = nullptr;
    QWidget *m_panel = nullptr;                        // sections 7..9 while shown
    int m_panelSection = -1;
    std::optional<bool> m_shownNarrow;
    std::optional<bool> m_shownWideHeader;
    std::optional<bool> m_shownSmallTitle;
};
