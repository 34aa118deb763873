/*
 * Builds the rule box, the empty text, a column of level cards and the add row, and fills them
 * from a ReferralLevelsView. State comes down through setView, which stores the view, matches the
 * number of cards to the number of levels and hands each card its part. User actions go up as
 * signals, those of the cards being forwarded unchanged, and m_view is not altered in response, so
 * the owner has to call setView for a result to show. _applyTexts reads m_view, so the view must
 * be stored before it runs.
 */
#include "presentation/views/admin/referral_levels_body.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/admin_filled_button.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/admin_input.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ReferralLevelsBody::ReferralLevelsBody(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"admin_referral_rules_card"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *ruleBox = new QFrame(this);
    ruleBox->setObjectName(u"admin_referral_eligibility_rule"_s);
    // The id selector limits the background and border to this box; a bare QFrame rule would also
    // reach frames nested in it.
    ruleBox->setStyleSheet(u"QFrame#admin_referral_eligibility_rule { background: %1; border: 1px solid %2;"
                           u" border-radius: 8px; }"_s.arg(AppColors::css(AppColors::argb(0xFF090B10)),
                               AppColors::css(AppColors::withOpacity(AppColors::argb(0xFF00D2FF), 0.30))));
    auto *ruleRow = new QHBoxLayout(ruleBox);
    ruleRow->setContentsMargins(12, 10, 12, 10);
    m_rule = new TextLabel(ruleBox);
    m_rule->setWordWrap(true);
    ruleRow->addWidget(m_rule);
    column->addWidget(ruleBox);

    m_empty = new TextLabel(this);
    m_empty->setObjectName(u"admin_referral_levels_empty"_s);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setSpacing(10);
    column->addLayout(m_cardColumn);

    auto *addRow = new QHBoxLayout;
    addRow->setSpacing(12);
    m_newLevel = new AdminInput(u"admin_new_referral_tier_input"_s, 1, this);
    m_newLevel->setFixedWidth(150);
    m_newLevel->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (auto *text = qobject_cast<TextField *>(m_newLevel->lineEdit()))
        text->setMonospace(true);
    m_newLevel->lineEdit()->addAction(
        MaterialIcons::icon(u"percent", AppColors::textMuted), QLineEdit::TrailingPosition);
    // textEdited fires for typing but not for setText, so the text written by setView is not
    // reported back as an edit.
    connect(m_newLevel->lineEdit(), &QLineEdit::textEdited, this, &ReferralLevelsBody::newLevelEdited);
    m_add = adminFilledButton(u"admin_add_referral_tier_btn"_s, AppColors::argb(0xFF047857), AppColors::white,
        u"add"_s, this);
    connect(m_add, &QPushButton::clicked, this, &ReferralLevelsBody::addRequested);
    // Enter goes through the button's own click, so both ways end in addRequested and a disabled
    // button holds back both.
    connect(m_newLevel->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_add->isEnabled())
            m_add->click();
    });
    addRow->addWidget(m_newLevel, 0, Qt::AlignBottom);
    addRow->addWidget(m_add, 0, Qt::AlignBottom);
    addRow->addStretch(1);
    column->addLayout(addRow);

    _applyTexts();
    setView(m_view);
}

void ReferralLevelsBody::setView(const ReferralLevelsView &view)
{
    m_view = view;
    m_empty->setVisible(view.levels.empty());
    // Cards are kept by position and updated in place (a field being typed in keeps its focus).
    while (m_cards.size() > view.levels.size()) {
        // Surplus cards go from the end: with 5 cards and 3 levels, positions 4 and 3 are dropped
        // and 0 to 2 stay. The pop_back right after keeps m_cards from holding a discarded card.
        discardWidget(m_cards.back());
        m_cards.pop_back();
    }
    while (m_cards.size() < view.levels.size()) {
        // The connections are made once, when the card is created. The signals carry the level
        // number, so a card that later shows another level needs no reconnecting.
        auto *card = new ReferralLevelCard(this);
        connect(card, &ReferralLevelCard::fieldEdited, this, &ReferralLevelsBody::fieldEdited);
        connect(card, &ReferralLevelCard::switchPressed, this, &ReferralLevelsBody::switchPressed);
        connect(card, &ReferralLevelCard::saveRequested, this, &ReferralLevelsBody::saveRequested);
        connect(card, &ReferralLevelCard::deleteRequested, this, &ReferralLevelsBody::deleteRequested);
        m_cardColumn->addWidget(card);
        m_cards.push_back(card);
    }
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setView(view.levels[i]);
    // QLineEdit::setText moves the cursor to the end, so text that already matches is not written
    // again while someone types in the middle of it.
    if (m_newLevel->text() != view.newLevelText)
        m_newLevel->setText(view.newLevelText);
    m_add->setEnabled(!view.busy);
    _applyTexts();
}

void ReferralLevelsBody::_applyTexts()
{
    const AppTheme &theme = AppTheme::current();
    m_rule->setStyleSheet(u"color: %1; %2 line-height: 140%;"_s.arg(
        AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12))));
    m_rule->setText(lang::pick(
        u"Eligibility Rule: Admins, Students with at least 1 completed course purchase, and Instructors with a course "
        u"are eligible to earn tree commissions. Unfilled tree levels automatically credit the House Fallback Code."_s,
        u"قاعدة الأهلية: المسؤولون، والطلاب الذين أتموا شراء دورة واحدة على الأقل، والمدربون الذين لديهم دورة مؤهلون "
        u"لكسب عمولات الشجرة. تُضاف عمولات المستويات غير المشغولة تلقائياً إلى رمز الإحالة الاحتياطي للمنصة."_s));
    m_empty->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::argb(0xFF94A3B8)), cssFont(theme.bodyFont(12.5))));
    m_empty->setText(lang::pick(
        u"No referral commission levels configured yet. Add Level 1 below to activate multi-tier payouts."_s,
        u"لم يتم إعداد مستويات عمولة الإحالة بعد. أضف المستوى 1 أدناه لتفعيل العمولات متعددة المستويات."_s));
    // With nextLevel 3 the labels read "Level 3 Share %" and "Add Level 3"; arg replaces %1 and
    // leaves the closing percent sign alone.
    const qint64 n = m_view.nextLevel;
    m_newLevel->setLabel(lang::pick(u"Level %1 Share %"_s, u"نسبة المستوى %1 %"_s).arg(n));
    m_add->setLabel(lang::pick(u"Add Level %1"_s, u"إضافة المستوى %1"_s).arg(n));
}

// Only this widget's own texts are renewed here; the cards have a changeEvent of their own.
void ReferralLevelsBody::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
}
