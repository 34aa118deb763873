#pragma once
// QtSingleInstance: one running instance per user. The first instance holds a lock file in the
// user's private runtime folder and listens on a local socket beside it, reachable by this user
// only; a later start finds the lock held, connects, sends "raise" and ends. The first instance
// reads at most one short line per connection and acts on nothing but "raise".

#include "host_program.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

class QtSingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder`: where the lock and the socket live (default: the user's runtime folder).
    explicit QtSingleInstance(QString folder = defaultFolder(), QObject *parent = nullptr);
    ~QtSingleInstance() override;

    static QString defaultFolder();
    QString lockPath() const;
    QString socketPath() const;

    // Acquired: the lock is ours and the socket listens; `onRaise` runs for every "raise".
    host::SingleInstanceState acquire(std::function<void()> onRaise);
    // Asks the running instance to raise its window; waits a few seconds at most.
    void raiseRunning();
    void release();

private:
    void _acceptConnections();

    QString m_folder;
    QLockFile m_lock;
    bool m_locked = false;
    QLocalServer *m_server = nullptr;
    std::function<void()> m_onRaise;
};
