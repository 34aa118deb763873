/*
 * One event filter on the widget notices when its window may have changed, and another on that
 * window reports resizes. _follow moves the second filter to the new window and then calls the
 * callback.
 */
#include "presentation/widgets/window_width_watch.h"

#include <QEvent>

WindowWidthWatch::WindowWidthWatch(QWidget *widget, std::function<void()> onChange)
    : QObject(widget), m_widget(widget), m_onChange(std::move(onChange))
{
    m_widget->installEventFilter(this);
    m_window = m_widget->window();
    // A widget that is its own window needs just the one filter.
    if (m_window != m_widget)
        m_window->installEventFilter(this);
}

bool WindowWidthWatch::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_widget && (type == QEvent::ParentChange || type == QEvent::Show))
        _follow();
    else if (watched == m_window && type == QEvent::Resize && m_onChange)
        m_onChange();
    return QObject::eventFilter(watched, event);
}

void WindowWidthWatch::_follow()
{
    QWidget *top = m_widget->window();
    if (top != m_window) {
        // The widget's own filter must stay, or later parent changes and shows would go unnoticed.
        if (m_window && m_window != m_widget)
            m_window->removeEventFilter(this);
        m_window = top;
        if (m_window != m_widget)
            m_window->installEventFilter(this);
    }
    if (m_onChange)
        m_onChange();
}
