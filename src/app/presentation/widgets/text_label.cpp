/*
 * Lays out and paints plain text with a chosen line height, and keeps very long wrapped text from
 * blocking the UI thread. Results live in a Cache that _cache() checks against the label's current
 * text and settings, so setters need not clear it. Short text without a line height is left to
 * QLabel; other short text goes through _layout(). Long wrapped text is broken into lines by a
 * thread pool job: until it reports back, heights are estimates and painting shows the start of
 * the text. The finished job then asks for a new layout and repaint.
 */
#include "presentation/widgets/text_label.h"

#include "presentation/widgets/text_line_breaks.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTextLayout>
#include <QThreadPool>
#include <QTextOption>

#include <atomic>
#include <cmath>
#include <map>

namespace {

// Size queries a label answers from memory (several widths, as layouts ask).
constexpr std::size_t kRememberedWidths = 8;
// Characters of a long text laid out on the UI thread to paint its start before its lines are known.
constexpr qsizetype kLongPreview = 16384;

} // namespace

// A long wrapped text: its lines at one width, and the job that finds them for another.
struct TextLabel::LongText {
    // -1 means that no lines are known yet.
    qreal width = -1; // the width of `lines`
    std::vector<textbreaks::Line> lines;
    // The width the current job works on, or -1 when none is awaited.
    qreal pendingWidth = -1;
    // Shared with the job, so the flag outlives this struct if the job is still running.
    std::shared_ptr<std::atomic<bool>> cancel;
    qreal previewWidth = -1; // lines of the text's start, to paint until `lines` are known
    std::vector<textbreaks::Line> preview;
    qreal advance = 0; // average pixels a character, for the estimate
    bool rightToLeft = false;

    // Dropping the long text, by a change or with the label, tells its job to stop.
    ~LongText()
    {
        if (cancel)
            cancel->store(true);
    }
};

// What the label laid out, for the text and settings it was laid out with.
struct TextLabel::Cache {
    QString text;
    QFont font;
    qreal lineHeight = 0;
    bool wrap = false;
    int alignment = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // 0 until the cache is first filled, then raised at each reset. A job carries the number it
    // started with, so its result can be recognised as outdated.
    quint64 generation = 0;
    std::map<int, int> heights; // heightForWidth by width
    qreal paintWidth = -1;
    std::unique_ptr<QTextLayout> paintLayout;
    qreal paintHeight = 0;
    std::unique_ptr<LongText> longText;
};

TextLabel::TextLabel(QWidget *parent) : QLabel(parent), m_cache(std::make_unique<Cache>())
{
    setTextFormat(Qt::PlainText); // outside text is never read as markup
}

TextLabel::TextLabel(TextRole role, QWidget *parent) : TextLabel(parent)
{
    setRole(role);
}

// Defined here, where Cache and LongText are complete types, as their unique pointers need for
// deletion.
TextLabel::~TextLabel() = default;

void TextLabel::setRole(TextRole role)
{
    setRole(AppTheme::textRoleName(role));
}

void TextLabel::setRole(const QString &role)
{
    AppTheme::setTextRole(this, role);
    updateGeometry();
    update();
}

void TextLabel::setLineHeight(qreal multiple)
{
    // Zero, also the result of a negative value, hands the choice back to the text role in
    // lineHeight().
    m_lineHeight = std::max<qreal>(0.0, multiple);
    updateGeometry();
    update();
}

qreal TextLabel::lineHeight() const
{
    if (m_lineHeight > 0)
        return m_lineHeight;
    // A result of 0 or less means no line height of its own: size and painting of short text then
    // stay with QLabel.
    return AppTheme::current().lineHeight(property("textRole").toString());
}

qreal TextLabel::_fontPixels() const
{
    const QFont f = font();
    if (f.pixelSize() > 0)
        return f.pixelSize();
    // A font set in points has no pixel size. At 96 pixels an inch a point is 1/0.75 pixels, so 12
    // points give 16.
    return f.pointSizeF() / 0.75;
}

qreal TextLabel::lineBoxHeight() const
{
    const qreal multiple = lineHeight();
    if (multiple <= 0)
        return QFontMetricsF(font()).height();
    // A multiple of 1.5 on a 16 pixel font gives boxes of 24 pixels.
    return multiple * _fontPixels();
}

QTextOption TextLabel::_option(bool wrap) const
{
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // The text's own direction (an English server message stays left-to-right in an Arabic
    // screen), placed by the screen's direction, as QLabel does.
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask));
    return option;
}

QString TextLabel::_shownText() const
{
    // Unwrapped text is cut to a prefix, since the rest of a very long line would be costly to lay
    // out. The line separator makes QTextLayout break where the text has a newline.
    QString shown = textbreaks::prefix(text(), wordWrap() ? text().size() : longTextFrom);
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return shown;
}

bool TextLabel::_isLongWrapped() const
{
    return wordWrap() && text().size() > longTextFrom;
}

qreal TextLabel::_lineBox() const
{
    // Without a line height, long text uses the font's line spacing, which includes the leading
    // that lineBoxHeight() leaves out.
    return lineHeight() > 0 ? lineBoxHeight() : QFontMetricsF(font()).lineSpacing();
}

// Callers get the cache through here, so outdated results go at the first use after a change. The
// lengths are compared before the texts, which settles most edits cheaply. The Cache object itself
// stays in place, but its longText may be destroyed by a reset.
TextLabel::Cache &TextLabel::_cache() const
{
    Cache &cache = *m_cache;
    const QString &current = text();
    const QFont currentFont = font();
    const qreal multiple = lineHeight();
    const int align = int(alignment());
    if (cache.generation == 0 || cache.wrap != wordWrap() || cache.lineHeight != multiple || cache.alignment != align ||
        cache.direction != layoutDirection() || cache.text.size() != current.size() || cache.text != current ||
        cache.font != currentFont) {
        cache.text = current;
        cache.font = currentFont;
        cache.lineHeight = multiple;
        cache.wrap = wordWrap();
        cache.alignment = align;
        cache.direction = layoutDirection();
        ++cache.generation;
        cache.heights.clear();
        cache.paintWidth = -1;
        cache.paintLayout.reset();
        // This also cancels a running job, through the destructor of LongText.
        cache.longText.reset();
    }
    return cache;
}

// False while a long wrapped text still shows its estimate and preview at the current width.
bool TextLabel::isLaidOut() const
{
    if (!_isLongWrapped())
        return true;
    const Cache &cache = _cache();
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return cache.longText && cache.longText->width == area.width();
}

// Fills the layout with lines stacked in equal boxes and returns their total height, the number of
// lines times the box.
qreal TextLabel::_layout(QTextLayout &layout, const QString &shown, qreal width) const
{
    layout.setText(shown);
    layout.setFont(font());
    layout.setTextOption(_option(wordWrap()));

    const QFontMetricsF metrics(font());
    const qreal ascent = metrics.ascent();
    const qreal glyphs = ascent + metrics.descent();
    // With ascent 12, descent 4 and a box of 24, the baseline is at 24 * 12 / 16 = 18, leaving 6
    // pixels above the glyphs and 2 below.
    const qreal box = lineBoxHeight();
    // The baseline sits where the extra space splits in proportion to ascent and descent.
    const qreal baseline = glyphs > 0 ? box * ascent / glyphs : ascent;
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(1.0, width));
        // A line with fallback fonts can have another ascent; subtracting the line's own keeps the
        // baselines evenly spaced.
        line.setPosition(QPointF(0, top + baseline - line.ascent()));
        top += box;
    }
    layout.endLayout();
    return top;
}

int TextLabel::heightForWidth(int width) const
{
    Cache &cache = _cache();
    const auto known = cache.heights.find(width);
    if (known != cache.heights.end())
        return known->second;
    const QMargins margins = contentsMargins();
    // The text's own width, without the margins that are added back to the height below.
    const qreal inner = width - margins.left() - margins.right() - 2 * margin();
    int height = 0;
    if (_isLongWrapped()) {
        height = int(std::ceil(_longHeight(inner))) + margins.top() + margins.bottom() + 2 * margin();
        if (!cache.longText || cache.longText->width != inner)
            return height; // an estimate: not remembered
    } else if (lineHeight() <= 0 && text().size() <= longTextFrom) {
        height = QLabel::heightForWidth(width);
    } else {
        QTextLayout layout;
        height = int(std::ceil(_layout(layout, _shownText(), inner))) + margins.top() + margins.bottom() + 2 * margin();
    }
    // The map is ordered by width, so the smallest remembered width makes room.
    if (cache.heights.size() >= kRememberedWidths)
        cache.heights.erase(cache.heights.begin());
    cache.heights.emplace(width, height);
    return height;
}

QSize TextLabel::sizeHint() const
{
    if (text().size() > longTextFrom) {
        // As QLabel would ask, without measuring the whole text: about 80 characters a line.
        const QMargins margins = contentsMargins();
        // An average character of 7 pixels asks for 560, unless the maximum width is less.
        const int width = std::min(int(QFontMetricsF(font()).averageCharWidth() * 80), maximumWidth());
        const int wide = width + margins.left() + margins.right() + 2 * margin();
        return {wide, wordWrap() ? heightForWidth(wide) : int(std::ceil(_lineBox())) + margins.top() + margins.bottom()};
    }
    const QSize base = QLabel::sizeHint();
    if (lineHeight() <= 0)
        return base;
    // QLabel chooses the width; the height must come from the line boxes used for painting.
    return {base.width(), heightForWidth(base.width())};
}

QSize TextLabel::minimumSizeHint() const
{
    if (text().size() > longTextFrom) {
        const QMargins margins = contentsMargins();
        const int height = int(std::ceil(_lineBox())) + margins.top() + margins.bottom() + 2 * margin();
        if (!wordWrap())
            return sizeHint();
        // Room for about eight characters and one line, found without measuring the text.
        return {int(QFontMetricsF(font()).averageCharWidth() * 8), height};
    }
    const QSize base = QLabel::minimumSizeHint();
    if (lineHeight() <= 0)
        return base;
    // A wrapped label may shrink, but not below one line box.
    if (wordWrap())
        return {base.width(), std::max(base.height(), int(std::ceil(lineBoxHeight())))};
    return sizeHint();
}

// ----- Long wrapped text -------------------------------------------------------------------------

qreal TextLabel::_longHeight(qreal width) const
{
    // Gives the exact height if the lines for this width are known; otherwise it starts the job
    // for them and returns an estimate at once.
    Cache &cache = _cache();
    if (!cache.longText) {
        cache.longText = std::make_unique<LongText>();
        // The advance and direction hold as long as this LongText does, since a change of font or
        // text drops it. Judging the direction by the start of the text avoids scanning all of it.
        cache.longText->advance = QFontMetricsF(font()).averageCharWidth();
        cache.longText->rightToLeft = textbreaks::prefix(text(), 4096).isRightToLeft();
    }
    LongText &longText = *cache.longText;
    if (longText.width == width)
        return qreal(longText.lines.size()) * _lineBox();
    _breakLongText(width);
    // For example, 50000 characters of 7 pixels at a width of 600 make 583.3, rounded up to 584
    // lines. Newlines are not counted, so the real number can differ.
    const qreal lines = std::ceil(qreal(text().size()) * longText.advance / std::max<qreal>(1.0, width));
    return std::max<qreal>(1.0, lines) * _lineBox();
}

void TextLabel::_breakLongText(qreal width) const
{
    Cache &cache = _cache();
    LongText &longText = *cache.longText;
    // Repeated queries for a width that is done or under way must not restart the job, and a label
    // without width has nothing to break.
    if (width <= 0 || longText.width == width || longText.pendingWidth == width)
        return;
    if (longText.cancel)
        longText.cancel->store(true); // a newer width: the older job stops
    longText.pendingWidth = width;
    longText.cancel = std::make_shared<std::atomic<bool>>(false);
    QTextOption option = _option(true);
    // A fixed direction for the whole text, in place of the automatic one, which _paintLongText()
    // repeats for each line.
    option.setTextDirection(longText.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QString shown = text();
    // One character replaces one, so the positions in the resulting lines also fit text().
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // The job works on copies, because a widget may not be used off the UI thread. The label
    // travels as a QPointer that is followed only in the queued call.
    const QFont laidFont = font();
    const quint64 generation = cache.generation;
    QPointer<TextLabel> label(const_cast<TextLabel *>(this));
    auto cancel = longText.cancel;
    auto job = [shown, laidFont, option, width, cancel, label, generation]() mutable {
        std::vector<textbreaks::Line> lines = textbreaks::breakLines(shown, laidFont, option, width, cancel.get());
        // A cancelled job may have stopped partway, so its lines are dropped.
        if (cancel->load())
            return;
        // Back on the UI thread; the label may be gone or laid out anew by then.
        QMetaObject::invokeMethod(
            qApp,
            [label, generation, width, lines = std::move(lines)]() mutable {
                // Rejects a result whose label is gone or whose text or settings have been
                // replaced in the cache.
                if (!label || label->m_cache->generation != generation || !label->m_cache->longText)
                    return;
                LongText &done = *label->m_cache->longText;
                // Another width has been asked for since, and its own job will report.
                if (done.pendingWidth != width)
                    return;
                done.width = width;
                done.pendingWidth = -1;
                done.lines = std::move(lines);
                done.cancel.reset();
                label->m_cache->heights.clear();
                // The exact height may differ from the estimate the layout used, so it has to ask
                // again.
                label->updateGeometry();
                label->update();
            },
            Qt::QueuedConnection);
    };
    QThreadPool::globalInstance()->start(std::move(job));
}

// Draws just the lines that touch the exposed area, each laid out on its own, so the cost of a
// paint does not grow with the text's length.
void TextLabel::_paintLongText(QPainter &painter, const QRect &area, const QRect &exposed)
{
    Cache &cache = _cache();
    _longHeight(area.width()); // starts the job for this width when needed
    LongText &longText = *cache.longText;
    const std::vector<textbreaks::Line> *lines = &longText.lines;
    QString shown;
    bool partial = false;
    if (longText.width != area.width()) {
        // Until the lines are known: the start of the text, laid out here.
        if (longText.previewWidth != area.width()) {
            // The preview is kept for its width, so further repaints before the job ends do not
            // break it again.
            QTextOption option = _option(true);
            option.setTextDirection(longText.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            QString start = textbreaks::prefix(text(), kLongPreview);
            start.replace(QLatin1Char('\n'), QChar::LineSeparator);
            longText.preview = textbreaks::breakLines(start, font(), option, area.width());
            longText.previewWidth = area.width();
        }
        lines = &longText.preview;
        partial = true;
    }
    const qreal box = _lineBox();
    const QFontMetricsF metrics(font());
    const qreal glyphs = metrics.ascent() + metrics.descent();
    const qreal baseline = glyphs > 0 ? box * metrics.ascent() / glyphs : metrics.ascent();
    // The prefix may end in the middle of a line, so the last preview line is left out; a preview
    // of one line draws nothing.
    const std::size_t count = partial && !lines->empty() ? lines->size() - 1 : lines->size();
    // With boxes of 20 pixels and an exposed area from 105 to 164 below the top, first is
    // floor(5.25) = 5 and last is ceil(8.25) = 9. Parts above the text clamp to 0.
    const auto first = std::size_t(std::max<qreal>(0.0, std::floor((exposed.top() - area.top()) / box)));
    const auto last = std::size_t(std::max<qreal>(0.0, std::ceil((exposed.bottom() + 1 - area.top()) / box)));
    // The lines are already broken, so a piece must not wrap again. The shared direction keeps a
    // line of mostly foreign words from switching sides.
    QTextOption option = _option(false);
    option.setTextDirection(longText.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const QString &whole = text();
    for (std::size_t index = first; index < std::min(count, last + 1); ++index) {
        const textbreaks::Line &line = (*lines)[index];
        // The preview starts at the beginning of the text, so its positions fit the whole text
        // too.
        QString piece = whole.mid(line.start, line.length);
        piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(piece, font());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine laid = layout.createLine();
        if (laid.isValid()) {
            laid.setLineWidth(area.width());
            // The index alone gives the line's place, counted from the top of the area; vertical
            // alignment plays no part for long wrapped text.
            laid.setPosition(QPointF(0, qreal(index) * box + baseline - laid.ascent()));
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(area.left(), area.top()));
    }
}

void TextLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (_isLongWrapped()) {
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        _longHeight(area.width()); // the lines for the width it got, on a worker thread
    }
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    const bool longText = text().size() > longTextFrom;
    if ((lineHeight() <= 0 && !longText) || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // QLabel's own painting is bypassed from here on, so the text colour for the enabled or
    // disabled state is picked here.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (_isLongWrapped()) {
        _paintLongText(painter, area, event->rect());
        return;
    }
    Cache &cache = _cache();
    // The layout is reused between paints at the same width; _cache() has already dropped it if
    // something else changed.
    if (!cache.paintLayout || cache.paintWidth != area.width()) {
        cache.paintLayout = std::make_unique<QTextLayout>();
        cache.paintHeight = _layout(*cache.paintLayout, _shownText(), area.width());
        cache.paintWidth = area.width();
    }
    QTextLayout &layout = *cache.paintLayout;
    const qreal height = cache.paintHeight;
    qreal top = area.top();
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    // QRect::bottom() is the last row inside the area, hence the 1. Without a top or bottom flag
    // the text is centred: 24 pixels in an area of 40 start 8 down.
    if (vertical & Qt::AlignBottom)
        top = area.bottom() + 1 - height;
    else if (!(vertical & Qt::AlignTop))
        top = area.top() + (area.height() - height) / 2;
    layout.draw(&painter, QPointF(area.left(), top));
}

// Asks for a new size and repaint without clearing the cache, since _cache() notices a changed
// font, line height or direction by itself.
void TextLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
        updateGeometry(); // the theme's line height and face follow the language
        update();
        break;
    default:
        break;
    }
}
