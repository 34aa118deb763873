// Labels that must stay readable where space or direction is tight: a push button with an icon in
// a right-to-left application keeps the icon and the text as one centred group; a button in a fixed
// column cuts its text with "…" instead of clipping it; a long navigation label gives up some size
// before it is cut; a tag's icon sits at the start edge beside its text; a chip row that overflows
// offers arrows and the wheel to see the rest.

#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/chip_strip.h"
#include "presentation/widgets/eliding_button.h"
#include "presentation/widgets/nav_item_button.h"
#include "presentation/widgets/tag_label.h"
#include "support/test_main.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QWheelEvent>

namespace {

constexpr QRgb iconColour = 0xFFFFFF00; // a pure yellow square stands for the icon

// The columns of `image` that hold a pixel of `colour`, and those that hold a light text pixel.
struct Columns {
    int iconLeft = -1;
    int iconRight = -1;
    int textLeft = -1;
    int textRight = -1;
};

Columns columnsOf(const QImage &image)
{
    Columns found;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == iconColour) {
                found.iconLeft = found.iconLeft < 0 ? x : found.iconLeft;
                found.iconRight = x;
            } else if (qGray(pixel) > 200 && qBlue(pixel) > 150) { // white text on the dark button
                found.textLeft = found.textLeft < 0 ? x : found.textLeft;
                found.textRight = x;
            }
        }
    }
    return found;
}

// Lays a widget out at `size` as the app shows it, and paints it once.
template <typename W>
QImage shown(W &widget, QSize size)
{
    widget.resize(size);
    widget.show();
    QTest::qWait(0);
    return widget.grab().toImage();
}

} // namespace

class TestLabelFittingWidgets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void iconAndTextStayOneCentredGroup_data();
    void iconAndTextStayOneCentredGroup();
    void buttonCutsItsTextToItsWidth();
    void longNavigationLabelShrinksBeforeItIsCut();
    void tagIconSitsAtTheStartEdgeBesideTheText_data();
    void tagIconSitsAtTheStartEdgeBesideTheText();
    void chipStripShowsTheWayToTheRest_data();
    void chipStripShowsTheWayToTheRest();

private:
    void _setLanguage(const QString &code);
};

void TestLabelFittingWidgets::_setLanguage(const QString &code)
{
    AppLocalizations::setCurrentLanguage(code);
    AppTheme::forLanguage(code).applyTo(*qApp);
    QApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
}

void TestLabelFittingWidgets::init()
{
    _setLanguage(QStringLiteral("en"));
}

void TestLabelFittingWidgets::cleanup()
{
    _setLanguage(QStringLiteral("en"));
}

void TestLabelFittingWidgets::iconAndTextStayOneCentredGroup_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << "en";
    QTest::newRow("right to left") << "ar";
}

void TestLabelFittingWidgets::iconAndTextStayOneCentredGroup()
{
    QFETCH(QString, language);
    _setLanguage(language);
    const bool rtl = language == QLatin1String("ar");
    QPushButton button(rtl ? QStringLiteral("حفظ الملاحظة") : QStringLiteral("Save note"));
    button.setProperty("variant", QStringLiteral("primary"));
    QPixmap square(18, 18);
    square.fill(QColor::fromRgba(iconColour));
    button.setIcon(QIcon(square));
    button.setIconSize(QSize(18, 18));
    const QImage image = shown(button, QSize(360, 52));
    const Columns at = columnsOf(image);
    QVERIFY(at.iconLeft >= 0 && at.textLeft >= 0);
    // The icon leads (left, or right in Arabic) and the text follows it closely.
    if (rtl) {
        QVERIFY2(at.textRight < at.iconLeft, qPrintable(QStringLiteral("%1 %2").arg(at.textRight).arg(at.iconLeft)));
        QVERIFY(at.iconLeft - at.textRight <= 12);
    } else {
        QVERIFY(at.iconRight < at.textLeft);
        QVERIFY(at.textLeft - at.iconRight <= 12);
    }
    // The group sits in the middle.
    const int groupLeft = std::min(at.iconLeft, at.textLeft);
    const int groupRight = std::max(at.iconRight, at.textRight);
    QVERIFY2(std::abs((groupLeft + groupRight) / 2 - image.width() / 2) <= 12,
        qPrintable(QStringLiteral("group %1..%2 of %3").arg(groupLeft).arg(groupRight).arg(image.width())));
}

void TestLabelFittingWidgets::buttonCutsItsTextToItsWidth()
{
    _setLanguage(QStringLiteral("ar"));
    const QString whole = QStringLiteral("تسجيل الدخول / إنشاء حساب");
    QWidget column;
    auto *layout = new QHBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new ElidingButton(&column);
    button->setProperty("variant", QStringLiteral("primary"));
    button->setFullText(whole);
    layout->addWidget(button);

    // Room enough: the whole text, no tooltip.
    column.resize(button->sizeHint().width() + 40, 52);
    column.show();
    QTRY_COMPARE(button->text(), whole);
    QVERIFY(button->toolTip().isEmpty());

    // A narrow column: the button keeps to it and cuts the text with "…"; the tooltip and the
    // accessible name still say it all.
    column.resize(button->sizeHint().width() - 60, 52);
    QTRY_VERIFY2(button->text().endsWith(QStringLiteral("…")), qPrintable(button->text() + QStringLiteral(" %1 %2 %3").arg(button->width()).arg(column.width()).arg(button->sizeHint().width())));
    QVERIFY(button->width() <= column.width());
    QCOMPARE(button->toolTip(), whole);
    QCOMPARE(button->accessibleName(), whole);
    QVERIFY(button->minimumSizeHint().width() < button->width());

    // Wide again: whole again.
    column.resize(button->sizeHint().width() + 40, 52);
    QTRY_COMPARE(button->text(), whole);
}

void TestLabelFittingWidgets::longNavigationLabelShrinksBeforeItIsCut()
{
    const QString tooLong = QStringLiteral("Money Dividing & Referral Tree and the whole of the coupon programme");
    NavItemButton fits(NavItemButton::Look::Sidebar, NavigationItem{});
    NavItemButton shrinks(NavItemButton::Look::Sidebar, NavigationItem{});
    NavItemButton cut(NavItemButton::Look::Sidebar, NavigationItem{});
    fits.setLabel(QStringLiteral("Users & Roles"));
    shrinks.setLabel(QStringLiteral("Money Dividing & Referral Tree"));
    cut.setLabel(tooLong);
    // The row's padding, glyph and gap take 56; the middle label is a little too long for its size.
    const int width = 56 + QFontMetrics(AppTheme::current().bodyFont(14)).horizontalAdvance(shrinks.label()) - 12;
    for (NavItemButton *button : {&fits, &shrinks, &cut}) {
        button->resize(width, 40);
        button->show();
    }
    QTest::qWait(0);
    QVERIFY(QTest::qWaitForWindowExposed(&cut));
    // The whole label shows: no tooltip is needed. Only a label that does not fit at the smallest
    // size is cut, and says it all in its tooltip.
    fits.repaint();
    shrinks.repaint();
    cut.repaint();
    QVERIFY(fits.toolTip().isEmpty());
    QVERIFY(shrinks.toolTip().isEmpty());
    // Read as it is: the ampersand is one, not "&amp;".
    QCOMPARE(QTextDocumentFragment::fromHtml(cut.toolTip()).toPlainText(), tooLong);
    QVERIFY(Qt::mightBeRichText(cut.toolTip()));
}

void TestLabelFittingWidgets::tagIconSitsAtTheStartEdgeBesideTheText_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << "en";
    QTest::newRow("right to left") << "ar";
}

void TestLabelFittingWidgets::tagIconSitsAtTheStartEdgeBesideTheText()
{
    QFETCH(QString, language);
    _setLanguage(language);
    const bool rtl = language == QLatin1String("ar");
    TagLabel tag;
    tag.setTag(QStringLiteral("12:30"), TagLabel::Look{QColor(0xFFFFFF), 0.2, 0.0, 12, 700, true}, QStringLiteral("timer"));
    tag.adjustSize();
    const QImage image = shown(tag, tag.sizeHint());
    // The text's own columns, without the icon: where the label put them.
    TagLabel plain;
    plain.setTag(QStringLiteral("12:30"), TagLabel::Look{QColor(0xFFFFFF), 0.2, 0.0, 12, 700, true});
    const int plainWidth = plain.sizeHint().width();
    QVERIFY(tag.sizeHint().width() > plainWidth); // room was made for the icon
    // Light pixels at the start edge (the icon) and the text after it, none cut off: the light
    // columns reach neither edge and the icon does not cover the text (both halves have ink).
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) > 200) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    QVERIFY(first > 0 && last < image.width() - 1);
    const int iconSize = qRound(12 * 1.3);
    const int iconEdge = rtl ? image.width() - 1 - last : first;
    QVERIFY2(iconEdge <= 10, qPrintable(QString::number(iconEdge))); // the icon begins at the start padding
    // The text's ink spans about the plain label's text width beyond the icon.
    QVERIFY2(last - first + 1 >= iconSize + (plainWidth - 2 * 10) - 6,
        qPrintable(QStringLiteral("%1..%2, plain %3").arg(first).arg(last).arg(plainWidth)));
}

void TestLabelFittingWidgets::chipStripShowsTheWayToTheRest_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << "en";
    QTest::newRow("right to left") << "ar";
}

void TestLabelFittingWidgets::chipStripShowsTheWayToTheRest()
{
    QFETCH(QString, language);
    _setLanguage(language);
    const bool rtl = language == QLatin1String("ar");
    ChipStrip strip(QStringLiteral("chips"), 38);
    for (int i = 0; i < 14; ++i) {
        auto *chip = new QPushButton(QStringLiteral("Category %1").arg(i), strip.widget());
        chip->setObjectName(QStringLiteral("chip_%1").arg(i));
        strip.row()->insertWidget(strip.row()->count() - 1, chip);
    }
    strip.resize(500, 52);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QToolButton *back = strip.findChild<QToolButton *>(QStringLiteral("chips_scroll_back"));
    QToolButton *forward = strip.findChild<QToolButton *>(QStringLiteral("chips_scroll_forward"));
    QVERIFY(back && forward);
    auto *firstChip = strip.findChild<QPushButton *>(QStringLiteral("chip_0"));
    auto *lastChip = strip.findChild<QPushButton *>(QStringLiteral("chip_13"));
    const auto inView = [&strip](QWidget *chip) {
        const int left = chip->mapTo(strip.viewport(), QPoint(0, 0)).x();
        return left >= 0 && left + chip->width() <= strip.viewport()->width();
    };
    // At the start: the first chip shows, and only the way forward, at the end edge (the left
    // one in Arabic).
    QTRY_VERIFY2(forward->isVisible(), qPrintable(QStringLiteral("bar %6/%7 row %1+%2 view %3 first at %4 back %5").arg(strip.widget()->x()).arg(strip.widget()->width()).arg(strip.viewport()->width()).arg(firstChip->mapTo(strip.viewport(), QPoint(0, 0)).x()).arg(back->isVisible()).arg(strip.horizontalScrollBar()->value()).arg(strip.horizontalScrollBar()->maximum())));
    QVERIFY2(inView(firstChip), qPrintable(QStringLiteral("first %1+%2 view %3x%4").arg(firstChip->mapTo(strip.viewport(), QPoint(0, 0)).x()).arg(firstChip->width()).arg(strip.viewport()->width()).arg(strip.viewport()->height())));
    QVERIFY(!back->isVisible());
    QCOMPARE(forward->geometry().center().x() > strip.width() / 2, !rtl);

    QTest::mouseClick(forward, Qt::LeftButton);
    QTRY_VERIFY(!inView(firstChip));
    QTRY_VERIFY(back->isVisible());
    QCOMPARE(back->geometry().center().x() > strip.width() / 2, rtl);

    // The wheel scrolls the row sideways, to its end.
    for (int i = 0; i < 60 && forward->isVisible(); ++i) {
        QWheelEvent wheel(QPointF(100, 20), strip.mapToGlobal(QPointF(100, 20)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip.viewport(), &wheel);
    }
    QVERIFY(!forward->isVisible());
    QVERIFY(inView(lastChip));

    // A chip that takes the keyboard focus comes into view.
    strip.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&strip));
    lastChip->setFocus(Qt::TabFocusReason);
    firstChip->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(inView(firstChip));
    QTRY_VERIFY(!back->isVisible());
}

ORVANA_TEST(TestLabelFittingWidgets)
#include "tst_label_fitting_widgets.moc"
