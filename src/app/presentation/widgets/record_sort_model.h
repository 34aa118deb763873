#pragma once
// A sort model over a RecordListModel, for sorting only: lists show every record the server sent,
// in its order, until the user chooses a column; a column is then sorted ascending, chosen again
// descending, and a third time back to the server's order.
//
//   m_sorted.setSourceModel(&m_users);
//   list->setModel(&m_sorted);
//   connect(nameHeader, &QPushButton::clicked, this, [this] { m_sorted.cycleSort(0); });

#include <QSortFilterProxyModel>

class RecordSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RecordSortModel(QObject *parent = nullptr);

    // Ascending, then descending, then the server's order for `column`; another column starts
    // ascending.
    void cycleSort(int column);
    // The column sorted by (-1: the server's order) and its direction.
    int sortedColumn() const { return m_column; }
    Qt::SortOrder sortedOrder() const { return m_order; }
    // Back to the server's order.
    void clearSort();

signals:
    void sortChanged(int column, Qt::SortOrder order);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
