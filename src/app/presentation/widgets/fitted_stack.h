#pragma once
// FittedStack: views of which one is shown at a time, as QStackedWidget, but sized by the view
// shown only. A QStackedWidget is as tall as its tallest view, so a one-line banner in a stack
// with a long list stretched to the list's height.
//
//   auto *body = new FittedStack(parent);
//   body->addWidget(banner); body->addWidget(list);
//   body->setCurrentWidget(banner);               // the others are hidden and take no room

#include <QWidget>

#include <vector>

class QVBoxLayout;

class FittedStack : public QWidget {
    Q_OBJECT
public:
    explicit FittedStack(QWidget *parent = nullptr);

    // Adds a view (hidden unless it is the first); returns its index.
    int addWidget(QWidget *view);
    void setCurrentWidget(QWidget *view);
    void setCurrentIndex(int index);
    QWidget *currentWidget() const;
    int currentIndex() const { return m_current; }
    int count() const { return int(m_views.size()); }
    QWidget *widget(int index) const;

private:
    QVBoxLayout *m_layout = nullptr;
    std::vector<QWidget *> m_views;
    int m_current = -1;
};
