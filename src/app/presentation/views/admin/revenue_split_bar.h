#pragma once
// The revenue split bar of the economy panel (key "admin_money_dividing_bar"): 22 high, corners
// rounded by 8, its segments side by side from the start of the reading direction, each as wide as
// its share of the weights, with its label centred when it fits.

#include "presentation/views/admin/economy_rules.h"

#include <QWidget>

#include <vector>

class RevenueSplitBar : public QWidget {
    Q_OBJECT
public:
    explicit RevenueSplitBar(QWidget *parent = nullptr);

    void setSegments(std::vector<economyrules::SplitSegment> segments);
    const std::vector<economyrules::SplitSegment> &segments() const { return m_segments; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<economyrules::SplitSegment> m_segments;
};
