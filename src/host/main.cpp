// Orvana: the desktop host program. It keeps one running instance, opens the main window with the
// app's view and its native menu, and forwards menu commands and dropped files to the app.

#include "host_program.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include "platform/win32/win32_engine_adapter.h"
#include "platform/win32/win32_host_platform.h"
#else
#include "platform/qt/qt_host_platform.h"
#endif

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvana"));
    QApplication::setOrganizationName(QStringLiteral("Orvana"));
#ifdef Q_OS_WIN
    host::Win32HostPlatform platform(
        [](engine::EngineProject project) { return std::make_unique<Win32EngineAdapter>(std::move(project)); },
        [] { return QApplication::exec(); }, [](int code) { QCoreApplication::exit(code); });
#else
    QtHostPlatform platform;
#endif
    return host::runHost(platform);
}
