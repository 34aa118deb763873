/*
 * Checks the layout sums and the animation of the loading placeholders. The static functions for
 * columns, card width and gradient are called with plain numbers, while the grid, the list and the
 * box are shown in real windows and read back through their children's geometry. Child widgets are
 * found by object name, so those names are part of what is tested. No state is shared between the
 * tests.
 */
#include "presentation/widgets/course_card_skeleton_grid.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/skeleton_box.h"
#include "support/test_main.h"

#include <QApplication>
#include <QTest>

class TestSkeletons : public QObject {
    Q_OBJECT

private slots:
    void gridColumnsAndCardWidth_data();
    void gridColumnsAndCardWidth();
    void gridPlacesCardsInFlow();
    void ledgerRowsAreSpacedWithoutTrailingGap();
    void shimmerSweepsAcrossTheBox();
    void boxAnimatesOnlyWhileVisible();
};

// The rows sit on both sides of the steps at 650, 1120 and 1580. With gaps of 16 the width is
// shared out, so 1121 gives (1121 - 2 * 16) / 3 = 363. At 5000, four columns would be 1238 wide
// and are held to 640.
void TestSkeletons::gridColumnsAndCardWidth_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("cardWidth");
    QTest::newRow("650") << 650.0 << 1 << 650.0;
    QTest::newRow("651") << 651.0 << 2 << 317.5;
    QTest::newRow("700") << 700.0 << 2 << 342.0;
    QTest::newRow("1120") << 1120.0 << 2 << 552.0;
    QTest::newRow("1121") << 1121.0 << 3 << 363.0;
    QTest::newRow("1580") << 1580.0 << 3 << 516.0;
    QTest::newRow("1581") << 1581.0 << 4 << 383.25;
    QTest::newRow("one column is not clamped") << 200.0 << 1 << 200.0;
    QTest::newRow("wide columns clamp to 640") << 5000.0 << 4 << 640.0;
}

void TestSkeletons::gridColumnsAndCardWidth()
{
    QFETCH(qreal, width);
    QFETCH(int, columns);
    QFETCH(qreal, cardWidth);
    QCOMPARE(CourseCardSkeletonGrid::columnsFor(width), columns);
    QCOMPARE(CourseCardSkeletonGrid::cardWidthFor(width), cardWidth);
}

void TestSkeletons::gridPlacesCardsInFlow()
{
    CourseCardSkeletonGrid grid(3);
    grid.resize(700, grid.heightForWidth(700));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QList<QWidget *> cards = grid.findChildren<QWidget *>(QStringLiteral("courseCardSkeleton"));
    QCOMPARE(cards.size(), 3);
    QCOMPARE(cards[0]->geometry(), QRect(0, 0, 342, CourseCardSkeletonGrid::cardHeight));
    QCOMPARE(cards[1]->geometry(), QRect(358, 0, 342, CourseCardSkeletonGrid::cardHeight));
    // Two cards and a gap fill the line exactly (342 + 16 + 342 = 700), so the third wraps.
    QCOMPARE(cards[2]->geometry(),
        QRect(0, CourseCardSkeletonGrid::cardHeight + 16, 342, CourseCardSkeletonGrid::cardHeight));
    QCOMPARE(grid.heightForWidth(700), 2 * CourseCardSkeletonGrid::cardHeight + 16);

    // Right to left the flow starts at the right edge.
    grid.setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(cards[0]->geometry().right(), 699);
    QCOMPARE(cards[2]->geometry().right(), 699);

    // Clamped cards leave room: at 5000 wide all three fit on one line.
    grid.setLayoutDirection(Qt::LeftToRight);
    grid.resize(5000, grid.heightForWidth(5000));
    QCOMPARE(grid.heightForWidth(5000), CourseCardSkeletonGrid::cardHeight);
    QCOMPARE(cards[2]->geometry(), QRect(2 * 656, 0, 640, CourseCardSkeletonGrid::cardHeight));
}

void TestSkeletons::ledgerRowsAreSpacedWithoutTrailingGap()
{
    // One row must add no gap at all; three rows add two.
    for (int count : {1, 3}) {
        LedgerSkeletonList list(count);
        list.resize(600, list.sizeHint().height());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QList<QWidget *> rows = list.findChildren<QWidget *>(QStringLiteral("ledgerSkeletonRow"));
        QCOMPARE(rows.size(), count);
        const int rowHeight = rows.first()->height();
        QCOMPARE(rowHeight, 14 + 36 + 14);
        QCOMPARE(list.sizeHint().height(), count * rowHeight + (count - 1) * LedgerSkeletonList::rowGap);
        for (int i = 1; i < count; ++i)
            QCOMPARE(rows[i]->y() - rows[i - 1]->geometry().bottom() - 1, LedgerSkeletonList::rowGap);
    }
}

void TestSkeletons::shimmerSweepsAcrossTheBox()
{
    const QRectF box(0, 0, 200, 20);
    // At the start the band lies beyond the left edge, at the end beyond the right edge, mid-way centred.
    const QLinearGradient start = SkeletonBox::gradientFor(box, 0.0);
    QCOMPARE(start.start(), QPointF(-100, 8));
    QCOMPARE(start.finalStop(), QPointF(60, 12));
    // Only the middle of the band is compared here: ends at 20 and 180 would average 100, half the
    // box's width.
    const QLinearGradient middle = SkeletonBox::gradientFor(box, 0.5);
    QCOMPARE((middle.start() + middle.finalStop()) / 2, QPointF(100, 10));
    const QLinearGradient end = SkeletonBox::gradientFor(box, 1.0);
    QCOMPARE(end.start(), QPointF(140, 8));
    QCOMPARE(end.finalStop(), QPointF(300, 12));
}

void TestSkeletons::boxAnimatesOnlyWhileVisible()
{
    QWidget page;
    auto *box = new SkeletonBox(100, 20, 8, &page);
    QVERIFY(!box->isAnimating());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(box->isAnimating());
    const qreal before = box->progress();
    QTRY_VERIFY(box->progress() != before);
    page.hide();
    // Checked without waiting, since hide() and show() deliver their events to the child before
    // they return.
    QVERIFY(!box->isAnimating());
    page.show();
    QVERIFY(box->isAnimating());
}

// The Q_OBJECT class lives in this .cpp, so its moc output has to be included below the class.
ORVANA_TEST(TestSkeletons)
#include "tst_skeletons.moc"
