#include "core/services/channel_messenger.h"

ChannelMessenger &ChannelMessenger::instance()
{
    static ChannelMessenger messenger;
    return messenger;
}

void ChannelMessenger::setMethodCallHandler(const std::string &channel, MethodCallHandler handler)
{
    if (handler)
        m_handlers[channel] = std::move(handler);
    else
        m_handlers.erase(channel);
}

bool ChannelMessenger::hasMethodCallHandler(const std::string &channel) const
{
    return m_handlers.find(channel) != m_handlers.end();
}

engine::Bytes ChannelMessenger::handleMessage(const std::string &channel, const engine::Bytes &message)
{
    const auto found = m_handlers.find(channel);
    if (found != m_handlers.end()) {
        if (const std::optional<engine::MethodCall> call = engine::decodeMethodCall(message)) {
            // A copy: the receiver may replace itself while it runs.
            const MethodCallHandler handler = found->second;
            try {
                handler(*call);
            } catch (...) {
                // A receiver's failure ends with this message; the channel stays open.
            }
        }
    }
    return engine::encodeEmptySuccess();
}
