#pragma once
// Win32EngineAdapter: the app library's engine seen through HostEngine, for the Windows main
// window. The app's view (a Qt widget) becomes a native child window of the host's window.

#include "app_engine.h"
#include "host_engine.h"

#include <memory>

class Win32EngineAdapter : public host::HostEngine {
public:
    explicit Win32EngineAdapter(engine::EngineProject project);
    ~Win32EngineAdapter() override;

    void *createView(void *parent, int width, int height) override;
    void run() override;
    void runAfterNextFrame(std::function<void()> callback) override;
    void scheduleFrame() override;
    void sendMessage(const std::string &channel, engine::Bytes message) override;
    void setStartupFailureHandler(std::function<void(const std::string &reason)> handler) override;

private:
    std::unique_ptr<engine::AppEngine> m_engine;
};
