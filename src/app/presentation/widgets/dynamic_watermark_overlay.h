#pragma once
// DynamicWatermarkOverlay: draws the moving watermark of a WatermarkController over the video it
// covers: a small badge naming the viewer, which glides to each new place the controller picks,
// and a faint fixed tag in the bottom corner on the end side. It takes no pointer input and no
// focus (clicks and drags reach the widgets beneath), and screen readers skip it. Automation finds
// the badge's box as "dynamic_watermark_badge" and its gliding alignment as "dynamic_watermark_align".

#include <QPointer>
#include <QRectF>
#include <QWidget>

class QVariantAnimation;
class WatermarkController;

class DynamicWatermarkOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int insetX = 14;
    static constexpr int insetY = 18;
    static constexpr int maxBadgeWidth = 320;
    static constexpr int badgePaddingX = 10;
    static constexpr int badgePaddingY = 4;
    static constexpr int moveDurationMs = 1400;
    static constexpr int tagEndInset = 14;
    static constexpr int tagBottomInset = 10;
    static constexpr double tagOpacity = 0.22;

    explicit DynamicWatermarkOverlay(WatermarkController *controller, QWidget *parent = nullptr);

    WatermarkController *controller() const { return m_controller; }

    // The badge's place as drawn now (mid-glide it lies between the old and the new place).
    QRectF badgeRect() const;
    // Where the badge comes to rest for the controller's current fractions.
    QRectF restingBadgeRect() const;
    // The badge's text as drawn (cut with an ellipsis when too long).
    QString badgeText() const;
    QRectF cornerTagRect() const;
    QString cornerTagText() const;
    bool isMoving() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _onControllerChanged();
    QRectF _badgeRectAt(QPointF fractions) const;
    QPointF _targetFractions() const;
    void _placeBadge();

    QPointer<WatermarkController> m_controller;
    QVariantAnimation *m_glide = nullptr; // key "dynamic_watermark_align"
    QWidget *m_badge = nullptr;           // key "dynamic_watermark_badge": the badge's box
    QPointF m_shown; // the fractions drawn now
};
