// The system secret store where no secret service can be reached: it must say "unavailable"
// promptly, never fall back to a clear-text file, and not wait again for the rest of the run.

#include "core/platform/keychain_secret_store.h"
#include "core/platform/memory_secret_store.h"
#include "support/await.h"
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using testsupport::await;
using Status = SecretStore::Status;

class SecretStoreTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // No session bus and nothing to autolaunch one with; a private home so that a clear-text
        // fallback file, if one were written, would be found below.
        QVERIFY(m_home.isValid());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.filePath(QStringLiteral("run"))));
        QDir().mkpath(m_home.filePath(QStringLiteral("run")));
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".local/share"))));
    }

    void unavailableWithoutSessionBus()
    {
        KeychainSecretStore store(QStringLiteral("OrvanaTest"), std::chrono::seconds(5));
        const QString name = QStringLiteral("vq_auth_token");

        QCOMPARE(
            await(store.write(name, QStringLiteral("secret-token")), std::chrono::seconds(15)), Status::unavailable);
        QCOMPARE(await(store.read(name), std::chrono::seconds(15)).status, Status::unavailable);
        QCOMPARE(await(store.remove(name), std::chrono::seconds(15)), Status::unavailable);

        // Nothing was written in the clear.
        QDirIterator files(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("secret-token"), qPrintable(file.fileName()));
        }
    }

    void unavailableWhenTheBusNeverAnswers()
    {
        // A session bus address whose peer accepts and then stays silent.
        QLocalServer silentBus;
        QList<QLocalSocket *> held;
        QObject::connect(&silentBus, &QLocalServer::newConnection, [&] {
            while (QLocalSocket *peer = silentBus.nextPendingConnection())
                held.append(peer);
        });
        const QString socketPath = m_home.filePath(QStringLiteral("silent-bus"));
        QVERIFY(silentBus.listen(socketPath));
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("unix:path=") + QFile::encodeName(socketPath));

        KeychainSecretStore store(QStringLiteral("OrvanaTest"), std::chrono::seconds(2));
        QCOMPARE(
            await(store.read(QStringLiteral("vq_auth_token")), std::chrono::seconds(15)).status, Status::unavailable);
        QVERIFY(store.knownUnavailable());

        // Once known, the store answers at once and does not queue behind the silent job.
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(await(store.write(QStringLiteral("vq_auth_token"), QStringLiteral("t")), std::chrono::seconds(15)),
            Status::unavailable);
        QCOMPARE(await(store.remove(QStringLiteral("vq_auth_token")), std::chrono::seconds(15)), Status::unavailable);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void memoryStore()
    {
        MemorySecretStore store;
        QCOMPARE(await(store.read(QStringLiteral("a"))).status, Status::notFound);
        QCOMPARE(await(store.write(QStringLiteral("a"), QStringLiteral("1"))), Status::ok);
        QCOMPARE(await(store.read(QStringLiteral("a"))).value, QStringLiteral("1"));
        store.setFailure(Status::unavailable);
        QCOMPARE(await(store.read(QStringLiteral("a"))).status, Status::unavailable);
        QCOMPARE(await(store.write(QStringLiteral("a"), QStringLiteral("2"))), Status::unavailable);
        store.setFailure(Status::ok);
        QCOMPARE(await(store.remove(QStringLiteral("a"))), Status::ok);
        QCOMPARE(await(store.remove(QStringLiteral("a"))), Status::ok);
        QVERIFY(store.entries().isEmpty());
    }
};

ORVANA_GUILESS_TEST(SecretStoreTest)
#include "tst_secret_store.moc"
