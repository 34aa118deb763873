/*
 * Keeps the interface language and hands out the session holder. A change of language goes through
 * _makeCurrent, which updates the field and then emits; setLocale adds the write to the store,
 * while the restore in start() leaves it out. A store that throws, on reading or writing, never
 * stops the app.
 */
#include "main/app_root_state.h"

#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/services/system_menu_service.h"
#include "presentation/viewmodels/auth_view_model.h"

#include <QPointer>

using namespace Qt::StringLiterals;

const QString AppRootState::localePreferenceKey = u"vq_app_locale"_s;

AppRootState::AppRootState(
    std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<SecretStore> secrets, QObject *parent)
    : QObject(parent),
      m_preferences(preferences ? std::move(preferences) : std::make_shared<SettingsPreferenceStore>()),
      m_secrets(std::move(secrets)), m_locale(u"en"_s)
{
}

// Defined here because the header only forward-declares AuthViewModel, and unique_ptr needs the
// full type to delete it.
AppRootState::~AppRootState() = default;

void AppRootState::start()
{
    if (m_started)
        return;
    m_started = true;
    _restoreSavedLocale();
    // The hook is static and may outlive this object, so it holds a guarded pointer and does
    // nothing afterwards.
    QPointer<AppRootState> self(this);
    SystemMenuService::onLanguageSelected = [self](const QString &code) {
        if (self)
            self->setLocale(code);
    };
}

void AppRootState::setLocale(const QString &code)
{
    _makeCurrent(code);
    _persistLocale(code);
}

void AppRootState::toggleLocale()
{
    setLocale(m_locale == u"en" ? u"ar"_s : u"en"_s);
}

AuthViewModel &AppRootState::sessionHolder()
{
    if (!m_sessionHolder) {
        m_sessionHolder = std::make_unique<AuthViewModel>(m_secrets, m_preferences);
        // Catches its own failures; runs on without being awaited.
        auto restoring = m_sessionHolder->restoreSession();
        Q_UNUSED(restoring);
    }
    return *m_sessionHolder;
}

void AppRootState::_restoreSavedLocale()
{
    std::optional<QString> saved;
    try {
        saved = m_preferences->readString(localePreferenceKey);
    } catch (...) {
        return; // an unreadable store leaves the language as it is
    }
    // Nothing saved, or an unsupported code, leaves "en".
    if (!saved || !AppLocalizations::isSupportedLanguageCode(*saved))
        return;
    if (*saved != m_locale)
        _makeCurrent(*saved);
}

void AppRootState::_persistLocale(const QString &code)
{
    try {
        m_preferences->writeString(localePreferenceKey, code);
    } catch (...) {
        // The language stays changed for this run.
    }
}

void AppRootState::_makeCurrent(const QString &code)
{
    // Set before the signal, so that a listener reading locale() gets the new code.
    m_locale = code;
    emit localeChanged(code);
}
