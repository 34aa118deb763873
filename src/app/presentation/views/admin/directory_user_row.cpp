/*
 * Builds the widgets of one account row once, then refills them each time a user is bound. The
 * constructor wires up opening the profile, choosing a role and toggling the suspension; each goes
 * out through a callback of the host, provided that callback is set and the row is bound. bind()
 * copies the user into m_user and the handlers read that copy, so they act on the account bound
 * last. The m_shown… members and m_sideBySide remember what the widgets display, so that binding
 * or resizing again can skip work that would change nothing.
 */
#include "presentation/views/admin/directory_user_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/admin_user_rules.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor userCyan = AppColors::argb(0xFF00D2FF);
constexpr QColor userRed = AppColors::argb(0xFFFF4D6D);
constexpr QColor userRedBorder = AppColors::argb(0xFFFF2A4B);

// On focus the border grows by one pixel and the padding shrinks by one (5 + 1 = 4 + 2 down, 10 +
// 1 = 9 + 2 across), so the text does not jump. All the markers are filled by a single arg() call,
// which does not look for markers inside the inserted texts.
QString outlinedButtonStyle(const QColor &color)
{
    return u"QPushButton { color: %1; background: transparent; border: 1px solid %2; border-radius: 8px;"
           u" padding: 5px 10px; %3 }"
           u"QPushButton:hover { background: %4; }"
           u"QPushButton:focus { border: 2px solid %1; padding: 4px 9px; }"
           u"QPushButton:disabled { color: %5; border-color: %5; }"_s.arg(AppColors::css(color),
               AppColors::css(AppColors::withOpacity(color, 0.5)), cssFont(AppTheme::current().bodyFont(11.5, 600)),
               AppColors::css(AppColors::withOpacity(color, 0.1)), AppColors::css(AppColors::withOpacity(color, 0.35)));
}

} // namespace

DirectoryUserRow::DirectoryUserRow(Host host, QWidget *parent) : LongListRow(parent), m_host(std::move(host))
{
    // A QWidget subclass does not by itself draw the background and border of a style sheet. This
    // attribute asks for them; bind() sets the sheet.
    setAttribute(Qt::WA_StyledBackground);
    m_frame = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_frame->setContentsMargins(14, 12, 14, 12);
    m_frame->setSpacing(16);

    m_identity = new QWidget(this);
    m_identity->setCursor(Qt::PointingHandCursor);
    // The block is a plain widget without a clicked signal, so eventFilter() picks up its clicks.
    m_identity->installEventFilter(this);
    auto *identity = new QVBoxLayout(m_identity);
    identity->setContentsMargins(0, 0, 0, 0);
    identity->setSpacing(4);
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    m_name = new TextLabel(m_identity);
    m_name->setWordWrap(true);
    m_openIcon = decorativeGlyph(m_identity, u"open_in_new", 14, userCyan);
    nameLine->addWidget(m_name, 0);
    nameLine->addWidget(m_openIcon, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the icon right beside the name.
    nameLine->addStretch(1);
    identity->addLayout(nameLine);
    m_details = new TextLabel(m_identity);
    m_details->setWordWrap(true);
    m_details->setStyleSheet(u"color: %1; %2"_s.arg(
        AppColors::css(AppColors::argb(0xFFCBD5E1)), cssFont(AppTheme::current().bodyFont(11.5))));
    identity->addWidget(m_details);
    m_frame->addWidget(m_identity, 1);

    m_controls = new QWidget(this);
    auto *controls = new FlowLayout(m_controls, 10, 8);
    controls->setContentsMargins(0, 0, 0, 0);
    m_profile = new QPushButton(m_controls);
    m_profile->setAutoDefault(false);
    m_profile->setCursor(Qt::PointingHandCursor);
    m_profile->setIcon(MaterialIcons::icon(u"person_search", userCyan));
    m_profile->setStyleSheet(outlinedButtonStyle(userCyan));
    connect(m_profile, &QPushButton::clicked, this, [this] { _openProfile(); });
    controls->addWidget(m_profile);

    m_role = new QComboBox(m_controls);
    m_role->setObjectName(u"admin_user_role_selector"_s);
    m_role->setFixedWidth(156);
    m_role->setStyleSheet(u"QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                          u" padding: 4px 10px; %4 }"
                          u"QComboBox:disabled { color: %5; }"
                          u"QComboBox:focus { border: 2px solid %6; }"_s.arg(AppColors::css(AppColors::argb(0xFF0F131A)),
                              AppColors::css(AppColors::white), AppColors::css(AppColors::withOpacity(AppColors::white, 0.12)),
                              cssFont(AppTheme::current().bodyFont(11.5, 600)),
                              AppColors::css(AppColors::withOpacity(AppColors::white, 0.4)), AppColors::css(userCyan)));
    // activated reports only a choice made by the user, not the index set by bind(). It also fires
    // when the current entry is chosen again, which _roleChosen() has to sort out.
    connect(m_role, &QComboBox::activated, this, [this](int index) { _roleChosen(index); });
    controls->addWidget(m_role);

    m_tag = new TagLabel(m_controls);
    controls->addWidget(m_tag);

    m_suspend = new QPushButton(m_controls);
    m_suspend->setAutoDefault(false);
    m_suspend->setCursor(Qt::PointingHandCursor);
    m_suspend->setFixedWidth(104);
    connect(m_suspend, &QPushButton::clicked, this, [this] {
        if (m_host.toggleSuspend && boundRow() >= 0) {
            const DirectoryUser user = m_user; // the call may bind the row anew
            m_host.toggleSuspend(user);
        }
    });
    controls->addWidget(m_suspend);
    m_frame->addWidget(m_controls, 0, Qt::AlignVCenter);
}

void DirectoryUserRow::bind(const QModelIndex &index)
{
    bind(recordAt<DirectoryUser>(index));
}

// The same row can show one account after another, so visibility is set both ways here rather than
// only switched on. The selector and the suspend button are refilled only for an account that can
// be managed, as they are hidden otherwise.
void DirectoryUserRow::bind(const DirectoryUser &user)
{
    m_user = user;
    const bool ar = lang::isArabic();
    const QString id = QString::number(user.id());
    // The keys contain the account's id, so they have to be renewed with each bind.
    setKey(m_identity, u"admin_user_row_"_s + id);
    setKey(m_name, u"admin_user_name_"_s + id);
    setKey(m_profile, u"admin_user_profile_btn_"_s + id);
    setKey(m_role, u"admin_user_role_"_s + id);
    setKey(m_suspend, u"admin_user_suspend_btn_"_s + id);

    const bool suspended = user.isSuspended();
    // An empty optional differs from both true and false, so the first bind always sets these
    // styles. Later binds set them only when the suspension differs from what is shown, because a
    // new style sheet makes Qt restyle the row and its children.
    if (m_shownSuspended != suspended) {
        m_shownSuspended = suspended;
        // The rule names the class to keep the border and background on the row itself; a bare
        // declaration would reach the child widgets too.
        setStyleSheet(u"DirectoryUserRow { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
            AppColors::css(AppColors::argb(0xFF090B10)),
            AppColors::css(suspended ? AppColors::withOpacity(userRedBorder, 0.5)
                                     : AppColors::withOpacity(AppColors::white, 0.12))));
        m_name->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(suspended ? userRed : AppColors::white),
            cssFont(AppTheme::current().bodyFont(13.5, 700))));
    }
    m_name->setText(user.name() + (suspended ? lang::pick(ar, u" (SUSPENDED)"_s, u" (موقوف)"_s) : QString()));
    m_details->setText(adminusers::walletLine(user.email(), user.walletBalance(), ar));
    m_identity->setAccessibleName(user.name());
    // The cursor, the icon and the button follow the same test that _openProfile() makes, so the
    // row does not offer a profile it would not open.
    const bool opens = user.id() > 0;
    m_identity->setCursor(opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_openIcon->setVisible(opens);
    m_profile->setText(buttonText(lang::pick(ar, u"Profile"_s, u"الملف"_s)));
    m_profile->setEnabled(opens);

    const bool manages = user.canManage();
    // Without an isBusy callback the account counts as idle.
    const bool busy = m_host.isBusy && m_host.isBusy(user.id());
    m_role->setVisible(manages);
    m_suspend->setVisible(manages);
    m_tag->setVisible(!manages);
    if (manages) {
        const QStringList roles =
            adminusers::selectorRoles(m_host.roleOptions ? m_host.roleOptions() : QStringList(), user.role());
        // clear(), addItem() and setCurrentIndex() all move the current index. While the combo is
        // blocked, none of these passing changes is reported.
        const QSignalBlocker quiet(m_role);
        // The entries depend on the roles and the language, so a change of either rebuilds them.
        // The untranslated role is stored as the item's data, which is what _roleChosen() reads
        // back; the label is for display only.
        if (roles != m_shownRoles || ar != m_shownArabic) {
            m_role->clear();
            for (const QString &role : roles)
                m_role->addItem(adminusers::roleShortLabel(role, ar), role);
            m_shownRoles = roles;
            m_shownArabic = ar;
        }
        // A role that is not in the list gives -1, which leaves the selector with nothing chosen.
        m_role->setCurrentIndex(int(roles.indexOf(user.role())));
        m_role->setEnabled(!busy);
        m_suspend->setText(suspended ? lang::pick(ar, u"Reinstate"_s, u"إعادة تفعيل"_s)
                                     : lang::pick(ar, u"Suspend"_s, u"إيقاف"_s));
        // The colour belongs to the action on offer: green to reinstate, amber to suspend.
        m_suspend->setStyleSheet(outlinedButtonStyle(
            suspended ? AppColors::argb(0xFF10B981) : AppColors::argb(0xFFFFB703)));
        m_suspend->setEnabled(!busy);
    } else {
        m_tag->setTag(adminusers::managerOnlyTag(user.role(), ar),
            TagLabel::Look{userRedBorder, 0.15, 0.0, 10.5, 700, true, 6, 8, 3});
    }
}

// May be called for every change of width, as it does nothing until the threshold is crossed: 560
// is side by side, 559 is stacked. m_sideBySide starts empty, so the first call always applies a
// direction.
void DirectoryUserRow::setRowWidth(int width)
{
    const bool sideBySide = width >= sideBySideFrom;
    if (m_sideBySide == sideBySide)
        return;
    m_sideBySide = sideBySide;
    m_frame->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_frame->setSpacing(sideBySide ? 16 : 10);
    // With no alignment the controls fill the whole width when stacked, which gives their flow
    // layout room before it wraps.
    m_frame->setAlignment(m_controls, sideBySide ? Qt::AlignVCenter : Qt::Alignment());
}

// Acts when the left button is released inside the block, so a press that is dragged out and let
// go opens nothing. The event is not consumed but passed on to the base class.
bool DirectoryUserRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_identity && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_identity->rect().contains(mouse->position().toPoint()))
            _openProfile();
    }
    return LongListRow::eventFilter(watched, event);
}

// Serves both the button and the identity block. The button is disabled for an id of 0 or less,
// but the block still receives clicks, so the id is tested here.
void DirectoryUserRow::_openProfile()
{
    if (m_user.id() > 0 && m_host.openProfile && boundRow() >= 0) {
        // openProfile takes a reference; if the call binds the row anew, m_user changes under it,
        // while this copy stays the account that was clicked.
        const DirectoryUser user = m_user;
        m_host.openProfile(user);
    }
}

// Sets the selector back to the account's role first and only then asks for the change. Choosing B
// on a row with role A shows A again and calls changeRole(user, B). The role and the user are
// copied beforehand, because the host's call may bind the row anew.
void DirectoryUserRow::_roleChosen(int index)
{
    const QString role = m_role->itemData(index).toString();
    const DirectoryUser user = m_user;
    // The selector shows the row's role until the directory is read again.
    {
        // The blocker ends with this scope, so the selector's signals work again by the time the
        // host is called.
        const QSignalBlocker quiet(m_role);
        m_role->setCurrentIndex(int(m_shownRoles.indexOf(user.role())));
    }
    // Choosing the role the account already has asks for nothing.
    if (role != user.role() && m_host.changeRole && boundRow() >= 0)
        m_host.changeRole(user, role);
}
