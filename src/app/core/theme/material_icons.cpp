/*
 * Turns icon names into glyphs of the icon font and shows them as pixmaps, icons or label text. A
 * name is looked up by binary search in a table that is checked at compile time, and the codepoint
 * becomes a one-character string drawn with font(). Icons go through GlyphIconEngine, which draws
 * on demand and shares its pictures through QPixmapCache; setOn() needs no picture, since the
 * label draws the glyph itself.
 */
#include "core/theme/material_icons.h"

#include "core/theme/app_fonts.h"

#include <QApplication>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <span>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

struct Codepoint {
    std::u16string_view name;
    char32_t value;
};

// Sorted by name when generated; the last row only keeps the table from being empty.
constexpr Codepoint codepointTable[] = {
#include "material_icons_codepoints.inc"
    {u"", 0},
};
// Leaves out the closing row: its empty name sorts before the others and would break the order
// that the search relies on.
constexpr std::span<const Codepoint> namedCodepoints(std::begin(codepointTable), std::size(codepointTable) - 1);
static_assert(std::is_sorted(namedCodepoints.begin(), namedCodepoints.end(),
                  [](const Codepoint &a, const Codepoint &b) { return a.name < b.name; }),
    "the icon codepoint table must be sorted by name");

// An icon drawn from the glyph at the size it is asked for, when it is first asked for: most
// icons are shown at one size only, and drawing every size up front costs the start-up.
class GlyphIconEngine final : public QIconEngine {
public:
    GlyphIconEngine(QString name, const QColor &color, MaterialIcons::Style style)
        : m_name(std::move(name)), m_color(color), m_style(style)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The picture is made in device pixels and then marked with the ratio: a 24 x 24 rect at
        // ratio 1.5 asks for 36 pixels, which cover 24 logical ones again.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        const QSize shown = picture.deviceIndependentSize().toSize();
        painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, shown, rect), picture);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Glyph pictures are square, so the shorter side decides: 32 x 20 gives 20 x 20.
        const int side = qMax(0, qMin(size.width(), size.height()));
        return {side, side};
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        if (side <= 0)
            return {};
        // The key must hold everything that changes the picture, or one icon would be served
        // another's. The on/off state is left out because it does not affect the drawing.
        const QString key = u"orvana-glyph-%1-%2-%3-%4-%5"_s.arg(m_name)
                                .arg(m_color.rgba(), 0, 16)
                                .arg(int(m_style))
                                .arg(side)
                                .arg(int(mode));
        QPixmap picture;
        if (QPixmapCache::find(key, &picture))
            return picture;
        // The side already counts device pixels, hence ratio 1.0 here; paint() sets the real ratio
        // on its own copy, so the cached picture stays neutral.
        picture = MaterialIcons::pixmap(m_name, side, m_color, m_style, 1.0);
        if (mode != QIcon::Normal && mode != QIcon::Active) {
            // As Qt does for an icon without pictures of its own for the mode (disabled, selected).
            if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
                QStyleOption option;
                option.palette = QApplication::palette();
                const QPixmap generated = application->style()->generatedIconPixmap(mode, picture, &option);
                // With no generated picture the plain one stays in use.
                if (!generated.isNull())
                    picture = generated;
            }
        }
        QPixmapCache::insert(key, picture);
        return picture;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {20, 20}, {24, 24}, {32, 32}, {48, 48}};
    }

    QString key() const override { return u"orvana-glyph"_s; }
    QIconEngine *clone() const override { return new GlyphIconEngine(m_name, m_color, m_style); }

private:
    QString m_name;
    QColor m_color;
    MaterialIcons::Style m_style;
};

} // namespace

char32_t MaterialIcons::codepoint(QStringView name)
{
    const std::u16string_view wanted(name.utf16(), std::size_t(name.size()));
    // lower_bound yields the first row that is not less than the name, which may be a different
    // name or the end, so both are checked before the value is used.
    const auto found = std::lower_bound(namedCodepoints.begin(), namedCodepoints.end(), wanted,
        [](const Codepoint &row, std::u16string_view key) { return row.name < key; });
    return found != namedCodepoints.end() && found->name == wanted ? found->value : 0;
}

QString MaterialIcons::glyph(QStringView name)
{
    const char32_t cp = codepoint(name);
    return cp ? QString::fromUcs4(&cp, 1) : QString();
}

QFont MaterialIcons::font(qreal pixelSize, Style style)
{
    QFont f(AppFonts::iconFamily(style == Style::Outlined));
    // A pixel size must be a positive whole number: 13.6 becomes 14, and 0.3 rounds to 0 and is
    // raised to 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setStyleStrategy(QFont::NoFontMerging); // never draw a glyph from another face
    f.setKerning(false);
    return f;
}

QPixmap MaterialIcons::pixmap(QStringView name, int size, const QColor &color, Style style, qreal devicePixelRatio)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Size 24 at ratio 2 allocates 48 x 48 pixels, while the drawing below keeps to logical
    // coordinates from 0 to 24.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    const QString text = glyph(name);
    // An unknown name gives a transparent picture of the full size, not a null one.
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
    // The QIcon owns the engine and deletes it.
    return QIcon(new GlyphIconEngine(name.toString(), color, style));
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
    // This replaces any style sheet the label had. A sheet set on the label itself wins over the
    // application's, so the colour holds.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppColors::css(color)));
    // Gives assistive tools a readable name, as the text is only a glyph.
    label->setAccessibleName(name.toString());
}
