#pragma once
// The texts the moving watermark shows: who is watching.

#include <QString>

class WatermarkData {
public:
    // The network address shown until the server names the viewer's own.
    static const QString placeholderAddress; // "DRM-SESSION"

    WatermarkData(QString displayName, QString studentNumber, QString email, QString ipAddress);

    QString displayName() const { return m_displayName; }
    QString studentNumber() const { return m_studentNumber; }
    QString email() const { return m_email; }
    QString ipAddress() const { return m_ipAddress; }

    // "<name> · ID: <number> · <e-mail> · IP: <address> · SEC-AUTH" (the separators are a blank,
    // a middle dot U+00B7 and a blank).
    QString formattedText() const;
    // "VQ-DRM // <number>": the fixed tag in the corner.
    QString cornerTag() const;

    bool operator==(const WatermarkData &other) const = default;

private:
    QString m_displayName;
    QString m_studentNumber;
    QString m_email;
    QString m_ipAddress;
};
