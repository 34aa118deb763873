#include "qt_main_window.h"

#include "host_program.h"

#include "host_menu.h"
#include "host_text.h"
#include "host_trace.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cstdio>

namespace {

QString qtText(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Drags that carry local files or folders are the window's; anything else goes to the app's widgets.
bool carriesLocalFiles(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

} // namespace

QtMainWindow::QtMainWindow(engine::EngineProject project, EngineFactory engineFactory)
    : m_project(std::move(project)), m_engineFactory(std::move(engineFactory))
{
    if (!m_engineFactory)
        m_engineFactory = [](engine::EngineProject p) { return createAppEngine(std::move(p)); };
}

QtMainWindow::~QtMainWindow()
{
    OnDestroy();
}

bool QtMainWindow::Create(const std::u16string &title, const host::WindowGeometry &geometry)
{
    setWindowTitle(qtText(title));
    // Logical units are Qt's device-independent pixels: Qt scales them by the screen's DPI.
    setGeometry(geometry.x, geometry.y, geometry.width, geometry.height);
    winId(); // the native window exists from here on, hidden
    return OnCreate();
}

bool QtMainWindow::OnCreate()
{
    _buildMenu();

    m_engine = m_engineFactory(m_project);
    QWidget *view = m_engine ? m_engine->createView(width(), height()) : nullptr;
    if (!view) {
        std::fputs("Failed to create view controller.\n", stderr);
        m_engine.reset();
        return false;
    }
    setCentralWidget(view);
    // The view takes its size in the window (below the menu bar) now, so that the app's first
    // frame, made while the window is hidden, is laid out at the size it is shown at.
    if (QLayout *windowLayout = layout())
        windowLayout->activate();

    const auto sender = [this](const std::string &channel, engine::Bytes message) {
        if (m_engine)
            m_engine->sendMessage(channel, std::move(message));
    };
    m_systemMenuChannel.emplace(host::systemMenuChannelName, sender);
    m_fileDropChannel.emplace(host::fileDropChannelName, sender);

    windowHandle()->installEventFilter(this);
    setAcceptDrops(true);
    m_acceptingDrops = true;

    m_engine->setPlatformMenuHandler([this](const QList<QMenu *> &menus) { _addAppMenus(menus); });
    QPointer<QtMainWindow> self(this);
    m_engine->runAfterNextFrame([self] {
        if (!self)
            return;
        self->m_awaitingFirstPaint = true;
        self->installEventFilter(self);
        self->showMaximized();
        host::trace("shown");
        emit self->shownAfterFirstFrame();
    });
    // A failed start-up leaves the window hidden: the user is told why, and the program ends
    // (giving up its single-instance lock) instead of running on unseen.
    m_engine->setStartupFailureHandler([](const std::string &reason) {
        host::trace("startup failed");
        auto *box = new QMessageBox(QMessageBox::Critical, qtText(host::startupFailureCaption),
            qtText(host::startupFailureText(reason)), QMessageBox::Ok);
        box->setObjectName(QStringLiteral("host_startup_failure_box"));
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QMessageBox::finished, box, [] { QCoreApplication::exit(host::exitStartupFailed); });
        box->open();
    });
    m_engine->run();
    m_engine->scheduleFrame();
    return true;
}

void QtMainWindow::OnDestroy()
{
    if (m_acceptingDrops) {
        if (QWindow *window = windowHandle())
            window->removeEventFilter(this);
        setAcceptDrops(false);
        m_acceptingDrops = false;
    }
    m_fileDropChannel.reset();
    m_systemMenuChannel.reset();
    if (m_engine) {
        // The app's menus die with the engine's view; they leave the bar first.
        for (QMenu *menu : std::as_const(m_appMenus))
            menuBar()->removeAction(menu->menuAction());
        m_appMenus.clear();
        m_engine.reset();
    }
}

void QtMainWindow::_buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->clear();
    m_actions.clear();
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);

    const std::function<void(QMenu *, const std::vector<host::MenuItemDefinition> &)> fill =
        [&](QMenu *menu, const std::vector<host::MenuItemDefinition> &items) {
            for (const host::MenuItemDefinition &item : items) {
                switch (item.kind) {
                case host::MenuItemDefinition::Kind::Separator:
                    menu->addSeparator();
                    break;
                case host::MenuItemDefinition::Kind::Submenu:
                    fill(menu->addMenu(qtText(item.label)), item.submenu);
                    break;
                case host::MenuItemDefinition::Kind::Command: {
                    QAction *action = menu->addAction(qtText(item.label));
                    const int id = item.commandId;
                    const bool language = std::any_of(host::LanguageMenuItems.begin(), host::LanguageMenuItems.end(),
                        [id](const host::LanguageMenuItem &l) { return l.commandId == id; });
                    if (language) {
                        action->setCheckable(true);
                        action->setChecked(item.checked);
                        m_languageGroup->addAction(action);
                    }
                    connect(action, &QAction::triggered, this, [this, id] { handleMenuCommand(id); });
                    m_actions.insert(id, action);
                    break;
                }
                }
            }
        };
    for (const host::MenuDefinition &definition : host::nativeMenuBar())
        fill(bar->addMenu(qtText(definition.title)), definition.items);
}

void QtMainWindow::_addAppMenus(const QList<QMenu *> &menus)
{
    // The app's declared menus lead to the same dialogs and language change as the window's own
    // bar; beside it they would show every menu twice, so they appear only on a window without one.
    if (menuBar()->actions().size() > m_appMenus.size())
        return;
    for (QMenu *menu : menus) {
        if (!menu || m_appMenus.contains(menu))
            continue;
        menuBar()->addMenu(menu);
        m_appMenus.append(menu);
        connect(menu, &QObject::destroyed, this, [this, menu] { m_appMenus.removeAll(menu); });
    }
}

void QtMainWindow::handleMenuCommand(int commandId)
{
    using Action = host::MenuCommandOutcome::Action;
    const host::MenuCommandOutcome outcome = host::dispatchMenuCommand(commandId, m_systemMenuChannel.has_value());
    if (outcome.checkLanguageCommand != 0) {
        if (QAction *item = m_actions.value(outcome.checkLanguageCommand))
            item->setChecked(true); // the group unchecks the other
    }
    switch (outcome.action) {
    case Action::Exit:
        close();
        break;
    case Action::SendSystemMenu:
        if (m_systemMenuChannel)
            m_systemMenuChannel->invokeMethod(outcome.method, outcome.argument);
        break;
    case Action::ShowUpdateMessageBox:
    case Action::ShowAboutMessageBox: {
        const host::MessageBoxText text =
            outcome.action == Action::ShowUpdateMessageBox ? host::updateMessageBox() : host::aboutMessageBox();
        auto *box =
            new QMessageBox(QMessageBox::Information, qtText(text.caption), qtText(text.text), QMessageBox::Ok, this);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        break;
    }
    case Action::Nothing:
    case Action::NotAMenuCommand:
        break;
    }
}

void QtMainWindow::handleDroppedUrls(const QList<QUrl> &urls)
{
    // The file system's own bytes, from the address's percent-encoded path: decoding it to a text
    // first would put replacement characters in a name that is not UTF-8.
    std::vector<std::string> items;
    for (const QUrl &url : urls) {
        const QByteArray path =
            url.isLocalFile() ? QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()) : QByteArray();
        items.emplace_back(path.constData(), std::size_t(path.size()));
    }
    const std::vector<std::string> paths = host::collectNativeDroppedPaths(items);
    if (m_fileDropChannel && !paths.empty())
        m_fileDropChannel->sendDroppedPaths(paths);
}

void QtMainWindow::raiseFromAnotherInstance()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    // A window still waiting for the app's first frame shows itself when it comes.
    if (isVisible()) {
        raise();
        activateWindow();
    }
    host::trace("raised");
}

void QtMainWindow::closeEvent(QCloseEvent *event)
{
    OnDestroy();
    event->accept();
    QMainWindow::closeEvent(event);
    if (m_quitOnClose)
        QCoreApplication::exit(0);
}

bool QtMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Paint && m_awaitingFirstPaint) {
        // Once the frame this paint belongs to has gone to the screen.
        m_awaitingFirstPaint = false;
        removeEventFilter(this);
        // With the number of widgets then: the start-up benchmark builds its styled reference
        // window with as many.
        QTimer::singleShot(0, [] {
            const QByteArray line = "painted (" + QByteArray::number(QApplication::allWidgets().size()) + " widgets)";
            host::trace(line.constData());
        });
    }
    if (watched == windowHandle() && m_acceptingDrops) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            if (!carriesLocalFiles(drag->mimeData()))
                break;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (!carriesLocalFiles(drop->mimeData()))
                break;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            handleDroppedUrls(drop->mimeData()->urls());
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
