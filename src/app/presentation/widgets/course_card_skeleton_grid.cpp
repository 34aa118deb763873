/*
 * Draws a fixed number of identical placeholder cards that stand where course cards will appear.
 * The constructor makes all the cards once, and after that resizes and direction changes only move
 * them through _layoutCards(). Since every card has the same fixed height, heightForWidth() needs
 * just the line count and measures no card. Both take the cards per line from cardsPerLine(),
 * which keeps the reserved height and the placement in step.
 */
#include "presentation/widgets/course_card_skeleton_grid.h"

#include "presentation/widgets/course_grid_columns.h"

#include "core/constants/app_colors.h"
#include "presentation/widgets/skeleton_box.h"
#include "presentation/widgets/skeleton_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

QWidget *makeCard(QWidget *parent)
{
    auto *card = new SkeletonPanel(12, AppColors::surface, AppColors::withOpacity(AppColors::white, 0.12), parent);
    card->setObjectName(QStringLiteral("courseCardSkeleton"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The image fills the card's top; its top corners follow the card's rounded shape.
    column->addWidget(new SkeletonBox(SkeletonBox::unbounded, 150, SkeletonBox::Radii{12, 12, 0, 0}, card));

    auto *content = new QVBoxLayout;
    content->setContentsMargins(14, 14, 14, 14);
    content->setSpacing(0);
    // An unbounded width lets a bar fill the content width; the others keep the width given here.
    const auto box = [card](qreal w, qreal h) { return new SkeletonBox(w, h, 8, card); };
    content->addWidget(box(110, 11), 0, Qt::AlignLeft);
    content->addSpacing(10);
    content->addWidget(box(SkeletonBox::unbounded, 16));
    content->addSpacing(6);
    content->addWidget(box(180, 16), 0, Qt::AlignLeft);
    content->addSpacing(12);
    content->addWidget(box(140, 12), 0, Qt::AlignLeft);
    content->addSpacing(16);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(box(68, 22), 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(box(110, 32), 0, Qt::AlignVCenter);
    content->addLayout(line);
    column->addLayout(content);
    // The bars and gaps above add up to 11 + 10 + 16 + 6 + 16 + 12 + 12 + 16 + 32 = 131, the
    // content part of cardHeight. A changed bar or gap needs the constant changed with it, or the
    // column no longer fits the card exactly.
    card->setFixedHeight(CourseCardSkeletonGrid::cardHeight);
    return card;
}

} // namespace

CourseCardSkeletonGrid::CourseCardSkeletonGrid(int count, QWidget *parent) : QWidget(parent), _count(qMax(0, count))
{
    setObjectName(QStringLiteral("courseCardSkeletonGrid"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (int i = 0; i < _count; ++i)
        _cards << makeCard(this);
    _layoutCards();
}

int CourseCardSkeletonGrid::columnsFor(qreal width)
{
    return courseGridColumns(width);
}

qreal CourseCardSkeletonGrid::cardWidthFor(qreal width)
{
    const int columns = columnsFor(width);
    if (columns == 1)
        return width;
    // At 1200 the share is (1200 - 32) / 3 = 389.33; at 3500 it would be 863, so 640 applies.
    return std::clamp((width - spacing * (columns - 1)) / columns, 220.0, 640.0);
}

int CourseCardSkeletonGrid::cardsPerLine(qreal width)
{
    const qreal card = cardWidthFor(width);
    if (card <= 0)
        return 1;
    // A line of n cards has n - 1 gaps, so one spacing is added to the width before dividing: at
    // 1200, 1216 / 405.33 gives 3. The small addend absorbs rounding just below a whole number.
    return std::max(1, int(std::floor((width + spacing) / (card + spacing) + 1e-9)));
}

int CourseCardSkeletonGrid::heightForWidth(int width) const
{
    // Without this return, zero lines would give a height of -16.
    if (_count == 0)
        return 0;
    const int perLine = cardsPerLine(width);
    // Division rounded up: 8 cards at 3 per line make (8 + 2) / 3 = 3 lines, hence 3 × 309 + 2 ×
    // 16 = 959.
    const int lines = (_count + perLine - 1) / perLine;
    return lines * cardHeight + (lines - 1) * spacing;
}

QSize CourseCardSkeletonGrid::sizeHint() const
{
    const int w = 700;
    return {w, heightForWidth(w)};
}

QSize CourseCardSkeletonGrid::minimumSizeHint() const
{
    return {0, 0};
}

void CourseCardSkeletonGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layoutCards();
}

void CourseCardSkeletonGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        _layoutCards();
}

void CourseCardSkeletonGrid::_layoutCards()
{
    const int available = width();
    const int cardWidth = int(std::floor(cardWidthFor(available)));
    const int perLine = cardsPerLine(available);
    for (int i = 0; i < _cards.size(); ++i) {
        const int column = i % perLine;
        const int line = i / perLine;
        int x = column * (cardWidth + spacing);
        if (isRightToLeft())
            x = available - x - cardWidth; // the flow starts at the leading edge
        _cards[i]->setGeometry(x, line * (cardHeight + spacing), cardWidth, cardHeight);
    }
    updateGeometry();
}
