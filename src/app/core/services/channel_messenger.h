#pragma once
// ChannelMessenger: the app's end of the named message channels from the host. A receiver is
// installed per channel name; the engine hands every incoming message to handleMessage, which
// decodes it and calls the channel's receiver. One per process, like the engine binding itself.
//
// Every message is answered with the empty success, whatever happened: a message that does not
// decode, or arrives on a channel without a receiver, is dropped without an answer of any other
// kind. Receivers run on the UI thread, one message at a time.

#include "engine_codec.h"

#include <functional>
#include <map>
#include <string>

class ChannelMessenger {
public:
    using MethodCallHandler = std::function<void(const engine::MethodCall &)>;

    static ChannelMessenger &instance();

    // Installs (or, with an empty handler, removes) the receiver of `channel`.
    void setMethodCallHandler(const std::string &channel, MethodCallHandler handler);
    bool hasMethodCallHandler(const std::string &channel) const;

    // Decodes one message and hands it to the channel's receiver; returns the reply bytes.
    engine::Bytes handleMessage(const std::string &channel, const engine::Bytes &message);

private:
    std::map<std::string, MethodCallHandler, std::less<>> m_handlers;
};
