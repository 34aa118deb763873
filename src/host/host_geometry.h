#pragma once
// The main window's first normal (restored) placement: 90 % of the primary monitor's work area,
// at least 1280 x 720 where the work area allows, centred. Plain C++.

namespace host {

// The work area (the desktop without the task bar) in physical pixels.
struct WorkArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Origin and size in logical units (pixels at 96 DPI).
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowGeometry &) const = default;
};

// `dpi` is the monitor's DPI; 0 counts as 96. Conversions truncate toward zero; the comparisons with
// the 1280 x 720 minimum are made on the physical size; a negative origin becomes 0.
WindowGeometry initialWindowGeometry(const WorkArea &area, unsigned dpi);

// Logical units to physical pixels at `dpi` (no special case for 0), truncated toward zero.
int scaleToPhysical(int logical, unsigned dpi);

} // namespace host
