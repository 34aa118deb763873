#pragma once
// An endless progress spinner: three quarters of a ring turning while the widget is shown. It
// repaints only itself, and only while visible.

#include <QColor>
#include <QWidget>

class QTimer;

class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(int diameter, const QColor &color, qreal thickness = 3.0, QWidget *parent = nullptr);

    void setDiameter(int diameter);
    bool isSpinning() const;

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    qreal m_thickness;
    int m_angle = 0;
    QTimer *m_spin;
};
