/*
 * Holds the parts of the record model that need no record type, and finds the source row behind a
 * view's index.
 */
#include "presentation/widgets/record_list_model.h"

int RecordListModelBase::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant RecordListModelBase::data(const QModelIndex &, int) const
{
    return {}; // rows read their records (recordAt)
}

QVariant RecordListModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnNames().value(section);
    return {};
}

std::pair<const RecordListModelBase *, int> recordSourceOf(QModelIndex index)
{
    // Each pass removes one proxy layer. An invalid index has no model, so it ends the loop at
    // once and yields a null model with row -1.
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model()))
        index = proxy->mapToSource(index);
    return {qobject_cast<const RecordListModelBase *>(index.model()), index.row()};
}
