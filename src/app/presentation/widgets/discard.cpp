#include "presentation/widgets/discard.h"

#include <QWidget>

void discardWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr); // no longer found among its former parent's children
    widget->deleteLater();
}
