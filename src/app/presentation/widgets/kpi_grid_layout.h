#pragma once
// KpiGridLayout: key-figure tiles in equal columns chosen by the layout's own width, each tile as
// high as its width allows at a fixed width-to-height ratio, 16 apart both ways (the shared rule):
//
//   width above 1150: `wideColumns` columns (the studio 4, the administration console 3), ratio 1.65
//   above 600:        2 columns, ratio 1.9
//   else:             1 column, ratio 2.6
//
// Tiles fill rows from the start edge (the right in right-to-left layouts).
//
//   auto *grid = new KpiGridLayout(4, container);
//   grid->addWidget(new KpiCard(u"studio_kpi_students"_s, container));
//
// A page with a rule of its own gives it whole (the super-administrator's figures: 4 columns
// above 950 at 2.2, 2 above 550 at 2.2, else 1 at 3.2, 14 apart):
//
//   auto *grid = new KpiGridLayout(KpiGridLayout::Rule{.steps = {{950, 4, 2.2}, {550, 2, 2.2}},
//                                                      .narrowRatio = 3.2, .spacing = 14}, container);

#include <QLayout>
#include <QList>

#include <vector>

class KpiGridLayout : public QLayout {
public:
    static constexpr int spacingBothWays = 16;

    struct Columns {
        int count = 1;
        qreal ratio = 2.6; // tile width / tile height
        bool operator==(const Columns &) const = default;
    };
    // A width rule: the first step whose width the layout's width is above, else one column.
    struct Step {
        int above = 0;
        int count = 1;
        qreal ratio = 1.0;
    };
    struct Rule {
        std::vector<Step> steps; // widest first
        qreal narrowRatio = 2.6; // the one column's ratio
        int spacing = spacingBothWays;
        Columns columnsFor(int width) const;
    };
    // The shared rule with `wideColumns` above 1150.
    static Rule sharedRule(int wideColumns);
    // The columns of the shared rule for a width.
    static Columns columnsFor(int width, int wideColumns);

    explicit KpiGridLayout(int wideColumns, QWidget *parent = nullptr);
    KpiGridLayout(Rule rule, QWidget *parent = nullptr);
    ~KpiGridLayout() override;

    const Rule &rule() const { return m_rule; }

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
    Rule m_rule;
};
