// The system secret store against a real Secret Service (run inside a private D-Bus session with an
// unlocked keyring).

#include "core/platform/keychain_secret_store.h"
#include "support/await.h"
#include "support/test_main.h"

#include <QTest>
#include <QUuid>

using testsupport::await;
using Status = SecretStore::Status;

// Drives the secret store through write, read, overwrite and remove against a live service,
// waiting for each returned task before the next call. Each method builds its own stores. What is
// shared between tests is the keyring itself, so entries written here are removed again before a
// test ends.
class SecretStoreKeychainTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip()
    {
        KeychainSecretStore store(QStringLiteral("OrvanaTest"));
        // The fresh UUID gives a name no earlier run can have left behind, so the first read is
        // bound to report notFound.
        const QString name = QStringLiteral("vq_auth_token_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The separator, the blanks and the two non-Latin-1-safe scripts must all come back
        // unchanged, which a lossy text conversion would break.
        const QString token = QStringLiteral("12|aBc-token with blanks, ünïcode and عربي");

        const auto missing = await(store.read(name));
        QCOMPARE(missing.status, Status::notFound);
        QVERIFY(missing.value.isEmpty());

        QCOMPARE(await(store.write(name, token)), Status::ok);
        const auto stored = await(store.read(name));
        QCOMPARE(stored.status, Status::ok);
        QCOMPARE(stored.value, token);

        // Writing an existing name replaces its value, so the next read yields "second" and not
        // the token.
        QCOMPARE(await(store.write(name, QStringLiteral("second"))), Status::ok);
        QCOMPARE(await(store.read(name)).value, QStringLiteral("second"));

        QCOMPARE(await(store.remove(name)), Status::ok);
        QCOMPARE(await(store.read(name)).status, Status::notFound);
        QCOMPARE(await(store.remove(name)), Status::ok); // removing again is harmless
        QVERIFY(!store.knownUnavailable());
    }

    void entriesAreKeptApartByServiceAndName()
    {
        KeychainSecretStore first(QStringLiteral("OrvanaTestA"));
        KeychainSecretStore second(QStringLiteral("OrvanaTestB"));
        const QString name = QStringLiteral("entry");
        QCOMPARE(await(first.write(name, QStringLiteral("a"))), Status::ok);
        QCOMPARE(await(second.read(name)).status, Status::notFound);
        QCOMPARE(await(first.read(QStringLiteral("other"))).status, Status::notFound);
        QCOMPARE(await(first.remove(name)), Status::ok);
    }

    void storeMayGoAwayWhileWaiting()
    {
        // The answer of a job whose store has been destroyed must not touch the store.
        auto store = std::make_unique<KeychainSecretStore>(QStringLiteral("OrvanaTest"));
        auto task = store->write(QStringLiteral("late"), QStringLiteral("x"));
        // The task is still held here and is awaited after its store is gone; the write must
        // nevertheless finish with ok.
        store.reset();
        QCOMPARE(await(std::move(task)), Status::ok);
        KeychainSecretStore again(QStringLiteral("OrvanaTest"));
        QCOMPARE(await(again.remove(QStringLiteral("late"))), Status::ok);
    }
};

ORVANA_GUILESS_TEST(SecretStoreKeychainTest)
#include "tst_secret_store_keychain.moc"
