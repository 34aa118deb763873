#pragma once

#include "core/theme/app_theme.h"

#include <QLabel>

#include <memory>

class QTextLayout;

// A plain-text label that keeps the theme's line height: the role's line height of the current
// theme (heading roles 1.35 in Arabic, body roles 1.5 / 1.6), or one set explicitly. Each line
// then takes line height × font size, the extra space shared above and below the glyphs in
// proportion to the font's ascent and descent. With no line height it is an ordinary QLabel.
//
// The text is always plain text (never read as markup) and is not selectable.
//
// The text is laid out once per width (size queries and paints reuse it). A long text (a server
// description of any length) keeps all its text: a wrapped one is broken into lines on a worker
// thread, standing in with an estimated height until then, and paints only the lines in view; one
// that does not wrap shows its first longTextFrom characters.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    // From this many characters a text is long.
    static constexpr qsizetype longTextFrom = 8192;

    explicit TextLabel(QWidget *parent = nullptr);
    TextLabel(TextRole role, QWidget *parent = nullptr);
    ~TextLabel() override;

    // A text role of the theme (sets its font through the style sheet and its line height).
    void setRole(TextRole role);
    void setRole(const QString &role);
    // A fixed multiple of the font size, over the role's; 0 goes back to the role's.
    void setLineHeight(qreal multiple);
    // The multiple in force (0: the font's own line spacing).
    qreal lineHeight() const;
    // The height of one line in pixels.
    qreal lineBoxHeight() const;
    // True once a long wrapped text has its lines for the current width (always for others).
    bool isLaidOut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Cache;
    struct LongText;

    // Lays `shown` out for `width` pixels; returns the height of the laid-out lines.
    qreal _layout(QTextLayout &layout, const QString &shown, qreal width) const;
    qreal _fontPixels() const;
    // The cache for the text, font and settings in force (emptied when any of them changed).
    Cache &_cache() const;
    bool _isLongWrapped() const;
    // The text as laid out: the whole text, or the start of a long one that does not wrap.
    QString _shownText() const;
    qreal _lineBox() const;
    QTextOption _option(bool wrap) const;
    // Long wrapped text: its height at `width` (estimated until its lines are known) and the job
    // that breaks it into lines.
    qreal _longHeight(qreal width) const;
    void _breakLongText(qreal width) const;
    void _paintLongText(QPainter &painter, const QRect &area, const QRect &exposed);

    qreal m_lineHeight = 0.0;
    std::unique_ptr<Cache> m_cache;
};
