#pragma once
// FirstFrameGate: work that the app's first frame on screen does not need (reading the secret
// store, which loads its library and reaches the session bus) waits until that frame has been
// painted. The engine closes the gate when it starts the app and opens it once its view has
// painted on screen (or, with no window to show, after its first frame); without an engine (tests,
// tools) the gate is open and nothing waits.
//
//     auto firstFrame = FirstFrameGate::passed();   // at once while the gate is open
//     co_await std::move(firstFrame);
//     if (!stillCurrent()) co_return;               // the owner may be gone by then

#include <QCoroTask>
#include <QObject>

class FirstFrameGate : public QObject {
    Q_OBJECT
public:
    static FirstFrameGate &instance();

    // One more holder: the gate stays closed until every holder has let go.
    void close();
    void open();
    bool isOpen() const { return m_holders == 0; }

    // Completes once the gate is open (without waiting when it is open already).
    static QCoro::Task<void> passed();

signals:
    void opened();

private:
    FirstFrameGate() = default;
    int m_holders = 0;
};
