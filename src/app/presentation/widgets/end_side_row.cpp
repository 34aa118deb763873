/*
 * Holds two widgets in one box layout and turns its direction when a resize crosses m_stackBelow.
 * m_stacked remembers the current arrangement, so other resizes leave the layout alone.
 */
#include "presentation/widgets/end_side_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

EndSideRow::EndSideRow(QWidget *main, QWidget *end, int stackBelow, QWidget *parent)
    : QWidget(parent), m_main(main), m_end(end), m_stackBelow(stackBelow)
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_main->setParent(this);
    m_end->setParent(this);
    m_layout->addWidget(m_main, 1);
    m_layout->addWidget(m_end, 0, Qt::AlignVCenter);
}

void EndSideRow::setSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

void EndSideRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _apply();
}

void EndSideRow::_apply()
{
    // The limit itself still counts as side by side: with 560, a width of 559 stacks and 560 does
    // not.
    const bool stacked = width() < m_stackBelow;
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The leading edge follows the layout direction, so the stacked part sits on the right in
    // right-to-left layouts.
    m_layout->setAlignment(m_end, stacked ? (Qt::AlignLeading | Qt::AlignTop) : Qt::AlignVCenter);
}
