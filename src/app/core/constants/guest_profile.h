#pragma once
// GuestProfile: the built-in viewer a signed-out visitor plays a course's preview lesson as. Its
// e-mail address and its placeholder session token are settings of the app (defaults
// "visitor@orvana.local" and "visitor_key"); the player sends the token like any other.

#include "data/models/user_model.h"

#include <QString>

#include <memory>

class GuestProfile {
public:
    GuestProfile() = delete;

    static QString email();
    static void setEmail(QString email);
    static QString token();
    static void setToken(QString token);

    // id "guest_student", name "Production Student", student number "#VQ-STUDENT", role
    // "student", with the e-mail address and token above.
    static std::shared_ptr<const UserModel> user();
};
