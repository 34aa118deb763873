#pragma once
// NativeDropService: the app's end of the host's file-drop channel "com.vqgroup.player/file_drop".
// The one instance republishes every drop as a list of paths, each exactly as the host sent it
// (blanks kept; empty entries and entries that are not texts left out; a drop left empty
// publishes nothing), to whoever listens at that moment:
//
//     DropSubscription subscription = NativeDropService::instance().onFilesDropped(
//         [this](const QStringList &paths) { _importPaths(paths); });   // until it is destroyed
//
// Listeners receive only drops that arrive while they are subscribed; nothing is buffered. Each
// drop reaches them from the event loop, never inside the channel's receiver.

#include "core/services/drop_subscription.h"
#include "engine_codec.h"

#include <QStringList>

#include <memory>

class NativeDropService {
public:
    using Listener = DropListeners::Listener;

    static const QString channelName; // "com.vqgroup.player/file_drop"

    static NativeDropService &instance();

    // Installs the channel's receiver, once.
    void initialize();
    bool isInitialized() const { return m_initialized; }

    // Subscribes `listener` to the drops; the subscription ends when the handle is destroyed or
    // cancelled.
    [[nodiscard]] DropSubscription onFilesDropped(Listener listener);

    // The receiver: "onFilesDropped" with a list publishes the cleaned list; anything else is ignored.
    void handleMethodCall(const engine::MethodCall &call);

    // The entries that are texts, exactly as sent (blanks included), without the empty ones, in
    // order, each turned back into a path with QFile::decodeName.
    static QStringList cleanPaths(const engine::ChannelList &entries);

private:
    NativeDropService();
    void _publish(QStringList paths);

    bool m_initialized = false;
    std::shared_ptr<DropListeners> m_listeners;
};
