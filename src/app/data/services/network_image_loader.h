#pragma once
// Pictures fetched from web addresses (course thumbnails, the certificate's QR code), fetched once
// per address and shared by every widget that shows them.
//
//   NetworkImageLoader &images = NetworkImageLoader::shared();
//   QImage image = images.cached(url);                   // at once, when the memory cache holds it
//   if (image.isNull())
//       images.request(url, this, [this](const QImage &picture) { ... });  // null: show the fallback
//   QImage picture = co_await NetworkImageLoader::load(url);   // the same, awaited
//
// - One fetch per address: a request for an address that is already on its way waits for the
//   same reply; decoded pictures stay in a memory cache bounded in bytes (the least recently used
//   leave first); replies are kept in Qt's disk cache as far as their headers allow.
// - Decoding (QImageReader) runs on a worker thread; the result is handed back on the loader's
//   thread, always from the event loop (never from inside request()).
// - Never fails: the picture is null for an address that is not an absolute http(s) address, a
//   refusal or a connection failure, no answer within ApiTimeouts::networkImage, a body over
//   maxBytes, a picture larger than maxSide in either direction, or bytes no image reader knows.
//   A failure is not remembered: the next request asks again.
// - Pictures larger than maxDecodedSide are decoded scaled down, aspect kept.
// - A fetch whose receivers are all gone before it ends is cancelled.
// - No token is sent: pictures are public.

#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

class NetworkImageLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxBytes = 8 * 1024 * 1024;
    static constexpr int maxSide = 8192;
    static constexpr int maxDecodedSide = 1920;
    static constexpr qint64 defaultMemoryLimit = 64 * 1024 * 1024;
    static constexpr qint64 defaultDiskLimit = 64 * 1024 * 1024;

    using Callback = std::function<void(const QImage &picture)>;

    // A loader of its own, without a disk cache (tests, benchmarks).
    explicit NetworkImageLoader(QObject *parent = nullptr);
    ~NetworkImageLoader() override;

    // The application's loader (made on first use, owned by the application); its disk cache lives
    // in the user's cache folder under "thumbnails".
    static NetworkImageLoader &shared();
    // shared().request(url, ...) awaited; the picture, or a null image.
    static QCoro::Task<QImage> load(QString url);

    // The picture of `url` when the memory cache holds it, else a null image.
    QImage cached(const QString &url);
    // Asks for the picture of `url`; `done` runs once, later, on this thread, unless `receiver`
    // is given and gone by then.
    void request(const QString &url, QObject *receiver, Callback done);
    // A picture packaged with the app: the resource ":/<path>" ("assets/images/x.png"), never a
    // file of the disk. Null when there is none. Kept in the memory cache like network pictures.
    QImage asset(const QString &path);

    // The memory cache's bound, in bytes of decoded pictures.
    void setMemoryLimit(qint64 bytes);
    qint64 memoryLimit() const;
    qint64 memoryUsed() const;
    // Where replies are kept on disk; empty: nowhere. Takes effect for the next fetch.
    void setDiskCacheDirectory(const QString &folder);
    QString diskCacheDirectory() const { return m_diskFolder; }
    // Forgets the pictures in memory (fetches on their way go on).
    void clear();

    // How many fetches went to the network layer (for benchmarks and tests).
    int fetchCount() const { return m_fetchCount; }
    // How many fetches are on their way or being decoded.
    int pendingCount() const { return int(m_pending.size()); }

    // Decodes picture bytes under the limits above; null when they are no picture or too large.
    static QImage decode(const QByteArray &bytes);

private:
    struct Waiter {
        bool hasReceiver = false;
        QPointer<QObject> receiver;
        Callback done;
        QMetaObject::Connection watch; // the receiver's destroyed()
    };
    struct Pending {
        QPointer<QNetworkReply> reply;
        std::vector<Waiter> waiters;
    };

    QNetworkAccessManager *_network();
    void _start(const QString &key, const std::shared_ptr<Pending> &pending);
    void _fetched(const QString &key, QNetworkReply *reply);
    void _finish(const QString &key, const QImage &picture);
    void _dropIfUnwanted(const QString &key);
    void _deliverLater(QObject *receiver, Callback done, QImage picture);
    void _remember(const QString &key, const QImage &picture);

    QNetworkAccessManager *m_network = nullptr;
    QString m_diskFolder;
    bool m_diskCacheApplied = false;
    QCache<QString, QImage> m_memory;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    QThreadPool m_decoders;
    int m_fetchCount = 0;
};
