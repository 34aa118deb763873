// The console's display parts, given records: the storage drive card (level colour, pill,
// percentage, bar, details), the health panel (overall word, labels, tiles) and the division cards'
// width rule, in English and Arabic.

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "presentation/views/admin/admin_console_rules.h"
#include "presentation/views/admin/admin_divisions_section.h"
#include "presentation/views/admin/storage_drive_card.h"
#include "presentation/views/admin/storage_usage_bar.h"
#include "presentation/views/admin/system_health_panel.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/tag_label.h"
#include "support/admin_console_scenario.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using testsupport::AdminConsoleScenario;

namespace {

// The expected colours are spelled out here as ARGB values with full alpha, so a changed level
// colour in the card, the panel or the rules fails a comparison instead of moving the expectation
// with it.
const QColor red = AppColors::argb(0xFFFF2A4B);
const QColor amber = AppColors::argb(0xFFFFC107);
const QColor blue = AppColors::argb(0xFF00A8E8);
const QColor green = AppColors::argb(0xFF10B981);

// Looks through all descendants of root, not just direct children, for the object name. The type
// has to match as well: the result is null when the name is missing or belongs to a widget that is
// not a T. The object names are therefore part of what the display parts must keep stable.
template <typename T = QWidget>
T *key(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// A missing label gives "<no admin_storage_title>" rather than a crash, so the failed comparison
// names the label that was not found. An empty result thus means that the label exists and is
// blank.
QString text(QWidget *root, const char *name)
{
    auto *label = key<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Switches the language, then the theme with the matching locale, and then runs the event loop
// once, so that widgets already built handle their posted change events before the caller's next
// check.
void setLanguage(const QString &code)
{
    AppLocalizations::setCurrentLanguage(code);
    AppTheme::apply(*qApp, QLocale(code));
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data() fills the
// table for the slot of the same name, which then runs once per row. Each test builds its own
// widgets; the language and the theme are the state they share.
class TestAdminConsoleParts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void driveLevelColour_data();
    void driveLevelColour();
    void drivePill_data();
    void drivePill();
    void driveCardShowsItsFigures_data();
    void driveCardShowsItsFigures();
    void driveCardWithoutCapacityShowsNoFigures();
    void barFillsFromTheReadingStart();
    void driveCardInArabic();
    void healthWords_data();
    void healthWords();
    void healthPanelShowsTheChecksInOrder();
    void healthPanelBeforeAnyAnswer();
    void divisionCardsFollowTheSectionWidth_data();
    void divisionCardsFollowTheSectionWidth();
};

void TestAdminConsoleParts::initTestCase()
{
    // A failure here keeps the test functions from running, which matters because several of them
    // check widths and positions.
    QVERIFY2(AppFonts::ensureLoaded(), "bundled fonts missing: run scripts/install-deps and rebuild");
    AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
}

// Runs after each test row, also when a check has failed and left the test early. The language
// belongs to the whole process, so without this an Arabic row would break the English texts
// expected by the next one.
void TestAdminConsoleParts::cleanup()
{
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en"))
        setLanguage(QStringLiteral("en"));
}

// The limits belong to the higher level: 75 is already amber and 90 already red, while 74.99 and
// 89.99 stay one level below. A share above 100 stays red.
void TestAdminConsoleParts::driveLevelColour_data()
{
    QTest::addColumn<double>("used");
    QTest::addColumn<QColor>("color");
    QTest::newRow("74.99 blue") << 74.99 << blue;
    QTest::newRow("75 amber") << 75.0 << amber;
    QTest::newRow("89.99 amber") << 89.99 << amber;
    QTest::newRow("90 red") << 90.0 << red;
    QTest::newRow("120 red") << 120.0 << red;
}

// The status sent is "critical" in each row while the share varies, which keeps the two sources
// apart: the colour follows the share, the pill's word follows the status. At 74.99 the pill says
// CRITICAL SPACE in blue.
void TestAdminConsoleParts::driveLevelColour()
{
    QFETCH(double, used);
    QFETCH(QColor, color);
    QCOMPARE(adminconsole::driveLevelColor(used), color);
    // The card's bar, percentage and pill take it, whatever the status says.
    StorageDriveCard card;
    card.setDrive(StorageDrive::fromJson(AdminConsoleScenario::drive(used, 1000, "critical")));
    QCOMPARE(key<StorageUsageBar>(&card, "admin_storage_bar")->color(), color);
    QCOMPARE(key<TagLabel>(&card, "admin_storage_status_pill")->look().color, color);
    // The percentage is a plain label with no look() to ask, so its colour is searched for in the
    // style sheet, which may hold other rules too.
    QVERIFY(key<QLabel>(&card, "admin_storage_percent")->styleSheet().contains(AppColors::css(color)));
    QCOMPARE(text(&card, "admin_storage_status_pill"), QString("CRITICAL SPACE"));
}

// The status word is matched first and in any case, so "CRITICAL" wins even with a total of 0.
// Other words, or none, leave it to the total: 0 gives LOADING, as "ready" shows, and a positive
// total gives HEALTHY, as "degraded" with 5 shows.
void TestAdminConsoleParts::drivePill_data()
{
    QTest::addColumn<QString>("status"); // empty: none sent
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("pill");
    QTest::newRow("critical") << "critical" << qint64(1) << "CRITICAL SPACE";
    QTest::newRow("Critical in any case") << "CRITICAL" << qint64(0) << "CRITICAL SPACE";
    QTest::newRow("warning") << "warning" << qint64(1) << "FILLING UP";
    QTest::newRow("Warning in any case") << "Warning" << qint64(1) << "FILLING UP";
    QTest::newRow("no status, total 0") << "" << qint64(0) << "LOADING";
    QTest::newRow("no status, total 1") << "" << qint64(1) << "HEALTHY";
    QTest::newRow("ready, total 0") << "ready" << qint64(0) << "LOADING";
    QTest::newRow("an unknown word") << "degraded" << qint64(5) << "HEALTHY";
}

void TestAdminConsoleParts::drivePill()
{
    QFETCH(QString, status);
    QFETCH(qint64, total);
    StorageDriveCard card;
    card.setDrive(StorageDrive::fromJson(AdminConsoleScenario::drive(40, total, status)));
    // QTEST compares with the "pill" column of the current row, so that column needs no QFETCH.
    QTEST(text(&card, "admin_storage_status_pill"), "pill");
}

// The text keeps the share as sent, rounded to one decimal, while the bar's fraction is the share
// over 100 held between 0 and 1: 87.26 gives "87.3%" and 0.8726, 120 gives "120.0%" and 1, -3
// gives "-3.0%" and 0.
void TestAdminConsoleParts::driveCardShowsItsFigures_data()
{
    QTest::addColumn<double>("used");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<double>("fill");
    QTest::newRow("87.26") << 87.26 << "87.3%" << 0.8726;
    QTest::newRow("120 fills the bar") << 120.0 << "120.0%" << 1.0;
    QTest::newRow("negative leaves it empty") << -3.0 << "-3.0%" << 0.0;
}

void TestAdminConsoleParts::driveCardShowsItsFigures()
{
    QFETCH(double, used);
    QFETCH(double, fill);
    StorageDriveCard card;
    card.resize(900, 300);
    // Only the share changes between rows; the byte figures are the scenario's defaults. The card
    // must show those as sent and not work them out from the share: the -3 row still expects
    // "Used: 436.3 GB". The four chips add up to that amount: 212.4 + 148.9 + 18.2 + 56.8 = 436.3.
    card.setDrive(StorageDrive::fromJson(AdminConsoleScenario::drive(used)));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(text(&card, "admin_storage_title"), QString("Server Storage Drive (/srv/academy)"));
    QCOMPARE(text(&card, "admin_storage_capacity"), QString("63.7 GB free of 500 GB"));
    QVERIFY(key(&card, "admin_storage_percent")->isVisible());
    QTEST(text(&card, "admin_storage_percent"), "percent");
    auto *bar = key<StorageUsageBar>(&card, "admin_storage_bar");
    QCOMPARE(bar->height(), 16);
    QVERIFY(qAbs(bar->fraction() - fill) < 1e-9);
    // The filled width is not rounded to whole pixels: a bar 800 wide at 0.8726 fills 698.08. The
    // tolerance only absorbs floating-point error.
    QVERIFY(qAbs(bar->fillRect().width() - bar->width() * fill) < 1e-6);
    QVERIFY(key(&card, "admin_storage_details")->isVisible());
    QCOMPARE(text(&card, "admin_storage_used"), QString("Used: 436.3 GB"));
    QCOMPARE(text(&card, "admin_storage_free"), QString("Free: 63.7 GB"));
    QCOMPARE(text(&card, "admin_storage_total"), QString("Total: 500 GB"));
    QCOMPARE(key<ElidingLabel>(&card, "admin_storage_chip_hls_caption")->text(), QString("HLS Converted Videos"));
    QCOMPARE(text(&card, "admin_storage_chip_hls_value"), QString("212.4 GB"));
    QCOMPARE(text(&card, "admin_storage_chip_raw_value"), QString("148.9 GB"));
    QCOMPARE(text(&card, "admin_storage_chip_resources_value"), QString("18.2 GB"));
    QCOMPARE(text(&card, "admin_storage_chip_system_value"), QString("56.8 GB"));
    // Four chips side by side on a wide card.
    QCOMPARE(key(&card, "admin_storage_chip_hls")->geometry().top(),
        key(&card, "admin_storage_chip_system")->geometry().top());
}

void TestAdminConsoleParts::driveCardWithoutCapacityShowsNoFigures()
{
    StorageDriveCard card;
    card.resize(900, 300);
    // The card has to be shown first: isVisible() is false for any child of a hidden window, so
    // the checks below for hidden parts would pass without proving anything.
    card.show();
    // Nothing yet: LOADING in blue, fetching, no percentage, an empty bar, no details.
    QCOMPARE(text(&card, "admin_storage_title"), QString("Server Storage Drive (/)"));
    QCOMPARE(text(&card, "admin_storage_status_pill"), QString("LOADING"));
    QCOMPARE(key<TagLabel>(&card, "admin_storage_status_pill")->look().color, blue);
    QCOMPARE(text(&card, "admin_storage_capacity"), QString("Fetching live server disk capacity..."));
    QVERIFY(!key(&card, "admin_storage_percent")->isVisible());
    // QCOMPARE is tolerant with doubles, but against 0.0 that tolerance vanishes, so the fraction
    // must be exactly zero.
    QCOMPARE(key<StorageUsageBar>(&card, "admin_storage_bar")->fraction(), 0.0);
    QVERIFY(!key(&card, "admin_storage_details")->isVisible());

    // Total 0 and no status: still loading whatever the used share says; the bar fills by it.
    card.setDrive(StorageDrive::fromJson(Json{{"total_bytes", 0}, {"used_percent", 60}}));
    QCOMPARE(text(&card, "admin_storage_status_pill"), QString("LOADING"));
    QVERIFY(!key(&card, "admin_storage_percent")->isVisible());
    QVERIFY(!key(&card, "admin_storage_details")->isVisible());
    QCOMPARE(key<StorageUsageBar>(&card, "admin_storage_bar")->fraction(), 0.6);
    // Values of the wrong kind read as absent; the card is still drawn.
    card.setDrive(StorageDrive::fromJson(Json{{"total_bytes", "lots"}, {"used_percent", "full"}}));
    QCOMPARE(text(&card, "admin_storage_capacity"), QString("Fetching live server disk capacity..."));
    // The same card was filled to 0.6 by the record before, so this also shows that a new record
    // without a usable share clears the old fill.
    QCOMPARE(key<StorageUsageBar>(&card, "admin_storage_bar")->fraction(), 0.0);
}

// A quarter of 400 is 100 wide. It starts at 0 when reading left to right and at 400 - 100 = 300
// when reading right to left.
void TestAdminConsoleParts::barFillsFromTheReadingStart()
{
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        StorageUsageBar bar;
        // The direction is set on the bar itself, so this test needs no language change.
        bar.setLayoutDirection(direction);
        bar.resize(400, 16);
        bar.setFill(0.25, blue);
        const QRectF fill = bar.fillRect();
        QCOMPARE(fill.width(), 100.0);
        QCOMPARE(fill.left(), direction == Qt::LeftToRight ? 0.0 : 300.0);
    }
}

void TestAdminConsoleParts::driveCardInArabic()
{
    // The language is set before the card exists, so the card is built in Arabic; the switch back
    // at the end covers a card that is already showing.
    setLanguage(QStringLiteral("ar"));
    StorageDriveCard card;
    card.setDrive(StorageDrive::fromJson(AdminConsoleScenario::drive(80, 1000, "warning")));
    card.resize(900, 300);
    card.show();
    QCOMPARE(text(&card, "admin_storage_status_pill"), QString::fromUtf8("المساحة تقترب من الامتلاء"));
    // The start of the title and the path are checked separately, so characters placed between the
    // two do not matter.
    QVERIFY(text(&card, "admin_storage_title").startsWith(QString::fromUtf8("قرص تخزين الخادم (")));
    QVERIFY(text(&card, "admin_storage_title").contains("/srv/academy"));
    QVERIFY(text(&card, "admin_storage_capacity").contains(QString::fromUtf8(" متاح من أصل ")));
    QVERIFY(text(&card, "admin_storage_free").startsWith(QString::fromUtf8("المتاح: ")));
    // With 80 percent used and the fill starting at the right edge, the empty 20 percent lies on
    // the left: on a bar 500 wide the fill begins at 100.
    QCOMPARE(key<StorageUsageBar>(&card, "admin_storage_bar")->fillRect().left(),
        key<StorageUsageBar>(&card, "admin_storage_bar")->width() * 0.2);
    // A language change while shown re-applies the texts.
    setLanguage(QStringLiteral("en"));
    // There is no second setDrive() here, so the card must have kept its record to word the pill
    // again.
    QCOMPARE(text(&card, "admin_storage_status_pill"), QString("FILLING UP"));
}

// "ready" is green and "critical" red, in any case; other words, known or not, are amber. A word
// without a translation is shown in capitals in both languages, as "degraded" is.
void TestAdminConsoleParts::healthWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::newRow("ready") << "ready" << green << "READY" << QString::fromUtf8("جاهز");
    QTest::newRow("Critical") << "Critical" << red << "CRITICAL" << QString::fromUtf8("حرج");
    QTest::newRow("WARNING") << "WARNING" << amber << "WARNING" << QString::fromUtf8("تحذير");
    QTest::newRow("unknown") << "unknown" << amber << "UNKNOWN" << QString::fromUtf8("غير معروف");
    QTest::newRow("another word, in capitals in both") << "degraded" << amber << "DEGRADED"
                                                       << "DEGRADED";
}

// The same word is sent as the overall status and as the status of one check, so each row tests
// the pill and a tile against the rules they share.
void TestAdminConsoleParts::healthWords()
{
    QFETCH(QString, word);
    QFETCH(QColor, color);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    QCOMPARE(adminconsole::healthColor(word), color);
    QCOMPARE(adminconsole::healthStatusLabel(word), english);
    SystemHealthPanel panel;
    Json checks = Json::object();
    // The key of the check becomes part of the object names: "queue" is found as
    // admin_health_check_queue_status.
    checks["queue"] = AdminConsoleScenario::check("Queue Worker", word, "detail");
    panel.setHealth(SystemHealth::fromJson(AdminConsoleScenario::health(word, checks)));
    QCOMPARE(text(&panel, "admin_health_status_pill"), "STATUS: " + english);
    QCOMPARE(key<TagLabel>(&panel, "admin_health_status_pill")->look().color, color);
    QCOMPARE(text(&panel, "admin_health_check_queue_status"), english);
    QVERIFY(key<QLabel>(&panel, "admin_health_check_queue_status")->styleSheet().contains(AppColors::css(color)));
    // The panel is never shown and gets no new record, so its texts must follow the language even
    // while it is hidden.
    setLanguage(QStringLiteral("ar"));
    QCOMPARE(adminconsole::healthStatusLabel(word), arabic);
    QCOMPARE(text(&panel, "admin_health_status_pill"), QString::fromUtf8("الحالة: ") + arabic);
    QCOMPARE(text(&panel, "admin_health_check_queue_status"), arabic);
}

void TestAdminConsoleParts::healthPanelShowsTheChecksInOrder()
{
    SystemHealthPanel panel;
    panel.resize(1100, 500);
    // The keys are deliberately out of alphabetical order: reading or storing them sorted would
    // put alpha before zeta and fail the position check below. The second check is a bare string
    // where the others are objects.
    const Json answer = Json::parse(R"({"overall_status": "critical", "checks": {
        "zeta": {"label": "Payment Gateway", "status": "ready", "detail": "Live keys loaded."},
        "alpha": "a plain string",
        "queue": {"label": "Queue Worker", "status": "critical", "detail": "The worker stopped an hour ago and no one has restarted it since then."}}})");
    panel.setHealth(SystemHealth::fromJson(answer));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(!key(&panel, "admin_health_unavailable")->isVisible());
    QCOMPARE(text(&panel, "admin_health_status_pill"), QString("STATUS: CRITICAL"));
    const char *order[] = {"admin_health_check_zeta", "admin_health_check_alpha", "admin_health_check_queue"};
    // Starts below zero so that a first tile at the very left edge, 0, still counts as further
    // right.
    int previousLeft = -1;
    for (const char *tile : order) {
        QWidget *frame = key(&panel, tile);
        // The tile's name is the failure message, since the loop would otherwise not tell which
        // one is missing or hidden.
        QVERIFY2(frame && frame->isVisible(), tile);
        QCOMPARE(frame->width(), SystemHealthPanel::tileWidth);
        QVERIFY(frame->geometry().left() > previousLeft); // one row here, in the server's order
        previousLeft = frame->geometry().left();
    }
    // The plain string: its key as label, a warning, no detail.
    QCOMPARE(key<ElidingLabel>(&panel, "admin_health_check_alpha_label")->text(), QString("alpha"));
    QCOMPARE(text(&panel, "admin_health_check_alpha_status"), QString("WARNING"));
    // The detail label must exist and be blank; a missing one would read "<no ...>" and fail.
    QCOMPARE(text(&panel, "admin_health_check_alpha_detail"), QString());
    QCOMPARE(text(&panel, "admin_health_check_zeta_status"), QString("READY"));
    // Rows wrap on a narrow panel.
    panel.resize(500, 900);
    // The layout follows the resize through events, so the check is repeated until the second tile
    // has moved below the first or the time runs out.
    QTRY_VERIFY(key(&panel, "admin_health_check_alpha")->geometry().top() >
        key(&panel, "admin_health_check_zeta")->geometry().top());
}

// setHealth() is never called, so this covers what the panel shows from construction: the same
// amber UNKNOWN that an "unknown" status gives, plus the notice that the other test expects hidden
// once checks have arrived.
void TestAdminConsoleParts::healthPanelBeforeAnyAnswer()
{
    SystemHealthPanel panel;
    panel.resize(900, 400);
    panel.show();
    QCOMPARE(text(&panel, "admin_health_status_pill"), QString("STATUS: UNKNOWN"));
    QCOMPARE(key<TagLabel>(&panel, "admin_health_status_pill")->look().color, amber);
    QVERIFY(key(&panel, "admin_health_unavailable")->isVisible());
    QCOMPARE(text(&panel, "admin_health_unavailable"),
        QString("Health telemetry unavailable. Click \"Refresh Live Data\" to query /api/admin/system-health."));
    QCOMPARE(text(&panel, "admin_health_title"), QString("Infrastructure & Production Readiness Telemetry"));
}

// The two rows sit on either side of the limit: 950 still stacks the cards, one pixel more puts
// them in a row.
void TestAdminConsoleParts::divisionCardsFollowTheSectionWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("inRow");
    QTest::newRow("950 stacked") << 950 << false;
    QTest::newRow("951 one row") << 951 << true;
}

// Checks the width rule by itself first, then a real section laid out at that width, so a failure
// shows whether the rule or the layout is off.
void TestAdminConsoleParts::divisionCardsFollowTheSectionWidth()
{
    QFETCH(int, width);
    QFETCH(bool, inRow);
    QCOMPARE(adminconsole::divisionCardsInOneRow(width), inRow);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    // Without margins the section is exactly as wide as the window. Any margin would push the 951
    // case under the limit and stack its cards.
    column->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the layout hands it to the window, which deletes it.
    auto *section = new AdminDivisionsSection;
    column->addWidget(section);
    // Takes up the spare height of the 900 pixel window, so the section need not stretch.
    column->addStretch(1);
    window.resize(width, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(section->cardsInOneRow(), inRow);
    QWidget *cards[3] = {key(section, "admin_division_card_lunessa"), key(section, "admin_division_card_tarvik"),
        key(section, "admin_division_card_corvelle")};
    // True when the tops are equal for a row, or different for a stack. It is retried because the
    // cards may get their new places later than the section reports its mode, and the exact gaps
    // below need the final geometry.
    QTRY_VERIFY(cards[1]->geometry().top() == cards[0]->geometry().top() ? inRow : !inRow);
    if (inRow) {
        // QRect::right() is the last pixel inside the card, hence the - 1: a card at 0 that is 300
        // wide has right() 299, and with the next at 316 the gap is 316 - 299 - 1 = 16.
        QCOMPARE(cards[1]->geometry().left() - cards[0]->geometry().right() - 1, 16);
        // Three cards cannot always share the width evenly: 951 less two gaps of 16 leaves 919,
        // which is not divisible by 3, so one pixel of difference is allowed.
        QVERIFY(qAbs(cards[0]->width() - cards[2]->width()) <= 1);
    } else {
        // bottom() is the last pixel inside as well: a card from 0 with height 100 has bottom()
        // 99, and the next at 112 leaves 12.
        QCOMPARE(cards[1]->geometry().top() - cards[0]->geometry().bottom() - 1, 12);
        QCOMPARE(cards[0]->width(), section->width());
    }
    QCOMPARE(text(section, "admin_division_card_tarvik_api"), QString("API: /api/cms/tarvik/content"));
    QCOMPARE(key<ElidingLabel>(section, "admin_division_card_lunessa_name")->text(), QString("Lunessa"));
    // The section stays alive through the switch: the division's name must remain as it is while
    // the description changes to Arabic.
    setLanguage(QStringLiteral("ar"));
    QCOMPARE(key<ElidingLabel>(section, "admin_division_card_lunessa_name")->text(), QString("Lunessa"));
    QCOMPARE(text(section, "admin_division_card_tarvik_description"),
        QString::fromUtf8("الإنتاج الافتراضي السينمائي، ومسرح شاشات LED، والمؤثرات البصرية المباشرة بالكاميرا"));
}

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included after
// it for the test to link.
ORVANA_TEST(TestAdminConsoleParts)
#include "tst_admin_console_parts.moc"
