#pragma once
// What one visible widget of the app showed at the moment it was read, as the end-to-end tests see
// it from outside the program: its key, its kind, the text it shows (direction isolates removed),
// what it tells assistive technology, and its state. Read by the journey driver inside the program
// and sent to the test (app_journey.h).

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace testsupport {

struct ShownWidget {
    QString key;       // objectName
    QString className; // the widget's class, e.g. "QLineEdit", "CourseCard"
    QString text;      // what it shows (a label's, button's, field's, banner's text)
    QString accessibleName;
    QString accessibleDescription;
    QString toolTip;
    bool enabled = false;
    bool checked = false; // a checkable button or box that is checked
    bool focused = false; // has the keyboard focus
    bool rightToLeft = false;
    QRect geometry;    // in its window
    QStringList items; // a drop-down list's entries, a tab bar's tabs
    QList<QRect> itemAreas; // a tab bar's tabs, in the bar
    QString labels;    // the texts of the visible labels and buttons inside it ("key=text | ...")
    QVariantMap parts; // the visible widgets with keys inside it: key -> what it shows
    QStringList texts; // what the visible widgets inside it show, those that show a text
    QVariantMap properties; // its other readable properties of plain kinds (numbers, texts, flags)

    // The shapes the tests used on widgets.
    const QString &objectName() const { return key; }
    bool isEnabled() const { return enabled; }
    bool isChecked() const { return checked; }
    bool hasFocus() const { return focused; }
    int width() const { return geometry.width(); }
    int height() const { return geometry.height(); }
    QVariant property(const char *name) const { return properties.value(QString::fromLatin1(name)); }
    // Whether a visible widget with that key is inside it, and what it shows.
    bool has(const QString &partKey) const { return parts.contains(partKey); }
    QString part(const QString &partKey) const { return parts.value(partKey).toString(); }

    QVariantMap toMap() const;
    static ShownWidget fromMap(const QVariantMap &map);
};

} // namespace testsupport
