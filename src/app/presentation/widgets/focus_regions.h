#pragma once
// Keyboard focus that moves region by region: Tab walks through the controls of one region (a
// side bar, a command bar, the page) before it enters the next one, and wraps from the last region
// to the first. A container reimplements QWidget::focusNextPrevChild with:
//
//   bool Frame::focusNextPrevChild(bool next)
//   {
//       return focusregions::moveFocus({{m_sidebar}, {m_commandBar}, {m_body, FocusOrder::Chain}}, next)
//           || QWidget::focusNextPrevChild(next);
//   }

#include <QList>

class QWidget;

enum class FocusOrder {
    Tree,  // the order of the widget tree (children in creation order, depth first): for regions
           // whose widgets are made in the order they are shown
    Chain, // the window's tab order (setTabOrder): for regions whose content sets its own order
};

struct FocusRegion {
    QWidget *widget = nullptr;
    FocusOrder order = FocusOrder::Tree;
};

namespace focusregions {

// The widgets of a region that Tab stops at, in order: shown, enabled, accepting Tab focus.
QList<QWidget *> stops(const FocusRegion &region);

// The widget Tab (next) or Shift+Tab moves to from `current` (null: nothing has the focus); null
// when `current` lies in no region that is shown (the caller then falls back to Qt's own order).
QWidget *target(const QList<FocusRegion> &regions, QWidget *current, bool next);

// Moves the focus of the application's focus widget; false when target() found none.
bool moveFocus(const QList<FocusRegion> &regions, bool next);

} // namespace focusregions
