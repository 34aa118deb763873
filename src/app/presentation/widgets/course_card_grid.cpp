/*
 * Lays out factory-made course cards in wrapping rows and rebuilds them when their form must
 * change. setCourses() keeps the list and either makes the cards at once or marks them pending, in
 * which case resizeEvent() or showEvent() makes them. _makeCards() ends in _layoutCards(), which
 * places cards by hand. heightForWidth() repeats the same row arithmetic so that a parent layout
 * reserves the height the cards will take; change the two together.
 */
#include "presentation/widgets/course_card_grid.h"

#include "presentation/widgets/course_grid_columns.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

CourseCardGrid::CourseCardGrid(int spacing, CardFactory factory, QWidget *parent)
    : QWidget(parent), m_spacing(spacing), m_factory(std::move(factory))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool CourseCardGrid::isCompactFor(qreal width)
{
    return courseGridColumns(width) >= 3;
}

qreal CourseCardGrid::cardWidthFor(qreal width, int spacing)
{
    const int columns = courseGridColumns(width); // the placeholders take the same columns
    if (columns == 1)
        return width;
    // At width 1200 and spacing 16 there are 3 columns, so a card is (1200 - 32) / 3 = 389.33
    // wide.
    return std::clamp((width - spacing * (columns - 1)) / columns, 220.0, 680.0);
}

int CourseCardGrid::_cardsPerRow(int width) const
{
    const qreal card = cardWidthFor(width, m_spacing);
    if (card <= 0)
        return 1;
    // The upper clamp can make room for more cards than columns: at width 3500 and spacing 16 a
    // card stops at 680, and 3516 / 696 gives 5 per row, not 4. The 1e-9 keeps a quotient that
    // should be exactly 3 from flooring to 2 through rounding.
    return std::max(1, int(std::floor((width + m_spacing) / (card + m_spacing) + 1e-9)));
}

void CourseCardGrid::setCourses(std::vector<CourseModel> courses)
{
    m_courses = std::move(courses);
    if (width() > 0 && testAttribute(Qt::WA_WState_Visible)) {
        _makeCards(isCompactFor(width()));
    } else {
        // No width yet: the cards are made at the first resize or show, compact or not as it says.
        qDeleteAll(m_cards);
        m_cards.clear();
        m_cardsPending = true;
        updateGeometry();
    }
}

void CourseCardGrid::_makeCards(bool compact)
{
    m_cardsPending = false;
    m_compact = compact;
    // The old cards are deleted at once, so card pointers taken from cards() do not survive a
    // rebuild.
    qDeleteAll(m_cards);
    m_cards.clear();
    m_cards.reserve(qsizetype(m_courses.size()));
    for (const CourseModel &course : m_courses) {
        QWidget *card = m_factory(course, compact, this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        card->show();
        m_cards << card;
    }
    _layoutCards();
}

int CourseCardGrid::heightForWidth(int width) const
{
    if (m_cards.isEmpty())
        return 0;
    const int cardWidth = int(std::floor(cardWidthFor(width, m_spacing)));
    const int perRow = _cardsPerRow(width);
    int height = 0;
    for (int first = 0; first < m_cards.size(); first += perRow) {
        int tallest = 0;
        for (int i = first; i < std::min<int>(int(m_cards.size()), first + perRow); ++i)
            tallest = std::max(tallest, m_cards[i]->heightForWidth(cardWidth));
        height += (first > 0 ? m_spacing : 0) + tallest;
    }
    return height;
}

QSize CourseCardGrid::sizeHint() const
{
    const int w = 720;
    return {w, heightForWidth(w)};
}

QSize CourseCardGrid::minimumSizeHint() const
{
    return {0, 0};
}

void CourseCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = isCompactFor(width());
    // Going from 2 to 3 columns rebuilds the cards, while going from 3 to 4 only moves them, since
    // both are compact.
    if (m_cardsPending || compact != m_compact)
        _makeCards(compact);
    else
        _layoutCards();
}

void CourseCardGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Courses handed over while hidden, shown again at the width it had: no resize follows.
    if (m_cardsPending && width() > 0)
        _makeCards(isCompactFor(width()));
}

void CourseCardGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A direction change brings no resize, so the cards must be mirrored here.
    if (event->type() == QEvent::LayoutDirectionChange)
        _layoutCards();
}

void CourseCardGrid::_layoutCards()
{
    const int available = width();
    // Rounding down keeps a full row inside the grid: 3 × 389 + 2 × 16 = 1199 of 1200.
    const int cardWidth = int(std::floor(cardWidthFor(available, m_spacing)));
    const int perRow = _cardsPerRow(available);
    int y = 0;
    for (int first = 0; first < m_cards.size(); first += perRow) {
        const int last = std::min<int>(int(m_cards.size()), first + perRow);
        int tallest = 0;
        for (int i = first; i < last; ++i) {
            const int height = m_cards[i]->heightForWidth(cardWidth);
            int x = (i - first) * (cardWidth + m_spacing);
            if (isRightToLeft())
                x = available - x - cardWidth; // the flow starts at the leading edge
            m_cards[i]->setGeometry(x, y, cardWidth, height);
            tallest = std::max(tallest, height);
        }
        y += tallest + m_spacing;
    }
    updateGeometry();
}
