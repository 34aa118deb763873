// The key-figure tiles and their grid: columns and proportions by the grid's own width, gaps of
// 16, rows from the reading start, and a value that is scaled down rather than cut.

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/kpi_card.h"
#include "presentation/widgets/kpi_grid.h"
#include "presentation/widgets/shrink_to_fit_label.h"
#include "support/test_main.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

// Checks the key-figure grid and its tiles as they are really laid out. The fonts and theme are
// set up once before the other tests, since text widths decide when a value shrinks or a label is
// cut. The width rule is asked directly and then compared with the geometry of shown tiles, so the
// two cannot drift apart. The remaining tests cover right-to-left order and a value that shrinks
// and grows back on the same card.
class TestKpiGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void layoutFollowsTheGridWidth_data();
    void layoutFollowsTheGridWidth();
    void rowsRunFromTheReadingStart();
    void aLongValueIsScaledDownWhole();
};

void TestKpiGrid::initTestCase()
{
    // A failure here ends the whole run: Qt Test skips the remaining test functions when
    // initTestCase fails, so nothing is measured with substitute fonts.
    QVERIFY2(AppFonts::ensureLoaded(), "bundled fonts missing: run scripts/install-deps and rebuild");
    AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
}

void TestKpiGrid::layoutFollowsTheGridWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("ratio");
    QTest::newRow("600: one per row") << 600 << 3 << 1 << 2.6;
    QTest::newRow("601: two per row") << 601 << 3 << 2 << 1.9;
    QTest::newRow("1150: two per row") << 1150 << 3 << 2 << 1.9;
    // Above 1150 the column count is the number of tiles, so the same width gives 3 columns here
    // and 4 in the next row.
    QTest::newRow("1151: all in one row") << 1151 << 3 << 3 << 1.65;
    QTest::newRow("1151, four tiles (the studio's)") << 1151 << 4 << 4 << 1.65;
}

void TestKpiGrid::layoutFollowsTheGridWidth()
{
    QFETCH(int, width);
    QFETCH(int, tiles);
    QFETCH(int, columns);
    QFETCH(double, ratio);
    QCOMPARE(KpiGrid::columnsFor(width, tiles), columns);
    QCOMPARE(KpiGrid::ratioFor(width), ratio);

    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *grid = new KpiGrid;
    for (int i = 0; i < tiles; ++i) {
        auto *card = new KpiCard(QStringLiteral("tile_%1").arg(i));
        card->setFigure({Qt::green, QStringLiteral("groups"), QStringLiteral("LABEL"), QStringLiteral("12"),
            QStringLiteral("caption")});
        grid->addCard(card);
    }
    column->addWidget(grid);
    // The stretch takes the spare height of the 1200 high window, leaving the grid at its own
    // height. The tallest case, three tiles at 600, needs about 724.
    column->addStretch(1);
    window.resize(width, 1200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(grid->width(), width);
    const QList<KpiCard *> &cards = grid->cards();
    // Kept as a fraction: at 601 a tile is (601 - 16) / 2 = 292.5 wide. Widgets sit on whole
    // pixels, so the checks below allow a difference of 1.
    const double tileWidth = double(width - (columns - 1) * KpiGrid::gap) / columns;
    for (int i = 0; i < tiles; ++i) {
        const QRect r = cards[i]->geometry();
        QVERIFY2(qAbs(r.width() - tileWidth) <= 1, qPrintable(QStringLiteral("tile %1: %2").arg(i).arg(r.width())));
        QVERIFY(qAbs(r.height() - tileWidth / ratio) <= 1);
        // Tiles fill a row before starting the next: with two columns, tile 2 lands in row 1,
        // column 0.
        const int row = i / columns;
        const int col = i % columns;
        QVERIFY(qAbs(r.left() - col * (tileWidth + KpiGrid::gap)) <= 1);
        QVERIFY(qAbs(r.top() - row * (tileWidth / ratio + KpiGrid::gap)) <= 1);
    }
    // The grid takes the height its rows need.
    const int rows = (tiles + columns - 1) / columns;
    // The row count is rounded up, so 3 tiles in 2 columns make (3 + 2 - 1) / 2 = 2 rows. Rounding
    // can add up over the rows, hence the wider tolerance of 2.
    QVERIFY(qAbs(grid->height() - (rows * tileWidth / ratio + (rows - 1) * KpiGrid::gap)) <= 2);
}

void TestKpiGrid::rowsRunFromTheReadingStart()
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *grid = new KpiGrid;
    grid->addCard(new KpiCard(QStringLiteral("first")));
    grid->addCard(new KpiCard(QStringLiteral("second")));
    column->addWidget(grid);
    // 900 falls in the two-column range, so both tiles share one row and their left edges can be
    // compared.
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(grid->cards()[0]->geometry().left() > grid->cards()[1]->geometry().left());
    // QRect::right() is left + width - 1, so a tile touching the right edge ends at width - 1, not
    // at width.
    QCOMPARE(grid->cards()[0]->geometry().right(), grid->width() - 1);
}

void TestKpiGrid::aLongValueIsScaledDownWhole()
{
    KpiCard card(QStringLiteral("admin_kpi_revenue"));
    card.setFigure({Qt::green, QStringLiteral("account_balance"), QStringLiteral("TOTAL ECOSYSTEM REVENUE"),
        QStringLiteral("$1000000000000.00"), QStringLiteral("12 published courses")});
    card.resize(200, 120);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    auto *value = card.findChild<ShrinkToFitLabel *>(QStringLiteral("admin_kpi_revenue_value"));
    QCOMPARE(value->text(), QString("$1000000000000.00")); // whole, never cut
    QVERIFY(value->scale() < 1.0);
    card.setFigure({Qt::green, QStringLiteral("account_balance"), QStringLiteral("TOTAL ECOSYSTEM REVENUE"),
        QStringLiteral("$1.00"), QStringLiteral("12 published courses")});
    // The same label must return to full size for a short value, so the scale is worked out afresh
    // and not carried over from the long one.
    QCOMPARE(value->scale(), 1.0);
    // The label and caption are one line each, cut with an ellipsis.
    auto *label = card.findChild<ElidingLabel *>(QStringLiteral("admin_kpi_revenue_label"));
    QCOMPARE(label->text(), QString("TOTAL ECOSYSTEM REVENUE"));
    QVERIFY(label->shownText().endsWith(QChar(0x2026)));
}

ORVANA_TEST(TestKpiGrid)
#include "tst_kpi_grid.moc"
