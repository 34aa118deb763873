#pragma once
// The server's storage volume as the administration console shows it (the "server_drive" object of
// the overview and system-health answers). Sizes arrive as ready-made texts and are shown as the
// server wrote them; the client formats no byte count itself.
//
// Every key has a default; a value of the wrong kind (a text where a number belongs, a list where
// a text belongs) reads as absent and takes it: the card is still drawn.

#include "data/models/json_fwd.h"

#include <QString>

#include <optional>

class StorageDrive {
public:
    struct Fields {
        QString mountLabel = QStringLiteral("/");        // "mount_label"
        qint64 totalBytes = 0;                           // "total_bytes", a number cut to a whole number
        double usedPercent = 0.0;                        // "used_percent"
        QString usedText = QStringLiteral("--");         // "used_formatted"
        QString freeText = QStringLiteral("--");         // "free_formatted"
        QString totalText = QStringLiteral("--");        // "total_formatted"
        std::optional<QString> status;                   // "status" as sent; none when absent
        QString hlsVideosText = QStringLiteral("0 B");   // "media_breakdown" / "hls_videos_formatted"
        QString rawUploadsText = QStringLiteral("0 B");  // … "raw_uploads_formatted"
        QString resourcesText = QStringLiteral("0 B");   // … "resources_formatted"
        QString systemOtherText = QStringLiteral("0 B"); // … "system_other_formatted"

        bool operator==(const Fields &) const = default;
    };

    StorageDrive() = default;
    explicit StorageDrive(Fields fields) : f_(std::move(fields)) { }

    // Reads a drive object; anything that is not an object reads as an empty drive.
    static StorageDrive fromJson(const Json &json);

    const QString &mountLabel() const { return f_.mountLabel; }
    qint64 totalBytes() const { return f_.totalBytes; }
    double usedPercent() const { return f_.usedPercent; }
    const QString &usedText() const { return f_.usedText; }
    const QString &freeText() const { return f_.freeText; }
    const QString &totalText() const { return f_.totalText; }
    const std::optional<QString> &status() const { return f_.status; }
    const QString &hlsVideosText() const { return f_.hlsVideosText; }
    const QString &rawUploadsText() const { return f_.rawUploadsText; }
    const QString &resourcesText() const { return f_.resourcesText; }
    const QString &systemOtherText() const { return f_.systemOtherText; }

    // True when the server reported a capacity (total above 0): only then are the figures shown.
    bool hasCapacity() const { return f_.totalBytes > 0; }
    // The status word in lower case: the one sent, else "unknown" while the total is below 1, else
    // "ready".
    QString statusWord() const;
    // The share of the bar to fill: used ÷ 100, clamped to 0..1.
    double fillFraction() const;

    bool operator==(const StorageDrive &) const = default;

private:
    Fields f_;
};
