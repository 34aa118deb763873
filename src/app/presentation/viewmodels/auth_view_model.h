#pragma once
// AuthViewModel: the one session holder of the app. It knows the signed-in user, signs in,
// registers, restores the saved session at start-up, switches the user's server-side role and
// signs out, and emits changed() after every change (listeners then re-read currentUser,
// isLoading and errorMessage).
//
// The session is kept in two entries: the token in the protected secret store under
// "vq_auth_token", and the user record (without its token) in the preference store under
// "vq_auth_user". A token left in the preference store by older versions is moved to the secret
// store by the next restore. Where no secret service is available the token is never written
// anywhere: the session lives in memory and lasts until the program ends.
//
// Every operation catches its own failures, so each may be started without being awaited (the
// app root starts restoreSession that way). Results that arrive after the holder is gone are
// dropped, and so is the answer of a restore or role switch that a later sign-in, registration,
// role switch or sign-out has overtaken.

#include "data/models/user_model.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ApiService;
class PreferenceStore;
class SecretStore;

class AuthViewModel : public QObject {
    Q_OBJECT
public:
    static const QString tokenEntryName; // "vq_auth_token"
    static const QString userEntryName;  // "vq_auth_user"

    // A null store means the program's own: the system secret store and the QSettings store.
    // Nothing is read until restoreSession.
    explicit AuthViewModel(std::shared_ptr<SecretStore> secretStore = nullptr,
        std::shared_ptr<PreferenceStore> preferenceStore = nullptr, QObject *parent = nullptr);
    ~AuthViewModel() override;

    // The signed-in user, or null for a guest. A new object for every change of the user.
    std::shared_ptr<const UserModel> currentUser() const { return m_currentUser; }
    // True only while login or registerUser runs.
    bool isLoading() const { return m_isLoading; }
    // The readable text of the last failed login, registration or role switch.
    std::optional<QString> errorMessage() const { return m_errorMessage; }

    // Loads the stored session and checks it with the server. Never fails.
    QCoro::Task<void> restoreSession();
    // Signs in; true on success, else errorMessage holds the reason.
    QCoro::Task<bool> login(QString email, QString password);
    // Creates a student account and signs it in; true on success.
    QCoro::Task<bool> registerUser(
        QString email, QString name, QString password, std::optional<QString> referralCode = std::nullopt);
    // Signs out locally at once, then on the server. Never fails.
    QCoro::Task<void> logout();
    // Asks the server to switch the signed-in user's role (a workspace mode text); true on success.
    QCoro::Task<bool> switchRole(QString role);
    // Reads the signed-in user's record again (a payment changed the wallet balance) and takes it
    // while the same user is still signed in; a failure keeps the record as it is. Never fails.
    QCoro::Task<void> refreshUser();

signals:
    void changed();

private:
    using SignInOperation = std::function<QCoro::Task<UserModel>(ApiService &)>;
    QCoro::Task<bool> _signIn(SignInOperation operation);

    // Write and remove the stored session. Never fail.
    QCoro::Task<void> _persistSession(UserModel user);
    QCoro::Task<void> _clearPersistedSession();
    // The same on given stores, so that work that must finish (a sign-out) does not need the holder.
    static QCoro::Task<void> _persistTo(
        std::shared_ptr<SecretStore> secretStore, std::shared_ptr<PreferenceStore> preferenceStore, UserModel user);
    static QCoro::Task<void> _clearFrom(
        std::shared_ptr<SecretStore> secretStore, std::shared_ptr<PreferenceStore> preferenceStore);

    void _notify();
    void _setUser(std::optional<UserModel> user);

    std::shared_ptr<ApiService> m_apiService;
    std::shared_ptr<SecretStore> m_secretStore;
    std::shared_ptr<PreferenceStore> m_preferenceStore;

    std::shared_ptr<const UserModel> m_currentUser;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;

    // Grows whenever a sign-in, registration, role switch or sign-out changes the user; a restore or
    // role switch whose answer finds it changed drops that answer.
    quint64 m_generation = 0;
};
