#include "presentation/widgets/built_list_row.h"

#include "presentation/widgets/discard.h"

#include <QBoxLayout>

BuiltListRow::BuiltListRow(Builder builder, QWidget *parent) : LongListRow(parent), m_builder(std::move(builder))
{
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
}

void BuiltListRow::bind(const QModelIndex &index)
{
    // The old content may be handling the click that led here: it goes once control is back in
    // the event loop.
    released();
    m_content = m_builder ? m_builder(index, this) : nullptr;
    if (m_content)
        layout()->addWidget(m_content);
}

void BuiltListRow::released()
{
    if (!m_content)
        return;
    QWidget *old = m_content;
    m_content = nullptr;
    // Its keys go at once, so that nothing finds a record's part that is no longer shown.
    old->setObjectName(QString());
    for (QWidget *part : old->findChildren<QWidget *>())
        part->setObjectName(QString());
    discardWidget(old);
}
