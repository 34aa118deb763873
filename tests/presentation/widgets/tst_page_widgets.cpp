// The shared pieces every page is made of: the inline banner, the notice host, the busy button,
// the form field, the text label's line height, the hint face and the screen-reader markers.

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/skeleton_box.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "support/test_main.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Drives each shared widget through its public calls and checks what a user, a style or a screen
// reader would then find: text, visibility, geometry, fonts, painted pixels and accessible state.
// The tests share one application, so its language, theme and layout direction are state that one
// test could leak into the next. The fonts and the English theme are set up once before the first
// test, and the language is put back after each one. Widgets are built on the stack or under a
// parent, so each test leaves none behind.
class TestPageWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void bannerShowsPlainTextAndRetries();
    void bannerFollowsTheLanguage();
    void noticeFloatsOverTheWindowBottom();
    void newerNoticeReplacesTheShownOne();
    void noticeGoesAfterItsTimeItsActionOrItsCloseButton();
    void busyButtonIsDisabledWhileBusy();
    void formFieldShowsAndClearsItsError();
    void textLabelKeepsTheThemeLineHeight_data();
    void textLabelKeepsTheThemeLineHeight();
    void hintUsesTheHintFace();
    void hintShowsBesideTheActionInEitherDirection_data();
    void hintShowsBesideTheActionInEitherDirection();
    void screenReaderMarkers();
};

void TestPageWidgets::initTestCase()
{
    // A failure here stops the whole run, because the font families and line heights checked below
    // would be those of some fallback face.
    QVERIFY2(AppFonts::ensureLoaded(), "bundled fonts missing: run scripts/install-deps and rebuild");
    AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
}

// Runs after every test function and every data row, also when a check has failed halfway, so a
// test may switch the language without undoing it. The early comparison spares the other tests a
// needless new theme.
void TestPageWidgets::cleanup()
{
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
        // Handles the events still queued from the switch now, so they do not reach the widgets of
        // the next test.
        QCoreApplication::processEvents();
    }
}

void TestPageWidgets::bannerShowsPlainTextAndRetries()
{
    QWidget page;
    auto *banner = new InlineBanner(&page);
    page.show();
    // isHidden tells whether the widget itself was hidden, whatever its parent does, whereas
    // isVisible also needs every ancestor shown. That is why the page is shown before either is
    // asked.
    QVERIFY(banner->isHidden());
    QVERIFY(banner->retryButton()->isHidden());

    const QString server = QStringLiteral("<b>Course</b> not <i>found</i>");
    banner->setMessage(server);
    QVERIFY(banner->isVisible());
    QCOMPARE(banner->textLabel()->text(), server);
    QCOMPARE(banner->textLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(banner->tone(), InlineBanner::Tone::Error);

    // The counter is captured by reference. Exactly one click must give exactly one call, so a
    // handler connected twice would show up as 2.
    int retries = 0;
    banner->setRetry([&retries] { ++retries; });
    QVERIFY(banner->retryButton()->isVisible());
    QTest::mouseClick(banner->retryButton(), Qt::LeftButton);
    QCOMPARE(retries, 1);

    // A new message replaces both text and tone, but the retry stays until it is taken away on its
    // own.
    banner->setMessage(QStringLiteral("Saved."), InlineBanner::Tone::Success);
    QCOMPARE(banner->tone(), InlineBanner::Tone::Success);
    QVERIFY(!banner->property("isError").toBool());
    // An empty function means no retry, so the button goes while the banner stays.
    banner->setRetry({});
    QVERIFY(banner->retryButton()->isHidden());
    // No message at all is what hides the banner, and message() then reports the same nullopt
    // rather than an empty string.
    banner->setMessage(std::nullopt);
    QVERIFY(banner->isHidden());
    QCOMPARE(banner->message(), std::nullopt);
}

// The banner is built in English and never touched again, so the new text on its button can only
// come from its own reaction to the switch. The expected word is looked up in an explicitly Arabic
// table, independent of the current language.
void TestPageWidgets::bannerFollowsTheLanguage()
{
    QWidget page;
    auto *banner = new InlineBanner(&page);
    banner->setRetry([] {});
    banner->setMessage(QStringLiteral("x"));
    page.show();
    QCOMPARE(banner->retryButton()->text(), QStringLiteral("Retry"));
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    QCOMPARE(banner->retryButton()->text(), AppLocalizations(u"ar").translate(u"retry"));
}

void TestPageWidgets::noticeFloatsOverTheWindowBottom()
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *inner = new QWidget;
    column->addWidget(inner);
    window.resize(1200, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A widget deep inside the window finds the window's one host.
    NoticeHost *host = NoticeHost::of(inner);
    QCOMPARE(NoticeHost::of(&window), host);
    NoticeHost::show(
        inner, Notice(QStringLiteral("Course saved"), AppColors::success).withKey(QStringLiteral("saved")));
    QFrame *notice = host->currentNotice();
    QVERIFY(notice);
    // The notice is a child of the window itself, not of the widget that asked for it, and stands
    // outside the column layout. It can therefore float over the page without moving it.
    QCOMPARE(notice->parentWidget(), &window);
    QCOMPARE(notice->objectName(), QStringLiteral("saved"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("saved_text"))->text(), QStringLiteral("Course saved"));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->width(), NoticeHost::maximumWidth); // a wide window: at most 720, centred
    QCOMPARE(notice->x(), (1200 - NoticeHost::maximumWidth) / 2);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1 before comparing with a distance from the window's edge.
    QCOMPARE(notice->geometry().bottom() + 1, 700 - NoticeHost::insetDown);

    // A narrow window: 24 from each side; the notice follows a resize.
    window.resize(500, 600);
    // The new place may come only once the resize has been handled, so this check waits for it;
    // the two after it can then compare at once. With 24 on each side, 500 leaves a width of 452.
    QTRY_COMPARE(notice->width(), 500 - 2 * NoticeHost::insetAcross);
    QCOMPARE(notice->x(), NoticeHost::insetAcross);
    QCOMPARE(notice->geometry().bottom() + 1, 600 - NoticeHost::insetDown);
}

void TestPageWidgets::newerNoticeReplacesTheShownOne()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    NoticeHost::show(&window, Notice(QStringLiteral("first")).withKey(QStringLiteral("first")));
    // The guarded pointer becomes null only when the frame is destroyed, so the wait below proves
    // that the old notice is deleted and not merely hidden. A plain pointer would dangle.
    QPointer<QFrame> first = NoticeHost::of(&window)->currentNotice();
    NoticeHost::show(&window, Notice(QStringLiteral("second")).withKey(QStringLiteral("second")));
    QTRY_VERIFY(!first);
    QCOMPARE(NoticeHost::of(&window)->currentNotice()->objectName(), QStringLiteral("second"));
}

void TestPageWidgets::noticeGoesAfterItsTimeItsActionOrItsCloseButton()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    NoticeHost *host = NoticeHost::of(&window);

    // It stays its whole time, never less (a coarse timer would cut up to 5 % off it).
    for (int round = 0; round < 5; ++round) {
        // The clock starts before the notice is shown, so the measured span covers its whole stay.
        QElapsedTimer shown;
        shown.start();
        NoticeHost::show(&window, Notice(QStringLiteral("brief")).withDuration(std::chrono::milliseconds(200)));
        QVERIFY(host->currentNotice());
        QTRY_VERIFY(!host->currentNotice());
        // Measured in nanoseconds, since whole milliseconds would be cut down and blur the limit:
        // 200'000'000 ns is 200 ms. The message divides by 1e6 to print milliseconds.
        QVERIFY2(shown.nsecsElapsed() >= 200'000'000, qPrintable(QString::number(shown.nsecsElapsed() / 1e6)));
    }

    // The action's button is found by the notice's key plus "_action", as the close button further
    // down is by "_close".
    int enrolled = 0;
    NoticeHost::show(&window,
        Notice(QStringLiteral("Enrol to stream"), AppColors::accent)
            .withAction(
                QStringLiteral("Enroll Now"), [&enrolled] { ++enrolled; }, AppColors::white)
            .withKey(QStringLiteral("enrol")));
    auto *action = window.findChild<QPushButton *>(QStringLiteral("enrol_action"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Enroll Now"));
    QTest::mouseClick(action, Qt::LeftButton);
    QCOMPARE(enrolled, 1);
    // Checked without waiting: the click must run the callback and also let go of the notice
    // before it returns.
    QVERIFY(!host->currentNotice());

    NoticeHost::show(&window, Notice(QStringLiteral("closable")).withKey(QStringLiteral("closable")));
    auto *close = window.findChild<QToolButton *>(QStringLiteral("closable_close"));
    QVERIFY(close);
    QCOMPARE(close->accessibleName(), AppLocalizations::text(u"close"));
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!host->currentNotice());
}

void TestPageWidgets::busyButtonIsDisabledWhileBusy()
{
    BusyButton button(BusyButton::RingPlace::Label, AppColors::white);
    // Qt reads a single "&" in a button's text as the mark of a shortcut letter and would not draw
    // it, so the label is stored with it doubled.
    button.setLabel(QStringLiteral("Save & Close"));
    QCOMPARE(button.text(), QStringLiteral("Save && Close")); // "&" is no shortcut marker
    button.show();
    button.setBusy(true);
    QVERIFY(button.isBusy());
    QVERIFY(!button.isEnabled());
    // With the ring in the label's place the text is emptied and the ring is carried by the icon.
    // The button must remember the real label meanwhile, as the end of the busy state shows.
    QVERIFY(button.text().isEmpty());
    QVERIFY(!button.icon().isNull());
    // The spy starts only after the button went busy, so any signal it counts would come from a
    // click on the disabled button.
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 0);
    button.setLabel(QStringLiteral("Later")); // a label set while busy shows once idle
    button.setBusy(false);
    QVERIFY(button.isEnabled());
    QCOMPARE(button.text(), QStringLiteral("Later"));
    QVERIFY(button.icon().isNull());

    BusyButton iconButton(BusyButton::RingPlace::Icon, AppColors::highlight);
    iconButton.setLabel(QStringLiteral("Test"));
    iconButton.setBusy(true);
    QCOMPARE(iconButton.text(), QStringLiteral("Test")); // the ring takes the icon's place only
}

// The name given to the field goes to its line edit, and the error label adds "_error" to it, so
// tests and tools can find both.
void TestPageWidgets::formFieldShowsAndClearsItsError()
{
    FormField field(QStringLiteral("profile_name_field"));
    field.show();
    QCOMPARE(field.edit()->objectName(), QStringLiteral("profile_name_field"));
    QCOMPARE(field.errorLabel()->objectName(), QStringLiteral("profile_name_field_error"));
    QVERIFY(field.errorLabel()->isHidden());
    field.setError(QStringLiteral("Please enter your full name."));
    QVERIFY(field.errorLabel()->isVisible());
    // The edit carries the error as a dynamic property beside the visible label. The two must
    // change together, or the edit would go on being marked wrong after its message had gone.
    QVERIFY(field.edit()->property("error").toBool());
    QCOMPARE(field.error(), QStringLiteral("Please enter your full name."));
    // An empty string is how an error is cleared; there is no separate call for it.
    field.setError(QString());
    QVERIFY(field.errorLabel()->isHidden());
    QVERIFY(!field.edit()->property("error").toBool());
    QCOMPARE(field.error(), QString());
}

// The line height depends on role and language together: bodyMedium has 1.5 in English and 1.6 in
// Arabic, while titleLarge has one of its own only in Arabic. The zeros are written 0.0 because an
// int would not match the qreal column.
void TestPageWidgets::textLabelKeepsTheThemeLineHeight_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("role");
    QTest::addColumn<qreal>("lineHeight"); // 0: the face's own
    QTest::newRow("latin body") << "en"
                                << "bodyMedium" << 1.5;
    QTest::newRow("arabic body") << "ar"
                                 << "bodyMedium" << 1.6;
    QTest::newRow("latin heading") << "en"
                                   << "titleLarge" << 0.0;
    QTest::newRow("arabic heading") << "ar"
                                    << "titleLarge" << 1.35;
    QTest::newRow("field error") << "ar"
                                 << "fieldError" << 1.6;
    QTest::newRow("monospace label") << "ar"
                                     << "labelSmall" << 0.0;
}

void TestPageWidgets::textLabelKeepsTheThemeLineHeight()
{
    QFETCH(QString, language);
    QFETCH(QString, role);
    QFETCH(qreal, lineHeight);
    AppLocalizations::setCurrentLanguage(language);
    // Language and theme must both be in place before the label is made, as it takes its font and
    // line height from them.
    AppTheme::apply(*qApp, QLocale(language));
    TextLabel label;
    label.setRole(role);
    label.setWordWrap(true);
    label.setText(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    // The label is never shown, so it has to be polished by hand before its font and height can be
    // relied on.
    label.ensurePolished();
    QCOMPARE(label.lineHeight(), lineHeight);
    QCOMPARE(label.textFormat(), Qt::PlainText);
    if (lineHeight == 0.0)
        return;
    // A point is 1/72 inch and a pixel here 1/96, so dividing by 0.75 turns points into pixels:
    // 10.5 pt is 14 px, and at a line height of 1.5 the line box is 21 px.
    const qreal pixels = label.font().pointSizeF() / 0.75;
    QCOMPARE(label.lineBoxHeight(), lineHeight * pixels);
    // Narrow enough for several lines: each line takes line height × font size.
    const int narrow = label.fontMetrics().horizontalAdvance(QStringLiteral("one two three")) + 4;
    const int height = label.heightForWidth(narrow);
    // The number of lines is derived from the height, then checked by multiplying back. With a 21
    // px box a height of 105 gives exactly 5 lines; 115 would round to 5 as well but be 10 px off
    // and fail.
    const int lines = qRound(height / label.lineBoxHeight());
    QVERIFY2(lines >= 3, qPrintable(QString::number(lines)));
    QVERIFY(qAbs(height - lines * label.lineBoxHeight()) < 1.0);
    // At this width everything fits on one line. Widget heights are whole pixels, so a box of 22.4
    // px must be rounded up to 23, or the line would be clipped.
    QCOMPARE(label.heightForWidth(10000), qCeil(label.lineBoxHeight()));
}

void TestPageWidgets::hintUsesTheHintFace()
{
    // The hint has a font of its own, apart from the one for typed text, so each is checked by
    // itself.
    TextField field;
    field.setPlaceholderText(QStringLiteral("name@company.com"));
    field.ensurePolished();
    QCOMPARE(field.hintFont().pointSizeF(), AppTheme::pointsForPixels(13));
    QCOMPARE(field.font().pointSizeF(), AppTheme::pointsForPixels(14)); // what is typed stays at 14
    QCOMPARE(field.hintFont().families().first(), AppTheme::current().bodyFamilies().first());
    // The line edit's own placeholder is not drawn (it would be 14 px): only the hint face shows.
    QCOMPARE(field.palette().color(QPalette::PlaceholderText).alpha(), 0);
    QCOMPARE(field.placeholderText(), QStringLiteral("name@company.com")); // still what tools read

    // Switching to the monospace face with wide letter spacing may change only what is typed; the
    // hint must stay in the body face.
    field.setMonospace(true, 6.0);
    field.ensurePolished();
    QCOMPARE(field.font().families().first(), AppTheme::current().labelFamilies().first());
    QCOMPARE(field.font().letterSpacing(), 6.0);
    QCOMPARE(field.hintFont().families().first(), AppTheme::current().bodyFamilies().first());
}

void TestPageWidgets::hintShowsBesideTheActionInEitherDirection_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void TestPageWidgets::hintShowsBesideTheActionInEitherDirection()
{
    QFETCH(Qt::LayoutDirection, direction);
    // The application's direction, as a language switch sets it (painters start in it).
    QApplication::setLayoutDirection(direction);
    // The direction belongs to the whole application and cleanup() does not look at it. The guard
    // restores it even when a failed check returns early.
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    TextField field;
    field.addAction(MaterialIcons::icon(u"search", AppColors::accent), QLineEdit::LeadingPosition);
    // A row of wide, heavy letters gives many pixels close to the pure hint colour, where thin
    // strokes would be mostly blended edges.
    field.setPlaceholderText(QStringLiteral("MMMMMMMM"));
    field.resize(320, 44);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    // The hint's pixels (textMuted) stand beside the action at the leading edge.
    const QImage image = field.grab().toImage();
    const QColor hint = AppTheme::current().hint().color;
    int hintPixels = 0;
    // Starts at the far end, so that the first matching pixel always replaces it: left to right
    // looks for the smallest x, right to left for the largest.
    int leading = direction == Qt::LeftToRight ? image.width() : 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The differences of the three channels are added up, which lets slightly blended
            // letter edges count: 10 off in each makes 30 and matches, 14 off in each makes 42 and
            // does not.
            if (qAbs(c.red() - hint.red()) + qAbs(c.green() - hint.green()) + qAbs(c.blue() - hint.blue()) < 40) {
                ++hintPixels;
                leading = direction == Qt::LeftToRight ? std::min(leading, x) : std::max(leading, x);
            }
        }
    }
    QVERIFY2(hintPixels > 30, qPrintable(QString::number(hintPixels)));
    // It starts right after the action (within 70 pixels of the leading edge), not on the far side.
    const int fromLeadingEdge = direction == Qt::LeftToRight ? leading : image.width() - 1 - leading;
    // The lower bound matters as well: a hint starting within the first 30 pixels would run under
    // the action's icon.
    QVERIFY2(fromLeadingEdge > 30 && fromLeadingEdge < 70, qPrintable(QString::number(fromLeadingEdge)));
}

void TestPageWidgets::screenReaderMarkers()
{
    QWidget page;
    auto *logo = new QLabel(QStringLiteral("VQ"), &page);
    accessibility::hideFromScreenReaders(logo);
    auto *title = new QLabel(QStringLiteral("Orvana"), &page);
    accessibility::markAsHeading(title);
    // Nothing is called to hide the skeleton: it has to keep itself from screen readers.
    auto *skeleton = new SkeletonBox(100, 12, 8, &page);
    // The control case: a label without any marker must keep its ordinary role and stay visible to
    // screen readers.
    auto *plain = new QLabel(QStringLiteral("plain"), &page);
    // Needed before the states are read. A widget that is not shown counts as invisible anyway, so
    // the checks on the logo and the skeleton would prove nothing and the one on the plain label
    // would fail.
    page.show();

    QAccessibleInterface *hidden = QAccessible::queryAccessibleInterface(logo);
    QVERIFY(hidden->state().invisible);
    QCOMPARE(hidden->text(QAccessible::Name), QString());
    QVERIFY(QAccessible::queryAccessibleInterface(skeleton)->state().invisible);
    QAccessibleInterface *heading = QAccessible::queryAccessibleInterface(title);
    QCOMPARE(heading->role(), QAccessible::Heading);
    QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("Orvana"));
    QAccessibleInterface *ordinary = QAccessible::queryAccessibleInterface(plain);
    QCOMPARE(ordinary->role(), QAccessible::StaticText);
    QVERIFY(!ordinary->state().invisible);
}

ORVANA_TEST(TestPageWidgets)
#include "tst_page_widgets.moc"
