#pragma once
// HostEngine: what the Windows main window needs of the app engine, without Qt in sight. The
// engine adapter (win32_engine_adapter) implements it over the app library's engine interface.

#include "engine_codec.h"

#include <functional>
#include <string>

namespace host {

class HostEngine {
public:
    virtual ~HostEngine() = default;

    // Creates the engine's view of `width` x `height` physical pixels and makes it a child window of
    // `parent`; returns the view's window, or null when the engine or its view cannot be made.
    virtual void *createView(void *parent, int width, int height) = 0;
    // Starts the app's entry point.
    virtual void run() = 0;
    virtual void runAfterNextFrame(std::function<void()> callback) = 0;
    virtual void scheduleFrame() = 0;
    virtual void sendMessage(const std::string &channel, engine::Bytes message) = 0;
    // Called once when the app's start-up failed, with the reason in UTF-8 (see app_engine.h).
    virtual void setStartupFailureHandler(std::function<void(const std::string &reason)> handler) = 0;
};

} // namespace host
