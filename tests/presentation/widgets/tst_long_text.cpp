// Long texts from the server: lines broken a slice at a time break exactly where one layout of the
// whole text breaks them; the clamped and the one-line label cut a long text from its start; the
// text label keeps a long text whole, laid out once per width.

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/line_clamp_label.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/text_line_breaks.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollArea>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The text repeated up to `size` characters.
QString repeated(const QString &text, qsizetype size)
{
    QString out;
    out.reserve(size + text.size());
    while (out.size() < size)
        out += text;
    return out.left(size);
}

// The line starts of one layout of the whole text.
QList<qsizetype> wholeLayoutStarts(const QString &text, const QFont &font, const QTextOption &option, qreal width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<qsizetype> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}

} // namespace

class TestLongText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void slicedLinesBreakAsTheWholeText_data();
    void slicedLinesBreakAsTheWholeText();
    void clampedLabelCutsALongTextFromItsStart_data();
    void clampedLabelCutsALongTextFromItsStart();
    void elidingLabelCutsALongTextFromItsStart();
    void textLabelKeepsALongTextWhole();
    void textLabelShortTextIsUnchanged();
};

void TestLongText::initTestCase()
{
    QVERIFY(AppFonts::ensureLoaded());
    AppTheme::apply(*qApp, QLocale(u"en"_s));
}

void TestLongText::slicedLinesBreakAsTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::newRow("words") << repeated(u"lorem ipsum dolor sit amet, consectetur adipiscing "_s, 30000) << 300.0;
    QTest::newRow("words, wide") << repeated(u"alpha beta gamma delta "_s, 30000) << 1200.0;
    QTest::newRow("one word longer than a line") << repeated(u"x"_s, 20000) << 250.0;
    QTest::newRow("lines of their own")
        << repeated(u"first line\x2028second, a longer line that wraps at this width\x2028"_s, 25000) << 200.0;
    QTest::newRow("arabic") << repeated(u"مرحبا بكم في الأكاديمية للتدريب "_s, 25000) << 320.0;
}

void TestLongText::slicedLinesBreakAsTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFont font = QApplication::font();
    font.setPixelSize(14);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const std::vector<textbreaks::Line> lines = textbreaks::breakLines(text, font, option, width);
    QList<qsizetype> starts;
    qsizetype covered = 0;
    for (const textbreaks::Line &line : lines) {
        QCOMPARE(line.start, covered); // the lines cover the text without gaps
        covered += line.length;
        starts << line.start;
    }
    QCOMPARE(covered, text.size());
    QCOMPARE(starts, wholeLayoutStarts(text, font, option, width));
}

void TestLongText::clampedLabelCutsALongTextFromItsStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("a megabyte of words") << repeated(u"course title words "_s, 1 << 20) << 2;
    QTest::newRow("a megabyte without a break") << repeated(u"w"_s, 1 << 20) << 2;
    QTest::newRow("one line") << repeated(u"category "_s, 1 << 20) << 1;
}

void TestLongText::clampedLabelCutsALongTextFromItsStart()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    LineClampLabel label(lines);
    label.resize(260, 80);
    label.setText(text);
    QCOMPARE(label.text().size(), text.size()); // the text itself is kept
    const QStringList shown = label.shownText().split(u'\n');
    QCOMPARE(shown.size(), lines);
    QVERIFY(shown.last().endsWith(QChar(0x2026)));
    QString start = shown.first().trimmed();
    if (start.endsWith(QChar(0x2026)))
        start.chop(1);
    QVERIFY(text.startsWith(start));
    const QFontMetrics metrics(label.font());
    for (const QString &line : shown)
        QVERIFY(metrics.horizontalAdvance(line) <= 260);
    QCOMPARE(label.heightForWidth(260), lines * metrics.lineSpacing());
    // The preferred width is what a screen could show, not the megabyte's.
    QVERIFY(label.sizeHint().width() < 100000);
}

void TestLongText::elidingLabelCutsALongTextFromItsStart()
{
    ElidingLabel label;
    const QString text = repeated(u"instructor name "_s, 1 << 20);
    label.setText(text);
    label.resize(200, 24);
    QCOMPARE(label.text(), text);
    const QString shown = label.shownText();
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(text.startsWith(shown.chopped(1)));
    QVERIFY(label.sizeHint().width() < 100000);
    QCOMPARE(label.sizeHint().height(), label.fontMetrics().height());
    // A long text that happens to fit the line still says that more follows.
    ElidingLabel wide;
    wide.setText(u"short "_s + repeated(u" "_s, 4000) + u"tail"_s);
    wide.resize(2000, 24);
    QVERIFY(wide.shownText().endsWith(QChar(0x2026)));
}

void TestLongText::textLabelKeepsALongTextWhole()
{
    QScrollArea page; // the label as tall as its text, in a page that scrolls
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *label = new TextLabel(TextRole::BodyLarge, content);
    label->setWordWrap(true);
    const QString text = repeated(u"a question body that goes on and on, "_s, 200000);
    label->setText(text);
    column->addWidget(label);
    column->addStretch(1);
    page.setWidgetResizable(true);
    page.setWidget(content);
    page.resize(420, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Its lines for the width it got arrive from a worker; the label then takes their height.
    QTRY_VERIFY_WITH_TIMEOUT(label->isLaidOut(), 30000);
    QCOMPARE(label->text(), text);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const std::vector<textbreaks::Line> lines = textbreaks::breakLines(text, label->font(), option, label->width());
    const int expected = int(std::ceil(qreal(lines.size()) * label->lineBoxHeight()));
    QCOMPARE(label->heightForWidth(label->width()), expected);
    QTRY_COMPARE(label->height(), expected);
    // Painting draws the lines in view only; a paint of the first screen works at once.
    label->repaint(QRect(0, 0, label->width(), 200));
    // A new width starts over; the estimate stands in meanwhile.
    page.resize(300, 600);
    QTRY_VERIFY_WITH_TIMEOUT(label->isLaidOut(), 30000);
    QVERIFY(label->heightForWidth(label->width()) > expected);
}

void TestLongText::textLabelShortTextIsUnchanged()
{
    // A short text: one layout per width, the same height as before asked many times.
    TextLabel label(TextRole::BodyMedium);
    label.setWordWrap(true);
    label.setText(u"one two three four five six seven eight nine ten"_s);
    label.ensurePolished();
    const int narrow = label.heightForWidth(60);
    const int wide = label.heightForWidth(2000);
    QVERIFY(narrow > wide);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(label.heightForWidth(60), narrow);
        QCOMPARE(label.heightForWidth(2000), wide);
    }
    // Another text is laid out anew.
    label.setText(u"one"_s);
    QCOMPARE(label.heightForWidth(60), wide);
}

ORVANA_TEST(TestLongText)
#include "tst_long_text.moc"
