#pragma once

#include <QList>
#include <QWidget>

// A placeholder grid of `count` course cards in a wrapping flow, 16 apart. The number of columns
// and the card width follow the width the grid is given.
class CourseCardSkeletonGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 16;
    static constexpr int cardHeight = 309; // 150 image + 14 + 131 content + 14

    explicit CourseCardSkeletonGrid(int count, QWidget *parent = nullptr);

    int count() const { return _count; }

    // 4 above 1580, 3 above 1120, 2 above 650, else 1.
    static int columnsFor(qreal width);
    // The full width with one column; else the column share clamped to 220..640.
    static qreal cardWidthFor(qreal width);
    // Cards that fit on one line of the flow.
    static int cardsPerLine(qreal width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _layoutCards();

    int _count;
    QList<QWidget *> _cards;
};
