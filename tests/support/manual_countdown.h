#pragma once
// A countdown for tests: it never runs out by itself. The test reads whether it was started and
// for how long, and ends it with runOut().
//
//   auto countdown = std::make_unique<ManualCountdown>();
//   ManualCountdown *hide = countdown.get();
//   controls.setHideCountdown(std::move(countdown));
//   QVERIFY(hide->isActive()); QCOMPARE(hide->duration(), 3500ms); hide->runOut();

#include "core/utils/countdown.h"

namespace testsupport {

class ManualCountdown : public Countdown {
public:
    using Countdown::Countdown;

    void start(std::chrono::milliseconds duration) override
    {
        m_active = true;
        m_duration = duration;
        ++m_starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    // The duration of the last start and how many starts there were.
    std::chrono::milliseconds duration() const { return m_duration; }
    int starts() const { return m_starts; }

    // Runs out now, as the real one would after its duration; nothing happens when not running.
    void runOut()
    {
        if (!m_active)
            return;
        m_active = false;
        emit expired();
    }

private:
    bool m_active = false;
    std::chrono::milliseconds m_duration{0};
    int m_starts = 0;
};

} // namespace testsupport
