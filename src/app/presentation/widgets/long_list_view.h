#pragma once
// LongListView: a list of any length that makes row widgets only for the records in the visible
// part of the page. It takes its full height inside the page's own scrolling column (one scroll for
// the page, as every list of the app that "does not scroll by itself"), and builds, reuses and
// places a small pool of LongListRow widgets for the rows that the enclosing viewports show (plus a
// margin), as the page scrolls or resizes.
//
//   auto *list = new LongListView(card);
//   list->setRowFactory([this](QWidget *parent) { return new LedgerRowWidget(this, parent); });
//   list->setModel(m_ledgerModel);                  // a QAbstractItemModel; RecordListModel<T>
//   list->setSpacing(0);                            // pixels between rows
//   list->setUniformRowHeights(true);               // every row as high as the first one
//   connect(list, &LongListView::activated, this, [this](int row) { ... });   // Enter, the main action
//   column->addWidget(list);
//
// Heights: with uniform heights every row is as high as the first record's row at the list's width;
// otherwise each row is measured (heightForWidth of a row bound to it) when it is built, and the
// rest in small slices while the UI thread is idle, with the average of measured rows standing in
// for the others until then. A row whose height changes while shown (a text laid out later) is
// measured again. Rows above the first one in view that change height keep the view where it was.
//
// Keys: a row sets its own objectName and its controls' in bind(), so automation finds the rows on
// screen by their keys (rowWidget(row) gives the row of a model row while it is built).
//
// Keyboard: the list takes the focus; Up/Down, Home/End and Page Up/Down move the current row,
// which is scrolled into view and outlined; Enter or Return runs activated(row). Tab walks from
// the list into the controls of the rows on screen, in row order, and on to what follows the list.
// A row holding the focus is never reused while it does. A click on a row makes it current.
//
// Another language binds every built row again and measures the rows anew.
//
// The model changes the list follows: a reset (new records; every built row binds again), rows
// inserted or removed, changed data (those rows bind again) and a new order (a sort model).

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class LongListRow;
class QAbstractItemModel;
class QModelIndex;
class QTimer;

class LongListView : public QWidget {
    Q_OBJECT
public:
    using RowFactory = std::function<LongListRow *(QWidget *parent)>;

    explicit LongListView(QWidget *parent = nullptr);
    ~LongListView() override;

    // How rows are made (a new row's parent is the list). Set it before the model.
    void setRowFactory(RowFactory factory);
    // The rows to show; not owned. Null shows nothing.
    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const { return m_model; }
    int rowCount() const;

    // Pixels between two rows.
    void setSpacing(int pixels);
    int spacing() const { return m_spacing; }
    // Every row as high as the first one (measured once per width).
    void setUniformRowHeights(bool uniform);
    // Pixels beyond the visible part, above and below, whose rows are made too (default 240).
    void setOverscan(int pixels);

    int currentRow() const { return m_current; }
    // Makes `row` current (-1: none) and scrolls it into view.
    void setCurrentRow(int row);
    // Scrolls the enclosing scroll areas so that `row` is in view.
    void scrollToRow(int row);

    // The widget that shows `row` now, or null when that row is not built.
    LongListRow *rowWidget(int row) const;
    // The built rows, in row order.
    std::vector<LongListRow *> builtRows() const;
    // Where `row` lies, in the list's coordinates (estimated for a row not measured yet).
    QRect rowRect(int row) const;
    // Every built row shows its record again: for state the rows read beside the model (the
    // language, which rows are busy).
    void rebindRows();
    // Rows are measured again (their look changed with the width or the language).
    void remeasureRows();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Enter or Return on the current row: the row's main action.
    void activated(int row);
    void currentRowChanged(int row);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _watchAncestors();
    void _onReset();
    void _onRowsInserted(const QModelIndex &parent, int first, int last);
    void _onRowsRemoved(const QModelIndex &parent, int first, int last);
    void _onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void _onLayoutChanged();
    void _onFocusChanged(QWidget *old, QWidget *now);

    // Builds, binds, measures and places the rows in view (the heart of the list).
    void _relayout();
    void _scheduleRelayout();
    // The part of the list the enclosing widgets show, in the list's coordinates.
    QRect _visibleRect() const;
    // Heights and offsets.
    int _heightOf(int row) const;
    int _estimate() const;
    int _offsetOf(int row) const;
    int _rowAt(int y) const;
    int _totalHeight() const;
    void _rebuildOffsets();
    bool _measure(int row, LongListRow *widget);
    void _measureIdle();
    void _resetHeights();
    // Row widgets.
    LongListRow *_take(int row);
    void _recycle(int row);
    void _bind(LongListRow *widget, int row);
    void _recycleAll();
    int _rowOf(const QWidget *widget) const;
    void _applyHeight();
    void _placeFocusRing();
    void _updateTabOrder();
    void _moveCurrent(int row);
    void _scrollBy(int pixels);

    RowFactory m_factory;
    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_modelConnections;
    int m_spacing = 0;
    int m_overscan = 240;
    bool m_uniform = false;

    // Measured heights at m_measuredWidth (-1: not measured), and the offsets they give (with
    // the estimate for rows not measured yet): m_offsets[row] is the top of `row`.
    int m_measuredWidth = -1;
    int m_uniformHeight = -1;
    std::vector<int> m_heights;
    std::vector<int> m_offsets;
    long long m_measuredSum = 0;
    int m_measuredCount = 0;
    bool m_offsetsDirty = true;
    int m_idleFrom = 0; // the next row the idle measuring looks at

    std::map<int, LongListRow *> m_built; // model row -> its widget
    std::vector<LongListRow *> m_spare;
    LongListRow *m_measurer = nullptr; // a hidden row that measures rows not on screen
    int m_current = -1;
    bool m_inRelayout = false;
    bool m_relayoutPosted = false;
    int m_pendingScroll = 0; // a correction the scroll bar could not take yet
    std::vector<QPointer<QWidget>> m_watched;
    QWidget *m_focusRing = nullptr;
    QTimer *m_idle = nullptr;
    std::vector<LongListRow *> m_tabOrder; // the rows as the tab order has them now
};
