/*
 * Builds clipboard content that carries a text with its privacy markers, and hands it to the
 * clipboard after telling the observer, if one is set. The observer is a single process-wide slot
 * shared by copy and setObserver.
 */
#include "core/platform/secret_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <utility>

namespace {

SecretClipboard::Observer &secretClipboardObserver()
{
    static SecretClipboard::Observer observer;
    return observer;
}

// A clipboard format of Windows by its registered name, through Qt's Windows mime converter.
QString windowsClipboardFormat(const char *name)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(name));
}

} // namespace

QMimeData *SecretClipboard::mimeDataFor(const QString &text)
{
    // Made without an owner: whoever calls this must delete it or pass it on.
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    const QByteArray zero(4, '\0'); // a DWORD of 0
    data->setData(windowsClipboardFormat("ExcludeClipboardContentFromMonitorProcessing"), zero);
    data->setData(windowsClipboardFormat("CanIncludeInClipboardHistory"), zero);
    data->setData(windowsClipboardFormat("CanUploadToCloudClipboard"), zero);
    return data;
}

void SecretClipboard::copy(const QString &text)
{
    if (const Observer &observer = secretClipboardObserver())
        observer(text);
    // The clipboard takes ownership of the data, so it is built only once a clipboard is known to
    // exist.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(mimeDataFor(text));
}

SecretClipboard::Observer SecretClipboard::setObserver(Observer observer)
{
    // The earlier observer goes back to the caller, which lets nested ScopedObservers restore each
    // other in turn.
    return std::exchange(secretClipboardObserver(), std::move(observer));
}
