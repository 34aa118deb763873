/*
 * Places tiles in equal cells worked out from the widget's width, without a QLayout. gridGeometry
 * is the single source of the numbers: heightForWidth reports the height from it and _place sets
 * the tiles' rectangles from it, so the two agree. Placement runs again after a tile is added, a
 * resize or a change of layout direction.
 */
#include "presentation/widgets/kpi_grid.h"

#include "presentation/widgets/kpi_card.h"

#include <QEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

struct GridGeometry {
    int columns = 1;
    double tileWidth = 0;
    double tileHeight = 0;
    int rows = 0;
};

GridGeometry gridGeometry(int width, int tiles)
{
    GridGeometry g;
    g.columns = std::max(1, KpiGrid::columnsFor(width, tiles));
    // Rounds up, so 5 tiles in 2 columns give 3 rows.
    g.rows = tiles == 0 ? 0 : (tiles + g.columns - 1) / g.columns;
    // For 4 tiles at width 1000: 2 columns of (1000 - 16) / 2 = 492, each 492 / 1.9 = 258.9 high,
    // and heightForWidth returns 534. The lower bound of 0 covers widths smaller than the gaps.
    g.tileWidth = std::max(0.0, double(width - (g.columns - 1) * KpiGrid::gap) / g.columns);
    g.tileHeight = g.tileWidth / KpiGrid::ratioFor(width);
    return g;
}

} // namespace

KpiGrid::KpiGrid(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void KpiGrid::addCard(KpiCard *card)
{
    card->setParent(this);
    m_cards.append(card);
    // setParent hides a widget, so the tile has to be shown again.
    card->show();
    updateGeometry();
    // The new tile may leave the grid's size unchanged, and then no resize event would place it.
    _place();
}

int KpiGrid::columnsFor(int width, int tiles)
{
    if (width > 1150)
        return std::max(1, tiles);
    if (width > 600)
        return std::min(2, std::max(1, tiles));
    return 1;
}

double KpiGrid::ratioFor(int width)
{
    if (width > 1150)
        return 1.65;
    if (width > 600)
        return 1.9;
    return 2.6;
}

int KpiGrid::heightForWidth(int width) const
{
    const GridGeometry g = gridGeometry(width, int(m_cards.size()));
    if (g.rows == 0)
        return 0;
    return int(std::ceil(g.rows * g.tileHeight + (g.rows - 1) * gap));
}

QSize KpiGrid::sizeHint() const
{
    const int width = 1000;
    return {width, heightForWidth(width)};
}

QSize KpiGrid::minimumSizeHint() const
{
    return {0, 0};
}

void KpiGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _place();
}

void KpiGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        _place();
}

void KpiGrid::_place()
{
    const GridGeometry g = gridGeometry(width(), int(m_cards.size()));
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / g.columns;
        const int column = i % g.columns;
        // Rounding happens only here, so fractions do not add up from cell to cell.
        const QRect cell(int(std::round(column * (g.tileWidth + gap))), int(std::round(row * (g.tileHeight + gap))),
            int(std::round(g.tileWidth)), int(std::round(g.tileHeight)));
        m_cards[i]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), cell));
    }
}
