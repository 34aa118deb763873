#pragma once
// One course of the studio's performance table: title, students, completion, conversion, the
// instructor's share and Edit (for a course with an id). A row of the table's long list; keys
// "studio_performance_row_<n>" (n: the row's place in the list) and its cells' keys (TableRow).

#include "presentation/widgets/table_row.h"

class StudioPerformanceRow : public TableRow {
    Q_OBJECT
public:
    explicit StudioPerformanceRow(QWidget *parent = nullptr);

    // The table's column weights (its header uses them too).
    static const std::vector<qreal> &columnWeights();

    void bind(const QModelIndex &index) override;
};
