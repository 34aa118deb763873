#pragma once

#include <QColor>
#include <QLabel>

// A small tag: a short plain text in a colour, on that colour at a low opacity, with an optional
// border of it, in rounded corners. Mode badges, role tags, grade and category pills.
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
    const Look &look() const { return m_look; }

private:
    void _applyLook();

    Look m_look;
};
