#pragma once
// The argument and result structs of ApiService's admin operations (administration and
// super-administration), declared in api_service.h and written in api_service_admin.cpp and
// api_service_admin_content.cpp. A caller of these operations includes this header; it brings the
// records they return.

#include "data/models/course_model.h"
#include "data/models/referral_tree.h"
#include "data/services/api_service.h"

#include <QString>

#include <optional>
#include <vector>

// The video transcoding profile; absent values read as these defaults.
struct ApiService::VideoSettings {
    qint64 videoBitrate = 1500;
    qint64 videoWidth = 1280;
    qint64 videoHeight = 720;
    qint64 audioBitrate = 128;
    bool operator==(const VideoSettings &) const = default;
};

// The outgoing mail relay: updateAdminMailRelay({.host = .., .port = .., .username = .., .password = ..}).
struct ApiService::MailRelaySettings {
    QString host;
    int port = 0;
    QString username;
    QString password;
};

// An administration coupon: createAdminCoupon({.code = .., .discountPercent = .., .maxUses = ..}).
struct ApiService::AdminCouponDraft {
    QString code;
    double discountPercent = 0.0;
    std::optional<qint64> maxUses{};
};

// A referral level: saveReferralTier({.level = 2, .percentage = 5.0, .isActive = true, .isNew = false}).
struct ApiService::ReferralTierDraft {
    qint64 level = 0;
    double percentage = 0.0;
    bool isActive = true;
    bool isNew = false;
};

// The user list's filters: "search" (trimmed, when not empty), then "role" (trimmed, unless
// empty or "all").
struct ApiService::AdminUserQuery {
    QString role;
    QString search;
};

// A staff account made by the administration.
struct ApiService::DepartmentUserDraft {
    QString name;
    QString email;
    QString password;
    QString role;
};

struct ApiService::ProgramTypeChange {
    QString courseId;
    QString programType;
};

// A team mailbox: its local part and, when given and not blank, its password (trimmed).
struct ApiService::MailboxDraft {
    QString localPart;
    std::optional<QString> password{};
};

// An administrator account made by the super-administrator.
struct ApiService::AdminAccountDraft {
    QString name;
    QString email;
    QString password;
};
