/*
 * Forwards the host's engine calls to the app library's engine and turns its widget into a native
 * child window. createView has to succeed first: it is the one method that checks for a missing
 * engine, while the others use the pointer directly.
 */
#include "win32_engine_adapter.h"

#include <QWidget>
#include <QWindow>

Win32EngineAdapter::Win32EngineAdapter(engine::EngineProject project) : m_engine(createAppEngine(std::move(project)))
{
}

Win32EngineAdapter::~Win32EngineAdapter() = default;

void *Win32EngineAdapter::createView(void *parent, int width, int height)
{
    if (!m_engine)
        return nullptr;
    QWidget *view = m_engine->createView(width, height);
    if (!view)
        return nullptr;
    // A native window of its own, made a child of the host's window through Qt so that Qt keeps
    // track of its geometry and focus.
    view->setAttribute(Qt::WA_NativeWindow);
    view->setWindowFlags(Qt::FramelessWindowHint);
    // winId creates the native window if there is none yet, so the attribute and the frameless
    // flag are set before it, and windowHandle has a window to return after it.
    const WId handle = view->winId();
    if (QWindow *window = view->windowHandle())
        window->setParent(QWindow::fromWinId(reinterpret_cast<WId>(parent)));
    // Shown only once it has its parent, otherwise the view could appear briefly as a top-level
    // window.
    view->show();
    return reinterpret_cast<void *>(handle);
}

void Win32EngineAdapter::run()
{
    m_engine->run();
}

void Win32EngineAdapter::runAfterNextFrame(std::function<void()> callback)
{
    m_engine->runAfterNextFrame(std::move(callback));
}

void Win32EngineAdapter::scheduleFrame()
{
    m_engine->scheduleFrame();
}

void Win32EngineAdapter::sendMessage(const std::string &channel, engine::Bytes message)
{
    m_engine->sendMessage(channel, std::move(message));
}

void Win32EngineAdapter::setStartupFailureHandler(std::function<void(const std::string &reason)> handler)
{
    m_engine->setStartupFailureHandler(std::move(handler));
}
