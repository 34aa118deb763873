/*
 * Shows one of several views by hiding the others in a plain vertical layout. Hidden widgets take
 * no room there, so the size follows the current view alone.
 */
#include "presentation/widgets/fitted_stack.h"

#include <QVBoxLayout>

#include <algorithm>

FittedStack::FittedStack(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

int FittedStack::addWidget(QWidget *view)
{
    m_layout->addWidget(view);
    m_views.push_back(view);
    // The first view added becomes current; later ones start hidden.
    if (m_current < 0)
        m_current = 0;
    view->setVisible(int(m_views.size()) - 1 == m_current);
    return int(m_views.size()) - 1;
}

void FittedStack::setCurrentWidget(QWidget *view)
{
    const auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found != m_views.end())
        setCurrentIndex(int(found - m_views.begin()));
}

void FittedStack::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_current = index;
    // The others are hidden first, so two views are not laid out together during the switch.
    for (int i = 0; i < count(); ++i) {
        if (i != index)
            m_views[std::size_t(i)]->hide();
    }
    m_views[std::size_t(index)]->show();
}

QWidget *FittedStack::currentWidget() const
{
    return widget(m_current);
}

QWidget *FittedStack::widget(int index) const
{
    // An index out of range gives null, so currentWidget() is null while the stack is empty.
    return index >= 0 && index < count() ? m_views[std::size_t(index)] : nullptr;
}
