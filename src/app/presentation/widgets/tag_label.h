#pragma once

#include <QColor>
#include <QLabel>

// A small tag: a short plain text in a colour, on that colour at a low opacity, with an optional
// border of it, in rounded corners, and an optional icon of the icon font before the text (at the
// start edge: the right one in Arabic). Mode badges, role tags, grade and category pills, the
// teaser's duration.
class TagLabel : public QLabel {
    Q_OBJECT
public:
    struct Look {
        QColor color;
        qreal fillOpacity = 0.2;
        qreal borderOpacity = 0.0; // 0: no border
        qreal fontSize = 10;
        int weight = 700;
        bool monospace = true;
        int radius = 6;    // a pill: half the tag's height
        int padAcross = 8; // room beside the text
        int padDown = 3;   // room above and below it
        bool operator==(const Look &) const = default;
    };

    explicit TagLabel(QWidget *parent = nullptr);

    void setTag(const QString &text, const Look &look);
    // The same with an icon (a glyph name of the icon font, drawn in the tag's colour; empty: none).
    void setTag(const QString &text, const Look &look, const QString &icon);
    const Look &look() const { return m_look; }
    const QString &icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _applyLook();
    int _iconSize() const;

    Look m_look;
    QString m_icon;
};
