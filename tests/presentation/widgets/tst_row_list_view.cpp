// The list view of long lists: only the rows in or near the shown part of the page are built,
// scrolling builds the rows that come into view from the rows that left it, spare rows answer to
// no key, measured rows take their own heights, a model change binds the rows anew in place (the
// row being typed in keeps its focus), and a sideways list runs from its start edge.

#include "presentation/widgets/row_list_view.h"
#include "presentation/widgets/vector_list_model.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A row of one label whose key and text name the row's value; `tall` values wrap onto more lines.
QWidget *makeLabelRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(row);
    label->setWordWrap(true);
    layout->addWidget(label);
    return row;
}

} // namespace

class RowListViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buildsOnlyTheShownRows();
    void scrollingReusesRowsAndSparesHaveNoKeys();
    void measuresEachRowAtItsWidth();
    void aModelChangeBindsTheRowsAnew();
    void aModelChangeKeepsTheFocusedRow();
    void sidewaysListRunsFromTheStartEdge_data();
    void sidewaysListRunsFromTheStartEdge();

private:
    void showList(int rows, int uniformHeight);
    QLabel *label(int row) const;

    QScrollArea *m_scroll = nullptr;
    RowListView *m_list = nullptr;
    VectorListModel<QString> *m_model = nullptr;
};

void RowListViewTest::init()
{
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *above = new QWidget(content);
    above->setFixedHeight(100);
    column->addWidget(above);
    m_list = new RowListView(content);
    column->addWidget(m_list);
    column->addStretch(1);
    m_scroll->setWidget(content);
    m_model = new VectorListModel<QString>(m_list);
    m_list->setModel(m_model);
    m_list->setOverscan(50);
    m_list->setSpacing(4);
    m_list->setRowDelegate(makeLabelRow, [this](QWidget *row, const QModelIndex &index) {
        const QString &value = m_model->row(index.row());
        row->setObjectName(QStringLiteral("row_") + value);
        row->findChild<QLabel *>()->setText(value);
    });
}

void RowListViewTest::cleanup()
{
    delete m_scroll;
}

void RowListViewTest::showList(int rows, int uniformHeight)
{
    std::vector<QString> values;
    for (int i = 0; i < rows; ++i)
        values.push_back(QString::number(i));
    m_list->setUniformRowHeight(uniformHeight);
    m_model->setRows(values);
    m_scroll->resize(300, 400);
    m_scroll->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_scroll));
}

QLabel *RowListViewTest::label(int row) const
{
    QWidget *widget = m_list->rowWidget(row);
    return widget ? widget->findChild<QLabel *>() : nullptr;
}

void RowListViewTest::buildsOnlyTheShownRows()
{
    showList(1000, 40);
    QTRY_COMPARE(m_list->height(), 1000 * 40 + 999 * 4);
    // 400 shown, 100 of them above the list, 50 ahead: rows 0..7 (tops 0, 44, ..., 308).
    QTRY_VERIFY(m_list->rowWidget(0));
    QCOMPARE(m_list->builtRowCount(), 8);
    QVERIFY(!m_list->rowWidget(8));
    QCOMPARE(label(3)->text(), QStringLiteral("3"));
    QCOMPARE(m_list->rowWidget(3)->geometry(), QRect(0, 3 * 44, m_list->width(), 40));
    QVERIFY(m_list->findChild<QWidget *>(QStringLiteral("row_5")));
    QVERIFY(!m_list->findChild<QWidget *>(QStringLiteral("row_500")));
}

void RowListViewTest::scrollingReusesRowsAndSparesHaveNoKeys()
{
    showList(1000, 40);
    QTRY_VERIFY(m_list->rowWidget(0));
    QWidget *first = m_list->rowWidget(0);
    m_scroll->verticalScrollBar()->setValue(100 + 500 * 44);
    QTRY_VERIFY(m_list->rowWidget(500));
    QVERIFY(!m_list->rowWidget(0));
    QVERIFY(m_list->builtRowCount() <= 14); // a screen of rows and the rows ahead
    QCOMPARE(label(500)->text(), QStringLiteral("500"));
    QVERIFY(m_list->findChild<QWidget *>(QStringLiteral("row_500"))->isVisible());
    QVERIFY(!m_list->findChild<QWidget *>(QStringLiteral("row_0"))); // its widget went back unnamed
    // The rows of the new place were made from the rows that left.
    bool reused = false;
    for (int row = 495; row < 510; ++row)
        reused = reused || m_list->rowWidget(row) == first;
    QVERIFY(reused);
}

void RowListViewTest::measuresEachRowAtItsWidth()
{
    showList(0, 0);
    std::vector<QString> values{QStringLiteral("short"),
        QStringLiteral("a long text that wraps onto several lines in a view of three hundred pixels, "
                       "and then onto some more lines, since it goes on and on for a while"),
        QStringLiteral("short again")};
    m_model->setRows(values);
    QTRY_VERIFY(m_list->rowWidget(2));
    const int shortHeight = m_list->rowWidget(0)->height();
    QVERIFY(m_list->rowWidget(1)->height() > 2 * shortHeight);
    QCOMPARE(m_list->rowWidget(1)->height(), m_list->rowWidget(1)->heightForWidth(m_list->width()));
    QCOMPARE(m_list->rowWidget(2)->y(), m_list->rowWidget(1)->geometry().bottom() + 1 + 4);
    QCOMPARE(m_list->height(), m_list->rowWidget(2)->geometry().bottom() + 1);
}

void RowListViewTest::aModelChangeBindsTheRowsAnew()
{
    showList(3, 30);
    QTRY_COMPARE(m_list->builtRowCount(), 3);
    m_model->setRows({QStringLiteral("x"), QStringLiteral("y")});
    QTRY_COMPARE(m_list->builtRowCount(), 2);
    QCOMPARE(label(0)->text(), QStringLiteral("x"));
    QCOMPARE(label(1)->text(), QStringLiteral("y"));
    QVERIFY(!m_list->findChild<QWidget *>(QStringLiteral("row_2")));
    QTRY_COMPARE(m_list->height(), 2 * 30 + 4);
}

void RowListViewTest::aModelChangeKeepsTheFocusedRow()
{
    // Rows with a field: the one being typed in keeps its widget and its focus through a reload.
    m_list->setRowDelegate(
        [](QWidget *parent) {
            auto *row = new QLineEdit(parent);
            row->setFocusPolicy(Qt::StrongFocus);
            return static_cast<QWidget *>(row);
        },
        [this](QWidget *row, const QModelIndex &index) { row->setObjectName(QStringLiteral("field_") + m_model->row(index.row())); });
    showList(3, 30);
    QTRY_COMPARE(m_list->builtRowCount(), 3);
    QSignalSpy built(m_list, &RowListView::rowsBuilt);
    auto *field = static_cast<QLineEdit *>(m_list->rowWidget(1));
    m_scroll->activateWindow();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    m_model->setRows({QStringLiteral("0"), QStringLiteral("1b"), QStringLiteral("2"), QStringLiteral("3")});
    QTRY_COMPARE(m_list->builtRowCount(), 4);
    QCOMPARE(m_list->rowWidget(1), field);
    QCOMPARE(field->objectName(), QStringLiteral("field_1b"));
    QVERIFY(field->hasFocus());
    QVERIFY(built.count() >= 1); // a row more to chain
    QCOMPARE(m_list->builtRows().size(), 4);
}

void RowListViewTest::sidewaysListRunsFromTheStartEdge_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void RowListViewTest::sidewaysListRunsFromTheStartEdge()
{
    QFETCH(bool, rightToLeft);
    // A strip 60 high of rows 100 wide, 4 apart, in a scroll area 300 wide.
    auto *strip = new QScrollArea;
    strip->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    strip->setWidgetResizable(true);
    auto *list = new RowListView;
    list->setOrientation(Qt::Horizontal);
    list->setSpacing(4);
    list->setUniformRowHeight(100);
    list->setOverscan(0);
    auto *model = new VectorListModel<QString>(list);
    list->setModel(model);
    list->setRowDelegate(makeLabelRow, [model](QWidget *row, const QModelIndex &index) {
        row->setObjectName(QStringLiteral("row_") + model->row(index.row()));
    });
    std::vector<QString> values;
    for (int i = 0; i < 50; ++i)
        values.push_back(QString::number(i));
    model->setRows(values);
    strip->setWidget(list);
    strip->resize(300, 60);
    strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(strip));
    QTRY_COMPARE(list->width(), 50 * 100 + 49 * 4);
    QTRY_VERIFY(list->rowWidget(0));
    QVERIFY(list->builtRowCount() <= 4); // what 300 pixels show
    QVERIFY(!list->rowWidget(10));
    const QRect first = list->rowWidget(0)->geometry();
    const QRect second = list->rowWidget(1)->geometry();
    QCOMPARE(first.size(), QSize(100, list->height()));
    if (rightToLeft) {
        QCOMPARE(first.right(), list->width() - 1);
        QCOMPARE(first.left() - second.right() - 1, 4);
    } else {
        QCOMPARE(first.left(), 0);
        QCOMPARE(second.left() - first.right() - 1, 4);
    }
    // The first row is at the strip's start: in view.
    QVERIFY(!list->rowWidget(0)->visibleRegion().isEmpty());
    delete strip;
}

ORVANA_TEST(RowListViewTest)
#include "tst_row_list_view.moc"
