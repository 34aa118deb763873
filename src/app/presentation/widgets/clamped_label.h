#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

// A plain-text label of at most `maxLines` lines: the text wraps at word boundaries (anywhere in a
// word longer than a line), and when it needs more lines the last shown line ends with an
// ellipsis. Its height follows its width (heightForWidth). The text starts at the leading edge of
// the layout direction. text() and the accessible name stay the whole text.
class ClampedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ClampedLabel(int maxLines = 1, QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }
    void setColor(const QColor &color);
    const QColor &color() const { return m_color; }
    // Strikes the text through (a struck price).
    void setStrikeOut(bool on);

    // The lines as shown at the current width, and whether the text was cut.
    QStringList shownLines() const;
    bool isElided() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Lines {
        int width = -1;
        QStringList lines;
        bool elided = false;
    };
    const Lines &_linesFor(int width) const;
    void _invalidate();

    QString m_text;
    int m_maxLines = 1;
    QColor m_color;
    mutable Lines m_cache;
};
