/*
 * Builds one row of the administrators' list once and refills it each time the list binds it to a
 * record. The constructor makes the labels, the buttons and their connections; bind stores a copy
 * of the record, restyles the widgets from it and ends by choosing between the one-line and the
 * stacked arrangement. That choice rests on the size hints of the texts and buttons, so it is
 * checked again on a resize and when a height is asked for. A click hands the stored record to a
 * callback set by the owner; the row sends no request itself.
 */
#include "presentation/views/superadmin/admin_roster_row.h"

#include "presentation/widgets/record_list_model.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/superadmin/super_admin_rules.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Serves both as the layout's spacing and in the sum of _fitsInOneRow, which would judge the room
// wrongly if the two differed.
constexpr int rosterRowSpacing = 12;

void styleRosterButton(QPushButton *button, const QColor &color)
{
    // One arg call with five values fills the places in a single pass, so the order of the values,
    // not of the places in the text, decides what goes where; %1 and %5 each appear more than
    // once.
    button->setStyleSheet(u"QPushButton { color: %1; background: transparent; border: 1px solid %2;"
                          u" border-radius: 8px; padding: 6px 12px; %3 }"
                          u"QPushButton:hover { background: %4; }"
                          u"QPushButton:focus { border: 2px solid %1; }"
                          u"QPushButton:disabled { color: %5; border-color: %5; }"_s.arg(AppColors::css(color),
                              AppColors::css(AppColors::withOpacity(color, 0.6)),
                              cssFont(AppTheme::current().bodyFont(12, 700)),
                              AppColors::css(AppColors::withOpacity(color, 0.10)),
                              AppColors::css(AppColors::withOpacity(color, 0.35))));
}

QPushButton *rosterButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

AdminRosterRow::AdminRosterRow(QWidget *parent) : LongListRow(parent)
{
    setObjectName(u"sa_admin_row"_s);
    // A custom widget class does not paint a style sheet's background and border by itself; the
    // box set in bind needs this attribute.
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(14, 10, 10, 10);
    m_layout->setSpacing(rosterRowSpacing);

    m_texts = new QWidget(this);
    auto *column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_name = new TextLabel(m_texts);
    m_name->setWordWrap(true);
    m_email = new TextLabel(m_texts);
    m_email->setWordWrap(true);
    m_email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_name);
    column->addWidget(m_email);
    // The stretch of 1 gives spare width to the texts, while the buttons keep the width they ask
    // for.
    m_layout->addWidget(m_texts, 1);

    m_actions = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_suspend = rosterButton(m_actions);
    m_demote = rosterButton(m_actions);
    buttons->addWidget(m_suspend);
    buttons->addWidget(m_demote);
    m_layout->addWidget(m_actions, 0, Qt::AlignVCenter);

    // Connected once for the row's whole life: the handler reads m_account at the moment of the
    // click, so a reused row acts on the record bound last. Calling an empty std::function would
    // throw, hence the test.
    connect(m_suspend, &QPushButton::clicked, this, [this] {
        if (onToggleSuspend)
            onToggleSuspend(m_account);
    });
    connect(m_demote, &QPushButton::clicked, this, [this] {
        if (onDemote)
            onDemote(m_account);
    });
}

void AdminRosterRow::bind(const QModelIndex &index)
{
    const AdminAccount &account = recordAt<AdminAccount>(index);
    // Without an isBusy callback the row counts as idle.
    bind(account, isBusy && isBusy(account.id()));
}

void AdminRosterRow::bind(const AdminAccount &account, bool busy)
{
    m_account = account;
    const QString id = QString::number(account.id());
    const QString name = superadminrules::shownName(account);
    const AppTheme &theme = AppTheme::current();
    // The keys carry the account's id, so they are renewed on each bind; a reused row would
    // otherwise still answer to the former account's key.
    setKey(this, u"sa_admin_row_"_s + id);
    // The class name as selector keeps the box off the labels and buttons inside the row.
    setStyleSheet(u"AdminRosterRow { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        AppColors::css(AppColors::argb(0xFF0F131A)),
        AppColors::css(account.isSuspended() ? AppColors::withOpacity(AppColors::argb(0xFFFF2A4B), 0.5)
                                             : AppColors::withOpacity(AppColors::white, 0.10))));
    setKey(m_name, u"sa_admin_name_"_s + id);
    m_name->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.bodyFont(14, 700))));
    m_name->setText(name);
    setKey(m_email, u"sa_admin_email_"_s + id);
    m_email->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12.5))));
    m_email->setText(account.email());
    m_email->setVisible(!account.email().isEmpty());
    // A Latin name or address stands at the row's start in Arabic too, not at its own text's start.
    const Qt::Alignment start = (lang::isArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    m_name->setAlignment(start);
    m_email->setAlignment(start);

    const bool suspended = account.isSuspended();
    setKey(m_suspend, u"sa_suspend_admin_"_s + id);
    m_suspend->setText(buttonText(suspended ? lang::pick(u"Unsuspend"_s, u"إلغاء التعليق"_s)
                                            : lang::pick(u"Suspend"_s, u"تعليق"_s)));
    styleRosterButton(m_suspend, suspended ? AppColors::argb(0xFF10B981) : AppColors::argb(0xFFFFB703));
    setKey(m_demote, u"sa_demote_admin_"_s + id);
    m_demote->setText(buttonText(lang::pick(u"Demote"_s, u"تخفيض الصلاحية"_s)));
    styleRosterButton(m_demote, AppColors::argb(0xFFFF4D6D));
    // The button captions are the same in row after row; the description tells a screen reader
    // whose account is meant.
    m_suspend->setAccessibleDescription(name);
    m_demote->setAccessibleDescription(name);
    m_suspend->setEnabled(!busy);
    m_demote->setEnabled(!busy);
    // This has to come before _applyWidth, because hidden buttons need no room and make the
    // one-line form fit at any width.
    m_actions->setVisible(account.hasUsableId());
    setAccessibleName(name);
    // New texts change the size hints even when the width stays the same, and then no resize would
    // bring the choice up to date.
    _applyWidth(width());
}

bool AdminRosterRow::_fitsInOneRow(int width) const
{
    // isHidden reads the flag that bind set, whereas isVisible would also be false whenever the
    // row itself is not on screen.
    if (m_actions->isHidden())
        return true;
    const QMargins m = m_layout->contentsMargins();
    // With buttons 200 wide, a row of 460 leaves 460 - 14 - 10 - 12 - 200 = 224. A text asking for
    // 180 stays beside them; one asking for 300 is capped at 240, does not fit, and the buttons go
    // below.
    const int room = width - m.left() - m.right() - rosterRowSpacing - m_actions->sizeHint().width();
    // The name and the address want a reasonable width beside the buttons; else they go above them.
    return room >= std::min(240, std::max(m_name->sizeHint().width(), m_email->sizeHint().width()));
}

void AdminRosterRow::_applyWidth(int width)
{
    const bool oneRow = _fitsInOneRow(width);
    const QBoxLayout::Direction wanted = oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_layout->direction() == wanted)
        return;
    m_layout->setDirection(wanted);
    // Stacked, the leading alignment keeps the buttons at their own width at the row's start;
    // centring alone would stretch the group across the row.
    m_layout->setAlignment(m_actions, oneRow ? Qt::AlignVCenter : (Qt::AlignLeading | Qt::AlignTop));
}

int AdminRosterRow::heightForWidth(int width) const
{
    // The height depends on the arrangement, so the row must be arranged for the asked width
    // before the base class measures it. A mere query can therefore switch the layout, which is
    // why the const is cast away.
    const_cast<AdminRosterRow *>(this)->_applyWidth(width);
    return LongListRow::heightForWidth(width);
}

void AdminRosterRow::resizeEvent(QResizeEvent *event)
{
    _applyWidth(event->size().width());
    LongListRow::resizeEvent(event);
}
