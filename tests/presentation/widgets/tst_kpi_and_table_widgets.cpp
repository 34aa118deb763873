// The key-figure tile, its grid and the table pieces the studio and the consoles share: the grid's
// width rule and placement (also right to left), a value that shrinks instead of being cut, captions
// cut with "…", and table rows whose cells line up with the header's.

#include "core/constants/app_colors.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/fit_text_label.h"
#include "presentation/widgets/kpi_card.h"
#include "presentation/widgets/kpi_grid_layout.h"
#include "presentation/widgets/table_header_cell.h"
#include "presentation/widgets/table_header_row.h"
#include "presentation/widgets/table_row.h"
#include "support/test_main.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Checks the studio's and consoles' shared key-figure tiles, their grid layout and the table
// header and row pieces. The width rule is first tested as a pure function, then through a shown
// window in both layout directions, where tile positions and sizes are read back. The tile and
// table tests find the inner labels by object names built from the key given to the card or row,
// so those names are part of what is tested. Geometry is read only once the window is exposed,
// because the layouts have run by then.
KpiCard::Content someFigure(const QString &value)
{
    return {.caption = QStringLiteral("STUDENTS IN YOUR COURSES"),
        .value = value,
        .subLabel = QStringLiteral("+12.5% 30-day growth"),
        .icon = QStringLiteral("people"),
        .accent = AppColors::highlight};
}

} // namespace

// Qt Test calls the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row.
class KpiAndTableWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void gridColumnsFollowTheWidth_data();
    void gridColumnsFollowTheWidth();
    void gridPlacesTilesFromTheStartEdge_data();
    void gridPlacesTilesFromTheStartEdge();
    void valueShrinksToFitAndCaptionIsCut();
    void tableRowsLineUpWithTheHeader();
    void tableRowEditCell();
};

void KpiAndTableWidgetsTest::gridColumnsFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("wide");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("ratio");
    // The rows sit on both sides of each limit: 600 is the last width with one column and 1150 the
    // last with two. Up to there the column count ignores `wide`; above it the count is `wide`
    // itself, which is why 1151 appears with both 4 and 3.
    QTest::newRow("600") << 600 << 4 << 1 << 2.6;
    QTest::newRow("601") << 601 << 4 << 2 << 1.9;
    QTest::newRow("1150") << 1150 << 4 << 2 << 1.9;
    QTest::newRow("1151, studio") << 1151 << 4 << 4 << 1.65;
    QTest::newRow("1151, console") << 1151 << 3 << 3 << 1.65;
}

void KpiAndTableWidgetsTest::gridColumnsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, wide);
    QFETCH(int, columns);
    QFETCH(qreal, ratio);
    const KpiGridLayout::Columns chosen = KpiGridLayout::columnsFor(width, wide);
    QCOMPARE(chosen.count, columns);
    // QCOMPARE compares floating-point values with a small relative tolerance, so the ratio need
    // not match bit for bit.
    QCOMPARE(chosen.ratio, ratio);
}

void KpiAndTableWidgetsTest::gridPlacesTilesFromTheStartEdge_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void KpiAndTableWidgetsTest::gridPlacesTilesFromTheStartEdge()
{
    QFETCH(bool, rightToLeft);
    QWidget host;
    host.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto *grid = new KpiGridLayout(4, &host);
    std::vector<KpiCard *> cards;
    for (int i = 0; i < 4; ++i) {
        cards.push_back(new KpiCard(QStringLiteral("tile_%1").arg(i), &host));
        cards.back()->setContent(someFigure(QString::number(i)));
        grid->addWidget(cards.back());
    }
    // Two columns at 1000: (1000 - 16) / 2 = 492 wide, 492 / 1.9 high, rows 16 apart.
    QCOMPARE(grid->heightForWidth(1000), 2 * 259 + 16);
    // The host gets exactly the height the grid asks for, 534 here, so no spare height can stretch
    // the rows and upset the tile sizes below.
    host.resize(1000, grid->heightForWidth(1000));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(cards[0]->size(), QSize(492, 259));
    // 508 is one tile and one gap, 492 + 16. It is also 1000 - 492, so from right to left the
    // first tile ends at the host's right edge and the second starts at 0.
    QCOMPARE(cards[0]->x(), rightToLeft ? 508 : 0);
    QCOMPARE(cards[1]->x(), rightToLeft ? 0 : 508);
    QCOMPARE(cards[2]->y(), 259 + 16);

    // Above 1150 the four tiles share one row at 1.65.
    host.resize(1200, grid->heightForWidth(1200));
    // Retries until the fourth tile has moved up to the first row, so the height below is read
    // from the new arrangement.
    QTRY_COMPARE(cards[3]->y(), 0);
    // Three gaps leave 1200 - 48 = 1152, so a tile is 288 wide and 288 / 1.65 = 174.5 high,
    // rounded to 175.
    QCOMPARE(cards[0]->height(), qRound((1200 - 3 * 16) / 4.0 / 1.65));
}

void KpiAndTableWidgetsTest::valueShrinksToFitAndCaptionIsCut()
{
    KpiCard card(QStringLiteral("studio_kpi_net"));
    card.setContent(someFigure(QStringLiteral("$12.50")));
    card.resize(170, 110);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    auto *value = card.findChild<FitTextLabel *>(QStringLiteral("studio_kpi_net_value"));
    QVERIFY(value);
    QCOMPARE(value->scale(), 1.0);

    // No events are processed between this call and the checks, so the new scale has to be in
    // place as soon as scale() is asked for it.
    card.setContent(someFigure(QStringLiteral("$123456789012345678901234567890.00")));
    QCOMPARE(value->text(), QStringLiteral("$123456789012345678901234567890.00")); // whole, never cut
    QVERIFY(value->scale() < 1.0);
    QVERIFY(value->scale() > 0.0);

    auto *caption = card.findChild<ElidingLabel *>(QStringLiteral("studio_kpi_net_caption"));
    QVERIFY(caption);
    // U+2026 is the single "…" character. shownText() is what was painted after cutting, while
    // text() still returns the whole caption.
    QVERIFY(caption->shownText().endsWith(QChar(0x2026)));
    QCOMPARE(caption->text(), QStringLiteral("STUDENTS IN YOUR COURSES"));
    QCOMPARE(card.findChild<ElidingLabel *>(QStringLiteral("studio_kpi_net_sub_label"))->text(),
        QStringLiteral("+12.5% 30-day growth"));
}

void KpiAndTableWidgetsTest::tableRowsLineUpWithTheHeader()
{
    // One weight per column: the title, four values and the actions. They add up to 8.5, and
    // header and row must get the same list for their cells to line up.
    const std::vector<qreal> weights = {2.8, 1.0, 1.0, 1.0, 1.1, 1.6};
    QWidget table;
    auto *column = new QVBoxLayout(&table);
    column->setContentsMargins(0, 0, 0, 0);
    auto *header = new TableHeaderRow(weights, &table);
    header->setTexts({QStringLiteral("Course Title"), QStringLiteral("Students"), QStringLiteral("Completion"),
        QStringLiteral("Conversion"), QStringLiteral("Your Share"), QStringLiteral("Actions")});
    auto *row = new TableRow(weights, TableRow::Actions::editColumn, &table);
    row->setKey(QStringLiteral("row_1"));
    row->setContent({.title = QStringLiteral("A very long course title that will not fit its column at all"),
        .values = {QStringLiteral("12"), QStringLiteral("45.5%"), QStringLiteral("3.0%"), QStringLiteral("$80.00")},
        .certified = true,
        .editable = true});
    column->addWidget(header);
    column->addWidget(row);
    table.resize(900, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The number in the name is the column, with the title as column 0, so value_1 holds "12" and
    // belongs under "Students".
    const auto *students = row->findChild<QWidget *>(QStringLiteral("row_1_value_1"));
    QVERIFY(students);
    // Both positions are mapped to the table, since x() alone is relative to each cell's own
    // parent and would not be comparable.
    QCOMPARE(students->mapTo(&table, QPoint()).x(), header->cell(1)->mapTo(&table, QPoint()).x());
    QCOMPARE(students->width(), header->cell(1)->width());
    // The title column takes 2.8 of 8.5 shares of what the gaps leave.
    QVERIFY(qAbs(header->cell(0)->width() - (900 - 5 * TableRow::cellSpacing) * 2.8 / 8.5) <= 2);
    QVERIFY(row->findChild<ElidingLabel *>(QStringLiteral("row_1_title"))->shownText().endsWith(QChar(0x2026)));
}

void KpiAndTableWidgetsTest::tableRowEditCell()
{
    const std::vector<qreal> weights = {2.8, 1.0, 1.0, 1.0, 1.1, 1.6};
    TableRow row(weights, TableRow::Actions::editColumn);
    row.setKey(QStringLiteral("row_2"));
    row.setContent({.title = QStringLiteral("Untitled Course"), .values = {}, .certified = false, .editable = false});
    row.resize(800, TableRow::rowHeight);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    // The pointer is fetched once and used again after the second setContent, so the row must keep
    // the same button and only show or hide it.
    QPushButton *edit = row.editButton();
    QCOMPARE(edit->objectName(), QStringLiteral("row_2_edit"));
    QVERIFY(!edit->isVisible()); // no id: the cell stays empty
    row.setContent({.title = QStringLiteral("Course"), .values = {}, .certified = false, .editable = true});
    QVERIFY(edit->isVisible());
    // The spy has to be connected before the click, as it records only signals sent after it is
    // created.
    QSignalSpy clicked(&row, &TableRow::editClicked);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);

    // Five weights and no action column: editButton() returns null here, so callers must check it
    // for rows built this way.
    TableRow ledgerRow({3, 1.1, 1.1, 1.2, 1.2}, TableRow::Actions::none);
    QVERIFY(!ledgerRow.editButton()); // a table without an action column has no sixth cell
}

ORVANA_TEST(KpiAndTableWidgetsTest)
#include "tst_kpi_and_table_widgets.moc"
