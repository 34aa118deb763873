/*
 * Keeps the guest's e-mail address and token as process-wide settings and builds the guest's user
 * model from them on request. user() reads both settings when called, so a setter must run before
 * user() for its value to appear in the model.
 */
#include "core/constants/guest_profile.h"

#include "data/models/json_read.h"

using namespace Qt::StringLiterals;

namespace {

// The function-local static is created on first use, and the returned reference lets the getter
// and setter share one value.
QString &emailSetting()
{
    static QString value = u"visitor@orvana.local"_s;
    return value;
}

QString &tokenSetting()
{
    static QString value = u"visitor_key"_s;
    return value;
}

} // namespace

QString GuestProfile::email()
{
    return emailSetting();
}

void GuestProfile::setEmail(QString email)
{
    emailSetting() = std::move(email);
}

QString GuestProfile::token()
{
    return tokenSetting();
}

void GuestProfile::setToken(QString token)
{
    tokenSetting() = std::move(token);
}

std::shared_ptr<const UserModel> GuestProfile::user()
{
    Json record = Json::object();
    record["id"] = "guest_student";
    record["name"] = "Production Student";
    record["email"] = email().toStdString();
    record["studentNumber"] = "#VQ-STUDENT";
    record["token"] = token().toStdString();
    record["role"] = "student";
    record["is_superadmin"] = false;
    record["is_suspended"] = false;
    record["referral_code"] = "";
    record["wallet_balance"] = 0;
    return std::make_shared<const UserModel>(UserModel::fromJson(record));
}
