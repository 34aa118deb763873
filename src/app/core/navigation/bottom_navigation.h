#pragma once
// The bottom navigation bar of the narrow frame: the main destinations of each workspace mode, in
// bar order, with their glyphs, the colour of the selected glyph, their labels and the bar's
// indicator colour. Pure data; the bar widget draws it.

#include "core/navigation/workspace_mode_rules.h"

#include <QColor>
#include <QList>
#include <QString>

struct BottomNavigationEntry {
    int navigationIndex = 0;
    MaterialGlyph idleGlyph;     // shown when not selected (the outlined variant)
    MaterialGlyph selectedGlyph; // shown, in selectedColor, when selected
    QColor selectedColor;
    QString labelKey; // a text-table key; empty when the label is the inline pair below
    QString labelEn;
    QString labelAr;

    // The label in the interface language.
    QString label(const modeRules::TextLookup &translate, bool isAr) const;

    friend bool operator==(const BottomNavigationEntry &, const BottomNavigationEntry &) = default;
};

struct BottomNavigation {
    QColor indicator; // shown behind the selected glyph at 25 %
    QList<BottomNavigationEntry> entries;

    // The position of `selectedIndex` in the bar; the first position when the bar does not hold it.
    int selectedPosition(int selectedIndex) const;

    friend bool operator==(const BottomNavigation &, const BottomNavigation &) = default;
};

namespace modeRules {

// The bar of a mode; anything that is no known mode gets the student bar.
BottomNavigation bottomNavigationForMode(const QString &effectiveMode);

} // namespace modeRules
