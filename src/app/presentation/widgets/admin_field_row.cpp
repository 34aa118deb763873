/*
 * Lays fields out through a single QBoxLayout whose direction is switched, so the field widgets
 * are never recreated or reparented on a change of width. The window watch and setNarrow() both
 * end in _applyWidth(), which picks the direction.
 */
#include "presentation/widgets/admin_field_row.h"

#include "presentation/widgets/window_width_watch.h"

#include <QBoxLayout>

AdminFieldRow::AdminFieldRow(const QList<QWidget *> &fields, QWidget *parent) : QWidget(parent)
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    for (QWidget *field : fields)
        addField(field);
    m_watch = new WindowWidthWatch(this, [this] { _applyWidth(); });
    _applyWidth();
}

void AdminFieldRow::addField(QWidget *field)
{
    m_fields.append(field);
    // In a row the parts are equal whatever each field would like; in a column each is as wide
    // as the column.
    QSizePolicy policy = field->sizePolicy();
    // Ignored drops the field's own width hint, so the equal stretch of 1 alone divides the row.
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    field->setSizePolicy(policy);
    m_layout->addWidget(field, 1, m_narrow ? Qt::Alignment() : Qt::AlignTop);
}

void AdminFieldRow::setNarrow(bool narrow)
{
    m_setNarrow = narrow;
    _applyWidth();
}

void AdminFieldRow::_applyWidth()
{
    // A value from setNarrow() wins. Otherwise 699 gives a column and 700 a row, and with no
    // window yet the row stays.
    const bool narrow =
        m_setNarrow.value_or(m_watch->window() && isNarrowWidth(m_watch->window()->width()));
    if (narrow == m_narrow && m_layout->direction() == (narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight))
        return;
    m_narrow = narrow;
    m_layout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(narrow ? 10 : 12);
    for (QWidget *field : m_fields)
        m_layout->setAlignment(field, narrow ? Qt::Alignment() : Qt::AlignTop);
}
