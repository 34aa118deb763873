/*
 * Reads and decodes local pictures on one worker thread and hands them to callbacks on the
 * loader's own thread. request() answers from the memory cache, joins a read already pending for
 * the same key, or starts one; _finish() then caches the picture and calls the waiters. The cache
 * and the pending table are used only on the loader's thread, so they need no lock.
 */
#include "data/services/local_picture_loader.h"

#include "data/services/network_image_loader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QImage readPicture(const QString &path)
{
    // One byte more than the limit is read, so a file that grew after the size check is still
    // refused by decode().
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > NetworkImageLoader::maxBytes)
        return {};
    return NetworkImageLoader::decode(file.read(NetworkImageLoader::maxBytes + 1));
}

} // namespace

LocalPictureLoader::LocalPictureLoader(QObject *parent) : QObject(parent)
{
    m_memory.setMaxCost(memoryLimit);
    m_decoders.setMaxThreadCount(1);
    m_decoders.setObjectName(QStringLiteral("LocalPictureLoader decoder"));
}

LocalPictureLoader::~LocalPictureLoader()
{
    // Reads not yet started are dropped; only the running one is waited for.
    m_decoders.clear();
    m_decoders.waitForDone();
}

LocalPictureLoader &LocalPictureLoader::shared()
{
    static QPointer<LocalPictureLoader> loader;
    if (!loader)
        loader = new LocalPictureLoader(QCoreApplication::instance());
    return *loader;
}

// A file saved again gets a new key, so its old picture is not served.
QString LocalPictureLoader::keyOf(const QString &path)
{
    const QFileInfo info(path);
    return QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char(':') + info.absoluteFilePath();
}

void LocalPictureLoader::request(const QString &path, QObject *receiver, Callback done)
{
    const QString key = keyOf(path);
    // The flag tells "no receiver given" from "receiver destroyed"; the QPointer is null in both
    // cases.
    Waiter waiter{receiver != nullptr, receiver, std::move(done)};
    if (const QImage *picture = m_memory.object(key)) {
        const QImage copy = *picture;
        QTimer::singleShot(0, this, [waiter = std::move(waiter), copy] {
            if (waiter.done && (!waiter.hasReceiver || waiter.receiver))
                waiter.done(copy);
        });
        return;
    }
    auto found = m_pending.find(key);
    if (found != m_pending.end()) {
        found->push_back(std::move(waiter));
        return;
    }
    m_pending[key].push_back(std::move(waiter));
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, key, watcher] {
        watcher->deleteLater();
        _finish(key, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&m_decoders, readPicture, QFileInfo(path).absoluteFilePath()));
}

void LocalPictureLoader::_finish(const QString &key, const QImage &picture)
{
    // Taken out before the callbacks run, so one that calls request() again does not touch the
    // list being walked. A null picture is not cached, and the next request reads the file again.
    const std::vector<Waiter> waiters = m_pending.take(key);
    if (!picture.isNull())
        m_memory.insert(key, new QImage(picture), qMax<qint64>(1, picture.sizeInBytes()));
    for (const Waiter &waiter : waiters) {
        if (waiter.done && (!waiter.hasReceiver || waiter.receiver))
            waiter.done(picture);
    }
}
