#pragma once

#include <QColor>
#include <QWidget>

// The rounded card that holds placeholder boxes: a fill, a thin border and a corner radius,
// painted by itself so it looks the same with or without the application style sheet.
class SkeletonPanel : public QWidget {
    Q_OBJECT

public:
    SkeletonPanel(qreal radius, const QColor &fill, const QColor &border, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal _radius;
    QColor _fill;
    QColor _border;
};
