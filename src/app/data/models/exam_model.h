#pragma once
// A course's final exam with its questions, issued certificates and the answer of a
// verification by certificate id.
//
// The exam, question and certificate readers are strict about the kinds named below and throw
// jsonread::JsonTypeError on a wrongly typed value; null always counts as absent.

#include "data/models/json_read.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One single-choice question, in English and Arabic. It carries no answer key.
class ExamQuestionModel {
public:
    struct Fields {
        QString id;
        QString question;
        QString questionTextAr;
        QStringList options;
        QStringList optionsAr;
        qint64 points = 10;

        bool operator==(const Fields &) const = default;
    };

    ExamQuestionModel() = default;
    explicit ExamQuestionModel(Fields fields) : f_(std::move(fields)) { }

    // Throws JsonTypeError when "question_text" (else "question") is not a text or "points" is
    // not a number (or does not fit an integer).
    static ExamQuestionModel fromJson(const Json &json);

    const QString &id() const { return f_.id; }
    const QString &question() const { return f_.question; }
    const QString &questionTextAr() const { return f_.questionTextAr; }
    const QStringList &options() const { return f_.options; }
    const QStringList &optionsAr() const { return f_.optionsAr; }
    qint64 points() const { return f_.points; }

    // In Arabic: the Arabic text when it is not blank; else the English one.
    const QString &localizedQuestion(bool isAr) const;
    // In Arabic: the Arabic options when there are as many as English ones (and at least one).
    const QStringList &localizedOptions(bool isAr) const;

    const Fields &fields() const { return f_; }
    bool operator==(const ExamQuestionModel &) const = default;

private:
    Fields f_;
};

class ExamModel {
public:
    struct Fields {
        QString id;
        QString courseId;
        QString title;
        QString titleAr;
        QString timeLimitMinutes = QStringLiteral("30");
        qint64 passingPercentage = 80;
        std::vector<ExamQuestionModel> questions;

        bool operator==(const Fields &) const = default;
    };

    ExamModel() = default;
    explicit ExamModel(Fields fields) : f_(std::move(fields)) { }

    // Throws JsonTypeError when "questions" is not a list of question objects (or a question fails
    // to read), when "title" (else "course_title") is not a text, or when "passing_percentage" is
    // not a number (or does not fit an integer).
    static ExamModel fromJson(const Json &json);

    const QString &id() const { return f_.id; }
    const QString &courseId() const { return f_.courseId; }
    const QString &title() const { return f_.title; }
    const QString &titleAr() const { return f_.titleAr; }
    const QString &timeLimitMinutes() const { return f_.timeLimitMinutes; }
    qint64 passingPercentage() const { return f_.passingPercentage; }
    const std::vector<ExamQuestionModel> &questions() const { return f_.questions; }

    // In Arabic: the Arabic title when it is not blank; else the English one.
    const QString &localizedTitle(bool isAr) const;

    const Fields &fields() const { return f_; }
    bool operator==(const ExamModel &) const = default;

private:
    Fields f_;
};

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
