#pragma once
// SidewaysScrollArea: holds a content (a table) that needs at least `minimumWidth` pixels: the
// content takes the area's whole width when there is room, else that minimum, and the area then
// scrolls sideways. The area is as high as its content at that width (plus the scroll bar when it
// shows), so that it sits in a vertically scrolling page without a scroll bar of its own.
//
//   auto *table = new QWidget;                       // header row and rows
//   column->addWidget(new SidewaysScrollArea(table, 680, card));

#include <QScrollArea>

class SidewaysScrollArea : public QScrollArea {
    Q_OBJECT
public:
    SidewaysScrollArea(QWidget *content, int minimumWidth, QWidget *parent = nullptr);

    int contentMinimumWidth() const { return m_minimumWidth; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _fitContent();

    int m_minimumWidth;
};
