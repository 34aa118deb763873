/*
 * Turns a method name and its argument into encoded bytes and passes them, with the channel's
 * name, to the sender given at construction.
 */
#include "host_channel.h"

namespace host {

HostChannel::HostChannel(std::string_view name, Sender sender) : m_name(name), m_sender(std::move(sender))
{
}

void HostChannel::invokeMethod(const std::string &method, engine::ChannelValue argument)
{
    // Calling an empty std::function throws, so a channel without a sender drops the call here.
    if (!m_sender)
        return;
    std::optional<engine::Bytes> message = engine::encodeMethodCall({method, std::move(argument)});
    if (message)
        m_sender(m_name, std::move(*message));
}

void HostChannel::sendDroppedPaths(const std::vector<std::string> &paths)
{
    engine::ChannelList list;
    list.reserve(paths.size());
    for (const std::string &path : paths)
        list.emplace_back(path);
    invokeMethod("onFilesDropped", std::move(list));
}

} // namespace host
