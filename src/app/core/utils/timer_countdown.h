#pragma once
// The countdown of the running app: a single-shot precise timer of the event loop.

#include "core/utils/countdown.h"

class QTimer;

class TimerCountdown : public Countdown {
    Q_OBJECT
public:
    explicit TimerCountdown(QObject *parent = nullptr);

    void start(std::chrono::milliseconds duration) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer *m_timer;
};
