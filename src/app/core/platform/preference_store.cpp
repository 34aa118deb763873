/*
 * Reads and writes text preferences, either through QSettings or in a hash. The QSettings store
 * keeps no state: each call makes its own object and turns a bad status into PreferenceStoreError.
 * The in-memory store throws the same error while its flag is set, before it touches the values.
 */
#include "core/platform/preference_store.h"

#include <QSettings>

namespace {
void checkStatus(const QSettings &settings)
{
    if (settings.status() != QSettings::NoError)
        throw PreferenceStoreError("the preference store cannot be accessed");
}
} // namespace

std::optional<QString> SettingsPreferenceStore::readString(const QString &key)
{
    QSettings settings;
    checkStatus(settings);
    const QVariant value = settings.value(key);
    // An invalid QVariant means the key is absent; a stored empty text is still returned as text.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsPreferenceStore::writeString(const QString &key, const QString &value)
{
    QSettings settings;
    settings.setValue(key, value);
    // setValue may leave the change in memory; sync writes it out now, so the status checked next
    // covers the write.
    settings.sync();
    checkStatus(settings);
}

void SettingsPreferenceStore::remove(const QString &key)
{
    QSettings settings;
    settings.remove(key);
    settings.sync();
    checkStatus(settings);
}

std::optional<QString> MemoryPreferenceStore::readString(const QString &key)
{
    if (failing)
        throw PreferenceStoreError("preference store unavailable");
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

void MemoryPreferenceStore::writeString(const QString &key, const QString &value)
{
    if (failing)
        throw PreferenceStoreError("preference store unavailable");
    values.insert(key, value);
}

void MemoryPreferenceStore::remove(const QString &key)
{
    if (failing)
        throw PreferenceStoreError("preference store unavailable");
    values.remove(key);
}
