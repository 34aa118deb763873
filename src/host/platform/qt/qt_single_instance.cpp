/*
 * Lets the first start claim the user's session and later starts hand it a request. acquire takes
 * the lock, and only as its holder replaces the socket file and listens; raiseRunning is the other
 * side, a blocking client that writes one line to the same path. The lock alone decides who is
 * first, the socket merely carries the request. release, which the destructor also runs, undoes
 * both steps in reverse order.
 */
#include "qt_single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 maxRequestBytes = 64;
constexpr int clientWaitMs = 5000;
const QByteArray raiseRequest = "raise\n"_ba;

} // namespace

QtSingleInstance::QtSingleInstance(QString folder, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_lock(QDir(m_folder).filePath(u"orvana-desktop.lock"_s))
{
    // Held as long as the first instance runs, however long; a lock left by a process that died
    // is still recognised as stale.
    m_lock.setStaleLockTime(0);
}

QtSingleInstance::~QtSingleInstance()
{
    release();
}

QString QtSingleInstance::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString QtSingleInstance::lockPath() const
{
    return QDir(m_folder).filePath(u"orvana-desktop.lock"_s);
}

QString QtSingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(u"orvana-desktop.socket"_s);
}

host::SingleInstanceState QtSingleInstance::acquire(std::function<void()> onRaise)
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return host::SingleInstanceState::Unavailable;
    // A timeout of 0 makes this a single try without waiting. LockFailedError means another
    // process holds the lock; other errors, such as a folder without write permission, give
    // Unavailable.
    if (!m_lock.tryLock(0)) {
        return m_lock.error() == QLockFile::LockFailedError ? host::SingleInstanceState::AlreadyRunning
                                                            : host::SingleInstanceState::Unavailable;
    }
    m_locked = true;
    m_onRaise = std::move(onRaise);
    // The socket file of an instance that died is ours to replace: we hold the lock.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The result rests on the lock, so a failed listen still returns Acquired, but then no raise
    // request arrives.
    if (m_server->listen(socketPath()))
        connect(m_server, &QLocalServer::newConnection, this, [this] { _acceptConnections(); });
    return host::SingleInstanceState::Acquired;
}

void QtSingleInstance::_acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that says nothing is dropped after a while.
        QTimer::singleShot(clientWaitMs, Qt::PreciseTimer, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The limit applies to what has piled up unread: 64 bytes pass, 65 end the connection.
            // The request itself takes 6 bytes with its newline, and a partial line waits for the
            // next readyRead.
            if (socket->bytesAvailable() > maxRequestBytes) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(maxRequestBytes + 1);
            socket->disconnectFromServer();
            if (line == raiseRequest && m_onRaise)
                m_onRaise();
        });
    }
}

void QtSingleInstance::raiseRunning()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(clientWaitMs))
        return;
    socket.write(raiseRequest);
    // The socket is local to this function and needs no event loop, so the bytes must be flushed
    // here before it is destroyed.
    socket.waitForBytesWritten(clientWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(clientWaitMs);
}

void QtSingleInstance::release()
{
    // The server goes before the lock: closing it after the unlock could remove the socket file of
    // a new holder. Clearing the pointer and the flag makes a second call do nothing.
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_locked) {
        m_lock.unlock();
        m_locked = false;
    }
}
