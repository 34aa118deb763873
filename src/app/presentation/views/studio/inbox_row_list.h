#pragma once
// InboxRowList: a scrolling list of rows made of widgets, of which only the rows on screen exist
// (and one more beyond each edge, so that Tab reaches the next row and scrolls it into view). A
// long list (hundreds of question cards, a long thread) costs what a screenful costs.
//
//   auto *list = new InboxRowList(Qt::Vertical, this);
//   list->setSpacing(12);
//   list->setDelegate({[this](int i, QWidget *parent) { return new Card(parent); },    // make row i
//                      [this](int i, QWidget *row) { static_cast<Card *>(row)->show(m_items[i]); }});
//   list->setRows(keys);      // from _applyState: one key per row, in order
//
// Rows are named by keys: a new list of keys keeps the built rows whose key stays (the delegate
// brings them up to date) and drops the others, so a field being typed in survives a reload. A
// row's extent along the list is measured when it is built (its height for the list's width, or
// its width in a horizontal list) and kept by key; rows not built yet count with an estimate.
// The row holding the keyboard focus is kept while it is scrolled away. In a horizontal list the
// rows run from the start edge (right to left in Arabic).
//
// The rows are the viewport's children in list order, so the widget tree's order is the order of
// the rows; rowsChanged() tells the owner that rows were made or dropped (to set the Tab order).

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class InboxRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Delegate {
        // Makes the widget of row `index` inside `parent` (the viewport); update() fills it.
        std::function<QWidget *(int index, QWidget *parent)> make;
        // Shows row `index`'s data in its widget (after make, on setRows and on updateRows).
        std::function<void(int index, QWidget *row)> update;
    };

    explicit InboxRowList(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setDelegate(Delegate delegate);
    // Drops every row and lays the list out along another axis.
    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }
    void setSpacing(int spacing);
    // The extent a row is counted with until it is measured.
    void setEstimatedExtent(int extent);
    // Every row has this extent along the list (not measured); 0: measured.
    void setFixedExtent(int extent);

    // The rows, one key each, in order (a repeated key is made unique).
    void setRows(const QStringList &keys);
    // Brings every built row up to date (the data behind them changed, the keys did not).
    void updateRows();
    int count() const { return int(m_keys.size()); }

    // The widget of a row, or null while the row is not built.
    QWidget *builtRow(int index) const;
    // The built rows in list order.
    QList<QWidget *> builtRows() const;

    // Scrolls so that the row is wholly in view (as far as it fits).
    void ensureRowVisible(int index);
    // Scrolls to the end and stays there while rows are added, until the user scrolls away.
    void scrollToEnd();

signals:
    void rowsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    struct Span {
        int offset = 0;
        int extent = 0;
    };
    void _layout();
    void _scheduleLayout();
    void _dropAllRows();
    // Offsets and extents of every row, and the whole length.
    std::vector<Span> _spans(int *total) const;
    int _extentOf(int index) const;
    int _measure(QWidget *row) const;
    int _across() const;
    int _viewportExtent() const;
    int _rowHolding(const QWidget *widget) const;
    QScrollBar *_bar() const;

    Qt::Orientation m_orientation;
    Delegate m_delegate;
    int m_spacing = 0;
    int m_estimate = 80;
    int m_fixedExtent = 0;
    QStringList m_keys;
    QHash<QString, int> m_indexOf;
    QHash<QString, QPointer<QWidget>> m_rows;
    QHash<QString, int> m_extents;
    int m_measuredAcross = -1;
    bool m_inLayout = false;
    bool m_layoutQueued = false;
    bool m_stickToEnd = false;
};
