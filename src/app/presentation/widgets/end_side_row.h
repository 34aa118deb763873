#pragma once
// A row of a main part and a part at its end side (the left in right-to-left layouts): side by
// side while the row is at least `stackBelow` wide, the end part under the main one when it is
// narrower (a card's tag that moves below, a row's status word). Followed on every resize.
//
//   auto *row = new EndSideRow(texts, tag, 560, card);

#include <QWidget>

class QBoxLayout;

class EndSideRow : public QWidget {
    Q_OBJECT
public:
    EndSideRow(QWidget *main, QWidget *end, int stackBelow, QWidget *parent = nullptr);

    bool isStacked() const { return m_stacked; }
    void setSpacing(int spacing);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _apply();

    QBoxLayout *m_layout = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_end = nullptr;
    int m_stackBelow = 0;
    bool m_stacked = false;
};
