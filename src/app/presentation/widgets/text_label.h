#pragma once

#include "core/theme/app_theme.h"

#include <QLabel>

class QTextLayout;

// A plain-text label that keeps the theme's line height: the role's line height of the current
// theme (heading roles 1.35 in Arabic, body roles 1.5 / 1.6), or one set explicitly. Each line
// then takes line height × font size, the extra space shared above and below the glyphs in
// proportion to the font's ascent and descent. With no line height it is an ordinary QLabel.
//
// The text is always plain text (never read as markup) and is not selectable.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget *parent = nullptr);
    TextLabel(TextRole role, QWidget *parent = nullptr);

    // A text role of the theme (sets its font through the style sheet and its line height).
    void setRole(TextRole role);
    void setRole(const QString &role);
    // A fixed multiple of the font size, over the role's; 0 goes back to the role's.
    void setLineHeight(qreal multiple);
    // The multiple in force (0: the font's own line spacing).
    qreal lineHeight() const;
    // The height of one line in pixels.
    qreal lineBoxHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Lays the text out for `width` pixels; returns the height of the laid-out lines.
    qreal _layout(QTextLayout &layout, qreal width) const;
    qreal _fontPixels() const;

    qreal m_lineHeight = 0.0;
};
