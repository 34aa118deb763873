#pragma once
// AdminUserProfileDialog (key "admin_user_profile_dialog"): what the server holds about one
// account, read-only, opened modally by the users and roles section for one directory row with the
// console's client. It keeps 24 from the window's edges and grows to at most 980 x 760; a click
// beside it, Escape or its close button close it, and the focus goes back to where it was.
//
// Header (always): the avatar with the initials (red when suspended), the name ("User" when
// missing), the role, standing and verified-instructor pills, the e-mail, "Referral Code: <code>"
// and "Joined: <date>", the refresh button ("Refresh Profile", unavailable while loading) and the
// close button. It shows the stored profile's user, else the row the dialog was opened for.
//
// Body: the cyan spinner while loading; the error state (icon, text, "Retry") after a failure;
// else the six figures, the tabs (Overview & Info, Enrolled & Payments, Authored & Sales, Wallet &
// Payouts, Certificates; Ctrl+Tab and Ctrl+Shift+Tab move between them) and the selected tab's
// page, which scrolls by itself. The selected tab survives every reload; a failed reload keeps the
// stored profile. Lists build rows only as they scroll into view.
//
// A page of the page pattern (presentation/pages/page_task.h): one load at a time (the refresh
// button waits for it), an answer that comes after the dialog closed is dropped.

#include "data/models/directory_user.h"
#include "data/models/user_profile.h"
#include "presentation/pages/refreshable.h"
#include "presentation/widgets/dialog_frame.h"

#include <QPointer>
#include <QtGlobal>

#include <array>
#include <memory>

class ApiService;
class KeyedTabBar;
class LongListView;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TagLabel;
class TextLabel;

struct AdminUserProfileDialogState {
    enum Tab { OverviewTab = 0, EnrolledTab, AuthoredTab, WalletTab, CertificatesTab, TabCount };

    // The last profile taken (null until one came); a failed reload keeps it.
    Refreshable<std::shared_ptr<const UserProfile>> profile;
    int tab = OverviewTab;

    bool isLoading() const { return profile.isLoading(); }
    // The account the header and the overview show: the stored profile's, else the seed row's.
    ProfileUser shownUser(const ProfileUser &seed) const;
};

class AdminUserProfileDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int largestWidth = 980;
    static constexpr int largestHeight = 760;
    static constexpr int windowMargin = 24;

    AdminUserProfileDialog(qint64 userId, const DirectoryUser &seedUser, std::shared_ptr<ApiService> apiService,
        QWidget *parent);
    ~AdminUserProfileDialog() override;

    // Opens the dialog above `parent` (window-modal, deleted when closed); the focus goes back to
    // the widget that had it when the dialog closes.
    static AdminUserProfileDialog *open(
        QWidget *parent, qint64 userId, const DirectoryUser &seedUser, std::shared_ptr<ApiService> apiService);

    const AdminUserProfileDialogState &state() const { return m_state; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _build();
    QWidget *_buildHeader();
    QWidget *_buildBody();
    // A new, empty content for the page of `tab` (the one before is let go); its column.
    QVBoxLayout *_freshPage(int tab);
    void _applyState();
    void _applyHeader(bool ar);
    void _applyFigures(bool ar);
    void _applyPages(bool ar);
    void _buildOverviewTab(const ProfileUser &user, bool ar);
    void _buildEnrolledTab(bool ar);
    void _buildAuthoredAndSalesTab(const ProfileSummary &summary, bool ar);
    void _buildWalletAndPayoutsTab(const ProfileSummary &summary, bool ar);
    void _buildCertificatesTab(bool ar);
    void _selectTab(int tab);
    void _loadProfile();

    const UserProfile &_profile() const;

    qint64 m_userId = 0;
    ProfileUser m_seed;
    std::shared_ptr<ApiService> m_api;
    AdminUserProfileDialogState m_state;
    std::shared_ptr<const UserProfile> m_builtFrom; // the profile the pages show
    bool m_builtArabic = false;

    QLabel *m_avatar = nullptr;
    TextLabel *m_name = nullptr;
    TagLabel *m_rolePill = nullptr;
    TagLabel *m_statusPill = nullptr;
    TagLabel *m_verifiedPill = nullptr;
    TextLabel *m_email = nullptr;
    TextLabel *m_referral = nullptr;
    TextLabel *m_joined = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_close = nullptr;

    QStackedWidget *m_body = nullptr; // spinner, error, content
    TextLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    std::array<TextLabel *, 6> m_figureLabels{};
    std::array<TextLabel *, 6> m_figureValues{};
    KeyedTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::array<QScrollArea *, AdminUserProfileDialogState::TabCount> m_pageScrolls{};
};
