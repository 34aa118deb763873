#pragma once
// VectorListModel<T>: a list model over a page's typed rows, for the views that show long lists
// (RowListView). The rows are the page's records; the view's row delegate reads them with row().
// setRows() resets the model only when the rows differ, so that an equal reload rebuilds nothing.
//
//   m_rows = new VectorListModel<StudioCourseRow>(this);
//   m_rows->setRows(figures.courses());                      // from _applyState
//   list->setRowDelegate(make, [this](QWidget *w, const QModelIndex &i) { bind(w, m_rows->row(i.row())); });

#include <QAbstractListModel>

#include <utility>
#include <vector>

template <typename T>
class VectorListModel : public QAbstractListModel {
public:
    explicit VectorListModel(QObject *parent = nullptr) : QAbstractListModel(parent) { }

    void setRows(std::vector<T> rows)
    {
        if (rows == m_rows)
            return;
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<T> &rows() const { return m_rows; }
    const T &row(int index) const { return m_rows.at(std::size_t(index)); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    // The rows are read through row(); the model answers no roles of its own.
    QVariant data(const QModelIndex &, int) const override { return {}; }

private:
    std::vector<T> m_rows;
};
