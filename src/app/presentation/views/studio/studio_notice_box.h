#pragma once
// StudioNoticeBox: a box tinted in one colour inside the studio's sections: an icon in that
// colour, an optional bold title and a text (plain text, wrapped). The unanswered-questions notice,
// the policies' warning and a course's auditor feedback.

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;
class TextLabel;

class StudioNoticeBox : public QFrame {
    Q_OBJECT
public:
    struct Look {
        QColor color;
        QString icon; // a glyph name; empty: none
        qreal fillOpacity = 0.10;
        qreal borderOpacity = 0.45;
        QColor iconColor; // invalid: the box's colour
        bool operator==(const Look &) const = default;
    };

    explicit StudioNoticeBox(QWidget *parent = nullptr);

    void setLook(const Look &look);
    // An empty title shows none.
    void setTexts(const QString &title, const QString &text);
    TextLabel *titleLabel() const { return m_title; }
    TextLabel *textLabel() const { return m_text; }

private:
    Look m_look;
    QLabel *m_icon = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_text = nullptr;
};
