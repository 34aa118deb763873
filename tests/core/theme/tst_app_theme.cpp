/*
 * Checks the look of the app: text colours chosen by the brightness of a fill, the fonts of each
 * script, the icon glyphs, and the shadows of buttons and cards. Fonts are loaded before the first
 * test, since the later ones compare family names and look at drawn glyphs. Applying a theme
 * changes the whole application, so a test that depends on the language applies its own first.
 * Where a property cannot tell whether something is visible, the picture is rendered and its
 * pixels are counted or compared.
 */
#include "core/constants/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/elevation_underlay.h"
#include "core/theme/material_icons.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFontInfo>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRawFont>
#include <QTest>

// Qt Test runs the slots in the order they are declared. The last one replaces the application's
// style for the rest of the process, so a test added after it runs under that style.
class TestAppTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void foregroundForFill_data();
    void foregroundForFill();
    void foregroundThresholdIsStrict();
    void arabicSwitchesHeadingAndBodyFaces();
    void styleSheetRolesFollowLanguage();
    void glyphsComeFromTheIconFont();
    void filledButtonsCastTheirShadowWhileEnabled();
    void roundedElevationLooksLikeThePlainOne_data();
    void roundedElevationLooksLikeThePlainOne();
    void roundedElevationFollowsItsWidget();
    void iconsAreDrawnAtTheAskedSize();
    void aGivenFusionStyleIsKept();
};

void TestAppTheme::initTestCase()
{
    // When this fails Qt Test skips the tests, which would otherwise fail one by one on
    // replacement fonts.
    QVERIFY2(AppFonts::ensureLoaded(), "bundled fonts missing: run scripts/install-deps and rebuild");
}

// The fills lie on both sides of the 0.32 limit: success at 0.36 gets dark text and textSubtle at
// 0.28 gets white. The dark text colour is the app's own background colour, not black.
void TestAppTheme::foregroundForFill_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<double>("luminance");
    QTest::addColumn<QColor>("expected");
    const QColor dark = AppColors::background;
    const QColor white = QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("warning") << AppColors::warning << 0.55 << dark;
    QTest::newRow("highlight") << AppColors::highlight << 0.53 << dark;
    QTest::newRow("success") << AppColors::success << 0.36 << dark;
    QTest::newRow("primary") << AppColors::primary << 0.15 << white;
    QTest::newRow("accent") << AppColors::accent << 0.23 << white;
    QTest::newRow("textSubtle") << AppColors::textSubtle << 0.28 << white;
    // Alpha does not count: a transparent white is still a light fill.
    QTest::newRow("transparent white") << QColor(255, 255, 255, 0) << 1.0 << dark;
}

void TestAppTheme::foregroundForFill()
{
    QFETCH(QColor, fill);
    QFETCH(double, luminance);
    QFETCH(QColor, expected);
    // The expected luminances are rounded to two decimals, hence the tolerance of 0.01.
    QVERIFY2(qAbs(AppColors::relativeLuminance(fill) - luminance) < 0.01,
        qPrintable(QString::number(AppColors::relativeLuminance(fill))));
    QCOMPARE(AppColors::accessibleForegroundFor(fill).rgba(), expected.rgba());
}

// A luminance of exactly 0.32 still gets white text; dark text begins just above it.
void TestAppTheme::foregroundThresholdIsStrict()
{
    QCOMPARE(AppColors::foregroundForLuminance(0.32).rgba(), 0xFFFFFFFFu);
    QCOMPARE(AppColors::foregroundForLuminance(0.3200001).rgba(), AppColors::background.rgba());
    QCOMPARE(AppColors::hairline.rgba(), 0x28FFFFFFu); // the one translucent palette colour keeps its alpha
}

void TestAppTheme::arabicSwitchesHeadingAndBodyFaces()
{
    const AppTheme latin = AppTheme::forLocale(QLocale(QStringLiteral("en_US")));
    const AppTheme arabic = AppTheme::forLocale(QLocale(QStringLiteral("ar_EG")));
    QVERIFY(!latin.isArabic());
    QVERIFY(arabic.isArabic());

    QCOMPARE(latin.headingFamilies().first(), AppFonts::latinHeadingFamily());
    QVERIFY(latin.headingFamilies().first().startsWith(QLatin1String("Outfit")));
    QCOMPARE(latin.bodyFamilies().first(), QStringLiteral("Inter"));
    QCOMPARE(arabic.headingFamilies().first(), QStringLiteral("Cairo"));
    QCOMPARE(arabic.bodyFamilies().first(), QStringLiteral("IBM Plex Sans Arabic"));
    // Text of the other script still finds its face.
    QVERIFY(arabic.headingFamilies().contains(AppFonts::latinHeadingFamily()));
    QVERIFY(latin.bodyFamilies().contains(AppFonts::arabicBodyFamily()));

    // Size, weight and colour of a role must not depend on the language, so a switch changes only
    // the faces, line heights and letter spacing.
    for (TextRole role : {TextRole::DisplayLarge, TextRole::DisplayMedium, TextRole::TitleLarge, TextRole::TitleMedium,
             TextRole::BodyLarge, TextRole::BodyMedium, TextRole::LabelSmall}) {
        const TextStyle l = latin.textStyle(role);
        const TextStyle a = arabic.textStyle(role);
        QCOMPARE(a.font.pointSizeF(), l.font.pointSizeF());
        QCOMPARE(a.font.weight(), l.font.weight());
        QCOMPARE(a.color, l.color);
    }
    QCOMPARE(arabic.textStyle(TextRole::BodyLarge).lineHeight, 1.6);
    QCOMPARE(latin.textStyle(TextRole::BodyLarge).lineHeight, 1.5);
    QCOMPARE(arabic.textStyle(TextRole::DisplayLarge).lineHeight, 1.35);
    // Letter spacing is kept for Latin headings and dropped for Arabic ones (it breaks the joins).
    QCOMPARE(latin.textStyle(TextRole::DisplayLarge).font.letterSpacing(), -0.5);
    QCOMPARE(arabic.textStyle(TextRole::DisplayLarge).font.letterSpacing(), 0.0);
    // Sizes are kept in points at 96 dots per inch: 32 * 72 / 96 = 24.
    QCOMPARE(latin.textStyle(TextRole::DisplayLarge).font.pointSizeF(), 24.0); // 32 px
    // The label role keeps its monospaced face in Arabic too, unlike headings and body text.
    QCOMPARE(arabic.textStyle(TextRole::LabelSmall).font.families().first(), QStringLiteral("JetBrains Mono"));
}

void TestAppTheme::styleSheetRolesFollowLanguage()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QLabel title(QStringLiteral("مقدمة"));
    // The role is set before a theme is applied; the style sheet has to pick it up from the
    // widget.
    AppTheme::setTextRole(&title, TextRole::TitleLarge);

    AppTheme::apply(*app, QLocale(QStringLiteral("ar")));
    // The label is never shown, so its style sheet font is worked out only when asked for. After
    // the second language the label is already polished and follows the new sheet by itself.
    title.ensurePolished();
    QCOMPARE(title.font().families().first(), QStringLiteral("Cairo"));
    QCOMPARE(title.font().weight(), QFont::DemiBold);
    QCOMPARE(title.font().pointSizeF(), 13.5); // 18 px
    // The font of the label tells only what was asked for. QFontInfo tells which family was really
    // found, and the raw font's weight of 600 shows that a true semi-bold face is used.
    QCOMPARE(QFontInfo(title.font()).family(), QStringLiteral("Cairo"));
    QCOMPARE(QRawFont::fromFont(title.font(), QFontDatabase::Arabic).weight(), 600);
    QCOMPARE(app->font().families().first(), QStringLiteral("IBM Plex Sans Arabic"));

    AppTheme::apply(*app, QLocale(QStringLiteral("en")));
    QCOMPARE(title.font().families().first(), AppFonts::latinHeadingFamily());
    QCOMPARE(AppTheme::current().languageCode(), QStringLiteral("en"));
}

void TestAppTheme::glyphsComeFromTheIconFont()
{
    QCOMPARE(MaterialIcons::codepoint(u"home"), char32_t(0xe88a));
    QCOMPARE(MaterialIcons::codepoint(u"manage_accounts"), char32_t(0xf02e));
    // An unknown name gives zero rather than an error.
    QCOMPARE(MaterialIcons::codepoint(u"no_such_glyph"), char32_t(0));
    for (MaterialIcons::Style style : {MaterialIcons::Style::Filled, MaterialIcons::Style::Outlined}) {
        const QRawFont raw = QRawFont::fromFont(MaterialIcons::font(24, style));
        // If the icon font were missing, Qt would quietly take another one, so the family that was
        // really loaded is checked before the glyph.
        QVERIFY(raw.familyName().startsWith(QLatin1String("Material Icons")));
        QVERIFY(raw.supportsCharacter(MaterialIcons::codepoint(u"explore")));
        const QImage image = MaterialIcons::pixmap(u"explore", 24, Qt::white, style).toImage();
        int inked = 0;
        // Counts the pixels that are more than half opaque, so a blank picture or a faint trace
        // fails.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY2(inked > 40, qPrintable(QString::number(inked)));
    }
}

void TestAppTheme::filledButtonsCastTheirShadowWhileEnabled()
{
    QPushButton button(QStringLiteral("Save"));
    AppTheme::setVariant(&button, QStringLiteral("primary"));
    // The shadow of a filled button is a graphics effect that comes with its variant, without a
    // separate call.
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(button.graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->color().rgba(), 0x55FF2A4Bu);
    // The blur radius is three times the elevation: 4 gives 12 here, and 10 gives the 30 used for
    // the cards below.
    QCOMPARE(shadow->blurRadius(), 12.0); // elevation 4
    QVERIFY(shadow->isEnabled());
    button.setEnabled(false); // a disabled filled button lies flat
    QVERIFY(!shadow->isEnabled());
    button.setEnabled(true);
    QVERIFY(shadow->isEnabled());
    // A variant without a fill must take away the shadow that the earlier variant brought.
    AppTheme::setVariant(&button, QStringLiteral("outlined"));
    QVERIFY(!button.graphicsEffect());

    QLabel label;
    AppTheme::setVariant(&label, QStringLiteral("primary"));
    QVERIFY(!label.graphicsEffect()); // only buttons are filled buttons
}

namespace {

// An opaque rounded card with some text, as the home page's hero card is.
class RoundedCard : public QWidget {
public:
    explicit RoundedCard(QWidget *parent) : QWidget(parent) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x30, 0x36, 0x48), 1));
        painter.setBrush(QColor(0x16, 0x1B, 0x2E));
        // The inset of half a pixel keeps the one-pixel outline inside the widget. The corner
        // radius of 20 has to match the one passed for the rounded shadow, or the two renderings
        // would differ at the corners.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Orvana"));
    }
};

// The card at (offset, offset) in a light window, with its shadow, as rendered.
QImage renderElevated(QSize cardSize, int offset, qreal cornerRadius)
{
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    // Leaves a margin around the card. With 48 pixels the shadow fits, as it reaches 30 + 5 = 35
    // pixels below the card.
    window.resize(cardSize + QSize(2 * offset, 2 * offset));
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xE8, 0xEA, 0xF0));
    window.setPalette(palette);
    auto *card = new RoundedCard(&window);
    card->setGeometry(QRect(QPoint(offset, offset), cardSize));
    // The corner radius decides how the shadow is made: -1 gives the plain one that serves as the
    // reference, 20 the rounded one.
    AppTheme::addElevation(card, 10, QColor(0, 0, 0, 140), cornerRadius);
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the window is drawn into it.
    image.fill(Qt::transparent);
    window.render(&image);
    return image;
}

} // namespace

// The two sizes take different ways of building the shadow: a large card can stretch its edges
// between corner pieces, a small one has no room for them.
void TestAppTheme::roundedElevationLooksLikeThePlainOne_data()
{
    QTest::addColumn<QSize>("cardSize");
    QTest::newRow("large: the shadow stretched along the edges") << QSize(420, 220);
    QTest::newRow("smaller than two corner pieces: blurred whole") << QSize(90, 60);
}

void TestAppTheme::roundedElevationLooksLikeThePlainOne()
{
    QFETCH(QSize, cardSize);
    const QImage plain = renderElevated(cardSize, 48, -1);
    const QImage rounded = renderElevated(cardSize, 48, 20);
    QCOMPARE(rounded.size(), plain.size());
    // The largest difference in any channel of any pixel counts, so a small patch that is wrong
    // cannot be hidden by an average. Up to 4 steps of 255 are let through.
    int worst = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb a = plain.pixel(x, y);
            const QRgb b = rounded.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    QVERIFY2(worst <= 4, qPrintable(QStringLiteral("largest difference %1").arg(worst)));
    // The card itself and its shadow are there: darker than the window just below the card.
    const QRgb below = rounded.pixel(48 + cardSize.width() / 2, 48 + cardSize.height() + 6);
    // Without this check two pictures that both lack a shadow would pass as equal. For the large
    // card the pixel looked at is (258, 274), six below the card's lower edge, where the window
    // alone would have a red value of 0xE8.
    QVERIFY(qRed(below) < 0xE8);
}

// The rounded shadow is a widget of its own beside the card, not a child of it. It therefore has
// to follow the card's parent, place, size, visibility and enabled state, and its end.
void TestAppTheme::roundedElevationFollowsItsWidget()
{
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(400, 300);
    auto *before = new QWidget(&window);
    auto *card = new RoundedCard(nullptr); // given its parent later, as a layout does
    AppTheme::addElevation(card, 10, QColor(0, 0, 0, 140), 20);
    ElevationUnderlay *underlay = ElevationUnderlay::of(card);
    QVERIFY(underlay);
    // Without a parent for the card there is no window to put the shadow in, so it waits.
    QVERIFY(!underlay->parentWidget());
    card->setParent(&window);
    // For this place the shadow covers (10, 25) with a size of 260 by 160: the card moved 5 down
    // and then grown by 30 on each side.
    card->setGeometry(40, 50, 200, 100);
    card->show();
    window.show();
    QCOMPARE(underlay->parentWidget(), &window);
    // Blur radius 30 on every side, cast 5 down.
    QCOMPARE(underlay->geometry(), QRect(40, 55, 200, 100).adjusted(-30, -30, 30, 30));
    QVERIFY(underlay->isVisible());
    const QObjectList &children = window.children();
    // The order of the children is the order in which they are stacked. The shadow sits directly
    // under its card and still above siblings that were there before.
    QCOMPARE(children.indexOf(underlay) + 1, children.indexOf(card)); // right below the card
    QVERIFY(children.indexOf(before) < children.indexOf(underlay));
    // The shadow reaches 30 pixels past the card, so it must not catch clicks meant for the
    // widgets around it.
    QVERIFY(underlay->testAttribute(Qt::WA_TransparentForMouseEvents));

    card->move(10, 10);
    card->resize(120, 90);
    // The shadow moves with the card at once, without a turn of the event loop, and may reach past
    // the window's edge: here it starts at (-20, -15).
    QCOMPARE(underlay->geometry(), QRect(10, 15, 120, 90).adjusted(-30, -30, 30, 30));
    card->setEnabled(false);
    QVERIFY(!underlay->isVisible());
    card->setEnabled(true);
    // The card is enabled again first, so that the next check rests on hiding alone.
    card->hide();
    QVERIFY(!underlay->isVisible());
    card->show();
    QVERIFY(underlay->isVisible());

    // Given again, the shadow is replaced, not doubled; taken away, it goes.
    AppTheme::addElevation(card, 4, QColor(0, 0, 0, 140), 8);
    QCOMPARE(window.findChildren<ElevationUnderlay *>().size(), 1);
    AppTheme::removeElevation(card);
    QVERIFY(window.findChildren<ElevationUnderlay *>().isEmpty());
    AppTheme::addElevation(card, 4, QColor(0, 0, 0, 140), 8);
    // The window owns the shadow, so Qt would not delete it along with the card. It has to go by
    // itself, and right away, since the search follows without the event loop running.
    delete card;
    QVERIFY(window.findChildren<ElevationUnderlay *>().isEmpty());
}

void TestAppTheme::iconsAreDrawnAtTheAskedSize()
{
    const auto inked = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 128;
        return count;
    };
    const QIcon icon = MaterialIcons::icon(u"explore", Qt::white);
    QVERIFY(!icon.isNull());
    const QPixmap small = icon.pixmap(QSize(18, 18));
    QCOMPARE(small.size(), QSize(18, 18));
    QVERIFY(inked(small.toImage()) > 20);
    // At a device pixel ratio of 2 the picture has 36 pixels a side for the same 18 units. The
    // area is four times as large, and so is the number of inked pixels asked for.
    const QPixmap sharp = icon.pixmap(QSize(18, 18), 2.0);
    QCOMPARE(sharp.size(), QSize(36, 36));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QVERIFY(inked(sharp.toImage()) > 4 * 20);
    // Disabled: drawn as Qt draws a disabled icon, not as the normal one.
    const QImage normal = icon.pixmap(QSize(24, 24)).toImage();
    const QImage disabled = icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), normal.size());
    QVERIFY(disabled != normal);
    // Painted into a rectangle, it fills its centre.
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        icon.paint(&painter, QRect(0, 0, 40, 40));
    }
    QVERIFY(inked(canvas) > 100);
    // An unknown name gives an empty picture, as before.
    QCOMPARE(inked(MaterialIcons::icon(u"no_such_glyph").pixmap(QSize(24, 24)).toImage()), 0);
    QCOMPARE(MaterialIcons::codepoint(u"hom"), char32_t(0)); // a prefix of a name is no name
    QCOMPARE(MaterialIcons::codepoint(u"zoom_out_map"), char32_t(0xe56b));
}

void TestAppTheme::aGivenFusionStyleIsKept()
{
    // The host gives the application a Fusion-based style of its own; a theme, also the next
    // language's, keeps it (replacing it would delete it and polish every widget again).
    QPointer<QStyle> given = new QProxyStyle(QStringLiteral("Fusion"));
    QApplication::setStyle(given);
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    AppTheme::apply(*app, QLocale(QStringLiteral("en")));
    AppTheme::apply(*app, QLocale(QStringLiteral("ar")));
    AppTheme::apply(*app, QLocale(QStringLiteral("en")));
    QVERIFY(given);
    // Shows that the themes were really applied, and that the style was not kept merely because
    // nothing happened.
    QVERIFY(!app->styleSheet().isEmpty());
}

ORVANA_TEST(TestAppTheme)
#include "tst_app_theme.moc"
