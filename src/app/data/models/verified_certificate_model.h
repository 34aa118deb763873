#pragma once
// An issued certificate.
//
// The reader is strict about "is_verified" (a boolean) and throws jsonread::JsonTypeError on
// another kind; null always counts as absent.

#include "data/models/json_fwd.h"

#include <QString>

// An issued certificate as the registry and the certificate lists show it.
class VerifiedCertificateModel {
public:
    struct Fields {
        QString certificateId = QStringLiteral("VQ-CERT");
        QString studentName = QStringLiteral("Graduate");
        QString courseTitle = QStringLiteral("Masterclass");
        QString categoryName = QStringLiteral("Academy Track");
        QString instructorName = QStringLiteral("VA Vedoruz Faculty");
        QString universityOrOrg = QStringLiteral("VA Vedoruz Graduate");
        QString issueDate;
        QString grade = QStringLiteral("100%");
        QString verificationHash = QStringLiteral("VQ-CERT");
        QString qrCodeUrl;
        QString verifyUrl = QStringLiteral("VQ-CERT");
        QString status = QStringLiteral("valid");
        bool isVerified = true;

        bool operator==(const Fields &) const = default;
    };

    VerifiedCertificateModel() = default;
    explicit VerifiedCertificateModel(Fields fields) : f_(std::move(fields)) { }

    // Throws JsonTypeError when "is_verified" is not a boolean.
    static VerifiedCertificateModel fromJson(const Json &json);

    const QString &certificateId() const { return f_.certificateId; }
    const QString &studentName() const { return f_.studentName; }
    const QString &courseTitle() const { return f_.courseTitle; }
    const QString &categoryName() const { return f_.categoryName; }
    const QString &instructorName() const { return f_.instructorName; }
    const QString &universityOrOrg() const { return f_.universityOrOrg; }
    const QString &issueDate() const { return f_.issueDate; }
    const QString &grade() const { return f_.grade; }
    const QString &verificationHash() const { return f_.verificationHash; }
    const QString &qrCodeUrl() const { return f_.qrCodeUrl; }
    const QString &verifyUrl() const { return f_.verifyUrl; }
    const QString &status() const { return f_.status; }
    bool isVerified() const { return f_.isVerified; }

    const Fields &fields() const { return f_; }
    bool operator==(const VerifiedCertificateModel &) const = default;

private:
    Fields f_;
};
