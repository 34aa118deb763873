/*
 * Checks the English and Arabic texts of AppLocalizations, how a language code or locale picks
 * between them, and what a change of the current language does to live widgets. Most tests name
 * their language explicitly and leave the current one alone. The last two change it, and with it
 * the layout direction of the whole application, so cleanup() has to restore English between
 * tests. Those two watch from both sides: a QSignalSpy listens to the notifier's signal, and a
 * LanguageProbe inside a window counts the events that arrive there.
 */
#include "core/localization/app_localizations.h"
#include "support/test_main.h"

#include <QApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Counts the language-change events that reach it.
class LanguageProbe : public QWidget {
public:
    using QWidget::QWidget;
    // Public so that a test can set it back to 0 between two switches and then wait for an event
    // of the second one alone.
    int languageChanges = 0;

protected:
    // Qt delivers other changes, such as font and palette, through this same handler, so the type
    // has to be checked before counting.
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++languageChanges;
        QWidget::changeEvent(event);
    }
};

// Tests UTF-16 units against the Arabic block U+0600 to U+06FF. One hit is enough, so a mixed text
// like "تطبيق Orvana" counts as Arabic, and an empty text gives false.
bool hasArabicLetter(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    }
    return false;
}

} // namespace

class TestAppLocalizations : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name after each test function and data row, failed ones
    // included. Without it a test that ends in Arabic would break the switching test, which begins
    // by expecting "en" and a left-to-right layout.
    void cleanup() { AppLocalizations::setCurrentLanguage(u"en"_s); }

    void everyKeyHasEnglishAndArabic()
    {
        // Texts that are the same in both languages on purpose.
        const QStringList sameInBoth{u"pagination_to"_s, u"player_hls_profile"_s};
        // Lower-case words or digits joined by single underscores: "player_hls_profile" matches,
        // while "Nav_home", "nav__home" and "nav_" do not.
        const QRegularExpression keyForm(u"^[a-z0-9]+(_[a-z0-9]+)*$"_s);

        const auto &table = AppLocalizations::table();
        const QStringList &keys = AppLocalizations::keys();
        QCOMPARE(table.size(), 2);
        // A floor instead of an exact count lets keys be added freely, yet still fails on an
        // emptied list, over which the loop below would pass without checking anything.
        QVERIFY(keys.size() > 250);
        // A repeated key would collapse in the maps.
        QCOMPARE(table.value(u"en"_s).size(), keys.size());
        QCOMPARE(table.value(u"ar"_s).size(), keys.size());

        for (const QString &key : keys) {
            const QString en = table.value(u"en"_s).value(key);
            const QString ar = table.value(u"ar"_s).value(key);
            QVERIFY2(keyForm.match(key).hasMatch(), qPrintable(key));
            // value() gives an empty string for a key the map lacks, so these two checks also
            // catch a listed key that has no text in one of the languages.
            QVERIFY2(!en.trimmed().isEmpty(), qPrintable(key));
            QVERIFY2(!ar.trimmed().isEmpty(), qPrintable(key));
            QVERIFY2(!hasArabicLetter(en), qPrintable(key));
            // The exceptions must really be equal, so a key whose texts come to differ has to
            // leave the list. Other keys must differ and contain Arabic, which catches an English
            // text copied into the Arabic table.
            if (sameInBoth.contains(key)) {
                QCOMPARE(ar, en);
            } else {
                QVERIFY2(ar != en, qPrintable(key));
                QVERIFY2(hasArabicLetter(ar), qPrintable(key));
            }
        }
    }

    void translate_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("english") << u"en"_s << u"nav_home"_s << u"Academy Home"_s;
        QTest::newRow("arabic") << u"ar"_s << u"logout"_s << u"تسجيل الخروج"_s;
        QTest::newRow("arabic given") << u"ar"_s << u"app_title"_s << u"تطبيق Orvana"_s;
        QTest::newRow("arabic with country") << u"ar_EG"_s << u"close"_s << u"إغلاق"_s;
        QTest::newRow("arabic bcp47") << u"ar-SA"_s << u"close"_s << u"إغلاق"_s;
        QTest::newRow("other language reads english") << u"fr"_s << u"close"_s << u"Close"_s;
        QTest::newRow("unknown key en") << u"en"_s << u"no_such_key"_s << u"no_such_key"_s;
        QTest::newRow("unknown key ar") << u"ar"_s << u"no_such_key"_s << u"no_such_key"_s;
        QTest::newRow("dash en") << u"en"_s << u"pagination_to"_s << u"\u2013"_s;
        QTest::newRow("dash ar") << u"ar"_s << u"pagination_to"_s << u"\u2013"_s;
        // The expected text is built from teamMailDomain(), so the row follows the domain in use
        // and shows that it ends up inside the translated text.
        QTest::newRow("mail domain") << u"en"_s << u"nav_admin_mail"_s
                                     << (u"Team Mail (@"_s + AppLocalizations::teamMailDomain() + u')');
    }

    void translate()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(AppLocalizations(QStringView(language)).translate(key), expected);
    }

    // The real table has Arabic for its whole key list, as the first test demands, so the fallback
    // needs a small table of its own. The order is the asked language, then English, then the key
    // itself: "only_en" in Arabic gives "English only", and "neither" gives "neither".
    void missingArabicFallsBackToEnglish()
    {
        const AppLocalizations::TextTable table{
            {u"en"_s, {{u"only_en"_s, u"English only"_s}, {u"both"_s, u"Both"_s}}},
            {u"ar"_s, {{u"both"_s, u"كلاهما"_s}}},
        };
        QCOMPARE(AppLocalizations::translateIn(table, u"ar", u"only_en"), u"English only"_s);
        QCOMPARE(AppLocalizations::translateIn(table, u"ar", u"both"), u"كلاهما"_s);
        QCOMPARE(AppLocalizations::translateIn(table, u"ar", u"neither"), u"neither"_s);
        // An empty table lacks even the "en" entry that the fallback reads, and the key must still
        // come back.
        QCOMPARE(AppLocalizations::translateIn({}, u"en", u"neither"), u"neither"_s);
    }

    void isAr_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("isAr");
        QTest::addColumn<bool>("supported");
        QTest::newRow("ar") << QLocale(QLocale::Arabic) << true << true;
        QTest::newRow("ar_EG") << QLocale(QLocale::Arabic, QLocale::Egypt) << true << true;
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << false << true;
        // French is unsupported, yet isAr() below still calls load() with it and expects a usable
        // result that is not Arabic.
        QTest::newRow("fr") << QLocale(QLocale::French) << false << false;
    }

    void isAr()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, isAr);
        QFETCH(bool, supported);
        QCOMPARE(AppLocalizations(locale).isAr(), isAr);
        QCOMPARE(AppLocalizationsDelegate().isSupported(locale), supported);
        QCOMPARE(AppLocalizationsDelegate().load(locale).isAr(), isAr);
    }

    void languages()
    {
        const auto &langs = AppLocalizations::languages();
        QCOMPARE(langs.size(), 2);
        QCOMPARE(langs[0].code, u"en"_s);
        QCOMPARE(langs[0].menuLabel(), u"English (EN)"_s);
        QCOMPARE(langs[1].code, u"ar"_s);
        QCOMPARE(langs[1].textDirection, Qt::RightToLeft);
        QCOMPARE(langs[1].menuLabel(), u"العربية (AR)"_s);

        const QList<QLocale> locales = AppLocalizations::supportedLocales();
        QCOMPARE(locales.size(), 2);
        QCOMPARE(locales[0].language(), QLocale::English);
        QCOMPARE(locales[1].language(), QLocale::Arabic);

        // A stored code counts only when it is exactly one of the two.
        QVERIFY(AppLocalizations::isSupportedLanguageCode(u"ar"));
        QVERIFY(!AppLocalizations::isSupportedLanguageCode(u"AR"));
        // Stricter than the constructor, which reads "ar_EG" as Arabic in the translate rows.
        QVERIFY(!AppLocalizations::isSupportedLanguageCode(u"ar_EG"));
        QVERIFY(!AppLocalizations::isSupportedLanguageCode(u"fr"));
    }

    void switchingLanguageFlipsDirectionAndNotifiesWidgets()
    {
        QWidget window;
        // The window owns the probe and deletes it. Neither widget sets a layout direction of its
        // own, so the child shows what it inherits from the application.
        auto *child = new LanguageProbe(&window);
        QSignalSpy changed(AppLocalizations::notifier(), &AppLocaleNotifier::languageChanged);
        QCOMPARE(AppLocalizations::currentLanguageCode(), u"en"_s);
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);

        AppLocalizations::setCurrentLanguage(u"ar"_s);
        QVERIFY(AppLocalizations::currentIsAr());
        QCOMPARE(AppLocalizations::text(u"close"), u"إغلاق"_s);
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(child->layoutDirection(), Qt::RightToLeft);
        // QTRY_VERIFY keeps the event loop running until the condition holds or time runs out, so
        // the test works whether the event is sent at once or posted. The exact number of events
        // is left open.
        QTRY_VERIFY(child->languageChanges >= 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), u"ar"_s);

        // Any other code is kept as given, reads as English and turns the layout back.
        child->languageChanges = 0;
        AppLocalizations::setCurrentLanguage(u"fr"_s);
        QCOMPARE(AppLocalizations::currentLanguageCode(), u"fr"_s);
        QVERIFY(!AppLocalizations::of(child).isAr());
        QCOMPARE(AppLocalizations::text(u"close"), u"Close"_s);
        QCOMPARE(child->layoutDirection(), Qt::LeftToRight);
        QTRY_VERIFY(child->languageChanges >= 1);

        // Choosing the current language again still notifies.
        AppLocalizations::setCurrentLanguage(u"fr"_s);
        // The spy has seen "ar", "fr" and "fr" again.
        QCOMPARE(changed.size(), 3);
    }

    // The counterpart of the switch above: the language and the layout direction change just the
    // same, but neither the signal nor a language event may follow.
    void startingInALanguageTellsNoWidget()
    {
        QWidget window;
        auto *child = new LanguageProbe(&window);
        QSignalSpy changed(AppLocalizations::notifier(), &AppLocaleNotifier::languageChanged);
        AppLocalizations::startInLanguage(u"ar"_s);
        QVERIFY(AppLocalizations::currentIsAr());
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(child->layoutDirection(), Qt::RightToLeft);
        QCoreApplication::processEvents(); // a posted language change would arrive here
        QCOMPARE(child->languageChanges, 0);
        QCOMPARE(changed.size(), 0);
    }
};

ORVANA_TEST(TestAppLocalizations)
#include "tst_app_localizations.moc"
