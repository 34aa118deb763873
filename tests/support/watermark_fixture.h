#pragma once
// What the watermark tests share: a viewer, and a random source that hands out chosen numbers.

#include "core/security/watermark_controller.h"

#include <deque>

namespace testsupport {

inline WatermarkData watermarkViewer()
{
    return WatermarkData(QStringLiteral("Ada Lovelace"), QStringLiteral("S-1024"), QStringLiteral("ada@example.com"),
        WatermarkData::placeholderAddress);
}

// Hands out the given numbers in turn, then repeats the last.
inline WatermarkController::RandomSource randomSequence(std::deque<double> values)
{
    return [values]() mutable {
        const double next = values.front();
        if (values.size() > 1)
            values.pop_front();
        return next;
    };
}

} // namespace testsupport
