/*
 * Sizes a content widget by hand inside a scroll area that moves only sideways. heightForWidth()
 * tells the page how much height to give, and _fitContent() then resizes the content to the
 * viewport that results. Both take the larger of the available width and the minimum, and must
 * keep doing so alike, or the content would not match the height reserved for it.
 */
#include "presentation/widgets/sideways_scroll_area.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

SidewaysScrollArea::SidewaysScrollArea(QWidget *content, int minimumWidth, QWidget *parent)
    : QScrollArea(parent), m_minimumWidth(minimumWidth)
{
    setFrameShape(QFrame::NoFrame);
    // With automatic resizing off, the content's size is left to _fitContent().
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setWidget(content);
    content->installEventFilter(this);
}

int SidewaysScrollArea::heightForWidth(int width) const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    const int contentWidth = std::max(width, m_minimumWidth);
    int height = content->hasHeightForWidth() ? content->heightForWidth(contentWidth) : content->sizeHint().height();
    // With a minimum of 680, a width of 500 measures the content at 680 and adds the scroll bar's
    // height; a width of 800 measures at 800 and adds nothing.
    if (width < m_minimumWidth)
        height += horizontalScrollBar()->sizeHint().height();
    return height;
}

QSize SidewaysScrollArea::sizeHint() const
{
    const int w = width() > 0 ? width() : m_minimumWidth;
    return {w, heightForWidth(w)};
}

QSize SidewaysScrollArea::minimumSizeHint() const
{
    // A zero minimum lets the page become narrower than the content, which then scrolls.
    return {0, 0};
}

void SidewaysScrollArea::_fitContent()
{
    QWidget *content = widget();
    if (!content)
        return;
    const int contentWidth = std::max(viewport()->width(), m_minimumWidth);
    const int contentHeight =
        content->hasHeightForWidth() ? content->heightForWidth(contentWidth) : content->sizeHint().height();
    content->resize(contentWidth, contentHeight);
}

bool SidewaysScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // A layout posts LayoutRequest to its widget when its needs change; without this the content
    // would keep its old height until the next resize.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        // The content's height changed (other rows): fit it again and ask the page for room.
        _fitContent();
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

void SidewaysScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    _fitContent();
}
