// End to end: the whole app (as the program starts it) against the real demo academy process with
// its sample media, driven with clicks and keys only. The demo student signs in and opens the
// catalogue: it marks the courses they are enrolled in, My Courses lists only those, and every
// card's thumbnail is fetched from the academy once and shown.

#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/sample_media.h"
#include "support/test_main.h"

#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;
using testsupport::Shown;
using testsupport::ShownWidget;

namespace {

const QString cardPrefix = QStringLiteral("course_card_inkwell_");

// How often the app fetched each thumbnail from the academy's storage.
QMap<QString, int> thumbnailFetches(const QList<DemoAcademy::LoggedRequest> &log)
{
    QMap<QString, int> fetches;
    for (const DemoAcademy::LoggedRequest &request : log) {
        if (request.method == "GET" && request.path.startsWith(QStringLiteral("/storage/thumbs/")))
            ++fetches[request.path];
    }
    return fetches;
}

// The course picture shown on the card with that key (the picture inside the card's box).
Shown thumbnailOf(const AppJourney &app, const QString &cardKey)
{
    const Shown card = app.find(cardKey);
    if (!card)
        return std::nullopt;
    for (const ShownWidget &thumb : app.findAll(QStringLiteral("course_thumbnail_image"))) {
        if (card->geometry.contains(thumb.geometry))
            return thumb;
    }
    return std::nullopt;
}

QString thumbnailStatus(const AppJourney &app, const QString &cardKey)
{
    const Shown thumb = thumbnailOf(app, cardKey);
    return thumb ? thumb->property("status").toString() : QStringLiteral("<no picture>");
}

} // namespace

class TestCatalogEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void studentsCatalogueShowsEnrolmentsAndThumbnails();
    void thumbnailsMayBeKept();

private:
    // Opens a destination from the side navigation and waits for its cards; the cards by course id.
    QMap<QString, ShownWidget> openCatalogue(const QString &destination, int expected);

    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
};

void TestCatalogEndToEnd::initTestCase()
{
    QVERIFY2(QFileInfo::exists(testsupport::sampleMediaPath(QStringLiteral("thumbs/ai-agents.png"))),
        "the sample media is missing");
    QVERIFY2(m_academy.start({}, testsupport::sampleMediaDir()), qPrintable(m_academy.output()));
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    // The program starts in a home of its own: no picture is kept from before, each comes from
    // the academy.
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
    QVERIFY(m_app->signIn(QStringLiteral("student")));
}

void TestCatalogEndToEnd::cleanupTestCase()
{
    m_app.reset();
    m_academy.stop();
}

QMap<QString, ShownWidget> TestCatalogEndToEnd::openCatalogue(const QString &destination, int expected)
{
    QMap<QString, ShownWidget> cards;
    if (!m_app->click(destination) || !m_app->waitFor(QStringLiteral("course_catalog_view")))
        return cards;
    if (!QTest::qWaitFor([&] { return m_app->findAll(cardPrefix).size() == expected; }, 30000))
        qWarning("%s", qPrintable(m_app->describe()));
    // The page builds its cards again when a reload under way (the sign-in's) hands it the list:
    // the cards are read once the program has no request under way.
    m_app->requestsSince(m_academy, m_academy.requestLog().size());
    for (const ShownWidget &card : m_app->findAll(cardPrefix))
        cards.insert(card.key.mid(cardPrefix.size()), card);
    return cards;
}

void TestCatalogEndToEnd::studentsCatalogueShowsEnrolmentsAndThumbnails()
{
    // The demo student is enrolled in courses 4 and 5 of the five published ones.
    const QMap<QString, ShownWidget> cards = openCatalogue(QStringLiteral("sidebar_nav_1"), 5);
    QCOMPARE(cards.keys(), QStringList({"1", "2", "3", "4", "5"}));
    for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
        const bool enrolled = it.key() == "4" || it.key() == "5";
        const ShownWidget &card = it.value();
        QCOMPARE(card.has("course_card_enrolled_badge"), enrolled);
        QCOMPARE(card.has("course_card_rating_badge"), !enrolled);
        QCOMPARE(card.has("course_card_progress"), enrolled);
    }
    // Course 1 is a discounted bootcamp.
    QCOMPARE(cards["1"].part("course_card_tier_badge"), QString("BOOTCAMP"));
    QVERIFY(cards["1"].has("course_card_struck_price"));

    // Every thumbnail is fetched from the academy's storage, once, and shown.
    for (const ShownWidget &card : cards) {
        const Shown thumb = thumbnailOf(*m_app, card.key);
        QVERIFY2(thumb, qPrintable(card.key));
        const QString resolved = thumb->property("resolvedUrl").toString();
        QVERIFY2(resolved.startsWith(m_academy.baseUrl() + "/storage/thumbs/"), qPrintable(resolved));
        QTRY_COMPARE_WITH_TIMEOUT(thumbnailStatus(*m_app, card.key), QStringLiteral("Picture"), 30000);
        QCOMPARE(thumbnailOf(*m_app, card.key)->property("pictureSize").toSize(), QSize(640, 360));
    }
    const QMap<QString, int> fetched = thumbnailFetches(m_app->requestsSince(m_academy, 0));
    QCOMPARE(fetched.size(), 5);
    for (auto it = fetched.cbegin(); it != fetched.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key() + QStringLiteral(" fetched %1 times").arg(it.value())));

    // My Courses: only the two, their pictures from memory.
    const qsizetype mark = m_academy.requestLog().size();
    const QMap<QString, ShownWidget> mine = openCatalogue(QStringLiteral("sidebar_nav_5"), 2);
    QCOMPARE(mine.keys(), QStringList({"4", "5"}));
    for (const ShownWidget &card : mine)
        QCOMPARE(thumbnailStatus(*m_app, card.key), QStringLiteral("Picture"));
    QVERIFY(thumbnailFetches(m_app->requestsSince(m_academy, mark)).isEmpty());
}

void TestCatalogEndToEnd::thumbnailsMayBeKept()
{
    const DemoAcademy::Response thumb = m_academy.get("/storage/thumbs/houdini.png");
    QCOMPARE(thumb.status, 200);
    QCOMPARE(thumb.header("Content-Type"), QByteArray("image/png"));
    QCOMPARE(thumb.header("Cache-Control"), QByteArray("public, max-age=3600"));
    QCOMPARE(m_academy.get("/storage/thumbs/..%2Fstate.json").status, 404);
}

ORVANA_TEST(TestCatalogEndToEnd)
#include "tst_catalog_e2e.moc"
