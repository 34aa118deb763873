// Renders the host's main window with its native menu (and the app's menus, where they join the
// bar), in English and then in Arabic (switched through the host's language menu, as a user would),
// with the open language menu, to PNG files for a look by eye.
// Prints the time from the window's creation to its first showing.
// Usage: bench_host_window [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "main/app_engine_impl.h"
#include "platform/qt/qt_main_window.h"
#include "support/spin.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTextStream>

#include <functional>

namespace {

using testsupport::settle;
using testsupport::waitFor;

// The window with one of its menus drawn open below its title in the bar.
QImage withMenuOpen(QMainWindow &window, QMenu *menu, int barIndex)
{
    QImage image = window.grab().toImage();
    menu->adjustSize();
    const QImage popup = menu->grab().toImage();
    const QRect title = window.menuBar()->actionGeometry(window.menuBar()->actions().at(barIndex));
    QPoint at = window.menuBar()->mapTo(&window, title.bottomLeft());
    if (window.layoutDirection() == Qt::RightToLeft)
        at.setX(window.menuBar()->mapTo(&window, title.bottomRight()).x() - popup.width());
    QPainter painter(&image);
    painter.drawImage(at, popup);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("host_window");
    QDir().mkpath(out);
    QTextStream console(stdout);

    QtMainWindow window(engine::EngineProject{}, [](engine::EngineProject project) {
        AppRoot::Services services{
            std::make_shared<MemoryPreferenceStore>(), std::make_shared<MemorySecretStore>(), {}};
        AppMainSteps steps = AppMainSteps::standard();
        steps.initializeBaseAddress = {}; // no server needed for a look at the window
        return std::make_unique<AppEngineImpl>(std::move(project), steps, services);
    });
    bool shown = false;
    QElapsedTimer clock;
    qint64 firstFrameMs = -1;
    QObject::connect(&window, &QtMainWindow::shownAfterFirstFrame, [&] {
        shown = true;
        firstFrameMs = clock.elapsed();
    });
    clock.start();
    if (!window.Create(u"Orvana", {0, 0, 1280, 720}) || !waitFor([&] { return shown; }, 20000)) {
        console << "the window did not come up\n";
        return 1;
    }
    console << "window created and shown after the app's first frame in " << firstFrameMs << " ms\n";
    window.setWindowState(Qt::WindowNoState);
    window.resize(1280, 720);
    settle(300);
    // The app's own menus join the bar only on a window without a native menu of its own; here the
    // host's menus (File, Settings, Help) stand alone.
    const bool appMenusInBar = window.menuBar()->actions().size() >= 6;

    QStringList written;
    const auto save = [&](const QImage &image, const QString &name) {
        const QString path = out + QLatin1Char('/') + name;
        if (image.save(path))
            written << path;
    };
    for (const int languageCommand : {1100, 1101}) {
        const QString lang = languageCommand == 1100 ? QStringLiteral("en") : QStringLiteral("ar");
        window.handleMenuCommand(languageCommand);
        settle(300);
        save(window.grab().toImage(), QStringLiteral("host_window_%1.png").arg(lang));

        const QList<QAction *> bar = window.menuBar()->actions();
        QMenu *hostSettings = bar.at(1)->menu();
        QMenu *hostLanguages = hostSettings->actions().at(0)->menu();
        save(withMenuOpen(window, hostLanguages, 1), QStringLiteral("host_language_menu_%1.png").arg(lang));
        if (!appMenusInBar)
            continue;
        QMenu *appSettings = bar.at(4)->menu();
        QMenu *appLanguages = appSettings->actions().at(0)->menu();
        save(withMenuOpen(window, appSettings, 4), QStringLiteral("app_settings_menu_%1.png").arg(lang));
        save(withMenuOpen(window, appLanguages, 4), QStringLiteral("app_language_menu_%1.png").arg(lang));
        save(withMenuOpen(window, bar.at(3)->menu(), 3), QStringLiteral("app_orvana_menu_%1.png").arg(lang));
    }
    for (const QString &path : std::as_const(written))
        console << path << "\n";
    return written.size() == (appMenusInBar ? 10 : 4) ? 0 : 1;
}
