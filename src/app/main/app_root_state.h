#pragma once
// AppRootState: the state of the app root. It owns the interface language (restored from and
// stored in the preference store under "vq_app_locale") and the one shared session holder.
//
// The language is a language code ("en" at first). Every change emits localeChanged, on which the
// root rebuilds its frame in that language. Changes come from toggleLocale (the gate), the app's
// menu bar, and the language hook SystemMenuService::onLanguageSelected (the host's language menu
// and the Preferences dialog), which start() fills. Only these changes are stored; restoring the
// saved language at start does not write it back.

#include <QObject>
#include <QString>

#include <memory>

class AuthViewModel;
class PreferenceStore;
class SecretStore;

class AppRootState : public QObject {
    Q_OBJECT
public:
    static const QString localePreferenceKey; // "vq_app_locale"

    // Null stores mean the program's own (QSettings, the system secret store).
    explicit AppRootState(std::shared_ptr<PreferenceStore> preferences = nullptr,
        std::shared_ptr<SecretStore> secrets = nullptr, QObject *parent = nullptr);
    ~AppRootState() override;

    // Runs once, before the root's first build: restores the saved language and fills the
    // language hook. Later calls do nothing.
    void start();

    // The current language code, exactly as last set.
    const QString &locale() const { return m_locale; }
    // Makes `code` current (also when it already is) and stores it. The code is not checked.
    void setLocale(const QString &code);
    // "en" becomes "ar"; any other code becomes "en".
    void toggleLocale();

    // The shared session holder, created at the first call, which also starts restoring the
    // saved session (not awaited). The same instance for the life of the state.
    AuthViewModel &sessionHolder();
    bool hasSessionHolder() const { return m_sessionHolder != nullptr; }

signals:
    void localeChanged(const QString &code);

private:
    // The preference store answers at once, so the restore completes inside start(): a saved
    // Arabic is in force before the first build.
    void _restoreSavedLocale();
    void _persistLocale(const QString &code);
    void _makeCurrent(const QString &code);

    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<SecretStore> m_secrets;
    QString m_locale;
    bool m_started = false;
    std::unique_ptr<AuthViewModel> m_sessionHolder;
};
