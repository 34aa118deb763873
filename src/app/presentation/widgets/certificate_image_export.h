#pragma once
// The certificate image file: a PNG of a certificate card as drawn on screen, rendered at 2.5
// device pixels per logical pixel, named "VQ_Certificate_" + the sanitised id + ".png" and
// written into the profile folder's Downloads folder when it exists, else into the profile folder
// (UserFolders). An existing file of that name is replaced; no folder is created.
//
// The file is written atomically: the bytes go to a temporary file beside the target, which
// replaces the target only once it is complete and flushed to disk. A failed export therefore
// leaves no partial file and keeps an earlier image of the same name.
//
//   QString path = co_await CertificateImageExport::save(card, certificate.certificateId(), isAr);

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

class CertificateImageExport {
public:
    CertificateImageExport() = delete;

    static constexpr qreal pixelRatio = 2.5;

    // The id with every character other than A-Z, a-z, 0-9, "_" and "-" replaced by "_".
    static QString sanitisedId(const QString &certificateId);
    // "VQ_Certificate_<sanitised id>.png"
    static QString fileName(const QString &certificateId);
    // The file's full path, with the platform's separators (the folders are looked at now).
    static QString targetPath(const QString &certificateId);

    // The widget and its children at `ratio` device pixels per logical pixel (size: the widget's
    // logical size times `ratio`, rounded up); transparent where the widget paints nothing.
    static QImage render(QWidget *widget, qreal ratio = pixelRatio);
    // The image as PNG bytes; empty when it cannot be encoded.
    static QByteArray encodePng(const QImage &image);
    // Writes `bytes` to `path` atomically and flushed; the failure's text, or none.
    static std::optional<QString> writeFile(const QString &path, const QByteArray &bytes);

    // The whole export of `card`: first lets the event loop run once (so that the caller's busy
    // state is drawn), then renders the card, encodes and writes it on a worker thread, and gives
    // the written file's path. Fails with "Certificate canvas not ready." when the card is gone or
    // not laid out, "Failed to encode certificate PNG." when no bytes come back (the Arabic texts
    // when `ar`), or with the file error's text.
    static QCoro::Task<QString> save(QPointer<QWidget> card, QString certificateId, bool ar);
};
