#pragma once
// A plain-text label that wraps its text onto at most a few lines and cuts the last with an
// ellipsis where the rest does not fit (a "line clamp"). It asks its layout for the whole text's
// width, is content with less, and keeps the height its lines need at the width it gets. The text
// is never read as markup; screen readers get the whole text. One line: ElidingLabel.
//
// Only as much of the text as its lines can show is laid out (a prefix long enough for them), and
// the lines are kept for the width they were made for, so a long text (a megabyte of description)
// costs what a short one does.

#include <QColor>
#include <QString>
#include <QWidget>

class LineClampLabel : public QWidget {
    Q_OBJECT
public:
    explicit LineClampLabel(int maxLines = 2, QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // The text as drawn at the current width (with the ellipsis when cut).
    QString shownText() const;
    bool isElided() const { return shownText() != m_text; }

    void setAlignment(Qt::Alignment alignment);
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }
    void setColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _fitHeight();
    void _forget();
    // The lines of the text at `width` (the last cut with an ellipsis when more would follow).
    const QStringList &_lines(int width) const;

    QString m_text;
    int m_maxLines;
    QColor m_color; // invalid: the palette's text colour
    Qt::Alignment m_alignment = Qt::AlignLeading | Qt::AlignVCenter;
    // The lines last made, and the width they were made for (-1: none).
    mutable int m_linesWidth = -1;
    mutable QStringList m_linesCache;
};
