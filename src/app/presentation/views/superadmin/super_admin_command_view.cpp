/*
 * Runs the super-administrator's console: one overview is loaded and shown as a lockdown card,
 * four figures, and the list of administrators below a form for appointing new ones. An action
 * starts a request, and its success shows a notice and loads the overview again, so the widgets
 * are not edited to match what was asked for. _applyState carries m_state into the widgets and is
 * handed to each load and action as the callback for changes. Requests under way are part of
 * m_state too, which is how the form and the rows learn that they are busy.
 */
#include "presentation/views/superadmin/super_admin_command_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "data/services/api_service_admin.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/superadmin/admin_appointment_form.h"
#include "presentation/views/superadmin/admin_roster_row.h"
#include "presentation/views/superadmin/emergency_lockdown_card.h"
#include "presentation/views/superadmin/super_admin_header.h"
#include "presentation/views/superadmin/super_admin_kpi_card.h"
#include "presentation/views/superadmin/super_admin_rules.h"
#include "presentation/widgets/admin_panel_card.h"
#include "presentation/widgets/choice_dialog.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/kpi_grid_layout.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/staff_notice.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor saRose = AppColors::argb(0xFFFF4D6D);
constexpr QColor saRed = AppColors::argb(0xFFFF2A4B);
constexpr QColor saGreen = AppColors::argb(0xFF10B981);
constexpr QColor saCyan = AppColors::argb(0xFF00D2FF);

// Takes the client by value, so the coroutine shares its ownership: setContext may put another
// client into m_api while this request is still waiting. Being a free function, it touches nothing
// of the page after it resumes.
QCoro::Task<SuperAdminOverview> readSovereignOverview(std::shared_ptr<ApiService> api)
{
    auto request = api->getSuperAdminOverview();
    const Json answer = co_await std::move(request);
    co_return SuperAdminOverview::fromJson(answer);
}

// The section cards keep the panel kit's header with the console's darker fill.
void styleSectionCard(AdminPanelCard *card)
{
    // The selector is made from the card's object name, so the name must be set before this call
    // and not changed later. It also keeps the fill and border off the frames inside the card.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 16px; }"_s.arg(
        card->objectName(), AppColors::css(AppColors::argb(0xFF090B10)),
        AppColors::css(AppColors::withOpacity(AppColors::white, 0.10))));
}

} // namespace

// ----- State -----------------------------------------------------------------------------------

bool SuperAdminCommandViewState::isAdminBusy(qint64 id) const
{
    // Looks the id up without adding an entry. An entry stays in the map after its action has
    // ended, so finding one is not enough; it must also be running.
    const auto found = busyAdminIds.find(id);
    return found != busyAdminIds.end() && found->second.isRunning();
}

// ----- Creation and the shell's values -----------------------------------------------------------

SuperAdminCommandView::SuperAdminCommandView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(u"super_admin_command_view"_s);
    _build();
    // Comes after _build because the load reports through _applyState, which uses the header, the
    // cards, the form and the list without testing whether they exist.
    _refresh();
}

SuperAdminCommandView::~SuperAdminCommandView() = default;

void SuperAdminCommandView::setContext(PageContext context)
{
    // The comparison needs the old context, so it must be made before the next line overwrites it.
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    // Only a change of user calls for a new client; other changes keep the present one. A load
    // already running holds on to the client it was started with.
    if (changed.user)
        m_api = m_context.makeClient();
}

// ----- Building ----------------------------------------------------------------------------------

void SuperAdminCommandView::_build()
{
    // The column's parent widget is the content that scrolls, not the page; the header, skeleton
    // and body are created on it so that they move together.
    m_column = scrollingPageColumn(this);
    m_column->parentWidget()->setObjectName(u"sa_security_and_admins_view"_s);
    m_column->setSpacing(20);
    _buildSovereignHeader();
    m_skeleton = new LedgerSkeletonList(3, m_column->parentWidget());
    m_skeleton->setObjectName(u"sa_loading_skeleton"_s);
    m_column->addWidget(m_skeleton);

    // The cards share one container so that _applyState can swap them for the skeleton with a
    // single call.
    m_body = new QWidget(m_column->parentWidget());
    m_body->setObjectName(u"sa_console_body"_s);
    m_bodyColumn = new QVBoxLayout(m_body);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_bodyColumn->setSpacing(20);
    m_column->addWidget(m_body);
    _buildEmergencyLockdownCard();
    _buildKpisGrid();
    _buildSecurityAndAdminsContent();
    // Takes up spare height, so the cards keep to the top of a tall page.
    m_column->addStretch(1);
    // Both calls reach into the header, the lockdown card and the form, so they have to follow the
    // building steps.
    _applyWidth();
    _applyState();
}

void SuperAdminCommandView::_buildSovereignHeader()
{
    m_header = new SuperAdminHeader(m_column->parentWidget());
    connect(m_header, &SuperAdminHeader::refreshRequested, this, [this] { _refresh(); });
    m_column->addWidget(m_header);
}

void SuperAdminCommandView::_buildEmergencyLockdownCard()
{
    m_lockdownCard = new EmergencyLockdownCard(m_body);
    connect(m_lockdownCard, &EmergencyLockdownCard::toggleRequested, this, [this] { _toggleLockdown(); });
    m_bodyColumn->addWidget(m_lockdownCard);
}

void SuperAdminCommandView::_buildKpisGrid()
{
    auto *grid = new QWidget(m_body);
    grid->setObjectName(u"sa_kpi_grid"_s);
    auto *layout = new KpiGridLayout(superadminrules::kpiGridRule(), grid);
    // The order is a contract with _applyKpis, which fills the cards by index: 0 is the platform's
    // admins, 1 the active ones, 2 the lockdown, 3 the users.
    const QString keys[4] = {
        u"sa_kpi_platform_admins"_s, u"sa_kpi_active_admins"_s, u"sa_kpi_lockdown_state"_s, u"sa_kpi_platform_users"_s};
    // The loop runs over the page's array, which must therefore not be longer than the four keys
    // above.
    for (std::size_t i = 0; i < m_kpis.size(); ++i) {
        m_kpis[i] = new SuperAdminKpiCard(keys[i], grid);
        layout->addWidget(m_kpis[i]);
    }
    m_bodyColumn->addWidget(grid);
}

void SuperAdminCommandView::_buildSecurityAndAdminsContent()
{
    m_appointCard = new AdminPanelCard(u"sa_appoint_admin_card"_s, saCyan, u"person_add"_s, m_body);
    styleSectionCard(m_appointCard);
    m_form = new AdminAppointmentForm(m_appointCard);
    m_appointCard->setBody(m_form);
    connect(m_form, &AdminAppointmentForm::appointRequested, this, [this] { _createAdmin(); });
    m_bodyColumn->addWidget(m_appointCard);

    m_rosterCard = new AdminPanelCard(u"sa_admins_roster_card"_s, saRose, u"people"_s, m_body);
    styleSectionCard(m_rosterCard);
    auto *content = new QWidget(m_rosterCard);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rosterEmpty = new TextLabel(content);
    m_rosterEmpty->setObjectName(u"sa_roster_empty"_s);
    m_rosterEmpty->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textMuted), cssFont(AppTheme::current().bodyFont(13))));
    m_rosterEmpty->setWordWrap(true);
    column->addWidget(m_rosterEmpty);
    m_rows = new RecordListModel<AdminAccount>(this);
    m_roster = new LongListView(content);
    m_roster->setObjectName(u"sa_admins_roster_list"_s);
    m_roster->setSpacing(10);
    // The list asks for rows as it needs them. The callbacks are set before the row is handed
    // over, so its very first bind can already ask whether the account is busy.
    m_roster->setRowFactory([this](QWidget *parent) {
        auto *row = new AdminRosterRow(parent);
        // Asks m_state at each bind instead of keeping a flag in the row, which may show another
        // account later.
        row->isBusy = [this](qint64 id) { return m_state.isAdminBusy(id); };
        // Passes on just the id and the shown name: the account is a reference to the row's own
        // copy, which the next bind overwrites.
        row->onToggleSuspend = [this](const AdminAccount &account) {
            _toggleSuspendAdmin(account.id(), superadminrules::shownName(account));
        };
        row->onDemote = [this](const AdminAccount &account) {
            _demoteAdmin(account.id(), superadminrules::shownName(account));
        };
        return row;
    });
    // The factory is in place before the model arrives, so the list can make rows as soon as it
    // has records.
    m_roster->setModel(m_rows);
    column->addWidget(m_roster);
    m_rosterCard->setBody(content);
    m_bodyColumn->addWidget(m_rosterCard);
}

// ----- Applying the state ------------------------------------------------------------------------

void SuperAdminCommandView::_applyState()
{
    // Sets everything from m_state each time, so it can be called after any change without knowing
    // what changed; the calls that would be costly or disturbing do their own comparing.
    const bool loading = m_state.isLoading();
    m_header->setError(m_state.error());
    m_skeleton->setVisible(loading);
    m_body->setVisible(!loading);
    // The overview is read during loading too, and _build gets here before any answer has come, so
    // value() must yield a usable overview from the start.
    m_lockdownCard->setActive(m_state.overview.value().emergencyLockdown());
    _applyKpis();
    // The card titles are set here and not where the cards are built, so that a change of language
    // reaches them as well.
    m_appointCard->setTexts(lang::pick(u"Appoint Admin Account"_s, u"تعيين حساب مدير"_s),
        lang::pick(u"Grant Admin operational authority. Only SuperAdmin can appoint, suspend, or demote Admin accounts."_s,
            u"منح الصلاحيات التشغيلية للمدير. يقتصر تعيين أو تعليق أو تخفيض حسابات المديرين على المدير العام فقط."_s));
    m_form->setCreating(m_state.creating.isRunning());
    m_rosterCard->setTexts(lang::pick(u"Platform Admins Roster"_s, u"قائمة مديري المنصة"_s),
        lang::pick(u"Active and suspended Admin accounts."_s, u"حسابات المديرين النشطة والموقوفة."_s));
    _applyRoster();
}

void SuperAdminCommandView::_applyKpis()
{
    const SuperAdminOverview &o = m_state.overview.value();
    const bool locked = o.emergencyLockdown();
    m_kpis[0]->setContent({.caption = lang::pick(u"PLATFORM ADMINS"_s, u"مديرو المنصة"_s),
        .value = o.totalAdmins(),
        .subLabel = locked ? lang::pick(u"LOCKDOWN ACTIVE"_s, u"الإغلاق الطارئ مفعل"_s)
                           : lang::pick(u"Operational"_s, u"قيد التشغيل"_s),
        .icon = u"admin_panel_settings"_s,
        .accent = saRose});
    // The count comes as text and the space belongs to the translated word: "2" and " suspended"
    // give "2 suspended".
    m_kpis[1]->setContent({.caption = lang::pick(u"ACTIVE ADMINS"_s, u"المديرون النشطون"_s),
        .value = o.activeAdmins(),
        .subLabel = o.suspendedAdmins() + lang::pick(u" suspended"_s, u" موقوف"_s),
        .icon = u"verified_user"_s,
        .accent = saGreen});
    // The one card whose accent follows the lockdown; the first card changes only its line below
    // the figure.
    m_kpis[2]->setContent({.caption = lang::pick(u"LOCKDOWN STATE"_s, u"حالة الإغلاق الطارئ"_s),
        .value = locked ? lang::pick(u"LOCKED"_s, u"مغلق"_s) : lang::pick(u"NORMAL"_s, u"طبيعي"_s),
        .subLabel = locked ? lang::pick(u"Staff sessions severed"_s, u"تم قطع جلسات الموظفين"_s)
                           : lang::pick(u"All systems nominal"_s, u"جميع الأنظمة تعمل بشكل طبيعي"_s),
        .icon = u"gpp_maybe"_s,
        .accent = locked ? saRed : saCyan});
    m_kpis[3]->setContent({.caption = lang::pick(u"PLATFORM USERS"_s, u"مستخدمو المنصة"_s),
        .value = o.totalPlatformUsers(),
        .subLabel = lang::pick(u"Active directory accounts"_s, u"الحسابات النشطة في الدليل"_s),
        .icon = u"people"_s,
        .accent = saCyan});
}

void SuperAdminCommandView::_applyRoster()
{
    const std::vector<AdminAccount> &admins = m_state.overview.value().admins();
    m_rosterEmpty->setText(lang::pick(u"No Admin accounts provisioned yet."_s, u"لم يتم إنشاء أي حسابات مديرين بعد."_s));
    m_rosterEmpty->setVisible(admins.empty());
    m_roster->setVisible(!admins.empty());
    // Many calls come from an action's start or end and leave the administrators as they were; an
    // equal list is not set again, so the model keeps its records.
    if (*m_rows->records() != admins)
        m_rows->setRecords(shareList(admins));
    // Being busy is not part of a record, so the comparison above cannot notice it. The running
    // ids are gathered and compared with those last shown: starting an action on account 7 turns
    // {} into {7} and rebinds the rows, its end turns {7} back into {} and rebinds them once more.
    std::set<qint64> busy;
    for (const auto &[id, action] : m_state.busyAdminIds) {
        if (action.isRunning())
            busy.insert(id);
    }
    if (busy != m_shownBusy) {
        m_shownBusy = std::move(busy);
        m_roster->rebindRows();
    }
}

void SuperAdminCommandView::_applyWidth()
{
    const bool compact = superadminrules::isCompact(width());
    // A resize that stays on the same side of the limit ends here, without touching margins or
    // children.
    if (m_compact == compact)
        return;
    m_compact = compact;
    m_column->setContentsMargins(compact ? 16 : 32, compact ? 18 : 28, compact ? 16 : 32, compact ? 18 : 28);
    m_header->setCompact(compact);
    m_lockdownCard->setCompact(compact);
    m_form->setCompact(compact);
}

void SuperAdminCommandView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The widget already has its new size when the event arrives, so width() can be read directly.
    _applyWidth();
}

void SuperAdminCommandView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_header->retranslate();
        // Needed besides _applyState, whose setActive call returns early when the lockdown has not
        // changed and would leave the card in the former language.
        m_lockdownCard->retranslate();
        m_form->retranslate();
        // The style holds the font of the moment it was made, so it is made anew with the current
        // one.
        m_rosterEmpty->setStyleSheet(
            u"color: %1; %2"_s.arg(AppColors::css(AppColors::textMuted), cssFont(AppTheme::current().bodyFont(13))));
        _applyState();
    }
    QWidget::changeEvent(event);
}

// ----- Loading -----------------------------------------------------------------------------------

QCoro::Task<bool> SuperAdminCommandView::_loadSovereignWorkspace()
{
    // The task is returned so that an action can make the reload its last step; _refresh starts
    // the same load without waiting for it.
    return trackAwaited(this, m_state.overview, readSovereignOverview(m_api), [this] { _applyState(); });
}

void SuperAdminCommandView::_refresh()
{
    auto loading = _loadSovereignWorkspace();
    Q_UNUSED(loading); // runs on by itself
}

void SuperAdminCommandView::_showMailNotice(const QString &message, bool isError)
{
    staffnotice::showMailNotice(this, message, isError);
}

// ----- The lockdown ------------------------------------------------------------------------------

void SuperAdminCommandView::_toggleLockdown()
{
    // The wanted state is settled when the question is put. The answer carries out exactly what
    // the dialog said, even if a refresh has changed the overview in the meantime.
    const bool target = !m_state.overview.value().emergencyLockdown();
    ChoiceDialog::Spec question{.key = u"sa_lockdown_confirm_dialog"_s,
        .cancelText = lang::pick(u"Cancel"_s, u"إلغاء"_s),
        .confirmTextColor = Qt::white,
        .borderWidth = 1.5};
    if (target) {
        question.icon = u"warning_amber"_s;
        question.iconColor = saRed;
        question.title = lang::pick(u"Activate Emergency Lockdown?"_s, u"تفعيل الإغلاق الطارئ؟"_s);
        question.message = lang::pick(
            u"This will immediately sever all active sessions of all Admin, Auditor, and Accountant accounts. Only your SuperAdmin account retains access."_s,
            u"سيؤدي هذا فوراً إلى إنهاء جميع الجلسات النشطة لحسابات المديرين والمدققين والمحاسبين. سيبقى حساب المدير العام الخاص بك فقط قيد الوصول."_s);
        question.confirmText = lang::pick(u"Execute Lockdown"_s, u"تنفيذ الإغلاق"_s);
        // This red and the green of the other branch repeat the fills of the lockdown card's
        // button as plain values, so a change there has to be made here too.
        question.confirmColor = AppColors::argb(0xFFD41838);
        question.borderColor = saRed;
    } else {
        question.icon = u"lock_open"_s;
        question.iconColor = saGreen;
        question.title = lang::pick(u"Deactivate Emergency Lockdown?"_s, u"إلغاء الإغلاق الطارئ؟"_s);
        question.message = lang::pick(
            u"Operational access will be restored for all non-suspended Admin and departmental staff accounts."_s,
            u"ستتم استعادة الوصول التشغيلي لجميع حسابات المديرين وموظفي الأقسام غير الموقوفة."_s);
        question.confirmText = lang::pick(u"Restore Access"_s, u"استعادة الوصول"_s);
        question.confirmColor = AppColors::argb(0xFF047857);
        question.borderColor = saGreen;
    }
    // The dialog is the page's child: its answer goes with the page.
    ChoiceDialog::ask(this, question, [this, target](const QString &) { _switchLockdown(target); });
}

void SuperAdminCommandView::_switchLockdown(bool target)
{
    // The step after the answer is given the page as an argument and captures only the target, so
    // it does not rest on a captured pointer. A failure goes to the handler below instead: the
    // overview is then untouched, the card keeps its state, and only the notice tells of it.
    trackAction(
        this, m_state.lockdown,
        thenWhileAlive(this, m_api->toggleEmergencyLockdown(target),
            [target](SuperAdminCommandView *page, const Json &answer) {
                // Red when the lockdown went on, green when it went off.
                page->_showMailNotice(jsonread::answerMessage(answer).value_or(
                                          lang::pick(u"Lockdown state updated."_s, u"تم تحديث حالة الإغلاق الطارئ."_s)),
                    target);
                // The lockdown state shown comes from this reload and not from the target, and the
                // task is passed on to the chain rather than dropped.
                return page->_loadSovereignWorkspace();
            }),
        [this](const Result<void> &result) {
            if (!result.ok())
                _showMailNotice(result.error(), true);
        },
        [this] { _applyState(); });
}

// ----- The administrators ------------------------------------------------------------------------

void SuperAdminCommandView::_createAdmin()
{
    // One appointment at a time: a further request from the form is ignored until the running one
    // has ended.
    if (m_state.creating.isRunning())
        return;
    // Name and address lose the blanks around them before they are checked, so a name of blanks
    // alone counts as empty. The password is checked and sent exactly as typed, since blanks may
    // belong to it.
    const QString name = m_form->name().trimmed();
    const QString email = m_form->email().trimmed();
    // Checked before anything is sent; on refusal the form keeps its content, so the input can be
    // corrected.
    if (!superadminrules::isValidAppointment(name, email, m_form->password())) {
        _showMailNotice(lang::pick(u"Please enter valid name, email, and password (min 8 characters)."_s,
                            u"يرجى إدخال اسم وبريد إلكتروني وكلمة مرور صالحة (8 أحرف على الأقل)."_s),
            true);
        return;
    }
    ApiService::AdminAccountDraft draft{.name = name, .email = email, .password = m_form->password()};
    trackAction(
        this, m_state.creating,
        thenWhileAlive(this, m_api->createAdminAccount(std::move(draft)),
            [](SuperAdminCommandView *page, const Json &answer) {
                // Cleared once the request has succeeded and before the reload begins, so a reload
                // that fails cannot leave the same data waiting to be sent again.
                page->m_form->clear();
                page->_showMailNotice(jsonread::answerMessage(answer).value_or(
                    lang::pick(u"Admin account created."_s, u"تم إنشاء حساب المدير بنجاح."_s)));
                return page->_loadSovereignWorkspace();
            }),
        [this](const Result<void> &result) {
            if (!result.ok())
                _showMailNotice(result.error(), true); // the form keeps what was typed
        },
        [this] { _applyState(); });
}

void SuperAdminCommandView::_toggleSuspendAdmin(qint64 id, const QString &name)
{
    // An id of 0 or below names no account, and here it would become both a request and a key in
    // the map. The busy test covers a click that arrives before the row's buttons have been
    // disabled.
    if (id <= 0 || m_state.isAdminBusy(id))
        return;
    // The client is called while the arguments are evaluated, before _runRosterAction is entered,
    // so the tests have to stand above this line; inside that method they would come too late.
    _runRosterAction(id, m_api->toggleAdminSuspend(id), superadminrules::statusUpdatedMessage(name));
}

void SuperAdminCommandView::_demoteAdmin(qint64 id, const QString &name)
{
    if (id <= 0 || m_state.isAdminBusy(id))
        return;
    // The message is composed now, while the name is at hand, because the list may look different
    // once the answer is in.
    _runRosterAction(id, m_api->demoteAdminToStudent(id), superadminrules::demotedMessage(name));
}

void SuperAdminCommandView::_runRosterAction(qint64 id, QCoro::Task<Json> request, QString fallbackMessage)
{
    // The common path of both row actions: the caller brings the request and the message, and this
    // method adds the tracking, the notice and the reload. Each id has its own entry, created here
    // on first use, so two accounts can be worked on at the same time but one account not twice.
    // The entry is in use until the request ends, so it must not be erased or moved before then.
    trackAction(
        this, m_state.busyAdminIds[id],
        thenWhileAlive(this, std::move(request),
            [fallbackMessage](SuperAdminCommandView *page, const Json &answer) {
                // A message in the server's answer takes precedence; the fallback is captured by
                // value because this step runs after the method has returned.
                page->_showMailNotice(jsonread::answerMessage(answer).value_or(fallbackMessage));
                return page->_loadSovereignWorkspace();
            }),
        [this](const Result<void> &result) {
            // Only the notice is needed here; the buttons come back through _applyRoster, which
            // finds the id no longer running and rebinds the rows.
            if (!result.ok())
                _showMailNotice(result.error(), true);
        },
        [this] { _applyState(); });
}
