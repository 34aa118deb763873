#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// A round avatar: a filled circle with one letter in the readable colour for the fill. Screen
// readers skip it (the name beside it says who it is).
class AvatarBadge : public QWidget {
    Q_OBJECT
public:
    explicit AvatarBadge(int diameter, QWidget *parent = nullptr);

    void setAvatar(const QColor &fill, const QString &letter);
    QString letter() const { return m_letter; }
    QColor fill() const { return m_fill; }

    // Draws an avatar into `area` (a square).
    static void paint(QPainter &painter, const QRectF &area, const QColor &fill, const QString &letter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QString m_letter;
};
