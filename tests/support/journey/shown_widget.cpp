/*
 * Turns a ShownWidget into a QVariantMap and back, so a widget's state can travel as plain data
 * between processes. The two functions mirror each other field by field: a new field needs the
 * same key in both, or it silently arrives with its default value.
 */
#include "support/journey/shown_widget.h"

namespace testsupport {

QVariantMap ShownWidget::toMap() const
{
    return {
        {QStringLiteral("key"), key},
        {QStringLiteral("className"), className},
        {QStringLiteral("text"), text},
        {QStringLiteral("accessibleName"), accessibleName},
        {QStringLiteral("accessibleDescription"), accessibleDescription},
        {QStringLiteral("toolTip"), toolTip},
        {QStringLiteral("enabled"), enabled},
        {QStringLiteral("checked"), checked},
        {QStringLiteral("focused"), focused},
        {QStringLiteral("rightToLeft"), rightToLeft},
        {QStringLiteral("geometry"), geometry},
        {QStringLiteral("items"), items},
        {QStringLiteral("itemAreas"), [this] {
             // Each rectangle is wrapped as its own QVariant, so the list is an ordinary
             // QVariantList and needs no registered type for QList<QRect>. The order is kept, so
             // area i still belongs to entry i of items.
             QVariantList areas;
             for (const QRect &area : itemAreas)
                 areas << area;
             return areas;
         }()},
        {QStringLiteral("labels"), labels},
        {QStringLiteral("parts"), parts},
        {QStringLiteral("texts"), texts},
        {QStringLiteral("properties"), properties},
    };
}

ShownWidget ShownWidget::fromMap(const QVariantMap &map)
{
    // A missing key, or a value that cannot be converted, gives the type's empty value instead of
    // an error: false, an empty text or list, a null rectangle. An empty map thus gives a widget
    // with no key that is not enabled.
    ShownWidget shown;
    shown.key = map.value(QStringLiteral("key")).toString();
    shown.className = map.value(QStringLiteral("className")).toString();
    shown.text = map.value(QStringLiteral("text")).toString();
    shown.accessibleName = map.value(QStringLiteral("accessibleName")).toString();
    shown.accessibleDescription = map.value(QStringLiteral("accessibleDescription")).toString();
    shown.toolTip = map.value(QStringLiteral("toolTip")).toString();
    shown.enabled = map.value(QStringLiteral("enabled")).toBool();
    shown.checked = map.value(QStringLiteral("checked")).toBool();
    shown.focused = map.value(QStringLiteral("focused")).toBool();
    shown.rightToLeft = map.value(QStringLiteral("rightToLeft")).toBool();
    shown.geometry = map.value(QStringLiteral("geometry")).toRect();
    shown.items = map.value(QStringLiteral("items")).toStringList();
    for (const QVariant &area : map.value(QStringLiteral("itemAreas")).toList())
        shown.itemAreas << area.toRect();
    shown.labels = map.value(QStringLiteral("labels")).toString();
    shown.parts = map.value(QStringLiteral("parts")).toMap();
    shown.texts = map.value(QStringLiteral("texts")).toStringList();
    shown.properties = map.value(QStringLiteral("properties")).toMap();
    return shown;
}

} // namespace testsupport
