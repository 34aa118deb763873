/*
 * Shows a titled course section whose body switches between placeholders, an empty box and a card
 * grid. The constructor builds all three bodies once, and present picks the visible one and hands
 * the grid its courses only when they differ from the last ones. Wording, fonts and the arrow go
 * through _applyTexts, which runs at construction, when the narrow state flips and when the
 * language or direction changes.
 */
#include "presentation/views/home/home_course_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/course_card_skeleton_grid.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

HomeCourseSection::HomeCourseSection(
    Look look, CourseCardGrid::CardFactory cards, std::function<void()> onViewAll, QWidget *parent)
    : QWidget(parent), m_look(std::move(look))
{
    const QString name = u"home_section_"_s + m_look.key;
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    m_icon = decorativeGlyph(this, m_look.icon, 26, m_look.accent);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new ElidingLabel(this);
    m_title->setObjectName(name + u"_title"_s);
    accessibility::markAsHeading(m_title);
    m_subtitle = new ElidingLabel(this);
    m_subtitle->setObjectName(name + u"_subtitle"_s);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    m_viewAll = new QPushButton(this);
    m_viewAll->setObjectName(u"home_view_all_"_s + m_look.key);
    m_viewAll->setAutoDefault(false);
    m_viewAll->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_viewAll, u"text"_s);
    // The button can be clicked even when no callback was given, so the function is tested before
    // the call.
    connect(m_viewAll, &QPushButton::clicked, this, [onViewAll = std::move(onViewAll)] {
        if (onViewAll)
            onViewAll();
    });
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The titles take the spare width, which keeps the icon and the button at the two ends of the
    // header.
    header->addLayout(titles, 1);
    header->addWidget(m_viewAll, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_skeleton = new CourseCardSkeletonGrid(3, this);
    m_skeleton->setObjectName(name + u"_loading"_s);
    column->addWidget(m_skeleton);

    auto *empty = new QFrame(this);
    empty->setObjectName(name + u"_empty"_s);
    // The name selector limits the border to this box; a plain QFrame rule would also reach the
    // label inside, as QLabel derives from QFrame.
    empty->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }"_s.arg(
        empty->objectName(), AppColors::css(AppColors::surface), AppColors::css(AppColors::hairline)));
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 32, 24, 32);
    m_emptyText = new TextLabel(TextRole::BodyMedium, empty);
    m_emptyText->setObjectName(name + u"_empty_text"_s);
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText);
    m_empty = empty;
    column->addWidget(m_empty);

    m_grid = new CourseCardGrid(16, std::move(cards), this);
    m_grid->setObjectName(name + u"_grid"_s);
    column->addWidget(m_grid);

    // Starts in the loading state. It has to follow the creation of all three bodies, because
    // present touches each of them.
    present(true, {});
    _applyTexts();
}

const std::vector<CourseModel> &HomeCourseSection::shownCourses() const
{
    return m_grid->courses();
}

// Exactly one body is visible after each call: loading shows the placeholders whatever the list
// holds, a finished empty list shows the box, and a finished list of 9 shows the grid with the
// first 6.
void HomeCourseSection::present(bool loading, const std::vector<CourseModel> &courses)
{
    m_skeleton->setVisible(loading);
    m_empty->setVisible(!loading && courses.empty());
    m_grid->setVisible(!loading && !courses.empty());
    // Leaves m_shown and the grid as they were, so a load that ends with the same courses brings
    // the old cards back without rebuilding them.
    if (loading)
        return;
    // The smaller of the two counts keeps the end iterator inside a short list: 4 courses give 4,
    // 9 give 6.
    std::vector<CourseModel> first(courses.begin(), courses.begin() + std::min(courses.size(), maxCards));
    // m_shown holds no value before the first finished load, which differs even from an empty
    // list, so that first result reaches the grid in any case.
    if (m_shown == first)
        return; // the same cards: keep them
    // Copied before the next line moves the list away.
    m_shown = first;
    m_grid->setCourses(std::move(first));
}

// m_narrow starts false and the constructor has already applied the wide fonts, so a first call
// with false has nothing to do.
void HomeCourseSection::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    _applyTexts();
}

void HomeCourseSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The direction counts as well as the language, because the arrow and its side of the button
    // depend on it.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        _applyTexts();
}

void HomeCourseSection::_applyTexts()
{
    const AppTheme &theme = AppTheme::current();
    // The font size is part of the style sheet, so a change of width has to write it anew: 17 when
    // narrow, else 21.
    m_title->setStyleSheet(cssFont(theme.headingFont(m_narrow ? 17 : 21, 800)) +
        u" color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    m_subtitle->setStyleSheet(
        cssFont(theme.bodyFont(m_narrow ? 12 : 13)) + u" color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    m_title->setText(AppLocalizations::text(m_look.titleKey));
    m_subtitle->setText(AppLocalizations::text(m_look.subtitleKey));
    m_viewAll->setText(buttonText(AppLocalizations::text(u"view_all"_s)));
    // The arrow points forward, in the reading direction; it follows the text.
    m_viewAll->setIcon(MaterialIcons::icon(isRightToLeft() ? u"arrow_back" : u"arrow_forward", AppColors::highlight));
    // A button puts its icon on the leading side, so the direction is reversed to place the arrow
    // after the text: in a left-to-right section the button runs right to left and the arrow lands
    // on the right.
    m_viewAll->setLayoutDirection(isRightToLeft() ? Qt::LeftToRight : Qt::RightToLeft);
    m_viewAll->setStyleSheet(u"QPushButton { color: %1; }"_s.arg(AppColors::css(AppColors::highlight)));
    m_emptyText->setText(lang::pick(
        u"No masterclasses available in this category yet."_s, u"لا توجد دورات تدريبية متاحة في هذا القسم حالياً."_s));
}
