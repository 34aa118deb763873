#pragma once
// DropSubscription: a live subscription to NativeDropService's drops; cancelling it or destroying
// it ends the subscription. Move-only; safe to keep longer than the service.

#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

// The listeners of the drops, by subscription id.
struct DropListeners {
    using Listener = std::function<void(const QStringList &)>;
    quint64 nextId = 1;
    std::map<quint64, Listener> byId;
};

class DropSubscription {
public:
    DropSubscription() = default;
    DropSubscription(std::weak_ptr<DropListeners> listeners, quint64 id);
    DropSubscription(DropSubscription &&other) noexcept;
    DropSubscription &operator=(DropSubscription &&other) noexcept;
    DropSubscription(const DropSubscription &) = delete;
    DropSubscription &operator=(const DropSubscription &) = delete;
    ~DropSubscription();

    bool isActive() const;
    void cancel();

private:
    std::weak_ptr<DropListeners> m_listeners;
    quint64 m_id = 0;
};
