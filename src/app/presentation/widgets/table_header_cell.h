#pragma once
// TableHeaderCell: the heading of a column in the studio's and the consoles' tables: small bold
// monospace text in grey, on one line cut with "…". TableHeaderRow lays a table's cells out at the
// table's column weights, the same way TableRow does.

#include "presentation/widgets/eliding_label.h"

class TableHeaderCell : public ElidingLabel {
    Q_OBJECT
public:
    explicit TableHeaderCell(const QString &text = {}, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyFont();
};
