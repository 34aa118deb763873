/*
 * Works out the window's first rectangle by applying one rule to each axis separately, and
 * converts logical units to pixels.
 */
#include "host_geometry.h"

namespace host {

namespace {

constexpr int minimumWidth = 1280;
constexpr int minimumHeight = 720;

// One axis: the size and the origin, in logical units.
void placeAxis(int start, int extent, int minimum, double scale, int &origin, int &size)
{
    size = int((extent * 0.9) / scale);
    // An extent of 1920 at scale 1.5 gives 1152, below 1280, so the size becomes 1280; that covers
    // all 1920 pixels and leaves the origin at 0.
    if (size < minimum)
        size = extent >= minimum ? minimum : int(extent / scale);
    origin = int(((extent - int(size * scale)) / 2 + start) / scale);
    if (origin < 0)
        origin = 0;
}

} // namespace

WindowGeometry initialWindowGeometry(const WorkArea &area, unsigned dpi)
{
    const double scale = dpi == 0 ? 1.0 : dpi / 96.0;
    WindowGeometry geometry;
    placeAxis(area.left, area.width, minimumWidth, scale, geometry.x, geometry.width);
    placeAxis(area.top, area.height, minimumHeight, scale, geometry.y, geometry.height);
    return geometry;
}

int scaleToPhysical(int logical, unsigned dpi)
{
    return int(logical * (dpi / 96.0));
}

} // namespace host
