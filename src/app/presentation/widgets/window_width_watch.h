#pragma once
// Follows the width of the window a widget sits in, for widgets whose arrangement depends on it
// (fields in a row on a wide window, in a column on a narrow one). It calls `onChange` when the
// widget is shown or moves to another window, and on every resize of that window; `window()` is
// the window it follows (null before the widget has one). Owned by the widget.
//
//   m_watch = new WindowWidthWatch(this, [this] { _applyWidth(); });
//   const bool narrow = m_watch->window() && m_watch->window()->width() < 700;

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class WindowWidthWatch : public QObject {
    Q_OBJECT
public:
    WindowWidthWatch(QWidget *widget, std::function<void()> onChange);

    QWidget *window() const { return m_window.data(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _follow();

    QWidget *m_widget;
    QPointer<QWidget> m_window;
    std::function<void()> m_onChange;
};
