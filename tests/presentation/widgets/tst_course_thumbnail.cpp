// The course thumbnail and the shared picture loader behind it, against the fake academy server:
// which addresses are fetched, the placeholder and the fallback, one fetch per address for many
// thumbnails, the memory cache's bound and the limits on what is decoded.

#include "data/services/api_timeouts.h"
#include "data/services/network_image_loader.h"
#include "presentation/widgets/branded_thumbnail_fallback.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "presentation/widgets/skeleton_box.h"
#include "support/api_test_fixture.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <memory>
#include <vector>

using Status = CourseThumbnailImage::Status;

namespace {

// Encodes a plain one-colour picture in memory, so no picture files are needed. PNG is lossless,
// so a test can compare drawn pixels with the exact colour.
QByteArray png(int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes straight into bytes, which must therefore outlive it. It also has to be
    // opened for writing before save() can use it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the fallback only when it is really on screen: null covers both a missing one and a
// hidden one. A child is visible only if its parents are shown, so the thumbnail must be shown
// first.
BrandedThumbnailFallback *shownFallback(QWidget *thumb)
{
    auto *fallback = thumb->findChild<BrandedThumbnailFallback *>("course_thumbnail_branded_fallback");
    return fallback && fallback->isVisible() ? fallback : nullptr;
}

// A placeholder may remain as a hidden child, so finding one is not enough and each is asked
// whether it is visible.
bool showsPlaceholder(QWidget *thumb)
{
    for (auto *box : thumb->findChildren<SkeletonBox *>()) {
        if (box->isVisible())
            return true;
    }
    return false;
}

} // namespace

// Each test talks to a fake server that is started for it, while the picture loader is one object
// shared by the whole process. What a test leaves in the loader has to be reset between tests, or
// request counts would depend on their order.
class TestCourseThumbnail : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addressRules_data();
    void addressRules();
    void placeholderWhileLoadingThenThePicture();
    void failuresShowTheFallback_data();
    void failuresShowTheFallback();
    void slowPictureEndsInTheFallback();
    void packagedPictureNeedsNoFetch();
    void fallbackSize_data();
    void fallbackSize();
    void fallbackInsideABox();
    void coverFillKeepsTheMiddle();
    void oneFetchPerAddressForManyThumbnails();
    void memoryCacheKeepsToItsBound();
    void fetchIsCancelledWhenNobodyWaits();
    void decodeLimits();
    void awaitedLoad();

private:
    CourseThumbnailImage *make(const QString &address, std::optional<QSize> size = QSize(160, 90));

    testsupport::ApiTestFixture m_fx;
    std::vector<std::unique_ptr<CourseThumbnailImage>> m_thumbs;
};

// Runs once, before the first test. A picture kept on disk from an earlier run could also answer
// without a request, and the request counts below would no longer hold.
void TestCourseThumbnail::initTestCase()
{
    NetworkImageLoader::shared().setDiskCacheDirectory(QString()); // nothing written to the user's cache
}

void TestCourseThumbnail::init()
{
    m_fx.start();
    NetworkImageLoader::shared().clear();
    // The cache test lowers this limit, so it is put back before each test and each data row.
    NetworkImageLoader::shared().setMemoryLimit(NetworkImageLoader::defaultMemoryLimit);
}

// The order matters: the thumbnails go first so that nobody waits for a picture, then the loader
// drops its open fetches, and only then does the server stop.
void TestCourseThumbnail::cleanup()
{
    m_thumbs.clear();
    QTRY_COMPARE(NetworkImageLoader::shared().pendingCount(), 0); // fetches end before the server goes
    m_fx.stop();
}

// The fixture owns the thumbnail. The returned pointer stays valid while more are made, because a
// growing vector moves only the owning pointers, and it ends when m_thumbs is cleared.
CourseThumbnailImage *TestCourseThumbnail::make(const QString &address, std::optional<QSize> size)
{
    m_thumbs.push_back(std::make_unique<CourseThumbnailImage>(address, size));
    CourseThumbnailImage *thumb = m_thumbs.back().get();
    // Without a fixed size the thumbnail takes whatever room it is given. It has no parent with a
    // layout here, so it needs a size of its own.
    if (!size)
        thumb->resize(320, 180);
    thumb->show();
    return thumb;
}

void TestCourseThumbnail::addressRules_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fetchedPath"); // empty: nothing is fetched
    QTest::addColumn<int>("status");
    QTest::newRow("storage path: rebased and fetched") << "storage/x.png"
                                                       << "/storage/x.png" << int(Status::Picture);
    QTest::newRow("leading slash") << "/storage/thumbs/a.png"
                                   << "/storage/thumbs/a.png" << int(Status::Picture);
    // Only the path of such an address is kept. The host and port are replaced by those of the
    // server in use, since localhost:9999 would not reach it.
    QTest::newRow("server's own local name") << "http://localhost:9999/storage/y.png"
                                             << "/storage/y.png" << int(Status::Picture);
    QTest::newRow("thumbs path: an asset, not fetched") << "thumbs/x.jpg"
                                                        << "" << int(Status::Fallback);
    QTest::newRow("empty") << ""
                           << "" << int(Status::Fallback);
    QTest::newRow("blanks") << "   "
                            << "" << int(Status::Fallback);
    // This begins with a slash just like "/storage/thumbs/a.png" above, so a leading slash alone
    // does not make a path one to fetch.
    QTest::newRow("a file of the disk is never read") << "/etc/hostname"
                                                      << "" << int(Status::Fallback);
    QTest::newRow("file address") << "file:///etc/hostname"
                                  << "" << int(Status::Fallback);
}

void TestCourseThumbnail::addressRules()
{
    QFETCH(QString, stored);
    QFETCH(QString, fetchedPath);
    QFETCH(int, status);
    // All three pictures are served for every row, so a wrongly built address cannot hide behind a
    // missing file: the request check below names the exact path.
    m_fx.server->serveFile("/storage/x.png", png(64, 36), "image/png");
    m_fx.server->serveFile("/storage/y.png", png(64, 36), "image/png");
    m_fx.server->serveFile("/storage/thumbs/a.png", png(64, 36), "image/png");
    CourseThumbnailImage *thumb = make(stored);
    QTRY_COMPARE(int(thumb->status()), status);
    if (fetchedPath.isEmpty()) {
        // Gives a mistaken request time to arrive. Without the wait the count of 0 could be read
        // before the server had seen anything.
        QTest::qWait(50);
        QCOMPARE(m_fx.server->requests().size(), 0);
        QVERIFY(shownFallback(thumb));
        return;
    }
    QCOMPARE(thumb->resolvedUrl(), m_fx.server->baseUrl() + fetchedPath);
    QCOMPARE(m_fx.server->requestsTo("GET", fetchedPath).size(), 1);
    // Header names are case-insensitive in HTTP, so they are compared in lower case.
    for (const auto &header : m_fx.server->last().headers)
        QVERIFY(header.first.toLower() != "authorization"); // pictures are public: no token
    QVERIFY(!shownFallback(thumb));
    // The picture keeps its own 64 x 36 pixels, though the box is 160 x 90: scaling is left to the
    // drawing.
    QCOMPARE(thumb->picture().size(), QSize(64, 36));
}

void TestCourseThumbnail::placeholderWhileLoadingThenThePicture()
{
    // The delay keeps the thumbnail in its loading state long enough for the checks that follow to
    // see it.
    m_fx.server->on("GET", "/storage/slow.png").reply(200, png(32, 18), "image/png").delay(300);
    CourseThumbnailImage *thumb = make("storage/slow.png", std::nullopt);
    QCOMPARE(thumb->status(), Status::Loading);
    QVERIFY(showsPlaceholder(thumb));
    QVERIFY(!shownFallback(thumb));
    QTRY_COMPARE(thumb->status(), Status::Picture);
    QVERIFY(!showsPlaceholder(thumb));
    // Drawn cover-filled over the whole box.
    const QImage drawn = thumb->grab().toImage();
    // Two opposite corners, a few pixels inside, are enough to show that the small 32 x 18 picture
    // fills the 320 x 180 box. The far corner is measured from the grabbed image, whose pixel size
    // can differ from the widget's on scaled screens.
    QCOMPARE(drawn.pixelColor(2, 2), QColor(Qt::red));
    QCOMPARE(drawn.pixelColor(drawn.width() - 3, drawn.height() - 3), QColor(Qt::red));
}

void TestCourseThumbnail::failuresShowTheFallback_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The body is a valid picture, so this row shows that the status alone is enough to refuse it.
    QTest::newRow("refused") << 404 << png(8, 8);
    QTest::newRow("server error") << 500 << QByteArray("oops");
    // The reply is still labelled image/png, so it is the content that decides, not the declared
    // type.
    QTest::newRow("not a picture") << 200 << QByteArray("<html>not a picture</html>");
    QTest::newRow("empty body") << 200 << QByteArray();
}

void TestCourseThumbnail::failuresShowTheFallback()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_fx.server->on("GET", "/storage/bad.png").reply(status, body, "image/png");
    CourseThumbnailImage *thumb = make("storage/bad.png");
    QTRY_COMPARE(thumb->status(), Status::Fallback);
    QVERIFY(shownFallback(thumb));
    QVERIFY(!showsPlaceholder(thumb));
    // A failure is not remembered: the next thumbnail asks again, and now succeeds.
    m_fx.server->on("GET", "/storage/bad.png").reply(200, png(8, 8), "image/png");
    CourseThumbnailImage *again = make("storage/bad.png");
    QTRY_COMPARE(again->status(), Status::Picture);
    // One request for each thumbnail: the failed one did not retry by itself, and the second did
    // not reuse its failure.
    QCOMPARE(m_fx.server->requestsTo("GET", "/storage/bad.png").size(), 2);
}

void TestCourseThumbnail::slowPictureEndsInTheFallback()
{
    // Needed for the last check too: QTRY_COMPARE gives up after 5 s by default, which is sooner
    // than the unscaled limit.
    ApiTimeouts::setScale(0.02); // the 8 s limit becomes 160 ms
    m_fx.server->on("GET", "/storage/hang.png").stall();
    m_fx.server->serveFile("/storage/quick.png", png(8, 8), "image/png");
    CourseThumbnailImage *slow = make("storage/hang.png");
    CourseThumbnailImage *quick = make("storage/quick.png");
    QTRY_COMPARE(quick->status(), Status::Picture); // not held back by the slow one
    QTRY_COMPARE(slow->status(), Status::Fallback);
}

void TestCourseThumbnail::packagedPictureNeedsNoFetch()
{
    // A picture among the app's own resources.
    CourseThumbnailImage *thumb = make("theme/chevron_down.svg");
    // Compared without waiting, because a packaged picture has to be ready as soon as the
    // thumbnail is made.
    QCOMPARE(thumb->status(), Status::Picture); // at once, without a placeholder
    QVERIFY(!thumb->picture().isNull());
    QCOMPARE(m_fx.server->requests().size(), 0);
}

// Below 64 in height or below 90 in width is small, and the limits themselves are not. The pairs
// 63 and 64, and 89 and 90, keep the other side large so that only one limit is tested at a time.
void TestCourseThumbnail::fallbackSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("small");
    QTest::newRow("50 x 36 curation row") << QSize(50, 36) << true;
    QTest::newRow("card area") << QSize(360, 156) << false;
    QTest::newRow("116 x 66 auditor card") << QSize(116, 66) << false;
    QTest::newRow("height 63") << QSize(300, 63) << true;
    QTest::newRow("height 64") << QSize(300, 64) << false;
    QTest::newRow("width 89") << QSize(89, 200) << true;
    QTest::newRow("width 90") << QSize(90, 200) << false;
    // A height of 0 means that no layout has run yet, so it is not taken as a height below 64.
    // Otherwise a wide box would start with the small form.
    QTest::newRow("no height yet") << QSize(300, 0) << false;
    QTest::newRow("no width yet") << QSize(0, 40) << true;
}

void TestCourseThumbnail::fallbackSize()
{
    QFETCH(QSize, size);
    QFETCH(bool, small);
    QCOMPARE(BrandedThumbnailFallback::isSmallFor(size), small);
}

void TestCourseThumbnail::fallbackInsideABox()
{
    // An empty address has nothing to wait for, so the fallback is expected at once.
    CourseThumbnailImage *tile = make("", QSize(50, 36));
    BrandedThumbnailFallback *fallback = shownFallback(tile);
    QVERIFY(fallback);
    QCOMPARE(fallback->size(), QSize(50, 36));
    QVERIFY(fallback->isSmall());

    CourseThumbnailImage *card = make("", std::nullopt);
    // make() gave this thumbnail 320 x 180. The new size checks that the fallback follows its box
    // and chooses its form again.
    card->resize(360, 156);
    fallback = shownFallback(card);
    QVERIFY(fallback);
    QCOMPARE(fallback->size(), QSize(360, 156));
    QVERIFY(!fallback->isSmall());
    QCOMPARE(BrandedThumbnailFallback::brandLabel(), QString("VA VEDORUZ"));
}

// Cover fill takes the largest part of the picture with the shape of the box, centred. For 640 x
// 360 in a square that part is 360 x 360, starting at (640 - 360) / 2 = 140.
void TestCourseThumbnail::coverFillKeepsTheMiddle()
{
    // A wide picture in a square box: the middle square; a tall box: the middle strip.
    QCOMPARE(CourseThumbnailImage::coverSourceRect(QSizeF(640, 360), QSizeF(100, 100)), QRectF(140, 0, 360, 360));
    // Both are 16:9, so nothing is cut off.
    QCOMPARE(CourseThumbnailImage::coverSourceRect(QSizeF(640, 360), QSizeF(320, 180)), QRectF(0, 0, 640, 360));
    // The box is twice as wide as high, so the full width of 100 needs a height of 50, starting at
    // (400 - 50) / 2 = 175.
    QCOMPARE(CourseThumbnailImage::coverSourceRect(QSizeF(100, 400), QSizeF(200, 100)), QRectF(0, 175, 100, 50));
    // A picture without size has no aspect ratio to work with, so the result is an empty
    // rectangle.
    QVERIFY(CourseThumbnailImage::coverSourceRect(QSizeF(0, 0), QSizeF(10, 10)).isEmpty());
}

void TestCourseThumbnail::oneFetchPerAddressForManyThumbnails()
{
    // The delay keeps the first fetch open while the other thumbnails are made, so they have to
    // join it and cannot simply find a finished picture in the cache.
    m_fx.server->on("GET", "/storage/shared.png").reply(200, png(64, 36), "image/png").delay(150);
    std::vector<CourseThumbnailImage *> thumbs;
    for (int i = 0; i < 24; ++i)
        thumbs.push_back(make("storage/shared.png"));
    for (CourseThumbnailImage *thumb : thumbs)
        QTRY_COMPARE(thumb->status(), Status::Picture);
    QCOMPARE(m_fx.server->requestsTo("GET", "/storage/shared.png").size(), 1);
    // The picture is shared, not copied per thumbnail.
    QVERIFY(thumbs.front()->picture().constBits() == thumbs.back()->picture().constBits());
    // A thumbnail made later shows it at once.
    CourseThumbnailImage *later = make("/storage/shared.png");
    // Its address was written with a leading slash this time. Both spellings lead to the same full
    // address, so the cached picture is found without waiting.
    QCOMPARE(later->status(), Status::Picture);
    QCOMPARE(m_fx.server->requestsTo("GET", "/storage/shared.png").size(), 1);
}

void TestCourseThumbnail::memoryCacheKeepsToItsBound()
{
    NetworkImageLoader &images = NetworkImageLoader::shared();
    // RGB32 takes 4 bytes per pixel, so one picture is 100 x 100 x 4 = 40,000 bytes.
    const qint64 onePicture = QImage(100, 100, QImage::Format_RGB32).sizeInBytes();
    // The limit is 100,000 bytes: two pictures take 80,000, and a third would make 120,000, so one
    // has to leave.
    images.setMemoryLimit(2 * onePicture + onePicture / 2); // room for two
    for (const char *name : {"/storage/a.png", "/storage/b.png", "/storage/c.png"})
        m_fx.server->serveFile(name, png(100, 100), "image/png");
    // Each picture is awaited before the next is asked for, which fixes the order of use as a, b,
    // c. The bound is checked after each one, not only at the end.
    for (const char *name : {"storage/a.png", "storage/b.png", "storage/c.png"}) {
        CourseThumbnailImage *thumb = make(QString::fromLatin1(name));
        QTRY_COMPARE(thumb->status(), Status::Picture);
        QVERIFY(images.memoryUsed() <= images.memoryLimit());
    }
    const QString base = m_fx.server->baseUrl();
    QVERIFY(images.cached(base + "/storage/a.png").isNull()); // the least recently used left
    QVERIFY(!images.cached(base + "/storage/b.png").isNull());
    QVERIFY(!images.cached(base + "/storage/c.png").isNull());
    QCOMPARE(images.memoryUsed(), 2 * onePicture);

    // A picture larger than the whole cache is shown but not kept.
    m_fx.server->serveFile("/storage/huge.png", png(400, 400), "image/png");
    // 400 x 400 x 4 is 640,000 bytes, far above the limit of 100,000, so even an emptied cache
    // could not hold it.
    CourseThumbnailImage *huge = make("storage/huge.png");
    QTRY_COMPARE(huge->status(), Status::Picture);
    QVERIFY(images.cached(base + "/storage/huge.png").isNull());
    QVERIFY(images.memoryUsed() <= images.memoryLimit());
}

void TestCourseThumbnail::fetchIsCancelledWhenNobodyWaits()
{
    m_fx.server->on("GET", "/storage/never.png").stall();
    CourseThumbnailImage *thumb = make("storage/never.png");
    // Waits until the request has reached the server, so that what is cancelled below is a fetch
    // under way and not one still to be sent.
    QVERIFY(m_fx.server->waitForRequests(1));
    QCOMPARE(NetworkImageLoader::shared().pendingCount(), 1);
    QCOMPARE(thumb->status(), Status::Loading);
    // Destroys the only thumbnail waiting for this address. The server never answers, so the
    // loader has to end the fetch itself.
    m_thumbs.clear(); // the page with the thumbnail goes
    QTRY_COMPARE(NetworkImageLoader::shared().pendingCount(), 0);
}

void TestCourseThumbnail::decodeLimits()
{
    QVERIFY(!NetworkImageLoader::decode(png(40, 30)).isNull());
    // One pixel over the limit on a single side is enough to be refused. The height of 2 keeps the
    // test picture small in memory.
    QVERIFY(NetworkImageLoader::decode(png(NetworkImageLoader::maxSide + 1, 2)).isNull());
    // A known signature at the start does not make a picture: the rest has to decode as well.
    QVERIFY(NetworkImageLoader::decode(QByteArray("GIF89a but nothing else")).isNull());
    // A large picture is decoded scaled down, aspect kept.
    const QImage big = NetworkImageLoader::decode(png(3840, 2160));
    // Both sides shrink by the same factor: 2160 becomes 1080, which is half, and so the longer
    // side is halved from 3840 too.
    QCOMPARE(big.size(), QSize(NetworkImageLoader::maxDecodedSide, 1080));
}

// Loads a picture without any thumbnail. The full address is passed, with the server's base in
// front, because the stored path is not used here.
void TestCourseThumbnail::awaitedLoad()
{
    m_fx.server->serveFile("/storage/qr.png", png(20, 20), "image/png");
    const QImage picture = testsupport::await(NetworkImageLoader::load(m_fx.server->baseUrl() + "/storage/qr.png"));
    QCOMPARE(picture.size(), QSize(20, 20));
    // A text that is no address ends in a null picture, so a caller who awaits it gets an answer
    // and does not hang.
    QVERIFY(testsupport::await(NetworkImageLoader::load("not an address")).isNull());
}

ORVANA_TEST(TestCourseThumbnail)
#include "tst_course_thumbnail.moc"
