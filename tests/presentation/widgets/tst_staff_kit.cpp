// The staff pages' kit: the two notice colour sets (and nothing once the page is gone), the panel
// card, the field row that follows the window's width both ways, the dense input and the tag.

#include "core/constants/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/admin_field_row.h"
#include "presentation/widgets/admin_input.h"
#include "presentation/widgets/admin_panel_card.h"
#include "presentation/widgets/admin_tag.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/staff_notice.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// The shown notice's fill (its style sheet names it) and how long it stays.
struct ShownNotice {
    QString styleSheet;
    // Stays -1 when the host has no timer, which matches no expected duration.
    int duration = -1;
};

// Reads the look from the host rather than from the screen. The timer's interval() is its full set
// period, not the time left, so the result doesn't depend on how long the test has already run.
// With no current notice the style sheet stays empty and the caller's colour check fails.
ShownNotice shownNoticeLook(QWidget *window)
{
    NoticeHost *host = NoticeHost::of(window);
    ShownNotice look;
    if (QFrame *frame = host->currentNotice())
        look.styleSheet = frame->styleSheet();
    if (auto *timer = host->findChild<QTimer *>())
        look.duration = timer->interval();
    return look;
}

// The minimum height lets a test give neighbouring fields different heights. With a null parent,
// the row that takes the field in becomes responsible for it.
QLabel *field(QWidget *parent, int height)
{
    auto *label = new QLabel(QStringLiteral("field"), parent);
    label->setMinimumHeight(height);
    return label;
}

} // namespace

class TestStaffKit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void noticesUseTheirColourSet_data();
    void noticesUseTheirColourSet();
    void aNoticeForAPageThatIsGoneShowsNothing();
    void panelCardShowsItsHeaderAndStretchesItsBody();
    void fieldRowFollowsTheWindowWidth_data();
    void fieldRowFollowsTheWindowWidth();
    void fieldRowIsRecomputedOnEveryResize();
    void emptyFieldRowIsEmpty();
    void inputShowsItsLines();
    void tagUsesTheColour();
};

// Runs once before the tests. A failed check here makes Qt Test skip them all, so missing fonts
// are reported once instead of as many wrong measurements.
void TestStaffKit::initTestCase()
{
    QVERIFY2(AppFonts::ensureLoaded(), "bundled fonts missing: run scripts/install-deps and rebuild");
    AppTheme::apply(*qApp, QLocale(QStringLiteral("en")));
}

// The console rows go through showMailNotice, which is given no duration, so their 4000 is its
// default. The section rows pass the duration on, and the 2000 row proves that the value reaches
// the timer, since 4000 alone could come from a default too.
void TestStaffKit::noticesUseTheirColourSet_data()
{
    QTest::addColumn<bool>("section");
    QTest::addColumn<bool>("isError");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("console success") << false << false << 4000 << AppColors::argb(0xFF047857);
    QTest::newRow("console error") << false << true << 4000 << AppColors::argb(0xFFD41838);
    QTest::newRow("section success") << true << false << 4000 << AppColors::argb(0xFF10B981);
    QTest::newRow("section error") << true << true << 4000 << AppColors::argb(0xFFFF2A4B);
    QTest::newRow("section, two seconds") << true << false << 2000 << AppColors::argb(0xFF10B981);
}

void TestStaffKit::noticesUseTheirColourSet()
{
    QFETCH(bool, section);
    QFETCH(bool, isError);
    QFETCH(int, duration);
    QFETCH(QColor, fill);
    QWidget window;
    window.resize(800, 600);
    auto *page = new QWidget(&window);
    window.show();
    // The markup is there on purpose: the notice must show the tags as typed, which the PlainText
    // check below confirms.
    const QString message = QStringLiteral("<b>Saved</b> for Ada");
    if (section)
        staffnotice::showSectionNotice(page, message, isError, std::chrono::milliseconds(duration));
    else
        staffnotice::showMailNotice(page, message, isError);
    QCOMPARE(testsupport::shownNotice(page, QStringLiteral("staff_notice")), message);
    auto *text = NoticeHost::of(page)->currentNotice()->findChild<QLabel *>(QStringLiteral("staff_notice_text"));
    QCOMPARE(text->textFormat(), Qt::PlainText);
    // Looked up through the window, while the text above was looked up through the page: both must
    // lead to the same host.
    const ShownNotice look = shownNoticeLook(&window);
    QVERIFY2(look.styleSheet.contains(AppColors::css(fill)), qPrintable(look.styleSheet));
    QCOMPARE(look.duration, duration);
}

// Models an answer that arrives after its page was closed. Deleting the page clears the QPointer,
// so both calls receive a null page. They must return without a crash and must not fall back to
// the window that is still open.
void TestStaffKit::aNoticeForAPageThatIsGoneShowsNothing()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QPointer<QWidget> page = new QWidget(&window);
    delete page.data();
    QVERIFY(!page);
    staffnotice::showMailNotice(page, QStringLiteral("late answer"));
    staffnotice::showSectionNotice(page, QStringLiteral("late answer"), true);
    QVERIFY(!NoticeHost::of(&window)->currentNotice());
}

void TestStaffKit::panelCardShowsItsHeaderAndStretchesItsBody()
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *card = new AdminPanelCard(QStringLiteral("admin_test_card"), AppColors::highlight, QStringLiteral("tune"));
    column->addWidget(card);
    column->addStretch(1);
    const QString subtitle = QStringLiteral("A subtitle long enough to wrap onto a second line when the card is narrow "
                                            "and the text keeps going on and on.");
    card->setTexts(QStringLiteral("<i>Website</i>"), subtitle);
    // Made without a parent; setBody() puts it under the card, which the parentWidget() check
    // below confirms.
    auto *body = new QLabel(QStringLiteral("body"));
    card->setBody(body);
    window.resize(420, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.findChild<TextLabel *>(QStringLiteral("admin_test_card_title"))->text(), QString("<i>Website</i>"));
    QCOMPARE(card->title()->textFormat(), Qt::PlainText);
    QVERIFY(card->subtitle()->wordWrap());
    // More than one and a half line heights can only be two lines or more, whatever the font's
    // exact metrics.
    QVERIFY2(card->subtitle()->height() > card->subtitle()->fontMetrics().height() * 1.5, "the subtitle wraps");
    QCOMPARE(body->parentWidget(), card);
    QVERIFY(body->isVisible());
    // The body spans the card's width (less its inner margins).
    QVERIFY2(body->width() >= card->width() - 2 * 18 - 2, qPrintable(QString::number(body->width())));
    QVERIFY(body->geometry().top() > card->subtitle()->geometry().bottom());
    // A new body replaces the old one.
    QPointer<QLabel> old = body;
    // The old body must be gone as soon as setBody() returns, not at a later turn of the event
    // loop, so a caller can't go on using a pointer to it.
    card->setBody(new QLabel(QStringLiteral("other")));
    QVERIFY(!old);
}

// The switch lies between 699 and 700 of window width. The one-field rows show that the number of
// fields doesn't move it.
void TestStaffKit::fieldRowFollowsTheWindowWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("699, three fields") << 699 << 3 << true;
    QTest::newRow("700, three fields") << 700 << 3 << false;
    QTest::newRow("699, one field") << 699 << 1 << true;
    QTest::newRow("900, one field") << 900 << 1 << false;
}

// The column has no margins, so the row is as wide as the window and the geometry can be checked
// against row->width(). Stacked fields are 10 apart, and fields side by side are 12 apart. QRect's
// right() and bottom() name the last pixel inside, hence the extra - 1 in the gap sums.
void TestStaffKit::fieldRowFollowsTheWindowWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(int, fields);
    QFETCH(bool, narrow);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    QList<QWidget *> list;
    for (int i = 0; i < fields; ++i)
        list << field(nullptr, 30 + 20 * i); // different heights: aligned at their tops in a row
    auto *row = new AdminFieldRow(list);
    column->addWidget(row);
    column->addStretch(1);
    window.resize(windowWidth, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(row->isNarrow(), narrow);
    for (int i = 0; i < fields; ++i) {
        const QRect r = list[i]->geometry();
        if (narrow) {
            QCOMPARE(r.width(), row->width()); // each at full width
            if (i > 0)
                QCOMPARE(r.top() - list[i - 1]->geometry().bottom() - 1, 10);
        } else {
            QCOMPARE(r.top(), 0); // aligned at their tops
            if (i > 0) {
                QCOMPARE(r.left() - list[i - 1]->geometry().right() - 1, 12);
                // Three fields in 700 share 700 - 2 * 12 = 676, or 225.33 apiece, so whole-pixel
                // widths may differ by one.
                QVERIFY(qAbs(r.width() - list[0]->width()) <= 1); // equal parts
            }
        }
    }
    if (!narrow)
        QVERIFY(qAbs(list.constLast()->geometry().right() - (row->width() - 1)) <= 1); // the whole row
}

// Crosses the 700 limit in both directions, so a row that only ever switched one way would fail.
// QTRY_VERIFY gives the layout time to settle after a resize.
void TestStaffKit::fieldRowIsRecomputedOnEveryResize()
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *row = new AdminFieldRow({field(nullptr, 30), field(nullptr, 30)});
    column->addWidget(row);
    window.resize(900, 500);
    window.show();
    QVERIFY(!row->isNarrow());
    window.resize(600, 500);
    QTRY_VERIFY(row->isNarrow());
    window.resize(1000, 500);
    QTRY_VERIFY(!row->isNarrow());
    // Moved into another window, it follows that one.
    QWidget narrowWindow;
    narrowWindow.resize(500, 400);
    auto *holder = new QVBoxLayout(&narrowWindow);
    // Adding the row to this layout reparents it, so from here narrowWindow owns it. At 500 wide
    // it must turn narrow although its former window is still 1000 wide.
    holder->addWidget(row);
    narrowWindow.show();
    QTRY_VERIFY(row->isNarrow());
}

void TestStaffKit::emptyFieldRowIsEmpty()
{
    QWidget window;
    auto *row = new AdminFieldRow({}, &window);
    window.resize(800, 300);
    window.show();
    QVERIFY(row->fields().isEmpty());
    // No fields must mean no height, so an empty row leaves no blank strip in a form.
    QCOMPARE(row->sizeHint().height(), 0);
}

// The line count picks the editor: 1 gives a QLineEdit and 3 a QPlainTextEdit. Either one carries
// the name passed to the constructor, and the label carries that name with "_label" added, which
// is how the test finds them.
void TestStaffKit::inputShowsItsLines()
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *single = new AdminInput(QStringLiteral("admin_test_name"), 1);
    auto *multi = new AdminInput(QStringLiteral("admin_test_notes"), 3);
    single->setLabel(QStringLiteral("Name"));
    multi->setLabel(QStringLiteral("Notes"));
    column->addWidget(single);
    column->addWidget(multi);
    window.show();
    auto *line = window.findChild<QLineEdit *>(QStringLiteral("admin_test_name"));
    QVERIFY(line);
    QCOMPARE(line->echoMode(), QLineEdit::Normal); // unmasked
    QVERIFY(!(line->inputMethodHints() & Qt::ImhMultiLine));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("admin_test_name_label"))->text(), QString("Name"));
    auto *lines = window.findChild<QPlainTextEdit *>(QStringLiteral("admin_test_notes"));
    QVERIFY(lines);
    QVERIFY(lines->inputMethodHints() & Qt::ImhMultiLine);
    const int lineHeight = lines->fontMetrics().lineSpacing();
    // The upper bound leaves room for padding but not for a much taller box: with a line spacing
    // of 16, heights from 48 up to 83 pass.
    QVERIFY2(lines->height() >= 3 * lineHeight && lines->height() < 4 * lineHeight + 20,
        qPrintable(QStringLiteral("%1 for lines of %2").arg(lines->height()).arg(lineHeight)));
    multi->setText(QStringLiteral("one\ntwo"));
    QCOMPARE(multi->text(), QString("one\ntwo"));
    // Typed into the inner editor and read through the wrapper, so text() must reflect what the
    // user enters and not just what setText() stored.
    QTest::keyClicks(line, QStringLiteral("Ada"));
    QCOMPARE(single->text(), QString("Ada"));
}

void TestStaffKit::tagUsesTheColour()
{
    QWidget window;
    // Passing the window as parent hands the tag's lifetime to it, so the test deletes nothing.
    TagLabel *tag = adminTag(QStringLiteral("<b>LIVE</b>"), AppColors::success, &window);
    QCOMPARE(tag->text(), QString("<b>LIVE</b>"));
    QCOMPARE(tag->textFormat(), Qt::PlainText);
    QCOMPARE(tag->look().color, AppColors::success);
    QCOMPARE(tag->look().fillOpacity, 0.14);
    QCOMPARE(tag->look().borderOpacity, 0.40);
    QCOMPARE(tag->look().radius, 5);
    QCOMPARE(tag->look().fontSize, 10.0);
    QVERIFY(tag->look().monospace);
    QCOMPARE(tag->look().weight, 700);
}

ORVANA_TEST(TestStaffKit)
#include "tst_staff_kit.moc"
