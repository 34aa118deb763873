#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QWidget>

// A small rounded label with an optional icon glyph (by Material icon name) before its text: the
// card's badges and fact chips. Painted by itself, so it costs no style sheet. When it gets less
// room than it needs, its text ends with an ellipsis.
class BadgeChip : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill = Qt::transparent;
        QColor border = Qt::transparent;
        QColor text;
        QColor icon; // invalid: the text colour
        QFont font;
        int iconSize = 14;
        int gap = 4;
        qreal radius = 6;
        QMargins padding{8, 4, 8, 4};
    };

    BadgeChip(const QString &icon, const QString &text, const Look &look, QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    void setIcon(const QString &icon);
    const QString &icon() const { return m_icon; }
    void setLook(const Look &look);
    const Look &look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QString m_text;
    Look m_look;
};
