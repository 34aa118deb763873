#pragma once
// The argument and result structs of ApiService's instructor operations (categories, analytics,
// payouts, conversations, the course editor and media uploads), declared in api_service.h and
// written in api_service_instructor.cpp. A caller of these operations includes this header; it
// brings the records they return.

#include "data/models/chat_conversation_model.h"
#include "data/models/chat_message_model.h"
#include "data/models/instructor_analytics.h"
#include "data/models/instructor_course_detail.h"
#include "data/models/instructor_stats.h"
#include "data/models/payout_receipt.h"
#include "data/services/api_service.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

struct ApiService::PayoutRequest {
    double amount = 0.0;
    QString payoutMethod;
    QString paymentDetails;
};

// What the course creator sends to check, publish or update a course. Each operation picks
// the keys it sends (see the operations).
struct ApiService::CourseDraft {
    QString title;
    double price = 0.0;
    std::optional<Json> categoryId; // sent as given (number or text); null/"" counts as none
    QString categoryName;           // used when there is no categoryId
    QString customCategory;         // sent trimmed, when not empty
    QString level;
    QString description;
    QString thumbnail;    // address, sent trimmed
    QString previewVideo; // address, sent trimmed
    QString programType;
    Json curriculum = Json::array(); // list of module objects, sent unchanged
    std::optional<Json> resources;   // list of resource objects, sent unchanged
    bool hasCertificate = false;
    std::optional<Json> exam; // exam object, sent unchanged
};
