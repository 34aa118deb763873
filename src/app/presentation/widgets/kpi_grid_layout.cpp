/*
 * Arranges layout items in equal columns whose number and tile ratio come from a width rule.
 * Measuring and placing share _arrange: heightForWidth calls it without applying anything,
 * setGeometry calls it to move the items. The rule is fixed at construction, either the shared one
 * or one the caller passes in.
 */
#include "presentation/widgets/kpi_grid_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

// The first matching step wins, so a narrower step listed first would hide the wider ones. The
// comparison is strict: under the shared rule a width of 1150 still gets 2 columns at 1.9, and
// 1151 gets the wide count.
KpiGridLayout::Columns KpiGridLayout::Rule::columnsFor(int width) const
{
    for (const Step &step : steps) {
        if (width > step.above)
            return {std::max(1, step.count), step.ratio};
    }
    return {1, narrowRatio};
}

KpiGridLayout::Rule KpiGridLayout::sharedRule(int wideColumns)
{
    return {.steps = {{1150, wideColumns, 1.65}, {600, 2, 1.9}}, .narrowRatio = 2.6, .spacing = spacingBothWays};
}

KpiGridLayout::Columns KpiGridLayout::columnsFor(int width, int wideColumns)
{
    return sharedRule(wideColumns).columnsFor(width);
}

KpiGridLayout::KpiGridLayout(int wideColumns, QWidget *parent) : KpiGridLayout(sharedRule(wideColumns), parent) { }

KpiGridLayout::KpiGridLayout(Rule rule, QWidget *parent) : QLayout(parent), m_rule(std::move(rule))
{
    setContentsMargins(0, 0, 0, 0);
}

KpiGridLayout::~KpiGridLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. Deleting a widget's layout
    // item leaves the widget itself to its parent.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void KpiGridLayout::addItem(QLayoutItem *item)
{
    m_items << item;
    invalidate();
}

int KpiGridLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *KpiGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *KpiGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    invalidate();
    // Ownership of the item passes to the caller.
    return m_items.takeAt(index);
}

int KpiGridLayout::heightForWidth(int width) const
{
    return _arrange(QRect(0, 0, width, 0), false);
}

QSize KpiGridLayout::minimumSize() const
{
    // As narrow as one column allows; the height then follows heightForWidth.
    QSize least;
    for (const QLayoutItem *item : m_items)
        least = least.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return {least.width() + m.left() + m.right(), 0};
}

QSize KpiGridLayout::sizeHint() const
{
    const int width = 1200;
    return {width, heightForWidth(width)};
}

void KpiGridLayout::setGeometry(const QRect &rect)
{
    // The base class stores the rectangle that geometry() later returns.
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int KpiGridLayout::_arrange(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        // An item whose widget is explicitly hidden counts as empty, so the tiles after it close
        // up and leave no hole.
        if (!item->isEmpty())
            shown << item;
    }
    if (shown.isEmpty())
        return 0;
    const Columns columns = m_rule.columnsFor(area.width());
    const int spacing = m_rule.spacing;
    const qreal tileWidth =
        std::max<qreal>(0, (area.width() - spacing * (columns.count - 1)) / qreal(columns.count));
    // Rounded once for all rows, so they are equally high. At width 1200 with 4 columns a tile is
    // (1200 - 48) / 4 = 288 wide and 288 / 1.65 = 175 high; 5 tiles then need 2 * 175 + 16 = 366.
    const int tileHeight = int(std::lround(tileWidth / columns.ratio));
    const int rows = int((shown.size() + columns.count - 1) / columns.count);
    if (apply) {
        const QWidget *owner = parentWidget();
        const Qt::LayoutDirection direction = owner ? owner->layoutDirection() : Qt::LeftToRight;
        for (int i = 0; i < shown.size(); ++i) {
            const int row = i / columns.count;
            const int column = i % columns.count;
            // Edges rounded from the exact column positions, so the tiles share the width evenly.
            const int left = area.x() + int(std::lround(column * (tileWidth + spacing)));
            // At width 1201 with 4 columns a tile is 288.25 wide: the first spans 0 to 288, the
            // second 304 to 593, so widths differ by a pixel while the gap stays 16.
            const int right = area.x() + int(std::lround(column * (tileWidth + spacing) + tileWidth));
            const QRect placed(left, area.y() + row * (tileHeight + spacing), right - left, tileHeight);
            shown[i]->setGeometry(QStyle::visualRect(direction, area, placed));
        }
    }
    return rows * tileHeight + (rows - 1) * spacing + m.top() + m.bottom();
}
