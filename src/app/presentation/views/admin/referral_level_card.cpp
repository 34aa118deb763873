/*
 * Shows one referral level with its share field, its active switch and the save and delete
 * buttons. The constructor builds and connects the controls, and _apply gives them names, colours
 * and texts once setView has supplied a level. Each signal carries the level read from m_view at
 * that moment, so a card given another level reports the new one without being rewired. The card
 * changes no level itself; a new state appears when the owner passes it in.
 */
#include "presentation/views/admin/referral_level_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/economy_rules.h"
#include "presentation/widgets/admin_filled_button.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/admin_input.h"
#include "presentation/widgets/admin_tag.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/toggle_switch.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Does not call _apply, so the captions stay empty until the first setView. The object names and
// the tag colour given here are placeholders that _apply replaces.
ReferralLevelCard::ReferralLevelCard(QWidget *parent) : QFrame(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    m_tag = adminTag({}, economyrules::levelColor(0), this);
    m_caption = new TextLabel(this);
    m_caption->setWordWrap(true);
    heading->addWidget(m_tag, 0, Qt::AlignVCenter);
    heading->addWidget(m_caption, 1, Qt::AlignVCenter);
    column->addLayout(heading);

    auto *controls = new QWidget(this);
    auto *flow = new FlowLayout(controls, 12, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_field = new AdminInput(u"admin_referral_level_input"_s, 1, controls);
    m_field->setFixedWidth(110);
    // Only a hint for on-screen keyboards: it does not restrict what a physical keyboard can
    // enter, so the receiver of fieldEdited must be ready for text that is no number.
    m_field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (auto *text = qobject_cast<TextField *>(m_field->lineEdit()))
        text->setMonospace(true);
    m_field->lineEdit()->addAction(MaterialIcons::icon(u"percent", AppColors::textMuted), QLineEdit::TrailingPosition);
    connect(m_field->lineEdit(), &QLineEdit::textEdited, this,
        [this](const QString &text) { emit fieldEdited(m_view.level, text); });
    flow->addWidget(m_field);

    auto *status = new QWidget(controls);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(6);
    m_status = new TextLabel(status);
    m_switch = new ToggleSwitch(u"admin_referral_level_switch"_s, status);
    m_switch->setActiveColor(AppColors::argb(0xFF10B981));
    // Sends the wanted state, not the present one: for an active level it emits false. It is
    // worked out from the view, and this card sets the switch only in _apply.
    connect(m_switch, &ToggleSwitch::flipRequested, this, [this] { emit switchPressed(m_view.level, !m_view.active); });
    statusRow->addWidget(m_status, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_switch, 0, Qt::AlignVCenter);
    flow->addWidget(status);

    m_save = adminFilledButton(u"admin_referral_level_save"_s, AppColors::argb(0xFF00D2FF), AppColors::argb(0xFF050608),
        QString(), controls);
    connect(m_save, &QPushButton::clicked, this, [this] { emit saveRequested(m_view.level); });
    // Enter follows the same path as a press, so it is ignored while the level is busy and the
    // button disabled.
    connect(m_field->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_save->isEnabled())
            m_save->click();
    });
    flow->addWidget(m_save);

    m_delete = new QToolButton(controls);
    m_delete->setIcon(MaterialIcons::icon(u"delete", AppColors::argb(0xFFFF4D6D)));
    m_delete->setIconSize(QSize(20, 20));
    m_delete->setAutoRaise(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteRequested(m_view.level); });
    flow->addWidget(m_delete);
    column->addWidget(controls);
}

void ReferralLevelCard::setView(const ReferralLevelCardView &view)
{
    // m_applied marks that a view has been drawn. Without it, a first view equal to the default
    // one would be taken as unchanged and the card would keep its placeholder names and empty
    // texts.
    if (m_applied && view == m_view)
        return;
    m_view = view;
    m_applied = true;
    _apply();
}

void ReferralLevelCard::_apply()
{
    const ReferralLevelCardView &v = m_view;
    // Names are built from the level so that several cards can be told apart: level 3 gives
    // "admin_referral_level_3", with its field at "admin_referral_level_3_input".
    const QString key = u"admin_referral_level_%1"_s.arg(v.level);
    setObjectName(key);
    m_field->lineEdit()->setObjectName(key + u"_input"_s);
    m_status->setObjectName(key + u"_status"_s);
    m_switch->setObjectName(key + u"_switch"_s);
    m_save->setObjectName(key + u"_save"_s);
    m_delete->setObjectName(key + u"_delete"_s);

    // The colour follows the position, while the names, the tag number and the caption follow the
    // level; the two are separate fields of the view.
    const QColor accent = economyrules::levelColor(v.position);
    const AppTheme &theme = AppTheme::current();
    // The selector contains the object name, so it has to be rebuilt whenever the level changes.
    // An active level gets a border in its accent at 45 %, a paused one a faint white border.
    setStyleSheet(u"ReferralLevelCard#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }"_s.arg(key,
        AppColors::css(AppColors::argb(0xFF090B10)),
        AppColors::css(v.active ? AppColors::withOpacity(accent, 0.45) : AppColors::withOpacity(AppColors::white, 0.12))));
    // Starts from the present look and swaps only the colour, which keeps the sizes and opacities
    // that adminTag chose.
    TagLabel::Look look = m_tag->look();
    look.color = accent;
    m_tag->setTag(lang::pick(u"LEVEL %1"_s, u"المستوى %1"_s).arg(v.level), look);
    m_caption->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.bodyFont(13, 600))));
    m_caption->setText(economyrules::levelCaption(v.level));
    m_field->setLabel(lang::pick(u"Share %"_s, u"النسبة %"_s));
    // Rewriting an equal text would move the cursor to the end while the administrator is typing.
    if (m_field->text() != v.fieldText)
        m_field->setText(v.fieldText);
    m_status->setStyleSheet(u"color: %1; %2"_s.arg(
        AppColors::css(v.active ? AppColors::argb(0xFF10B981) : AppColors::argb(0xFF94A3B8)), cssFont(theme.bodyFont(11.5))));
    m_status->setText(v.active ? lang::pick(u"Active"_s, u"نشط"_s) : lang::pick(u"Paused"_s, u"متوقف"_s));
    m_switch->setOn(v.active);
    // Reads the status label, so it must come after the label's text is set; the switch is then
    // announced as active or paused in the current language.
    m_switch->setAccessibleName(m_status->text());
    m_switch->setEnabled(!v.busy);
    m_save->setLabel(lang::pick(u"Save"_s, u"حفظ"_s));
    // Busy blocks the switch, saving and deleting, but the field stays editable. A paused level
    // can still be saved, since only busy counts here.
    m_save->setEnabled(!v.busy);
    // Offered on the highest level alone, so levels are taken away from the top: of levels 1, 2
    // and 3, only 3 shows the button. The card relies on the owner to set isHighest.
    m_delete->setVisible(v.isHighest);
    m_delete->setEnabled(!v.busy);
    const QString deleteTip = lang::pick(u"Delete highest tier level"_s, u"حذف أعلى مستوى إحالة"_s);
    m_delete->setToolTip(deleteTip);
    m_delete->setAccessibleName(deleteTip);
}

void ReferralLevelCard::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Before the first view there is nothing to translate, and running _apply would draw the
    // default view as if it were a real level.
    if (event->type() == QEvent::LanguageChange && m_applied)
        _apply();
}
