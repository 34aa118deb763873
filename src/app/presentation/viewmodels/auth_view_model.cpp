#include "presentation/viewmodels/auth_view_model.h"

#include "core/platform/keychain_secret_store.h"
#include "core/platform/preference_store.h"
#include "core/platform/secret_store.h"
#include "core/services/first_frame_gate.h"
#include "data/models/json_read.h"
#include "data/services/api_service_session.h"

#include <QPointer>

// Every awaited task is made in a local first and then awaited: GCC 12 mishandles temporaries
// (lambdas, copied arguments) inside a co_await expression.

const QString AuthViewModel::tokenEntryName = QStringLiteral("vq_auth_token");
const QString AuthViewModel::userEntryName = QStringLiteral("vq_auth_user");

namespace {

// A preference read that never fails: a store that cannot be read holds nothing.
std::optional<QString> readPreference(PreferenceStore &store, const QString &key)
{
    try {
        return store.readString(key);
    } catch (...) {
        return std::nullopt;
    }
}

void removePreference(PreferenceStore &store, const QString &key)
{
    try {
        store.remove(key);
    } catch (...) {
    }
}

// The stored user record, or none when the text is not a readable user record.
std::optional<UserModel> readStoredUser(const QString &text)
{
    try {
        const std::optional<Json> json = jsonread::parse(text.toUtf8());
        if (!json || !json->is_object())
            return std::nullopt;
        return UserModel::fromJson(*json);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

AuthViewModel::AuthViewModel(
    std::shared_ptr<SecretStore> secretStore, std::shared_ptr<PreferenceStore> preferenceStore, QObject *parent)
    : QObject(parent), m_apiService(std::make_shared<ApiService>()),
      m_secretStore(secretStore ? std::move(secretStore) : std::make_shared<KeychainSecretStore>()),
      m_preferenceStore(preferenceStore ? std::move(preferenceStore) : std::make_shared<SettingsPreferenceStore>())
{
}

AuthViewModel::~AuthViewModel() = default;

void AuthViewModel::_notify()
{
    emit changed();
}

void AuthViewModel::_setUser(std::optional<UserModel> user)
{
    if (user)
        m_currentUser = std::make_shared<const UserModel>(std::move(*user));
    else
        m_currentUser.reset();
}

QCoro::Task<void> AuthViewModel::restoreSession()
{
    QPointer<AuthViewModel> self(this);
    const quint64 generation = m_generation;
    const auto secrets = m_secretStore;
    const auto preferences = m_preferenceStore;
    const auto api = m_apiService;
    // False once the holder is gone or a sign-in, registration, role switch or sign-out has
    // overtaken this restore: from then on its answers are dropped.
    const auto stillCurrent = [&self, this, generation] { return self && m_generation == generation; };

    try {
        _notify();
        if (!stillCurrent())
            co_return;
        // The secret store (its library, the session bus) waits until the first frame is on screen.
        auto firstFrame = FirstFrameGate::passed();
        co_await std::move(firstFrame);
        if (!stillCurrent())
            co_return;

        // The stored session: the token from the protected store, else a token left in the
        // preference store by an older version. A token found in the preference store never stays
        // there: it moves to the protected store when that holds none, and goes in every case.
        std::optional<QString> token;
        auto reading = secrets->read(tokenEntryName);
        const SecretStore::ReadResult stored = co_await std::move(reading);
        if (!stillCurrent())
            co_return;
        if (stored.status == SecretStore::Status::ok && !stored.value.isEmpty())
            token = stored.value;
        if (const std::optional<QString> legacy = readPreference(*preferences, tokenEntryName)) {
            const bool adopt = !token && !legacy->isEmpty();
            if (adopt) {
                auto moving = secrets->write(tokenEntryName, *legacy);
                co_await std::move(moving);
            }
            // Removed even when the protected store could not take it: then the session lasts
            // for this run only.
            removePreference(*preferences, tokenEntryName);
            if (!stillCurrent())
                co_return;
            if (adopt)
                token = *legacy;
        }
        const std::optional<QString> userText = readPreference(*preferences, userEntryName);

        if (!token) {
            _notify();
            co_return;
        }

        ApiService::setSessionToken(*token);

        if (userText && !userText->isEmpty()) {
            if (std::optional<UserModel> cached = readStoredUser(*userText)) {
                _setUser(cached->copyWith(*token));
                _notify();
                if (!stillCurrent())
                    co_return;
            }
        }

        std::optional<UserModel> confirmed;
        bool rejected = false;
        try {
            // The session client now carries the stored token.
            auto checking = api->getCurrentUser();
            confirmed = co_await std::move(checking);
        } catch (const UnauthorizedException &) {
            rejected = true;
        } catch (...) {
            // Unreachable or another failure: the cached record and the session token stay.
        }
        if (!stillCurrent())
            co_return;

        if (confirmed) {
            _setUser(*confirmed);
            auto persisting = _persistSession(*confirmed);
            co_await std::move(persisting);
            if (!stillCurrent())
                co_return;
        } else if (rejected) {
            auto clearing = _clearPersistedSession();
            co_await std::move(clearing);
            if (!stillCurrent())
                co_return;
            ApiService::setSessionToken(std::nullopt);
            _setUser(std::nullopt);
        }
    } catch (...) {
        // A restore never fails.
    }
    if (stillCurrent())
        _notify();
}

QCoro::Task<bool> AuthViewModel::login(QString email, QString password)
{
    SignInOperation operation =
        [credentials = ApiService::Credentials{.email = std::move(email), .password = std::move(password)}](
            ApiService &api) { return api.login(credentials); };
    auto signingIn = _signIn(std::move(operation));
    co_return co_await std::move(signingIn);
}

QCoro::Task<bool> AuthViewModel::registerUser(
    QString email, QString name, QString password, std::optional<QString> referralCode)
{
    SignInOperation operation = [registration = ApiService::Registration{.email = std::move(email),
                                     .name = std::move(name),
                                     .password = std::move(password),
                                     .referralCode = std::move(referralCode)}](
                                    ApiService &api) { return api.registerUser(registration); };
    auto signingIn = _signIn(std::move(operation));
    co_return co_await std::move(signingIn);
}

QCoro::Task<bool> AuthViewModel::_signIn(SignInOperation operation)
{
    QPointer<AuthViewModel> self(this);
    const auto api = m_apiService;
    try {
        m_isLoading = true;
        m_errorMessage.reset();
        _notify();
        if (!self)
            co_return false;

        std::optional<UserModel> user;
        QString error;
        try {
            auto signingIn = operation(*api);
            user = co_await std::move(signingIn);
        } catch (...) {
            error = apiErrorDisplayText(std::current_exception());
        }
        if (!self)
            co_return user.has_value();

        if (!user) {
            m_errorMessage = error;
            m_isLoading = false;
            _notify();
            co_return false;
        }

        ++m_generation;
        _setUser(*user);
        // The client holds the new session token from here on: listeners hear of the new user at
        // once (the gate writes the user's workspace mode), not only once the session is stored,
        // so that no request goes out with the new token in the guest's mode meanwhile.
        _notify();
        if (!self)
            co_return true;
        auto persisting = _persistSession(*user);
        co_await std::move(persisting);
        if (!self)
            co_return true;
        m_isLoading = false;
        _notify();
        co_return true;
    } catch (...) {
        if (self && m_isLoading) {
            m_isLoading = false;
            _notify();
        }
        co_return false;
    }
}

QCoro::Task<void> AuthViewModel::logout()
{
    QPointer<AuthViewModel> self(this);
    const auto secrets = m_secretStore;
    const auto preferences = m_preferenceStore;
    try {
        // The server is told with the token of the user who signs out (else the session token).
        // From here on that token goes out with the sign-out alone: the session token is cleared
        // before anybody hears of the sign-out, so the pages that reload for a guest carry none.
        const QString userToken = m_currentUser ? m_currentUser->token() : QString();
        const QString token = !userToken.isEmpty() ? userToken : ApiService::sessionToken().value_or(QString());
        const auto client = std::make_shared<ApiService>(UserModel().copyWith(token));
        const quint64 generation = ++m_generation;
        ApiService::setSessionToken(std::nullopt);
        ApiService::clearCachedCatalog();
        _setUser(std::nullopt);
        m_errorMessage.reset();
        _notify();

        // The sign-out goes on even when the holder is dropped meanwhile.
        auto clearing = _clearFrom(secrets, preferences);
        co_await std::move(clearing);
        auto telling = client->logoutRemote();
        co_await std::move(telling);

        // A sign-in that finished while the server was being told keeps its session token (the
        // client clears the token when the server's answer arrives).
        if (self && m_generation != generation && m_currentUser && !m_currentUser->token().isEmpty())
            ApiService::setSessionToken(m_currentUser->token());
    } catch (...) {
        // A sign-out never fails.
    }
}

QCoro::Task<void> AuthViewModel::refreshUser()
{
    QPointer<AuthViewModel> self(this);
    try {
        if (!m_currentUser)
            co_return;
        const quint64 generation = m_generation;
        const std::shared_ptr<const UserModel> before = m_currentUser;
        const auto client = std::make_shared<ApiService>(before);
        auto reading = client->getCurrentUser();
        const UserModel fresh = co_await std::move(reading);
        // Dropped when the holder is gone, the user changed meanwhile or the server names another.
        if (!self || m_generation != generation || !m_currentUser || fresh.id() != before->id())
            co_return;
        if (fresh == *m_currentUser)
            co_return; // nothing changed: no new record, nobody told
        _setUser(fresh);
        auto persisting = _persistSession(fresh);
        co_await std::move(persisting);
        if (self && m_generation == generation)
            _notify();
    } catch (...) {
        // The record stays as it is.
    }
}

QCoro::Task<bool> AuthViewModel::switchRole(QString role)
{
    QPointer<AuthViewModel> self(this);
    try {
        if (!m_currentUser)
            co_return false;
        const UserModel user = *m_currentUser;
        if (role == QLatin1String("superadmin") && !user.isSuperAdminUser()) {
            m_errorMessage = QStringLiteral("Permission Denied: Sovereign SuperAdmin status is non-transferable.");
            _notify();
            co_return false;
        }
        if (role == QLatin1String("admin") && !user.canAccessAdmin()) {
            m_errorMessage = QStringLiteral("Permission Denied: Instructors and students cannot switch to Admin.");
            _notify();
            co_return false;
        }

        const quint64 generation = m_generation;
        std::optional<UserModel> updated;
        QString error;
        try {
            const auto client = std::make_shared<ApiService>(user);
            auto switching = client->switchRole(role);
            updated = co_await std::move(switching);
        } catch (...) {
            error = apiErrorDisplayText(std::current_exception());
        }
        // Dropped when the holder is gone or the user changed meanwhile (a sign-out must not be
        // undone by a late answer).
        if (!self || m_generation != generation)
            co_return false;

        if (!updated) {
            m_errorMessage = error;
            _notify();
            co_return false;
        }

        ++m_generation;
        _setUser(*updated);
        m_errorMessage.reset();
        auto persisting = _persistSession(*updated);
        co_await std::move(persisting);
        if (!self)
            co_return true;
        _notify();
        co_return true;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<void> AuthViewModel::_persistSession(UserModel user)
{
    auto persisting = _persistTo(m_secretStore, m_preferenceStore, std::move(user));
    co_await std::move(persisting);
}

QCoro::Task<void> AuthViewModel::_clearPersistedSession()
{
    auto clearing = _clearFrom(m_secretStore, m_preferenceStore);
    co_await std::move(clearing);
}

QCoro::Task<void> AuthViewModel::_persistTo(
    std::shared_ptr<SecretStore> secretStore, std::shared_ptr<PreferenceStore> preferenceStore, UserModel user)
{
    try {
        // Without the protected store nothing is written: the token never goes anywhere in the clear.
        auto writing = secretStore->write(tokenEntryName, user.token());
        const SecretStore::Status written = co_await std::move(writing);
        if (written != SecretStore::Status::ok)
            co_return;
        // A token that an older version left in the preference store is stale now.
        removePreference(*preferenceStore, tokenEntryName);
        Json record = user.toJson();
        record.erase("token");
        preferenceStore->writeString(userEntryName, QString::fromUtf8(jsonread::dump(record)));
    } catch (...) {
        // The session stays in memory.
    }
}

QCoro::Task<void> AuthViewModel::_clearFrom(
    std::shared_ptr<SecretStore> secretStore, std::shared_ptr<PreferenceStore> preferenceStore)
{
    try {
        auto removing = secretStore->remove(tokenEntryName);
        co_await std::move(removing);
    } catch (...) {
    }
    // The preference entries go even when the protected store could not be cleared: a sign-out
    // removes whatever it can.
    removePreference(*preferenceStore, tokenEntryName);
    removePreference(*preferenceStore, userEntryName);
}
