#pragma once
// A one-shot countdown a widget restarts and cancels, such as the player controls' auto-hide.
// TimerCountdown runs it on a precise timer of the event loop; tests hand in one they end by hand
// (testsupport::ManualCountdown), so nothing waits for real time.

#include <QObject>

#include <chrono>

class Countdown : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts counting `duration` down, from the start again when it is already running.
    virtual void start(std::chrono::milliseconds duration) = 0;
    // Cancels a running countdown (nothing is emitted).
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    // The countdown ran out (it is no longer active when this is emitted).
    void expired();
};
