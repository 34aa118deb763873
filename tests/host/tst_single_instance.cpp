// One running instance per user: the lock and the local socket in process, then the real program
// started twice (the second start ends with code 0 and raises the first), and a start after a
// crash of the first.

#include "platform/qt/qt_single_instance.h"
#include "support/test_main.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int startLimitMs = 90000; // generous: a loaded machine may take a while to start the app

// The program, started offscreen in a private user folder, with its milestones on stderr.
class Program {
public:
    // Programs made with the same home get the same environment, which lets a later start find the
    // lock and socket of an earlier one. The rest of the system environment is kept.
    explicit Program(const QString &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("ORVANA_HOST_TRACE"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home);
        // The log grows only while this process runs its event loop or one of QProcess's waiting
        // calls, so the tests poll said() with the QTRY macros.
        QObject::connect(&process, &QProcess::readyReadStandardError, &process,
            [this] { log += QString::fromUtf8(process.readAllStandardError()); });
    }
    // Ends a program still running when a failed check leaves the test early. This must happen
    // while log exists: it is declared after process, so it is destroyed first, and the handler
    // above writes to it.
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    // Returns before the program is up; callers wait for a milestone or for the process to finish.
    void start()
    {
        // CTest names the program; the sanitizer pass names the one built with the sanitizers.
        const QString sanitized = qEnvironmentVariable("ORVANA_SANITIZED_PROGRAM");
        process.start(sanitized.isEmpty() ? qEnvironmentVariable("ORVANA_PROGRAM") : sanitized,
            {QStringLiteral("--second-start-argument")});
    }
    // Searches everything logged so far, so an event stays true once it has been seen.
    bool said(const char *event) const { return log.contains(QStringLiteral("orvana-host: ") + QLatin1String(event)); }

    QProcess process;
    QString log;
};

QString privateHome(const QTemporaryDir &folder)
{
    QDir(folder.path()).mkpath(QStringLiteral("runtime"));
    // An XDG runtime folder must be open to its owner only (0700), while mkpath leaves the mode to
    // the umask.
    QFile::setPermissions(folder.path() + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder.path();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondAcquireFindsTheFirst();
    void onlyRaiseIsActedOn();
    void socketIsTheUsersOnly();
    void secondStartRaisesTheFirstAndEnds();
    void startAfterACrashTakesTheLock();
};

void TestSingleInstance::secondAcquireFindsTheFirst()
{
    QTemporaryDir folder;
    int raised = 0;
    QtSingleInstance first(folder.path());
    QCOMPARE(first.acquire([&] { ++raised; }), host::SingleInstanceState::Acquired);
    QtSingleInstance second(folder.path());
    QCOMPARE(second.acquire([] { QFAIL("the second instance is never raised"); }),
        host::SingleInstanceState::AlreadyRunning);
    second.raiseRunning();
    QTRY_COMPARE(raised, 1);

    // The first object is still alive here, so it is release() and not the destructor that frees
    // the lock for the third.
    first.release();
    QtSingleInstance third(folder.path());
    QCOMPARE(third.acquire({}), host::SingleInstanceState::Acquired);
}

void TestSingleInstance::onlyRaiseIsActedOn()
{
    QTemporaryDir folder;
    int raised = 0;
    QtSingleInstance first(folder.path());
    QCOMPARE(first.acquire([&] { ++raised; }), host::SingleInstanceState::Acquired);

    // Client and server share this thread: the wait runs the event loop so that the server can
    // read the bytes before abort() drops the connection.
    const auto send = [&](const QByteArray &bytes) {
        QLocalSocket client;
        client.connectToServer(first.socketPath());
        QVERIFY(client.waitForConnected(5000));
        client.write(bytes);
        QVERIFY(client.waitForBytesWritten(5000));
        QTest::qWait(50);
        client.abort();
    };
    // In turn: another command, the right word with more after it, 200 bytes with no line end, and
    // the wrong case.
    send("open /etc/passwd\n");
    send("raise now\n");
    send(QByteArray(200, 'r'));
    send("RAISE\n");
    QTest::qWait(50);
    QCOMPARE(raised, 0);
    // The exact line still works after the refused ones, so the zero above does not come from a
    // server that stopped listening.
    send("raise\n");
    QTRY_COMPARE(raised, 1);
}

void TestSingleInstance::socketIsTheUsersOnly()
{
    QTemporaryDir folder;
    QtSingleInstance first(folder.path());
    QCOMPARE(first.acquire({}), host::SingleInstanceState::Acquired);
    const QFileInfo socket(first.socketPath());
    QVERIFY(socket.exists());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No group or other bit may remain: mode 0700 leaves nothing under the mask, while 0755 would
    // leave read and execute for both and fail.
    QCOMPARE(socket.permissions() & others, QFileDevice::Permissions());
    // The default folder is the user's private runtime folder.
    QVERIFY(!QtSingleInstance::defaultFolder().isEmpty());
}

void TestSingleInstance::secondStartRaisesTheFirstAndEnds()
{
    QTemporaryDir folder;
    const QString home = privateHome(folder);
    Program first(home);
    first.start();
    // Without this wait the two starts would race for the lock, and the second could win it.
    QTRY_VERIFY_WITH_TIMEOUT(first.said("shown"), startLimitMs);

    Program second(home);
    second.start();
    QVERIFY(second.process.waitForFinished(startLimitMs));
    // Checked before the exit code, which means something only after a normal exit.
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), 0);
    QVERIFY(!second.said("shown")); // no window of its own
    QTRY_VERIFY_WITH_TIMEOUT(first.said("raised"), startLimitMs);
    QCOMPARE(first.process.state(), QProcess::Running);
}

void TestSingleInstance::startAfterACrashTakesTheLock()
{
    QTemporaryDir folder;
    const QString home = privateHome(folder);
    {
        Program crashed(home);
        crashed.start();
        QTRY_VERIFY_WITH_TIMEOUT(crashed.said("shown"), startLimitMs);
        crashed.process.kill(); // leaves its lock file and socket behind
        // The next start must not meet a process that is still alive.
        QVERIFY(crashed.process.waitForFinished(startLimitMs));
    }
    Program next(home);
    next.start();
    // A start that took the leftover lock for a running instance would end without a window, as
    // the second start does above, and never log this.
    QTRY_VERIFY_WITH_TIMEOUT(next.said("shown"), startLimitMs);
}

ORVANA_GUILESS_TEST(TestSingleInstance)
#include "tst_single_instance.moc"
