#include "data/services/api_timeouts.h"

#include <algorithm>
#include <cmath>

namespace ApiTimeouts {

namespace {
double g_scale = 1.0;
}

double scale()
{
    return g_scale;
}

void setScale(double factor)
{
    g_scale = (std::isfinite(factor) && factor > 0.0) ? factor : 1.0;
}

ms scaled(ms nominal)
{
    const double value = std::ceil(double(nominal.count()) * g_scale);
    return ms(std::max<long long>(1, (long long)value));
}

} // namespace ApiTimeouts
