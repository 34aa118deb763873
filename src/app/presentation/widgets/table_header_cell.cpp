/*
 * Styles an eliding label as a column heading and renews its font when the language changes.
 */
#include "presentation/widgets/table_header_cell.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"

#include <QEvent>

TableHeaderCell::TableHeaderCell(const QString &text, QWidget *parent) : ElidingLabel(parent)
{
    setText(text);
    // The ignored width keeps a long heading from widening its column.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::argb(0xFF8292A8))));
    _applyFont();
}

void TableHeaderCell::_applyFont()
{
    setFont(AppTheme::current().labelFont(10.5, 700));
}

void TableHeaderCell::changeEvent(QEvent *event)
{
    // The new font is set before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        _applyFont();
    ElidingLabel::changeEvent(event);
}
