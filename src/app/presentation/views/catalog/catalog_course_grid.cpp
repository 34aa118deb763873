#include "presentation/views/catalog/catalog_course_grid.h"

#include "presentation/widgets/course_grid_columns.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// Cards that fit on one row of the flow.
int cardsPerRow(int width)
{
    const qreal card = CatalogCourseGrid::cardWidthFor(width);
    if (card <= 0)
        return 1;
    return std::max(
        1, int(std::floor((width + CatalogCourseGrid::spacing) / (card + CatalogCourseGrid::spacing) + 1e-9)));
}

} // namespace

CatalogCourseGrid::CatalogCourseGrid(CardFactory factory, QWidget *parent)
    : QWidget(parent), m_factory(std::move(factory))
{
    setObjectName(QStringLiteral("catalog_course_grid"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CatalogCourseGrid::columnsFor(qreal width)
{
    return courseGridColumns(width);
}

qreal CatalogCourseGrid::cardWidthFor(qreal width)
{
    const int columns = columnsFor(width);
    if (columns == 1)
        return width;
    return std::clamp((width - spacing * (columns - 1)) / columns, 220.0, 680.0);
}

void CatalogCourseGrid::setCourses(std::vector<CourseModel> courses)
{
    m_courses = std::move(courses);
    if (width() > 0 && testAttribute(Qt::WA_WState_Visible)) {
        _makeCards(isCompactFor(width()));
    } else {
        // No width yet: the cards are made at the first resize, compact or not as it says.
        qDeleteAll(m_cards);
        m_cards.clear();
        m_cardsPending = true;
        updateGeometry();
    }
}

void CatalogCourseGrid::_makeCards(bool compact)
{
    m_cardsPending = false;
    m_compact = compact;
    qDeleteAll(m_cards);
    m_cards.clear();
    m_cards.reserve(qsizetype(m_courses.size()));
    for (const CourseModel &course : m_courses) {
        QWidget *card = m_factory(course, compact, this);
        card->show();
        m_cards << card;
    }
    _layoutCards();
}

int CatalogCourseGrid::heightForWidth(int width) const
{
    if (m_cards.isEmpty())
        return 0;
    const int cardWidth = int(std::floor(cardWidthFor(width)));
    const int perRow = cardsPerRow(width);
    int height = 0;
    for (int row = 0; row * perRow < m_cards.size(); ++row) {
        int tallest = 0;
        for (int i = row * perRow; i < std::min<int>(int(m_cards.size()), (row + 1) * perRow); ++i)
            tallest = std::max(tallest, m_cards[i]->heightForWidth(cardWidth));
        height += (row > 0 ? spacing : 0) + tallest;
    }
    return height;
}

QSize CatalogCourseGrid::sizeHint() const
{
    const int w = 720;
    return {w, heightForWidth(w)};
}

QSize CatalogCourseGrid::minimumSizeHint() const
{
    return {0, 0};
}

void CatalogCourseGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = isCompactFor(width());
    if (m_cardsPending || compact != m_compact)
        _makeCards(compact);
    else
        _layoutCards();
}

void CatalogCourseGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Courses handed over while hidden, shown again at the width it had: no resize follows.
    if (m_cardsPending && width() > 0)
        _makeCards(isCompactFor(width()));
}

void CatalogCourseGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        _layoutCards();
}

void CatalogCourseGrid::_layoutCards()
{
    const int available = width();
    const int cardWidth = int(std::floor(cardWidthFor(available)));
    const int perRow = cardsPerRow(available);
    int y = 0;
    for (int row = 0; row * perRow < m_cards.size(); ++row) {
        const int first = row * perRow;
        const int last = std::min<int>(int(m_cards.size()), first + perRow);
        int tallest = 0;
        for (int i = first; i < last; ++i) {
            const int height = m_cards[i]->heightForWidth(cardWidth);
            const int column = i - first;
            int x = column * (cardWidth + spacing);
            if (isRightToLeft())
                x = available - x - cardWidth; // the flow starts at the leading edge
            m_cards[i]->setGeometry(x, y, cardWidth, height);
            tallest = std::max(tallest, height);
        }
        y += tallest + spacing;
    }
    updateGeometry();
}
