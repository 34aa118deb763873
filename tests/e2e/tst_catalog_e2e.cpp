// End to end: the catalogue page against the real demo academy process with its sample media. A
// student's catalogue marks the courses they are enrolled in, My Courses lists only those, and
// every card's thumbnail is fetched from the academy and shown.

#include "core/constants/api_constants.h"
#include "core/platform/preference_store.h"
#include "data/models/user_model.h"
#include "data/services/network_image_loader.h"
#include "presentation/views/catalog/catalog_course_grid.h"
#include "presentation/views/catalog/course_catalog_view.h"
#include "presentation/widgets/badge_chip.h"
#include "presentation/widgets/course_card.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/demo_academy.h"
#include "support/sample_media.h"
#include "support/test_main.h"

#include <QFileInfo>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::DemoAcademy;

class TestCatalogEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void studentsCatalogueShowsEnrolmentsAndThumbnails();
    void thumbnailsMayBeKept();

private:
    // Shows the page and waits until its cards are there; the cards by course id.
    QMap<QString, CourseCard *> showPage(bool enrolledOnly);

    DemoAcademy m_academy;
    std::shared_ptr<const UserModel> m_student;
    std::unique_ptr<CourseCatalogView> m_page;
};

void TestCatalogEndToEnd::initTestCase()
{
    QVERIFY2(QFileInfo::exists(testsupport::sampleMediaPath(QStringLiteral("thumbs/ai-agents.png"))),
        "the sample media is missing");
    QVERIFY2(m_academy.start({}, testsupport::sampleMediaDir()), qPrintable(m_academy.output()));
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
    NetworkImageLoader::shared().setDiskCacheDirectory(QString());

    // Signed in as the session holder would: the session token and the user record with it.
    const DemoAcademy::Session session = m_academy.signIn("student");
    QVERIFY(!session.token.isEmpty());
    ApiService::setSessionToken(session.token);
    m_student = std::make_shared<const UserModel>(UserModel::fromJson(session.user).copyWith(session.token));
}

void TestCatalogEndToEnd::cleanup()
{
    m_page.reset();
}

void TestCatalogEndToEnd::cleanupTestCase()
{
    testsupport::resetClientState();
    m_academy.stop();
}

QMap<QString, CourseCard *> TestCatalogEndToEnd::showPage(bool enrolledOnly)
{
    PageContext context;
    context.user = m_student;
    m_page = std::make_unique<CourseCatalogView>(context, enrolledOnly);
    m_page->resize(1300, 1000);
    m_page->show();
    QMap<QString, CourseCard *> cards;
    if (!QTest::qWaitFor([this] { return !m_page->state().isLoading; }, 30000))
        return cards;
    auto *grid = m_page->findChild<CatalogCourseGrid *>();
    QTest::qWaitFor([grid] { return !grid->cards().isEmpty(); }, 5000);
    for (QWidget *widget : grid->cards()) {
        auto *card = static_cast<CourseCard *>(widget);
        cards.insert(card->course().id(), card);
    }
    return cards;
}

void TestCatalogEndToEnd::studentsCatalogueShowsEnrolmentsAndThumbnails()
{
    // The demo student is enrolled in courses 4 and 5 of the five published ones.
    const QMap<QString, CourseCard *> cards = showPage(false);
    QCOMPARE(cards.keys(), QStringList({"1", "2", "3", "4", "5"}));
    for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
        const bool enrolled = it.key() == "4" || it.key() == "5";
        CourseCard *card = it.value();
        QCOMPARE(card->objectName(), "course_card_inkwell_" + it.key());
        QCOMPARE(card->findChild<BadgeChip *>("course_card_enrolled_badge") != nullptr, enrolled);
        QCOMPARE(card->findChild<BadgeChip *>("course_card_rating_badge") != nullptr, !enrolled);
        QCOMPARE(card->findChild<QWidget *>("course_card_progress") != nullptr, enrolled);
    }
    // Course 1 is a discounted bootcamp.
    QCOMPARE(cards["1"]->findChild<BadgeChip *>("course_card_tier_badge")->text(), QString("BOOTCAMP"));
    QVERIFY(cards["1"]->findChild<QWidget *>("course_card_struck_price"));

    // Every thumbnail is fetched from the academy's storage and shown.
    for (CourseCard *card : cards) {
        auto *thumb = card->findChild<CourseThumbnailImage *>();
        QVERIFY(thumb);
        QVERIFY2(thumb->resolvedUrl().startsWith(m_academy.baseUrl() + "/storage/thumbs/"),
            qPrintable(thumb->resolvedUrl()));
        QTRY_COMPARE_WITH_TIMEOUT(thumb->status(), CourseThumbnailImage::Status::Picture, 30000);
        QCOMPARE(thumb->picture().size(), QSize(640, 360));
    }
    const int fetched = NetworkImageLoader::shared().fetchCount();
    QCOMPARE(fetched, 5);

    // My Courses: only the two, their pictures from memory.
    const QMap<QString, CourseCard *> mine = showPage(true);
    QCOMPARE(mine.keys(), QStringList({"4", "5"}));
    for (CourseCard *card : mine)
        QCOMPARE(card->findChild<CourseThumbnailImage *>()->status(), CourseThumbnailImage::Status::Picture);
    QCOMPARE(NetworkImageLoader::shared().fetchCount(), fetched);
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
