#pragma once
// What screen readers are told about widgets that Qt cannot describe by itself.
//
//   hideFromScreenReaders(logo);   // decoration: reported invisible, without name or children
//   markAsHeading(title);          // a label read as a heading
//   announce(banner);              // a live region: read the widget's text now
//
// Mark widgets when they are built; an interface Qt made before the mark is replaced.

class QWidget;

namespace accessibility {

void hideFromScreenReaders(QWidget *widget);
bool isHiddenFromScreenReaders(const QWidget *widget);

void markAsHeading(QWidget *widget);

// Tells screen readers that the widget's content changed and should be read now.
void announce(QWidget *widget);

} // namespace accessibility
