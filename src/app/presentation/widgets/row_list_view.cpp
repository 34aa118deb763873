#include "presentation/widgets/row_list_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QResizeEvent>

#include <algorithm>

RowListView::RowListView(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

RowListView::~RowListView()
{
    delete m_measurer;
    for (QWidget *ancestor : m_watched) {
        if (ancestor)
            ancestor->removeEventFilter(this);
    }
}

void RowListView::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    if (model) {
        const auto changed = [this] { _modelChanged(); };
        m_modelConnections = {
            connect(model, &QAbstractItemModel::modelReset, this, changed),
            connect(model, &QAbstractItemModel::rowsInserted, this, changed),
            connect(model, &QAbstractItemModel::rowsRemoved, this, changed),
            connect(model, &QAbstractItemModel::rowsMoved, this, changed),
            connect(model, &QAbstractItemModel::layoutChanged, this, changed),
            connect(model, &QAbstractItemModel::dataChanged, this, changed),
        };
    }
    _modelChanged();
}

void RowListView::setRowDelegate(MakeRow make, BindRow bind)
{
    m_make = std::move(make);
    m_bind = std::move(bind);
    for (auto &[row, widget] : m_built)
        delete widget;
    m_built.clear();
    for (QWidget *widget : m_spare)
        delete widget;
    m_spare.clear();
    delete m_measurer;
    m_measurer = nullptr;
    _modelChanged();
}

void RowListView::setSpacing(int spacing)
{
    m_spacing = spacing;
    _modelChanged();
}

void RowListView::setUniformRowHeight(int height)
{
    m_uniformHeight = height;
    _modelChanged();
}

void RowListView::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    QSizePolicy policy = orientation == Qt::Vertical ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed)
                                                     : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(orientation == Qt::Vertical);
    setSizePolicy(policy);
    // Rows measured along the other axis start afresh.
    for (auto &[row, widget] : m_built)
        _spare(widget);
    m_built.clear();
    _modelChanged();
}

void RowListView::setOverscan(int pixels)
{
    m_overscan = std::max(0, pixels);
    _realize();
}

QWidget *RowListView::rowWidget(int row) const
{
    const auto found = m_built.find(row);
    return found == m_built.end() ? nullptr : found->second;
}

int RowListView::rowTop(int row) const
{
    const std::vector<int> &heights = _heights(_measureWidth());
    int top = 0;
    for (int i = 0; i < row && std::size_t(i) < heights.size(); ++i)
        top += heights[std::size_t(i)] + m_spacing;
    return top;
}

QList<QWidget *> RowListView::builtRows() const
{
    QList<QWidget *> rows;
    rows.reserve(qsizetype(m_built.size()));
    for (const auto &[row, widget] : m_built)
        rows.append(widget);
    return rows;
}

int RowListView::_measureWidth() const
{
    return m_orientation == Qt::Vertical ? width() : 0;
}

void RowListView::invalidateRows()
{
    m_heightCacheWidth = -1;
    for (auto &[row, widget] : m_built) {
        if (m_model && row < m_model->rowCount())
            m_bind(widget, m_model->index(row, 0));
    }
    updateGeometry();
    _realize();
}

void RowListView::_modelChanged()
{
    m_heightCacheWidth = -1;
    // The rows still there are bound anew in place (a field being typed in keeps its widget and the
    // focus); the others go back to the spares.
    const int count = m_model ? m_model->rowCount() : 0;
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it->first < count && m_bind) {
            m_bind(it->second, m_model->index(it->first, 0));
            ++it;
        } else {
            _spare(it->second);
            it = m_built.erase(it);
        }
    }
    updateGeometry();
    _realize();
}

const std::vector<int> &RowListView::_heights(int width) const
{
    const int count = m_model ? m_model->rowCount() : 0;
    if (m_heightCacheWidth == width && int(m_heightCache.size()) == count)
        return m_heightCache;
    m_heightCache.assign(std::size_t(count), m_uniformHeight);
    if (m_uniformHeight <= 0 && count > 0 && m_make && m_bind) {
        if (!m_measurer) {
            // Outside the view, so that its keys never answer a search among the view's rows.
            m_measurer = m_make(nullptr);
            m_measurer->setAttribute(Qt::WA_DontShowOnScreen);
            m_measurer->setLayoutDirection(layoutDirection());
            // A window's layout gives it the least size of what it held when last laid out; the
            // clamp below would then lift a short row to the height of a taller one measured before.
            if (QLayout *layout = m_measurer->layout())
                layout->setSizeConstraint(QLayout::SetNoConstraint);
        }
        m_measurer->ensurePolished();
        const bool sideways = m_orientation == Qt::Horizontal;
        // Rows laid out by their width (a button that moves under a title) learn it first; a hidden
        // widget only hears of a resize when it is shown, so it is told now.
        if (!sideways && m_measurer->width() != width) {
            const QSize before = m_measurer->size();
            m_measurer->resize(width, std::max(1, before.height()));
            QResizeEvent resized(m_measurer->size(), before);
            QCoreApplication::sendEvent(m_measurer, &resized);
            m_measurer->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
        for (int row = 0; row < count; ++row) {
            m_bind(m_measurer, m_model->index(row, 0));
            // A hidden row only learns through events that its texts changed size; tell every part now,
            // or its layouts answer with the sizes of the row bound before.
            for (QWidget *part : m_measurer->findChildren<QWidget *>())
                part->updateGeometry();
            // Nested layouts (a title beside its icon) keep the sizes they computed for the row
            // before until they are activated, which a hidden row never is: forget them now.
            for (QLayout *layout : m_measurer->findChildren<QLayout *>())
                layout->invalidate();
            if (sideways) {
                const int rowWidth = m_measurer->sizeHint().width();
                m_heightCache[std::size_t(row)] = std::clamp(
                    rowWidth, m_measurer->minimumWidth(), std::max(m_measurer->minimumWidth(), m_measurer->maximumWidth()));
                continue;
            }
            int height = m_measurer->heightForWidth(width);
            if (height < 0)
                height = m_measurer->sizeHint().height();
            m_heightCache[std::size_t(row)] =
                std::clamp(height, m_measurer->minimumHeight(), std::max(m_measurer->minimumHeight(), m_measurer->maximumHeight()));
        }
    }
    m_heightCacheWidth = width;
    return m_heightCache;
}

int RowListView::heightForWidth(int width) const
{
    if (m_orientation == Qt::Horizontal)
        return -1;
    const std::vector<int> &heights = _heights(width);
    int total = 0;
    for (int height : heights)
        total += height;
    if (!heights.empty())
        total += m_spacing * int(heights.size() - 1);
    return total;
}

QSize RowListView::sizeHint() const
{
    if (m_orientation == Qt::Horizontal) {
        // As wide as all rows; a sideways list takes the height it is given.
        const std::vector<int> &widths = _heights(0);
        int total = 0;
        for (int extent : widths)
            total += extent;
        if (!widths.empty())
            total += m_spacing * int(widths.size() - 1);
        return {total, height() > 0 ? height() : 0};
    }
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

QSize RowListView::minimumSizeHint() const
{
    return {0, 0};
}

QRect RowListView::_shownPart() const
{
    if (!isVisible())
        return {};
    QRect shown = rect();
    for (const QWidget *ancestor = parentWidget(); ancestor && !shown.isEmpty(); ancestor = ancestor->parentWidget()) {
        shown &= QRect(mapFrom(ancestor, QPoint(0, 0)), ancestor->size());
        if (ancestor->isWindow())
            break;
    }
    return shown;
}

QWidget *RowListView::_takeRow()
{
    if (!m_spare.empty()) {
        QWidget *widget = m_spare.back();
        m_spare.pop_back();
        return widget;
    }
    return m_make(this);
}

void RowListView::_release(int row)
{
    const auto found = m_built.find(row);
    if (found == m_built.end())
        return;
    _spare(found->second);
    m_built.erase(found);
}

void RowListView::_spare(QWidget *widget)
{
    // A spare row shows nothing and answers to no key (binding it again sets its keys).
    widget->hide();
    widget->setObjectName(QString());
    for (QObject *child : widget->findChildren<QObject *>())
        child->setObjectName(QString());
    m_spare.push_back(widget);
}

void RowListView::_realize()
{
    if (m_realizing || !m_make || !m_bind || width() <= 0)
        return;
    m_realizing = true;
    const int count = m_model ? m_model->rowCount() : 0;
    const bool sideways = m_orientation == Qt::Horizontal;
    const bool mirrored = sideways && layoutDirection() == Qt::RightToLeft;
    const std::vector<int> &heights = _heights(_measureWidth());
    const QRect shown = _shownPart();
    // The shown part along the list, counted from its start edge.
    int shownFrom = shown.top();
    int shownTo = shown.bottom();
    if (sideways) {
        shownFrom = mirrored ? width() - 1 - shown.right() : shown.left();
        shownTo = mirrored ? width() - 1 - shown.left() : shown.right();
    }
    const int from = shown.isEmpty() ? 1 : shownFrom - m_overscan;
    const int to = shown.isEmpty() ? 0 : shownTo + m_overscan;
    const QWidget *focus = QApplication::focusWidget();

    int top = 0;
    for (int row = 0; row < count; ++row) {
        const int height = heights[std::size_t(row)];
        const bool wanted = top <= to && top + height >= from;
        QWidget *built = rowWidget(row);
        const bool holdsFocus = built && focus && (focus == built || built->isAncestorOf(focus));
        if (wanted || holdsFocus) {
            if (!built) {
                built = _takeRow();
                m_built[row] = built;
                m_bind(built, m_model->index(row, 0));
            }
            if (!sideways)
                built->setGeometry(0, top, width(), height);
            else
                built->setGeometry(mirrored ? width() - top - height : top, 0, height, this->height());
            built->show();
        } else if (built) {
            _release(row);
        }
        top += height + m_spacing;
    }
    // Rows past the end (the model shrank) go back to the spares.
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it->first >= count) {
            _spare(it->second);
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }
    m_realizing = false;
    if (m_built != m_lastBuilt) {
        m_lastBuilt = m_built;
        emit rowsBuilt();
    }
}

void RowListView::_watchAncestors()
{
    for (QWidget *ancestor : m_watched) {
        if (ancestor)
            ancestor->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_watched.emplace_back(ancestor);
        if (ancestor->isWindow())
            break;
    }
}

bool RowListView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        _watchAncestors();
    else if (event->type() == QEvent::Move)
        _realize(); // placed elsewhere in its parent
    return handled;
}

bool RowListView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        _realize(); // scrolled, or the shown part changed size
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void RowListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The parent's layout may have sized the view with heights it remembered for this width from
    // before the rows were measured at it: ask for the height the rows need now.
    if (event->size().width() != event->oldSize().width() && heightForWidth(width()) != height())
        updateGeometry();
    _realize();
}

void RowListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_watched.empty())
        _watchAncestors();
    _realize();
}

void RowListView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        invalidateRows();
    else if (event->type() == QEvent::LayoutDirectionChange) {
        if (m_measurer)
            m_measurer->setLayoutDirection(layoutDirection());
        _realize(); // a sideways list runs from the other edge now
    }
}
