/*
 * Fetches web pictures, decodes them on worker threads and keeps them in a memory cache, with an
 * optional disk cache below it. A request that misses memory passes through _start(), _fetched()
 * and a decoder to _finish(), which caches the picture and calls the waiters; failures take the
 * same way out with a null picture. m_pending holds one entry per address from the first request
 * until _finish(), so later requests for it join instead of fetching again. Only decode() runs on
 * the workers; the tables belong to the loader's thread.
 */
#include "data/services/network_image_loader.h"

#include "data/services/api_timeouts.h"
#include "data/services/network_reply.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <coroutine>

namespace {

// A fetchable picture address: absolute http(s) with a host.
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// The prefix keeps a resource path from sharing a cache entry with a web address of the same
// spelling.
QString assetKey(const QString &path)
{
    return QStringLiteral("asset:") + path;
}

// At least 1, so each kept picture counts towards the cache limit.
qint64 costOf(const QImage &picture)
{
    return qMax<qint64>(1, picture.sizeInBytes());
}

// Resumes the awaiting coroutine with the picture that the loader hands back.
struct PictureAwaiter {
    NetworkImageLoader *loader = nullptr;
    QString url;
    QImage picture = {};

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // With no receiver the fetch is not dropped as unwanted. request() calls back only after
        // it has returned, so the coroutine is not resumed from inside await_suspend().
        loader->request(url, nullptr, [this, waiting](const QImage &result) {
            picture = result;
            waiting.resume();
        });
    }
    // Moves the picture out, so an awaiter serves a single co_await.
    QImage await_resume() { return std::move(picture); }
};

} // namespace

NetworkImageLoader::NetworkImageLoader(QObject *parent) : QObject(parent)
{
    m_memory.setMaxCost(defaultMemoryLimit);
    // Decoding is short and memory-bound: two workers keep the UI thread free without crowding
    // the machine.
    m_decoders.setMaxThreadCount(2);
    m_decoders.setObjectName(QStringLiteral("NetworkImageLoader decoders"));
}

NetworkImageLoader::~NetworkImageLoader()
{
    // Replies end without reaching a half-destroyed loader; decoders finish before the members go.
    for (const std::shared_ptr<Pending> &pending : std::as_const(m_pending)) {
        if (QNetworkReply *reply = pending->reply) {
            // abort() emits finished() at once; still connected, it would run _fetched() and
            // remove entries from m_pending during this loop.
            reply->disconnect(this);
            reply->abort();
        }
        for (Waiter &waiter : pending->waiters)
            QObject::disconnect(waiter.watch);
    }
    m_decoders.clear();
    m_decoders.waitForDone();
}

NetworkImageLoader &NetworkImageLoader::shared()
{
    // The QPointer turns null when the application object deletes the loader, so no dangling
    // pointer is returned.
    static QPointer<NetworkImageLoader> loader;
    if (!loader) {
        loader = new NetworkImageLoader(QCoreApplication::instance());
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (!cache.isEmpty())
            loader->setDiskCacheDirectory(QDir(cache).filePath(QStringLiteral("thumbnails")));
    }
    return *loader;
}

QCoro::Task<QImage> NetworkImageLoader::load(QString url)
{
    // A named local lives in the coroutine frame, which keeps the `this` captured by the callback
    // valid until the picture arrives.
    PictureAwaiter awaiter{&shared(), std::move(url)};
    QImage picture = co_await awaiter;
    co_return picture;
}

// Looks in memory only and starts no fetch; a null picture means it is not there. The address is
// trimmed as in request(), so both use the same key.
QImage NetworkImageLoader::cached(const QString &url)
{
    const QImage *picture = m_memory.object(url.trimmed());
    return picture ? *picture : QImage();
}

void NetworkImageLoader::request(const QString &url, QObject *receiver, Callback done)
{
    const QString key = url.trimmed();
    if (const QImage *picture = m_memory.object(key)) {
        _deliverLater(receiver, std::move(done), *picture);
        return;
    }
    // An address that cannot be fetched is answered later with a null picture, like a failed
    // fetch, so callers need only one path for failure.
    if (!isWebAddress(QUrl(key, QUrl::StrictMode))) {
        _deliverLater(receiver, std::move(done), QImage());
        return;
    }

    Waiter waiter;
    // Kept apart from the pointer, which is null both for a destroyed receiver and for none given;
    // only the first means that nobody waits.
    waiter.hasReceiver = receiver != nullptr;
    waiter.receiver = receiver;
    waiter.done = std::move(done);
    if (receiver) {
        waiter.watch = connect(receiver, &QObject::destroyed, this, [this, key] {
            // After the current event: a widget rebuilt in the same turn asks for it again.
            QTimer::singleShot(0, this, [this, key] { _dropIfUnwanted(key); });
        });
    }

    auto found = m_pending.find(key);
    if (found != m_pending.end()) {
        found.value()->waiters.push_back(std::move(waiter));
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->waiters.push_back(std::move(waiter));
    // Entered before the fetch starts, because _fetched() ignores a reply whose key has no entry.
    m_pending.insert(key, pending);
    _start(key, pending);
}

// Unlike request(), this reads and decodes on the calling thread and returns the picture directly.
// Failures are not remembered, so each call for a bad path tries again.
QImage NetworkImageLoader::asset(const QString &path)
{
    const QString relative = path.trimmed();
    if (relative.isEmpty())
        return {};
    const QString key = assetKey(relative);
    if (const QImage *picture = m_memory.object(key))
        return *picture;
    // Only the app's own resources: a stored address never names a file of the disk.
    const QString resource = QStringLiteral(":/") + relative;
    if (!resource.startsWith(QLatin1String(":/")) || !QFile::exists(resource))
        return {};
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return {};
    const QImage picture = decode(file.readAll());
    if (!picture.isNull())
        _remember(key, picture);
    return picture;
}

void NetworkImageLoader::setMemoryLimit(qint64 bytes)
{
    // Lowering the limit evicts pictures right away; since each costs at least 1, a limit of 0
    // keeps none.
    m_memory.setMaxCost(qMax<qint64>(0, bytes));
}

qint64 NetworkImageLoader::memoryLimit() const
{
    return m_memory.maxCost();
}

qint64 NetworkImageLoader::memoryUsed() const
{
    return m_memory.totalCost();
}

void NetworkImageLoader::setDiskCacheDirectory(const QString &folder)
{
    // Only noted here: _network() installs the cache at the next fetch. An empty folder switches
    // the disk cache off.
    m_diskFolder = folder;
    m_diskCacheApplied = false;
}

void NetworkImageLoader::clear()
{
    // Pictures on disk and running fetches stay, so a fetch that ends later fills the memory
    // again.
    m_memory.clear();
}

// Runs on worker threads, for LocalPictureLoader too, so it must not use loader state. The steps
// go from cheap to costly: byte count, dimensions, then pixels.
QImage NetworkImageLoader::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return {};
    QByteArray data = bytes; // shares the bytes; QBuffer needs a non-const array
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Asks for the dimensions before any pixels are decoded, so a small file that announces a huge
    // picture is refused before memory is spent on it. A picture whose size the reader cannot tell
    // is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > maxSide || size.height() > maxSide)
        return {};
    // Shrinks while reading and keeps the proportions: with a limit of 1000, 4000 x 2000 would
    // become 1000 x 500.
    if (size.width() > maxDecodedSide || size.height() > maxDecodedSide)
        reader.setScaledSize(size.scaled(maxDecodedSide, maxDecodedSide, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // The formats the raster painter draws fastest.
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (picture.format() != format)
        picture.convertTo(format);
    return picture;
}

QNetworkAccessManager *NetworkImageLoader::_network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // The loader deletes replies itself, in _fetched(); a change here must keep exactly one
        // owner of that task.
        m_network->setAutoDeleteReplies(false);
        // Follows redirects, but not from https to http.
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    if (!m_diskCacheApplied) {
        // Set once per chosen folder, so later fetches keep the installed cache. setCache() takes
        // ownership of the new cache and deletes the previous one.
        m_diskCacheApplied = true;
        if (m_diskFolder.isEmpty()) {
            m_network->setCache(nullptr);
        } else {
            auto *disk = new QNetworkDiskCache;
            disk->setCacheDirectory(m_diskFolder);
            disk->setMaximumCacheSize(defaultDiskLimit);
            m_network->setCache(disk);
        }
    }
    return m_network;
}

void NetworkImageLoader::_start(const QString &key, const std::shared_ptr<Pending> &pending)
{
    QNetworkRequest request{QUrl(key, QUrl::StrictMode)};
    request.setRawHeader("Accept", "image/*");
    // A copy on disk is used even when it is stale; the network is asked only without one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply *reply = _network()->get(request);
    ++m_fetchCount;
    pending->reply = reply;

    // Stops at the announced size if there is one, otherwise once too much has arrived: an unknown
    // total is -1 and does not trip the test. The abort ends in _fetched() as an error.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
    // The time limit lives with the reply and dies with it.
    auto *limit = new QTimer(reply);
    limit->setSingleShot(true);
    limit->setTimerType(Qt::PreciseTimer);
    connect(limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit->start(ApiTimeouts::scaled(ApiTimeouts::networkImage));
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { _fetched(key, reply); });
}

void NetworkImageLoader::_fetched(const QString &key, QNetworkReply *reply)
{
    reply->deleteLater();
    // Only the reply that the entry currently holds may finish it; any other is just deleted.
    const auto found = m_pending.constFind(key);
    if (found == m_pending.constEnd() || found.value()->reply != reply)
        return;
    // From here _dropIfUnwanted() finds no reply to abort, so the picture is decoded and cached
    // even if its receivers have gone.
    found.value()->reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        _finish(key, QImage());
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.size() > maxBytes) {
        _finish(key, QImage());
        return;
    }
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, key, watcher] {
        watcher->deleteLater();
        _finish(key, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&m_decoders, &NetworkImageLoader::decode, body));
}

void NetworkImageLoader::_finish(const QString &key, const QImage &picture)
{
    // Leaves the table before any callback runs, so a callback may request the same address again:
    // it finds the picture in memory or, after a failure, starts a new fetch. The shared pointer
    // keeps the waiters alive meanwhile.
    const std::shared_ptr<Pending> pending = m_pending.take(key);
    if (!pending)
        return;
    if (!picture.isNull())
        _remember(key, picture);
    for (Waiter &waiter : pending->waiters) {
        QObject::disconnect(waiter.watch);
        // Checked right before each call, because an earlier callback in this loop may have
        // destroyed this receiver.
        if (waiter.hasReceiver && !waiter.receiver)
            continue;
        if (waiter.done)
            waiter.done(picture);
    }
}

void NetworkImageLoader::_dropIfUnwanted(const QString &key)
{
    const auto found = m_pending.constFind(key);
    if (found == m_pending.constEnd())
        return;
    // One waiter that is alive, or that came without a receiver, keeps the fetch going for all.
    const std::shared_ptr<Pending> pending = found.value();
    for (const Waiter &waiter : pending->waiters) {
        if (!waiter.hasReceiver || waiter.receiver)
            return; // still wanted
    }
    if (QNetworkReply *reply = pending->reply)
        reply->abort(); // ends in _fetched, which finishes the fetch with nobody to tell
}

void NetworkImageLoader::_deliverLater(QObject *receiver, Callback done, QImage picture)
{
    QPointer<QObject> guard(receiver);
    const bool hasReceiver = receiver != nullptr;
    // Queued even though the picture is at hand, so `done` does not run inside request(), where
    // the caller may still be setting itself up.
    QMetaObject::invokeMethod(
        this,
        [guard, hasReceiver, done = std::move(done), picture = std::move(picture)] {
            if (hasReceiver && !guard)
                return;
            if (done)
                done(picture);
        },
        Qt::QueuedConnection);
}

void NetworkImageLoader::_remember(const QString &key, const QImage &picture)
{
    // Checked first because QCache::insert() deletes at once an object that costs more than the
    // limit. The cache owns the new QImage, which shares its pixels with `picture`.
    const qint64 cost = costOf(picture);
    if (cost > m_memory.maxCost())
        return; // larger than the whole cache: shown, not kept
    m_memory.insert(key, new QImage(picture), cost);
}
