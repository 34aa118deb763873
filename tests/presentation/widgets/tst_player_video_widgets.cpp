// The widgets over which the player's controls sit: the video surface (the picture fitted with
// black bars, cleared when its component goes) and the moving watermark overlay (its place within
// the insets in both directions, its cut text, the corner tag, and clicks passing through it).

#include "core/security/watermark_controller.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/dynamic_watermark_overlay.h"
#include "presentation/widgets/video_surface_widget.h"
#include "support/await.h"
#include "support/fake_video_component.h"
#include "support/test_main.h"
#include "support/watermark_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

using namespace std::chrono_literals;
using testsupport::FakeVideoComponent;
using testsupport::randomSequence;

namespace {

// The viewer whose details the watermark tests share wherever the text itself does not matter.
const WatermarkData ada = testsupport::watermarkViewer();

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Compares channel by channel with some room, because scaling and painting may shift a colour a
// little. Pure red and pure blue differ by 255 in two channels, so they are never taken for each
// other.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

// Covers the two layers between the video and the player's controls. The surface is fed by a fake
// component whose frames the test pushes by hand. The overlay follows a WatermarkController whose
// random draws can be fixed, so each place of the badge can be worked out beforehand. In most
// tests the source is declared before the widget on the stack, so the widget is destroyed first;
// the others release or delete the source on purpose.
class PlayerVideoWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void pictureRectKeepsTheAspect_data();
    void pictureRectKeepsTheAspect();
    void surfaceDrawsThePictureWithBlackBars();
    void surfaceLetsGoOfItsComponent();
    void badgeRestsWithinTheInsets_data();
    void badgeRestsWithinTheInsets();
    void badgeGlidesToItsNewPlace();
    void longTextIsCutOnOneLine();
    void cornerTagSitsAtTheEndSide();
    void clicksPassThroughTheOverlay();
    void overlayWithoutControllerDrawsNothing();
};

void PlayerVideoWidgetsTest::pictureRectKeepsTheAspect_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QRectF>("expected");
    // The smaller of the two scales wins: 400 / 640 = 0.625 against 400 / 360 = 1.11. The height
    // becomes 360 * 0.625 = 225, and the 175 left over is split into two bars of 87.5.
    QTest::newRow("wide picture, tall area: bars above and below")
        << QSizeF(640, 360) << QRectF(0, 0, 400, 400) << QRectF(0, 87.5, 400, 225);
    // Here the height limits: 320 / 640 = 0.5 gives a width of 180, and (800 - 180) / 2 = 310 on
    // either side.
    QTest::newRow("tall picture, wide area: bars left and right")
        << QSizeF(360, 640) << QRectF(0, 0, 800, 320) << QRectF(310, 0, 180, 320);
    // The area does not start at 0, 0, so this row also shows that its offset is kept.
    QTest::newRow("same aspect fills") << QSizeF(16, 9) << QRectF(10, 20, 160, 90) << QRectF(10, 20, 160, 90);
    // An empty picture or area has no aspect to scale by, so the answer is a null rectangle.
    QTest::newRow("no picture") << QSizeF() << QRectF(0, 0, 100, 100) << QRectF();
    QTest::newRow("no area") << QSizeF(16, 9) << QRectF(0, 0, 0, 100) << QRectF();
}

void PlayerVideoWidgetsTest::pictureRectKeepsTheAspect()
{
    QFETCH(QSizeF, picture);
    QFETCH(QRectF, area);
    QFETCH(QRectF, expected);
    QCOMPARE(VideoSurfaceWidget::pictureRect(picture, area), expected);
}

void PlayerVideoWidgetsTest::surfaceDrawsThePictureWithBlackBars()
{
    FakeVideoComponent video(VideoSource::file("/x.mp4"));
    testsupport::await(video.initialize(1s));
    VideoSurfaceWidget surface;
    surface.setLayoutDirection(Qt::RightToLeft); // the picture never mirrors
    surface.resize(400, 400);
    surface.setComponent(&video);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    QVERIFY(!surface.hasFrame());
    QImage black = surface.grab().toImage();
    QCOMPARE(QColor(black.pixel(200, 200)), QColor(Qt::black));

    // A 16:9 picture, red on the left half and blue on the right.
    QImage picture = solid(QSize(160, 90), Qt::red);
    for (int y = 0; y < 90; ++y)
        for (int x = 80; x < 160; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    video.pushFrame(picture);
    QCOMPARE(surface.framesReceived(), 1);
    // Scaled by 2.5, the picture is 400 by 225 and spans y from 87.5 to 312.5. Rows 40 and 360
    // thus fall in the bars and row 200 in the picture. Its colours meet at x 200, with 60 inside
    // the red half and 340 inside the blue.
    const QImage shown = surface.grab().toImage();
    QCOMPARE(QColor(shown.pixel(200, 40)), QColor(Qt::black));  // bar above
    QCOMPARE(QColor(shown.pixel(200, 360)), QColor(Qt::black)); // bar below
    QVERIFY(near(shown.pixel(60, 200), Qt::red));
    QVERIFY(near(shown.pixel(340, 200), Qt::blue));

    // The component going away clears the picture.
    video.dispose();
    QVERIFY(!surface.hasFrame());
    QCOMPARE(QColor(surface.grab().toImage().pixel(60, 200)), QColor(Qt::black));
}

void PlayerVideoWidgetsTest::surfaceLetsGoOfItsComponent()
{
    VideoSurfaceWidget surface;
    surface.resize(160, 90);
    // On the heap, because it has to be deleted halfway through, while the surface lives on with
    // another component.
    auto *first = new FakeVideoComponent(VideoSource::file("/a.mp4"));
    surface.setComponent(first);
    first->pushFrame(solid(QSize(16, 9), Qt::green));
    QVERIFY(surface.hasFrame());

    // Another component: the old picture goes, the old component's frames no longer arrive.
    FakeVideoComponent second(VideoSource::file("/b.mp4"));
    surface.setComponent(&second);
    QVERIFY(!surface.hasFrame());
    first->pushFrame(solid(QSize(16, 9), Qt::green));
    // The count had reached 1 with the first component, so 0 shows both that the change resets it
    // and that the late frame was not taken.
    QCOMPARE(surface.framesReceived(), 0);
    // Deleting a component that was already replaced must leave the surface working with the
    // second, as the next frame proves.
    delete first;

    second.pushFrame(solid(QSize(16, 9), Qt::blue));
    QCOMPARE(surface.framesReceived(), 1);
    // The second component was declared after the surface and so is destroyed before it; detaching
    // it here also checks that null is accepted.
    surface.setComponent(nullptr);
    QVERIFY(!surface.hasFrame());
    QCOMPARE(surface.component(), nullptr);
}

void PlayerVideoWidgetsTest::badgeRestsWithinTheInsets_data()
{
    QTest::addColumn<double>("draw");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("horizontalEdge"); // where the badge touches the inset area
    QTest::addColumn<QString>("verticalEdge");
    // One draw value serves for both axes, so 0.0 leads to the top at the start side and 1.0 to
    // the bottom at the end side. Start means left or right, depending on the direction.
    QTest::newRow("lowest draws, left to right") << 0.0 << Qt::LeftToRight << "near start"
                                                 << "near top";
    QTest::newRow("highest draws, left to right") << 1.0 << Qt::LeftToRight << "near end"
                                                  << "near bottom";
    QTest::newRow("lowest draws, right to left") << 0.0 << Qt::RightToLeft << "near start"
                                                 << "near top";
    QTest::newRow("highest draws, right to left") << 1.0 << Qt::RightToLeft << "near end"
                                                  << "near bottom";
}

void PlayerVideoWidgetsTest::badgeRestsWithinTheInsets()
{
    QFETCH(double, draw);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, horizontalEdge);
    QFETCH(QString, verticalEdge);

    WatermarkController controller(ada, randomSequence({draw}), 12s);
    DynamicWatermarkOverlay overlay(&controller);
    overlay.setLayoutDirection(direction);
    overlay.resize(800, 450);
    // The badge may move only inside these insets, 14 at the sides and 18 above and below, which
    // leaves 772 by 414.
    const QRectF area = QRectF(0, 0, 800, 450).adjusted(14, 18, -14, -18);

    // Right after construction: 0.35 across from the start edge, 0.45 down.
    const QRectF initial = overlay.badgeRect();
    QVERIFY(area.contains(initial));
    // Fractions apply to the room left beside the badge and not to the full width, so even 1.0
    // would keep it inside. A badge 200 wide leaves 572, and 0.35 of that puts it 200.2 from the
    // start edge.
    const qreal freeWidth = area.width() - initial.width();
    const qreal fromStart =
        direction == Qt::LeftToRight ? initial.left() - area.left() : area.right() - initial.right();
    QVERIFY(qAbs(fromStart - 0.35 * freeWidth) < 0.5);
    QVERIFY(qAbs(initial.top() - area.top() - 0.45 * (area.height() - initial.height())) < 0.5);
    QVERIFY(initial.width() <= DynamicWatermarkOverlay::maxBadgeWidth);

    controller.hopManually();
    // The place the badge is heading for, which is known at once, while badgeRect() may still be
    // gliding there.
    const QRectF resting = overlay.restingBadgeRect();
    QVERIFY(area.contains(resting));
    // The draws 0.0 and 1.0 are mapped to 0.08 and 0.78 across and to 0.10 and 0.85 down, so the
    // badge never quite touches the edge of its area.
    const qreal expectedAcross = horizontalEdge == "near start" ? 0.08 : 0.78;
    const qreal expectedDown = verticalEdge == "near top" ? 0.10 : 0.85;
    const qreal restingFromStart =
        direction == Qt::LeftToRight ? resting.left() - area.left() : area.right() - resting.right();
    QVERIFY(qAbs(restingFromStart - expectedAcross * freeWidth) < 0.5);
    QVERIFY(qAbs(resting.top() - area.top() - expectedDown * (area.height() - resting.height())) < 0.5);
}

void PlayerVideoWidgetsTest::badgeGlidesToItsNewPlace()
{
    WatermarkController controller(ada, randomSequence({1.0}), 12s);
    DynamicWatermarkOverlay overlay(&controller);
    overlay.resize(800, 450);
    overlay.show();
    // Automation finds the badge's box, which follows the badge, and its gliding alignment.
    auto *box = overlay.findChild<QWidget *>("dynamic_watermark_badge");
    auto *align = overlay.findChild<QVariantAnimation *>("dynamic_watermark_align");
    QVERIFY(box && align);
    QVERIFY(box->isVisible());
    const QRectF before = overlay.badgeRect();
    // The badge has fractional coordinates but a widget's geometry is whole pixels, so the box is
    // the smallest whole rectangle around it.
    QCOMPARE(box->geometry(), before.toAlignedRect());
    controller.hopManually();
    QVERIFY(overlay.isMoving());
    QCOMPARE(align->state(), QAbstractAnimation::Running);
    QCOMPARE(overlay.badgeRect(), before); // it starts where it was...
    // Long enough for the badge to have left its old place; where exactly it is by then is not
    // checked, as that depends on timing.
    QTest::qWait(300);
    const QRectF midway = overlay.badgeRect();
    QVERIFY(midway != before); // ...moves...
    QCOMPARE(box->geometry(), midway.toAlignedRect());
    QTRY_VERIFY_WITH_TIMEOUT(!overlay.isMoving(), 5000);
    QCOMPARE(overlay.badgeRect(), overlay.restingBadgeRect()); // ...and comes to rest at the new place
    QCOMPARE(box->geometry(), overlay.restingBadgeRect().toAlignedRect());

    // A hop to the same place does not glide.
    controller.hopManually();
    QVERIFY(!overlay.isMoving());
}

void PlayerVideoWidgetsTest::longTextIsCutOnOneLine()
{
    // Sixty of the widest letters overflow the badge whatever the font, so the cut cannot depend
    // on the typeface.
    WatermarkController controller(WatermarkData(QString(60, 'W'), "S-1", "a-very-long-address@example.com", "::1"));
    DynamicWatermarkOverlay overlay(&controller);
    overlay.resize(1000, 500);
    const QRectF badge = overlay.badgeRect();
    QCOMPARE(badge.width(), qreal(DynamicWatermarkOverlay::maxBadgeWidth));
    // The cut text ends in the single ellipsis character U+2026, not in three dots.
    QVERIFY(overlay.badgeText().endsWith(QChar(0x2026)));
    QVERIFY(!overlay.badgeText().contains('\n'));
    // One line of 10 px text plus the padding.
    QVERIFY(badge.height() < 30);

    // A short text keeps its natural width.
    controller.updateData(WatermarkData("Al", "1", "a@b.c", "::1"));
    QVERIFY(overlay.badgeRect().width() < DynamicWatermarkOverlay::maxBadgeWidth);
    QCOMPARE(overlay.badgeText(), controller.data().formattedText());
}

void PlayerVideoWidgetsTest::cornerTagSitsAtTheEndSide()
{
    WatermarkController controller(WatermarkData("Ada", "", "a@x.io", "::1"));
    DynamicWatermarkOverlay overlay(&controller);
    overlay.resize(640, 360);
    QCOMPARE(overlay.cornerTagText(), "VQ-DRM // ");
    QRectF tag = overlay.cornerTagRect();
    // In an overlay of 640 by 360 the tag's right edge lies at 626 and its lower edge at 350.
    QVERIFY(qAbs(tag.right() - (640 - 14)) < 0.5);
    QVERIFY(qAbs(tag.bottom() - (360 - 10)) < 0.5);
    // Only the direction changes, with no resize, so the tag's place has to be worked out afresh
    // from the current direction.
    overlay.setLayoutDirection(Qt::RightToLeft);
    tag = overlay.cornerTagRect();
    QCOMPARE(tag.left(), 14.0);
}

void PlayerVideoWidgetsTest::clicksPassThroughTheOverlay()
{
    QWidget window;
    window.resize(400, 300);
    // The button fills the window and the overlay lies above it as a sibling, so a click at any
    // point would reach the button if the overlay were not there.
    auto *button = new QPushButton("beneath", &window);
    button->setGeometry(0, 0, 400, 300);
    WatermarkController controller(ada);
    auto *overlay = new DynamicWatermarkOverlay(&controller, &window);
    overlay->setGeometry(0, 0, 400, 300);
    overlay->raise();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);

    // Right on the badge, and elsewhere: the window routes the press to the button beneath.
    const QPoint onBadge = overlay->badgeRect().center().toPoint();
    // childAt passes over widgets that are transparent for the mouse, so finding the button here
    // shows that the overlay and its badge box are both skipped.
    QCOMPARE(window.childAt(onBadge), button);
    // The click goes to the native window, leaving Qt to choose the receiver. Sent straight to the
    // button, it would arrive even if the overlay blocked the way.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onBadge);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 280));
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(overlay->focusPolicy(), Qt::NoFocus);
    QVERIFY(accessibility::isHiddenFromScreenReaders(overlay));
}

void PlayerVideoWidgetsTest::overlayWithoutControllerDrawsNothing()
{
    auto *controller = new WatermarkController(ada);
    DynamicWatermarkOverlay overlay(controller);
    overlay.resize(200, 100);
    // The controller goes first, the reverse of the usual order. The overlay must notice this and
    // answer with null and empty values rather than keep a dangling pointer.
    delete controller;
    QCOMPARE(overlay.controller(), nullptr);
    QVERIFY(overlay.badgeRect().isNull());
    QVERIFY(overlay.badgeText().isEmpty());
    overlay.grab(); // paints nothing, does not crash
}

ORVANA_TEST(PlayerVideoWidgetsTest)
#include "tst_player_video_widgets.moc"
