/*
 * Shows a model's rows as widgets built only around the visible part, inside a widget as tall as
 * all rows together. Model signals, scrolling, resizing and idle measuring correct the row numbers
 * and heights, then run _relayout(), which builds, measures and places the rows in view and pools
 * the others. Unmeasured rows count with an estimated height; when real heights shift the offsets,
 * the scroll bar is moved along so that the row at the top of the view stays put. m_built,
 * m_heights and m_current use the model's row numbers, so they must be corrected before
 * _relayout() runs.
 */
#include "presentation/widgets/long_list_view.h"

#include "core/constants/app_colors.h"
#include "presentation/widgets/long_list_row.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// Idle measuring gives back the UI thread after this long.
constexpr qint64 kIdleSliceNs = 4'000'000;
// Height of a row before any row was measured.
constexpr int kFirstEstimate = 56;

// True also when a control inside the widget has the focus. _relayout() keeps such a row out of
// the pool, because hiding it would make Qt move the focus elsewhere.
bool holdsFocus(const QWidget *widget)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

// The scroll area that scrolls `widget` up and down, nearest first (a table's sideways area in
// between does not).
QAbstractScrollArea *scrollAreaOf(const QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) {
            if (area->viewport()->isAncestorOf(widget) &&
                area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                return area;
        }
    }
    return nullptr;
}

} // namespace

LongListView::LongListView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus); // until there are rows
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);

    m_focusRing = new QFrame(this);
    m_focusRing->setObjectName(QStringLiteral("long_list_focus_ring"));
    // The ring lies over the current row; clicks have to reach the row beneath it.
    m_focusRing->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusRing->setStyleSheet(
        QStringLiteral("QFrame#long_list_focus_ring { background: transparent; border: 2px solid %1;"
                       " border-radius: 10px; }")
            .arg(AppColors::css(AppColors::highlight)));
    m_focusRing->hide();

    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    // With no interval the timer fires once pending events are handled, and _measureIdle() starts
    // it again while rows remain.
    m_idle->setInterval(0);
    connect(m_idle, &QTimer::timeout, this, &LongListView::_measureIdle);
    connect(qApp, &QApplication::focusChanged, this, &LongListView::_onFocusChanged);
}

LongListView::~LongListView()
{
    // Done while the members still exist: a model signal arriving during the base class's
    // destruction would otherwise run slots on members already gone.
    for (const QMetaObject::Connection &connection : m_modelConnections)
        disconnect(connection);
}

void LongListView::setRowFactory(RowFactory factory)
{
    m_factory = std::move(factory);
    // Rows of another kind: nothing made so far is reused.
    for (auto &[row, widget] : m_built)
        delete widget;
    m_built.clear();
    qDeleteAll(m_spare);
    m_spare.clear();
    delete m_measurer;
    m_measurer = nullptr;
    // It holds plain pointers to the deleted rows. A new row could get an old address and make the
    // order look unchanged.
    m_tabOrder.clear();
    _resetHeights();
    _relayout();
}

void LongListView::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    if (model) {
        // A move is handled as a reset, with every built row bound again. A destroyed model is
        // replaced by none, so the list stops asking it for rows.
        m_modelConnections = {
            connect(model, &QAbstractItemModel::modelReset, this, &LongListView::_onReset),
            connect(model, &QAbstractItemModel::rowsInserted, this, &LongListView::_onRowsInserted),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &LongListView::_onRowsRemoved),
            connect(model, &QAbstractItemModel::rowsMoved, this, &LongListView::_onReset),
            connect(model, &QAbstractItemModel::dataChanged, this, &LongListView::_onDataChanged),
            connect(model, &QAbstractItemModel::layoutChanged, this, &LongListView::_onLayoutChanged),
            connect(model, &QObject::destroyed, this, [this] { setModel(nullptr); }),
        };
    }
    _onReset();
}

int LongListView::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

void LongListView::setSpacing(int pixels)
{
    m_spacing = std::max(0, pixels);
    // Measured heights do not include the spacing, so they stay; only the tops of the rows change.
    m_offsetsDirty = true;
    _relayout();
}

void LongListView::setUniformRowHeights(bool uniform)
{
    m_uniform = uniform;
    _resetHeights();
    _relayout();
}

void LongListView::setOverscan(int pixels)
{
    m_overscan = std::max(0, pixels);
    _relayout();
}

// ----- Model changes ---------------------------------------------------------------------------

void LongListView::_onReset()
{
    const int count = rowCount();
    // Rows that still exist keep their widgets (and the focus one may hold); they show the new
    // records at once.
    std::vector<int> gone;
    for (auto &[row, widget] : m_built) {
        if (row < count)
            _bind(widget, row);
        else
            gone.push_back(row);
    }
    // Done after the loop, because _recycle() erases from m_built.
    for (int row : gone)
        _recycle(row);
    // Before _moveCurrent(), whose signal may lead a listener to ask for a row's place.
    _resetHeights();
    // An emptied model gives count - 1 = -1, which stands for no current row.
    if (m_current >= count)
        _moveCurrent(count - 1);
    setFocusPolicy(count > 0 ? Qt::StrongFocus : Qt::NoFocus);
    _relayout();
}

void LongListView::_onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int added = last - first + 1;
    std::map<int, LongListRow *> moved;
    // Widgets keep their records and only change numbers: with 2 rows inserted at 3, the widget of
    // row 5 becomes that of row 7. The map is made anew because the row is its key.
    for (auto &[row, widget] : m_built) {
        const int now = row >= first ? row + added : row;
        widget->m_boundRow = now;
        moved.emplace(now, widget);
    }
    m_built = std::move(moved);
    // Before the first measuring there is nothing to shift; _relayout() then sizes the heights
    // itself.
    if (!m_uniform && m_measuredWidth > 0) {
        const int at = std::min<int>(first, int(m_heights.size()));
        m_heights.insert(m_heights.begin() + at, added, -1);
        m_offsetsDirty = true;
        // Idle measuring goes back to the first new row, otherwise it would pass over the rows
        // inserted behind it.
        m_idleFrom = std::min(m_idleFrom, at);
    }
    // The same record stays current under its new number, without currentRowChanged().
    if (m_current >= first)
        m_current += added;
    setFocusPolicy(Qt::StrongFocus);
    _relayout();
}

void LongListView::_onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int removed = last - first + 1;
    std::map<int, LongListRow *> kept;
    for (auto &[row, widget] : m_built) {
        if (row >= first && row <= last) {
            // The list takes the focus before the row is hidden, so keyboard use carries on here
            // and not in some other widget.
            if (holdsFocus(widget) && isEnabled())
                setFocus(Qt::OtherFocusReason);
            widget->hide();
            widget->_clearKeys();
            widget->m_boundRow = -1;
            widget->released();
            m_spare.push_back(widget);
            continue;
        }
        const int now = row > last ? row - removed : row;
        widget->m_boundRow = now;
        kept.emplace(now, widget);
    }
    m_built = std::move(kept);
    if (!m_uniform && m_measuredWidth > 0 && first < int(m_heights.size())) {
        const int end = std::min<int>(last + 1, int(m_heights.size()));
        // The sum and count behind the estimate must lose these rows before their heights are
        // erased.
        for (int row = first; row < end; ++row) {
            if (m_heights[row] >= 0) {
                m_measuredSum -= m_heights[row];
                --m_measuredCount;
            }
        }
        m_heights.erase(m_heights.begin() + first, m_heights.begin() + end);
        m_offsetsDirty = true;
        m_idleFrom = std::min(m_idleFrom, first);
    }
    const int count = rowCount();
    if (m_current > last)
        m_current -= removed;
    else if (m_current >= first)
        _moveCurrent(std::min(first, count - 1));
    setFocusPolicy(count > 0 ? Qt::StrongFocus : Qt::NoFocus);
    _relayout();
}

void LongListView::_onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (topLeft.parent().isValid())
        return;
    for (auto &[row, widget] : m_built) {
        if (row >= topLeft.row() && row <= bottomRight.row())
            _bind(widget, row);
    }
    // Row 0 is the sample for the uniform height, so a change to other rows leaves that height
    // alone.
    if (m_uniform) {
        if (topLeft.row() == 0)
            m_uniformHeight = -1;
    } else {
        // Forgotten heights are measured again by _relayout() for rows in view and by
        // _measureIdle() for the others.
        for (int row = topLeft.row(); row <= bottomRight.row() && row < int(m_heights.size()); ++row) {
            if (m_heights[row] >= 0) {
                m_measuredSum -= m_heights[row];
                --m_measuredCount;
                m_heights[row] = -1;
            }
        }
        m_offsetsDirty = true;
        m_idleFrom = std::min(m_idleFrom, topLeft.row());
    }
    _relayout();
}

void LongListView::_onLayoutChanged()
{
    // Another order (a sort): every row shows another record.
    for (auto &[row, widget] : m_built)
        _bind(widget, row);
    // A uniform height holds for every record, so a new order does not touch it.
    if (!m_uniform)
        _resetHeights();
    _relayout();
}

// ----- Heights ---------------------------------------------------------------------------------

void LongListView::_resetHeights()
{
    m_uniformHeight = -1;
    // -1 marks a row as not measured. In uniform mode the list stays empty and m_uniformHeight
    // serves all rows.
    m_heights.assign(m_uniform ? 0 : std::size_t(rowCount()), -1);
    m_measuredSum = 0;
    m_measuredCount = 0;
    m_idleFrom = 0;
    m_offsetsDirty = true;
}

// The mean of the rows measured so far: heights of 40, 60 and 80 give 60. It changes as more rows
// are measured, which moves every row below an unmeasured one.
int LongListView::_estimate() const
{
    if (m_uniform)
        return m_uniformHeight >= 0 ? m_uniformHeight : kFirstEstimate;
    return m_measuredCount > 0 ? int(m_measuredSum / m_measuredCount) : kFirstEstimate;
}

int LongListView::_heightOf(int row) const
{
    if (m_uniform)
        return _estimate();
    if (row >= 0 && row < int(m_heights.size()) && m_heights[row] >= 0)
        return m_heights[row];
    return _estimate();
}

void LongListView::_rebuildOffsets()
{
    if (m_uniform || !m_offsetsDirty)
        return;
    const int count = rowCount();
    // One entry more than there are rows: the last is the total height, without spacing after the
    // last row. Heights of 40 and 60 with a spacing of 8 give 0, 48 and 108.
    m_offsets.resize(std::size_t(count) + 1);
    const int estimate = _estimate();
    int y = 0;
    for (int row = 0; row < count; ++row) {
        m_offsets[row] = y;
        const int height = row < int(m_heights.size()) && m_heights[row] >= 0 ? m_heights[row] : estimate;
        y += height + m_spacing;
    }
    m_offsets[count] = count > 0 ? y - m_spacing : 0;
    m_offsetsDirty = false;
}

int LongListView::_offsetOf(int row) const
{
    if (m_uniform)
        return row * (_estimate() + m_spacing);
    // Offsets are rebuilt only when asked for after a change, so several changes in a row cost one
    // pass over the model's rows.
    const_cast<LongListView *>(this)->_rebuildOffsets();
    // A negative row gives the first top and a row past the end gives the total height, which
    // _totalHeight() relies on.
    return m_offsets[std::clamp<std::size_t>(std::size_t(std::max(row, 0)), 0, m_offsets.size() - 1)];
}

int LongListView::_totalHeight() const
{
    const int count = rowCount();
    if (count == 0)
        return 0;
    if (m_uniform)
        return count * _estimate() + (count - 1) * m_spacing;
    return _offsetOf(count);
}

int LongListView::_rowAt(int y) const
{
    const int count = rowCount();
    if (count == 0)
        return -1;
    if (y <= 0)
        return 0;
    // With a height of 40 and a spacing of 8, y = 100 gives 100 / 48 = row 2. The divisor is kept
    // at 1 or more for rows of no height.
    if (m_uniform)
        return std::min(count - 1, y / std::max(1, _estimate() + m_spacing));
    const_cast<LongListView *>(this)->_rebuildOffsets();
    // The last row whose top is at or above y.
    const auto it = std::upper_bound(m_offsets.begin(), m_offsets.begin() + count, y);
    // The search finds the first top below y, so the wanted row is one before it. A y in the gap
    // between two rows belongs to the upper one.
    return std::clamp(int(it - m_offsets.begin()) - 1, 0, count - 1);
}

// Stores the height the bound record needs at m_measuredWidth. Returns whether it differs from the
// height the offsets assumed until now, in which case rows below have moved. The widget must
// already be bound to the row's record.
bool LongListView::_measure(int row, LongListRow *widget)
{
    const int width = m_measuredWidth;
    // Comes first, since a row may rearrange its parts for the width and so need another height.
    widget->setRowWidth(width);
    if (widget->isHidden()) {
        // A hidden row's layouts are never activated: they keep the sizes they computed for the
        // record bound before (a title of three lines measured as the last one's two). Forget them.
        for (QWidget *part : widget->findChildren<QWidget *>())
            part->updateGeometry();
        for (QLayout *layout : widget->findChildren<QLayout *>())
            layout->invalidate();
        if (widget->layout())
            widget->layout()->invalidate();
    }
    int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    if (height < 0)
        height = widget->sizeHint().height();
    height = std::clamp(height, std::max(widget->minimumHeight(), 0), std::max(widget->maximumHeight(), 0));
    if (m_uniform) {
        const bool changed = height != m_uniformHeight;
        m_uniformHeight = height;
        return changed;
    }
    if (row < 0 || row >= int(m_heights.size()))
        return false;
    // Read before the sums change: for an unmeasured row this is the estimate, which the new
    // height is about to alter.
    const int before = _heightOf(row);
    // A row measured before is taken out first, so it counts once in the mean.
    if (m_heights[row] >= 0) {
        m_measuredSum -= m_heights[row];
        --m_measuredCount;
    }
    m_heights[row] = height;
    m_measuredSum += height;
    ++m_measuredCount;
    m_offsetsDirty = true;
    return height != before;
}

void LongListView::_measureIdle()
{
    if (m_uniform || !m_model || !m_factory || m_measuredWidth <= 0)
        return;
    const int count = std::min(rowCount(), int(m_heights.size()));
    // A widget of its own, never shown and never put in m_built, so measuring does not disturb the
    // records on screen.
    if (!m_measurer) {
        m_measurer = m_factory(this);
        m_measurer->hide();
    }
    // The row at the top of the view and its top before measuring, to see afterwards how far it
    // moved.
    const int anchor = _rowAt(_visibleRect().top());
    const int anchorTop = anchor >= 0 ? _offsetOf(anchor) : 0;
    QElapsedTimer clock;
    clock.start();
    bool measured = false;
    // The clock is read before each row, so one slow row can overrun the slice of 4 ms. m_idleFrom
    // keeps the place for the next slice.
    while (m_idleFrom < count && clock.nsecsElapsed() < kIdleSliceNs) {
        const int row = m_idleFrom++;
        if (m_heights[row] >= 0)
            continue;
        _bind(m_measurer, row);
        _measure(row, m_measurer);
        measured = true;
    }
    // The measurer must not keep the keys of the last record, which a visible row may carry too.
    m_measurer->_clearKeys();
    m_measurer->m_boundRow = -1;
    m_measurer->released();
    if (measured) {
        // If the rows above grew by 40 pixels in all, the view scrolls down by 40 and shows the
        // same rows as before. Row 0 has nothing above it and needs no shift.
        if (anchor > 0)
            _scrollBy(_offsetOf(anchor) - anchorTop);
        _relayout();
    }
    // Stops while the list is out of view; _relayout() starts the timer again once it shows.
    if (m_idleFrom < count && !_visibleRect().isEmpty())
        m_idle->start();
}

// ----- Rows ------------------------------------------------------------------------------------

void LongListView::_bind(LongListRow *widget, int row)
{
    // Clears the old keys first, as bind() may set fewer than the record before did. The row
    // number is set before bind(), so that boundRow() is right inside it.
    widget->_clearKeys();
    widget->m_boundRow = row;
    widget->bind(m_model->index(row, 0));
    // Fonts and margins from style sheets have to apply before the row is measured.
    widget->ensurePolished();
}

// Callers check rowWidget() first, because emplace() keeps an existing entry and the new widget
// would be lost to the list. The widget stays unplaced until the end of _relayout().
LongListRow *LongListView::_take(int row)
{
    LongListRow *widget = nullptr;
    if (!m_spare.empty()) {
        widget = m_spare.back();
        m_spare.pop_back();
    } else {
        widget = m_factory(this);
        // Set once, when the widget is made; a pooled widget keeps its filter.
        widget->installEventFilter(this);
    }
    _bind(widget, row);
    m_built.emplace(row, widget);
    return widget;
}

// Erases from m_built, so a caller going through that map collects the rows first and recycles
// them afterwards.
void LongListView::_recycle(int row)
{
    const auto it = m_built.find(row);
    if (it == m_built.end())
        return;
    LongListRow *widget = it->second;
    widget->hide();
    widget->_clearKeys();
    widget->m_boundRow = -1;
    widget->released();
    m_spare.push_back(widget);
    m_built.erase(it);
}

void LongListView::_recycleAll()
{
    std::vector<int> rows;
    for (const auto &entry : m_built) {
        if (!holdsFocus(entry.second))
            rows.push_back(entry.first);
    }
    for (int row : rows)
        _recycle(row);
}

int LongListView::_rowOf(const QWidget *widget) const
{
    for (const QWidget *up = widget; up && up != this; up = up->parentWidget()) {
        // The nearest row decides. If it belongs to another list inside one of this list's rows,
        // or is the measurer, the answer is -1.
        if (const auto *row = qobject_cast<const LongListRow *>(up))
            return row->parentWidget() == this && row != m_measurer ? row->boundRow() : -1;
    }
    return -1;
}

LongListRow *LongListView::rowWidget(int row) const
{
    const auto it = m_built.find(row);
    return it == m_built.end() ? nullptr : it->second;
}

std::vector<LongListRow *> LongListView::builtRows() const
{
    std::vector<LongListRow *> rows;
    rows.reserve(m_built.size());
    for (const auto &entry : m_built)
        rows.push_back(entry.second);
    return rows;
}

// Exact only as far as the rows have been measured; otherwise the place rests on estimates and can
// still move.
QRect LongListView::rowRect(int row) const
{
    return QRect(0, _offsetOf(row), width(), _heightOf(row));
}

void LongListView::rebindRows()
{
    for (auto &[row, widget] : m_built)
        _bind(widget, row);
    _relayout();
}

void LongListView::remeasureRows()
{
    _resetHeights();
    _relayout();
}

// ----- Placing ---------------------------------------------------------------------------------

QRect LongListView::_visibleRect() const
{
    const QWidget *top = window();
    // In a window not shown yet, the list counts as visible if it would appear with the window, so
    // rows can be built before the first paint.
    if (top->isVisible() ? !isVisible() : !isVisibleTo(top))
        return {};
    QRect shown = rect();
    QPoint offset;
    for (const QWidget *widget = this; !widget->isWindow() && widget->parentWidget();
         widget = widget->parentWidget()) {
        // The offset is the list's position in the current ancestor, whose rectangle is moved into
        // the list's coordinates and cut with what is left. A list at y = -300 in a viewport 400
        // high shows its pixels 300 to 699.
        offset += widget->pos();
        shown &= widget->parentWidget()->rect().translated(-offset);
        if (shown.isEmpty())
            return {};
    }
    return shown;
}

void LongListView::_scrollBy(int pixels)
{
    if (pixels == 0)
        return;
    QAbstractScrollArea *area = scrollAreaOf(this);
    if (!area)
        return;
    QScrollBar *bar = area->verticalScrollBar();
    const int wanted = bar->value() + pixels;
    bar->setValue(std::clamp(wanted, bar->minimum(), bar->maximum()));
    // What the range cannot take yet (the list grows with the next layout pass) comes later.
    m_pendingScroll = wanted - bar->value();
}

// Brings widgets, heights and scroll position in line with the model and the visible part. It can
// be called after any change, provided the row numbers in m_built are already right.
void LongListView::_relayout()
{
    // Scrolling and setting the height below send move and resize events that lead back here.
    // Resize and move events of the list itself post another pass instead.
    if (m_inRelayout)
        return;
    m_inRelayout = true;
    const int count = rowCount();
    const int width = this->width();
    if (!m_model || !m_factory || count == 0 || width <= 0) {
        if (count == 0)
            _recycleAll();
        _applyHeight();
        _placeFocusRing();
        m_inRelayout = false;
        return;
    }
    // Heights hold for one width only, and there must be one for each row of the model; otherwise
    // all are dropped.
    if (width != m_measuredWidth || (!m_uniform && int(m_heights.size()) != count)) {
        m_measuredWidth = width;
        _resetHeights();
    }
    if (m_pendingScroll != 0) {
        const int pending = m_pendingScroll;
        // Cleared first, because _scrollBy() stores whatever still does not fit.
        m_pendingScroll = 0;
        _scrollBy(pending);
    }
    if (m_uniform && m_uniformHeight < 0) {
        // The first record's row gives every row's height.
        LongListRow *sample = rowWidget(0);
        // A built row 0 can be measured as it is; otherwise the measurer stands in and is emptied
        // afterwards.
        if (!sample) {
            if (!m_measurer) {
                m_measurer = m_factory(this);
                m_measurer->hide();
            }
            sample = m_measurer;
            _bind(sample, 0);
        }
        _measure(0, sample);
        if (sample == m_measurer) {
            m_measurer->_clearKeys();
            m_measurer->m_boundRow = -1;
            m_measurer->released();
        }
    }

    int first = 0;
    // With last at -1 every row is out of range, so a list out of view returns all rows to the
    // pool except one holding the focus.
    int last = -1;
    // Measured heights move the offsets, which can bring other rows into view, so the range is
    // worked out again until nothing changes, six times at most.
    for (int pass = 0; pass < 6; ++pass) {
        const QRect visible = _visibleRect();
        if (visible.isEmpty()) {
            last = -1;
            break;
        }
        const int top = std::max(0, visible.top() - m_overscan);
        const int bottom = std::min(_totalHeight(), visible.bottom() + m_overscan);
        const int anchor = _rowAt(visible.top());
        const int anchorTop = _offsetOf(anchor);
        // The overscan on both sides builds rows just outside the view, ready before they scroll
        // in.
        first = _rowAt(top);
        last = _rowAt(bottom);
        bool changed = false;
        for (int row = first; row <= last; ++row) {
            LongListRow *widget = rowWidget(row);
            if (!widget)
                widget = _take(row);
            // Rows measured before keep their height, so scrolling back over them is cheap.
            if (!m_uniform && m_heights[row] < 0)
                changed = _measure(row, widget) || changed;
        }
        if (!changed)
            break;
        // The offsets must hold the new heights before the anchor's shift is worked out.
        _rebuildOffsets();
        if (anchor > 0)
            _scrollBy(_offsetOf(anchor) - anchorTop);
    }

    // Rows out of view go back to the pool (not one that holds the focus).
    std::vector<int> out;
    for (const auto &[row, widget] : m_built) {
        if ((row < first || row > last) && !holdsFocus(widget))
            out.push_back(row);
    }
    for (int row : out)
        _recycle(row);

    for (const auto &[row, widget] : m_built) {
        const QRect place(0, _offsetOf(row), width, _heightOf(row));
        // Before the geometry, so the parts are arranged for the width the row is about to get.
        widget->setRowWidth(width);
        if (widget->geometry() != place)
            widget->setGeometry(place);
        // Shown only once in place, so a reused row does not flash at its former position.
        if (widget->isHidden())
            widget->show();
    }
    _applyHeight();
    _placeFocusRing();
    _updateTabOrder();
    // The other rows are measured while the UI thread is idle, only while the list is in view.
    if (!m_uniform && last >= 0 && m_measuredCount < count && !m_idle->isActive())
        m_idle->start();
    m_inRelayout = false;
}

void LongListView::_scheduleRelayout()
{
    // Many requests before the next event loop turn lead to one pass.
    if (m_relayoutPosted)
        return;
    m_relayoutPosted = true;
    // A posted call, handled with the layout requests it usually follows.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before the pass, so a request made during it is posted again.
            m_relayoutPosted = false;
            _relayout();
        },
        Qt::QueuedConnection);
}

void LongListView::_applyHeight()
{
    const int total = _totalHeight();
    // Fixing the height again sends layout requests upwards, so it is done only when the total
    // differs.
    if (minimumHeight() != total || maximumHeight() != total)
        setFixedHeight(total);
}

void LongListView::_placeFocusRing()
{
    LongListRow *row = m_current >= 0 ? rowWidget(m_current) : nullptr;
    // The ring shows only while the list itself has the focus; a control inside a row shows its
    // own.
    const bool shown = row && hasFocus();
    if (shown) {
        m_focusRing->setGeometry(row->geometry());
        // Rows made later lie above the ring until it is raised.
        m_focusRing->raise();
    }
    m_focusRing->setVisible(shown);
}

void LongListView::_updateTabOrder()
{
    // The map sorts by row, so this is the order on screen from top to bottom.
    std::vector<LongListRow *> order = builtRows();
    if (order == m_tabOrder)
        return;
    m_tabOrder = order;
    // Tab goes from the list through the rows' controls in row order (rows are made in any
    // order as the page scrolls, and join the focus chain where they were made).
    QWidget *previous = this;
    for (LongListRow *row : order) {
        const QList<QWidget *> parts = row->findChildren<QWidget *>();
        for (QWidget *part : parts) {
            // Each part is chained behind the last one accepted; a part that Tab skips, or that
            // hands its focus to a proxy, would break the chain.
            if (!(part->focusPolicy() & Qt::TabFocus) || part->focusProxy())
                continue;
            QWidget::setTabOrder(previous, part);
            previous = part;
        }
    }
}

QSize LongListView::sizeHint() const
{
    return {QWidget::sizeHint().width(), _totalHeight()};
}

QSize LongListView::minimumSizeHint() const
{
    // The full height is also the minimum, so a layout cannot squeeze the list; the scroll area
    // around it does the clipping.
    return {0, _totalHeight()};
}

// ----- Current row and keys --------------------------------------------------------------------

void LongListView::_moveCurrent(int row)
{
    // Without rows both bounds are -1, so any row ends as no current row.
    row = std::clamp(row, -1, rowCount() - 1);
    if (row == m_current)
        return;
    // Stored before the signal, so listeners read the new row.
    m_current = row;
    _placeFocusRing();
    emit currentRowChanged(row);
}

void LongListView::setCurrentRow(int row)
{
    _moveCurrent(row);
    if (m_current >= 0)
        scrollToRow(m_current);
}

void LongListView::scrollToRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    auto *area = qobject_cast<QScrollArea *>(scrollAreaOf(this));
    for (int attempt = 0; attempt < 3 && area && area->widget(); ++attempt) {
        // The row's height is exact once it is built: place it, then look again.
        const QRect place = rowRect(row);
        const QPoint top = mapTo(area->widget(), place.topLeft());
        const int viewport = area->viewport()->height();
        // Centre and margin together cover the row: a row of 80 pixels gives 40 on either side of
        // its middle. For a row of 1000 in a viewport of 400, half is 200, so its first 400 pixels
        // come into view.
        const int half = std::min(place.height(), viewport) / 2;
        area->ensureVisible(top.x(), top.y() + half, 0, half);
        _relayout();
        // If building the row did not change its place, the scroll position was right; otherwise
        // it is tried again with the better heights.
        if (rowRect(row) == place)
            break;
    }
    _relayout();
}

void LongListView::keyPressEvent(QKeyEvent *event)
{
    const int count = rowCount();
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int current = m_current;
    const QRect visible = _visibleRect();
    // A view of 400 pixels with an estimate of 56 and a spacing of 8 gives pages of 400 / 64 = 6
    // rows.
    const int page = std::max(1, visible.height() / std::max(1, _estimate() + m_spacing));
    // -2 means the key is not one of these. -1 is a real result, from Up on row 0, and is clamped
    // back to 0 below.
    int target = -2;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current < 0 ? 0 : current - 1;
        break;
    case Qt::Key_Down:
        target = current < 0 ? 0 : current + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_PageUp:
        target = std::max(0, current - page);
        break;
    case Qt::Key_PageDown:
        target = std::min(count - 1, std::max(current, 0) + page);
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Enter counts for the row only when the list itself has the focus, not when a control
        // inside a row passes the key on.
        if (QApplication::focusWidget() == this && current >= 0) {
            emit activated(current);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    if (target == -2) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (QApplication::focusWidget() != this)
        setFocus(Qt::OtherFocusReason); // arrows from a row's control carry on in the list
    setCurrentRow(std::clamp(target, 0, count - 1));
}

void LongListView::focusInEvent(QFocusEvent *event)
{
    // A current row chosen earlier stays when the focus comes back.
    if (m_current < 0 && rowCount() > 0) {
        // The first row in view.
        const QRect visible = _visibleRect();
        _moveCurrent(visible.isEmpty() ? 0 : _rowAt(visible.top()));
    }
    _placeFocusRing();
    QWidget::focusInEvent(event);
}

void LongListView::focusOutEvent(QFocusEvent *event)
{
    _placeFocusRing();
    QWidget::focusOutEvent(event);
}

void LongListView::_onFocusChanged(QWidget *old, QWidget *now)
{
    if (now && now != this && isAncestorOf(now)) {
        // Tabbing into a row's control makes that row current and scrolls it into view, building
        // the rows around it so Tab can go on.
        const int row = _rowOf(now);
        if (row >= 0) {
            _moveCurrent(row);
            scrollToRow(row);
        }
    }
    // A row kept for the focus it held may go back to the pool now.
    if (old && isAncestorOf(old) && old != this)
        _scheduleRelayout();
}

// ----- Events ----------------------------------------------------------------------------------

void LongListView::_watchAncestors()
{
    // Filters on the former ancestors go first, or a widget the list has left would still trigger
    // passes.
    for (const QPointer<QWidget> &widget : m_watched) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    // Scrolling moves an ancestor, not the list, so it is noticed only through these filters. The
    // window is the last one watched, as nothing beyond it clips the list.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        up->installEventFilter(this);
        m_watched.emplace_back(up);
        if (up->isWindow())
            break;
    }
}

bool LongListView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        _watchAncestors();
    return QWidget::event(event);
}

bool LongListView::eventFilter(QObject *watched, QEvent *event)
{
    // Watched objects are the ancestors and the list's own rows; the casts below tell them apart.
    switch (event->type()) {
    case QEvent::ParentChange:
        // An enclosing widget went elsewhere (a table made on its own, then put in a scroll area):
        // the list follows the widgets around it now, and what they show of it.
        if (watched != this && !qobject_cast<LongListRow *>(watched)) {
            _watchAncestors();
            _scheduleRelayout();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // An enclosing widget scrolled or changed size: other rows are in view.
        if (watched != this && !qobject_cast<LongListRow *>(watched))
            _relayout();
        break;
    case QEvent::LayoutRequest:
        // A built row's content asks for another height (a text laid out later).
        if (auto *row = qobject_cast<LongListRow *>(watched); row && row->boundRow() >= 0 && !m_uniform &&
            row->parentWidget() == this) {
            const int index = row->boundRow();
            // An unmeasured row is left to _relayout(). The new pass is posted, and only when the
            // height really changed, so a row's layout requests do not keep causing passes.
            if (index < int(m_heights.size()) && m_heights[index] >= 0 && _measure(index, row))
                _scheduleRelayout();
        }
        break;
    case QEvent::MouseButtonPress:
        // The press is not consumed, so the row still handles it after becoming current.
        if (auto *row = qobject_cast<LongListRow *>(watched); row && row->boundRow() >= 0) {
            _moveCurrent(row->boundRow());
            if (focusPolicy() != Qt::NoFocus)
                setFocus(Qt::MouseFocusReason);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void LongListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Growing to its new height inside a pass, the list looks at what is in view once more after it.
    if (m_inRelayout)
        _scheduleRelayout();
    else
        _relayout();
}

void LongListView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // What lies above the list grew or shrank: other rows are in view.
    if (m_inRelayout)
        _scheduleRelayout();
    else
        _relayout();
}

void LongListView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Rows may read the language in bind(): they show their records again, at their new heights.
    if (event->type() == QEvent::LanguageChange) {
        for (auto &[row, widget] : m_built)
            _bind(widget, row);
        // Texts in another language can wrap onto more or fewer lines, so no measured height holds
        // any longer.
        _resetHeights();
        _scheduleRelayout();
    }
}

void LongListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The widgets around the list, up to its window as it stands now.
    if (m_watched.empty() || m_watched.back() != window())
        _watchAncestors();
    // A list hidden in a visible window has no visible part and builds no rows, so they are made
    // here.
    _relayout();
}
