#pragma once
// NavigationStack: full pages shown over a base page (the navigation gate's frame). A page pushed
// on it covers everything below until it is closed; the page below keeps its state meanwhile.
//
//   stack->push(new CourseExamView(context));   // the stack takes the page over
//   ... inside the page: close();               // pops it; the stack deletes it later
//
// A page closes itself with QWidget::close() (its closeEvent may refuse); the keyboard's back
// key (Alt+Left) closes the top page. Keyboard focus moves into a pushed page and comes back to
// where it was when the page is closed.

#include <QList>
#include <QPointer>
#include <QWidget>

class QStackedLayout;

class NavigationStack : public QWidget {
    Q_OBJECT
public:
    explicit NavigationStack(QWidget *parent = nullptr);
    ~NavigationStack() override;

    // The page under every pushed page; the stack takes it over.
    void setBase(QWidget *base);
    QWidget *base() const { return m_base; }

    // Shows `page` over everything; the stack takes it over.
    void push(QWidget *page);
    // Closes the top pushed page (it may refuse); false when nothing is pushed.
    bool pop();

    // Pushed pages, bottom first (the base not included).
    QList<QWidget *> pages() const;
    int depth() const { return int(m_entries.size()); }
    // The top pushed page, or null.
    QWidget *top() const;

    // The stack that holds `widget`, or null.
    static NavigationStack *of(QWidget *widget);

signals:
    void depthChanged(int depth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QPointer<QWidget> page;
        QPointer<QWidget> focusBefore; // where focus was when the page was pushed
    };
    void _remove(QWidget *page);
    void _forget(const QObject *page);
    void _showTop();
    void _focusInto(QWidget *page);

    QStackedLayout *m_layout = nullptr;
    QPointer<QWidget> m_base;
    QList<Entry> m_entries;
};
