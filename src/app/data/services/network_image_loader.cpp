#include "data/services/network_image_loader.h"

#include "data/services/api_timeouts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The shared HTTP client, owned by the application (a client deleted mid-request would delete its
// replies without `finished`, and the waiting load would never resume).
QNetworkAccessManager *sharedNetwork()
{
    static QPointer<QNetworkAccessManager> network;
    if (!network && QCoreApplication::instance()) {
        network = new QNetworkAccessManager(QCoreApplication::instance());
        network->setAutoDeleteReplies(false);
        network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return network;
}

std::shared_ptr<QNetworkReply> hold(QNetworkReply *reply)
{
    return std::shared_ptr<QNetworkReply>(reply, [](QNetworkReply *r) {
        r->disconnect();
        if (r->isRunning())
            r->abort();
        r->deleteLater();
    });
}

QImage decode(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > NetworkImageLoader::maxSide || size.height() > NetworkImageLoader::maxSide)
        return {};
    return reader.read();
}

} // namespace

QCoro::Task<QImage> NetworkImageLoader::load(QString url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        co_return QImage();
    QNetworkAccessManager *network = sharedNetwork();
    if (!network)
        co_return QImage();

    const std::shared_ptr<QNetworkReply> reply = hold(network->get(QNetworkRequest(address)));
    QNetworkReply *raw = reply.get();
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [raw](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            raw->abort();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, raw, &QNetworkReply::abort);
    limit.start(ApiTimeouts::scaled(ApiTimeouts::networkImage));
    if (raw->isRunning())
        co_await raw;
    limit.stop();

    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (raw->error() != QNetworkReply::NoError || status != 200)
        co_return QImage();
    const QByteArray body = raw->readAll();
    if (body.size() > maxBytes)
        co_return QImage();
    co_return decode(body);
}
