#pragma once
// TableHeaderRow: the header of a table: one TableHeaderCell per column, at the table's column
// weights (the same weights its TableRows get), with the thin line under it.
//
//   auto *header = new TableHeaderRow({2.8, 1, 1, 1, 1.1, 1.6}, this);
//   header->setTexts({u"Course Title"_s, u"Students"_s, ...});          // from _applyState

#include <QStringList>
#include <QWidget>

#include <vector>

class TableHeaderCell;

class TableHeaderRow : public QWidget {
    Q_OBJECT
public:
    TableHeaderRow(const std::vector<qreal> &weights, QWidget *parent = nullptr);

    // One text per column; missing texts leave their cells empty.
    void setTexts(const QStringList &texts);
    TableHeaderCell *cell(int column) const;

private:
    std::vector<TableHeaderCell *> m_cells;
};
