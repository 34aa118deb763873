/*
 * Builds one heading cell per column weight and fills the cells by position; the number of columns
 * is fixed at construction.
 */
#include "presentation/widgets/table_header_row.h"

#include "presentation/widgets/table_header_cell.h"
#include "presentation/widgets/table_row.h"

#include <QBoxLayout>

TableHeaderRow::TableHeaderRow(const std::vector<qreal> &weights, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 10);
    row->setSpacing(TableRow::cellSpacing);
    for (qreal weight : weights) {
        auto *cell = new TableHeaderCell(QString(), this);
        m_cells.push_back(cell);
        TableRow::addCell(row, cell, weight);
    }
}

void TableHeaderRow::setTexts(const QStringList &texts)
{
    // Covers every cell, so a shorter list clears the rest: three cells given two texts leave the
    // third empty. Surplus texts are ignored.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setText(qsizetype(i) < texts.size() ? texts[qsizetype(i)] : QString());
}

TableHeaderCell *TableHeaderRow::cell(int column) const
{
    // A column out of range, negative ones included, gives null, so callers must check.
    return column >= 0 && std::size_t(column) < m_cells.size() ? m_cells[std::size_t(column)] : nullptr;
}
