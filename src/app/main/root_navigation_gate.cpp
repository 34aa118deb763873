/*
 * Decides which page fills each slot of the app's home and what the scaffold around them shows.
 * Everything that happens (a navigation request, a search, news from the session holder, a
 * finished course load, a mode switch) changes m_state or the user and then runs _applyState. That
 * method resolves the workspace mode, plans each slot with _planFor, carries the plan out with
 * _applySlot and hands the scaffold a fresh input. The workspace mode is class-level state of the
 * API client, so it has to be written before requests meant for that mode start.
 */
#include "main/root_navigation_gate.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/navigation/app_destination.h"
#include "core/navigation/workspace_mode_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/course_list.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/api_service_session.h"
#include "main/app_pages.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/page_task.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/auth/login_view.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/adaptive_scaffold.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/modal_dialog.h"
#include "presentation/widgets/navigation_stack.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/search_controller.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// ----- The gate's writes into the client's class-level state (the only ones it makes) ---------

void writeActiveWorkspaceMode(const QString &mode)
{
    // This is not tied to one client object: it also holds for the new ApiService that each course
    // load makes.
    ApiService::setActiveWorkspaceMode(mode);
}

void clearCachedCatalogue()
{
    ApiService::clearCachedCatalog();
}

// ----- Colours of the notices -----------------------------------------------------------------

const QColor accentRed = hexColor::hexFF2A4B;
const QColor darkRed = hexColor::hexD41838;
const QColor cyan = hexColor::hex00D2FF;
const QColor green = hexColor::hex10B981;
// fromRgb ignores the alpha byte, so the six digits give an opaque colour.
const QColor amber = QColor::fromRgb(0xFF8F00);

// The refusal of a destination: its text by language and its background.
struct Refusal {
    QString en;
    QString ar;
    QColor background;
};

// Gives no refusal both for an allowed destination and for one that needs a sign-in. The caller
// has to deal with needsSignIn first, or a guest would pass as allowed.
std::optional<Refusal> refusalFor(navigation::Access access)
{
    switch (access) {
    case navigation::Access::needsSuperAdmin:
        return Refusal{u"Access Denied: Restricted system area."_s,
            u"تم رفض الوصول: هذه المنطقة مخصصة لإدارة النظام فقط."_s, accentRed};
    case navigation::Access::needsAdmin:
        return Refusal{u"Access Denied: Universal Admin Center is reserved for Platform Executives."_s,
            u"تم رفض الوصول: مركز القيادة الإدارية مخصص لمدراء المنصة فقط."_s, accentRed};
    case navigation::Access::needsAuditor:
        return Refusal{u"Access Denied: Auditor QA workspace is reserved for Auditors and Administrators."_s,
            u"تم رفض الوصول: مساحة عمل مدقق الجودة مخصصة للمدققين والمديرين فقط."_s, accentRed};
    case navigation::Access::needsAccountant:
        return Refusal{u"Access Denied: Accounting & Tax workspace is reserved for Accountants and Administrators."_s,
            u"تم رفض الوصول: مساحة عمل المحاسبة والضرائب مخصصة للمحاسبين والمديرين فقط."_s, accentRed};
    case navigation::Access::needsInstructorStudio:
        return Refusal{u"Access Denied: Creator Studio is reserved for Instructors and Administrators."_s,
            u"تم رفض الوصول: استوديو المحتوى مخصص للمدربين والإداريين فقط."_s, cyan};
    // These two are listed instead of a default branch, so a compiler that checks enum switches
    // can point out a new Access value without a case.
    case navigation::Access::allowed:
    case navigation::Access::needsSignIn:
        break;
    }
    return std::nullopt;
}

// The notice of a mode switch: its text-table key and background. `staff`: the local switch,
// where an unknown target is worded as the student mode on dark red.
std::optional<std::pair<QString, QColor>> switchNotice(const QString &target, bool staff)
{
    // With `staff` set there is a notice for every target. Without it an unknown target gives
    // none.
    if (target == WorkspaceMode::superadmin)
        return std::pair(u"switched_to_superadmin_toast"_s, darkRed);
    if (target == WorkspaceMode::admin)
        return std::pair(u"switched_to_admin_toast"_s, darkRed);
    if (target == WorkspaceMode::auditor)
        return std::pair(u"switched_to_auditor_toast"_s, amber);
    if (target == WorkspaceMode::accountant)
        return std::pair(u"switched_to_accountant_toast"_s, green);
    if (target == WorkspaceMode::instructor)
        return std::pair(u"switched_to_instructor_toast"_s, cyan);
    if (target == WorkspaceMode::student)
        return std::pair(u"switched_to_student_toast"_s, green);
    if (staff)
        return std::pair(u"switched_to_student_toast"_s, darkRed);
    return std::nullopt;
}

void showNotice(QWidget *over, const QString &text, const QColor &background)
{
    NoticeHost::show(over, Notice(text, background));
}

// The client's shared catalogue list itself: nothing is copied on the UI thread, and the list it
// replaces is freed off it.
QCoro::Task<std::shared_ptr<const CourseList>> fetchCourses(std::shared_ptr<ApiService> api)
{
    // The coroutine holds `api` by value, which keeps the client alive until the answer is in,
    // although the caller keeps no reference of its own.
    auto loading = api->getCatalogue();
    co_return co_await std::move(loading);
}

// The sign-in card shown in place of a page that needs a user.
class GuestLockedCard : public QWidget {
public:
    // Both titles are kept, not just the one for the current language, so the card can change
    // language in place. An empty signIn makes the button do nothing.
    GuestLockedCard(QString titleEn, QString titleAr, std::function<void()> signIn, QWidget *parent = nullptr)
        : QWidget(parent), m_titleEn(std::move(titleEn)), m_titleAr(std::move(titleAr))
    {
        setObjectName(u"guest_locked_placeholder"_s);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(24, 24, 24, 24);
        outer->addStretch(1);
        auto *card = new QFrame(this);
        card->setObjectName(u"guest_locked_card"_s);
        AppTheme::setVariant(card, u"card"_s);
        card->setMaximumWidth(460);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(28, 28, 28, 28);
        column->setSpacing(14);
        auto *lock = new QLabel(card);
        MaterialIcons::setOn(lock, u"lock", 48, AppColors::accent);
        lock->setAlignment(Qt::AlignCenter);
        accessibility::hideFromScreenReaders(lock);
        column->addWidget(lock, 0, Qt::AlignHCenter);
        m_title = new TextLabel(TextRole::TitleLarge, card);
        m_title->setObjectName(u"guest_locked_title"_s);
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setWordWrap(true);
        accessibility::markAsHeading(m_title);
        column->addWidget(m_title);
        m_text = new TextLabel(TextRole::BodyMedium, card);
        m_text->setObjectName(u"guest_locked_desc"_s);
        m_text->setAlignment(Qt::AlignCenter);
        m_text->setWordWrap(true);
        column->addWidget(m_text);
        m_button = new QPushButton(card);
        m_button->setObjectName(u"guest_locked_sign_in_btn"_s);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setIcon(MaterialIcons::icon(u"login", AppColors::white));
        AppTheme::setVariant(m_button, u"primary"_s);
        connect(m_button, &QPushButton::clicked, this, [signIn = std::move(signIn)] {
            if (signIn)
                signIn();
        });
        column->addWidget(m_button);
        auto *centre = new QHBoxLayout;
        centre->addStretch(1);
        // On a wide gate the card's maximum of 460 decides its width and the two stretches centre
        // it; on a narrow one the shares of 1, 10 and 1 leave it most of the room.
        centre->addWidget(card, 10);
        centre->addStretch(1);
        outer->addLayout(centre);
        outer->addStretch(1);
        _applyTexts();
    }

    // The title as shown: in Arabic a title that names the wallet is the wallet's Arabic title.
    QString shownTitle() const
    {
        // The wallet card comes with an empty Arabic title and gets the fixed one through the word
        // "Wallet" in its English title. "Account & Security" has no such word and shows the
        // Arabic title it was given; had that been empty, the English one would appear.
        if (!lang::isArabic())
            return m_titleEn;
        if (m_titleEn.contains(u"Wallet"))
            return u"محفظة الطالب الرقمية ونظام الإحالة MLM"_s;
        return m_titleAr.isEmpty() ? m_titleEn : m_titleAr;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            _applyTexts();
    }

private:
    void _applyTexts()
    {
        m_title->setText(shownTitle());
        m_text->setText(AppLocalizations::text(u"locked_desc"));
        m_button->setText(buttonText(AppLocalizations::text(u"locked_btn")));
    }

    QString m_titleEn;
    QString m_titleAr;
    TextLabel *m_title = nullptr;
    TextLabel *m_text = nullptr;
    QPushButton *m_button = nullptr;
};

} // namespace

// What a slot holds at a build.
struct RootNavigationGate::SlotPlan {
    // `kind` and `context` count only for a page, the two titles only for a sign-in card. A plan
    // that is left untouched means an empty slot.
    enum class Content { empty, page, signInCard } content = Content::empty;
    PageKind kind = PageKind::home;
    PageContext context;
    QString cardTitleEn;
    QString cardTitleAr;
};

// The order in the body matters: the callbacks are filled before anything can copy them, the
// course request starts before the first read of the session holder, and the widgets exist before
// _applyState fills them. Null `pages` means the app's own registry.
RootNavigationGate::RootNavigationGate(std::function<AuthViewModel &()> sessionHolder,
    std::function<void()> onToggleLocale, QWidget *parent, const PageRegistry *pages)
    : QWidget(parent), m_sessionHolder(std::move(sessionHolder)), m_onToggleLocale(std::move(onToggleLocale)),
      m_pages(pages ? pages : &appPages()), m_searchController(new SearchController(this))
{
    setObjectName(u"root_navigation_gate"_s);

    // The callbacks every page's context carries.
    QPointer<RootNavigationGate> self(this);
    // Copies of these callbacks go into page contexts, the scaffold's input and the sign-in card.
    // The guarded pointer turns a call that comes after the gate's end into nothing.
    m_callbacks.navigate = [self](int index) {
        if (self)
            self->_handleNavigationRequest(index);
    };
    m_callbacks.signIn = [self] {
        if (self)
            self->_openAuthModal();
    };
    m_callbacks.signOut = [self] {
        if (self)
            self->_signOut();
    };
    m_callbacks.clearSearch = [self] {
        if (self)
            self->_clearSearch();
    };
    m_callbacks.reloadCourses = [self] {
        if (self)
            self->_loadInitialCourses();
    };
    // The caller gives the page away: it is pushed onto the navigation stack, or deleted if the
    // gate no longer exists.
    m_callbacks.openPage = [self](QWidget *page) {
        if (self && page)
            self->m_stack->push(page);
        else
            delete page;
    };

    // Before the first build, so that the first request precedes the session holder; in the
    // guest's mode, as the pages built next ask (they share its answer).
    writeActiveWorkspaceMode(_resolveWorkspaceMode(nullptr));
    _loadInitialCourses();
    _build();
    _applyState();
}

// For a holder that already exists. The pointer must not be null, because the constructor this one
// delegates to reads through it in its first build.
RootNavigationGate::RootNavigationGate(
    AuthViewModel *sessionHolder, std::function<void()> onToggleLocale, QWidget *parent, const PageRegistry *pages)
    : RootNavigationGate(
          [sessionHolder]() -> AuthViewModel & { return *sessionHolder; }, std::move(onToggleLocale), parent, pages)
{
}

RootNavigationGate::~RootNavigationGate() = default;

const ScaffoldInput &RootNavigationGate::scaffoldInput() const
{
    return m_scaffold->input();
}

ModalDialog *RootNavigationGate::authDialog() const
{
    return m_authDialog;
}

// Null for a number out of range, an empty slot, or a slot holding the sign-in card, since `kind`
// is set only for pages. Of this method and slotSignInCard, at most one returns a widget for the
// same slot.
QWidget *RootNavigationGate::slotPage(int slot) const
{
    if (slot < 0 || slot >= slotCount)
        return nullptr;
    const Slot &s = m_slotWidgets[std::size_t(slot)];
    return s.kind ? s.content.data() : nullptr;
}

QWidget *RootNavigationGate::slotSignInCard(int slot) const
{
    if (slot < 0 || slot >= slotCount)
        return nullptr;
    const Slot &s = m_slotWidgets[std::size_t(slot)];
    return s.signInCard ? s.content.data() : nullptr;
}

int RootNavigationGate::shownSlot() const
{
    return m_slots->currentIndex();
}

// ----- Resolution rules ---------------------------------------------------------------------------

QString RootNavigationGate::_resolveWorkspaceMode(const UserModel *user) const
{
    // The override comes from a local staff switch; the rules get it together with the user and
    // decide the mode.
    return navigation::resolveWorkspaceMode(user, m_state.workspaceModeOverride.value_or(QString()));
}

int RootNavigationGate::_defaultLandingIndexForMode(const QString &mode)
{
    return navigation::defaultLandingIndexForMode(mode);
}

// Several indices may lead to one slot: the studio, admin, auditor and accountant slots get their
// tab from the index as well.
int RootNavigationGate::_stackSlotForIndex(int index)
{
    return navigation::stackSlotForIndex(index);
}

// ----- Build --------------------------------------------------------------------------------------

void RootNavigationGate::_build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Every widget is made inside its final parent: one moved into another tree is styled anew.
    m_stack = new NavigationStack(this);
    layout->addWidget(m_stack);
    m_slots = new QStackedWidget;
    m_slots->setObjectName(u"gate_page_stack"_s);
    // Each slot has a holder that stays for the life of the gate. Pages come and go inside it, so
    // the position in the stacked widget always equals the slot number, which setCurrentIndex and
    // shownSlot rely on.
    for (int slot = 0; slot < slotCount; ++slot) {
        auto *holder = new QWidget(m_slots);
        holder->setObjectName(u"gate_slot_"_s + QString::number(slot));
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        m_slots->addWidget(holder);
        m_slotWidgets[std::size_t(slot)].holder = holder;
    }

    // From the outside in, the nesting is navigation stack, scaffold, slot stack, holder, page. A
    // page opened through openPage goes onto the outermost of these, not into a slot.
    m_scaffold = new AdaptiveScaffold(m_slots, m_stack);
    m_stack->setBase(m_scaffold);
}

AuthViewModel *RootNavigationGate::_session()
{
    // The flag is set before the holder is asked for, so a call that comes back here during its
    // creation does not ask a second time. Such a call gets the still unset pointer, which is why
    // callers test for null.
    if (!m_sessionRead) {
        // The first read: the app root creates the holder now and starts restoring the session.
        m_sessionRead = true;
        m_session = &m_sessionHolder();
        // Connected only after the holder is made. Changes during its creation are not lost,
        // because _applyState reads the user right after this call.
        connect(m_session, &AuthViewModel::changed, this, [this] { _applyState(); });
    }
    return m_session;
}

// Unlike _session(), this never causes the holder to be created. Before the first read the answer
// is null, the same as for a guest.
std::shared_ptr<const UserModel> RootNavigationGate::_currentUser() const
{
    return m_session ? m_session->currentUser() : nullptr;
}

// Brings the whole gate in line with m_state and the current user. It may be called at any time
// once the widgets exist, also from inside itself through a page's callback.
void RootNavigationGate::_applyState()
{
    if (m_applying) {
        // A page answered a new value with a request of its own: build once more afterwards.
        m_applyAgain = true;
        return;
    }
    m_applying = true;
    do {
        // Cleared at the start of the pass, so however many requests arrive during it, they lead
        // to one more pass, which reads the user and the state afresh. The loop ends with the
        // first pass that brings no request; a page that sent one at every update would keep it
        // going.
        m_applyAgain = false;
        _session();
        const std::shared_ptr<const UserModel> user = _currentUser();
        // This only notes the user and plans the move to a landing page for later, so the present
        // pass still builds with the old index.
        _syncLandingOnUserChange(user);
        m_mode = _resolveWorkspaceMode(user.get());
        // Written before the slots are filled, because pages made or updated there may send
        // requests at once. _baseContext also reads m_mode, so it has to be set by now.
        writeActiveWorkspaceMode(m_mode);

        for (int slot = 0; slot < slotCount; ++slot)
            _applySlot(slot, _planFor(slot, user));
        // Switched after all slots are filled, so the slot that comes to the front already has its
        // content.
        m_slots->setCurrentIndex(_stackSlotForIndex(m_state.selectedIndex));

        ScaffoldInput input;
        input.selectedIndex = m_state.selectedIndex;
        input.user = user;
        input.workspaceMode = m_mode;
        QPointer<RootNavigationGate> self(this);
        input.onDestinationSelected = m_callbacks.navigate;
        input.onSwitchRole = [self](const QString &mode) {
            if (self)
                self->_switchWorkspaceMode(mode);
        };
        input.onSignOut = m_callbacks.signOut;
        input.onSignInClick = m_callbacks.signIn;
        input.onToggleLocale = m_onToggleLocale;
        input.onSearchChanged = [self](const QString &text) {
            if (self)
                self->_setSearchQuery(text);
        };
        input.searchController = m_searchController;
        m_scaffold->setInput(std::move(input));
    } while (m_applyAgain);
    m_applying = false;
}

// Starts from a copy of the shared callbacks and adds what holds for all pages in this pass.
// _planFor then sets the fields that only some pages get, such as the user or the search text.
PageContext RootNavigationGate::_baseContext() const
{
    PageContext context = m_callbacks;
    context.workspaceMode = m_mode;
    context.session = m_session;
    context.pages = m_pages;
    return context;
}

// Only decides and creates nothing. Every slot is planned at each build, not just the shown one,
// so hidden pages also follow a new user, search text or counter. A slot whose conditions no
// longer hold gets an empty plan, and _applySlot then removes its page.
RootNavigationGate::SlotPlan RootNavigationGate::_planFor(int slot, const std::shared_ptr<const UserModel> &user) const
{
    SlotPlan plan;
    // Pages are made at the first visit. A slot stays in this set when the user moves on, which
    // keeps its page and what it holds alive.
    const bool visited = m_state.visitedSlots.count(slot) != 0;
    const bool signedIn = user != nullptr;
    const int index = m_state.selectedIndex;
    const auto page = [&plan, this](PageKind kind) {
        plan.content = SlotPlan::Content::page;
        plan.kind = kind;
        plan.context = _baseContext();
    };
    switch (slot) {
    // Home needs no visit: it is there from the first build, for guests too.
    case 0:
        page(PageKind::home);
        plan.context.user = user;
        plan.context.refreshCounter = m_state.refreshCounter;
        break;
    case 1:
    case 5:
        // A guest may see the catalogue in slot 1, but slot 5 stays empty without a user, even
        // when it was visited.
        if (!visited || (slot == 5 && !signedIn))
            break;
        page(slot == 1 ? PageKind::catalog : PageKind::myCourses);
        plan.context.user = user;
        plan.context.search = m_state.searchQuery;
        plan.context.refreshCounter = m_state.refreshCounter;
        break;
    case 2:
        if (visited) {
            page(PageKind::exams);
            plan.context.user = user;
        }
        break;
    case 3:
        if (visited)
            page(PageKind::about);
        break;
    case 4:
        if (visited)
            page(PageKind::support);
        break;
    case 6:
    case 7:
        // No sign-in card here: for a guest these two slots are simply empty. Both get the loaded
        // course list, and slot 7 also gets the user.
        if (visited && signedIn) {
            page(slot == 6 ? PageKind::assets : PageKind::mentorChat);
            plan.context.courses = m_state.enrolledCourses;
            if (slot == 7)
                plan.context.user = user;
        }
        break;
    case 8:
    case 9:
        if (!visited)
            break;
        // For these two slots a visit is enough to show something: a guest who gets to slot 9 sees
        // the sign-in card, and the first build after the sign-in replaces it with the account
        // page.
        if (signedIn) {
            page(slot == 8 ? PageKind::wallet : PageKind::account);
            plan.context.user = user;
        } else {
            plan.content = SlotPlan::Content::signInCard;
            plan.cardTitleEn = slot == 8 ? u"Student Digital Wallet & MLM Referral Engine"_s : u"Account & Security"_s;
            // The Arabic wallet title is left empty, as the card supplies its own.
            plan.cardTitleAr = slot == 8 ? QString() : u"الحساب والأمان"_s;
        }
        break;
    case 10:
        // The right is tested here as well as in _handleNavigationRequest, because the set of
        // visited slots can outlast a change of user or role. Without this test the page would
        // stay for someone who may not open it.
        if (visited && signedIn && user->canAccessInstructorStudio()) {
            page(PageKind::creatorStudio);
            // `index` is the selected destination even while another slot is in front, so a
            // visited studio also has its section worked out from indices outside the studio. The
            // same goes for the tabs of slots 11, 14 and 15.
            plan.context.tab = navigation::studioSectionForIndex(index);
            plan.context.refreshCounter = m_state.refreshCounter;
        }
        break;
    case 11:
        if (visited && signedIn && user->canAccessAdmin()) {
            page(PageKind::adminCommandCenter);
            plan.context.tab = navigation::adminTabForIndex(index);
            plan.context.refreshCounter = m_state.refreshCounter;
        }
        break;
    case 12:
        if (visited && signedIn && user->isSuperAdminUser()) {
            page(PageKind::superAdminCommand);
            plan.context.user = user;
        }
        break;
    case 13:
        if (visited && signedIn && user->canAccessInstructorStudio()) {
            page(PageKind::instructorCommunication);
            plan.context.user = user;
        }
        break;
    case 14:
        if (visited && signedIn && user->canAccessAuditor()) {
            page(PageKind::auditorWorkspace);
            plan.context.user = user;
            plan.context.tab = navigation::auditorTabForIndex(index);
        }
        break;
    case 15:
        if (visited && signedIn && user->canAccessAccountant()) {
            page(PageKind::accountantWorkspace);
            plan.context.user = user;
            plan.context.tab = navigation::accountantTabForIndex(index);
        }
        break;
    default:
        break;
    }
    return plan;
}

// Carries out a plan with as little change as it can: a page of the same kind is updated in place
// and so keeps its own state, and only a different content replaces the widget.
void RootNavigationGate::_applySlot(int slot, const SlotPlan &plan)
{
    Slot &s = m_slotWidgets[std::size_t(slot)];
    switch (plan.content) {
    case SlotPlan::Content::empty:
        _clearSlot(slot);
        return;
    case SlotPlan::Content::signInCard:
        // A card that is already there needs no update, since its titles depend on the slot alone
        // and it follows the language by itself.
        if (!s.signInCard || !s.content) {
            _clearSlot(slot);
            s.content = _buildGuestLockedPlaceholder(plan.cardTitleEn, plan.cardTitleAr);
            s.signInCard = true;
            s.holder->layout()->addWidget(s.content);
            s.content->show();
        }
        return;
    case SlotPlan::Content::page:
        // `content` turns null when the page is destroyed elsewhere; the page is then made anew
        // even though the kind still matches.
        if (s.content && s.kind == plan.kind) {
            m_pages->update(plan.kind, s.content, plan.context);
            return;
        }
        _clearSlot(slot);
        // When the registry makes no page, the slot stays empty and `kind` unset, so the next
        // build tries again.
        if (QWidget *page = m_pages->make(plan.kind, plan.context, s.holder)) {
            s.content = page;
            s.kind = plan.kind;
            s.holder->layout()->addWidget(page);
            page->show();
        }
        return;
    }
}

// Harmless on an empty slot, which matters because every build calls it for each slot with an
// empty plan.
void RootNavigationGate::_clearSlot(int slot)
{
    Slot &s = m_slotWidgets[std::size_t(slot)];
    if (QWidget *content = s.content) {
        // Later: the page may be the one whose callback got us here.
        s.holder->layout()->removeWidget(content);
        content->hide();
        content->deleteLater();
    }
    // Reset now and not when the widget is finally deleted, so _applySlot can put the next content
    // in at once without taking the old page for the current one.
    s.content = nullptr;
    s.kind.reset();
    s.signInCard = false;
}

QWidget *RootNavigationGate::_buildGuestLockedPlaceholder(const QString &titleEn, const QString &titleAr)
{
    return new GuestLockedCard(titleEn, titleAr, m_callbacks.signIn);
}

// ----- Course list --------------------------------------------------------------------------------

void RootNavigationGate::_loadInitialCourses()
{
    // Cleared before the request is made, so a reload does not begin with the old list in the
    // cache.
    clearCachedCatalogue();
    // A reload that a newer one overtakes is dropped; the list never goes back to an older answer.
    trackAction(this, m_courseReload, fetchCourses(std::make_shared<ApiService>()),
        [this](const Result<std::shared_ptr<const CourseList>> &result) {
            // A failed load and an answer without a list both end as an empty list. The courses
            // loaded earlier are not kept.
            m_state.enrolledCourses = result.ok() && result.value() ? result.value() : shareCourseList({});
            // Counts failed loads too. The plans of slots 0, 1, 5, 10 and 11 carry the number, so
            // their pages can tell that another load has finished.
            ++m_state.refreshCounter;
            if (m_scaffold) // an answer at once, in the constructor, waits for the first build
                _applyState();
        });
}

// ----- Navigation ---------------------------------------------------------------------------------

void RootNavigationGate::_navigateTo(int index)
{
    // Access is not tested here, so the caller has to know that the index is allowed. The slot
    // must be marked as visited before _applyState, or _planFor could leave it empty.
    m_state.selectedIndex = index;
    m_state.visitedSlots.insert(_stackSlotForIndex(index));
    _applyState();
}

// The way in for requests from pages and the scaffold. It ends in one of three ways: the sign-in
// dialog, a refusal notice, or the move itself. In the first two the selection stays as it is.
void RootNavigationGate::_handleNavigationRequest(int index)
{
    const std::shared_ptr<const UserModel> user = _currentUser();
    const navigation::Access access = navigation::accessFor(user.get(), index);
    // The wanted index is not remembered: after a sign-in the user arrives at the landing page of
    // their mode.
    if (access == navigation::Access::needsSignIn) {
        _openAuthModal();
        return;
    }
    if (const std::optional<Refusal> refusal = refusalFor(access)) {
        showNotice(this, lang::pick(refusal->en, refusal->ar), refusal->background);
        return;
    }
    _navigateTo(index);
}

// Notices a change of user by comparing a key with the one from the build before, and then sends
// the gate to the new user's landing page. A local staff switch changes neither the id nor the
// role, so it does not count as a change and its override survives.
void RootNavigationGate::_syncLandingOnUserChange(const std::shared_ptr<const UserModel> &user)
{
    // A user with id 7 and role student gives "7:student". The same person with another role gives
    // another key and lands anew.
    const QString key = user ? user->id() + u':' + user->role() : u"guest"_s;
    if (m_state.lastUserKey == key)
        return;
    // The old key tells a first build from a later one. A guest start stops below, while a user
    // who is already there at the first build still goes to a landing page, as does a guest after
    // a sign-out.
    const std::optional<QString> oldKey = m_state.lastUserKey;
    m_state.lastUserKey = key;
    if (!oldKey && !user)
        return; // the first build of a guest start
    // After the current frame.
    QTimer::singleShot(0, this, [this, user] {
        // Resolved from the user noted at the change and without the override, which belonged to
        // the previous user or role and is dropped in the next step.
        const QString mode = navigation::resolveWorkspaceMode(user.get());
        m_state.workspaceModeOverride.reset();
        const int landing = _defaultLandingIndexForMode(mode);
        m_state.selectedIndex = landing;
        m_state.visitedSlots.insert(_stackSlotForIndex(landing));
        _applyState();
    });
}

// Runs at each change the scaffold reports. The text is kept whichever slot is in front, and
// _planFor passes it to the catalogue and to the user's own courses.
void RootNavigationGate::_setSearchQuery(const QString &text)
{
    m_state.searchQuery = text;
    _applyState();
}

void RootNavigationGate::_clearSearch()
{
    // The controller holds the text in the search field and searchQuery holds what the pages get.
    // Clearing only one would leave the field and the lists apart.
    m_searchController->clear();
    m_state.searchQuery.clear();
    _applyState();
}

// ----- Sign-in and sign-out -----------------------------------------------------------------------

void RootNavigationGate::_openAuthModal()
{
    // A second request, for example from another locked page, brings the open dialog forward
    // instead of stacking a new one on it.
    if (m_authDialog) {
        m_authDialog->raise();
        m_authDialog->activateWindow();
        return;
    }
    AuthViewModel *session = _session();
    if (!session)
        return;
    auto *view = new LoginView(session, false);
    auto *dialog = new ModalDialog(view,
        ModalDialog::Options{.maximumWidth = 480, .dismissible = true, .fillHeight = true, .cornerRadius = 16}, this);
    dialog->setObjectName(u"auth_dialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_authDialog = dialog;

    // The view's callbacks may run when the dialog or the gate is already gone, so each is guarded
    // separately.
    QPointer<RootNavigationGate> self(this);
    QPointer<ModalDialog> guard(dialog);
    view->onContinueAsGuest = [guard] {
        if (guard)
            guard->reject();
    };
    // Closes the dialog first and then moves the gate. When the gate is gone, the dialog is still
    // closed and nothing else happens.
    view->onLoginSuccess = [self, guard] {
        if (guard)
            guard->accept();
        if (!self)
            return;
        // The new mode is written (by the move to its landing page) before the course list is
        // read again, so that no request of the signed-in user goes out in the guest's mode.
        const std::shared_ptr<const UserModel> user = self->_currentUser();
        self->m_state.workspaceModeOverride.reset();
        self->_navigateTo(_defaultLandingIndexForMode(self->_resolveWorkspaceMode(user.get())));
        self->_loadInitialCourses();
    };
    dialog->open();
}

void RootNavigationGate::_signOut()
{
    AuthViewModel *session = _session();
    if (!session)
        return;
    // The holder forgets the user and the token before it tells the server: the pages reload for
    // the guest as it tells them, and the course list is read again with them, at once (one read
    // for all of them, without a token), not once more after the server's answer.
    trackAction(this, m_signingOut, session->logout(), [this](const Result<void> &) {
        // A sign-in that completed meanwhile keeps its landing and its pages.
        if (_currentUser())
            return;
        // The result of the logout is not looked at: a failed call to the server brings the gate
        // back to the guest's start as well.
        m_state.workspaceModeOverride.reset();
        m_state.selectedIndex = 0;
        // Only home remains visited, so the next build empties the other slots and the following
        // user starts with newly made pages.
        m_state.visitedSlots = {0};
        _applyState();
    });
    if (!_currentUser())
        _loadInitialCourses(); // the guest's mode is written: the holder's news rebuilt the gate
}

// ----- Workspace mode -----------------------------------------------------------------------------

void RootNavigationGate::_switchWorkspaceMode(const QString &target)
{
    // Takes one of two ways. Staff get an override that lives only in this gate; for others the
    // session holder is asked to change the role, and the gate follows once the answer is in. A
    // guest has no mode to switch.
    const std::shared_ptr<const UserModel> user = _currentUser();
    if (!user)
        return;

    if (user->isAdmin() || user->isAuditor() || user->isAccountant()) {
        // Staff switch locally.
        if (navigation::staffModeRefused(roleFactsOf(*user), target))
            return;
        writeActiveWorkspaceMode(target);
        // From now on _resolveWorkspaceMode passes this target to the rules, until a new user or
        // role, a sign-in or a sign-out resets it.
        m_state.workspaceModeOverride = target;
        const int landing = _defaultLandingIndexForMode(target);
        m_state.selectedIndex = landing;
        m_state.visitedSlots.insert(_stackSlotForIndex(landing));
        _applyState();
        // After _applyState, which has written the resolved mode, so the list is requested in the
        // mode the gate now shows.
        _loadInitialCourses();
        if (const auto notice = switchNotice(target, true))
            showNotice(this, AppLocalizations::text(notice->first), notice->second);
        return;
    }

    // Students and instructors switch through the server.
    AuthViewModel *session = _session();
    // The session cannot be null here, because the user was read through it. The id is noted so
    // that the answer can be matched with whoever is signed in by then.
    const QString userId = user->id();
    trackAction(this, m_roleSwitch, session->switchRole(target), [this, target, userId](const Result<bool> &result) {
        // Both are needed: the call went through and the answer is yes. An error and a plain "no"
        // take the same path below.
        if (result.ok() && result.value()) {
            writeActiveWorkspaceMode(target);
            m_state.workspaceModeOverride.reset();
            // An instructor goes to the studio; any other target goes home.
            const int index = target == WorkspaceMode::instructor
                ? AppDestination(AppDestination::creatorStudio).navigationIndex()
                : AppDestination(AppDestination::home).navigationIndex();
            m_state.selectedIndex = index;
            m_state.visitedSlots.insert(_stackSlotForIndex(index));
            _applyState();
            _loadInitialCourses();
            // Other targets switch without a notice on this path.
            if (target == WorkspaceMode::instructor || target == WorkspaceMode::student) {
                if (const auto notice = switchNotice(target, false))
                    showNotice(this, AppLocalizations::text(notice->first), notice->second);
            }
            return;
        }
        // A refusal that a sign-out or another user overtook says nothing.
        const std::shared_ptr<const UserModel> now = _currentUser();
        if (!now || now->id() != userId)
            return;
        // The holder's own message is preferred; if it is missing or empty, the fixed text in the
        // current language is shown.
        const std::optional<QString> error = m_session ? m_session->errorMessage() : std::nullopt;
        showNotice(this,
            error && !error->isEmpty()
                ? *error
                : lang::pick(u"Unable to switch workspace role."_s, u"تعذر تبديل دور مساحة العمل."_s),
            darkRed);
    });
}
