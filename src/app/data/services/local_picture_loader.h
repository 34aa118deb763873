#pragma once
// Pictures of the local disk that the user chose (a course cover being picked), decoded on a worker
// thread under the image loader's limits (NetworkImageLoader::decode: size of the file and of the
// picture capped) and kept in a small memory cache by path and modification time.
//
//   LocalPictureLoader::shared().request(path, this, [this](const QImage &picture) { ... });
//
// `done` runs once, later, on this thread, never from inside request(), unless `receiver` is gone
// by then. The picture is null for a missing, unreadable, too large or unknown file.

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <vector>

class LocalPictureLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 memoryLimit = 32 * 1024 * 1024;

    using Callback = std::function<void(const QImage &picture)>;

    explicit LocalPictureLoader(QObject *parent = nullptr);
    ~LocalPictureLoader() override;

    // The application's loader (made on first use, owned by the application).
    static LocalPictureLoader &shared();

    void request(const QString &path, QObject *receiver, Callback done);
    // The cache key of a file's picture: its absolute path and modification time.
    static QString keyOf(const QString &path);
    // How many files are being read or decoded.
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Waiter {
        bool hasReceiver = false;
        QPointer<QObject> receiver;
        Callback done;
    };

    void _finish(const QString &key, const QImage &picture);

    QCache<QString, QImage> m_memory;
    QHash<QString, std::vector<Waiter>> m_pending;
    QThreadPool m_decoders;
};
