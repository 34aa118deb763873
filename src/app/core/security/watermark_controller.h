#pragma once
// WatermarkController: where the moving watermark's badge sits and how strongly it shows. From its
// construction until dispose it hops to a new random place every 12 seconds (also while the video
// is paused, loading or ended) and tells its listeners through `changed`.
//
// Places are fractions of the free area: horizontalFraction 0 = the start edge (left, or right in
// a right-to-left layout), 1 = the end edge; verticalFraction 0 = top, 1 = bottom.

#include "core/security/watermark_data.h"

#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

#include <chrono>
#include <functional>

class WatermarkController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds hopInterval{12000};
    static constexpr double initialHorizontalFraction = 0.35;
    static constexpr double initialVerticalFraction = 0.45;
    static constexpr double initialOpacity = 0.38;

    // Draws a uniform number in [0, 1).
    using RandomSource = std::function<double()>;

    explicit WatermarkController(WatermarkData data, QObject *parent = nullptr);
    // For tests: a chosen random source and hop interval.
    WatermarkController(
        WatermarkData data, RandomSource random, std::chrono::milliseconds interval, QObject *parent = nullptr);
    ~WatermarkController() override;

    const WatermarkData &data() const { return m_data; }
    double horizontalFraction() const { return m_horizontalFraction; }
    double verticalFraction() const { return m_verticalFraction; }
    double opacity() const { return m_opacity; }

    std::chrono::milliseconds interval() const { return m_interval; }
    bool isHopping() const { return m_hopTimer.isActive(); }

    // Jumps at once: horizontal 0.08 + 0.7 r1, vertical 0.10 + 0.75 r2, opacity 0.28 + 0.22 r3 with
    // three independent draws; then notifies. The timer calls it every interval.
    void hopManually();
    // Replaces the texts and notifies.
    void updateData(WatermarkData data);
    // Stops hopping; afterwards nothing changes and nothing is notified. Final.
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    void changed();

private:
    void _startWatermarkHop();

    WatermarkData m_data;
    RandomSource m_random;
    std::chrono::milliseconds m_interval;
    QTimer m_hopTimer;
    double m_horizontalFraction = initialHorizontalFraction;
    double m_verticalFraction = initialVerticalFraction;
    double m_opacity = initialOpacity;
    bool m_disposed = false;
};
