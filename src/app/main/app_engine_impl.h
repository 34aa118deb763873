#pragma once
// AppEngineImpl: the app library's side of the engine boundary (see app_engine.h). It owns the
// view, runs the entry point appMain into it, and hands the host's messages to the app's channel
// receivers from the event loop.

#include "app_engine.h"
#include "main/app_main.h"
#include "main/engine_view.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AppEngineImpl : public engine::AppEngine {
public:
    explicit AppEngineImpl(engine::EngineProject project, AppMainSteps steps = AppMainSteps::standard(),
        AppRoot::Services services = {});
    ~AppEngineImpl() override;

    const engine::EngineProject &project() const override { return m_project; }
    QWidget *createView(int width, int height) override;
    void run() override;
    void runAfterNextFrame(std::function<void()> callback) override;
    void scheduleFrame() override;
    void sendMessage(const std::string &channel, engine::Bytes message,
        std::function<void(const engine::Bytes &)> onReply = {}) override;
    void setPlatformMenuHandler(std::function<void(const QList<QMenu *> &)> handler) override;
    void setStartupFailureHandler(std::function<void(const std::string &reason)> handler) override;

    EngineView *view() const { return m_view; }
    // The root view, once the entry point has handed it over.
    AppRoot *root() const;

private:
    void _declareMenus();
    // Lets go of the first-frame gate (see first_frame_gate.h), once.
    void _openFirstFrameGate();

    engine::EngineProject m_project;
    AppMainSteps m_steps;
    AppRoot::Services m_services;
    bool m_running = false;
    bool m_holdsFirstFrameGate = false;
    QPointer<EngineView> m_view;
    std::unique_ptr<AppRoot> m_pendingRoot; // handed over before a view existed
    std::function<void(const QList<QMenu *> &)> m_menuHandler;
    std::function<void(const std::string &reason)> m_startupFailureHandler;
    // Context of the queued message deliveries: those still queued die with the engine.
    std::unique_ptr<QObject> m_deliveries;
};
