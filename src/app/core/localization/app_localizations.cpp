/*
 * Looks up interface texts by language and key, and switches the language that the whole program
 * shares. The shared state is one code string, stored as given; current() normalises it afresh on
 * every call, so text() and currentIsAr() follow a switch at once. Lookups run through
 * translateIn() on a hash table built from the rows on first use. setCurrentLanguage() changes the
 * state first and only then tells the application and the notifier's listeners.
 */
#include "core/localization/app_localizations.h"

#include "core/localization/app_localizations_table.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

// Holds the raw code, not the normalised one: after setting "ar-EG", currentLanguageCode() returns
// "ar-EG" while current() works in "ar".
QString &currentCode()
{
    static QString code = u"en"_s;
    return code;
}

} // namespace

QString AppLanguage::menuLabel() const
{
    return nativeName + u" ("_s + code.toUpper() + u')';
}

AppLocalizations::AppLocalizations() : m_code(u"en"_s)
{
}

AppLocalizations::AppLocalizations(const QLocale &locale) : m_code(normaliseLanguageCode(locale))
{
}

AppLocalizations::AppLocalizations(QStringView languageCode) : m_code(normaliseLanguageCode(languageCode))
{
}

QString AppLocalizations::normaliseLanguageCode(QStringView code)
{
    // Stops at the first character that is not a letter, which cuts off territory and script:
    // "ar_EG" gives end = 2 and so "ar".
    qsizetype end = 0;
    while (end < code.size() && code[end].isLetter())
        ++end;
    // Lower-casing has to precede the comparisons below: "IW-IL" becomes "iw" and then "he". Input
    // that is empty or starts with a non-letter gives an empty code, which translateIn() resolves
    // through English.
    const QString language = code.first(end).toString().toLower();
    // Deprecated ISO 639 codes and their replacements.
    if (language == u"iw")
        return u"he"_s;
    if (language == u"in")
        return u"id"_s;
    if (language == u"ji")
        return u"yi"_s;
    if (language == u"jw")
        return u"jv"_s;
    if (language == u"mo")
        return u"ro"_s;
    return language;
}

QString AppLocalizations::normaliseLanguageCode(const QLocale &locale)
{
    return normaliseLanguageCode(QLocale::languageToCode(locale.language()));
}

const QList<AppLanguage> &AppLocalizations::languages()
{
    static const QList<AppLanguage> list{
        {u"en"_s, u"English"_s, u"English"_s, Qt::LeftToRight},
        {u"ar"_s, u"العربية"_s, u"Arabic"_s, Qt::RightToLeft},
    };
    return list;
}

QList<QLocale> AppLocalizations::supportedLocales()
{
    QList<QLocale> locales;
    for (const AppLanguage &lang : languages())
        locales.append(QLocale(lang.code));
    return locales;
}

bool AppLocalizations::isSupportedLanguageCode(QStringView code)
{
    return language(code) != nullptr;
}

// Compares exactly, without normalising, so "ar" matches but "AR" and "ar_EG" give nullptr. The
// pointer refers into the static list and stays valid while the program runs.
const AppLanguage *AppLocalizations::language(QStringView code)
{
    for (const AppLanguage &lang : languages()) {
        if (lang.code == code)
            return &lang;
    }
    return nullptr;
}

bool AppLocalizationsDelegate::isSupported(const QLocale &locale) const
{
    return AppLocalizations::isSupportedLanguageCode(AppLocalizations::normaliseLanguageCode(locale));
}

QString AppLocalizations::teamMailDomain()
{
    return u"vqgroup.com"_s;
}

const AppLocalizations::TextTable &AppLocalizations::table()
{
    static const TextTable built = [] {
        QHash<QString, QString> en;
        QHash<QString, QString> ar;
        const auto rows = localization_detail::textRows();
        en.reserve(qsizetype(rows.size()));
        ar.reserve(qsizetype(rows.size()));
        for (const localization_detail::TextRow &row : rows) {
            // A key that occurs twice keeps its last row's texts here, while keys() lists it
            // twice.
            en.insert(row.key, row.en);
            ar.insert(row.key, row.ar);
        }
        TextTable table;
        table.insert(u"en"_s, en);
        table.insert(u"ar"_s, ar);
        return table;
    }();
    return built;
}

const QStringList &AppLocalizations::keys()
{
    static const QStringList list = [] {
        QStringList out;
        for (const localization_detail::TextRow &row : localization_detail::textRows())
            out.append(row.key);
        return out;
    }();
    return list;
}

// Tries the language, then English, then returns the key. A language without a table, such as
// "fr", and a key missing from an existing table both reach the English step.
QString AppLocalizations::translateIn(const TextTable &table, QStringView languageCode, QStringView key)
{
    const QString keyText = key.toString();
    const auto language = table.constFind(languageCode.toString());
    if (language != table.cend()) {
        const auto text = language->constFind(keyText);
        if (text != language->cend())
            return *text;
    }
    const auto english = table.constFind(u"en"_s);
    if (english != table.cend()) {
        const auto text = english->constFind(keyText);
        if (text != english->cend())
            return *text;
    }
    return keyText;
}

QString AppLocalizations::translate(QStringView key) const
{
    return translateIn(table(), m_code, key);
}

AppLocalizations AppLocalizations::current()
{
    return AppLocalizations(QStringView(currentCode()));
}

QString AppLocalizations::text(QStringView key)
{
    return current().translate(key);
}

bool AppLocalizations::currentIsAr()
{
    return current().isAr();
}

QString AppLocalizations::currentLanguageCode()
{
    return currentCode();
}

AppLocaleNotifier *AppLocalizations::notifier()
{
    static AppLocaleNotifier *instance = new AppLocaleNotifier; // never deleted: outlives every listener
    return instance;
}

void AppLocalizations::startInLanguage(const QString &code)
{
    currentCode() = code;
    const bool rightToLeft = currentIsAr();
    // The layout direction belongs to the GUI application, so the step is skipped when no
    // application exists yet or it is a plain QCoreApplication; the language itself is set either
    // way.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void AppLocalizations::setCurrentLanguage(const QString &code)
{
    // Must come before the notifications, because handlers read the current language while they
    // rebuild their texts.
    startInLanguage(code);
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QEvent event(QEvent::LanguageChange);
        // sendEvent() delivers synchronously and takes no ownership, which is why the event can
        // live on the stack.
        QCoreApplication::sendEvent(app, &event);
    }
    emit notifier()->languageChanged(code);
}
