#pragma once
// KpiGridLayout: key-figure tiles in equal columns chosen by the layout's own width, each tile as
// high as its width allows at a fixed width-to-height ratio, 16 apart both ways:
//
//   width above 1150: `wideColumns` columns (the studio 4, the administration console 3), ratio 1.65
//   above 600:        2 columns, ratio 1.9
//   else:             1 column, ratio 2.6
//
// Tiles fill rows from the start edge (the right in right-to-left layouts).
//
//   auto *grid = new KpiGridLayout(4, container);
//   grid->addWidget(new KpiCard(u"studio_kpi_students"_s, container));

#include <QLayout>
#include <QList>

class KpiGridLayout : public QLayout {
public:
    static constexpr int spacingBothWays = 16;

    struct Columns {
        int count = 1;
        qreal ratio = 2.6; // tile width / tile height
        bool operator==(const Columns &) const = default;
    };
    // The columns of the rule above for a width.
    static Columns columnsFor(int width, int wideColumns);

    explicit KpiGridLayout(int wideColumns, QWidget *parent = nullptr);
    ~KpiGridLayout() override;

    int wideColumns() const { return m_wideColumns; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int _arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_wideColumns;
};
