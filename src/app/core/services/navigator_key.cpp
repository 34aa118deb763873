#include "core/services/navigator_key.h"

#include <QApplication>

QWidget *NavigatorKey::currentContext() const
{
    if (!m_frame)
        return nullptr;
    QWidget *modal = QApplication::activeModalWidget();
    // Only a dialog that sits above the frame's window counts; walk its parents to find out.
    for (QWidget *w = modal; w; w = w->parentWidget()) {
        if (w == m_frame->window())
            return modal;
    }
    return m_frame;
}
