// Health, sign-in, registration, the current user, sign-out, role switch and passwords.

#include "academy_rules.h"
#include "academy_views.h"
#include "demo_routes.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// Applies to newly chosen passwords only. Sign-in and the current-password check ask for just one
// character, so a short one fails as a wrong password and not on its length.
constexpr int minimumPasswordLength = 8;
constexpr qint64 resetCodeLifetimeSeconds = 30 * 60;
// Wrong tries allowed for one code; after the fifth even the right code is refused.
constexpr int resetCodeAttempts = 5;

// The shared answer of sign-in and registration. The token is given twice, at the top level and
// inside the user record.
Json sessionAnswer(const Json &user, const QString &token, const QString &message)
{
    Json record = userJson(user);
    record["token"] = utf8(token);
    Json body = success();
    body["message"] = utf8(message);
    body["token"] = utf8(token);
    body["user"] = std::move(record);
    return body;
}

// The forgot route stores this hash and the reset route compares against it, so the store never
// holds the code itself.
QString codeHash(const QString &code)
{
    return QString::fromLatin1(QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

void addSessionRoutes(DemoApi &api)
{
    api.route("GET", u"/up"_s, Access::Public, [](Call &) { return httpengine::Reply::bytes(200, "OK\n"); },
        {.answersHead = true});

    api.route("GET", u"/api/site-config"_s, Access::Public, [](Call &call) {
        Json body = success();
        const Json &site = call.store.state()["site_settings"];
        // Only the settings named here are copied out, so a new one stays private until it is
        // added. A setting that is missing is sent as an empty string.
        for (const char *key :
            {"site_name_en", "site_name_ar", "site_tagline_en", "site_tagline_ar", "support_email", "maintenance_mode",
                "allow_new_registrations", "announcement_enabled", "announcement_text_en", "announcement_text_ar"}) {
            body[key] = site.value(key, Json(""));
        }
        // The lockdown flag is kept in a different section of the state from the site settings.
        body["emergency_lockdown"] = call.store.state()["superadmin"].value("emergency_lockdown", false);
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/ping"_s, Access::Public, [](Call &) {
        Json body = success();
        body["status"] = "ok";
        body["client_version"] = "1.0.0";
        body["release_channel"] = "Production Stable";
        body["server_time"] = utf8(DemoStore::now());
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/login"_s, Access::Public, [](Call &call) {
        const QString email = requiredText(call.body, "email", 254).toLower();
        const QString password = requiredPassword(call.body, "password", 1);
        Json *user = userByEmail(call.store, email);
        // An unknown address and a wrong password get the same refusal. The null test comes first
        // because checkPassword needs a user.
        if (!user || !DemoStore::checkPassword(*user, password))
            refuse(401, u"Invalid email or password."_s);
        // Lockdown and suspension are tested after the password, so only someone who knows it
        // learns about them.
        if (isLockedOut(call.store, *user))
            refuse(403, lockdownRefusal);
        // A suspended administrator may not sign in (suspended learners may, with fewer rights).
        if (roleOf(*user) == u"admin" && !isSuperAdmin(*user) && isSuspended(*user))
            refuse(403, u"This account is suspended."_s);
        const QString token = call.store.issueToken(idOf(*user));
        return jsonReply(200, sessionAnswer(*user, token, u"Signed in."_s));
    });

    api.route("POST", u"/api/register"_s, Access::Public, [](Call &call) {
        DemoStore &store = call.store;
        // Only the text "0" closes registration; when the setting is missing, it is open.
        if (textOf(store.state()["site_settings"].value("allow_new_registrations", Json("1"))) == u"0")
            refuse(403, u"New registrations are closed at the moment."_s);
        const QString name = requiredText(call.body, "name", 100);
        const QString email = requiredEmail(call.body, "email");
        const QString password = requiredPassword(call.body, "password", minimumPasswordLength);
        const QString referralCode = optionalText(call.body, "referral_code", 32);
        // A code typed by the newcomer takes precedence over the academy's default one.
        const QString referrerCode = referralCode.isEmpty() ? store.setting("default_referrer_code") : referralCode;
        const Json *referrer = nullptr;
        // The loop runs on after a match, so if two users shared a code the last one would be the
        // referrer.
        for (const Json &candidate : store.table("users")) {
            if (!referrerCode.isEmpty() &&
                textOf(candidate.value("referral_code", Json())).compare(referrerCode, Qt::CaseInsensitive) == 0)
                referrer = &candidate;
        }
        // Only a typed code is refused when nobody has it. A default code without an owner just
        // leaves the account without a referrer.
        if (!referralCode.isEmpty() && !referrer)
            refuseField("referral_code", u"The referral code is not valid."_s);

        // The referrer's id is read before addUser runs. Do not use the pointer after this call:
        // it points into the users table, which may move when a row is added.
        Json &created =
            addUser(store, {name, email, password, u"student"_s}, referrer ? Json(idOf(*referrer)) : Json());
        if (store.setting("welcome_bonus_enabled") == u"1") {
            const double bonus = store.setting("welcome_bonus_amount").toDouble();
            if (bonus > 0)
                addTransaction(store, created, u"credit"_s, bonus, u"Welcome bonus"_s);
        }
        const QString token = store.issueToken(idOf(created));
        return jsonReply(201, sessionAnswer(created, token, u"Account created."_s));
    });

    api.route("GET", u"/api/user"_s, Access::SignedIn, [](Call &call) { return answer("user", userJson(*call.user)); });

    // Needs no valid session: a request without a token gets the same success answer, and the
    // route stays open during a lockdown.
    api.route("POST", u"/api/logout"_s, Access::Public, [](Call &call) {
        if (!call.token.isEmpty())
            call.store.revokeToken(call.token);
        return jsonReply(200, success({{"message", "Signed out."}}));
    }, {.openDuringLockdown = true});

    api.route("POST", u"/api/user/switch-role"_s, Access::Learner, [](Call &call) {
        const QString role = requiredText(call.body, "role", 32).toLower();
        const QString current = roleOf(*call.user);
        // Both the present role and the requested one must be student or instructor, so an
        // administrator can neither leave that role nor be created here. Asking for the role
        // already held succeeds.
        const bool switchable =
            (current == u"student" || current == u"instructor") && (role == u"student" || role == u"instructor");
        if (!switchable)
            refuse(403, u"Role switch denied: only students and instructors switch between these two roles."_s);
        (*call.user)["role"] = utf8(role);
        Json body = success();
        body["message"] = utf8(u"Workspace switched to %1."_s.arg(role));
        body["user"] = userJson(*call.user);
        return jsonReply(200, body);
    });

    api.route("PUT", u"/api/user/password"_s, Access::SignedIn, [](Call &call) {
        const QString current = requiredPassword(call.body, "current_password", 1);
        const QString next = requiredPassword(call.body, "new_password", minimumPasswordLength);
        const QString confirmation = requiredPassword(call.body, "new_password_confirmation", 1);
        // All refusals come before setPassword, so a failed request leaves both the password and
        // the sessions as they were.
        if (!DemoStore::checkPassword(*call.user, current))
            refuseField("current_password", u"The current password is incorrect."_s);
        if (next != confirmation)
            refuseField("new_password_confirmation", u"The new password confirmation does not match."_s);
        DemoStore::setPassword(*call.user, next);
        // Every other session of the account ends; this one goes on.
        call.store.revokeTokensOf(idOf(*call.user), call.token);
        return jsonReply(200, success({{"message", "Password updated. Your other sessions were signed out."}}));
    });

    api.route("POST", u"/api/password/forgot"_s, Access::Public, [](Call &call) {
        const QString email = requiredEmail(call.body, "email");
        // The same answer whether or not the address has an account.
        if (Json *user = userByEmail(call.store, email)) {
            // bounded gives 0 to 999999 and the padding keeps six digits: 4271 becomes "004271".
            const QString code = u"%1"_s.arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar(u'0'));
            Json entry = Json::object();
            entry["code_hash"] = utf8(codeHash(code));
            entry["expires_at"] = QDateTime::currentSecsSinceEpoch() + resetCodeLifetimeSeconds;
            entry["attempts"] = 0;
            // There is one entry for each address, so a new request replaces the earlier code and
            // starts again with no wrong tries.
            call.store.state()["reset_codes"][utf8(email)] = std::move(entry);
            // The demo academy sends no mail: its console stands in for the mailbox.
            QTextStream(stdout) << "Demo mail to " << textOf((*user)["email"]) << ": your password reset code is "
                                << code << Qt::endl;
        }
        return jsonReply(200,
            success({{"message", "If an account exists for this e-mail, a verification code has been sent to it."}}));
    });

    api.route("POST", u"/api/password/reset"_s, Access::Public, [](Call &call) {
        const QString email = requiredEmail(call.body, "email");
        const QString code = requiredText(call.body, "code", 16);
        const QString password = requiredPassword(call.body, "password", minimumPasswordLength);
        const QString confirmation = requiredPassword(call.body, "password_confirmation", 1);
        Json &codes = call.store.state()["reset_codes"];
        const auto entry = codes.find(utf8(email));
        Json *user = userByEmail(call.store, email);
        // The order of the tests matters: user and entry must be known to exist before the entry
        // is read. A missing expiry counts as 0 and so as expired.
        const bool valid = user && entry != codes.end() &&
            (*entry).value("expires_at", qint64(0)) > QDateTime::currentSecsSinceEpoch() &&
            (*entry).value("attempts", 0) < resetCodeAttempts && textOf((*entry)["code_hash"]) == codeHash(code);
        if (!valid) {
            // A wrong try is counted only when the address has an entry, expired or not.
            if (entry != codes.end()) {
                (*entry)["attempts"] = (*entry).value("attempts", 0) + 1;
                // Saved here because the refusal below leaves the handler; the count has to be
                // stored before that.
                call.store.save();
            }
            refuseField("code", u"The verification code is invalid or has expired."_s);
        }
        // Tested after the code, so a mistyped confirmation uses up no try and the same code still
        // works.
        if (password != confirmation)
            refuseField("password_confirmation", u"The password confirmation does not match."_s);
        DemoStore::setPassword(*user, password);
        // Removing the entry makes the code good for one reset only.
        codes.erase(utf8(email));
        // Unlike the password change above, no token is passed to be kept, so the account has to
        // sign in again everywhere.
        call.store.revokeTokensOf(idOf(*user));
        return jsonReply(200, success({{"message", "Your password has been reset. You can sign in now."}}));
    });
}

} // namespace demo
