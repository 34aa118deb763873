/*
 * Shows a title above one card per division, filled from a fixed table. The constructor creates
 * the widgets once and sets what does not depend on the language; a language change afterwards
 * only rewrites the title and the descriptions. The cards' direction is not decided until the
 * first resize, and from then on it changes only when the width crosses the one-row limit.
 */
#include "presentation/views/admin/admin_divisions_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/admin_console_rules.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// One row of the table. The slug ends up in object names and in a style sheet selector, so it must
// stay a plain identifier. The name and path are read as Latin-1, while both descriptions are read
// as UTF-8, so text beyond ASCII belongs only in the descriptions.
struct ConsoleDivision {
    const char *slug;
    const char *name;
    quint32 accent;
    const char16_t *icon;
    const char *path;
    const char *en;
    const char *ar;
};

// Rows pair with m_division by index, both when the cards are built and when their texts are set.
// The table needs at least as many rows as that array has entries, and the row order is the order
// on screen.
const ConsoleDivision consoleDivisions[3] = {
    {"lunessa", "Lunessa", 0xFF00D2FF, u"architecture", "/api/cms/lunessa/content",
        "Commercial 3D Rendering & High-End Architectural CGI",
        "التصيير التجاري ثلاثي الأبعاد والرسوم المعمارية فائقة الجودة CGI"},
    {"tarvik", "Tarvik", 0xFFFF2A4B, u"movie", "/api/cms/tarvik/content",
        "Cinematic Virtual Production, LED Stage & In-Camera VFX",
        "الإنتاج الافتراضي السينمائي، ومسرح شاشات LED، والمؤثرات البصرية المباشرة بالكاميرا"},
    {"corvelle", "Corvelle", 0xFF10B981, u"school", "/api/admin/overview",
        "Online Training Academy: Courses, Certified Exams & Creator Payouts",
        "أكاديمية التدريب عبر الإنترنت: الدورات والاختبارات المعتمدة ومستحقات المدربين"},
};

} // namespace

AdminDivisionsSection::AdminDivisionsSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"admin_divisions_section"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_title = new TextLabel(this);
    m_title->setObjectName(u"admin_divisions_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    column->addWidget(m_title);
    m_cards = new QBoxLayout(QBoxLayout::TopToBottom);
    m_cards->setSpacing(12);
    for (std::size_t i = 0; i < m_division.size(); ++i) {
        const ConsoleDivision &d = consoleDivisions[i];
        m_division[i] =
            _buildDivisionCard(u"admin_division_card_"_s + QString::fromLatin1(d.slug), AppColors::argb(d.accent),
                QString::fromUtf16(d.icon), QString::fromLatin1(d.path), QString::fromLatin1(d.name));
        // The equal stretch of 1 shares the room evenly between the cards, together with the size
        // policy that _applyWidth sets.
        m_cards->addWidget(m_division[i].frame, 1);
    }
    column->addLayout(m_cards);
    // Must come after the loop, because it writes to the description label of every card.
    _applyTexts();
}

// Builds one card and returns its frame and description, the parts that are changed later. The
// description gets no text here; _applyTexts supplies it. The other labels are finished here and
// stay as they are.
AdminDivisionsSection::Card AdminDivisionsSection::_buildDivisionCard(
    const QString &key, const QColor &accent, const QString &icon, const QString &path, const QString &name)
{
    const AppTheme &theme = AppTheme::current();
    Card card;
    card.frame = new QFrame(this);
    card.frame->setObjectName(key);
    // The selector names this one frame. QLabel is itself a QFrame, so a bare QFrame rule would
    // also draw the border and background around the labels inside the card.
    card.frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(key,
        AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(AppColors::white, 0.12))));
    auto *column = new QVBoxLayout(card.frame);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *glyph = new QLabel(card.frame);
    MaterialIcons::setOn(glyph, icon, 20, accent);
    accessibility::hideFromScreenReaders(glyph);
    auto *title = new ElidingLabel(card.frame);
    title->setObjectName(key + u"_name"_s);
    title->setFont(theme.headingFont(15, 700));
    title->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::white)));
    title->setText(name); // the same in both languages
    top->addWidget(glyph, 0, Qt::AlignVCenter);
    top->addWidget(title, 1);
    column->addLayout(top);
    card.description = new TextLabel(card.frame);
    card.description->setObjectName(key + u"_description"_s);
    card.description->setWordWrap(true);
    column->addWidget(card.description);
    // Takes up the spare height, so the API lines sit at the bottom edge even when cards in a row
    // have descriptions of different lengths.
    column->addStretch(1);
    auto *api = new QLabel(card.frame);
    api->setObjectName(key + u"_api"_s);
    api->setTextFormat(Qt::PlainText);
    api->setFont(theme.labelFont(10.5, 700));
    api->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(accent)));
    api->setText(u"API: "_s + path);
    api->setLayoutDirection(Qt::LeftToRight); // an address reads left to right
    api->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    column->addWidget(api);
    return card;
}

// Sets everything that depends on the language and can run any number of times, as it replaces
// texts and styles without creating widgets.
void AdminDivisionsSection::_applyTexts()
{
    const AppTheme &theme = AppTheme::current();
    m_title->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.headingFont(16, 700))));
    m_title->setText(lang::pick(
        u"RO Roded Ecosystem Divisions (Executive Management)"_s, u"أقسام منظومة مجموعة VQ (الإدارة التنفيذية)"_s));
    for (std::size_t i = 0; i < m_division.size(); ++i) {
        m_division[i].description->setStyleSheet(
            u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12))));
        m_division[i].description->setText(
            lang::pick(QString::fromUtf8(consoleDivisions[i].en), QString::fromUtf8(consoleDivisions[i].ar)));
    }
}

// Turns the cards between a column and a row. At a width of 950 they are stacked with gaps of 12;
// at 951 they stand side by side with gaps of 16.
void AdminDivisionsSection::_applyWidth()
{
    const bool inRow = adminconsole::divisionCardsInOneRow(width());
    // m_placed lets the first call through whatever m_inRow holds; later calls return early unless
    // the arrangement really changes, so dragging the window edge does not redo the layout at each
    // step.
    if (m_placed && inRow == m_inRow)
        return;
    m_placed = true;
    m_inRow = inRow;
    m_cards->setDirection(inRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_cards->setSpacing(inRow ? 16 : 12);
    for (const Card &card : m_division) {
        // Changing a copy of the policy keeps the vertical part as it was. Ignored makes the
        // layout disregard the width each card's content asks for, which would otherwise make the
        // cards unequal; Preferred brings it back for the column.
        QSizePolicy policy = card.frame->sizePolicy();
        policy.setHorizontalPolicy(inRow ? QSizePolicy::Ignored : QSizePolicy::Preferred); // equal widths in a row
        card.frame->setSizePolicy(policy);
    }
}

// Qt delivers a resize event before a widget is first shown, so the cards are arranged by then
// without a call from the constructor.
void AdminDivisionsSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

void AdminDivisionsSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
}
