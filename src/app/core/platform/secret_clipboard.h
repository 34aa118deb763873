#pragma once
// Puts a secret (a generated password) on the clipboard marked as sensitive, so that clipboard
// managers keep it out of their history:
//   - Linux desktops: the text plus "x-kde-passwordManagerHint" = "secret" (honoured by the KDE
//     and other clipboard managers);
//   - Windows: the text plus "ExcludeClipboardContentFromMonitorProcessing", and
//     "CanIncludeInClipboardHistory" and "CanUploadToCloudClipboard" set to 0 (kept out of the
//     clipboard history and of cloud sync).
//
//   SecretClipboard::copy(credentialsLine);
//
// Tests watch the calls with a ScopedObserver; the text still reaches the clipboard.

#include <QString>

#include <functional>

class QMimeData;

class SecretClipboard {
public:
    SecretClipboard() = delete;

    static void copy(const QString &text);
    // The clipboard content for a secret: the text with the markers of every platform.
    static QMimeData *mimeDataFor(const QString &text);

    using Observer = std::function<void(const QString &text)>;
    static Observer setObserver(Observer observer);

    class ScopedObserver {
    public:
        explicit ScopedObserver(Observer observer) : m_previous(setObserver(std::move(observer))) { }
        ~ScopedObserver() { setObserver(std::move(m_previous)); }
        ScopedObserver(const ScopedObserver &) = delete;
        ScopedObserver &operator=(const ScopedObserver &) = delete;

    private:
        Observer m_previous;
    };
};
