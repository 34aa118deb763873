/*
 * Lays out the editor of the revenue split and fills it from an EconomySplitView. Edits, switch
 * presses, chip clicks and the save button leave as signals; the bar, the tags and the warning
 * change only through setView(). That method keeps the view in m_view, from which the chips are
 * built and which is applied again when the language changes. m_shownAccounts mirrors the chips in
 * the flow layout, so the two have to change together.
 */
#include "presentation/views/admin/economy_split_body.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/admin/revenue_split_bar.h"
#include "presentation/widgets/admin_filled_button.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/admin_field_row.h"
#include "presentation/widgets/admin_input.h"
#include "presentation/widgets/admin_tag.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/toggle_switch.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor splitCyan = AppColors::argb(0xFF00D2FF);
constexpr QColor splitGreen = AppColors::argb(0xFF10B981);
constexpr QColor splitWarningRed = AppColors::argb(0xFFFF2A4B);

// Setting a line edit's text moves its cursor to the end. Skipping an equal text lets setView()
// run while the administrator is typing in the middle of a field.
void setSplitText(AdminInput *input, const QString &text)
{
    if (input->text() != text)
        input->setText(text);
}

// Starts from the tag's present look and replaces only the colour, so the sizes and weights it was
// created with stay.
void setSplitTag(TagLabel *tag, const QString &text, const QColor &color)
{
    TagLabel::Look look = tag->look();
    look.color = color;
    tag->setTag(text, look);
}

} // namespace

EconomySplitBody::EconomySplitBody(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"admin_economy_split_body"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_bar = new RevenueSplitBar(this);
    column->addWidget(m_bar);

    auto *tags = new QWidget(this);
    auto *tagFlow = new FlowLayout(tags, 8, 8);
    tagFlow->setContentsMargins(0, 0, 0, 0);
    // The tags are created without text; setView() at the end of the constructor fills them.
    m_instructorTag = adminTag({}, splitGreen, tags);
    m_instructorTag->setObjectName(u"admin_split_instructor_tag"_s);
    m_poolTag = adminTag({}, splitCyan, tags);
    m_poolTag->setObjectName(u"admin_split_pool_tag"_s);
    m_netTag = adminTag({}, AppColors::argb(0xFFFFB703), tags);
    m_netTag->setObjectName(u"admin_split_net_tag"_s);
    tagFlow->addWidget(m_instructorTag);
    tagFlow->addWidget(m_poolTag);
    tagFlow->addWidget(m_netTag);
    column->addWidget(tags);

    m_warning = new QFrame(this);
    m_warning->setObjectName(u"admin_split_warning"_s);
    // The object name limits the rule to this frame, so that frames inside it do not get a border
    // of their own.
    m_warning->setStyleSheet(u"QFrame#admin_split_warning { background: %1; border: 1px solid %2; border-radius: 8px; }"_s.arg(
        AppColors::css(AppColors::withOpacity(splitWarningRed, 0.16)), AppColors::css(splitWarningRed)));
    auto *warningRow = new QHBoxLayout(m_warning);
    warningRow->setContentsMargins(12, 10, 12, 10);
    m_warningText = new TextLabel(m_warning);
    m_warningText->setObjectName(u"admin_split_warning_text"_s);
    m_warningText->setWordWrap(true);
    warningRow->addWidget(m_warningText);
    m_warning->hide();
    column->addWidget(m_warning);

    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1;"_s.arg(AppColors::css(AppColors::withOpacity(AppColors::white, 0.10))));
    column->addWidget(divider);

    auto *bonusRow = new QHBoxLayout;
    bonusRow->setSpacing(10);
    m_bonusSwitch = new ToggleSwitch(u"admin_welcome_bonus_switch"_s, this);
    m_bonusSwitch->setActiveColor(splitGreen);
    // The press is only passed on as a signal; setView() sets the switch from the view's
    // bonusEnabled.
    connect(m_bonusSwitch, &ToggleSwitch::flipRequested, this, &EconomySplitBody::bonusSwitchPressed);
    m_bonusLabel = new TextLabel(this);
    m_bonusLabel->setObjectName(u"admin_welcome_bonus_label"_s);
    m_bonusLabel->setWordWrap(true);
    bonusRow->addWidget(m_bonusSwitch, 0, Qt::AlignVCenter);
    bonusRow->addWidget(m_bonusLabel, 1, Qt::AlignVCenter);
    column->addLayout(bonusRow);

    m_fields = new AdminFieldRow({}, this);
    m_share = new AdminInput(u"admin_instructor_share_input"_s, 1, m_fields);
    // This is only a hint for on-screen keyboards. It does not filter the input, so the field can
    // still hold text that is not a number.
    m_share->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_payoutMultiple = new AdminInput(u"admin_min_payout_multiple_input"_s, 1, m_fields);
    m_bonusAmount = new AdminInput(u"admin_welcome_bonus_amount_input"_s, 1, m_fields);
    m_referrerCode = new AdminInput(u"admin_fallback_referrer_code_input"_s, 1, m_fields);
    for (AdminInput *input : {m_share, m_payoutMultiple, m_bonusAmount, m_referrerCode})
        m_fields->addField(input);
    // textEdited is emitted for the user's edits but not for setText(), so filling the fields in
    // setView() does not come back as an edit. With textChanged it would.
    connect(m_share->lineEdit(), &QLineEdit::textEdited, this, &EconomySplitBody::shareEdited);
    connect(m_payoutMultiple->lineEdit(), &QLineEdit::textEdited, this, &EconomySplitBody::payoutMultipleEdited);
    connect(m_bonusAmount->lineEdit(), &QLineEdit::textEdited, this, &EconomySplitBody::bonusAmountEdited);
    connect(m_referrerCode->lineEdit(), &QLineEdit::textEdited, this, &EconomySplitBody::referrerCodeEdited);
    column->addWidget(m_fields);

    m_picks = new QWidget(this);
    m_picks->setObjectName(u"admin_house_picks"_s);
    auto *picksColumn = new QVBoxLayout(m_picks);
    picksColumn->setContentsMargins(0, 0, 0, 0);
    picksColumn->setSpacing(8);
    m_picksCaption = new TextLabel(m_picks);
    m_picksCaption->setWordWrap(true);
    m_pickChips = new QWidget(m_picks);
    m_pickFlow = new FlowLayout(m_pickChips, 8, 8);
    m_pickFlow->setContentsMargins(0, 0, 0, 0);
    picksColumn->addWidget(m_picksCaption);
    picksColumn->addWidget(m_pickChips);
    m_picks->hide();
    column->addWidget(m_picks);

    m_save = adminFilledButton(u"admin_save_economy_rules_btn"_s, AppColors::argb(0xFF047857), AppColors::white,
        u"save"_s, this);
    connect(m_save, &QPushButton::clicked, this, &EconomySplitBody::saveRequested);
    // The alignment keeps the button at its own width and follows the layout direction, so it
    // stands at the right when the layout runs from right to left.
    column->addWidget(m_save, 0, Qt::AlignLeading);

    // These two calls touch nearly all the widgets made above, so they have to come last. m_view
    // still holds its defaults here.
    _applyTexts();
    setView(m_view);
}

void EconomySplitBody::setView(const EconomySplitView &view)
{
    // The constructor and changeEvent() pass m_view itself, so this may assign the view to itself.
    m_view = view;
    const economyrules::RevenueSplit &split = view.split;
    m_bar->setSegments(split.segments);
    // The tag texts and the warning are put together in the current language at each call, which
    // is why a language change has to come through here as well.
    setSplitTag(m_instructorTag, economyrules::instructorTag(split), splitGreen);
    setSplitTag(m_poolTag, economyrules::poolTag(split), splitCyan);
    setSplitTag(m_netTag, economyrules::netTag(split), economyrules::netTagColor(split));
    const std::optional<QString> warning = economyrules::overAllocationWarning(split);
    m_warning->setVisible(warning.has_value());
    m_warningText->setText(warning.value_or(QString()));

    m_bonusSwitch->setOn(view.bonusEnabled);
    setSplitText(m_share, view.share);
    setSplitText(m_payoutMultiple, view.payoutMultiple);
    setSplitText(m_bonusAmount, view.bonusAmount);
    setSplitText(m_referrerCode, view.referrerCode);
    _applyPicks();
    // Saving needs both the view's permission and no save already running, so the button stays
    // disabled until a later view clears saving.
    m_save->setEnabled(view.canSave && !view.saving);
}

// Works in two steps: the chips are rebuilt only when the accounts with a code have changed, then
// each chip is restyled, because the chosen one depends on the typed code.
void EconomySplitBody::_applyPicks()
{
    std::vector<HouseAccount> withCode;
    for (const HouseAccount &account : m_view.accounts) {
        // A click on a chip sends its referral code, so an account without one gets no chip.
        if (!account.referralCode().isEmpty())
            withCode.push_back(account);
    }
    m_picks->setVisible(!m_view.accounts.empty());
    // Comparing first keeps the chips in place when only other parts of the view changed. This
    // matters for a chip's own click: if setView() is called in answer to its signal, the chip is
    // not discarded while still emitting, and it keeps the focus.
    if (withCode != m_shownAccounts) {
        m_shownAccounts = withCode;
        discardLayoutItems(m_pickFlow);
        for (const HouseAccount &account : m_shownAccounts) {
            auto *chip = new QPushButton(m_pickChips);
            chip->setObjectName(u"admin_house_pick_"_s + account.referralCode());
            chip->setAutoDefault(false);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setText(buttonText(account.name() + u" ("_s + account.referralCode() + u')'));
            // The code is captured by value, because account refers into m_shownAccounts, which a
            // later rebuild replaces. The click sends the same signal as typing and leaves the
            // field alone; the field gets the code from the next view.
            connect(chip, &QPushButton::clicked, this, [this, code = account.referralCode()] {
                emit referrerCodeEdited(code);
            });
            m_pickFlow->addWidget(chip);
        }
    }
    // Blanks around the typed code are ignored, but the comparison below is otherwise exact,
    // including upper and lower case.
    const QString typed = m_view.referrerCode.trimmed();
    const QFont face = AppTheme::current().bodyFont(12, 600);
    // Chip i belongs to m_shownAccounts[i], because the chips are added in that order and nothing
    // else is put into this layout. Another item in m_pickFlow would shift the match and could run
    // past the end of the list.
    for (int i = 0; i < m_pickFlow->count(); ++i) {
        auto *chip = qobject_cast<QPushButton *>(m_pickFlow->itemAt(i)->widget());
        if (!chip)
            continue;
        const bool chosen = typed == m_shownAccounts[std::size_t(i)].referralCode();
        chip->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 14px;"
                            u" padding: 5px 12px; %4 } QPushButton:focus { border: 2px solid %5; }"_s.arg(
                                AppColors::css(AppColors::argb(0xFF090B10)), AppColors::css(AppColors::white),
                                AppColors::css(chosen ? splitCyan : AppColors::withOpacity(AppColors::white, 0.12)),
                                cssFont(face), AppColors::css(AppColors::highlight)));
    }
}

// Sets the texts and styles that do not depend on the view, so it runs only at construction and on
// a change of language.
void EconomySplitBody::_applyTexts()
{
    const AppTheme &theme = AppTheme::current();
    m_warningText->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::argb(0xFFFF4D6D)), cssFont(theme.bodyFont(12, 600))));
    m_bonusLabel->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.bodyFont(13))));
    m_bonusLabel->setText(lang::pick(u"Enable New Student Welcome Bonus"_s, u"تفعيل مكافأة الترحيب للطلاب الجدد"_s));
    // The switch takes its accessible name from the label beside it, so this has to follow the
    // label's setText().
    m_bonusSwitch->setAccessibleName(m_bonusLabel->text());
    m_share->setLabel(lang::pick(u"Instructor Share (%)"_s, u"حصة المدرب (%)"_s));
    m_payoutMultiple->setLabel(lang::pick(u"Min Payout Multiple (USD)"_s, u"مضاعف الحد الأدنى للسحب (USD)"_s));
    m_bonusAmount->setLabel(lang::pick(u"Welcome Bonus (USD)"_s, u"مكافأة الترحيب (USD)"_s));
    m_referrerCode->setLabel(lang::pick(u"House Fallback Referrer Code"_s, u"رمز الإحالة الاحتياطي للمنصة"_s));
    m_picksCaption->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12))));
    m_picksCaption->setText(lang::pick(u"Quick-pick House Account:"_s, u"اختيار سريع لحساب المنصة:"_s));
    m_save->setLabel(lang::pick(u"Save Revenue Split & Fallback Rules"_s, u"حفظ قواعد توزيع العائدات والاحتياطي"_s));
}

void EconomySplitBody::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Both calls are needed: _applyTexts() renews the fixed captions, and setView() with the kept
    // view renews the tags and the warning.
    if (event->type() == QEvent::LanguageChange) {
        _applyTexts();
        setView(m_view);
    }
}
