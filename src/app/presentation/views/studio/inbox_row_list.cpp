/*
 * Shows a long list of keyed rows while building widgets only for those in view, one beyond each
 * edge, and the row holding the focus. setRows gives the order; _layout does the work: it finds
 * the visible range from measured or estimated extents, has the delegate make missing rows,
 * measures them, sets the scroll bar, discards rows out of range and places the rest. Setters,
 * resizing, scrolling and row changes all lead to _layout, directly or through one queued call.
 * m_inLayout guards against re-entry, and m_stickToEnd keeps the view at the end until it is
 * scrolled away.
 */
#include "presentation/views/studio/inbox_row_list.h"

#include "presentation/widgets/discard.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The dynamic property that ties a built widget to its key; _rowHolding reads it back.
const char *const rowKeyProperty = "inboxRowKey";

} // namespace

InboxRowList::InboxRowList(Qt::Orientation orientation, QWidget *parent)
    : QAbstractScrollArea(parent), m_orientation(orientation)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the rows take the focus
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    viewport()->setObjectName(QStringLiteral("inbox_row_list_viewport"));
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("InboxRowList, QWidget#inbox_row_list_viewport { background: transparent; }"));
    // m_orientation already has this value, so here the call only sets the scroll bar policies.
    setOrientation(orientation);
    // A row that takes the focus (Tab) comes into view, and with it the row after it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const int index = _rowHolding(now);
        if (index >= 0)
            ensureRowVisible(index);
    });
}

// Rows made by the earlier delegate cannot be updated by the new one, so they all go; the queued
// layout builds their replacements.
void InboxRowList::setDelegate(Delegate delegate)
{
    m_delegate = std::move(delegate);
    _dropAllRows();
    _scheduleLayout();
}

void InboxRowList::setOrientation(Qt::Orientation orientation)
{
    const bool changed = orientation != m_orientation;
    m_orientation = orientation;
    const bool vertical = orientation == Qt::Vertical;
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (!changed)
        return;
    // Extents were measured along the other axis and mean nothing now, so rows, extents and the
    // scroll position start afresh.
    _dropAllRows();
    m_extents.clear();
    m_measuredAcross = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    _scheduleLayout();
}

void InboxRowList::setSpacing(int spacing)
{
    m_spacing = std::max(0, spacing);
    _scheduleLayout();
}

void InboxRowList::setEstimatedExtent(int extent)
{
    m_estimate = std::max(1, extent);
    _scheduleLayout();
}

// Zero or less returns to measuring each row; a positive value overrides measured and estimated
// extents alike.
void InboxRowList::setFixedExtent(int extent)
{
    m_fixedExtent = std::max(0, extent);
    _scheduleLayout();
}

// Replaces the list but keeps the widget and measured extent of each key that survives, so a
// reorder or insertion rebuilds little.
void InboxRowList::setRows(const QStringList &keys)
{
    QStringList unique;
    unique.reserve(keys.size());
    QHash<QString, int> indexOf;
    indexOf.reserve(keys.size());
    // Repeated keys get a suffix: a, a, a become a, a#2, a#3. Each input key yields exactly one
    // entry, so indexes passed to the delegate match the caller's list.
    for (const QString &key : keys) {
        QString name = key;
        for (int n = 2; indexOf.contains(name); ++n)
            name = key + QStringLiteral("#") + QString::number(n);
        indexOf.insert(name, int(unique.size()));
        unique.append(name);
    }
    bool kept = false;
    bool dropped = false;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        // An entry whose widget was deleted elsewhere holds a null QPointer and is removed too.
        if (it.value() && indexOf.contains(it.key())) {
            kept = true;
            ++it;
            continue;
        }
        discardWidget(it.value());
        it = m_rows.erase(it);
        dropped = true;
    }
    for (auto it = m_extents.begin(); it != m_extents.end();) {
        if (indexOf.contains(it.key()))
            ++it;
        else
            it = m_extents.erase(it);
    }
    m_keys = std::move(unique);
    m_indexOf = std::move(indexOf);
    // With m_inLayout set, scrollContentsBy returns at once; otherwise this jump would clear
    // m_stickToEnd and lay out before the rows are updated.
    if (!kept) {
        // Another set of rows starts at the top (or, following the end, at the end).
        m_inLayout = true;
        _bar()->setValue(0);
        m_inLayout = false;
    }
    // Kept rows may have a new index or new content, and must show it before _layout measures
    // them.
    if (m_delegate.update) {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
            m_delegate.update(m_indexOf.value(it.key()), it.value());
    }
    _layout();
    if (dropped)
        emit rowsChanged();
}

// Refreshes built rows only; the others get their content from the delegate when they are built.
void InboxRowList::updateRows()
{
    if (m_delegate.update) {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (it.value())
                m_delegate.update(m_indexOf.value(it.key()), it.value());
        }
    }
    _scheduleLayout();
}

QWidget *InboxRowList::builtRow(int index) const
{
    if (index < 0 || index >= m_keys.size())
        return nullptr;
    return m_rows.value(m_keys.at(index)).data();
}

// m_rows is a hash without order, so the rows are sorted by list index.
QList<QWidget *> InboxRowList::builtRows() const
{
    std::vector<std::pair<int, QWidget *>> rows;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (it.value())
            rows.emplace_back(m_indexOf.value(it.key()), it.value().data());
    }
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QWidget *> out;
    for (const auto &row : rows)
        out.append(row.second);
    return out;
}

// Scrolls as little as possible. With a view of 400 at 0, a row at 500 with extent 80 gives
// min(500, 180) = 180, so its end meets the view's end. A row larger than the view is aligned at
// its start instead.
void InboxRowList::ensureRowVisible(int index)
{
    if (index < 0 || index >= m_keys.size())
        return;
    int total = 0;
    const std::vector<Span> spans = _spans(&total);
    const Span span = spans.at(std::size_t(index));
    const int view = _viewportExtent();
    QScrollBar *bar = _bar();
    int value = bar->value();
    if (span.offset < value)
        value = span.offset;
    else if (span.offset + span.extent > value + view)
        value = std::min(span.offset, span.offset + span.extent - view);
    if (value != bar->value()) {
        // This must precede setValue, which runs _layout through scrollContentsBy; a set flag
        // would pull the view back to the end.
        m_stickToEnd = false;
        bar->setValue(value);
    }
    _layout();
}

// The flag outlasts this call, so rows added later keep the view at the end too.
void InboxRowList::scrollToEnd()
{
    m_stickToEnd = true;
    _layout();
}

// ----- Layout ----------------------------------------------------------------------------------

QScrollBar *InboxRowList::_bar() const
{
    return m_orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
}

int InboxRowList::_across() const
{
    return m_orientation == Qt::Vertical ? viewport()->width() : viewport()->height();
}

int InboxRowList::_viewportExtent() const
{
    return m_orientation == Qt::Vertical ? viewport()->height() : viewport()->width();
}

// A fixed extent wins, then the measured one, then the estimate for a row not built yet.
int InboxRowList::_extentOf(int index) const
{
    if (m_fixedExtent > 0)
        return m_fixedExtent;
    return m_extents.value(m_keys.at(index), m_estimate);
}

// Extents of 60, 60 and 60 with spacing 8 give offsets 0, 68 and 136 and a total of 196; no
// spacing follows the last row.
std::vector<InboxRowList::Span> InboxRowList::_spans(int *total) const
{
    std::vector<Span> spans(std::size_t(m_keys.size()));
    int offset = 0;
    for (int i = 0; i < m_keys.size(); ++i) {
        const int extent = _extentOf(i);
        spans[std::size_t(i)] = {offset, extent};
        offset += extent + (i + 1 < m_keys.size() ? m_spacing : 0);
    }
    *total = offset;
    return spans;
}

// In a vertical list the height depends on the width the row will get, so wrapped text counts. The
// minimum of 1 keeps an empty row from having no extent.
int InboxRowList::_measure(QWidget *row) const
{
    if (m_fixedExtent > 0)
        return m_fixedExtent;
    if (m_orientation == Qt::Horizontal)
        return std::max(1, row->sizeHint().width());
    const int across = _across();
    const int height = row->hasHeightForWidth() ? row->heightForWidth(across) : -1;
    return std::max(1, height >= 0 ? height : row->sizeHint().height());
}

// Climbs from the widget to the direct child of the viewport, which is the row itself, and looks
// up its key. Returns -1 for null, for widgets elsewhere and for keys no longer listed.
int InboxRowList::_rowHolding(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->parentWidget() == viewport()) {
            const QVariant key = w->property(rowKeyProperty);
            return key.isValid() ? m_indexOf.value(key.toString(), -1) : -1;
        }
        if (w == this)
            break;
    }
    return -1;
}

void InboxRowList::_dropAllRows()
{
    const bool any = !m_rows.isEmpty();
    for (const QPointer<QWidget> &row : std::as_const(m_rows))
        discardWidget(row);
    m_rows.clear();
    if (any)
        emit rowsChanged();
}

// Several requests before the event loop runs share one layout; the flag is cleared when _layout
// starts.
void InboxRowList::_scheduleLayout()
{
    if (m_layoutQueued)
        return;
    m_layoutQueued = true;
    QMetaObject::invokeMethod(this, [this] { _layout(); }, Qt::QueuedConnection);
}

void InboxRowList::_layout()
{
    m_layoutQueued = false;
    const int across = _across();
    const int view = _viewportExtent();
    // A hidden or empty-sized list does nothing here; showEvent and resizeEvent run the layout
    // later. The flag stops scroll bar changes made below from starting a nested layout.
    if (m_inLayout || !isVisible() || across <= 0 || view <= 0 || !m_delegate.make)
        return;
    m_inLayout = true;
    if (across != m_measuredAcross) {
        m_extents.clear(); // measured for another width; the built rows are measured again below
        m_measuredAcross = across;
    }
    QScrollBar *bar = _bar();
    const int count = int(m_keys.size());

    // The row at the start of the view and how far into it the view begins: it stays in place
    // while rows above it are measured.
    int total = 0;
    // With the bar at 150 and a row at 136, the delta is 14. If rows above turn out 20 larger, the
    // row moves to 156 and the value becomes 170, so the content on screen does not jump.
    std::vector<Span> spans = _spans(&total);
    int anchor = -1;
    int anchorDelta = 0;
    for (int i = 0; i < count; ++i) {
        if (spans[std::size_t(i)].offset + spans[std::size_t(i)].extent > bar->value()) {
            anchor = i;
            anchorDelta = bar->value() - spans[std::size_t(i)].offset;
            break;
        }
    }

    bool changed = false;
    int value = 0;
    int first = 0;
    int last = -1;
    // Measuring can shift the offsets and bring other rows into view, so the range is worked out
    // again until nothing new is measured, at most four times.
    for (int round = 0; round < 4; ++round) {
        spans = _spans(&total);
        const int maximum = std::max(0, total - view);
        if (m_stickToEnd)
            value = maximum;
        else if (anchor >= 0)
            value = std::clamp(spans[std::size_t(anchor)].offset + anchorDelta, 0, maximum);
        else
            value = std::clamp(bar->value(), 0, maximum);
        // The rows in view, and one beyond each edge.
        first = count;
        last = -1;
        for (int i = 0; i < count; ++i) {
            const Span &span = spans[std::size_t(i)];
            if (span.offset + span.extent > value && span.offset < value + view) {
                first = std::min(first, i);
                last = i;
            } else if (span.offset >= value + view) {
                break;
            }
        }
        // No row in view leaves an empty range, so the loops below build and keep nothing for it.
        if (last < 0) {
            first = 0;
            last = -1;
        } else {
            first = std::max(0, first - 1);
            last = std::min(count - 1, last + 1);
        }
        for (int i = first; i <= last; ++i) {
            const QString &key = m_keys.at(i);
            if (m_rows.value(key))
                continue;
            QWidget *row = m_delegate.make(i, viewport());
            row->setProperty(rowKeyProperty, key);
            row->installEventFilter(this);
            if (m_delegate.update)
                m_delegate.update(i, row);
            // Size hints depend on style sheet fonts and padding, which Qt would otherwise apply
            // only when the row is first shown.
            row->ensurePolished();
            m_rows.insert(key, row);
            changed = true;
        }
        bool measured = false;
        // Covers all built rows, including a focused one outside the range.
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (!it.value())
                continue;
            const int extent = _measure(it.value());
            if (m_extents.value(it.key(), -1) != extent) {
                m_extents.insert(it.key(), extent);
                measured = true;
            }
        }
        if (!measured)
            break;
    }
    spans = _spans(&total);
    bar->setRange(0, std::max(0, total - view));
    bar->setPageStep(view);
    bar->setSingleStep(24);
    bar->setValue(value);
    // Read back because the bar clamps to its new range; the row positions must match what it
    // really holds.
    value = bar->value();

    // Rows out of range go, but for the one holding the focus.
    const QWidget *focus = QApplication::focusWidget();
    // Discarding the focused row would lose the focus and the caret in the middle of typing, so it
    // stays built and is placed outside the view.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        const int index = m_indexOf.value(it.key(), -1);
        QWidget *row = it.value();
        const bool holdsFocus = row && focus && (row == focus || row->isAncestorOf(focus));
        if (row && (holdsFocus || (index >= first && index <= last))) {
            ++it;
            continue;
        }
        discardWidget(row);
        it = m_rows.erase(it);
        changed = true;
    }

    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        QWidget *row = it.value();
        // Keys in m_rows are always in m_indexOf, because setRows drops the others before it lays
        // out; without that, a missing key would read as index 0.
        const Span &span = spans[std::size_t(m_indexOf.value(it.key()))];
        const int position = span.offset - value;
        if (m_orientation == Qt::Vertical)
            row->setGeometry(0, position, across, span.extent);
        else
            row->setGeometry(rightToLeft ? view - position - span.extent : position, 0, span.extent, across);
        if (row->isHidden())
            row->show();
    }
    if (changed) {
        // The viewport's children in list order: the widget tree follows the rows.
        for (QWidget *row : builtRows())
            row->raise();
    }
    // Cleared before the signal, so that a receiver may scroll or change the rows and get a real
    // layout.
    m_inLayout = false;
    if (changed)
        emit rowsChanged();
}

// ----- Events ----------------------------------------------------------------------------------

void InboxRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    _layout();
}

// Rows are placed anew by _layout rather than shifted by the scroll area. Changes _layout makes to
// the bar itself are ignored here.
void InboxRowList::scrollContentsBy(int, int)
{
    if (m_inLayout)
        return;
    QScrollBar *bar = _bar();
    if (m_stickToEnd && bar->value() < bar->maximum())
        m_stickToEnd = false; // the user scrolled away from the end
    _layout();
}

bool InboxRowList::eventFilter(QObject *watched, QEvent *event)
{
    // Only the rows themselves count, not deeper widgets. The event still reaches the row, and
    // measuring waits for the queued layout.
    if (event->type() == QEvent::LayoutRequest && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->parentWidget() == viewport())
        _scheduleLayout(); // a row's content changed: measure it again
    return QAbstractScrollArea::eventFilter(watched, event);
}

void InboxRowList::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        _scheduleLayout();
}

// Catches up on layouts skipped while the list was hidden.
void InboxRowList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    _layout();
}

void InboxRowList::wheelEvent(QWheelEvent *event)
{
    if (m_orientation == Qt::Horizontal && qAbs(event->angleDelta().y()) > qAbs(event->angleDelta().x())) {
        // A horizontal strip scrolls with the ordinary wheel too.
        QScrollBar *bar = horizontalScrollBar();
        // One ordinary wheel notch is 120 units: 120 * 24 / 40 moves the strip 72 px, and turning
        // the wheel down raises the value.
        bar->setValue(bar->value() - event->angleDelta().y() * bar->singleStep() / 40);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

QSize InboxRowList::sizeHint() const
{
    return {240, 240};
}

// Lets a surrounding layout shrink the list freely, since its content scrolls.
QSize InboxRowList::minimumSizeHint() const
{
    return {0, 0};
}
