#include "qt_host_platform.h"

#include "qt_host_style.h"

#include <QApplication>
#include <QScreen>

QtHostPlatform::QtHostPlatform(QtMainWindow::EngineFactory engineFactory, QString instanceFolder)
    : m_engineFactory(std::move(engineFactory)), m_instance(std::move(instanceFolder))
{
    // Before the window and its menu bar exist; the app keeps a Fusion-based style it is given.
    QApplication::setStyle(new QtHostStyle);
}

host::SingleInstanceState QtHostPlatform::acquireSingleInstance()
{
    return m_instance.acquire([this] {
        if (m_window)
            m_window->raiseFromAnotherInstance();
    });
}

void QtHostPlatform::raiseRunningInstance()
{
    m_instance.raiseRunning();
}

void QtHostPlatform::releaseSingleInstance()
{
    m_instance.release();
}

std::optional<std::vector<std::u16string>> QtHostPlatform::commandLine()
{
    std::vector<std::u16string> arguments;
    for (const QString &argument : QCoreApplication::arguments())
        arguments.emplace_back(reinterpret_cast<const char16_t *>(argument.utf16()), std::size_t(argument.size()));
    return arguments;
}

host::WorkArea QtHostPlatform::primaryWorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, 1280, 720};
    // Qt reports device-independent pixels; the rule works on physical ones.
    const QRect area = screen->availableGeometry();
    const qreal ratio = screen->devicePixelRatio();
    return {int(area.x() * ratio), int(area.y() * ratio), int(area.width() * ratio), int(area.height() * ratio)};
}

unsigned QtHostPlatform::primaryMonitorDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? unsigned(qRound(96 * screen->devicePixelRatio())) : 96u;
}

std::unique_ptr<host::HostMainWindow> QtHostPlatform::createMainWindow(engine::EngineProject project)
{
    auto window = std::make_unique<QtMainWindow>(std::move(project), m_engineFactory);
    m_window = window.get();
    return window;
}

int QtHostPlatform::runMessageLoop()
{
    // The main window ends the loop itself when it is closed (quit on close), or after a failed
    // start-up (with its code).
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}
