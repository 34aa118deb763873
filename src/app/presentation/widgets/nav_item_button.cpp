#include "presentation/widgets/nav_item_button.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/button_text.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

constexpr int glyphSize = 20;
constexpr int sidePadding = 12;
constexpr int glyphGap = 12;

QColor idleGlyphColor()
{
    return QColor::fromRgb(0xCBD5E1);
}

MaterialIcons::Style styleOf(const MaterialGlyph &glyph)
{
    return glyph.outlined ? MaterialIcons::Style::Outlined : MaterialIcons::Style::Filled;
}

} // namespace

NavItemButton::NavItemButton(Look look, const NavigationItem &item, QWidget *parent)
    : QAbstractButton(parent), m_look(look), m_item(item)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NavItemButton::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    setText(buttonText(label)); // an "&" in a label is no shortcut key
    setAccessibleName(label);
    updateGeometry();
}

void NavItemButton::setSelected(bool selected)
{
    if (selected != isChecked())
        setChecked(selected);
}

QSize NavItemButton::sizeHint() const
{
    const int height = m_look == Look::Sidebar ? 40 : 44;
    const QFont font = AppTheme::current().bodyFont(14, 600);
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_label);
    return {sidePadding * 2 + glyphSize + glyphGap + textWidth, height};
}

QSize NavItemButton::minimumSizeHint() const
{
    return {sidePadding * 2 + glyphSize + glyphGap + 24, sizeHint().height()};
}

bool NavItemButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        update();
        break;
    case QEvent::LanguageChange:
    case QEvent::StyleChange:
        updateGeometry();
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void NavItemButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_look == Look::Sidebar ? 10 : 8;

    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    if (selected) {
        const QColor fill = m_item.badgeColor.value_or(hexColor::hexFF2A4B);
        painter.fillPath(shape, AppColors::withOpacity(fill, m_look == Look::Sidebar ? 0.16 : 0.15));
        if (m_look == Look::Sidebar) {
            painter.setPen(QPen(AppColors::withOpacity(fill, 0.45), 1));
            painter.drawPath(shape);
        }
    } else if (underMouse()) {
        painter.fillPath(shape, AppColors::withOpacity(AppColors::hoverSurface, 0.65));
    }
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::highlight, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }

    // The glyph at the start edge, then the label.
    const bool rtl = isRightToLeft();
    const MaterialGlyph &glyph = selected && m_look == Look::Sidebar ? m_item.selectedGlyph : m_item.idleGlyph;
    QColor glyphColor = idleGlyphColor();
    if (selected) {
        glyphColor = m_item.badgeColor.value_or(m_look == Look::Sidebar ? hexColor::hexFF4D6D : hexColor::hexFF2A4B);
    }
    const int glyphX = rtl ? width() - sidePadding - glyphSize : sidePadding;
    const QRect glyphRect(glyphX, (height() - glyphSize) / 2, glyphSize, glyphSize);
    painter.setFont(MaterialIcons::font(glyphSize, styleOf(glyph)));
    painter.setPen(glyphColor);
    painter.drawText(glyphRect, Qt::AlignCenter, MaterialIcons::glyph(glyph.name));

    const int weight = selected ? (m_look == Look::Sidebar ? 600 : 700) : 400;
    const QFont font = AppTheme::current().bodyFont(14, weight);
    painter.setFont(font);
    painter.setPen(selected ? AppColors::white : AppColors::textSecondary);
    const int textStart = sidePadding + glyphSize + glyphGap;
    const QRect textRect = rtl ? QRect(sidePadding, 0, width() - textStart - sidePadding, height())
                               : QRect(textStart, 0, width() - textStart - sidePadding, height());
    const QString shown = QFontMetrics(font).elidedText(m_label, Qt::ElideRight, textRect.width());
    painter.drawText(
        textRect, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft)) | Qt::TextSingleLine, shown);
}
