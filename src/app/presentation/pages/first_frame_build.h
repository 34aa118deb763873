#pragma once
// Parts of a page that the app's first frame does not need (sections below its head, filled with
// loading placeholders until their data arrives anyway) are built once that frame is on screen, so
// that the first frame comes sooner. Where nothing holds the first-frame gate (a page made later,
// tests, tools: core/services/first_frame_gate.h) `build` runs at once.
//
//     void CatalogView::_build()
//     {
//         ... the head of the page ...
//         buildAfterFirstFrame(this, [this] {
//             _buildSections();
//             _applyState();   // the state reaches the parts built now
//         });
//     }
//
// The page's other functions check that the parts exist. `build` is dropped with the page.

#include <functional>

class QWidget;

void buildAfterFirstFrame(QWidget *page, std::function<void()> build);
