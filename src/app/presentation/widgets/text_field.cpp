#include "presentation/widgets/text_field.h"

#include "core/theme/app_theme.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    _hideOwnHint();
}

void TextField::_hideOwnHint()
{
    // The line edit itself draws no hint (paintEvent draws it in the hint style). The style sheet
    // gives the palette a placeholder colour whenever it polishes the edit: take it away again.
    if (palette().color(QPalette::PlaceholderText).alpha() == 0)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, Qt::transparent);
    setPalette(pal);
}

void TextField::setMonospace(bool monospace, qreal letterSpacing)
{
    m_monospace = monospace;
    m_letterSpacing = letterSpacing;
    _applyFace();
}

void TextField::_applyFace()
{
    if (!m_monospace) {
        setStyleSheet(QString());
        return;
    }
    // The theme's style sheet sets the family of every line edit; a rule of the edit's own wins.
    QStringList quoted;
    for (const QString &family : AppTheme::current().labelFamilies())
        quoted << QLatin1Char('"') + family + QLatin1Char('"');
    quoted << QStringLiteral("monospace");
    setStyleSheet(QStringLiteral("QLineEdit { font-family: %1; }").arg(quoted.join(QStringLiteral(", "))));
    // Properties the style sheet does not name (letter spacing) come from the edit's own font.
    QFont spaced = font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
    setFont(spaced);
}

QFont TextField::hintFont() const
{
    return AppTheme::current().hint().font;
}

void TextField::wipe()
{
    setText(QString()); // setText also clears the undo/redo history
}

void TextField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    const QString hint = placeholderText();
    if (hint.isEmpty() || !text().isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect area;
    if (!rtl) {
        // Where the cursor of the empty edit stands is where text starts (after leading actions).
        const int start = cursorRect().left() + 1;
        area = QRect(QPoint(start, contents.top()), contents.bottomRight()).adjusted(0, 0, -textMargins().right(), 0);
    } else {
        // Right to left, the cursor of an empty edit stands at the left edge: the hint starts
        // before the action buttons on the right and ends after those on the left.
        int left = contents.left() + textMargins().right();
        int right = contents.right() - textMargins().left();
        for (const QWidget *button : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!button->isVisible() || !button->inherits("QToolButton"))
                continue;
            if (button->geometry().center().x() > contents.center().x())
                right = std::min(right, button->geometry().left() - 4);
            else
                left = std::max(left, button->geometry().right() + 4);
        }
        area = QRect(QPoint(left, contents.top()), QPoint(right, contents.bottom()));
    }
    const TextStyle style = AppTheme::current().hint();
    QPainter painter(this);
    painter.setFont(style.font);
    painter.setPen(isEnabled() ? style.color : AppColors::withOpacity(style.color, 0.6));
    const QString shown = painter.fontMetrics().elidedText(hint, Qt::ElideRight, area.width());
    // Absolute: the painter would mirror a plain left or right in a right-to-left application.
    painter.drawText(area, int(rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter, shown);
}

void TextField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        _hideOwnHint();
    if (event->type() == QEvent::LanguageChange && m_monospace)
        _applyFace(); // the monospace families follow the language's list
}
