#pragma once
// RootNavigationGate: the app's home page; it owns in-app navigation.
//
// On every change (its own state, or a notification of the session holder) it rebuilds: reads the
// signed-in user, moves to the landing destination of a new user one frame later, resolves the
// workspace mode and writes it into the client's shared state, builds or drops the pages of its
// sixteen slots and hands each its values, and hands the scaffold what it shows.
//
//   - A slot's page is built the first time its destination is visited and kept while the user
//     may see it; a slot whose condition stops holding loses its page (built anew when it holds
//     again). Pages are made through the page registry (main/app_pages.cpp).
//   - The course list is reloaded at start (before the session holder exists, so that first
//     request carries no session token), after a sign-in, sign-out or mode switch and whenever a
//     page reports changed courses; every applied reload raises the refresh counter.
//   - Pages are pushed over the gate on its navigation stack (PageContext::openPage).
//
// Late answers are dropped: those that arrive after the gate is gone, and those of a course-list
// reload or a mode switch that a newer one has overtaken.

#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"
#include "presentation/widgets/scaffold_input.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class AdaptiveScaffold;
class AuthViewModel;
class ModalDialog;
class NavigationStack;
class PageRegistry;
class QStackedWidget;
class SearchController;
enum class PageKind;

struct RootNavigationGateState {
    // Navigation index of the shown destination.
    int selectedIndex = 0;
    // Slots whose page has been built (a slot outside holds an empty placeholder).
    std::set<int> visitedSlots{0};
    // The course list of the last applied reload: the catalogue with the user's enrolment marks.
    std::shared_ptr<const CourseList> enrolledCourses = std::make_shared<const CourseList>();
    // Raised after every applied reload of the course list.
    int refreshCounter = 0;
    // The search text as the scaffold last reported it.
    QString searchQuery;
    // A mode chosen by a staff user; none: the mode follows the user's roles.
    std::optional<QString> workspaceModeOverride;
    // "guest", or the user's id, ":" and role, as seen at the last build.
    std::optional<QString> lastUserKey;
};

class RootNavigationGate : public QWidget {
    Q_OBJECT
public:
    static constexpr int slotCount = 16;

    // `sessionHolder` gives the one shared session holder; the gate first calls it in its first
    // build (after it has started loading the course list), which is where the app root creates
    // the holder and starts the session restore. `onToggleLocale` switches the language. `pages`:
    // null for the app's pages.
    RootNavigationGate(std::function<AuthViewModel &()> sessionHolder, std::function<void()> onToggleLocale,
        QWidget *parent = nullptr, const PageRegistry *pages = nullptr);
    // The same with a session holder that exists already (it must outlive the gate).
    RootNavigationGate(AuthViewModel *sessionHolder, std::function<void()> onToggleLocale, QWidget *parent = nullptr,
        const PageRegistry *pages = nullptr);
    ~RootNavigationGate() override;

    const RootNavigationGateState &state() const { return m_state; }
    // The workspace mode resolved at the last build.
    const QString &workspaceMode() const { return m_mode; }
    // What the scaffold was handed last.
    const ScaffoldInput &scaffoldInput() const;
    AdaptiveScaffold *scaffold() const { return m_scaffold; }
    NavigationStack *navigationStack() const { return m_stack; }
    SearchController *searchController() const { return m_searchController; }
    // The open sign-in dialog, or null.
    ModalDialog *authDialog() const;

    // The page built in a slot (null: none, or the sign-in card), the sign-in card of a slot, and
    // the slot on show.
    QWidget *slotPage(int slot) const;
    QWidget *slotSignInCard(int slot) const;
    int shownSlot() const;

    // The resolution rules, with this gate's override.
    QString _resolveWorkspaceMode(const UserModel *user) const;
    static int _defaultLandingIndexForMode(const QString &mode);
    static int _stackSlotForIndex(int index);

private:
    void _build();
    // The build: every change of state or of the session comes through here.
    void _applyState();
    AuthViewModel *_session();
    std::shared_ptr<const UserModel> _currentUser() const;

    void _loadInitialCourses();
    void _navigateTo(int index);
    void _handleNavigationRequest(int index);
    void _openAuthModal();
    void _signOut();
    void _switchWorkspaceMode(const QString &target);
    void _setSearchQuery(const QString &text);
    void _clearSearch();
    void _syncLandingOnUserChange(const std::shared_ptr<const UserModel> &user);
    QWidget *_buildGuestLockedPlaceholder(const QString &titleEn, const QString &titleAr = {});

    // Slots.
    struct SlotPlan;
    SlotPlan _planFor(int slot, const std::shared_ptr<const UserModel> &user) const;
    void _applySlot(int slot, const SlotPlan &plan);
    void _clearSlot(int slot);
    PageContext _baseContext() const;

    std::function<AuthViewModel &()> m_sessionHolder;
    std::function<void()> m_onToggleLocale;
    const PageRegistry *m_pages = nullptr;
    QPointer<AuthViewModel> m_session;
    bool m_sessionRead = false;

    RootNavigationGateState m_state;
    QString m_mode;
    SearchController *m_searchController = nullptr;

    NavigationStack *m_stack = nullptr;
    AdaptiveScaffold *m_scaffold = nullptr;
    QStackedWidget *m_slots = nullptr;
    struct Slot {
        QWidget *holder = nullptr;    // the slot's place in the page stack
        QPointer<QWidget> content;    // its page or sign-in card, or null
        std::optional<PageKind> kind; // the kind of its page (none: card or empty)
        bool signInCard = false;
    };
    std::array<Slot, 16> m_slotWidgets;
    QPointer<ModalDialog> m_authDialog;

    // The running course-list reload, sign-out and server mode switch: an answer that a newer one
    // has overtaken is dropped.
    ActionState m_courseReload;
    ActionState m_signingOut;
    ActionState m_roleSwitch;

    bool m_applying = false;
    bool m_applyAgain = false;
    // The callbacks every page's context carries (they hold the gate weakly).
    PageContext m_callbacks;
};
