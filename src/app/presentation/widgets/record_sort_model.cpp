/*
 * Sorts the rows of a record model by one column at a time, leaving the comparison to that model.
 * The chosen column and direction are stored before sorting and then announced through
 * sortChanged.
 */
#include "presentation/widgets/record_sort_model.h"

#include "presentation/widgets/record_list_model.h"

RecordSortModel::RecordSortModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void RecordSortModel::cycleSort(int column)
{
    // Calling this with column 0 three times gives ascending, descending, then -1; choosing column
    // 1 at any point starts it ascending.
    if (column != m_column) {
        m_column = column;
        m_order = Qt::AscendingOrder;
    } else if (m_order == Qt::AscendingOrder) {
        m_order = Qt::DescendingOrder;
    } else {
        m_column = -1;
        m_order = Qt::AscendingOrder;
    }
    sort(m_column, m_order); // -1: the source's own order
    emit sortChanged(m_column, m_order);
}

void RecordSortModel::clearSort()
{
    if (m_column < 0)
        return;
    m_column = -1;
    m_order = Qt::AscendingOrder;
    sort(-1);
    emit sortChanged(m_column, m_order);
}

bool RecordSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Both indexes belong to the source model, so their rows need no mapping.
    const auto *records = qobject_cast<const RecordListModelBase *>(sourceModel());
    if (!records)
        return QSortFilterProxyModel::lessThan(left, right);
    // Equal records keep the server's order (the sort is stable).
    return records->lessThan(left.column(), left.row(), right.row());
}
