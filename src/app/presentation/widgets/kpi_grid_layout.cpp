#include "presentation/widgets/kpi_grid_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

KpiGridLayout::Columns KpiGridLayout::columnsFor(int width, int wideColumns)
{
    if (width > 1150)
        return {std::max(1, wideColumns), 1.65};
    if (width > 600)
        return {2, 1.9};
    return {1, 2.6};
}

KpiGridLayout::KpiGridLayout(int wideColumns, QWidget *parent) : QLayout(parent), m_wideColumns(wideColumns)
{
    setContentsMargins(0, 0, 0, 0);
}

KpiGridLayout::~KpiGridLayout()
{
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
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int KpiGridLayout::_arrange(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            shown << item;
    }
    if (shown.isEmpty())
        return 0;
    const Columns columns = columnsFor(area.width(), m_wideColumns);
    const qreal tileWidth =
        std::max<qreal>(0, (area.width() - spacingBothWays * (columns.count - 1)) / qreal(columns.count));
    const int tileHeight = int(std::lround(tileWidth / columns.ratio));
    const int rows = int((shown.size() + columns.count - 1) / columns.count);
    if (apply) {
        const QWidget *owner = parentWidget();
        const Qt::LayoutDirection direction = owner ? owner->layoutDirection() : Qt::LeftToRight;
        for (int i = 0; i < shown.size(); ++i) {
            const int row = i / columns.count;
            const int column = i % columns.count;
            // Edges rounded from the exact column positions, so the tiles share the width evenly.
            const int left = area.x() + int(std::lround(column * (tileWidth + spacingBothWays)));
            const int right = area.x() + int(std::lround(column * (tileWidth + spacingBothWays) + tileWidth));
            const QRect placed(left, area.y() + row * (tileHeight + spacingBothWays), right - left, tileHeight);
            shown[i]->setGeometry(QStyle::visualRect(direction, area, placed));
        }
    }
    return rows * tileHeight + (rows - 1) * spacingBothWays + m.top() + m.bottom();
}
