/*
 * Converts text to escaped HTML for use as a tooltip and sets it, ignoring a null widget.
 */
#include "presentation/widgets/plain_tool_tip.h"

#include <QTextDocument>
#include <QWidget>

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void setPlainToolTip(QWidget *widget, const QString &text)
{
    if (widget)
        widget->setToolTip(plainToolTip(text));
}
