// The journey driver: loaded into the Orvana program (as the first preloaded library) by the
// end-to-end tests, never linked into it. When the program's application object is made, it
// connects to the test's local server (named in ORVANA_JOURNEY_SERVER) and carries out the test's
// steps on the program's screen, one at a time (screen.h): finding widgets by their keys, reading
// what they show, clicking, typing and scrolling as a user does. The program itself is started
// as a user starts it, with its own settings and the system's secret store.

#include "support/journey/journey_wire.h"
#include "support/journey/screen.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cstdlib>

namespace testsupport {

namespace {

QVariant shownOrNull(QWidget *widget)
{
    return widget ? QVariant(screen::read(widget).toMap()) : QVariant();
}

QVariant carryOut(const QVariantMap &step)
{
    const QString op = step.value(QStringLiteral("op")).toString();
    const QString key = step.value(QStringLiteral("key")).toString();
    const int ms = step.value(QStringLiteral("ms"), 30000).toInt();
    if (op == u"find")
        return shownOrNull(screen::find(key));
    if (op == u"findAll") {
        QVariantList all;
        for (QWidget *widget : screen::findAll(key))
            all << screen::read(widget).toMap();
        return all;
    }
    if (op == u"waitFor")
        return shownOrNull(screen::waitFor(key, ms));
    if (op == u"waitUntilGone")
        return screen::waitUntilGone(key, ms);
    if (op == u"text")
        return screen::text(key);
    if (op == u"waitForText")
        return screen::waitForText(key, step.value(QStringLiteral("expected")).toString(), ms);
    if (op == u"click")
        return screen::click(key, step.value(QStringLiteral("at"), QPoint(-1, -1)).toPoint(), ms);
    if (op == u"type")
        return screen::type(key, step.value(QStringLiteral("text")).toString(), ms);
    if (op == u"press") {
        screen::press(Qt::Key(step.value(QStringLiteral("pressed")).toInt()),
            Qt::KeyboardModifiers(step.value(QStringLiteral("modifiers")).toInt()));
        return true;
    }
    if (op == u"typeHere") {
        screen::typeHere(step.value(QStringLiteral("text")).toString());
        return true;
    }
    if (op == u"choose")
        return screen::choose(key, step.value(QStringLiteral("entry")).toString(), ms);
    if (op == u"scrollToFind")
        return shownOrNull(screen::scrollToFind(key, step.value(QStringLiteral("within")).toString(), ms));
    if (op == u"picture") {
        QWidget *widget = key.isEmpty() ? screen::waitForMainWindow(0) : screen::find(key);
        return widget ? QVariant(widget->grab().toImage()) : QVariant();
    }
    if (op == u"mainWindow")
        return shownOrNull(screen::waitForMainWindow(ms));
    if (op == u"describe")
        return screen::describe(key.isEmpty() ? screen::waitForMainWindow(0) : screen::find(key));
    if (op == u"shownKeys")
        return screen::shownKeys();
    if (op == u"idle")
        return screen::waitForRequestsToEnd(ms);
    return QVariant();
}

class JourneyDriver : public QObject {
public:
    JourneyDriver(const QString &server, QObject *parent) : QObject(parent)
    {
        connect(&m_socket, &QLocalSocket::readyRead, this, [this] { _takeSteps(); });
        // The test went: the program goes with it.
        connect(&m_socket, &QLocalSocket::disconnected, this, [] { QCoreApplication::exit(3); });
        m_socket.connectToServer(server);
        if (!m_socket.waitForConnected(10000))
            qFatal("journey driver: the test's server %s does not answer", qPrintable(server));
    }

private:
    void _takeSteps()
    {
        if (m_busy) // a step waiting in the event loop: the next one is read when it ends
            return;
        m_busy = true;
        while (const std::optional<QVariantMap> step = wire::receive(m_socket)) {
            if (step->value(QStringLiteral("op")).toString() == u"quit") {
                wire::send(m_socket, {{QStringLiteral("ok"), true}});
                // As the user quitting: the windows close, the program ends on its own.
                QTimer::singleShot(0, qApp, [] { screen::closeWindows(); });
                continue;
            }
            const QVariant value = carryOut(*step);
            wire::send(m_socket, {{QStringLiteral("ok"), true}, {QStringLiteral("value"), value}});
        }
        m_busy = false;
    }

    QLocalSocket m_socket;
    bool m_busy = false;
};

void startDriver()
{
    const QString server = qEnvironmentVariable(wire::serverVariable);
    if (server.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Made once the program runs its event loop, parented to the application (gone with it).
    QTimer::singleShot(0, qApp, [server] { new JourneyDriver(server, qApp); });
}

// The programs the app starts (the media scanner, the secret store's helpers) do not get it.
const bool preloadCleared = [] {
    unsetenv("LD_PRELOAD");
    return true;
}();

} // namespace

} // namespace testsupport

namespace {
void startJourneyDriver()
{
    testsupport::startDriver();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startJourneyDriver)
