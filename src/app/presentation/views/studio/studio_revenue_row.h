#pragma once
// One course of the studio's per-course revenue ledger: title, price, students, gross sales and
// the instructor's share. A row of the ledger's long list; keys "studio_revenue_row_<n>" (n: the
// row's place in the list) and its cells' keys (TableRow).

#include "presentation/widgets/table_row.h"

class StudioRevenueRow : public TableRow {
    Q_OBJECT
public:
    explicit StudioRevenueRow(QWidget *parent = nullptr);

    // The ledger's column weights (its header uses them too).
    static const std::vector<qreal> &columnWeights();

    void bind(const QModelIndex &index) override;
};
