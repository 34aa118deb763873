#pragma once
// A scroll area for a column of content: vertical scrolling only, no frame, transparent, the
// content as wide as the viewport.
//
//   column->addWidget(verticalScrollArea(content, this), 1);

class QScrollArea;
class QWidget;

QScrollArea *verticalScrollArea(QWidget *content, QWidget *parent);
