#pragma once

#include <QLinearGradient>
#include <QPainterPath>
#include <QWidget>

#include <limits>

class QVariantAnimation;

// A shimmering placeholder box shown while something loads: a rounded rectangle filled with a
// light band that sweeps from left to right once every 1400 ms (in either text direction). It
// animates only while it is visible, and screen readers skip it.
class SkeletonBox : public QWidget {
    Q_OBJECT

public:
    struct Radii {
        qreal topLeft = 0;
        qreal topRight = 0;
        qreal bottomRight = 0;
        qreal bottomLeft = 0;
        static Radii all(qreal r) { return {r, r, r, r}; }
        static Radii top(qreal r) { return {r, r, 0, 0}; }
        bool isZero() const { return topLeft <= 0 && topRight <= 0 && bottomRight <= 0 && bottomLeft <= 0; }
        // The outline of `rect` with these corners (each at most half the shorter side).
        QPainterPath path(const QRectF &rect) const;
    };

    // A width or height of `unbounded` fills the space the layout gives the box.
    static constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();
    static constexpr int periodMs = 1400;

    explicit SkeletonBox(qreal width, qreal height, qreal radius = 8, QWidget *parent = nullptr);
    SkeletonBox(qreal width, qreal height, Radii radii, QWidget *parent = nullptr);
    ~SkeletonBox() override;

    qreal boxWidth() const { return _width; }
    qreal boxHeight() const { return _height; }
    Radii radii() const { return _radii; }

    // The sweep's position, 0..1 (the animation's value).
    qreal progress() const { return _progress; }
    // Moves the sweep to `t` (0..1); a running animation goes on from there.
    void setProgress(qreal t);
    bool isAnimating() const;

    QSize sizeHint() const override;

    // The fill of a box of `rect` at sweep position `t`.
    static QLinearGradient gradientFor(const QRectF &rect, qreal t);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal _width;
    qreal _height;
    Radii _radii;
    qreal _progress = 0.0;
    QVariantAnimation *_controller = nullptr;
};
