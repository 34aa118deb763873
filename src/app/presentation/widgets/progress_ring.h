#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A spinning progress ring (three quarters of a circle) for work of unknown length. It turns only
// while it is shown.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(int diameter, const QColor &color, QWidget *parent = nullptr);

    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    int m_angle = 0;
    QTimer *m_timer = nullptr;
};
