/*
 * Counts holders and emits opened() when the last one lets go, which resumes the coroutines
 * waiting in passed().
 */
#include "core/services/first_frame_gate.h"

#include <QCoroSignal>

FirstFrameGate &FirstFrameGate::instance()
{
    static FirstFrameGate gate;
    return gate;
}

void FirstFrameGate::close()
{
    ++m_holders;
}

void FirstFrameGate::open()
{
    // A surplus open() is ignored; a negative count would make isOpen() false.
    if (m_holders == 0)
        return;
    if (--m_holders == 0)
        emit opened();
}

QCoro::Task<void> FirstFrameGate::passed()
{
    FirstFrameGate &gate = instance();
    if (gate.isOpen())
        co_return;
    auto opening = qCoro(&gate, &FirstFrameGate::opened);
    co_await std::move(opening);
}
