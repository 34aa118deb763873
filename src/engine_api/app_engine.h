#pragma once
// The engine boundary: the small interface that the app library exports and the host program
// calls. The host creates the engine with the project, asks it for the view that fills its
// window, starts the app, waits for the first painted frame and sends messages on the two named
// channels; the app answers every message with an empty success, which the host does not use.
//
//     std::unique_ptr<engine::AppEngine> app = createAppEngine(project);
//     QWidget *view = app->createView(width, height);   // placed in the host's window
//     app->runAfterNextFrame([&] { window.showMaximized(); });
//     app->run();                                        // the app's start-up; returns at once
//     app->sendMessage("com.vqgroup.player/system_menu", *engine::encodeMethodCall(call));
//
// Everything runs on the thread of the QApplication. Messages are handed to the app's handlers
// from the event loop, one at a time, in the order sent.

#include "engine_codec.h"
#include "engine_project.h"

#include <QList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>

class QMenu;
class QWidget;

#if defined(ORVANA_APP_LIBRARY)
#define ORVANA_ENGINE_EXPORT Q_DECL_EXPORT
#else
#define ORVANA_ENGINE_EXPORT Q_DECL_IMPORT
#endif

namespace engine {

class AppEngine {
public:
    virtual ~AppEngine() = default;

    virtual const EngineProject &project() const = 0;

    // Creates the view of the app, `width` x `height` logical pixels, without a parent: the host
    // places it in its window. The engine keeps the view and deletes it with itself; a view that
    // the host's window deleted first is simply gone. Null when a view exists already.
    virtual QWidget *createView(int width, int height) = 0;

    // Runs the app's entry point once: the start-up settles the server address, installs the
    // channel receivers and hands the root view to the view. Returns at once.
    virtual void run() = 0;

    // `callback` runs once, after the view has painted its next frame. No frame is painted before
    // the app has handed over its root view.
    virtual void runAfterNextFrame(std::function<void()> callback) = 0;
    // Paints a frame soon, even when nothing changed.
    virtual void scheduleFrame() = 0;

    // Hands a copy of an encoded method call to the app's receiver of `channel`. `onReply`, when
    // given, receives the reply (always the empty success) from the event loop.
    virtual void sendMessage(
        const std::string &channel, Bytes message, std::function<void(const Bytes &)> onReply = {}) = 0;

    // The app's own menu bar: `handler` receives the app's menus (owned by the app) once the root
    // view declares them; a host that has a menu bar of its own may show them beside its menus.
    virtual void setPlatformMenuHandler(std::function<void(const QList<QMenu *> &)> handler) = 0;

    // `handler` is called once, from the event loop, when the app's start-up fails (a step of it
    // threw), with the reason in UTF-8; no root view comes then. The host tells the user, gives
    // up its single-instance lock and ends with a failure code. Set it before run().
    virtual void setStartupFailureHandler(std::function<void(const std::string &reason)> handler) = 0;
};

} // namespace engine

// Creates the app engine for a project. Exported by the app library.
ORVANA_ENGINE_EXPORT std::unique_ptr<engine::AppEngine> createAppEngine(engine::EngineProject project);
