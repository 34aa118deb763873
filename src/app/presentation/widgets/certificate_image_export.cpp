/*
 * Renders a widget to an image and stores it as a PNG in the downloads folder. save runs the steps
 * in order: a turn of the event loop, rendering on the calling thread, then encoding and writing
 * on a worker thread. The helpers report failure through a null image, empty bytes or an error
 * text, and save turns these into exceptions.
 */
#include "presentation/widgets/certificate_image_export.h"

#include "core/localization/language.h"
#include "core/platform/user_folders.h"
#include "data/services/api_errors.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCoroTimer>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// What the worker thread reports: the failure's text, or none.
struct WriteOutcome {
    // False when no PNG bytes were produced; error is then empty, since no write was tried. An
    // error with encoded true means that the file could not be written.
    bool encoded = true;
    std::optional<QString> error;
};

WriteOutcome encodeAndWrite(const QImage &image, const QString &path)
{
    const QByteArray png = CertificateImageExport::encodePng(image);
    if (png.isEmpty())
        return {false, std::nullopt};
    return {true, CertificateImageExport::writeFile(path, png)};
}

// Kept out of the coroutine body: g++ 12 mishandles lambda captures written inside a coroutine.
QFuture<WriteOutcome> writeOnWorker(QImage image, QString path)
{
    // The lambda owns the image and path, so the worker does not depend on the caller's variables
    // staying alive.
    return QtConcurrent::run(
        [image = std::move(image), path = std::move(path)] { return encodeAndWrite(image, path); });
}

} // namespace

QString CertificateImageExport::sanitisedId(const QString &certificateId)
{
    QString id = certificateId;
    for (QChar &c : id) {
        // Works on single UTF-16 units and keeps the length: "AB/12 é" becomes "AB_12__", and a
        // character stored as a surrogate pair becomes two underscores.
        const char16_t u = c.unicode();
        const bool kept =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        if (!kept)
            c = QLatin1Char('_');
    }
    return id;
}

QString CertificateImageExport::fileName(const QString &certificateId)
{
    return QStringLiteral("VQ_Certificate_") + sanitisedId(certificateId) + QStringLiteral(".png");
}

QString CertificateImageExport::targetPath(const QString &certificateId)
{
    return UserFolders::filePath(UserFolders::downloadsFolder(), fileName(certificateId));
}

QImage CertificateImageExport::render(QWidget *widget, qreal ratio)
{
    // Written as !(ratio > 0) so that NaN is refused along with zero and negative ratios.
    if (!widget || widget->width() <= 0 || widget->height() <= 0 || !(ratio > 0))
        return {};
    // Rounded up so the last partial pixel is kept: a width of 333 at ratio 1.5 is 499.5 and
    // becomes 500.
    const QSize pixels(int(std::ceil(widget->width() * ratio)), int(std::ceil(widget->height() * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Must be set before rendering: it maps the widget's logical size onto the full image, which
    // would otherwise be filled only in part at ratios above 1.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves whatever the widget does not paint itself
    // transparent, as filled above.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QByteArray CertificateImageExport::encodePng(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

std::optional<QString> CertificateImageExport::writeFile(const QString &path, const QByteArray &bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path); // the target is replaced only by commit(); dropping the file removes the temporary
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write ") + shown + QStringLiteral(": ") + file.errorString();
    // A short count is a failure too, so a partly written file does not reach commit().
    if (file.write(bytes) != bytes.size())
        return QStringLiteral("Cannot write ") + shown + QStringLiteral(": ") + file.errorString();
    if (!file.commit())
        return QStringLiteral("Cannot write ") + shown + QStringLiteral(": ") + file.errorString();
    return std::nullopt;
}

QCoro::Task<QString> CertificateImageExport::save(QPointer<QWidget> card, QString certificateId, bool ar)
{
    // A zero timer suspends the coroutine until the event loop has run, so events already pending
    // can be handled before the card is rendered.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;

    // The card may have been destroyed during the wait; the QPointer is then null and ends in the
    // same exception as a failed render.
    const QImage image = card ? render(card) : QImage();
    if (image.isNull())
        throw ApiException(lang::pick(
            ar, QStringLiteral("Certificate canvas not ready."), QStringLiteral("لوحة الشهادة غير جاهزة بعد.")));
    const QString path = targetPath(certificateId);
    // Only the finished image goes to the worker, since widgets may be used on the GUI thread
    // alone.
    QFuture<WriteOutcome> writing = writeOnWorker(image, path);
    const WriteOutcome outcome = co_await writing;
    if (!outcome.encoded)
        throw ApiException(lang::pick(ar, QStringLiteral("Failed to encode certificate PNG."),
            QStringLiteral("تعذر ترميز صورة الشهادة بصيغة PNG.")));
    if (outcome.error)
        throw ApiFileError(*outcome.error);
    co_return path;
}
