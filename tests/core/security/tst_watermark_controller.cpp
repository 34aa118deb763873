// The moving watermark's controller: its texts, where it starts, the ranges of every hop, the
// 12-second hop (with a short interval standing in for it) and that nothing moves after dispose.

#include "core/security/watermark_controller.h"
#include "support/test_main.h"
#include "support/watermark_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using testsupport::randomSequence;

namespace {

// The first row of the text test spells out this viewer's name, number and address, so a change to
// the fixture has to be carried over there.
const WatermarkData ada = testsupport::watermarkViewer();

} // namespace

class WatermarkControllerTest : public QObject {
    Q_OBJECT

private slots:
    void textsNameTheViewer_data();
    void textsNameTheViewer();
    void startsAtItsFixedPlaceAndHops();
    void hopsStayInTheirRanges_data();
    void hopsStayInTheirRanges();
    void randomHopsStayInTheirRanges();
    void hopsOnItsTimer();
    void updateDataNotifies();
    void nothingAfterDispose();
};

// The badge joins the four fields with middle dots and ends in a fixed mark. An empty field keeps
// its label, so a viewer without a number gives "ID:  ·" with two blanks, and the corner tag then
// ends in a blank after the slashes.
void WatermarkControllerTest::textsNameTheViewer_data()
{
    QTest::addColumn<WatermarkData>("data");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("tag");
    QTest::newRow("placeholder address")
        << ada << QString::fromUtf8("Ada Lovelace · ID: S-1024 · ada@example.com · IP: DRM-SESSION · SEC-AUTH")
        << "VQ-DRM // S-1024";
    QTest::newRow("no student number") << WatermarkData("Ada", "", "a@x.io", "10.0.0.7")
                                       << QString::fromUtf8("Ada · ID:  · a@x.io · IP: 10.0.0.7 · SEC-AUTH")
                                       << "VQ-DRM // ";
    QTest::newRow("arabic name") << WatermarkData(QString::fromUtf8("ليلى"), "7", "l@x.io", "::1")
                                 << QString::fromUtf8("ليلى · ID: 7 · l@x.io · IP: ::1 · SEC-AUTH") << "VQ-DRM // 7";
}

void WatermarkControllerTest::textsNameTheViewer()
{
    QFETCH(WatermarkData, data);
    QFETCH(QString, badge);
    QFETCH(QString, tag);
    QCOMPARE(data.formattedText(), badge);
    QCOMPARE(data.cornerTag(), tag);
    // This looks at the expected text, which equals the produced one by now. It guards against a
    // row whose dot was lost in decoding.
    QVERIFY(badge.contains(QChar(0x00B7)));
}

// Built from the viewer alone, the controller falls back on its own draws and interval, so these
// are the values the app gets when it passes nothing else.
void WatermarkControllerTest::startsAtItsFixedPlaceAndHops()
{
    WatermarkController controller(ada);
    QCOMPARE(controller.horizontalFraction(), 0.35);
    QCOMPARE(controller.verticalFraction(), 0.45);
    QCOMPARE(controller.opacity(), 0.38);
    QCOMPARE(controller.data(), ada);
    // The hop runs from construction, every 12 seconds.
    QVERIFY(controller.isHopping());
    QCOMPARE(controller.interval(), 12s);
}

// A draw r between 0 and 1 is mapped to low + r * (high - low). For the middle row that is 0.08 +
// 0.5 * 0.70 = 0.43 across, 0.10 + 0.5 * 0.75 = 0.475 down and 0.28 + 0.5 * 0.22 = 0.39 for the
// opacity.
void WatermarkControllerTest::hopsStayInTheirRanges_data()
{
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<double>("r3");
    QTest::addColumn<double>("horizontal");
    QTest::addColumn<double>("vertical");
    QTest::addColumn<double>("opacity");
    QTest::newRow("lowest") << 0.0 << 0.0 << 0.0 << 0.08 << 0.10 << 0.28;
    QTest::newRow("highest") << 1.0 << 1.0 << 1.0 << 0.78 << 0.85 << 0.50;
    QTest::newRow("middle") << 0.5 << 0.5 << 0.5 << 0.43 << 0.475 << 0.39;
    // Three different draws pin their order: the first goes to the horizontal place, the second to
    // the vertical one, the third to the opacity. The other rows would still pass if two draws
    // were swapped.
    QTest::newRow("independent draws") << 0.0 << 1.0 << 0.5 << 0.08 << 0.85 << 0.39;
}

void WatermarkControllerTest::hopsStayInTheirRanges()
{
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(double, r3);
    QFETCH(double, horizontal);
    QFETCH(double, vertical);
    QFETCH(double, opacity);
    // The long interval keeps the timer out of the way, so the one change counted below comes from
    // the manual hop.
    WatermarkController controller(ada, randomSequence({r1, r2, r3}), 12s);
    QSignalSpy changed(&controller, &WatermarkController::changed);
    controller.hopManually();
    QCOMPARE(changed.count(), 1);
    QVERIFY(qFuzzyCompare(controller.horizontalFraction(), horizontal));
    QVERIFY(qFuzzyCompare(controller.verticalFraction(), vertical));
    QVERIFY(qFuzzyCompare(controller.opacity(), opacity));
}

void WatermarkControllerTest::randomHopsStayInTheirRanges()
{
    WatermarkController controller(ada);
    for (int i = 0; i < 2000; ++i) {
        controller.hopManually();
        // The upper bounds are excluded here, though the fixed draw of 1.0 reaches them in the
        // test above: the controller's own draws have to stay below 1.
        QVERIFY(controller.horizontalFraction() >= 0.08 && controller.horizontalFraction() < 0.78);
        QVERIFY(controller.verticalFraction() >= 0.10 && controller.verticalFraction() < 0.85);
        QVERIFY(controller.opacity() >= 0.28 && controller.opacity() < 0.50);
    }
}

void WatermarkControllerTest::hopsOnItsTimer()
{
    // A short interval stands in for the 12 seconds: each tick is one hop with fresh draws.
    int draws = 0;
    // The draws run 0.1, 0.2, 0.3 and so on, so the first hop lands at 0.15 across and 0.25 down.
    // The counter is declared before the controller because the timer's hops write to it.
    WatermarkController controller(
        ada, [&draws] { return (++draws % 10) / 10.0; }, 20ms);
    QSignalSpy changed(&controller, &WatermarkController::changed);
    // Waiting this way runs the event loop, without which the timer would not fire. More than
    // three hops may have happened by the time the count is read.
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 3, 5000);
    QCOMPARE(draws % 3, 0); // three draws per hop
    QVERIFY(controller.horizontalFraction() != WatermarkController::initialHorizontalFraction ||
        controller.verticalFraction() != WatermarkController::initialVerticalFraction);
}

void WatermarkControllerTest::updateDataNotifies()
{
    WatermarkController controller(ada);
    QSignalSpy changed(&controller, &WatermarkController::changed);
    // The same viewer with another address: new data is announced once and does not cause a hop.
    const WatermarkData located{"Ada Lovelace", "S-1024", "ada@example.com", "203.0.113.9"};
    controller.updateData(located);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(controller.data(), located);
    QCOMPARE(controller.horizontalFraction(), 0.35); // the place stays
}

void WatermarkControllerTest::nothingAfterDispose()
{
    // A hop with the draw 0.9 would move the mark to 0.71 across, so an unchanged 0.35 proves that
    // none took place. The wait below is ten intervals long.
    WatermarkController controller(ada, randomSequence({0.9}), 10ms);
    QSignalSpy changed(&controller, &WatermarkController::changed);
    controller.dispose();
    QVERIFY(!controller.isHopping());
    QTest::qWait(100);
    // Calls after dispose are allowed and have no effect, which covers direct callers as well as
    // the timer.
    controller.hopManually();
    controller.updateData(WatermarkData("Eve", "1", "e@x.io", "1.2.3.4"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(controller.horizontalFraction(), 0.35);
    QCOMPARE(controller.data(), ada);
}

ORVANA_GUILESS_TEST(WatermarkControllerTest)
#include "tst_watermark_controller.moc"
