#pragma once
// QtHostPlatform: the host's platform layer on Qt (Linux). A lock file and a per-user local
// socket keep one instance; there is no console to attach to and no COM.

#include "host_program.h"
#include "qt_main_window.h"
#include "qt_single_instance.h"

#include <QPointer>

class QtHostPlatform : public host::HostPlatform {
public:
    explicit QtHostPlatform(
        QtMainWindow::EngineFactory engineFactory = {}, QString instanceFolder = QtSingleInstance::defaultFolder());

    host::SingleInstanceState acquireSingleInstance() override;
    void raiseRunningInstance() override;
    void releaseSingleInstance() override;

    void attachConsole() override { }
    void initializeCom() override { }
    void uninitializeCom() override { }

    std::optional<std::vector<std::u16string>> commandLine() override;
    host::WorkArea primaryWorkArea() override;
    unsigned primaryMonitorDpi() override;

    std::unique_ptr<host::HostMainWindow> createMainWindow(engine::EngineProject project) override;
    int runMessageLoop() override;

    QtMainWindow *window() const { return m_window; }

private:
    QtMainWindow::EngineFactory m_engineFactory;
    QtSingleInstance m_instance;
    QPointer<QtMainWindow> m_window;
};
