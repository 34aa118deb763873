#pragma once
// The argument and result structs of ApiService's finance operations (auditor and accountant),
// declared in api_service.h and written in api_service_finance.cpp. A caller of these operations
// includes this header; it brings the records they return.

#include "data/services/api_service.h"

#include <QString>

#include <optional>

// The review queue's filters: getAuditorCourses({.status = "pending", .search = ..}).
// "status" is always sent as given; "search" trimmed, only when not empty.
struct ApiService::AuditorCourseQuery {
    QString status;
    QString search;
};

// The activity logs' filters: "action" trimmed unless empty or exactly "all"; "search"
// trimmed when not empty.
struct ApiService::ActivityLogQuery {
    QString action;
    QString search;
};

// The ledger's filters: "period" as given, then "search" trimmed when not empty.
struct ApiService::LedgerQuery {
    QString period;
    QString search;
};

// A wallet adjustment; type: "credit" or "debit".
struct ApiService::WalletAdjustment {
    qint64 userId = 0;
    QString type;
    double amount = 0.0;
    QString reason;
};

// An accountant's coupon, sent as given (a maximum of 0 included).
struct ApiService::AccountantCouponDraft {
    QString code;
    qint64 discountPercent = 0;
    std::optional<qint64> maxUses{};
};
