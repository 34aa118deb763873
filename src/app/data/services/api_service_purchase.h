#pragma once
// The argument and result structs of ApiService's purchase operations (coupons, checkout, card
// payment, the course exam and certificates), declared in api_service.h and written in
// api_service_purchase.cpp. A caller of these operations includes this header; it brings the
// records they return.

#include "data/models/certificate_verification_result.h"
#include "data/models/exam_model.h"
#include "data/models/verified_certificate_model.h"
#include "data/services/api_service.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

struct ApiService::CouponCheck {
    QString code; // sent trimmed
    QString courseId;
};

struct ApiService::WalletCheckout {
    QString courseId;
    std::optional<QString> couponCode{}; // sent trimmed, when not blank
};

struct ApiService::CardPaymentStart {
    QString courseId;
    std::optional<QString> couponCode{}; // sent trimmed, when not blank
    QString returnUrl{};                 // sent when not empty
};

struct ApiService::CardPaymentCheck {
    QString courseId;
    QString orderId;
    bool simulateSuccess = false; // the checkout ran in a sandbox or simulation mode
};

struct ApiService::ExamSubmission {
    QString courseId;
    ExamAnswers answers;
    QString university{}; // sent trimmed, when not empty
};
