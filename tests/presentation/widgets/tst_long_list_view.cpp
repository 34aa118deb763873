// The shared long list: rows made only for what the page shows, reused as it scrolls, with their
// keys on screen only; measured heights; the keyboard; model resets, inserts, removals and sorting.

#include "presentation/widgets/built_list_row.h"
#include "presentation/widgets/long_list_row.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/record_sort_model.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Item {
    int id = 0;
    QString name;
    int height = 40; // the row's height
};

SharedList<Item> items(int count, int height = 40, int from = 0)
{
    std::vector<Item> list;
    for (int i = 0; i < count; ++i)
        list.push_back({from + i, u"item %1"_s.arg(from + i), height});
    return shareList(std::move(list));
}

int bindCount = 0;

class ItemRow : public LongListRow {
public:
    explicit ItemRow(QWidget *parent) : LongListRow(parent)
    {
        auto *line = new QVBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        m_name = new QLabel(this);
        m_button = new QPushButton(u"Open"_s, this);
        line->addWidget(m_name);
        line->addWidget(m_button);
        line->addStretch(1);
    }
    void bind(const QModelIndex &index) override
    {
        ++bindCount;
        const Item &item = recordAt<Item>(index);
        setKey(this, u"item_row_%1"_s.arg(item.id));
        setKey(m_button, u"item_open_btn_%1"_s.arg(item.id));
        m_name->setText(item.name);
        setFixedHeight(item.height);
    }
    QLabel *m_name;
    QPushButton *m_button;
};

// A page: a header, the list and a footer in one scrolling column.
struct Page {
    QScrollArea area;
    QWidget *content = new QWidget;
    LongListView *list = nullptr;
    QPushButton *after = nullptr;
    RecordListModel<Item> model;

    explicit Page(int spacing = 0)
    {
        auto *column = new QVBoxLayout(content);
        auto *header = new QLabel(u"Header"_s, content);
        header->setFixedHeight(100);
        column->addWidget(header);
        list = new LongListView(content);
        list->setRowFactory([](QWidget *parent) { return new ItemRow(parent); });
        list->setSpacing(spacing);
        list->setModel(&model);
        column->addWidget(list);
        after = new QPushButton(u"After"_s, content);
        after->setObjectName(u"after_btn"_s);
        column->addWidget(after);
        column->addStretch(1);
        area.setWidgetResizable(true);
        area.setWidget(content);
        area.resize(400, 300);
    }
    QScrollBar *bar() { return area.verticalScrollBar(); }
    bool show()
    {
        area.show();
        return QTest::qWaitForWindowExposed(&area);
    }
    QWidget *key(const QString &name) { return content->findChild<QWidget *>(name); }
    // The row widget showing `id` on screen, or null.
    ItemRow *row(int id) { return dynamic_cast<ItemRow *>(key(u"item_row_%1"_s.arg(id))); }
};

} // namespace

class TestLongListView : public QObject {
    Q_OBJECT

private slots:
    void buildsOnlyTheRowsInViewAndReusesThem();
    void aListMadeApartFollowsThePageItJoins();
    void keysNameRowsOnScreenOnly();
    void measuredHeightsAddUpOnceIdle();
    void rowsAboveKeepTheViewWhenMeasured();
    void keyboardMovesTheCurrentRow_data();
    void keyboardMovesTheCurrentRow();
    void enterActivatesTheCurrentRow();
    void tabWalksTheRowsOnScreenInOrder();
    void aRowHoldingTheFocusIsNotReused();
    void aReloadShowsTheNewRecords();
    void insertedAndRemovedRowsMoveTheOthers();
    void sortCyclesAscendingDescendingAndServerOrder();
    void builtRowsMakeTheirPartsPerRecordAndMeasureThemAtTheWidth();
    void anotherLanguageBindsAndMeasuresTheRowsAgain();
};

void TestLongListView::buildsOnlyTheRowsInViewAndReusesThem()
{
    Page page;
    page.model.setRecords(items(10000));
    page.list->setUniformRowHeights(true);
    page.list->setOverscan(0);
    QVERIFY(page.show());
    QTRY_COMPARE(page.list->height(), 10000 * 40);
    // 300 pixels of viewport, the list starting 100 + margins below the top.
    const auto built = page.list->builtRows().size();
    QVERIFY2(built >= 4 && built <= 6, qPrintable(QString::number(built)));
    QVERIFY(page.row(0));
    QVERIFY(!page.row(10));

    bindCount = 0;
    page.bar()->setValue(page.list->y() + 5000 * 40);
    QVERIFY(page.row(5000));
    QVERIFY(!page.row(0));
    QCOMPARE(page.row(5000)->geometry().top(), 5000 * 40);
    QVERIFY(page.list->builtRows().size() <= 9);
    QVERIFY(bindCount <= 9); // the rows of the new place only
    // The pool: no more row widgets than ever were in view at once.
    QVERIFY(page.list->findChildren<ItemRow *>().size() <= 16);
}

void TestLongListView::aListMadeApartFollowsThePageItJoins()
{
    // A table made on its own (the list inside it), then put into the page's column: scrolling the
    // page brings the rows below into view as for any list.
    QScrollArea area;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *header = new QLabel(u"Header"_s, content);
    header->setFixedHeight(600);
    column->addWidget(header);
    auto *table = new QWidget;
    auto *tableColumn = new QVBoxLayout(table);
    RecordListModel<Item> model;
    model.setRecords(items(200));
    auto *list = new LongListView(table);
    list->setRowFactory([](QWidget *parent) { return new ItemRow(parent); });
    list->setUniformRowHeights(true);
    list->setOverscan(0);
    list->setModel(&model);
    tableColumn->addWidget(list);
    table->show(); // laid out while it is a window of its own
    column->addWidget(table);
    column->addStretch(1);
    area.setWidgetResizable(true);
    area.setWidget(content);
    area.resize(400, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTRY_COMPARE(list->height(), 200 * 40);
    QVERIFY(!content->findChild<QWidget *>(u"item_row_0"_s));

    area.verticalScrollBar()->setValue(600);
    QTRY_VERIFY(content->findChild<QWidget *>(u"item_row_0"_s));
    area.verticalScrollBar()->setValue(600 + 150 * 40);
    QTRY_VERIFY(content->findChild<QWidget *>(u"item_row_150"_s));
    QVERIFY(!content->findChild<QWidget *>(u"item_row_0"_s));
}

void TestLongListView::keysNameRowsOnScreenOnly()
{
    Page page;
    page.model.setRecords(items(200));
    page.list->setUniformRowHeights(true);
    QVERIFY(page.show());
    QTRY_VERIFY(page.key(u"item_open_btn_0"_s));
    page.bar()->setValue(page.bar()->maximum());
    QTRY_VERIFY(page.key(u"item_open_btn_199"_s));
    // Reused rows carry the keys of the records they show now, and no other.
    QVERIFY(!page.key(u"item_open_btn_0"_s));
    QVERIFY(!page.key(u"item_row_0"_s));
    for (LongListRow *row : page.list->builtRows())
        QCOMPARE(row->objectName(), u"item_row_%1"_s.arg(row->boundRow()));
    // A click on a row's control reaches the row of the record it names.
    QSignalSpy clicked(qobject_cast<QPushButton *>(page.key(u"item_open_btn_199"_s)), &QPushButton::clicked);
    QTest::mouseClick(page.key(u"item_open_btn_199"_s), Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
}

void TestLongListView::measuredHeightsAddUpOnceIdle()
{
    Page page(4);
    std::vector<Item> list;
    for (int i = 0; i < 3000; ++i)
        list.push_back({i, u"item %1"_s.arg(i), 30 + (i % 5) * 10}); // 30 .. 70, 50 on average
    page.model.setRecords(shareList(std::move(list)));
    QVERIFY(page.show());
    const int total = 3000 * 50 + 2999 * 4;
    QTRY_COMPARE_WITH_TIMEOUT(page.list->height(), total, 20000);
    QCOMPARE(page.list->rowRect(7).top(), (30 + 40 + 50 + 60 + 70 + 30 + 40) + 7 * 4);
}

void TestLongListView::rowsAboveKeepTheViewWhenMeasured()
{
    Page page;
    std::vector<Item> list;
    for (int i = 0; i < 2000; ++i)
        list.push_back({i, u"item %1"_s.arg(i), i < 1000 ? 120 : 40}); // the rows above are taller
    page.model.setRecords(shareList(std::move(list)));
    page.list->setOverscan(0);
    QVERIFY(page.show());
    page.list->scrollToRow(1500);
    QVERIFY(page.row(1500));
    const auto onScreen = [&] { return page.row(1500)->mapTo(&page.area, QPoint(0, 0)).y(); };
    const int before = onScreen();
    // The idle measuring finds the rows above far taller than estimated; row 1500 stays put.
    QTRY_COMPARE_WITH_TIMEOUT(page.list->height(), 1000 * 120 + 1000 * 40, 20000);
    QVERIFY(page.row(1500));
    QCOMPARE(onScreen(), before);
}

void TestLongListView::keyboardMovesTheCurrentRow_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("current");
    QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2;
    QTest::newRow("up stops at the first") << QList<int>{Qt::Key_Up, Qt::Key_Up} << 0;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 999;
    QTest::newRow("end then down stays") << QList<int>{Qt::Key_End, Qt::Key_Down} << 999;
    QTest::newRow("end then home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    // A page is the rows the viewport holds: about 300 / 40.
    QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << -7;
}

void TestLongListView::keyboardMovesTheCurrentRow()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, current);
    Page page;
    page.model.setRecords(items(1000));
    page.list->setUniformRowHeights(true);
    QVERIFY(page.show());
    page.list->setFocus();
    QTRY_VERIFY(page.list->hasFocus());
    QCOMPARE(page.list->currentRow(), 0); // the first row in view
    for (int key : keys)
        QTest::keyClick(page.list, Qt::Key(key));
    if (current < 0)
        QVERIFY2(page.list->currentRow() >= 4 && page.list->currentRow() <= -current,
            qPrintable(QString::number(page.list->currentRow())));
    else
        QCOMPARE(page.list->currentRow(), current);
    // The current row is on screen, whole, and outlined.
    ItemRow *row = page.row(page.list->currentRow());
    QVERIFY(row);
    const QRect shown = QRect(row->mapTo(page.area.viewport(), QPoint(0, 0)), row->size());
    QVERIFY(page.area.viewport()->rect().contains(shown));
    auto *ring = page.list->findChild<QWidget *>(u"long_list_focus_ring"_s);
    QVERIFY(ring && ring->isVisible());
    QCOMPARE(ring->geometry(), row->geometry());
}

void TestLongListView::enterActivatesTheCurrentRow()
{
    Page page;
    page.model.setRecords(items(50));
    page.list->setUniformRowHeights(true);
    QVERIFY(page.show());
    QSignalSpy activated(page.list, &LongListView::activated);
    page.list->setFocus();
    QTest::keyClick(page.list, Qt::Key_Down);
    QTest::keyClick(page.list, Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().toInt(), 1);
    // A click on a row makes it current.
    page.bar()->setValue(page.bar()->maximum());
    QTRY_VERIFY(page.row(49));
    QTest::mouseClick(page.row(49), Qt::LeftButton, {}, QPoint(5, 2));
    QCOMPARE(page.list->currentRow(), 49);
    QTest::keyClick(page.list, Qt::Key_Enter);
    QCOMPARE(activated.last().first().toInt(), 49);
}

void TestLongListView::tabWalksTheRowsOnScreenInOrder()
{
    Page page;
    page.model.setRecords(items(3));
    page.list->setUniformRowHeights(true);
    QVERIFY(page.show());
    // Rows made after the button below the list still come before it in the tab order.
    page.list->setFocus();
    QTRY_VERIFY(page.list->hasFocus());
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, (QStringList{u"item_open_btn_0"_s, u"item_open_btn_1"_s, u"item_open_btn_2"_s, u"after_btn"_s}));
    // Focus entering a row makes it current.
    QCOMPARE(page.list->currentRow(), 2);
}

void TestLongListView::aRowHoldingTheFocusIsNotReused()
{
    Page page;
    page.model.setRecords(items(500));
    page.list->setUniformRowHeights(true);
    QVERIFY(page.show());
    QWidget *button = page.key(u"item_open_btn_1"_s);
    QVERIFY(button);
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);
    page.bar()->setValue(page.bar()->maximum());
    QVERIFY(page.row(499));
    // The focused row still shows its record; Tab from it goes on to the next record's row.
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(button->objectName(), u"item_open_btn_1"_s);
    page.list->setFocus();
    QTRY_VERIFY(!page.row(1)); // once the focus left, the row goes back to the pool
}

void TestLongListView::aReloadShowsTheNewRecords()
{
    Page page;
    page.model.setRecords(items(300));
    page.list->setUniformRowHeights(true);
    QVERIFY(page.show());
    page.bar()->setValue(page.list->y() + 100 * 40);
    QVERIFY(page.row(100));
    page.model.setRecords(items(300, 40, 1000)); // the same length, other records
    QVERIFY(!page.row(100));
    QVERIFY(page.row(1100));
    QCOMPARE(page.row(1100)->m_name->text(), u"item 1100"_s);
    // A row scrolled into view after the reload shows the new data too.
    page.bar()->setValue(page.list->y() + 250 * 40);
    QVERIFY(page.row(1250));
    QCOMPARE(page.row(1250)->m_name->text(), u"item 1250"_s);
    // A shorter list: the rows past its end are gone, the list is shorter.
    page.model.setRecords(items(5));
    QTRY_COMPARE(page.list->height(), 5 * 40);
    QTRY_COMPARE(page.list->builtRows().size(), std::size_t(5));
}

void TestLongListView::insertedAndRemovedRowsMoveTheOthers()
{
    // A model that inserts and removes rows (the record models reset instead).
    QStringListModel model(QStringList{u"a"_s, u"b"_s, u"c"_s});
    struct TextRow : LongListRow {
        using LongListRow::LongListRow;
        void bind(const QModelIndex &index) override
        {
            setKey(this, u"text_row_"_s + index.data().toString());
            setFixedHeight(30);
        }
    };
    QScrollArea area;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *list = new LongListView(content);
    list->setRowFactory([](QWidget *parent) { return new TextRow(parent); });
    list->setModel(&model);
    column->addWidget(list);
    column->addStretch(1);
    area.setWidgetResizable(true);
    area.setWidget(content);
    area.resize(300, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const auto topOf = [&](const QString &text) {
        auto *row = content->findChild<LongListRow *>(u"text_row_"_s + text);
        return row ? row->geometry().top() : -1;
    };
    QCOMPARE(topOf(u"c"_s), 60);
    model.insertRows(0, 2);
    model.setData(model.index(0), u"x"_s);
    model.setData(model.index(1), u"y"_s);
    QCOMPARE(topOf(u"x"_s), 0);
    QCOMPARE(topOf(u"c"_s), 120);
    model.removeRows(1, 2); // y and a
    QCOMPARE(topOf(u"b"_s), 30);
    QCOMPARE(topOf(u"a"_s), -1);
    QTRY_COMPARE(list->height(), 90);
}

void TestLongListView::sortCyclesAscendingDescendingAndServerOrder()
{
    RecordListModel<Item> model;
    model.setColumns({{u"name"_s, [](const Item &a, const Item &b) { return a.name < b.name; }}});
    model.setRecords(shareList(std::vector<Item>{{1, u"mona"_s}, {2, u"adam"_s}, {3, u"zed"_s}, {4, u"adam"_s}}));
    RecordSortModel sorted;
    sorted.setSourceModel(&model);
    const auto ids = [&] {
        QList<int> shown;
        for (int row = 0; row < sorted.rowCount(); ++row)
            shown << recordAt<Item>(sorted.index(row, 0)).id;
        return shown;
    };
    QCOMPARE(ids(), (QList<int>{1, 2, 3, 4}));
    sorted.cycleSort(0);
    QCOMPARE(ids(), (QList<int>{2, 4, 1, 3})); // equal names keep the server's order
    sorted.cycleSort(0);
    QCOMPARE(ids(), (QList<int>{3, 1, 2, 4}));
    sorted.cycleSort(0);
    QCOMPARE(sorted.sortedColumn(), -1);
    QCOMPARE(ids(), (QList<int>{1, 2, 3, 4}));
    // A reload keeps the chosen order.
    sorted.cycleSort(0);
    model.setRecords(shareList(std::vector<Item>{{5, u"b"_s}, {6, u"a"_s}}));
    QCOMPARE(ids(), (QList<int>{6, 5}));

    // The list shows the sorted records.
    Page page;
    page.list->setUniformRowHeights(true);
    page.list->setModel(&sorted);
    QVERIFY(page.show());
    QVERIFY(page.row(6));
    QCOMPARE(page.row(6)->boundRow(), 0);
    sorted.cycleSort(0);
    QCOMPARE(page.row(6)->boundRow(), 1);
}

void TestLongListView::builtRowsMakeTheirPartsPerRecordAndMeasureThemAtTheWidth()
{
    // Cards whose parts are made for each record: a wrapped text, and a button only on even ids.
    Page page(4);
    page.list->setRowFactory([](QWidget *parent) {
        return new BuiltListRow(
            [](const QModelIndex &index, QWidget *row) {
                const Item &item = recordAt<Item>(index);
                auto *card = new QWidget(row);
                card->setObjectName(u"card_%1"_s.arg(item.id));
                auto *column = new QVBoxLayout(card);
                column->setContentsMargins(0, 0, 0, 0);
                auto *text = new QLabel(item.name, card);
                text->setWordWrap(true);
                column->addWidget(text);
                if (item.id % 2 == 0)
                    column->addWidget(new QPushButton(u"Open"_s, card));
                return card;
            },
            parent);
    });
    std::vector<Item> list;
    const QString longText = u"a text that wraps onto several lines in a list of four hundred pixels, "
                             "and then onto more lines still, since it goes on and on for a while longer"_s;
    for (int i = 0; i < 500; ++i)
        list.push_back({i, i == 1 ? longText : u"item %1"_s.arg(i)});
    page.model.setRecords(shareList(std::move(list)));
    QVERIFY(page.show());
    QTRY_VERIFY(page.key(u"card_2"_s));
    // Each row is as high as its parts at the list's width.
    const auto rowOf = [&](int row) { return page.list->rowWidget(row); };
    QVERIFY(rowOf(1)->height() > 2 * page.key(u"card_1"_s)->findChild<QLabel *>()->fontMetrics().height());
    QCOMPARE(rowOf(1)->height(), rowOf(1)->heightForWidth(page.list->width()));
    QCOMPARE(rowOf(2)->y(), rowOf(1)->geometry().bottom() + 1 + 4);
    QVERIFY(page.key(u"card_2"_s)->findChild<QPushButton *>());
    QVERIFY(!page.key(u"card_1"_s)->findChild<QPushButton *>());

    // Far down the list: the cards that left are let go, with their keys, and the frames reused.
    page.bar()->setValue(page.bar()->maximum());
    QTRY_VERIFY(page.key(u"card_499"_s));
    QTRY_VERIFY(!page.key(u"card_2"_s));
    QVERIFY(page.list->findChildren<BuiltListRow *>().size() <= 20);
    page.bar()->setValue(0);
    QTRY_VERIFY(page.key(u"card_2"_s) && page.key(u"card_2"_s)->isVisible());
}

void TestLongListView::anotherLanguageBindsAndMeasuresTheRowsAgain()
{
    Page page;
    page.model.setRecords(items(20));
    QVERIFY(page.show());
    QTRY_VERIFY(page.row(3));
    bindCount = 0;
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(page.list, &change);
    QVERIFY(bindCount >= int(page.list->builtRows().size()));
    QTRY_COMPARE(page.list->height(), 20 * 40);
}

ORVANA_TEST(TestLongListView)
#include "tst_long_list_view.moc"
