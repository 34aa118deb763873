#pragma once
// RowListScrollArea: a RowListView that scrolls on its own, for a long list that fills part of a
// page (a column beside a panel, a thread, a strip of items) rather than the page's one column.
// The list is the scrolled widget, as wide as the view and as high as its rows (or, sideways, as
// high as the view and as wide as its rows); it is sized anew when the view or the rows change.
//
//   auto *area = new RowListScrollArea(this);
//   area->list()->setModel(m_rows);
//   area->list()->setRowDelegate(make, bind);
//   area->setOrientation(Qt::Horizontal);              // a strip that scrolls sideways

#include <QScrollArea>

class RowListView;

class RowListScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit RowListScrollArea(QWidget *parent = nullptr);

    RowListView *list() const { return m_list; }
    void setOrientation(Qt::Orientation orientation);
    // Scrolls to the end and keeps the end in view as rows are added, until the user scrolls.
    void followEnd();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _fit();

    RowListView *m_list = nullptr;
    bool m_followsEnd = false;
};
