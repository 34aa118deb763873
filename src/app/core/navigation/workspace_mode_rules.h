#pragma once
// How the scaffold presents a workspace mode: the mode it shows, whether search is offered, the
// badge label, colour and glyph of each mode, the modes a user may switch to from each control and
// the navigation list of every mode. Pure functions of the user's role facts, the mode the gate
// resolved and the text table.

#include "core/navigation/app_destination.h"
#include "core/navigation/role_facts.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppLocalizations;
class UserModel;

// Colours of the mode rules, named by their value (opaque RGB).
namespace hexColor {
inline const QColor hexFF2A4B = QColor::fromRgb(0xFF2A4B); // accent red
inline const QColor hexD41838 = QColor::fromRgb(0xD41838); // accent red on a surface
inline const QColor hexFF4D6D = QColor::fromRgb(0xFF4D6D); // staff switch red
inline const QColor hexFFC107 = QColor::fromRgb(0xFFC107); // amber
inline const QColor hex10B981 = QColor::fromRgb(0x10B981); // green
inline const QColor hex00D2FF = QColor::fromRgb(0x00D2FF); // cyan
inline const QColor hex8292A8 = QColor::fromRgb(0x8292A8); // category header text
} // namespace hexColor

// A glyph of the Material Design icon font: the ligature name and whether the outlined variant
// (the outlined font family) is meant; the filled variant otherwise.
struct MaterialGlyph {
    QString name;
    bool outlined = false;

    friend bool operator==(const MaterialGlyph &, const MaterialGlyph &) = default;
};

struct NavigationItem {
    QString labelKey; // text-table key
    int navigationIndex = 0;
    MaterialGlyph idleGlyph;     // shown when not selected
    MaterialGlyph selectedGlyph; // shown when selected
    std::optional<QColor> badgeColor;

    friend bool operator==(const NavigationItem &, const NavigationItem &) = default;
};

// A group of a navigation list: its category header (a text-table key) and its items. Two groups
// are separated by a gap of navigationGroupGap units.
struct NavigationGroup {
    QString headerKey;
    QList<NavigationItem> items;

    friend bool operator==(const NavigationGroup &, const NavigationGroup &) = default;
};

namespace modeRules {

inline constexpr int navigationGroupGap = 14;

// Looks a key up in the text table.
using TextLookup = std::function<QString(const QString &key)>;

// The mode the scaffold presents for `user` (none = guest) and the mode the gate handed over
// (may be empty). Agrees with navigation::resolveWorkspaceMode for every mode the gate produces.
QString effectiveMode(const std::optional<RoleFacts> &user, const QString &workspaceMode);
QString effectiveMode(const UserModel *user, const QString &workspaceMode);

// Search is offered only to guests and students.
bool showsCatalogSearch(const QString &effectiveMode);

// "SUPERADMIN" / "السيادة" by language for "superadmin"; a text-table entry for every other mode.
QString modeBadgeLabel(const QString &mode, const TextLookup &translate, bool isAr);
QString modeBadgeLabel(const QString &mode, const AppLocalizations &texts);
QString modeBadgeLabelKey(const QString &mode); // empty for "superadmin", whose label is inline
QColor modeColor(const QString &mode, bool surface = false);

QString switchTargetLabelKey(const QString &mode);
QString switchTargetLabel(const QString &mode, const TextLookup &translate);
QString switchTargetLabel(const QString &mode, const AppLocalizations &texts);
QColor switchTargetColor(const QString &mode);
MaterialGlyph switchTargetIcon(const QString &mode);

// Modes a signed-in user may switch to from the drawer, the account menu and the persona card.
// All empty for a guest.
QStringList availableSwitchTargets(const std::optional<RoleFacts> &user, const QString &effectiveMode);
QStringList userMenuSwitchTargets(const std::optional<RoleFacts> &user, const QString &effectiveMode);
QStringList sidebarPersonaModes(const std::optional<RoleFacts> &user);
QStringList availableSwitchTargets(const UserModel *user, const QString &effectiveMode);
QStringList userMenuSwitchTargets(const UserModel *user, const QString &effectiveMode);
QStringList sidebarPersonaModes(const UserModel *user);

// The navigation list of a mode (one or two groups). Anything that is no known mode gets the
// student list.
QList<NavigationGroup> navigationGroupsForMode(const QString &effectiveMode);

} // namespace modeRules
