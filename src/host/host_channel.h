#pragma once
// HostChannel: one named channel from the host to the app. It encodes a method call and hands it
// to the engine; it never waits and uses no reply. Plain C++.

#include "engine_codec.h"

#include <functional>
#include <string>
#include <string_view>

namespace host {

inline constexpr std::string_view systemMenuChannelName = "com.vqgroup.player/system_menu";
inline constexpr std::string_view fileDropChannelName = "com.vqgroup.player/file_drop";

class HostChannel {
public:
    using Sender = std::function<void(const std::string &channel, engine::Bytes message)>;

    HostChannel(std::string_view name, Sender sender);

    const std::string &name() const { return m_name; }
    // A call that the codec refuses (over its limits) is not sent.
    void invokeMethod(const std::string &method, engine::ChannelValue argument = {});
    // "onFilesDropped" with the paths as a list of texts.
    void sendDroppedPaths(const std::vector<std::string> &paths);

private:
    std::string m_name;
    Sender m_sender;
};

} // namespace host
