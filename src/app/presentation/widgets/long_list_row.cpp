/*
 * Gives widgets their record's key as object name and lists each widget once, through a QPointer,
 * so clearing skips those deleted since.
 */
#include "presentation/widgets/long_list_row.h"

#include <algorithm>

void LongListRow::setKey(QWidget *widget, const QString &key)
{
    if (!widget)
        return;
    widget->setObjectName(key);
    if (std::find(m_keyed.begin(), m_keyed.end(), widget) == m_keyed.end())
        m_keyed.emplace_back(widget);
}

void LongListRow::_clearKeys()
{
    for (const QPointer<QWidget> &widget : m_keyed) {
        if (widget)
            widget->setObjectName(QString());
    }
    m_keyed.clear();
}
