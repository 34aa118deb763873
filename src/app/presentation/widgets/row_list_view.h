#pragma once
// RowListView: the view of a long list inside a scrolling page. Each row is a real widget (its
// buttons keep their keys and take the keyboard), but only the rows in or near the part of the view
// that its scroll areas show are built; rows that scroll away are hidden and reused for the rows
// that come into view. The view has no scroll bar of its own: it is as high as all its rows, so the
// page scrolls as one column.
//
//   auto *list = new RowListView(card);
//   list->setModel(m_rows);                                   // a VectorListModel of the page's rows
//   list->setRowDelegate([](QWidget *parent) { return new StudioCourseCard(parent); },
//       [this](QWidget *row, const QModelIndex &index) { static_cast<StudioCourseCard *>(row)->bind(...); });
//   list->setUniformRowHeight(TableRow::rowHeight);          // or 0: each row measured at the width
//
// Row heights: a uniform height, or each row's heightForWidth (else its size hint) at the view's
// width, measured on a hidden row of the delegate bound to it (resized to that width first, so a
// row that lays itself out by its width measures as it will show), again after a model change, a
// width change or invalidateRows(). A row that has the keyboard focus is kept while it is out of
// view. A model change binds the built rows anew where they are (a row being typed in keeps its
// widget and its focus while its row is still there).
//
// Sideways (setOrientation(Qt::Horizontal)): the rows run along the view from its start edge (the
// right in a right-to-left layout), each as wide as the uniform row height (or its size hint's
// width) and as high as the view; the view is as wide as all its rows (RowListScrollArea scrolls
// it). rowsBuilt() tells the owner that rows were built or let go (to chain Tab through them).

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QAbstractItemModel;

class RowListView : public QWidget {
    Q_OBJECT
public:
    using MakeRow = std::function<QWidget *(QWidget *parent)>;
    using BindRow = std::function<void(QWidget *row, const QModelIndex &index)>;

    explicit RowListView(QWidget *parent = nullptr);
    ~RowListView() override;

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const { return m_model; }
    void setRowDelegate(MakeRow make, BindRow bind);
    void setSpacing(int spacing);
    void setUniformRowHeight(int height);
    // Down (the default) or sideways; in a sideways list the uniform row height is each row's width.
    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }
    // How far beyond the shown part rows are built ahead, in pixels (240 by default).
    void setOverscan(int pixels);

    // The built widget of a row, or null while the row is not built.
    QWidget *rowWidget(int row) const;
    int builtRowCount() const { return int(m_built.size()); }
    // The top of a row at the view's width, in the view's coordinates (in a sideways list: its
    // distance from the start edge).
    int rowTop(int row) const;
    // The built rows in list order.
    QList<QWidget *> builtRows() const;

    // Binds every built row again and measures the rows anew (their texts changed: another language).
    void invalidateRows();

    bool hasHeightForWidth() const override { return m_orientation == Qt::Vertical; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void rowsBuilt();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _modelChanged();
    void _watchAncestors();
    // The heights of the rows at `width` (measured once per width and model state); in a sideways
    // list their widths.
    const std::vector<int> &_heights(int width) const;
    // The width rows are measured at: the view's, none in a sideways list.
    int _measureWidth() const;
    QRect _shownPart() const;
    void _realize();
    QWidget *_takeRow();
    void _release(int row);
    void _spare(QWidget *widget);

    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_modelConnections;
    MakeRow m_make;
    BindRow m_bind;
    int m_spacing = 0;
    int m_uniformHeight = 0;
    int m_overscan = 240;
    Qt::Orientation m_orientation = Qt::Vertical;

    std::map<int, QWidget *> m_built; // row → its widget
    std::map<int, QWidget *> m_lastBuilt; // as rowsBuilt() last reported it
    std::vector<QWidget *> m_spare;   // built rows not in use (hidden)
    mutable QWidget *m_measurer = nullptr;
    mutable std::vector<int> m_heightCache;
    mutable int m_heightCacheWidth = -1;
    std::vector<QPointer<QWidget>> m_watched;
    bool m_realizing = false;
};
