/*
 * Ties one entry of a shared listener table to a handle's lifetime. The handle refers to the table
 * weakly, so cancelling after the table is gone only clears the handle.
 */
#include "core/services/drop_subscription.h"

#include <utility>

DropSubscription::DropSubscription(std::weak_ptr<DropListeners> listeners, quint64 id)
    : m_listeners(std::move(listeners)), m_id(id)
{
}

// Ids start at 1, so the 0 left in the moved-from handle matches no entry.
DropSubscription::DropSubscription(DropSubscription &&other) noexcept
    : m_listeners(std::move(other.m_listeners)), m_id(std::exchange(other.m_id, 0))
{
}

DropSubscription &DropSubscription::operator=(DropSubscription &&other) noexcept
{
    if (this != &other) {
        // Overwriting the id first would leave the old listener subscribed with no handle to
        // remove it.
        cancel();
        m_listeners = std::move(other.m_listeners);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

DropSubscription::~DropSubscription()
{
    cancel();
}

bool DropSubscription::isActive() const
{
    const auto listeners = m_listeners.lock();
    return listeners && listeners->byId.count(m_id) > 0;
}

void DropSubscription::cancel()
{
    if (const auto listeners = m_listeners.lock())
        listeners->byId.erase(m_id);
    m_listeners.reset();
    m_id = 0;
}
