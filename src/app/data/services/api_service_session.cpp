// Session and account operations: sign-in, registration, current user, sign-out, role switch,
// password change and reset, server health, version check.

#include "data/services/api_service_session.h"
#include "data/services/api_request.h"

#include "core/constants/api_constants.h"

namespace {

// Runs an operation under the connection guard: a transport failure or time-out becomes the
// connection text with the operation's word; `passOn` decides what else goes through unchanged.
template <typename T, typename PassOn>
QCoro::Task<T> guarded(QCoro::Task<T> task, QString operation, PassOn passOn)
{
    // Holds the exception beyond the handler, so that it can be examined below and rethrown with
    // its own type.
    std::exception_ptr failure;
    try {
        // The await has to be inside the try block, since that is where an exception of the task
        // surfaces.
        T result = co_await std::move(task);
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    // Two cases get the connection text: a real connection failure, whatever passOn says, and any
    // failure that passOn turns down. With passEverything only the first case remains.
    if (ApiService::_isNetworkConnectionError(failure) || !passOn(failure))
        throw ApiException(ApiService::_formatConnectionError(operation));
    std::rethrow_exception(failure);
}

// The decoded body object of a response.
QCoro::Task<Json> decodedObject(QCoro::Task<ApiResponse> pending)
{
    // Puts decoding inside the task that is handed to guarded, so a body that cannot be read
    // passes through the same guard as a failed request.
    ApiResponse response = co_await std::move(pending);
    Json object = response.jsonObject();
    co_return object;
}

// For operations where a failure other than a lost connection keeps its own type and message.
bool passEverything(const std::exception_ptr &)
{
    return true;
}

// Registration passes on only generic errors and errors of the JSON reader.
bool passGenericOrSyntax(const std::exception_ptr &failure)
{
    // Any failure of another kind reaches the user as the connection text for "registration".
    return apiErrorIsAnyOf<ApiException, ApiJsonSyntaxError>(failure);
}

Json credentialsBody(const QString &email, const QString &password)
{
    Json body = Json::object();
    // The e-mail is trimmed and lower-cased, but the password is sent exactly as typed, because
    // blanks and case are part of it.
    body["email"] = jsonread::ss(email.trimmed().toLower());
    body["password"] = jsonread::ss(password);
    return body;
}

// Used by login and registerUser in place of the common headers. They are about to create a
// session, so this list holds no token.
HttpHeaderList ownJsonHeaders()
{
    return {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
}

} // namespace

// Reads a user from either of two answer shapes: {"user": {...}, "token": "..."} or an object that
// is itself the user. A token passed by the caller wins over one in the answer. Throws when the
// body or "user" has the wrong shape.
UserModel ApiService::_readUser(const ApiResponse &response, const std::optional<QString> &requestToken)
{
    const Json body = response.jsonObject();
    Json source;
    const auto user = body.find("user");
    if (user != body.end()) {
        // A "user" that is present but null also ends here; the whole body is used as the user
        // only when the key is absent.
        if (!user->is_object())
            throw ApiJsonShapeError(QStringLiteral("TypeError: \"user\" in the server's answer is not an object."));
        source = *user;
    } else {
        source = body;
    }
    // Callers that already have a session pass the token they held before the request, so the user
    // they return carries it even when the answer repeats none.
    if (requestToken) {
        source["token"] = jsonread::ss(*requestToken);
    } else {
        // Searched in body and not in source, because the token stands beside "user". Without one
        // there, a token inside the user object is kept.
        const auto token = body.find("token");
        if (token != body.end())
            source["token"] = *token;
    }
    return UserModel::fromJson(source);
}

QCoro::Task<UserModel> ApiService::login(Credentials credentials)
{
    // The lambda captures nothing and takes what it needs by value: parameters are kept in the
    // coroutine frame, while captures would stay in the lambda object and depend on its lifetime.
    auto attempt = [](Client client, Credentials credentials) -> QCoro::Task<UserModel> {
        ApiRequest request = ApiRequest::post(QStringLiteral("/api/login"))
                                 .withHeaders(ownJsonHeaders())
                                 .withJson(credentialsBody(credentials.email, credentials.password))
                                 .withTimeout(ApiTimeouts::login)
                                 .refusedAs(messageOr([](int code) -> QString {
                                     // The three codes share one text, so the message does not
                                     // tell whether the address or the password was wrong. A 500
                                     // gives "Server error (500). Please try again.".
                                     if (code == 401 || code == 403 || code == 422)
                                         return QStringLiteral("Invalid email or password.");
                                     if (code == 429)
                                         return QStringLiteral("Too many sign-in attempts. Please wait and try again.");
                                     return QStringLiteral("Server error (") + QString::number(code) +
                                         QStringLiteral("). Please try again.");
                                 }));
        const ApiResponse response = co_await client->request(std::move(request));
        // Read before any session state is changed: if the answer is not a usable user, this
        // throws and the former token and catalogue stay.
        UserModel user = _readUser(response, std::nullopt);
        setSessionToken(user.token());
        // The cached catalogue holds state of the previous session, such as enrolments, and must
        // not be shown to the new user.
        clearCachedCatalog();
        co_return user;
    };
    auto task = attempt(m_instance, std::move(credentials));
    // The word goes into the connection text, so that the message names what the user was doing.
    const QString word = QStringLiteral("sign in");
    UserModel user = co_await guarded(std::move(task), word, passEverything);
    co_return user;
}

QCoro::Task<UserModel> ApiService::registerUser(Registration registration)
{
    // Built like the attempt in login: no captures, arguments by value.
    auto attempt = [](Client client, Registration registration) -> QCoro::Task<UserModel> {
        Json body = Json::object();
        body["name"] = jsonread::ss(registration.name);
        // Prepared as in credentialsBody, so the account is registered under the same spelling
        // that login sends later.
        body["email"] = jsonread::ss(registration.email.trimmed().toLower());
        body["password"] = jsonread::ss(registration.password);
        // Fixed here and not taken from the registration data; switchRole is the operation that
        // asks for another role.
        body["role"] = "student";
        // A missing or blank referral code leaves the key out of the body.
        const QString referral = registration.referralCode.value_or(QString()).trimmed();
        if (!referral.isEmpty())
            body["referral_code"] = jsonread::ss(referral);
        ApiRequest request =
            ApiRequest::post(QStringLiteral("/api/register"))
                .withHeaders(ownJsonHeaders())
                .withJson(std::move(body))
                .withTimeout(ApiTimeouts::registration)
                .accepting(200, 201)
                .refusedAs(messageOr([](int code) -> QString {
                    return QStringLiteral("Registration failed (HTTP ") + QString::number(code) + QStringLiteral(").");
                }));
        const ApiResponse response = co_await client->request(std::move(request));
        UserModel user = _readUser(response, std::nullopt);
        // A successful registration signs the user in at once, with the same steps in the same
        // order as login.
        setSessionToken(user.token());
        clearCachedCatalog();
        co_return user;
    };
    auto task = attempt(m_instance, std::move(registration));
    const QString word = QStringLiteral("registration");
    UserModel user = co_await guarded(std::move(task), word, passGenericOrSyntax);
    co_return user;
}

// Restores the user of the stored session. It has no connection guard, so a transport failure
// reaches the caller unchanged, and a missing or refused token has an exception type of its own.
QCoro::Task<UserModel> ApiService::getCurrentUser()
{
    const Client client = m_instance;
    const QString path = QStringLiteral("/api/user");
    // Read once before the request and handed to _readUser at the end, so the returned user
    // carries this token even if the session changes during the wait.
    const QString token = client->tokenFor("GET", path);
    if (token.isEmpty())
        throw UnauthorizedException(QStringLiteral("Missing authentication token."));
    ApiRequest request = ApiRequest::get(path).withCommonHeaders().withTimeout(ApiTimeouts::currentUser);
    const ApiResponse response = co_await client->send(std::move(request));
    // Separated from other failures so that callers can ask for a new sign-in on 401 but keep the
    // session on, say, a 503.
    if (response.status == 401)
        throw UnauthorizedException(QStringLiteral("Session expired or revoked."));
    if (response.status != 200)
        throw ApiException(_extractErrorMessage(response.text(),
            QStringLiteral("Failed to restore user session (HTTP ") + QString::number(response.status) +
                QStringLiteral(").")));
    co_return _readUser(response, token);
}

QCoro::Task<void> ApiService::logoutRemote()
{
    const Client client = m_instance;
    const QString path = QStringLiteral("/api/logout");
    // Without a token the function ends here, before the request and also before the clean-up at
    // its end.
    if (client->tokenFor("POST", path).isEmpty())
        co_return;
    // Neither the status of the answer nor an exception is looked at: a refusal and a lost
    // connection both lead on to the local clean-up.
    try {
        ApiRequest request = ApiRequest::post(path).withCommonHeaders().withTimeout(ApiTimeouts::logout);
        co_await client->send(std::move(request));
    } catch (...) {
        // Signing out locally never depends on the server.
    }
    // Cleared only after the request, which still needs the session it is ending.
    setSessionToken(std::nullopt);
    setActiveWorkspaceMode(std::nullopt);
    clearCachedCatalog();
    // All courses go, not just one as after a purchase, since the entries belong to the user who
    // has left.
    client->courseCache.clear();
}

QCoro::Task<UserModel> ApiService::switchRole(QString role)
{
    const Client client = m_instance;
    const QString path = QStringLiteral("/api/user/switch-role");
    // Taken before the request for the same reason as in getCurrentUser, but an empty token does
    // not stop the request here; the server decides.
    const QString token = client->tokenFor("POST", path);
    Json body = Json::object();
    body["role"] = jsonread::ss(role);
    ApiRequest request =
        ApiRequest::post(path)
            .withCommonJsonHeaders()
            .withJson(std::move(body))
            .withTimeout(ApiTimeouts::switchRole)
            .refusedAs(messageOr([](int code) -> QString {
                return QStringLiteral("Role switch denied (HTTP ") + QString::number(code) + QStringLiteral(").");
            }));
    const ApiResponse response = co_await client->request(std::move(request));
    // The returned user keeps the session's token. The stored session token and the caches are not
    // touched by this function.
    co_return _readUser(response, token);
}

QCoro::Task<Json> ApiService::changePassword(PasswordChange change)
{
    const Client client = m_instance;
    Json body = Json::object();
    // None of the three passwords is trimmed, so blanks at their ends count. Whether the new one
    // matches its confirmation is not compared here.
    body["current_password"] = jsonread::ss(change.currentPassword);
    body["new_password"] = jsonread::ss(change.newPassword);
    body["new_password_confirmation"] = jsonread::ss(change.confirmation);
    ApiRequest request = ApiRequest::put(QStringLiteral("/api/user/password"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::changePassword)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(QStringLiteral("Failed to update password.")));
    auto response = client->request(std::move(request));
    // Request and decoding form one task, so guarded covers both. The client copy lives in this
    // frame until that task is done.
    auto task = decodedObject(std::move(response));
    const QString word = QStringLiteral("updating password");
    Json result = co_await guarded(std::move(task), word, passEverything);
    co_return result;
}

// First step of a password reset; resetPasswordWithCode is the second and needs the code that the
// user receives.
QCoro::Task<Json> ApiService::requestPasswordResetCode(QString email)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["email"] = jsonread::ss(email.trimmed());
    ApiRequest request = ApiRequest::post(QStringLiteral("/api/password/forgot"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::passwordResetCode)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(QStringLiteral("Unable to send reset verification code.")));
    auto response = client->request(std::move(request));
    auto task = decodedObject(std::move(response));
    const QString word = QStringLiteral("requesting password reset code");
    Json result = co_await guarded(std::move(task), word, passEverything);
    co_return result;
}

QCoro::Task<Json> ApiService::resetPasswordWithCode(PasswordReset reset)
{
    const Client client = m_instance;
    Json body = Json::object();
    // Trimmed with its case kept, as in requestPasswordResetCode, so both steps name the account
    // in the same way.
    body["email"] = jsonread::ss(reset.email.trimmed());
    // Blanks picked up when the code is pasted are dropped, whereas the passwords below go out as
    // typed.
    body["code"] = jsonread::ss(reset.code.trimmed());
    body["password"] = jsonread::ss(reset.password);
    body["password_confirmation"] = jsonread::ss(reset.confirmation);
    ApiRequest request = ApiRequest::post(QStringLiteral("/api/password/reset"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::passwordReset)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(QStringLiteral("Failed to reset password.")));
    auto response = client->request(std::move(request));
    auto task = decodedObject(std::move(response));
    const QString word = QStringLiteral("resetting password");
    // No session token is set: the user still has to sign in with the new password.
    Json result = co_await guarded(std::move(task), word, passEverything);
    co_return result;
}

// Tells whether a server answers at the given address, which need not be the one in use. It tries
// the site configuration first and "/up" second, and reports request failures as false, not as
// exceptions.
QCoro::Task<bool> ApiService::checkServerHealth(QString address)
{
    // Both requests go through this copy: the dialog may drop its client after the first.
    const Client client = m_instance;
    // Both requests use this normalized address; if nothing usable is left of it, none is sent.
    const QString base = ApiConstants::normalizeBaseUrl(address);
    if (base.isEmpty())
        co_return false;
    try {
        ApiRequest request = ApiRequest::get(QStringLiteral("/api/site-config"))
                                 .withHeader("Accept", "application/json")
                                 .withTimeout(ApiTimeouts::serverHealth)
                                 .withBaseUrl(base);
        const ApiResponse config = co_await client->send(std::move(request));
        // Another status still shows that something answered, so the second request gets its
        // chance: 404 here and 200 from "/up" gives true.
        if (config.status == 200)
            co_return true;
    } catch (...) {
        // An exception ends the check at once, without waiting for a second time-out on a server
        // that could not be reached.
        co_return false;
    }
    try {
        ApiRequest request =
            ApiRequest::get(QStringLiteral("/up")).withTimeout(ApiTimeouts::serverHealth).withBaseUrl(base);
        const ApiResponse up = co_await client->send(std::move(request));
        co_return up.status == 200;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<Json> ApiService::checkAppVersion()
{
    const Client client = m_instance;
    ApiRequest request =
        ApiRequest::get(QStringLiteral("/api/ping"))
            .withCommonHeaders()
            .withTimeout(ApiTimeouts::appVersion)
            .refusedAs(fixedText([](int code) -> QString {
                // For a 503 this builds "Server version check failed (503)".
                return QStringLiteral("Server version check failed (") + QString::number(code) + QLatin1Char(')');
            }));
    co_return co_await client->requestObject(std::move(request));
}
