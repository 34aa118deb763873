#pragma once

class QLayout;
class QWidget;

// Takes a widget off the screen at once and deletes it once control is back in the event loop, so
// that a widget whose own signal is being handled (a button that was just pressed) can be replaced
// safely. Null does nothing.
void discardWidget(QWidget *widget);

// Takes every item out of `layout` and discards the widgets among them (see discardWidget).
void discardLayoutItems(QLayout *layout);
