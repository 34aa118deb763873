#pragma once
// The argument and result structs of ApiService's session operations (sign-in, registration, the
// current user, passwords and the server checks), declared in api_service.h and written in
// api_service_session.cpp. A caller of these operations includes this header; it brings the records
// they return.

#include "data/models/user_model.h"
#include "data/services/api_service.h"

#include <QString>

#include <optional>

struct ApiService::Credentials {
    QString email; // sent trimmed and lower-cased
    QString password;
};

struct ApiService::Registration {
    QString email; // sent trimmed and lower-cased
    QString name;
    QString password;
    std::optional<QString> referralCode{}; // sent trimmed, when not empty
};

struct ApiService::PasswordChange {
    QString currentPassword;
    QString newPassword;
    QString confirmation;
};

struct ApiService::PasswordReset {
    QString email; // sent trimmed
    QString code;  // sent trimmed
    QString password;
    QString confirmation;
};
