#include "main/app_engine_impl.h"

#include "core/services/channel_messenger.h"
#include "core/services/first_frame_gate.h"
#include "main/engine_view.h"

#include <QMetaObject>
#include <QTimer>

namespace {

// How long a shown view may stay unpainted before the work waiting for its first frame goes ahead.
constexpr int firstPaintPatienceMs = 1000;

} // namespace

AppEngineImpl::AppEngineImpl(engine::EngineProject project, AppMainSteps steps, AppRoot::Services services)
    : m_project(std::move(project)), m_steps(std::move(steps)), m_services(std::move(services)),
      m_deliveries(std::make_unique<QObject>())
{
}

AppEngineImpl::~AppEngineImpl()
{
    m_deliveries.reset();
    delete m_view.data();
    _openFirstFrameGate();
}

void AppEngineImpl::_openFirstFrameGate()
{
    if (!m_holdsFirstFrameGate)
        return;
    m_holdsFirstFrameGate = false;
    FirstFrameGate::instance().open();
}

QWidget *AppEngineImpl::createView(int width, int height)
{
    if (m_view)
        return nullptr;
    m_view = new EngineView();
    m_view->resize(qMax(1, width), qMax(1, height));
    QObject::connect(m_view, &EngineView::rootArrived, m_view, [this] { _declareMenus(); });
    // The first frame is on screen; or no window shows the view (its frames are only made ready),
    // so nothing waits for one; or a shown window was never painted (a hidden screen): after a while.
    QObject::connect(m_view, &EngineView::paintedOnScreen, m_view, [this] { _openFirstFrameGate(); });
    QObject::connect(m_view, &EngineView::frameFinished, m_view, [this] {
        if (!m_view->isVisible())
            _openFirstFrameGate();
        else
            QTimer::singleShot(firstPaintPatienceMs, m_view, [this] { _openFirstFrameGate(); });
    });
    if (m_pendingRoot)
        m_view->setRoot(std::move(m_pendingRoot));
    return m_view;
}

void AppEngineImpl::run()
{
    if (m_running)
        return;
    m_running = true;
    FirstFrameGate::instance().close();
    m_holdsFirstFrameGate = true;
    // The engine outlives nothing it does not own: the root goes to the view if it still exists.
    QPointer<QObject> alive(m_deliveries.get());
    RunApp runApp = [this, alive](std::unique_ptr<AppRoot> root) {
        if (!alive)
            return;
        if (m_view) {
            m_view->setRoot(std::move(root));
        } else {
            m_pendingRoot = std::move(root);
            _openFirstFrameGate(); // no frame comes before a view exists
        }
    };
    // The root is made inside the view when there is one (run() may come before createView()).
    std::function<QWidget *()> rootParent = [this, alive]() -> QWidget * {
        return alive ? static_cast<QWidget *>(m_view.data()) : nullptr;
    };
    // A failed start-up shows no root: no frame comes, the host is told from the event loop.
    StartupFailed failed = [this, alive](const QString &reason) {
        if (!alive)
            return;
        _openFirstFrameGate();
        QMetaObject::invokeMethod(
            m_deliveries.get(),
            [handler = m_startupFailureHandler, reason = reason.toStdString()] {
                if (handler)
                    handler(reason);
            },
            Qt::QueuedConnection);
    };
    auto starting = appMain(m_steps, m_services, std::move(runApp), std::move(rootParent), std::move(failed));
    Q_UNUSED(starting);
}

void AppEngineImpl::setStartupFailureHandler(std::function<void(const std::string &reason)> handler)
{
    m_startupFailureHandler = std::move(handler);
}

AppRoot *AppEngineImpl::root() const
{
    if (m_view)
        return qobject_cast<AppRoot *>(m_view->root());
    return m_pendingRoot.get();
}

void AppEngineImpl::runAfterNextFrame(std::function<void()> callback)
{
    if (m_view)
        m_view->runAfterNextFrame(std::move(callback));
}

void AppEngineImpl::scheduleFrame()
{
    if (m_view)
        m_view->scheduleFrame();
}

void AppEngineImpl::sendMessage(
    const std::string &channel, engine::Bytes message, std::function<void(const engine::Bytes &)> onReply)
{
    QMetaObject::invokeMethod(
        m_deliveries.get(),
        [channel, message = std::move(message), onReply = std::move(onReply)] {
            const engine::Bytes reply = ChannelMessenger::instance().handleMessage(channel, message);
            if (onReply)
                onReply(reply);
        },
        Qt::QueuedConnection);
}

void AppEngineImpl::setPlatformMenuHandler(std::function<void(const QList<QMenu *> &)> handler)
{
    m_menuHandler = std::move(handler);
    _declareMenus();
}

void AppEngineImpl::_declareMenus()
{
    if (!m_menuHandler || !m_view)
        return;
    if (auto *root = qobject_cast<AppRoot *>(m_view->root()))
        m_menuHandler(root->menus());
}

std::unique_ptr<engine::AppEngine> createAppEngine(engine::EngineProject project)
{
    return std::make_unique<AppEngineImpl>(std::move(project));
}
