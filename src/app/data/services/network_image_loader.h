#pragma once
// Pictures fetched from web addresses, for widgets that show a remote image (the certificate's QR
// tile). Kept small on purpose: one request per load, no cache.
//
//   QImage image = co_await NetworkImageLoader::load(url);   // null on any failure
//
// Never fails: a null image when the address is not an absolute http(s) address, when the server
// refuses or cannot be reached, after the time limit (ApiTimeouts::networkImage), when the body
// grows past maxBytes, or when it is no picture the image readers know or is larger than maxSide
// in either direction. No token is sent. The requests share one HTTP client that lives as long as
// the application.

#include <QCoroTask>
#include <QImage>
#include <QString>

class NetworkImageLoader {
public:
    NetworkImageLoader() = delete;

    static constexpr qint64 maxBytes = 4 * 1024 * 1024;
    static constexpr int maxSide = 4096;

    static QCoro::Task<QImage> load(QString url);
};
