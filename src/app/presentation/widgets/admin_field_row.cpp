#include "presentation/widgets/admin_field_row.h"

#include <QBoxLayout>
#include <QEvent>

AdminFieldRow::AdminFieldRow(const QList<QWidget *> &fields, QWidget *parent) : QWidget(parent)
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    for (QWidget *field : fields)
        addField(field);
    _watchWindow();
}

void AdminFieldRow::addField(QWidget *field)
{
    m_fields.append(field);
    // In a row the parts are equal whatever each field would like; in a column each is as wide
    // as the column.
    QSizePolicy policy = field->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    field->setSizePolicy(policy);
    m_layout->addWidget(field, 1, m_narrow ? Qt::Alignment() : Qt::AlignTop);
}

bool AdminFieldRow::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        _watchWindow();
    return QWidget::event(event);
}

bool AdminFieldRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        _applyWidth();
    return QWidget::eventFilter(watched, event);
}

void AdminFieldRow::_watchWindow()
{
    QWidget *top = window();
    if (top != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = top;
        m_window->installEventFilter(this);
    }
    _applyWidth();
}

void AdminFieldRow::_applyWidth()
{
    const bool narrow = m_window && isNarrowWidth(m_window->width());
    if (narrow == m_narrow && m_layout->direction() == (narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight))
        return;
    m_narrow = narrow;
    m_layout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(narrow ? 10 : 12);
    for (QWidget *field : m_fields)
        m_layout->setAlignment(field, narrow ? Qt::Alignment() : Qt::AlignTop);
}
