/*
 * Builds the widgets of a mailbox row once in the constructor and refills them on each bind(), so
 * one row object can stand for different mailboxes over time. bind(index) fetches the record and
 * the busy state and hands both to bind(mailbox, busy), which keeps a copy in m_mailbox. The click
 * handlers read that copy and pass its local part to onReset or onRemove, so they follow the
 * latest binding without being connected again.
 */
#include "presentation/views/admin/team_mailbox_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/admin_tag.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/tag_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QPushButton *mailboxRowButton(const QColor &color, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // With no border to recolour, the underline is what marks keyboard focus. The disabled colour
    // is the same accent at 0.4 opacity.
    button->setStyleSheet(u"QPushButton { color: %1; background: transparent; border: none; padding: 4px 8px; %2 }"
                          u"QPushButton:disabled { color: %3; }"
                          u"QPushButton:focus { text-decoration: underline; }"_s.arg(AppColors::css(color),
                              cssFont(AppTheme::current().bodyFont(12, 700)),
                              AppColors::css(AppColors::withOpacity(color, 0.4))));
    return button;
}

} // namespace

TeamMailboxRow::TeamMailboxRow(QWidget *parent) : LongListRow(parent)
{
    setObjectName(u"admin_mail_row"_s);
    // A plain QWidget subclass does not paint a style sheet's background or border without this
    // attribute. The class selector below keeps the border off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"TeamMailboxRow { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
        AppColors::css(AppColors::argb(0xFF090B10)), AppColors::css(AppColors::withOpacity(AppColors::white, 0.08))));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(10);

    auto *facts = new QWidget(this);
    auto *flow = new FlowLayout(facts, 10, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    m_email = new QLabel(facts);
    // Plain text keeps QLabel from detecting markup in an address and rendering it as rich text.
    m_email->setTextFormat(Qt::PlainText);
    m_email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = AppTheme::current().labelFont(13, 700);
    m_email->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(mono)));
    m_size = adminTag(QString(), AppColors::argb(0xFFCBD5E1), facts);
    m_protected = adminTag(QString(), AppColors::argb(0xFFFFB703), facts);
    flow->addWidget(m_email);
    flow->addWidget(m_size);
    flow->addWidget(m_protected);
    row->addWidget(facts, 1);

    m_reset = mailboxRowButton(AppColors::argb(0xFF00D2FF), this);
    m_remove = mailboxRowButton(AppColors::argb(0xFFFF4D6D), this);
    row->addWidget(m_reset, 0, Qt::AlignVCenter);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    // Connected once for the row's life. The local part is read at click time, and an unset
    // callback makes the click do nothing.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (onReset)
            onReset(m_mailbox.localPart());
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (onRemove)
            onRemove(m_mailbox.localPart());
    });
}

void TeamMailboxRow::bind(const QModelIndex &index)
{
    // Calling an empty std::function throws, so isBusy is tested first; a row without it counts as
    // idle.
    bind(recordAt<TeamMailbox>(index), isBusy && isBusy());
}

void TeamMailboxRow::bind(const TeamMailbox &mailbox, bool busy)
{
    m_mailbox = mailbox;
    m_email->setText(mailbox.email());
    m_size->setTag(mailbox.sizeText(), m_size->look());
    // The row may have shown another mailbox before, so visibility is set in both directions: an
    // unprotected mailbox must hide a tag left visible by a protected one. "Remove" below follows
    // the opposite condition.
    m_protected->setVisible(mailbox.isProtected());
    m_protected->setTag(lang::pick(u"PROTECTED"_s, u"محمي"_s), m_protected->look());
    setKey(m_reset, u"admin_mail_reset_"_s + mailbox.localPart());
    m_reset->setText(buttonText(lang::pick(u"Reset Password"_s, u"إعادة تعيين كلمة المرور"_s)));
    m_reset->setEnabled(!busy);
    setKey(m_remove, u"admin_mail_delete_"_s + mailbox.localPart());
    m_remove->setText(buttonText(lang::pick(u"Remove"_s, u"إزالة"_s)));
    m_remove->setVisible(!mailbox.isProtected());
    m_remove->setEnabled(!busy);
    setAccessibleName(mailbox.email());
}
