#pragma once
// The answer of a verification by certificate id.

#include "data/models/verified_certificate_model.h"

#include <QString>

#include <optional>

// The answer of a verification by certificate id. Status: "valid", "revoked", "not_found",
// "offline", or whatever status the server sends. Built by the verification operation.
class CertificateVerificationResult {
public:
    struct Fields {
        bool verified = false;
        QString status;
        QString message;
        std::optional<VerifiedCertificateModel> certificate;

        bool operator==(const Fields &) const = default;
    };

    CertificateVerificationResult() = default;
    explicit CertificateVerificationResult(Fields fields) : f_(std::move(fields)) { }

    bool verified() const { return f_.verified; }
    const QString &status() const { return f_.status; }
    const QString &message() const { return f_.message; }
    const std::optional<VerifiedCertificateModel> &certificate() const { return f_.certificate; }

    const Fields &fields() const { return f_; }
    bool operator==(const CertificateVerificationResult &) const = default;

private:
    Fields f_;
};
