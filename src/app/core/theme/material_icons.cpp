#include "core/theme/material_icons.h"

#include "core/theme/app_fonts.h"

#include <QHash>
#include <QLabel>
#include <QPainter>

namespace {

struct Codepoint {
    const char16_t *name;
    char32_t value;
};

constexpr Codepoint codepointTable[] = {
#include "material_icons_codepoints.inc"
    {u"", 0},
};

const QHash<QString, char32_t> &codepoints()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> h;
        h.reserve(int(std::size(codepointTable)));
        for (const Codepoint &c : codepointTable) {
            if (c.value != 0)
                h.insert(QString::fromUtf16(c.name), c.value);
        }
        return h;
    }();
    return table;
}

} // namespace

char32_t MaterialIcons::codepoint(QStringView name)
{
    return codepoints().value(name.toString(), 0);
}

QString MaterialIcons::glyph(QStringView name)
{
    const char32_t cp = codepoint(name);
    return cp ? QString::fromUcs4(&cp, 1) : QString();
}

QFont MaterialIcons::font(qreal pixelSize, Style style)
{
    QFont f(AppFonts::iconFamily(style == Style::Outlined));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setStyleStrategy(QFont::NoFontMerging); // never draw a glyph from another face
    f.setKerning(false);
    return f;
}

QPixmap MaterialIcons::pixmap(QStringView name, int size, const QColor &color, Style style, qreal devicePixelRatio)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    const QString text = glyph(name);
    if (text.isEmpty())
        return pm;
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(size, style));
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, text);
    return pm;
}

QIcon MaterialIcons::icon(QStringView name, const QColor &color, Style style)
{
    QIcon icon;
    for (int size : {16, 20, 24, 32, 48}) {
        icon.addPixmap(pixmap(name, size, color, style, 1.0));
        icon.addPixmap(pixmap(name, size, color, style, 2.0));
    }
    return icon;
}

void MaterialIcons::setOn(QLabel *label, QStringView name, int size, const QColor &color, Style style)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(size, style));
    label->setText(glyph(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(size, size);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppColors::css(color)));
    label->setAccessibleName(name.toString());
}
