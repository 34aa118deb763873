/*
 * Moves the badge from a repeating timer: a timeout draws three random numbers, maps them to a
 * position and an opacity, and emits changed(). Disposal is a one-way flag that hops and data
 * updates check first.
 */
#include "core/security/watermark_controller.h"

#include <memory>

namespace {

WatermarkController::RandomSource unseededSource()
{
    // Held by shared_ptr so that copies of the returned function continue one sequence instead of
    // each repeating it.
    auto generator = std::make_shared<QRandomGenerator>(QRandomGenerator::securelySeeded());
    return [generator] { return generator->generateDouble(); };
}

} // namespace

WatermarkController::WatermarkController(WatermarkData data, QObject *parent)
    : WatermarkController(std::move(data), unseededSource(), hopInterval, parent)
{
}

WatermarkController::WatermarkController(
    WatermarkData data, RandomSource random, std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent), m_data(std::move(data)), m_random(std::move(random)), m_interval(interval)
{
    m_hopTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_hopTimer, &QTimer::timeout, this, &WatermarkController::hopManually);
    _startWatermarkHop();
}

WatermarkController::~WatermarkController()
{
    dispose();
}

void WatermarkController::_startWatermarkHop()
{
    m_hopTimer.stop();
    m_hopTimer.start(m_interval);
}

void WatermarkController::hopManually()
{
    if (m_disposed)
        return;
    // Separate statements fix which draw feeds which value.
    const double r1 = m_random();
    const double r2 = m_random();
    const double r3 = m_random();
    // Draws of 0.5 give 0.43, 0.475 and 0.39.
    m_horizontalFraction = 0.08 + 0.7 * r1;
    m_verticalFraction = 0.10 + 0.75 * r2;
    m_opacity = 0.28 + 0.22 * r3;
    emit changed();
}

void WatermarkController::updateData(WatermarkData data)
{
    if (m_disposed)
        return;
    m_data = std::move(data);
    emit changed();
}

void WatermarkController::dispose()
{
    // The flag also blocks direct calls to hopManually(), which stopping the timer alone would
    // not.
    m_disposed = true;
    m_hopTimer.stop();
}
