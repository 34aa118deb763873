/*
 * Shows one account's profile in a dialog: a header, six figures and five tabs of cards and lists.
 * The constructor builds the widgets once, then starts the load; the answer lands in m_state and
 * _applyState writes that state into the widgets. Until a loaded user is there, the header uses
 * the directory row the dialog was opened with. Refresh, retry and a language change go through
 * the same _applyState, which rebuilds the tab pages when the profile or the language differs from
 * the last build.
 */
#include "presentation/views/admin/admin_user_profile_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/off_thread.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/admin/admin_profile_rules.h"
#include "presentation/views/admin/profile_list_row.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using ProfileState = AdminUserProfileDialogState;
using adminprofile::labelled;
using adminprofile::money;
using adminprofile::separator;

// These four values equal cyan, green, amber and red in adminprofile, so pills coloured by
// statusColor match the figures and amounts coloured here. Change both sets together.
constexpr QColor profileCyan = AppColors::argb(0xFF00D2FF);
constexpr QColor profileGreen = AppColors::argb(0xFF10B981);
constexpr QColor profileAmber = AppColors::argb(0xFFFFB703);
constexpr QColor profileRed = AppColors::argb(0xFFFF4D6D);

// Decodes the profile answer (made outside the coroutine below: g++ 12 and init-captures in
// coroutine bodies).
std::function<std::shared_ptr<const UserProfile>()> profileReader(std::shared_ptr<const Json> answer)
{
    // The lambda holds its own reference to the answer, so the JSON outlives the caller while the
    // decoding waits for or runs on another thread.
    return [answer] { return std::make_shared<const UserProfile>(UserProfile::fromJson(*answer)); };
}

// The profile of one account; a long answer is decoded on a worker thread.
QCoro::Task<std::shared_ptr<const UserProfile>> readUserProfile(std::shared_ptr<ApiService> api, qint64 userId)
{
    // The service is taken by value, so the coroutine keeps it alive while suspended, even if the
    // dialog that started the request is gone.
    auto request = api->getAdminUserProfile(userId);
    auto answer = std::make_shared<const Json>(co_await std::move(request));
    // The size is an estimate of 256 per entry, so 1000 entries count as 256000. It has to be
    // worked out before the next line, which moves the answer away and leaves the pointer empty.
    const qsizetype size = UserProfile::entryCount(*answer) * 256;
    auto decoding = offThreadIfLarge(size, profileReader(std::move(answer)));
    co_return co_await std::move(decoding);
}

QString tr2(bool ar, const QString &en, const QString &arText)
{
    return lang::pick(ar, en, arText);
}

TextLabel *profileText(QWidget *parent, const QColor &color, const QFont &font, const QString &key = {})
{
    auto *label = new TextLabel(parent);
    label->setWordWrap(true);
    // Colour and font travel in one style sheet, so a caller that later sets a new sheet on the
    // label must repeat both, as _applyFigures does.
    label->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(color), cssFont(font)));
    if (!key.isEmpty())
        label->setObjectName(key);
    return label;
}

QToolButton *headerButton(QWidget *parent, const QString &key, const QString &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(MaterialIcons::icon(icon, AppColors::textSecondary));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    // The resting border is transparent rather than absent: it takes the same 1px as the focus
    // border, so the icon does not shift when the button gains focus.
    button->setStyleSheet(u"QToolButton { border: 1px solid transparent; border-radius: 8px; padding: 6px; }"
                          u"QToolButton:hover { background: %1; }"
                          u"QToolButton:focus { border: 1px solid %2; }"_s.arg(
                              AppColors::css(AppColors::withOpacity(AppColors::white, 0.08)), AppColors::css(profileCyan)));
    return button;
}

// A titled card (`_buildSectionCard`): an icon, the title, then the body the caller adds to the
// returned column.
QVBoxLayout *sectionCard(QVBoxLayout *page, const QString &key, const QString &icon, const QString &title)
{
    // The card's parent is the widget the page layout is installed on, so the layout must already
    // have one. The card is then deleted with its page when _freshPage replaces it.
    auto *card = new QFrame(page->parentWidget());
    card->setObjectName(key);
    // The selector names this card by its key. QLabel derives from QFrame, so a plain QFrame rule
    // would draw the border around labels inside the card as well.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(key,
        AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(AppColors::white, 0.08))));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(decorativeGlyph(card, icon, 18, profileCyan), 0, Qt::AlignVCenter);
    TextLabel *heading = profileText(card, AppColors::white, AppTheme::current().bodyFont(14, 700), key + u"_title"_s);
    heading->setText(title);
    accessibility::markAsHeading(heading);
    head->addWidget(heading, 1);
    column->addLayout(head);
    page->addWidget(card);
    return column;
}

// The grey one-line text in place of an empty list (`_buildEmptyHint`).
void emptyHint(QVBoxLayout *column, const QString &key, const QString &text, bool centred)
{
    TextLabel *hint = profileText(column->parentWidget(), AppColors::textMuted, AppTheme::current().bodyFont(12.5), key);
    hint->setText(text);
    if (centred)
        hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
}

// A list of `records` as row cards built while in view (the model lives with the page).
template <class T>
void recordList(QVBoxLayout *column, const QString &key, const SharedList<T> &records,
    std::function<ProfileListRow::Look(const T &, int)> describe)
{
    // The model and the list share this parent, so they live and die together and the raw model
    // pointer captured by the row factory below needs no extra guard.
    QWidget *host = column->parentWidget();
    auto *model = new RecordListModel<T>(host);
    model->setRecords(records);
    auto *list = new LongListView(host);
    list->setObjectName(key);
    list->setSpacing(8);
    list->setRowFactory([model, key, describe](QWidget *parent) {
        return new ProfileListRow(
            [model, key, describe](const QModelIndex &index) {
                // The description is made when a row asks for it, not when the page is built, so
                // describe must not capture locals of the tab builder by reference.
                ProfileListRow::Look look = describe(model->record(index.row()), index.row());
                // The key is set here for every list, which is why the describe functions leave it
                // out. Row 2 of "admin_user_profile_sales" becomes
                // "admin_user_profile_sales_row_2".
                look.key = u"%1_row_%2"_s.arg(key).arg(index.row());
                return look;
            },
            parent);
    });
    list->setModel(model);
    column->addWidget(list);
}

// A label on the start side and its value, bold and at the end (`_buildInfoRow`).
void infoRow(QVBoxLayout *column, const QString &key, const QString &label, const QString &value)
{
    QWidget *host = column->parentWidget();
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    TextLabel *name = profileText(host, AppColors::textMuted, AppTheme::current().bodyFont(12.5));
    name->setText(label);
    TextLabel *shown = profileText(host, AppColors::white, AppTheme::current().bodyFont(12.5, 700), key);
    shown->setText(value);
    shown->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // Equal stretch gives the label and the value half of the row each, so the values of
    // successive rows line up.
    row->addWidget(name, 1);
    row->addWidget(shown, 1);
    column->addLayout(row);
}

} // namespace

ProfileUser AdminUserProfileDialogState::shownUser(const ProfileUser &seed) const
{
    // The seed also stands in when an answer has arrived but carries no user, so callers get a
    // user to show in either case. The result is a copy and does not depend on the stored profile
    // afterwards.
    const std::shared_ptr<const UserProfile> &stored = profile.value();
    return stored && stored->user ? *stored->user : seed;
}

// ----- Creation ----------------------------------------------------------------------------------

AdminUserProfileDialog::AdminUserProfileDialog(
    qint64 userId, const DirectoryUser &seedUser, std::shared_ptr<ApiService> apiService, QWidget *parent)
    : DialogFrame(parent), m_userId(userId), m_seed(ProfileUser::fromDirectoryRow(seedUser)), m_api(std::move(apiService))
{
    setObjectName(u"admin_user_profile_dialog"_s);
    setDismissOnClickOutside(true);
    setPanelFill(QSize(largestWidth, largestHeight), windowMargin);
    setPanelBorder(AppColors::withOpacity(profileCyan, 0.35), 1);
    // The widgets must exist before the load starts, because its callback is _applyState, which
    // writes into them without null checks.
    _build();
    _loadProfile();
}

AdminUserProfileDialog::~AdminUserProfileDialog() = default;

AdminUserProfileDialog *AdminUserProfileDialog::open(
    QWidget *parent, qint64 userId, const DirectoryUser &seedUser, std::shared_ptr<ApiService> apiService)
{
    // Read before the dialog opens, since opening moves the focus into it. The QPointer turns null
    // if that widget is deleted in the meantime, and the handler below then leaves the focus
    // alone.
    QPointer<QWidget> opener = QApplication::focusWidget();
    auto *dialog = new AdminUserProfileDialog(userId, seedUser, std::move(apiService), parent);
    // The dialog deletes itself once closed, so the returned pointer is good only until then and
    // the caller must not delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The parent is the connection's context: if it is destroyed first, the handler is dropped
    // with it.
    connect(dialog, &QDialog::finished, parent, [opener] {
        if (opener && opener->isVisible())
            opener->setFocus(Qt::OtherFocusReason);
    });
    // The qualified name is needed because this class's static open hides QDialog::open. The call
    // returns at once, without waiting for the dialog to close.
    dialog->QDialog::open();
    return dialog;
}

void AdminUserProfileDialog::_build()
{
    column()->setContentsMargins(0, 0, 0, 0);
    column()->setSpacing(0);
    column()->addWidget(_buildHeader());
    auto *line = new QFrame(panel());
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1; border: none;"_s.arg(AppColors::css(AppColors::withOpacity(AppColors::white, 0.1))));
    column()->addWidget(line);
    column()->addWidget(_buildBody(), 1);
    // This first pass must come last, as it needs both the header and the body. It puts the seed
    // row's name, role and email on screen before any answer has arrived.
    _applyState();
}

QWidget *AdminUserProfileDialog::_buildHeader()
{
    // The header is built without the user's texts; _applyHeader fills them in on every pass, so a
    // refresh or a language change reuses the same widgets.
    auto *header = new QWidget(panel());
    header->setObjectName(u"admin_user_profile_header"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 14, 14);
    row->setSpacing(14);
    m_avatar = new QLabel(header);
    m_avatar->setObjectName(u"admin_user_profile_avatar"_s);
    m_avatar->setFixedSize(48, 48);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setTextFormat(Qt::PlainText);
    row->addWidget(m_avatar, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    // The name and its pills flow onto further lines when the header is narrow. The layout starts
    // without a parent and is adopted when it is added to the texts below.
    auto *nameLine = new FlowLayout(nullptr, 8, 6);
    m_name = profileText(header, AppColors::white, AppTheme::current().bodyFont(17, 800), u"admin_user_profile_name"_s);
    // With word wrap off the name stays in one piece, so the flow layout moves whole items to a
    // new line instead of breaking the name.
    m_name->setWordWrap(false);
    accessibility::markAsHeading(m_name);
    m_rolePill = new TagLabel(header);
    m_rolePill->setObjectName(u"admin_user_profile_role_pill"_s);
    m_statusPill = new TagLabel(header);
    m_statusPill->setObjectName(u"admin_user_profile_status_pill"_s);
    m_verifiedPill = new TagLabel(header);
    m_verifiedPill->setObjectName(u"admin_user_profile_verified_pill"_s);
    nameLine->addWidget(m_name);
    nameLine->addWidget(m_rolePill);
    nameLine->addWidget(m_statusPill);
    nameLine->addWidget(m_verifiedPill);
    texts->addLayout(nameLine);
    auto *second = new FlowLayout(nullptr, 14, 4);
    const QFont small = AppTheme::current().bodyFont(12);
    m_email = profileText(header, AppColors::textSecondary, small, u"admin_user_profile_email"_s);
    m_email->setWordWrap(false);
    m_referral = profileText(
        header, profileCyan, AppTheme::current().labelFont(12, 600), u"admin_user_profile_referral_code"_s);
    m_referral->setWordWrap(false);
    m_joined = profileText(header, AppColors::textMuted, small, u"admin_user_profile_joined"_s);
    m_joined->setWordWrap(false);
    second->addWidget(m_email);
    second->addWidget(m_referral);
    second->addWidget(m_joined);
    texts->addLayout(second);
    row->addLayout(texts, 1);

    m_refresh = headerButton(header, u"admin_user_profile_refresh_btn"_s, u"refresh"_s);
    // Repeated clicks do no harm: _loadProfile returns at once while a request is running, and
    // _applyState disables the button during that time.
    connect(m_refresh, &QToolButton::clicked, this, &AdminUserProfileDialog::_loadProfile);
    m_close = headerButton(header, u"admin_user_profile_close_btn"_s, u"close"_s);
    // Closing through reject emits finished, which is what gives the focus back to the opener in
    // open.
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(m_refresh, 0, Qt::AlignTop);
    row->addWidget(m_close, 0, Qt::AlignTop);
    return header;
}

QWidget *AdminUserProfileDialog::_buildBody()
{
    // The order of the three pages matters: 0 is loading, 1 is the error and 2 is the content.
    // _applyState selects them by number and keyPressEvent tests for 2, so a page inserted in
    // between changes both.
    m_body = new QStackedWidget(panel());

    auto *loading = new QWidget(m_body);
    loading->setObjectName(u"admin_user_profile_loading"_s);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(36, profileCyan, loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);

    auto *error = new QWidget(m_body);
    error->setObjectName(u"admin_user_profile_error"_s);
    auto *errorColumn = new QVBoxLayout(error);
    errorColumn->setContentsMargins(32, 24, 32, 24);
    errorColumn->setSpacing(12);
    errorColumn->addStretch(1);
    errorColumn->addWidget(decorativeGlyph(error, u"error_outline", 40, profileRed), 0, Qt::AlignHCenter);
    m_errorText = profileText(error, AppColors::textSecondary, AppTheme::current().bodyFont(13),
        u"admin_user_profile_error_text"_s);
    m_errorText->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(m_errorText);
    m_retry = new QPushButton(error);
    m_retry->setObjectName(u"admin_user_profile_retry_btn"_s);
    m_retry->setIcon(MaterialIcons::icon(u"refresh", profileCyan));
    m_retry->setCursor(Qt::PointingHandCursor);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter pressed
    // elsewhere in the dialog could then trigger a retry.
    m_retry->setAutoDefault(false);
    // The focus rule takes from the padding what it adds to the border, so the button keeps its
    // size: 1 + 7 equals 2 + 6 vertically, and 1 + 16 equals 2 + 15 horizontally.
    m_retry->setStyleSheet(u"QPushButton { color: %1; background: transparent; border: 1px solid %2; border-radius: 8px;"
                           u" padding: 7px 16px; %3 } QPushButton:focus { border: 2px solid %1; padding: 6px 15px; }"_s.arg(
                               AppColors::css(profileCyan), AppColors::css(AppColors::withOpacity(profileCyan, 0.5)),
                               cssFont(AppTheme::current().bodyFont(12.5, 600))));
    connect(m_retry, &QPushButton::clicked, this, &AdminUserProfileDialog::_loadProfile);
    errorColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    m_body->addWidget(error);

    auto *content = new QWidget(m_body);
    content->setObjectName(u"admin_user_profile_content"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(12);
    auto *figures = new QWidget(content);
    auto *flow = new FlowLayout(figures, 10, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    // Tile i gets entry i of the table in _applyFigures, which holds six entries, so the label and
    // value arrays must not be longer than that table. Tile 0 is named "admin_user_profile_kpi_0"
    // and its value label "admin_user_profile_kpi_0_value".
    for (std::size_t i = 0; i < m_figureValues.size(); ++i) {
        auto *tile = new QFrame(figures);
        const QString key = u"admin_user_profile_kpi_%1"_s.arg(i);
        tile->setObjectName(key);
        tile->setMinimumWidth(140);
        tile->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }"_s.arg(key,
            AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(AppColors::white, 0.08))));
        auto *tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(12, 8, 12, 8);
        tileColumn->setSpacing(2);
        m_figureLabels[i] = profileText(tile, AppColors::textMuted, AppTheme::current().bodyFont(11));
        m_figureValues[i] = profileText(tile, AppColors::white, AppTheme::current().labelFont(15, 700), key + u"_value"_s);
        m_figureValues[i]->setWordWrap(false);
        tileColumn->addWidget(m_figureLabels[i]);
        tileColumn->addWidget(m_figureValues[i]);
        flow->addWidget(tile);
    }
    column->addWidget(figures);

    m_tabs = new KeyedTabBar(content);
    m_tabs->setObjectName(u"admin_user_profile_tabs"_s);
    // The tabs get their keys here and their visible texts in _applyFigures. Their order must
    // follow the tab constants of ProfileState, since an index from the bar is used directly as a
    // page index.
    for (const char16_t *key : {u"admin_user_profile_tab_overview", u"admin_user_profile_tab_enrolled",
             u"admin_user_profile_tab_authored", u"admin_user_profile_tab_wallet", u"admin_user_profile_tab_certificates"})
        m_tabs->addTab(QString::fromUtf16(key));
    // The selected tab in cyan (the bar's own accent elsewhere).
    m_tabs->setStyleSheet(m_tabs->styleSheet() +
                          u"KeyedTabBar QPushButton:checked { border-bottom-color: %1; color: %1; }"_s.arg(
                              AppColors::css(profileCyan)));
    connect(m_tabs, &KeyedTabBar::currentChanged, this, &AdminUserProfileDialog::_selectTab);
    auto *tabScroll = new QScrollArea(content);
    tabScroll->setObjectName(u"admin_user_profile_tab_scroll"_s);
    tabScroll->setWidget(m_tabs);
    tabScroll->setWidgetResizable(true);
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Vertical scrolling is switched off, so the height has to hold the whole bar. It is taken
    // once, from the bar's size hint with its tabs already added, and does not follow later
    // changes of the bar.
    tabScroll->setFixedHeight(m_tabs->sizeHint().height() + 12);
    tabScroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    column->addWidget(tabScroll);

    m_pages = new QStackedWidget(content);
    const char16_t *pageKeys[] = {u"admin_user_profile_page_overview", u"admin_user_profile_page_enrolled",
        u"admin_user_profile_page_authored", u"admin_user_profile_page_wallet", u"admin_user_profile_page_certificates"};
    // pageKeys runs parallel to the tab constants, so a new tab needs a key here, a tab in the
    // bar, a text in _applyFigures and a builder in _applyPages.
    for (int tab = 0; tab < ProfileState::TabCount; ++tab) {
        // These first pages are bare widgets that carry just the object name. Having no layout is
        // how _applyPages recognises that the tabs have not been built yet.
        auto *page = new QWidget(m_pages);
        page->setObjectName(QString::fromUtf16(pageKeys[tab]));
        m_pageScrolls[std::size_t(tab)] = verticalScrollArea(page, m_pages);
        m_pages->addWidget(m_pageScrolls[std::size_t(tab)]);
    }
    column->addWidget(m_pages, 1);
    m_body->addWidget(content);
    return m_body;
}

QVBoxLayout *AdminUserProfileDialog::_freshPage(int tab)
{
    // A tab is rebuilt by swapping its whole page, which removes the old cards, lists and models
    // in one go. The scroll area itself stays, so the index in m_pages does not change.
    QScrollArea *scroll = m_pageScrolls[std::size_t(tab)];
    QWidget *old = scroll->widget();
    auto *page = new QWidget;
    // The name has to be copied before setWidget below, which deletes the old page. Carrying it
    // over keeps the page's key the same through every rebuild.
    page->setObjectName(old ? old->objectName() : QString());
    // The layout goes in before the page is handed to the scroll area, which sizes the page from
    // it; the cards added by the caller later join this same layout.
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 4, 6, 12);
    column->setSpacing(12);
    scroll->setWidget(page); // lets the old page go
    return column;
}

// ----- Applying the state ----------------------------------------------------------------------

const UserProfile &AdminUserProfileDialog::_profile() const
{
    // One empty profile stands in until there is a loaded one, so the builders need no null check
    // on the profile itself. They do dereference its lists, so a default UserProfile has to hold
    // empty lists rather than null ones. The reference points into m_state and must not be kept
    // across a load.
    static const UserProfile none;
    const std::shared_ptr<const UserProfile> &stored = m_state.profile.value();
    return stored ? *stored : none;
}

void AdminUserProfileDialog::_applyState()
{
    const bool ar = lang::isArabic();
    // The header is written in every state, so the account stays named while the profile loads and
    // when the load fails.
    _applyHeader(ar);
    m_refresh->setEnabled(!m_state.isLoading());
    // Loading is tested before the error, so a retry shows the ring and not the message of the
    // failed attempt.
    if (m_state.isLoading()) {
        m_body->setCurrentIndex(0);
    } else if (m_state.profile.error()) {
        m_errorText->setText(*m_state.profile.error());
        m_retry->setText(buttonText(tr2(ar, u"Retry"_s, u"إعادة المحاولة"_s)));
        m_body->setCurrentIndex(1);
    } else {
        // The figures and tabs are filled before the content page is brought forward, so old
        // values do not show on it first.
        _applyFigures(ar);
        _applyPages(ar);
        m_body->setCurrentIndex(2);
    }
}

void AdminUserProfileDialog::_applyHeader(bool ar)
{
    const ProfileUser user = m_state.shownUser(m_seed);
    // An account without a name is shown as "User", or "مستخدم" in Arabic, and the avatar takes
    // its letter from that fallback: "U" or "م".
    const QString name = user.name().value_or(tr2(ar, u"User"_s, u"مستخدم"_s));
    const bool suspended = user.isSuspended();
    const QColor tone = suspended ? profileRed : profileCyan;
    m_avatar->setText(adminprofile::initials(name));
    m_avatar->setStyleSheet(u"QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 12px; %4 }"_s.arg(
        AppColors::css(tone),
        AppColors::css(suspended ? AppColors::withOpacity(AppColors::argb(0xFFFF2A4B), 0.18)
                                 : AppColors::withOpacity(profileCyan, 0.16)),
        AppColors::css(AppColors::withOpacity(tone, suspended ? 0.5 : 0.4)),
        cssFont(AppTheme::current().bodyFont(17, 800))));
    m_name->setText(name);
    ProfileListRow::applyPill(m_rolePill, user.role(), profileCyan);
    // The pill knows two states: an account that is not suspended reads as active. Its colour
    // follows the same flag as the avatar's.
    ProfileListRow::applyPill(m_statusPill, suspended ? tr2(ar, u"SUSPENDED"_s, u"موقوف"_s) : tr2(ar, u"ACTIVE"_s, u"نشط"_s),
        suspended ? profileRed : profileGreen);
    m_verifiedPill->setVisible(user.isVerifiedInstructor());
    ProfileListRow::applyPill(m_verifiedPill, tr2(ar, u"VERIFIED INSTRUCTOR"_s, u"مدرب معتمد"_s), profileAmber);
    m_email->setText(user.email());
    // Without a code the text would end after "Referral Code: ", so the label is hidden instead.
    // The joined date below follows the same rule.
    m_referral->setVisible(!user.referralCode().isEmpty());
    m_referral->setText(labelled(tr2(ar, u"Referral Code"_s, u"رمز الإحالة"_s), user.referralCode()));
    m_joined->setVisible(!user.createdAt().isEmpty());
    m_joined->setText(labelled(tr2(ar, u"Joined"_s, u"تاريخ التسجيل"_s), user.createdAt()));
    m_refresh->setToolTip(tr2(ar, u"Refresh Profile"_s, u"تحديث الملف"_s));
    // The button shows just an icon, so screen readers get the tooltip's text as its name. Reading
    // it back right after it is set keeps both in the same language.
    m_refresh->setAccessibleName(m_refresh->toolTip());
    m_close->setToolTip(tr2(ar, u"Close"_s, u"إغلاق"_s));
    m_close->setAccessibleName(m_close->toolTip());
}

void AdminUserProfileDialog::_applyFigures(bool ar)
{
    const ProfileSummary &s = _profile().summary;
    // The order of the rows is the order of the tiles, so moving a row moves its figure to another
    // numbered key. The three sums pass through money, while the three counts are shown as they
    // come from the summary.
    const struct {
        QString label;
        QString value;
        QColor color;
    } figures[] = {
        {tr2(ar, u"Wallet Balance"_s, u"رصيد المحفظة"_s), money(s.walletBalance()), profileGreen},
        {tr2(ar, u"Total Spent"_s, u"إجمالي المشتريات"_s), money(s.totalSpent()), profileCyan},
        {tr2(ar, u"Gross Sales"_s, u"إجمالي المبيعات"_s), money(s.grossCourseSales()), profileAmber},
        {tr2(ar, u"Enrolled"_s, u"الدورات المسجلة"_s), s.enrolledCoursesCount(), profileCyan},
        {tr2(ar, u"Authored"_s, u"الدورات المنشأة"_s), s.authoredCoursesCount(), profileGreen},
        {tr2(ar, u"Certificates"_s, u"الشهادات"_s), s.certificatesCount(), profileAmber},
    };
    for (std::size_t i = 0; i < m_figureValues.size(); ++i) {
        m_figureLabels[i]->setText(figures[i].label);
        m_figureValues[i]->setText(figures[i].value);
        // A new style sheet replaces the one from profileText, so the font is given again together
        // with the colour; the colour alone would drop it.
        m_figureValues[i]->setStyleSheet(u"color: %1; %2"_s.arg(
            AppColors::css(figures[i].color), cssFont(AppTheme::current().labelFont(15, 700))));
    }
    const char16_t *tabs[][2] = {{u"Overview & Info", u"نظرة عامة والمعلومات"},
        {u"Enrolled & Payments", u"الدورات والمدفوعات"}, {u"Authored & Sales", u"الدورات المنشأة والمبيعات"},
        {u"Wallet & Payouts", u"المحفظة والسحوبات"}, {u"Certificates", u"الشهادات"}};
    for (int i = 0; i < ProfileState::TabCount; ++i)
        m_tabs->setTabText(i, tr2(ar, QString::fromUtf16(tabs[i][0]), QString::fromUtf16(tabs[i][1])));
    // The chosen tab is kept in m_state and not read from the widgets, so a refresh or a change of
    // language comes back to the tab that was open.
    m_tabs->setCurrentIndex(m_state.tab);
    m_pages->setCurrentIndex(m_state.tab);
}

void AdminUserProfileDialog::_applyPages(bool ar)
{
    const std::shared_ptr<const UserProfile> &stored = m_state.profile.value();
    // Rebuilding throws away the rows, so it is skipped when neither the profile nor the language
    // has changed. Comparing pointers is enough, as every load creates a new UserProfile. The
    // layout test covers the first pass: no profile is stored yet and nothing has been built, so
    // the pointers can match while the pages are still bare.
    if (stored == m_builtFrom && ar == m_builtArabic && m_pageScrolls[0]->widget()->layout())
        return;
    m_builtFrom = stored;
    m_builtArabic = ar;
    const UserProfile &profile = _profile();
    // The user is passed separately from the profile because it may be the seed, while the lists
    // in the profile are still empty.
    _buildOverviewTab(m_state.shownUser(m_seed), ar);
    _buildEnrolledTab(ar);
    _buildAuthoredAndSalesTab(profile.summary, ar);
    _buildWalletAndPayoutsTab(profile.summary, ar);
    _buildCertificatesTab(ar);
}

// ----- The tabs ----------------------------------------------------------------------------------

void AdminUserProfileDialog::_buildOverviewTab(const ProfileUser &user, bool ar)
{
    // Each tab builder begins with a fresh page and ends with a stretch, and can therefore be run
    // again at any time without leaving old cards behind.
    QVBoxLayout *page = _freshPage(ProfileState::OverviewTab);
    const UserProfile &profile = _profile();
    QVBoxLayout *info = sectionCard(
        page, u"admin_user_profile_account_card"_s, u"badge"_s, tr2(ar, u"Account & Referral Info"_s, u"معلومات الحساب والإحالة"_s));
    // If the user carries no id, the one the dialog was opened with is shown, so an account opened
    // as 42 reads "#42" either way.
    infoRow(info, u"admin_user_profile_info_user_id"_s, tr2(ar, u"User ID"_s, u"معرف المستخدم"_s),
        u"#"_s + QString::number(user.id().value_or(m_userId)));
    infoRow(info, u"admin_user_profile_info_email_verified"_s, tr2(ar, u"Email Verified"_s, u"تأكيد البريد الإلكتروني"_s),
        user.emailVerified() ? tr2(ar, u"Yes"_s, u"نعم"_s) : tr2(ar, u"No"_s, u"لا"_s));
    infoRow(info, u"admin_user_profile_info_referred_by"_s, tr2(ar, u"Referred By"_s, u"تمت الإحالة بواسطة"_s),
        adminprofile::referredBy(user, ar));
    // The number is the length of the list shown below, not a figure from the summary, so it
    // agrees with the count in the card's title.
    infoRow(info, u"admin_user_profile_info_direct_referrals"_s, tr2(ar, u"Direct Referrals"_s, u"الإحالات المباشرة"_s),
        QString::number(profile.referrals->size()));
    // The bio is trimmed first, so one made of blanks counts as missing and adds neither the
    // divider nor the caption.
    if (const QString bio = user.bio().trimmed(); !bio.isEmpty()) {
        auto *divider = new QFrame(info->parentWidget());
        divider->setFixedHeight(1);
        divider->setStyleSheet(u"background: %1; border: none;"_s.arg(AppColors::css(AppColors::withOpacity(AppColors::white, 0.08))));
        info->addWidget(divider);
        TextLabel *caption = profileText(info->parentWidget(), AppColors::textMuted, AppTheme::current().bodyFont(11.5, 600));
        caption->setText(tr2(ar, u"Bio"_s, u"نبذة"_s));
        info->addWidget(caption);
        TextLabel *text = profileText(info->parentWidget(), AppColors::textSecondary, AppTheme::current().bodyFont(12.5),
            u"admin_user_profile_bio"_s);
        text->setText(bio);
        info->addWidget(text);
    }
    // With no referrals the whole card is left out and no hint takes its place; the row above
    // already shows 0.
    if (!profile.referrals->empty()) {
        QVBoxLayout *card = sectionCard(page, u"admin_user_profile_referrals_card"_s, u"group"_s,
            tr2(ar, u"Referred Users (%1)"_s, u"المستخدمون المحالون (%1)"_s).arg(profile.referrals->size()));
        recordList<ProfileReferral>(card, u"admin_user_profile_referrals"_s, profile.referrals,
            [](const ProfileReferral &referral, int) {
                // Both texts go into one arg call, which replaces the two places in a single pass.
                // With chained calls, a name that contained "%2" would be filled with the role.
                return ProfileListRow::Look{.title = u"%1 (%2)"_s.arg(referral.name(), referral.role().toUpper()),
                    .subtitle = referral.email() + separator + referral.createdAt()};
            });
    }
    // The stretch takes up the spare height, so the cards stay at the top of a short page.
    page->addStretch(1);
}

void AdminUserProfileDialog::_buildEnrolledTab(bool ar)
{
    QVBoxLayout *page = _freshPage(ProfileState::EnrolledTab);
    const UserProfile &profile = _profile();
    // This tab has one list and no cards, so its hint goes straight onto the page and is centred.
    // The early return needs its own stretch to keep the hint at the top.
    if (profile.enrolments->empty()) {
        emptyHint(page, u"admin_user_profile_enrolments_empty"_s,
            tr2(ar, u"This user has not enrolled in or purchased any courses yet."_s, u"لم يقم هذا المستخدم بالتسجيل في أي دورة بعد."_s),
            true);
        page->addStretch(1);
        return;
    }
    recordList<ProfileEnrolment>(page, u"admin_user_profile_enrolments"_s, profile.enrolments,
        [](const ProfileEnrolment &e, int) {
            // The language is read when the row is described, because the function outlives this
            // call. It agrees with the page's other texts, since a change of language makes
            // _applyPages build the page anew.
            const bool arabic = lang::isArabic();
            // The number and the bar below both come from progressPercent: 45.9 with 9 of 20
            // lessons reads "45% (9/20)" and fills 0.45 of the bar. At 150 the text says 150%
            // while the bar stops at full.
            const QString progress = u"%1% (%2/%3)"_s.arg(adminprofile::progressPercent(e.progressPercent()))
                                         .arg(e.completedLessons(), e.totalLessons());
            return ProfileListRow::Look{.title = e.courseTitle(),
                .subtitle = labelled(tr2(arabic, u"Provider"_s, u"بوابة الدفع"_s), e.paymentProvider()) + separator +
                            labelled(tr2(arabic, u"Date"_s, u"التاريخ"_s), e.purchasedAt()) + separator +
                            labelled(tr2(arabic, u"Progress"_s, u"التقدم"_s), progress),
                .amount = money(e.amountPaid()),
                .amountColor = profileGreen,
                .pill = e.status(),
                .pillColor = adminprofile::statusColor(e.status()),
                .pillFirst = true,
                .progress = adminprofile::progressFraction(e.progressPercent())};
        });
    page->addStretch(1);
}

void AdminUserProfileDialog::_buildAuthoredAndSalesTab(const ProfileSummary &summary, bool ar)
{
    QVBoxLayout *page = _freshPage(ProfileState::AuthoredTab);
    const UserProfile &profile = _profile();
    // The count is the length of the list below, while the net share comes from the summary and is
    // not added up from the rows. The chained arg calls fill the lowest place left, so the count
    // must come first: 3 courses and 120.5 give "Authored Courses (3) • Net Share: $120.50".
    QVBoxLayout *authored = sectionCard(page, u"admin_user_profile_authored_card"_s, u"school"_s,
        tr2(ar, u"Authored Courses (%1) • Net Share: $%2"_s, u"الدورات المنشأة (%1) • صافي الأرباح: $%2"_s)
            .arg(profile.authoredCourses->size())
            .arg(summary.instructorNetEarnings(), 0, 'f', 2));
    // Both cards of this tab stay in place when their lists are empty, so the titles with their
    // counts remain visible and the hint stands inside the card, at the start side.
    if (profile.authoredCourses->empty()) {
        emptyHint(authored, u"admin_user_profile_authored_empty"_s,
            tr2(ar, u"No courses authored by this user."_s, u"لا توجد دورات منشأة من قبل هذا المستخدم."_s), false);
    } else {
        recordList<ProfileAuthoredCourse>(authored, u"admin_user_profile_authored"_s, profile.authoredCourses,
            [](const ProfileAuthoredCourse &c, int) {
                const bool arabic = lang::isArabic();
                return ProfileListRow::Look{.title = c.title(),
                    .subtitle = labelled(tr2(arabic, u"Price"_s, u"السعر"_s), money(c.price())) + separator +
                                labelled(tr2(arabic, u"Students"_s, u"الطلاب"_s), c.studentsCount()) + separator +
                                labelled(tr2(arabic, u"Gross"_s, u"الإجمالي"_s), money(c.grossSales())) + separator +
                                labelled(tr2(arabic, u"Net"_s, u"الصافي"_s), money(c.instructorNetShare())),
                    .pill = c.status(),
                    .pillColor = adminprofile::statusColor(c.status())};
            });
    }
    QVBoxLayout *sales = sectionCard(page, u"admin_user_profile_sales_card"_s, u"receipt_long"_s,
        tr2(ar, u"Course Sales History (%1)"_s, u"سجل مبيعات الدورات (%1)"_s).arg(profile.sales->size()));
    if (profile.sales->empty()) {
        emptyHint(sales, u"admin_user_profile_sales_empty"_s,
            tr2(ar, u"No student sales recorded for this user's courses yet."_s, u"لا توجد مبيعات مسجلة لدورات هذا المستخدم بعد."_s),
            false);
    } else {
        recordList<ProfileSale>(sales, u"admin_user_profile_sales"_s, profile.sales, [](const ProfileSale &sale, int) {
            // The parts are joined without labels, so this row has no text to translate and does
            // not ask for the language.
            return ProfileListRow::Look{.title = sale.courseTitle() + separator + sale.buyerName(),
                .subtitle = sale.buyerEmail() + separator + sale.paymentProvider() + separator + sale.purchasedAt(),
                .amount = money(sale.amountPaid()),
                .amountColor = profileGreen,
                .pill = sale.status(),
                .pillColor = adminprofile::statusColor(sale.status())};
        });
    }
    page->addStretch(1);
}

void AdminUserProfileDialog::_buildWalletAndPayoutsTab(const ProfileSummary &summary, bool ar)
{
    QVBoxLayout *page = _freshPage(ProfileState::WalletTab);
    const UserProfile &profile = _profile();
    // The paid total is the summary's totalPayoutsPaid with two decimals. It is not a sum of the
    // requests listed below, which may have any status.
    QVBoxLayout *payouts = sectionCard(page, u"admin_user_profile_payouts_card"_s, u"payments"_s,
        tr2(ar, u"Payout Requests (%1) • Paid: $%2"_s, u"طلبات السحب (%1) • المدفوع: $%2"_s)
            .arg(profile.payoutRequests->size())
            .arg(summary.totalPayoutsPaid(), 0, 'f', 2));
    if (profile.payoutRequests->empty()) {
        emptyHint(payouts, u"admin_user_profile_payouts_empty"_s,
            tr2(ar, u"No payout requests submitted."_s, u"لا توجد طلبات سحب مقدمة."_s), false);
    } else {
        recordList<ProfilePayoutRequest>(payouts, u"admin_user_profile_payouts"_s, profile.payoutRequests,
            [](const ProfilePayoutRequest &payout, int) {
                // The amount and the method form the title, as in "$50.00 (method)", and the
                // request's own status picks the pill's colour through statusColor.
                return ProfileListRow::Look{.title = u"%1 (%2)"_s.arg(money(payout.amount()), payout.payoutMethod()),
                    .subtitle = adminprofile::payoutSubtitle(payout, lang::isArabic()),
                    .pill = payout.status(),
                    .pillColor = adminprofile::statusColor(payout.status())};
            });
    }
    QVBoxLayout *ledger = sectionCard(page, u"admin_user_profile_transactions_card"_s, u"account_balance_wallet"_s,
        tr2(ar, u"Wallet Transaction Ledger (%1)"_s, u"سجل معاملات المحفظة (%1)"_s).arg(profile.walletTransactions->size()));
    if (profile.walletTransactions->empty()) {
        emptyHint(ledger, u"admin_user_profile_transactions_empty"_s,
            tr2(ar, u"No wallet transactions yet."_s, u"لا توجد معاملات محفظة بعد."_s), false);
    } else {
        recordList<ProfileWalletTransaction>(ledger, u"admin_user_profile_transactions"_s, profile.walletTransactions,
            [](const ProfileWalletTransaction &t, int) {
                // The sign and the colour both rest on isCredit, so they cannot disagree: a credit
                // of 20 is "+$20.00" in green, and any other type has a minus sign in red.
                return ProfileListRow::Look{.title = adminprofile::transactionTitle(t),
                    .subtitle = t.createdAt(),
                    .amount = adminprofile::transactionAmount(t),
                    .amountColor = adminprofile::isCredit(t) ? profileGreen : profileRed};
            });
    }
    page->addStretch(1);
}

void AdminUserProfileDialog::_buildCertificatesTab(bool ar)
{
    QVBoxLayout *page = _freshPage(ProfileState::CertificatesTab);
    const UserProfile &profile = _profile();
    // As in the enrolled tab, the hint replaces the list on the page itself and the function ends
    // early with its own stretch.
    if (profile.certificates->empty()) {
        emptyHint(page, u"admin_user_profile_certificates_empty"_s,
            tr2(ar, u"No certificates earned by this user yet."_s, u"لم يحصل هذا المستخدم على شهادات بعد."_s), true);
        page->addStretch(1);
        return;
    }
    recordList<ProfileCertificate>(page, u"admin_user_profile_certificates"_s, profile.certificates,
        [](const ProfileCertificate &c, int) {
            const bool arabic = lang::isArabic();
            // The pill holds the score and not a status word, so its green is fixed and
            // statusColor is not asked. A score of "95" reads "95%".
            return ProfileListRow::Look{.title = c.courseTitle(),
                .subtitle = labelled(tr2(arabic, u"Code"_s, u"الرمز"_s), c.certificateCode()) + separator +
                            labelled(tr2(arabic, u"Issued"_s, u"تاريخ الإصدار"_s), c.issueDate()),
                .pill = c.scorePercentage() + u"%"_s,
                .pillColor = profileGreen};
        });
    page->addStretch(1);
}

// ----- Requests and keys -------------------------------------------------------------------------

void AdminUserProfileDialog::_loadProfile()
{
    // The first load, the refresh button and the retry button all come through here, and this test
    // keeps them to one request at a time.
    if (m_state.isLoading())
        return;
    // The outcome is left in m_state.profile and the callback takes no data, so _applyState reads
    // success and failure from the same place.
    track(this, m_state.profile, readUserProfile(m_api, m_userId), [this] { _applyState(); });
}

void AdminUserProfileDialog::_selectTab(int tab)
{
    // An index outside the tabs is dropped, which keeps m_state.tab valid for the page stack and
    // for the arithmetic in keyPressEvent.
    if (tab < 0 || tab >= ProfileState::TabCount)
        return;
    // The state is stored before the bar is moved. If the bar answers with currentChanged, this
    // function is entered again with the index that is already stored. A call from the keyboard
    // needs the bar moved here, while a click has moved it already.
    m_state.tab = tab;
    m_tabs->setCurrentIndex(tab);
    m_pages->setCurrentIndex(tab);
}

void AdminUserProfileDialog::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Ctrl+Tab changes tabs only while the content page is in front; during loading or on an error
    // the tabs are not visible and the key goes on to the frame.
    if (control && m_body->currentIndex() == 2 && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Qt usually reports Shift+Tab as Key_Backtab, but a Tab that arrives with the Shift
        // modifier is taken as backwards too.
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // Going back adds TabCount - 1 instead of subtracting 1, so the remainder never turns
        // negative. With five tabs, back from 0 gives (0 + 4) % 5 = 4 and forward from 4 gives (4
        // + 1) % 5 = 0.
        _selectTab((m_state.tab + (back ? ProfileState::TabCount - 1 : 1)) % ProfileState::TabCount);
        event->accept();
        return;
    }
    DialogFrame::keyPressEvent(event);
}

void AdminUserProfileDialog::changeEvent(QEvent *event)
{
    DialogFrame::changeEvent(event);
    // A change event can come before _build has run, when there are no widgets to write to, hence
    // the test of m_body. Afterwards _applyState sets the header again and, when content is shown,
    // the tabs too. A load error keeps its stored wording.
    if (event->type() == QEvent::LanguageChange && m_body)
        _applyState();
}
