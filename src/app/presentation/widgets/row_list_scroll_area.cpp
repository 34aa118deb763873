/*
 * Keeps a row list sized to its viewport along one axis and to its rows along the other, so the
 * scroll bars cover the list's full extent. Changes of the view, the rows or the orientation all
 * end in _fit(). A flag set by followEnd() ties the vertical bar to its maximum until the user
 * moves it.
 */
#include "presentation/widgets/row_list_scroll_area.h"

#include "presentation/widgets/row_list_view.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

RowListScrollArea::RowListScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // Tab goes to the rows
    // _fit() alone sets the list's size; a resizable widget would be sized by the scroll area as
    // well.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_list = new RowListView;
    setWidget(m_list);
    // setWidget() turns the background fill on, so this must come after it.
    m_list->setAutoFillBackground(false);
    // The list asks its parent (the viewport) to lay it out again when its rows change.
    viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_followsEnd)
            verticalScrollBar()->setValue(maximum);
    });
    // Emitted for user actions but not for setValue(), so following the end does not switch itself
    // off.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_followsEnd = false; });
}

void RowListScrollArea::setOrientation(Qt::Orientation orientation)
{
    m_list->setOrientation(orientation);
    const bool sideways = orientation == Qt::Horizontal;
    setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(sideways ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    _fit();
}

void RowListScrollArea::followEnd()
{
    m_followsEnd = true;
    // Sized first, so that the maximum read next counts the current rows.
    _fit();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void RowListScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    _fit();
}

bool RowListScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize ||
                                  event->type() == QEvent::Show))
        _fit();
    return QScrollArea::eventFilter(watched, event);
}

void RowListScrollArea::_fit()
{
    const QSize room = viewport()->size();
    if (m_list->orientation() == Qt::Horizontal)
        m_list->resize(std::max(m_list->sizeHint().width(), 0), room.height());
    else
        m_list->resize(room.width(), std::max(m_list->heightForWidth(room.width()), 0));
}
