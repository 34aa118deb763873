#pragma once

#include <QWidget>

#include <initializer_list>

// Sets the keyboard focus order of the widgets, first to last.
inline void focusChain(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
