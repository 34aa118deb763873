// The player's timeline on its own: the fraction under the pointer, seeking by press and on every
// move of a drag (never on release), the time label under the pointer kept inside the bar, the
// thumb kept inside at both ends, the buffered part never drawn behind the played part, and the
// bar running left to right in Arabic.

#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/utils/format_duration.h"
#include "presentation/widgets/timeline_seek_bar.h"
#include "support/test_main.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A bar W wide in a shown window, recording every seek.
struct Bar {
    // Owns the bar as its child, so the raw pointer below needs no delete.
    QWidget window;
    TimelineSeekBar *bar;
    QList<double> seeks;

    // With the defaults, 400 pixels stand for 100 seconds: one pixel is a fraction of 0.0025, or a
    // quarter of a second. The expected values in the tests follow from this.
    explicit Bar(int width = 400, std::chrono::milliseconds duration = 100s)
    {
        bar = new TimelineSeekBar(&window);
        bar->setDuration(duration);
        bar->setFormatDuration(&formatDuration);
        // The callback keeps `this`, so a Bar has to stay where it was built; its QWidget member
        // already rules out copying.
        bar->setOnSeek([this](double fraction) { seeks << fraction; });
        // Placed by hand and not by a layout, so the bar is exactly `width` wide and pixel
        // positions divide evenly.
        bar->setGeometry(0, 0, width, bar->sizeHint().height());
        window.resize(width, 80);
        window.show();
    }
    // A point on the bar's middle line, `x` from its left edge.
    QPoint at(qreal x) const { return QPointF(x, bar->boxRect().center().y()).toPoint(); }
    // Finds a drawn part by object name. It returns null for an unknown name, and most callers use
    // the result unchecked, so renaming a part breaks them.
    QWidget *part(const char *name) const { return bar->findChild<QWidget *>(QString::fromLatin1(name)); }
};

} // namespace

class TimelineSeekBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void fractionOfThePointer_data();
    void fractionOfThePointer();
    void pressSeeksAndReleaseDoesNot_data();
    void pressSeeksAndReleaseDoesNot();
    void pressAboveTheBarPassesOn();
    void dragSeeksOnEveryMove();
    void previewStaysInsideTheBar_data();
    void previewStaysInsideTheBar();
    void noPreviewWithoutDuration();
    void thumbStaysInsideTheBar_data();
    void thumbStaysInsideTheBar();
    void bufferedPartNeverBehindPlayed();
    void hoverThickensTheTrack();
    void unboundedWidthIs300();
    void runsLeftToRightInArabic();
};

void TimelineSeekBarTest::initTestCase()
{
    QVERIFY2(AppFonts::ensureLoaded(), "bundled fonts missing: run scripts/install-deps and rebuild");
    AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
}

// Runs after every test function and data row, even when a check has failed and returned early. A
// failure in the Arabic test therefore can't leave the next test in that language. The events are
// processed so that the change has taken effect before the next test starts.
void TimelineSeekBarTest::cleanup()
{
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

// Outside the bar the result is clamped: -30 / 200 would be -0.15 and becomes 0, 260 / 200 would
// be 1.3 and becomes 1. A width of zero or less gives 0 instead of a division by zero or a flipped
// sign.
void TimelineSeekBarTest::fractionOfThePointer_data()
{
    QTest::addColumn<qreal>("x");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<double>("fraction");
    QTest::newRow("left edge") << 0.0 << 200.0 << 0.0;
    QTest::newRow("middle") << 50.0 << 200.0 << 0.25;
    QTest::newRow("before the bar") << -30.0 << 200.0 << 0.0;
    QTest::newRow("beyond the bar") << 260.0 << 200.0 << 1.0;
    QTest::newRow("no width") << 40.0 << 0.0 << 0.0;
    QTest::newRow("negative width") << 40.0 << -10.0 << 0.0;
}

void TimelineSeekBarTest::fractionOfThePointer()
{
    QFETCH(qreal, x);
    QFETCH(qreal, width);
    QFETCH(double, fraction);
    QCOMPARE(TimelineSeekBar::calcFraction(x, width), fraction);
}

void TimelineSeekBarTest::pressSeeksAndReleaseDoesNot_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("fraction");
    QTest::newRow("left edge") << 0 << 0.0;
    QTest::newRow("a quarter") << 100 << 0.25;
    // The last pixel gives 0.9975, not 1.0; the drag test reaches 1.0 by going beyond the edge.
    QTest::newRow("last pixel") << 399 << 399.0 / 400.0;
}

void TimelineSeekBarTest::pressSeeksAndReleaseDoesNot()
{
    QFETCH(int, x);
    QFETCH(double, fraction);
    Bar b;
    QTest::mousePress(b.bar, Qt::LeftButton, {}, b.at(x));
    QCOMPARE(b.seeks, QList<double>{fraction});
    QTest::mouseRelease(b.bar, Qt::LeftButton, {}, b.at(x));
    // Still one entry: the release added nothing.
    QCOMPARE(b.seeks.size(), 1);
    QVERIFY(!b.bar->isDragging());
}

void TimelineSeekBarTest::pressAboveTheBarPassesOn()
{
    // The room above the box holds the time label only: a press there is not a seek.
    Bar b;
    QTest::mousePress(b.bar, Qt::LeftButton, {}, QPoint(100, 4));
    QTest::mouseRelease(b.bar, Qt::LeftButton, {}, QPoint(100, 4));
    QVERIFY(b.seeks.isEmpty());
}

void TimelineSeekBarTest::dragSeeksOnEveryMove()
{
    Bar b;
    // Stands for the place the video reports. It isn't changed again, so the return to 0.1 after
    // the release shows that dragging only covers this value and doesn't overwrite it.
    b.bar->setPlayedFraction(0.1);
    QTest::mousePress(b.bar, Qt::LeftButton, {}, b.at(40));
    QCOMPARE(b.seeks, QList<double>{0.1});
    QList<double> expected{0.1};
    for (const int x : {80, 120, 200, 300, 520}) { // the last beyond the right edge
        QTest::mouseMove(b.bar, b.at(x));
        // The same clamp as in the bar: 520 / 400 is 1.3 and is reported as 1.0.
        expected << std::min(1.0, x / 400.0);
        QCOMPARE(b.seeks, expected);
        QVERIFY(b.bar->isDragging());
        // The played part follows the pointer before the video reports its new place.
        QCOMPARE(b.bar->shownPlayedFraction(), expected.last());
        QCOMPARE(b.part("timeline_played_bar")->width(), qRound(400 * expected.last()));
    }
    QCOMPARE(b.seeks.last(), 1.0);
    QTest::mouseRelease(b.bar, Qt::LeftButton, {}, b.at(520));
    QCOMPARE(b.seeks.size(), expected.size()); // the end of a drag does not seek again
    QVERIFY(!b.bar->isDragging());
    QCOMPARE(b.bar->dragFraction(), std::nullopt);
    QCOMPARE(b.bar->shownPlayedFraction(), 0.1); // back to what the video reports
}

// The label is 52 wide and centred on the pointer, then pushed inside. At x = 3 its left would be
// -23 and becomes 0; at 398 it would be 372 and becomes 348. The time is cut down to whole
// seconds, not rounded: 398 / 400 of 100 s is 99.5 s, shown as 01:39.
void TimelineSeekBarTest::previewStaysInsideTheBar_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<qreal>("left");
    QTest::addColumn<QString>("text");
    QTest::newRow("near the left end") << 3 << 0.0 << "00:00";
    QTest::newRow("middle") << 200 << 200.0 - 26 << "00:50";
    QTest::newRow("near the right end") << 398 << 400.0 - 52 << "01:39";
}

void TimelineSeekBarTest::previewStaysInsideTheBar()
{
    QFETCH(int, x);
    QFETCH(qreal, left);
    QFETCH(QString, text);
    Bar b(400, 100s);
    QTest::mouseMove(b.bar, b.at(x));
    QVERIFY(b.bar->isHovering());
    QCOMPARE(b.bar->previewRect().left(), left);
    QCOMPARE(b.bar->previewRect().width(), TimelineSeekBar::previewWidth);
    QCOMPARE(b.bar->previewRect().top(), b.bar->boxRect().top() - TimelineSeekBar::previewRise);
    QCOMPARE(b.bar->previewText(), text);
    QWidget *preview = b.part("timeline_time_preview");
    QVERIFY(preview->isVisible());
    QVERIFY(b.bar->rect().contains(preview->geometry()));
    QVERIFY(b.seeks.isEmpty()); // hovering never seeks
}

// Without a length there is no time to show, so the label stays hidden although the pointer counts
// as hovering. A click still works, because the fraction comes from the position alone: 200 / 400
// = 0.5.
void TimelineSeekBarTest::noPreviewWithoutDuration()
{
    Bar b(400, 0ms);
    QTest::mouseMove(b.bar, b.at(200));
    QVERIFY(b.bar->isHovering());
    QCOMPARE(b.bar->previewFraction(), std::nullopt);
    QVERIFY(b.bar->previewRect().isEmpty());
    QVERIFY(!b.part("timeline_time_preview")->isVisible());
    QTest::mouseClick(b.bar, Qt::LeftButton, {}, b.at(200));
    QCOMPARE(b.seeks, QList<double>{0.5}); // seeking still reports the fraction
}

void TimelineSeekBarTest::thumbStaysInsideTheBar_data()
{
    QTest::addColumn<double>("played");
    QTest::addColumn<bool>("atRightEnd");
    QTest::newRow("start") << 0.0 << false;
    QTest::newRow("end") << 1.0 << true;
}

// Centring the thumb on the played end would push half of it out of the bar at 0 and at 1, so its
// left edge is held between 0 and the width less the diameter.
void TimelineSeekBarTest::thumbStaysInsideTheBar()
{
    QFETCH(double, played);
    QFETCH(bool, atRightEnd);
    Bar b(400);
    b.bar->setPlayedFraction(played);
    const QRectF thumb = b.bar->thumbRect();
    QCOMPARE(thumb.width(), 2 * TimelineSeekBar::thumbRadius);
    // At the end its left edge is W minus its diameter, not W minus its radius.
    QCOMPARE(thumb.left(), atRightEnd ? 400 - thumb.width() : 0.0);
}

void TimelineSeekBarTest::bufferedPartNeverBehindPlayed()
{
    Bar b(400);
    b.bar->setPlayedFraction(0.5);
    b.bar->setBufferedFraction(0.2);
    // The larger of the two fractions is shown: 0.2 is buffered but 0.5 is played, so 0.5. Once
    // 0.75 is buffered the value is used as it is, giving 300 of 400 pixels.
    QCOMPARE(b.bar->shownBufferedFraction(), 0.5);
    QCOMPARE(b.part("timeline_buffered_bar")->width(), b.part("timeline_played_bar")->width());
    b.bar->setBufferedFraction(0.75);
    QCOMPARE(b.part("timeline_buffered_bar")->width(), 300);
    QCOMPARE(b.part("timeline_played_bar")->width(), 200);
    QCOMPARE(b.part("timeline_played_bar")->x(), 0);
}

void TimelineSeekBarTest::hoverThickensTheTrack()
{
    // Through the window, as the pointer really moves: the bar gets enter and leave events.
    Bar b(400);
    // The move below is sent to the native window, so that window must be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    QCOMPARE(b.bar->currentTrackThickness(), TimelineSeekBar::trackThickness);
    QTest::mouseMove(b.window.windowHandle(), b.at(100));
    QVERIFY(b.bar->isActive());
    // The hover state changes at once but the thickness gets there over time, so only the
    // thickness is waited for.
    QTRY_COMPARE(b.bar->currentTrackThickness(), TimelineSeekBar::activeTrackThickness);
    QCOMPARE(b.bar->thumbRect().width(), 2 * TimelineSeekBar::activeThumbRadius);
    QTest::mouseMove(b.window.windowHandle(), QPoint(200, 76)); // off the bar
    QVERIFY(!b.bar->isHovering());
    QCOMPARE(b.bar->hoverFraction(), std::nullopt);
    QTRY_COMPARE(b.bar->currentTrackThickness(), TimelineSeekBar::trackThickness);
}

void TimelineSeekBarTest::unboundedWidthIs300()
{
    // Has no parent or layout, so the size hint alone decides the width.
    TimelineSeekBar bar;
    QCOMPARE(bar.sizeHint().width(), TimelineSeekBar::unboundedWidth);
    QCOMPARE(bar.sizeHint().height(), TimelineSeekBar::previewRise + int(TimelineSeekBar::boxHeight));
}

void TimelineSeekBarTest::runsLeftToRightInArabic()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);

    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *bar = new TimelineSeekBar(&window);
    row->addWidget(bar);
    QList<double> seeks;
    bar->setOnSeek([&seeks](double fraction) { seeks << fraction; });
    bar->setDuration(60s);
    bar->setPlayedFraction(0.25);
    // The layout's margins make the bar narrower than 420, so the widths below are taken from
    // bar->width().
    window.resize(420, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.layoutDirection(), Qt::RightToLeft);
    // The bar must hold its own direction against the one its window takes from the application.
    QCOMPARE(bar->layoutDirection(), Qt::LeftToRight);

    auto *played = bar->findChild<QWidget *>(QStringLiteral("timeline_played_bar"));
    QCOMPARE(played->x(), 0);
    QCOMPARE(played->width(), qRound(bar->width() * 0.25));
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(4, int(bar->boxRect().center().y())));
    QCOMPARE(seeks.size(), 1);
    // A press 4 pixels from the left lands near 0.01. If the bar were mirrored, the same press
    // would land near 0.99.
    QVERIFY(seeks.first() < 0.02);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(4, int(bar->boxRect().center().y())));
}

ORVANA_TEST(TimelineSeekBarTest)
#include "tst_timeline_seek_bar.moc"
