#pragma once
// QtMainWindow: the host's main window on Qt. Like the Windows main window it starts the app
// engine with the project, fills its client area with the app's view, builds the native menu (a
// QMenuBar with the host's table; the app's own menus follow it), opens the two channels to the
// app, accepts dropped files, and shows itself maximised once the app has painted its first
// frame. Menu commands and drops become channel messages. The title bar follows the desktop's
// own theme here, so there is nothing to apply.

#include "app_engine.h"
#include "host_channel.h"
#include "host_program.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QUrl;

class QtMainWindow : public QMainWindow, public host::HostMainWindow {
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<engine::AppEngine>(engine::EngineProject)>;

    // A null factory uses the app library's createAppEngine.
    explicit QtMainWindow(engine::EngineProject project, EngineFactory engineFactory = {});
    ~QtMainWindow() override;

    bool Create(const std::u16string &title, const host::WindowGeometry &geometry) override;
    void SetQuitOnClose(bool quitOnClose) override { m_quitOnClose = quitOnClose; }

    // What a command id of the native menu does (the menu's actions come here).
    void handleMenuCommand(int commandId);
    // Dropped files and folders (local file addresses; others are left out).
    void handleDroppedUrls(const QList<QUrl> &urls);
    // Another start asked for the window: restore it when minimised, bring it to the front.
    void raiseFromAnotherInstance();

    engine::AppEngine *engine() const { return m_engine.get(); }
    bool channelsOpen() const { return m_systemMenuChannel.has_value(); }
    QAction *menuAction(int commandId) const { return m_actions.value(commandId); }

signals:
    // The window became visible, maximised, after the app's first frame.
    void shownAfterFirstFrame();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool OnCreate();
    void OnDestroy(); // safe to run more than once
    bool _takesDropsFor(QObject *watched) const;
    void _buildMenu();
    void _addAppMenus(const QList<QMenu *> &menus);

    engine::EngineProject m_project;
    EngineFactory m_engineFactory;
    std::unique_ptr<engine::AppEngine> m_engine;
    std::optional<host::HostChannel> m_systemMenuChannel;
    std::optional<host::HostChannel> m_fileDropChannel;
    bool m_acceptingDrops = false;
    bool m_quitOnClose = false;
    bool m_awaitingFirstPaint = false; // shown, its first paint on screen still to come
    QHash<int, QAction *> m_actions;
    QActionGroup *m_languageGroup = nullptr;
    QList<QMenu *> m_appMenus;
};
