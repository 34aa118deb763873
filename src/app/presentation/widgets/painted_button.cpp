/*
 * Gives self-painting buttons their common behaviour: it keeps the label, repaints on hover, and
 * asks for a new layout when the label, language or style changes. Subclasses paint, and can use
 * paintGlyphRow() for an icon followed by text.
 */
#include "presentation/widgets/painted_button.h"

#include "core/theme/material_icons.h"
#include "presentation/widgets/button_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

PaintedButton::PaintedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt send the hover events that event() repaints on.
    setAttribute(Qt::WA_Hover);
}

void PaintedButton::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    setText(buttonText(label)); // an "&" in a label is no shortcut key
    setAccessibleName(label);
    updateGeometry();
    update();
}

void PaintedButton::setSelected(bool selected)
{
    // setChecked() does nothing on a button that is not checkable, so setSelectable(true) has to
    // come first.
    if (selected != isChecked())
        setChecked(selected);
}

bool PaintedButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        update();
        break;
    case QEvent::LanguageChange:
    case QEvent::StyleChange:
        updateGeometry(); // the faces follow the language's theme
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void PaintedButton::paintGlyphRow(QPainter &painter, const QRect &area, const MaterialGlyph &glyph, int glyphSize,
    const QColor &glyphColor, int gap, const QFont &font, const QColor &labelColor) const
{
    const bool rtl = isRightToLeft();
    // QRect::right() is left + width - 1, hence the + 1: in an area 100 wide starting at 0, a
    // glyph of 20 begins at 80 in right-to-left.
    const QRect glyphRect(rtl ? area.right() + 1 - glyphSize : area.left(),
        area.top() + (area.height() - glyphSize) / 2, glyphSize, glyphSize);
    painter.setFont(
        MaterialIcons::font(glyphSize, glyph.outlined ? MaterialIcons::Style::Outlined : MaterialIcons::Style::Filled));
    painter.setPen(glyphColor);
    painter.drawText(glyphRect, Qt::AlignCenter, MaterialIcons::glyph(glyph.name));

    // With an area of 100, a glyph of 20 and a gap of 8 the label gets 72; an area narrower than
    // glyph and gap gives 0, not a negative width.
    const int textWidth = std::max(0, area.width() - glyphSize - gap);
    const QRect textRect = rtl ? QRect(area.left(), area.top(), textWidth, area.height())
                               : QRect(area.left() + glyphSize + gap, area.top(), textWidth, area.height());
    painter.setFont(font);
    painter.setPen(labelColor);
    painter.drawText(textRect, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft)) | Qt::TextSingleLine,
        QFontMetrics(font).elidedText(m_label, Qt::ElideRight, textRect.width()));
}
