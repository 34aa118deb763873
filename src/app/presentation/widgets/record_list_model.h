#pragma once
// A list model over typed records: the records of a SharedList (data/models/shared_list.h), held,
// never copied, and read by the rows of a LongListView through recordAt<T>(index), also through a
// sort model in between.
//
//   RecordListModel<DirectoryUser> m_users;                      // a member of the page
//   m_users.setColumns({{u"name"_s, [](const DirectoryUser &a, const DirectoryUser &b) {
//       return a.name.compare(b.name, Qt::CaseInsensitive) < 0; }}});
//   m_users.setRecords(directory.rows);                          // a reset: the list shows them
//   const DirectoryUser &user = recordAt<DirectoryUser>(index);  // in a row's bind()
//
// Column 0 is the whole record (Qt::DisplayRole gives nothing; rows read the record); each column
// has a name and an order for sorting (RecordSortModel). Nothing here filters: a list shows what the
// server sent.

#include "data/models/shared_list.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class RecordListModelBase : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // True when the record of `left` goes before the record of `right` in `column`'s order.
    virtual bool lessThan(int column, int left, int right) const = 0;
    // The names of the columns, for sort controls.
    virtual QStringList columnNames() const = 0;
};

template <class T>
class RecordListModel : public RecordListModelBase {
public:
    struct Column {
        QString name;
        std::function<bool(const T &, const T &)> less; // empty: the column does not sort
    };

    explicit RecordListModel(QObject *parent = nullptr) : RecordListModelBase(parent) { }

    // The columns a sort model may order by (one unsortable column when none are set).
    void setColumns(std::vector<Column> columns)
    {
        beginResetModel();
        m_columns = std::move(columns);
        endResetModel();
    }

    // Shows these records (a reset of the model).
    void setRecords(SharedList<T> records)
    {
        beginResetModel();
        m_records = records ? std::move(records) : emptyList<T>();
        endResetModel();
    }
    const SharedList<T> &records() const { return m_records; }
    const T &record(int row) const { return (*m_records)[std::size_t(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records->size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max<int>(1, int(m_columns.size()));
    }
    bool lessThan(int column, int left, int right) const override
    {
        if (column < 0 || column >= int(m_columns.size()) || !m_columns[std::size_t(column)].less)
            return left < right;
        return m_columns[std::size_t(column)].less(record(left), record(right));
    }
    QStringList columnNames() const override
    {
        QStringList names;
        for (const Column &column : m_columns)
            names << column.name;
        return names;
    }

private:
    SharedList<T> m_records = emptyList<T>();
    std::vector<Column> m_columns;
};

// The source model and its row behind `index`, through any proxy models in between.
std::pair<const RecordListModelBase *, int> recordSourceOf(QModelIndex index);

// The record shown at `index` (of a RecordListModel<T>, or of a proxy over one).
template <class T>
const T &recordAt(const QModelIndex &index)
{
    const auto [model, row] = recordSourceOf(index);
    return static_cast<const RecordListModel<T> *>(model)->record(row);
}
