#pragma once
// What screen readers are told about widgets that Qt cannot describe by itself.
//
//   hideFromScreenReaders(logo);   // decoration: reported invisible, without name or children
//   markAsHeading(title);          // a label read as a heading
//   announce(banner);              // a live region: read the widget's text now
//   describeValue(seekBar, u"01:05 of 12:00, 30% loaded"_s);   // a slider read with a value text
//
// Mark widgets when they are built; an interface Qt made before the mark is replaced.

class QString;
class QWidget;

namespace accessibility {

void hideFromScreenReaders(QWidget *widget);
bool isHiddenFromScreenReaders(const QWidget *widget);

void markAsHeading(QWidget *widget);

// Tells screen readers that the widget's content changed and should be read now.
void announce(QWidget *widget);

// The widget reads as a slider (named by its accessibleName) whose value is `value`, where the bare
// number would not say enough ("40%", "01:05 of 12:00"). A QAbstractSlider keeps its range and can
// still be set through the interface. Call again whenever the value changes.
void describeValue(QWidget *widget, const QString &value);
QString describedValue(const QWidget *widget);

} // namespace accessibility
