#pragma once
// The grid of key-figure tiles (KpiCard) of the dashboards, laid out by its own width:
//
//   width above 1150   all tiles in one row   tile width : height 1.65
//   above 600          2 per row              1.9
//   up to 600          1 per row              2.6
//
// with gaps of 16 both ways. The grid takes the height its rows need (height for width) and does
// not scroll by itself; rows run from the reading start.

#include <QList>
#include <QWidget>

class KpiCard;

class KpiGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int gap = 16;

    explicit KpiGrid(QWidget *parent = nullptr);

    // The grid takes the tile over and places it after the others.
    void addCard(KpiCard *card);
    const QList<KpiCard *> &cards() const { return m_cards; }

    // The rule of the table above.
    static int columnsFor(int width, int tiles);
    static double ratioFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _place();

    QList<KpiCard *> m_cards;
};
