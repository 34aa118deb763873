/*
 * Wraps a widget in a frameless, transparent scroll area that resizes it with the viewport.
 */
#include "presentation/widgets/vertical_scroll_area.h"

#include <QScrollArea>

QScrollArea *verticalScrollArea(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The scroll area takes ownership of the content and deletes it with itself.
    scroll->setWidget(content);
    return scroll;
}
