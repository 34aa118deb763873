/*
 * Builds a card of heading, counter and save button once, then redraws it from a single stored
 * view. The constructor creates the widgets mostly without texts or colours, and _apply fills in
 * what depends on the language, the theme or the view; a changed view and a language change both
 * end there. Presses on the three buttons leave as signals and alter nothing here, so the number
 * on screen moves only when the owner answers with a new view.
 */
#include "presentation/views/admin/exam_policy_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/admin/admin_console_rules.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/admin_filled_button.h"
#include "presentation/widgets/admin_tag.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/end_side_row.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/plain_tool_tip.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The accent of the card. The paler shades for the borders, the icon tile and the counter buttons
// are derived from it with withOpacity, so a change here carries through to all of them.
const QColor policyCyan = AppColors::argb(0xFF00D2FF);
const QColor policyGreen = AppColors::argb(0xFF10B981);
// The tag moves under the texts below this width.
constexpr int policyTagStackBelow = 640;

// Makes one of the two square counter buttons. The key becomes the object name; the accessible
// name is left to _apply because it depends on the language, and a bare glyph would tell a screen
// reader little. The fixed size keeps both buttons equal however wide their glyphs are.
QToolButton *counterButton(const QString &key, const QString &glyph, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setText(glyph);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(34, 34);
    return button;
}

} // namespace

// _build has to run first, since _apply dereferences the widgets it creates. The _apply call draws
// the default view (20 questions, not loaded, so saving is off). Without it, a first setView with
// exactly those values would be skipped as unchanged and the card would stay blank.
ExamPolicyCard::ExamPolicyCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"admin_policies_section"_s);
    _build();
    _apply();
}

void ExamPolicyCard::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(18);

    // Created without a parent, like the tag below, because both are handed to the EndSideRow that
    // places them side by side or stacked.
    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(14);
    m_iconTile = new QLabel(head);
    accessibility::hideFromScreenReaders(m_iconTile);
    headRow->addWidget(m_iconTile, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(head);
    m_title->setObjectName(u"admin_exam_rule_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    m_explanation = new TextLabel(head);
    m_explanation->setObjectName(u"admin_exam_rule_explanation"_s);
    m_explanation->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_explanation);
    headRow->addLayout(texts, 1);
    // The green is chosen only here: _apply passes the tag's present look back unchanged and
    // replaces just the text.
    m_tag = adminTag(QString(), policyGreen, nullptr);
    m_tag->setObjectName(u"admin_exam_rule_tag"_s);
    column->addWidget(new EndSideRow(head, m_tag, policyTagStackBelow, this));

    auto *controls = new QWidget(this);
    controls->setObjectName(u"admin_exam_rule_controls"_s);
    auto *flow = new FlowLayout(controls, 16, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    m_label = new TextLabel(controls);
    m_label->setObjectName(u"admin_exam_rule_label"_s);
    flow->addWidget(m_label);

    m_counter = new QFrame(controls);
    m_counter->setObjectName(u"admin_exam_rule_counter"_s);
    auto *counterRow = new QHBoxLayout(m_counter);
    counterRow->setContentsMargins(6, 4, 6, 4);
    counterRow->setSpacing(8);
    m_decrease = counterButton(u"admin_exam_rule_decrease_btn"_s, u"−"_s, m_counter);
    m_count = new QLabel(m_counter);
    m_count->setObjectName(u"admin_exam_rule_count"_s);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setAlignment(Qt::AlignCenter);
    // Keeps "−" and "+" from shifting under the pointer when the text changes width, as from "9
    // Questions" to "10 Questions", as long as the text fits into 120 pixels.
    m_count->setMinimumWidth(120);
    m_increase = counterButton(u"admin_exam_rule_increase_btn"_s, u"+"_s, m_counter);
    counterRow->addWidget(m_decrease);
    counterRow->addWidget(m_count);
    counterRow->addWidget(m_increase);
    flow->addWidget(m_counter);
    // Passed straight on as signals. A disabled button emits no clicked, so the limits that _apply
    // sets on the two buttons also hold back these requests; there is no second range check here.
    connect(m_decrease, &QToolButton::clicked, this, &ExamPolicyCard::decreaseRequested);
    connect(m_increase, &QToolButton::clicked, this, &ExamPolicyCard::increaseRequested);

    m_save = adminFilledButton(u"admin_save_exam_rule_btn"_s, policyCyan, Qt::black, u"save"_s, controls);
    connect(m_save, &QPushButton::clicked, this, &ExamPolicyCard::saveRequested);
    flow->addWidget(m_save);
    column->addWidget(controls);
}

void ExamPolicyCard::setView(const ExamPolicyView &view)
{
    // Skips the restyling when nothing changed. The comparison is the defaulted one of
    // ExamPolicyView, so a field added to that struct takes part in it without a change here.
    if (view == m_view)
        return;
    m_view = view;
    _apply();
}

// Brings every widget in line with m_view, the language and the theme. It can be repeated at will,
// because it sets values and creates nothing.
void ExamPolicyCard::_apply()
{
    const AppTheme &theme = AppTheme::current();
    // The selector names this card's object. A plain QFrame selector would also match the frames
    // inside, among them the counter and the labels, and draw the border around each of them.
    setStyleSheet(u"QFrame#admin_policies_section { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(policyCyan, 0.30))));
    setIconTile(m_iconTile, u"verified", 22, 44, policyCyan, AppColors::withOpacity(policyCyan, 0.14), 12);
    m_title->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.headingFont(15, 700))));
    m_title->setText(lang::pick(
        u"Certified Courses Policy: Required Exam Questions"_s, u"سياسة الدورات المعتمدة: أسئلة الاختبار المطلوبة"_s));
    m_explanation->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::argb(0xFF8292A8)), cssFont(theme.bodyFont(12))));
    m_explanation->setText(lang::pick(
        u"Enforced globally: Instructors uploading certified courses must author at least this many questions."_s,
        u"مُطبَّقة على مستوى المنصة: يجب على المدربين عند رفع الدورات المعتمدة إعداد هذا العدد من الأسئلة كحد أدنى."_s));
    m_tag->setTag(lang::pick(u"ADMIN REGULATION ACTIVE"_s, u"اللائحة الإدارية مفعّلة"_s), m_tag->look());

    m_label->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.bodyFont(13, 600))));
    m_label->setText(lang::pick(u"Minimum Required Exam Questions:"_s, u"الحد الأدنى لأسئلة الاختبار المطلوبة:"_s));
    // The adjacent literals form one string before arg runs, so %1 to %6 are numbered across all
    // the rules and %3, the cyan, serves both as glyph colour and as focus border. The QToolButton
    // rules reach both counter buttons because these are children of the styled frame.
    m_counter->setStyleSheet(
        u"QFrame#admin_exam_rule_counter { background: %1; border: 1px solid %2; border-radius: 10px; }"
        u"QToolButton { color: %3; background: %4; border: none; border-radius: 8px; %5 }"
        u"QToolButton:disabled { color: %6; background: transparent; }"
        u"QToolButton:focus { border: 1px solid %3; }"_s.arg(AppColors::css(AppColors::argb(0xFF090B10)),
            AppColors::css(AppColors::withOpacity(policyCyan, 0.30)), AppColors::css(policyCyan),
            AppColors::css(AppColors::withOpacity(policyCyan, 0.12)), cssFont(theme.bodyFont(17, 700)),
            AppColors::css(AppColors::withOpacity(Qt::white, 0.25))));
    m_count->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(policyCyan), cssFont(theme.labelFont(14, 700))));
    // The language is picked first and the number put in afterwards, so both variants must contain
    // %1.
    m_count->setText(lang::pick(u"%1 Questions"_s, u"%1 سؤال"_s).arg(m_view.count));
    // Each button checks only its own end of the range, so a count outside it can still be walked
    // back: with a maximum of 50, a count of 60 disables "+" but leaves "−" usable.
    m_decrease->setEnabled(m_view.count > adminconsole::minExamQuestions);
    m_increase->setEnabled(m_view.count < adminconsole::maxExamQuestions);
    m_decrease->setAccessibleName(lang::pick(u"Fewer questions"_s, u"أسئلة أقل"_s));
    m_increase->setAccessibleName(lang::pick(u"More questions"_s, u"أسئلة أكثر"_s));

    m_save->setLabel(m_view.saving ? lang::pick(u"Saving..."_s, u"جارٍ الحفظ..."_s)
                                   : lang::pick(u"Save Regulation Rule"_s, u"حفظ قاعدة اللائحة"_s));
    // While a save runs, the enabled state is left to setBusy. Otherwise the loaded flag is
    // applied after setBusy and so has the last word: a card that is not loaded ends up with its
    // save button disabled.
    m_save->setBusy(m_view.saving);
    if (!m_view.saving)
        m_save->setEnabled(m_view.loaded);
    setPlainToolTip(m_save, m_view.loaded ? QString()
                                          : lang::pick(u"The current rule has not been read from the server yet."_s,
                                                u"لم تتم قراءة القاعدة الحالية من الخادم بعد."_s));
}

// The texts are picked at the moment _apply runs, so a new language needs another run. Going
// through setView would not help, because the stored view is unchanged and would be skipped.
void ExamPolicyCard::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _apply();
}
