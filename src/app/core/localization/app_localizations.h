#pragma once
// The English/Arabic text table of the interface and the current interface language.
//
// Looking a text up:
//     AppLocalizations::text(u"nav_home")            // in the current language
//     AppLocalizations::current().isAr()             // the language test of a screen
//     AppLocalizations(u"ar").translate(u"nav_home") // in a given language
// translate() never fails: a key missing in the language falls back to English, a key that no
// language has comes back unchanged.
//
// The table is one static table built on first use and never changed afterwards; its texts are
// string literals, so a looked-up text shares the literal's data and costs no allocation.
//
// Switching language: the app root calls AppLocalizations::setCurrentLanguage(code) (and stores
// the code under "vq_app_locale" itself). That call
//   1. makes `code` the current language (kept as given; an unsupported code reads as English),
//   2. sets the application's layout direction: right-to-left for "ar", else left-to-right; Qt
//      then sends QEvent::LayoutDirectionChange and widgets mirror by themselves,
//   3. sends QEvent::LanguageChange to the application, which posts it to every top-level widget;
//      each widget passes it on to its children, so every widget's changeEvent() sees it once the
//      event loop runs. Pages re-apply their texts there.
//   4. emits AppLocaleNotifier::languageChanged(code) for listeners that are not widgets.
// All of it happens even when `code` already is the current language (a re-selection rebuilds).
// Before anything showing a text is made (the app root's start), startInLanguage(code) does steps 1
// and 2 only: a widget made afterwards is made in that language, and telling it again would make
// it set all its texts and styles a second time.
// Only the UI thread may switch or read the current language.

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

// One interface language.
struct AppLanguage {
    QString code;        // ISO 639-1 code: "en", "ar"
    QString nativeName;  // the name in its own script
    QString englishName; // the name in English
    Qt::LayoutDirection textDirection = Qt::LeftToRight;

    // The label of a language choice: native name, a blank, the code in capitals in parentheses,
    // e.g. "العربية (AR)".
    QString menuLabel() const;
};

// Tells non-widget listeners that the interface language was switched.
class AppLocaleNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void languageChanged(const QString &code);
};

class AppLocalizations {
public:
    // language code -> (key -> text)
    using TextTable = QHash<QString, QHash<QString, QString>>;

    // An English lookup object.
    AppLocalizations();
    // A lookup object for the language of `locale` (its territory and script are ignored).
    explicit AppLocalizations(const QLocale &locale);
    // A lookup object for a language code such as "ar", "ar_EG" or "ar-EG".
    explicit AppLocalizations(QStringView languageCode);

    // The normalised language code this object looks texts up in ("en", "ar", "fr", ...).
    const QString &languageCode() const { return m_code; }
    // True when the language code is "ar".
    bool isAr() const { return m_code == u"ar"; }
    // The text of `key` in this language; falls back to English, then to the key itself.
    QString translate(QStringView key) const;

    // The two interface languages, in the order of the language choices: English, Arabic.
    static const QList<AppLanguage> &languages();
    // One locale per interface language, in the same order.
    static QList<QLocale> supportedLocales();
    // True when `code` is exactly "en" or "ar" (the check for a stored language code).
    static bool isSupportedLanguageCode(QStringView code);
    // The interface language of `code`, or nullptr.
    static const AppLanguage *language(QStringView code);

    // The current interface language; starts as English.
    static AppLocalizations current();
    // The lookup object of a screen; every screen shares the current language.
    static AppLocalizations of(const QObject * = nullptr) { return current(); }
    // current().translate(key).
    static QString text(QStringView key);
    // current().isAr().
    static bool currentIsAr();
    // The current language code exactly as last set ("en" at start).
    static QString currentLanguageCode();
    // Switches the interface language; see the top of this file.
    static void setCurrentLanguage(const QString &code);
    // Steps 1 and 2 of setCurrentLanguage only, for the start; see the top of this file.
    static void startInLanguage(const QString &code);
    // Emits languageChanged after every switch. Owned by the table; lives as long as the program.
    static AppLocaleNotifier *notifier();

    // The mail domain of the deployment shown by "nav_admin_mail".
    static QString teamMailDomain();

    // The built-in table and its keys (in table order).
    static const TextTable &table();
    static const QStringList &keys();
    // The lookup with fallbacks, on any table.
    static QString translateIn(const TextTable &table, QStringView languageCode, QStringView key);

    // The normalised language code of a locale / a code text: lower-case language part only,
    // deprecated codes replaced ("iw" -> "he").
    static QString normaliseLanguageCode(const QLocale &locale);
    static QString normaliseLanguageCode(QStringView code);

private:
    QString m_code;
};

// The loader interface of the text table, for code that asks "is this locale supported" and
// "give me the lookup object of this locale". The table is part of the program, so loading is
// immediate and never has to be repeated.
struct AppLocalizationsDelegate {
    bool isSupported(const QLocale &locale) const;
    AppLocalizations load(const QLocale &locale) const { return AppLocalizations(locale); }
    bool shouldReload(const AppLocalizationsDelegate &) const { return false; }
};
