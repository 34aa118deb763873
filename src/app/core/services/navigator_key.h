#pragma once
// NavigatorKey: the one global handle on the application frame, through which menu commands
// find the context to open their dialogs above. The app root attaches its frame; until then,
// and after the frame is gone, there is no context.

#include <QPointer>
#include <QWidget>

class NavigatorKey {
public:
    void attach(QWidget *frame) { m_frame = frame; }
    QWidget *frame() const { return m_frame; }

    // Where a dialog opens: the topmost modal dialog of the frame's window when one is open (so a
    // second dialog stacks above the first), else the frame; null while there is no frame.
    QWidget *currentContext() const;

private:
    QPointer<QWidget> m_frame;
};
