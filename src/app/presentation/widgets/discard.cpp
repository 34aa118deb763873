#include "presentation/widgets/discard.h"

#include <QLayout>
#include <QWidget>

void discardWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr); // no longer found among its former parent's children
    widget->deleteLater();
}

void discardLayoutItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        discardWidget(item->widget());
        delete item;
    }
}
