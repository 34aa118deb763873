#include "presentation/widgets/navigation_stack.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedLayout>

NavigationStack::NavigationStack(QWidget *parent) : QWidget(parent), m_layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("navigation_stack"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    auto *back = new QShortcut(QKeySequence::Back, this);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] { pop(); });
}

NavigationStack::~NavigationStack()
{
    // The pages (also closed ones not deleted yet) go with the stack, as its children after this
    // body: they no longer report here.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        disconnect(child, &QObject::destroyed, this, nullptr);
}

void NavigationStack::setBase(QWidget *base)
{
    if (m_base == base)
        return;
    if (m_base) {
        m_layout->removeWidget(m_base);
        m_base->deleteLater();
    }
    m_base = base;
    if (base) {
        m_layout->insertWidget(0, base);
        _showTop();
    }
}

void NavigationStack::push(QWidget *page)
{
    if (!page)
        return;
    QWidget *focused = QApplication::focusWidget();
    if (focused && !isAncestorOf(focused))
        focused = nullptr;
    m_entries.append(Entry{page, focused});
    page->installEventFilter(this);
    connect(page, &QObject::destroyed, this, [this, page] { _forget(page); });
    m_layout->addWidget(page);
    _showTop();
    _focusInto(page);
    emit depthChanged(depth());
}

bool NavigationStack::pop()
{
    QWidget *page = top();
    if (!page)
        return false;
    page->close();
    return true;
}

QList<QWidget *> NavigationStack::pages() const
{
    QList<QWidget *> list;
    for (const Entry &entry : m_entries) {
        if (entry.page)
            list.append(entry.page);
    }
    return list;
}

QWidget *NavigationStack::top() const
{
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (it->page)
            return it->page;
    }
    return nullptr;
}

NavigationStack *NavigationStack::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<NavigationStack *>(w))
            return stack;
    }
    return nullptr;
}

bool NavigationStack::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close)
        return QWidget::eventFilter(watched, event);
    // The page decides first (its closeEvent may refuse); the close then goes on as usual (the
    // page is hidden, and deleted if it asked for that) and the stack lets go of it.
    QPointer<QObject> page(watched);
    static_cast<QObject *>(watched)->event(event);
    if (page && event->isAccepted()) {
        auto *widget = static_cast<QWidget *>(watched);
        _remove(widget);
        widget->deleteLater();
    }
    return true;
}

void NavigationStack::_remove(QWidget *page)
{
    disconnect(page, &QObject::destroyed, this, nullptr);
    page->removeEventFilter(this);
    m_layout->removeWidget(page);
    _forget(page);
}

void NavigationStack::_forget(const QObject *page)
{
    // Compared by address only: a page being deleted is not touched.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries[i].page.data() != page && !m_entries[i].page.isNull())
            continue;
        const QPointer<QWidget> focusBefore = m_entries[i].focusBefore;
        const bool wasTop = i == m_entries.size() - 1;
        m_entries.removeAt(i);
        _showTop();
        if (wasTop && focusBefore && focusBefore->isVisible())
            focusBefore->setFocus(Qt::OtherFocusReason);
        emit depthChanged(depth());
        return;
    }
}

void NavigationStack::_focusInto(QWidget *page)
{
    // The first control of the page that takes focus from the keyboard, else the page itself.
    int steps = 0;
    for (QWidget *w = page->nextInFocusChain(); w && w != page && ++steps < 100000; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (page->focusPolicy() == Qt::NoFocus)
        page->setFocusPolicy(Qt::StrongFocus);
    page->setFocus(Qt::OtherFocusReason);
}

void NavigationStack::_showTop()
{
    if (QWidget *page = top())
        m_layout->setCurrentWidget(page);
    else if (m_base)
        m_layout->setCurrentWidget(m_base);
}
