#pragma once

#include "core/constants/app_colors.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringView>

class QLabel;

// Glyphs of the Material Design icon font, by name ("home", "explore", "manage_accounts", …).
// A bare name is the filled variant; Outlined picks the outlined font.
class MaterialIcons {
public:
    enum class Style { Filled, Outlined };

    MaterialIcons() = delete;

    // The glyph's codepoint, 0 for an unknown name.
    static char32_t codepoint(QStringView name);
    static bool contains(QStringView name) { return codepoint(name) != 0; }
    // The glyph as text, to be shown with font(); empty for an unknown name.
    static QString glyph(QStringView name);
    static QFont font(qreal pixelSize, Style style = Style::Filled);

    static QPixmap pixmap(QStringView name, int size, const QColor &color = AppColors::textPrimary,
        Style style = Style::Filled, qreal devicePixelRatio = 1.0);
    static QIcon icon(QStringView name, const QColor &color = AppColors::textPrimary, Style style = Style::Filled);
    // Shows the glyph as the label's text (font, colour and fixed square size set on the label).
    static void setOn(QLabel *label, QStringView name, int size = 24, const QColor &color = AppColors::textPrimary,
        Style style = Style::Filled);
};
